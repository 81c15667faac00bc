/*
 * Keeps the fixed-asset total in step with the list of movements behind it. An opening value can
 * be set, and set again, as long as no increase or decrease has been recorded; after that only
 * signed movements change the total. Both kinds of posting make sure the totals row exists, then
 * write the movement and the total in the same posting. The reading functions serve the windows,
 * and the postings use them too for checks on the stored state.
 */
#include "finance/fixedassets.h"

#include "core/datamodule.h"
#include "core/querymodel.h"
#include "core/textutil.h"
#include "documents/postingframe.h"

#include <QSqlQuery>

namespace Finance::FixedAssets {

namespace {

QString day(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The single row the totals live in; made when an account set lacks it.
void ensureTotalsRow()
{
    if (dm().queryScalar(QStringLiteral("select count(*) from jxc_gdzc")).toInt() == 0)
        dm().execSql(QStringLiteral("insert into jxc_gdzc (zc_qcje,zc_ljje) values (0,0)"));
}

void insertMovement(const QString &date, Money amount, const QString &kind, const QString &note,
                    const QString &handlerName)
{
    dm().execSql(QStringLiteral("insert into jxc_zcmx (zc_rq,zc_je,zc_lx,zc_note,u_name) values (?,?,?,?,?)"),
                 {date, amount.toVariant(), kind, note, handlerName});
}

}

// Without a totals row both values stay at the zero of a fresh Money. Inside a posting this reads
// the total as already updated there.
Totals totals()
{
    Totals t;
    QSqlQuery q = dm().openSelect(QStringLiteral("select zc_ljje,zc_qcje from jxc_gdzc limit 1"));
    if (q.next()) {
        t.total = Money::fromVariant(q.value(0));
        t.opening = Money::fromVariant(q.value(1));
    }
    return t;
}

// Looks for one movement of a kind other than the opening. An earlier opening does not count,
// which is what lets setOpening replace it.
QString openingRefusal()
{
    return dm().queryScalar(QStringLiteral("select 1 from jxc_zcmx where zc_lx<>? limit 1"), {Opening}).isEmpty()
               ? QString()
               : QStringLiteral("固定资产已经存在资产增加或减少或期初资产，不能再期初建账！");
}

Documents::PostingOutcome setOpening(Money value, const QDate &date, const Documents::PostingContext &context)
{
    const QString refusal = value.fitsAccountSet() ? QString() : OutOfRangeMessage;
    return Documents::runPosting(Documents::Kind::FixedAsset, context, refusal, [&](Documents::Posting &) {
        // Checked inside the transaction: a movement may have come meanwhile.
        const QString late = openingRefusal();
        if (!late.isEmpty())
            throw Refusal(late);
        ensureTotalsRow();
        // With no other movements in the list, the opening is the whole total, so both columns get
        // the same value. Replacing 1000 by 1500 leaves 1500 in both and, after the delete and
        // insert below, a single opening row of 1500.
        dm().execSql(QStringLiteral("update jxc_gdzc set zc_qcje=?,zc_ljje=?"), {value.toVariant(), value.toVariant()});
        dm().execSql(QStringLiteral("delete from jxc_zcmx where zc_lx=?"), {Opening});
        insertMovement(day(date), value, Opening, QString(), QString());
        return QString();
    });
}

Documents::PostingOutcome record(const Movement &m, const Documents::PostingContext &context)
{
    QString refusal;
    if (m.amount.isZero())
        refusal = QStringLiteral("金额必须填写！");
    else if (m.handlerName.trimmed().isEmpty())
        refusal = QStringLiteral("请选择经办人！");
    else if (!m.amount.fitsAccountSet())
        refusal = OutOfRangeMessage;
    return Documents::runPosting(Documents::Kind::FixedAsset, context, refusal, [&](Documents::Posting &) {
        // Movements are stored signed: a decrease of 300 is written as -300 and takes a total of
        // 1000 to 700.
        const Money change = m.increase ? m.amount : -m.amount;
        // The update below changes only existing rows; without this the movement would be listed
        // and the total would miss it.
        ensureTotalsRow();
        insertMovement(day(m.day), change, m.increase ? Increase : Decrease, sanitizeSearchText(m.note.trimmed()),
                       m.handlerName);
        // An empty total counts as 0, since null plus the change would stay null. Rounding to 4
        // places keeps small fractions from building up over many movements.
        dm().execSql(QStringLiteral("update jxc_gdzc set zc_ljje=round(coalesce(zc_ljje,0)+?,4)"), {change.toVariant()});
        // An amount within range can still push the sum out of it, so the new total is read back
        // and checked before the posting ends.
        if (!totals().total.fitsAccountSet())
            throw Refusal(OutOfRangeMessage);
        return QString();
    });
}

void openList(QueryModel &into, const QDate &from, const QDate &to, const QString &kind)
{
    QString sql = QStringLiteral("select * from jxc_zcmx where zc_rq>=? and zc_rq<=?");
    Params params{day(from), day(to)};
    if (!kind.isEmpty()) {
        sql += QStringLiteral(" and zc_lx=?");
        params << kind;
    }
    into.open(sql + QStringLiteral(" order by id"), params);
}

}
