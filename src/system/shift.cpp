/*
 * Opens and closes an operator's shift row and works out the takings between two moments.
 * beginShift() inserts a row with zero amounts; endShift() finds the operator's newest row, has
 * currentFigures() sum sales, returns and top-ups from that row's begin time up to now, and writes
 * the sums into it. Newest means the highest id both in latestBegin() and in endShift(), and the
 * two must agree, or one row would get another's figures.
 */
#include "system/shift.h"

#include "core/datamodule.h"
#include "core/session.h"
#include "ledger/memberbook_debt.h"
#include "platform/clock.h"

namespace Shift {

// Zero-padded with the largest unit first, so text order is time order: "09:05:00" sorts before
// "10:00:00", where "9:05:00" would sort after it.
QString stamp()
{
    return Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString latestBegin(const QString &operatorName)
{
    return dm().queryScalar(
        QStringLiteral("select jb_begintime from jxc_jbgl2 where a_name=? order by id desc limit 1"), {operatorName});
}

namespace {
// Sums the payment columns of one table over the period; NULL counts as 0.
void addSums(const QString &sql, const Params &params, std::initializer_list<Money *> into)
{
    QSqlQuery q = dm().openSelect(sql, params);
    if (!q.next())
        return;
    // Columns are matched to targets by position, so the select list and `into` must keep the same
    // order. The values are added, not assigned, which lets several calls build up one figure.
    int i = 0;
    for (Money *m : into)
        *m += Money::fromVariant(q.value(i++));
}
}

ShiftFigures figures(const QString &operatorName, const QString &begin, const QString &end)
{
    ShiftFigures f;
    f.begin = begin;
    f.end = end;
    // The three statements below bind begin, end and operator in this order; both ends of the
    // period count.
    const Params p{begin, end, operatorName};
    // A sale's stored-value part as every window reads it: a wholesale sale's
    // moves with the member's balance after the sale (ledger/memberbook_debt.h).
    addSums(QStringLiteral("select sum(a.pos_xj),sum(%1),sum(a.pos_yhk),sum(a.pos_djq) from jxc_lsxsd a "
                           "where a.ls_xsrq>=? and a.ls_xsrq<=? and a.a_name=?")
                .arg(Ledger::storedValuePartSql(QStringLiteral("a"))),
            p, {&f.cash, &f.stored, &f.card, &f.voucher});
    // Returns go into the same four sums as sales: 100 in cash sales and a return of -30 leave
    // f.cash at 70.
    addSums(QStringLiteral("select sum(pos_xj),sum(pos_czk),sum(pos_yhk),sum(pos_djq) from jxc_xsthd "
                           "where th_xsrq>=? and th_xsrq<=? and a_name=?"),
            p, {&f.cash, &f.stored, &f.card, &f.voucher});
    addSums(QStringLiteral("select sum(xf_xj),sum(xf_xyk),sum(xf_djq) from jxc_hyxf "
                           "where xf_rq>=? and xf_rq<=? and a_name=?"),
            p, {&f.topUpCash, &f.topUpCard, &f.topUpVoucher});
    return f;
}

ShiftFigures currentFigures(const QString &operatorName)
{
    return figures(operatorName, latestBegin(operatorName), stamp());
}

void openRecords(QueryModel &into, const QDate &from, const QDate &to, const QString &operatorName)
{
    QString sql = QStringLiteral("select * from jxc_jbgl2 where jb_endtime>=? and jb_endtime<=?");
    // The end times carry a time of day, so the last day needs " 23:59:59"; with the bare date, a
    // shift ended at 18:00 that day would sort after the limit and drop out. The first day's bare
    // date already sorts before its times.
    QVariantList params{from.toString(QStringLiteral("yyyy-MM-dd")),
                        to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")};
    if (!operatorName.isEmpty()) {
        sql += QStringLiteral(" and a_name=?");
        params << operatorName;
    }
    into.open(sql + QStringLiteral(" order by id desc"), params);
}

}

Documents::PostingOutcome beginShift()
{
    try {
        Transaction tx;
        dm().execSql(QStringLiteral("insert into jxc_jbgl2 (jb_begintime,a_name,jb_xjje,jb_czkje,jb_yhkje,jb_djqje,"
                                    "jb_xfje,jb_xjxf,jb_yhkxf,jb_djqxf) values (?,?,0,0,0,0,0,0,0,0)"),
                     {Shift::stamp(), session().operatorName});
        tx.commit();
    } catch (const DbError &e) {
        return Documents::PostingOutcome::refused(e.message());
    }
    // Reached only after the commit, since a DbError returns above.
    editSession().shiftEnded = false;
    return Documents::PostingOutcome::done(QString());
}

Documents::PostingOutcome endShift()
{
    try {
        Transaction tx;
        const QString id = dm().queryScalar(
            QStringLiteral("select id from jxc_jbgl2 where a_name=? order by id desc limit 1"), {session().operatorName});
        // Without a shift row nothing is written, yet the outcome is still done and the session is
        // marked as ended.
        if (!id.isEmpty()) {
            const ShiftFigures f = Shift::currentFigures(session().operatorName);
            // f.end is both the upper limit of the sums and the stored end time. With cash sales
            // of 100, card sales of 50, stored value of 30 and a cash top-up of 200, jb_xjje is
            // 100, jb_xjxf 300, jb_czkje 30 and jb_xfje 350.
            dm().execSql(QStringLiteral("update jxc_jbgl2 set jb_endtime=?,jb_xjje=?,jb_czkje=?,jb_yhkje=?,jb_djqje=?,"
                                        "jb_xfje=?,jb_xjxf=?,jb_yhkxf=?,jb_djqxf=? where id=?"),
                         {f.end, f.cash.toVariant(), f.stored.toVariant(), f.card.toVariant(), f.voucher.toVariant(),
                          f.turnover().toVariant(), f.paidCash().toVariant(), f.paidCard().toVariant(),
                          f.paidVoucher().toVariant(), id.toLongLong()});
        }
        tx.commit();
    } catch (const DbError &e) {
        return Documents::PostingOutcome::refused(e.message());
    }
    editSession().shiftEnded = true;
    return Documents::PostingOutcome::done(QString());
}
