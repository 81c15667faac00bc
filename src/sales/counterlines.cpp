/*
 * Keeps an operator's working rows in jxc_tempspxf and the orders set aside in jxc_lsxssptemp.
 * Staging and changing a row first check the figures without touching the database, then write the
 * computed amounts and check the operator's total inside the same transaction. Confirming,
 * discarding and looking for picker rows all turn on an empty hy_sn. Parking and taking back carry
 * lines between the two tables, with the park time as the order's only key and the member's code
 * travelling in gl_djh.
 */
#include "sales/counterlines.h"
#include "core/querymodel.h"

#include "core/linerange.h"
#include "core/datamodule.h"
#include "documents/smallsave.h"
#include "documents/stagedlines.h"
#include "ledger/memberbook.h"

#include <QDate>

namespace Sales::CounterLines {

using Documents::PostingOutcome;
using Documents::saveInOneTransaction;

namespace {

// The text is the parked order's key as well as its time, so takeBack, removeParked and
// openParkedLines need it exactly as stored here. Zero-padded and with 24 hours, it also sorts as
// text in order of time.
const QString ParkFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

QString refuseLine(const Money &price, const Money &rate, const Money &quantity)
{
    // An empty answer lets the line through. Zero is caught first because it has its own message.
    return quantity.isZero() ? QStringLiteral("数量不能为0！") : lineRangeError(price, quantity, rate);
}

}

PostingOutcome stage(const QString &operatorName, const QString &memberSn, const QString &goodsSn, const Money &price,
                     const Money &rate, const Money &quantity)
{
    const QString refusal = refuseLine(price, rate, quantity);
    if (!refusal.isEmpty())
        return PostingOutcome::refused(refusal);
    // The row's total is built from this discounted unit price: 20.00 at a rate of 0.9 gives
    // 18.00, and a quantity of 3 then gives a ts_zje of 54.00.
    const Money net = price * rate;
    return saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,hy_sn,ts_dj,ts_sl,ts_dzl,ts_zhdj,ts_zje,a_name) "
                                    "values (?,?,?,?,?,?,?,?)"),
                     {goodsSn, memberSn, price.toVariant(), quantity.toVariant(), rate.toVariant(), net.toVariant(),
                      (net * quantity).toVariant(), operatorName});
        // Read straight after the insert, before the total check can run statements of its own.
        const qint64 id = dm().lastInsertId();
        // Runs after the insert so that the new row counts in the total; a refusal raised here
        // takes the row back with the transaction.
        Documents::StagedLines::requireTotalInRange(operatorName);
        return QString::number(id);
    });
}

PostingOutcome change(const QString &operatorName, qint64 id, const Money &price, const Money &rate,
                      const Money &quantity)
{
    const QString refusal = refuseLine(price, rate, quantity);
    if (!refusal.isEmpty())
        return PostingOutcome::refused(refusal);
    const Money net = price * rate;
    return saveInOneTransaction([&] {
        // The operator is part of the condition, so an id that belongs to another operator's row
        // matches nothing. Goods and member of the row stay as staged.
        dm().execSql(QStringLiteral("update jxc_tempspxf set ts_dj=?,ts_sl=?,ts_dzl=?,ts_zhdj=?,ts_zje=? "
                                    "where id=? and a_name=?"),
                     {price.toVariant(), quantity.toVariant(), rate.toVariant(), net.toVariant(),
                      (net * quantity).toVariant(), id, operatorName});
        Documents::StagedLines::requireTotalInRange(operatorName);
    });
}

PostingOutcome remove(const QString &operatorName, qint64 id)
{
    return saveInOneTransaction(
        [&] { dm().execSql(QStringLiteral("delete from jxc_tempspxf where id=? and a_name=?"), {id, operatorName}); });
}

Money returnable(const QString &operatorName, const QString &memberSn, const QString &goodsSn, const QDate &day,
                 qint64 exceptId)
{
    // Counter documents carry their time: a day is the range of its texts.
    const bool walkIn = memberSn == Ledger::WalkInMemberSn;
    // The bounds are compared as text. For the walk-in member a day D runs from "D" to "D
    // 23:59:59", and "D 08:15:00" sorts between them; for a card member "0000" and "9999" enclose
    // every year, so the same two queries serve both cases.
    const QString from = walkIn ? day.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("0000");
    const QString to = walkIn ? from + QStringLiteral(" 23:59:59") : QStringLiteral("9999");
    const Money bought = Money::fromString(dm().queryScalar(
        QStringLiteral("select sum(b.ls_sl) from jxc_lsxsd a join jxc_lsxssp b on a.gl_djh=b.gl_djh where a.ls_zt='qtxs' "
                       "and a.hy_sn=? and b.g_sn=? and a.ls_xsrq>=? and a.ls_xsrq<=?"),
        {memberSn, goodsSn, from, to}));
    const Money returned = Money::fromString(dm().queryScalar(
        QStringLiteral("select sum(b.th_sl) from jxc_xsthd a join jxc_xsthsp b on a.gl_djh=b.gl_djh where a.th_zt='qtxs' "
                       "and a.hy_sn=? and b.g_sn=? and a.th_xsrq>=? and a.th_xsrq<=?"),
        {memberSn, goodsSn, from, to}));
    // Rows not yet posted already use up part of what may come back. With 5 bought, 1 returned and
    // 2 staged, 2 are left; when that staged row is itself being edited, its id is left out and
    // the answer is 4.
    const Money staged = Money::fromString(dm().queryScalar(
        QStringLiteral("select sum(ts_sl) from jxc_tempspxf where a_name=? and g_sn=? and id<>?"),
        {operatorName, goodsSn, exceptId}));
    return bought - returned - staged;
}

PostingOutcome confirmPicked(const QString &operatorName, const QString &memberSn)
{
    return saveInOneTransaction([&] {
        // coalesce makes a NULL code count as empty, the same test that discardPicked and
        // hasPicked use; the three must agree on what a picker row is.
        dm().execSql(QStringLiteral("update jxc_tempspxf set hy_sn=? where a_name=? and coalesce(hy_sn,'')=''"),
                     {memberSn, operatorName});
    });
}

PostingOutcome discardPicked(const QString &operatorName)
{
    return saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("delete from jxc_tempspxf where a_name=? and coalesce(hy_sn,'')=''"), {operatorName});
    });
}

bool hasPicked(const QString &operatorName)
{
    try {
        return !dm().queryScalar(QStringLiteral("select 1 from jxc_tempspxf where a_name=? and coalesce(hy_sn,'')='' "
                                                "limit 1"),
                                 {operatorName})
                    .isEmpty();
    } catch (const DbError &) {
        // A failed read answers the same as no picker rows, so callers get no DbError from here.
        return false;
    }
}

PostingOutcome park(const QString &operatorName, const QString &memberSn, const QDateTime &at)
{
    return saveInOneTransaction([&] {
        // gl_djh takes the member's code here, not a document number. The order by keeps the
        // staging order, which the later readers follow through the id.
        const int parked = dm().execSql(
            QStringLiteral("insert into jxc_lsxssptemp (gl_djh,ls_xsrq,g_sn,ls_dj,ls_sl,ls_dzl,ls_zje,a_name) "
                           "select ?,?,g_sn,ts_dj,ts_sl,ts_dzl,ts_zje,a_name from jxc_tempspxf where a_name=? order by id"),
            {memberSn, at.toString(ParkFormat), operatorName});
        if (parked <= 0)
            throw Refusal(QStringLiteral("没有商品，不能挂单！"));
    });
}

PostingOutcome takeBack(const QString &operatorName, const QString &parkedAt)
{
    return saveInOneTransaction([&] {
        // Without this check the order's lines would mix with those of a sale in progress, as
        // nothing but a_name marks the operator's rows.
        if (!dm().queryScalar(QStringLiteral("select 1 from jxc_tempspxf where a_name=? limit 1"), {operatorName}).isEmpty())
            throw Refusal(QStringLiteral("商品正在销售，不能取单！"));
        // The rows go to the operator who takes the order, whoever parked it. The copy has to come
        // before the delete below, which removes its source.
        const int taken = dm().execSql(
            QStringLiteral("insert into jxc_tempspxf (hy_sn,g_sn,ts_dj,ts_sl,ts_dzl,ts_zje,a_name) "
                           "select gl_djh,g_sn,ls_dj,ls_sl,ls_dzl,ls_zje,? from jxc_lsxssptemp where ls_xsrq=? order by id"),
            {operatorName, parkedAt});
        // No rows copied means the order went between being listed and being taken.
        if (taken <= 0)
            throw Refusal(QStringLiteral("该挂单已被取走或删除！"));
        dm().execSql(QStringLiteral("delete from jxc_lsxssptemp where ls_xsrq=?"), {parkedAt});
    });
}

PostingOutcome removeParked(const QString &parkedAt)
{
    return saveInOneTransaction(
        [&] { dm().execSql(QStringLiteral("delete from jxc_lsxssptemp where ls_xsrq=?"), {parkedAt}); });
}

QString parkedOrdersSql()
{
    // Grouping is by park time alone, so max() has to choose one member and one operator. If two
    // members' orders share a second, they show as one row with the sums of both.
    return QStringLiteral("select a.ls_xsrq,sum(a.ls_zje) as zje,max(b.hy_name) as hyname,max(b.hy_sn) as hysn,"
                          "max(b.hy_bh) as hybh,sum(a.ls_sl) as sl,max(a.a_name) as aname from jxc_lsxssptemp a,"
                          "jxc_hyxx b where a.gl_djh=b.hy_sn group by a.ls_xsrq order by a.ls_xsrq");
}

void openParkedOrders(QueryModel &into)
{
    into.open(parkedOrdersSql());
}

QString parkedLinesSql()
{
    // A line whose goods row is gone drops out of this join, though its amount still counts in the
    // sum of parkedOrdersSql.
    return QStringLiteral("select a.id,a.g_sn,b.g_name,b.dw_name,a.ls_dj,a.ls_sl,a.ls_dzl,a.ls_zje,b.gg_name,"
                          "b.color_name from jxc_lsxssptemp a,jxc_goods b where a.g_sn=b.g_sn and a.ls_xsrq=? "
                          "order by a.id");
}

void openParkedLines(QueryModel &into, const QString &parkedAt)
{
    into.open(parkedLinesSql(), {parkedAt});
}

}
