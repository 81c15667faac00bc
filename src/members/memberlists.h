#pragma once
#include <QStringList>

class QueryModel;

// The member lists of the money windows, read with bound values into a
// model the window owns.
namespace Members::Lists {

// Card members with their level and card type, newest first, never the
// walk-in member; without the given card number when one is given.
void openPickList(QueryModel &into, const QString &exceptCard = QString());
// Every card member with level, card type, telephone and mnemonic, for
// picking an introducer.
void openIntroducerList(QueryModel &into);
// The batch marks (hy_chk), kept in the member table.
void setTicked(const QString &memberSn, bool on);
void tickAll(bool on);
// The marked members in the pick list's order.
QStringList tickedMembers();

// Items of a member's count card, and the operator's staged ones.
void openCountItems(QueryModel &into, const QString &memberSn);
void openStagedItems(QueryModel &into, const QString &operatorName);
// Enabled goods, without the discount goods, for the count-card item picker.
void openCountGoods(QueryModel &into);

}
