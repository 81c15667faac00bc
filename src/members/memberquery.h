#pragma once
#include "core/lookup.h"
#include "core/sqlparams.h"

#include <QDate>
#include <QStringList>

#include <optional>

class QueryModel;

// The member list's statement: key, level and status, and the advanced
// criteria when the operator confirmed them. Every value is bound.
namespace Members {

struct MemberCriteria {
    enum Compare { Equal, Greater, Less };
    enum Status { AnyStatus, Enabled, Disabled };
    bool byCardType = false;  QString cardTypeSn;
    bool byPoints = false;    Compare pointsCompare = Equal;  double points = 0;
    bool bySpent = false;     Compare spentCompare = Equal;   double spent = 0;
    bool byStored = false;    Compare storedCompare = Equal;  double stored = 0;
    bool byBirthday = false;  QDate birthdayFrom, birthdayTo;
    bool byJoined = false;    QDate joinedFrom, joinedTo;
    bool byExpiry = false;    QDate expiryFrom, expiryTo;
    bool byTele = false;      QString tele;
    bool byAddress = false;   QString address;
    Status status = AnyStatus; // the status radios, for callers without a list of their own
};

// " and …" pieces on the member alias `alias`, with their values appended to params.
// wholeLastDay: the end of each date range compared up to 23:59:59, for
// dates stored with a time.
QString memberCriteriaConditions(const MemberCriteria &c, const QString &alias, Params &params, bool withStatus = true,
                                 bool wholeLastDay = false);

namespace MemberQuery {

enum class Status { Any, Enabled, Disabled };
// The list statement; level "" or "-1" means every level.
QString listSql(const QString &key, const QString &levelSn, Status status, const MemberCriteria *criteria, Params &params);
// The codes of the members the statement lists, in its order.
QStringList listedMembers(const QString &sql, const Params &params);

// What the member list shows: the key, level and status of its query row,
// and the advanced criteria when the operator confirmed them.
struct ListFilter {
    QString key;
    QString levelSn;
    Status status = Status::Any;
    std::optional<MemberCriteria> criteria;
};
// The member list's rows: the first screen at once, the rest of a long list
// read on a worker (QueryModel::waitComplete waits for every row). Throws DbError.
void openList(QueryModel &into, const ListFilter &filter);
// The codes of the members that list shows, in its order.
QStringList listedMembers(const ListFilter &filter);

// The name of the first member whose card, name or mnemonic contains the
// key; "" when none. Throws DbError.
QString firstNameMatching(const QString &key);

}

// The drop-down lists and tables of the member settings: the levels
// (hl_name keyed by hl_sn; every field of jxc_hyfl for the table) and the
// card types (hh_name keyed by hh_sn; every field of jxc_hyyh), in their
// order. The warehouses a gift is kept in are Documents::Choices::warehouses().
namespace MemberLists {

ComboSource levels();
ComboSource cardTypes();
// The tables of the levels and the card types. Throw DbError.
void openLevels(QueryModel &into);
void openCardTypes(QueryModel &into);
// The goods with their class, the discount goods left out, disabled ones
// included, in entry order: the fields the price list shows and searches
// with gc_name and gc_sn; the first screen at once, the rest on a worker.
// Throws DbError.
void openGoodsWithClass(QueryModel &into);

// The unit and model of a goods ("" each when there is no such goods).
struct GoodsUnit {
    QString unit, model;
};
GoodsUnit goodsUnit(const QString &goodsSn);

}
}
