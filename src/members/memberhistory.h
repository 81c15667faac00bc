#pragma once
#include "core/sqlparams.h"

#include <QDate>
#include <QList>

class QueryModel;

// What members bought, returned and topped up over a period, and who
// introduced whom. Every statement binds its values.
namespace Members::MemberHistory {

// Sale and return lines of documents naming a member, newest first, each
// line listed even where two lines are alike. The period's end day counts
// up to 23:59:59.
QString consumptionSql(const QDate &from, const QDate &to, const QString &key, Params &params);
// Top-ups of stored value and count cards with the amount actually stored
// (`sjje`: 0 for count cards, else amount and bonus).
QString topUpSql(const QDate &from, const QDate &to, const QString &key, Params &params);

struct TreeRow {
    QString sn, parentSn, name;
};
// Every member with the member it hangs under in the introducer tree: ""
// at the top, also where the introducer no longer exists or where the link
// would close a circle.
QList<TreeRow> tree();
// Members with level and card type: those the member introduced, or every
// member when no member is given.
QString introducedSql(const QString &memberSn, Params &params);

// The rows of those lists. Throw DbError.
void openConsumption(QueryModel &into, const QDate &from, const QDate &to, const QString &key);
void openTopUps(QueryModel &into, const QDate &from, const QDate &to, const QString &key);
void openIntroduced(QueryModel &into, const QString &memberSn);

}
