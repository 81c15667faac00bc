#pragma once
#include "documents/ui/documentform.h"

#include <QString>
#include <QVariantList>

class PartyChooser;

// The member panel of the sale and customer return windows.
namespace MemberChooser {

// The list "cxGridHyView": card number, name, level, card type, total spent,
// stored value and level discount of each member.
void setup(PartyChooser *chooser);
// Active members whose card has not expired by today, with the columns the
// list shows; wholesaleOnly: of the levels that buy wholesale.
void offer(PartyChooser *chooser, bool wholesaleOnly);
// The setup of a document of a member chosen in this panel ("RzPanelKh"):
// the number box "gldjh", the lines "cxGridView", money taken in, the sales
// staff as handlers; lines left under a number no saved
// document carries come back with it. The header's captions name the party,
// the warehouse and the date.
DocumentForm::Setup documentSetup(Documents::Kind kind, const QString &objectName, const QString &title,
                                  const QString &partyCaption, const QString &warehouseCaption,
                                  const QString &dateCaption);

}
