/*
 * Records expenses and other income, and reads them back as totals per type, as single entries and
 * as vouchers. The sign carries the direction through all of it: amounts come in as typed,
 * expenses are negated once on saving, and the same signed value goes to the entry, the account
 * balance and the journal. The voucher turns the sign back for display. Reports join entries with
 * the type and employee tables, so an entry without its partner there does not appear.
 */
#include "finance/otherentries.h"

#include "core/datamodule.h"
#include "core/lookup.h"
#include "core/querymodel.h"
#include "core/textutil.h"
#include "documents/postingframe.h"

#include <QSqlQuery>

namespace Finance::OtherEntries {

namespace {
QString day(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}
}

Documents::PostingOutcome record(const Entry &e, const Documents::PostingContext &context)
{
    // The list item that opens the type list is treated as no type at all, so leaving it selected
    // leads to the refusal for a missing type.
    const QString type = e.type.trimmed() == NewTypeItem ? QString() : e.type.trimmed();
    QString refusal;
    if (e.amount.isZero())
        refusal = QStringLiteral("金额必须填写！");
    else if (type.isEmpty())
        refusal = e.income ? QStringLiteral("请选择收入类型！") : QStringLiteral("请选择费用类型！");
    else if (e.handlerName.trimmed().isEmpty())
        refusal = QStringLiteral("请选择经办人！");
    else if (!e.amount.fitsAccountSet())
        refusal = OutOfRangeMessage;
    return Documents::runPosting(Documents::Kind::OtherEntry, context, refusal, [&](Documents::Posting &p) {
        // An expense typed as 80 becomes -80, income of 80 stays 80. A negative expense, such as
        // -80 for money coming back, becomes 80 and raises the account.
        const Money signedAmount = e.income ? e.amount : -e.amount;
        const QString note = sanitizeSearchText(e.note.trimmed());
        p.day.expense(day(e.day), type, signedAmount, e.handlerSn, note, e.operatorName,
                      e.income ? QStringLiteral("收入") : QStringLiteral("费用"));
        p.cash.moveAccount(e.accountName, signedAmount);
        Ledger::CashEntry j;
        j.day = day(e.day);
        j.kind = e.income ? QStringLiteral("收入收款") : QStringLiteral("费用付款");
        j.amount = signedAmount;
        j.handlerName = e.handlerName;
        j.accountName = e.accountName;
        // The journal has no type of its own in this entry, so the type is put in front of the
        // remark.
        j.note = QStringLiteral("[名目：") + type + QStringLiteral("]") + note;
        j.operatorName = e.operatorName;
        p.cash.journal(j);
        return QString();
    });
}

void openTotals(QueryModel &into, const QDate &from, const QDate &to, const QString &side)
{
    // The inner query sums the entries per type over the days, both ends included, and the outer
    // one adds the type's own note and order. Types without entries in the period are left out.
    // Since grouping is by type alone, max picks the one side label shown for the row.
    QString sql = QStringLiteral("select a.fy_lx,a.fy_note,fysc,fyje from jxc_fylx a,(select fy_lx,max(fy_sc) as fysc,"
                                 "round(sum(fy_je),4) as fyje from jxc_yyfy where fy_rq>=? and fy_rq<=?");
    Params params{day(from), day(to)};
    if (!side.isEmpty()) {
        // This belongs inside the inner query, before its group by, so that only entries of the
        // chosen side are summed.
        sql += QStringLiteral(" and fy_sc=?");
        params << side;
    }
    sql += QStringLiteral(" group by fy_lx) b where a.fy_lx=b.fy_lx order by a.id");
    into.open(sql, params);
}

void openEntries(QueryModel &into, const QString &type, const QDate &from, const QDate &to, const QString &handlerSn)
{
    QString sql = QStringLiteral("select a.*,b.u_name from jxc_yyfy a,jxc_user b where a.u_sn=b.u_sn and a.fy_rq>=? "
                                 "and a.fy_rq<=? and a.fy_lx=?");
    Params params{day(from), day(to), type};
    if (!handlerSn.isEmpty()) {
        sql += QStringLiteral(" and a.u_sn=?");
        params << handlerSn;
    }
    into.open(sql + QStringLiteral(" order by a.id"), params);
}

ComboSource typeChoices(bool income)
{
    // The filter value is 1 for income types and 0 for expense types.
    ComboSource source{QStringLiteral("jxc_fylx"), QStringLiteral("fy_lx"), QStringLiteral("id"),
                       QStringLiteral("where fy_fx=?"), {income ? 1 : 0}};
    source.extraItem = NewTypeItem;
    return source;
}

// When no row matches, or the entry's handler is not among the employees, the voucher comes back
// with found false and its other fields at their defaults.
Voucher voucherOf(qint64 id)
{
    Voucher v;
    QSqlQuery q = dm().openSelect(QStringLiteral("select a.fy_lx,a.fy_je,a.fy_note,a.a_name,a.fy_sc,b.u_name from jxc_yyfy a,"
                                                 "jxc_user b where a.u_sn=b.u_sn and a.id=?"),
                                  {id});
    if (!q.next())
        return v;
    v.found = true;
    v.type = q.value(0).toString();
    v.income = q.value(4).toString() == QLatin1String("收入");
    const Money amount = Money::fromVariant(q.value(1));
    // Expenses are stored negative, so -80 is shown as 80; income keeps its stored sign.
    v.amount = v.income ? amount : -amount;
    v.note = q.value(2).toString();
    v.operatorName = q.value(3).toString();
    v.handlerName = q.value(5).toString();
    return v;
}

}
