#pragma once
#include "documents/postingoutcome.h"

#include <QString>
#include <QStringList>

class QueryModel;

// Units, colours and specifications: three small dictionaries of one design
// whose names goods carry as text. One service serves the three.
namespace Dictionary {

enum class Kind { Unit, Colour, Spec };

struct Info {
    QString table;
    QString codeColumn;
    QString nameColumn;
    QString listClass;      // the list window
    QString listCaption;
    QString nameCaption;    // list column of the name
    QString addClass;       // the add dialog
    QString addCaption;
    QString addLabel;
    QString emptyNameMessage;
    QString deleteQuestion;
    QString firstItem;      // first item of the goods dialogs' combo
    QString comboName;      // objectName of that combo
    bool filteredInput;     // the add box swallows ASCII punctuation
};

const Info &info(Kind kind);

// Stores a new entry under the next record code; names need not be unique.
Documents::PostingOutcome add(Kind kind, const QString &name);
Documents::PostingOutcome remove(Kind kind, const QString &code);
// Names newest first, as the combos list them.
QStringList names(Kind kind);
// Opens the list window's rows, newest first.
void openList(QueryModel &into, Kind kind);

} // namespace Dictionary
