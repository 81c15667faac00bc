#pragma once
#include "core/datamodule.h"

#include <QDate>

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

}
}
