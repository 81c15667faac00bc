#pragma once
#include <QStringList>

class QueryModel;

// The member lists of the money windows, read with bound values.
namespace Members::Lists {

// Card members with their level and card type, newest first, never the
// walk-in member; without the given card number when one is given.
QueryModel *openPickList(const QString &queryName, const QString &exceptCard = QString());
// Every card member with level, card type, telephone and mnemonic, for
// picking an introducer.
QueryModel *openIntroducerList(const QString &queryName);
// The batch marks (hy_chk), kept in the member table.
void setTicked(const QString &memberSn, bool on);
void tickAll(bool on);
// The marked members in the pick list's order.
QStringList tickedMembers();

// Items of a member's count card, and the operator's staged ones.
QueryModel *openCountItems(const QString &queryName, const QString &memberSn);
QueryModel *openStagedItems(const QString &queryName, const QString &operatorName);
// Enabled goods, without the discount goods, for the count-card item picker.
QueryModel *openCountGoods(const QString &queryName);

}
