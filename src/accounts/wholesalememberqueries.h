#pragma once
#include "core/sqlparams.h"
#include "core/lookup.h"
#include "members/memberquery.h"

#include <QDate>

class PagedQueryModel;
class QueryModel;

// The statements of the wholesale member accounts: the members with their
// balance (a negative balance is money the member owes), the sale and return
// lines of one member, every wholesale sale and return line of a period, and
// the members' payments. Every typed value is bound; each open throws DbError.
namespace WholesaleMemberQueries {

enum class Owing { All, Owing, NotOwing };

struct MemberFilter {
    QString key;     // card number, name or mnemonic as typed
    QString levelSn; // "" or "-1": every level
    Owing owing = Owing::All;
    // The confirmed advanced criteria, for the one search that follows them.
    std::optional<Members::MemberCriteria> criteria;
};

struct PeriodFilter {
    QDate from, to; // both days included, the last one up to 23:59:59
    QString key;
};

QString membersSql(const MemberFilter &f, Params &params);
// The first screen at once, the rest read behind it.
void openMembers(QueryModel &into, const MemberFilter &f);
// The whole list at once, for standing on a member again after a payment.
void openMembersWhole(QueryModel &into, const MemberFilter &f);

// The movement lines of a member's sales and sales returns, newest first,
// into the window's list: the first page at once, the rest when asked (the
// walk-in member's history holds a third of every sale).
QString memberLinesSql(const QString &memberSn);
void openMemberLines(PagedQueryModel *lines, const QString &memberSn);

// Wholesale sale lines and wholesale return lines (quantity and amount
// negative) of the period, newest first; counter sales are left out.
QString consumptionSql(const PeriodFilter &f, Params &params);
void openConsumption(QueryModel &into, const PeriodFilter &f);

// The members' payments of the period with what reached the card (`sjje`:
// paid plus bonus) and the remark (`dnote`: for a payment taken as a
// voucher, what of its money settled which sales and what went onto the
// card, then its own remark), newest first; count-card top-ups are left out.
QString paymentsSql(const PeriodFilter &f, Params &params);
void openPayments(QueryModel &into, const PeriodFilter &f);

// The member levels for a drop-down list, by id, after "所有等级" (key "-1").
ComboSource levelChoices();

}
