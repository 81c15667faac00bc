/*
 * Exchanges member points for gift goods, keeping the redemption row, the member's balance and the
 * gift warehouse's stock in step. The rules live in redeemCheck and changeCheck and are applied
 * twice: ahead of time through checkRedeem and checkChange, which return the refusal, and again
 * inside the posting, where a refusal is thrown to abandon the write. A change or removal starts
 * from the quantity and points saved in the row, so it reverses what was booked and not what
 * today's rate would give.
 */
#include "sales/countergifts.h"
#include "core/querymodel.h"

#include "core/datamodule.h"
#include "documents/postingframe.h"
#include "platform/clock.h"
#include "ledger/memberbook.h"
#include "ledger/stockbook.h"
#include "core/readrow.h"

#include <QSqlQuery>

namespace Sales::GiftRedemption {

namespace {

const QString Negative = QStringLiteral("数量不能为负数！");

struct Gift {
    bool exists = false;
    Money pointsPerUnit;
    QString warehouseSn;
    Money stock; // in the gift warehouse
};

Gift giftOf(const QString &goodsSn)
{
    Gift g;
    // Where several goods rows share the code, the one with the lowest id decides the rate and the
    // gift warehouse.
    QSqlQuery q = dm().openSelect(QStringLiteral("select g_zpjf,g_zpck from jxc_goods where g_sn=? order by id limit 1"),
                                  {goodsSn});
    if (!q.next())
        return g;
    g.exists = true;
    g.pointsPerUnit = Money::fromVariant(q.value(0));
    g.warehouseSn = q.value(1).toString().trimmed();
    q.finish();
    // Stock is looked up only in the gift warehouse; without one it keeps its initial value, and
    // redeemCheck refuses such goods anyway.
    if (!g.warehouseSn.isEmpty())
        g.stock = Money::fromString(dm().queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where ck_sn=? and g_sn=?"),
                                                     {g.warehouseSn, goodsSn}));
    return g;
}

}

Redemption redemptionOf(qint64 id)
{
    Redemption r;
    QSqlQuery q = dm().openSelect(QStringLiteral("select hy_sn,g_sn,hz_sl,hz_dhjf,hz_rq from jxc_hyzp where id=?"), {id});
    if (q.next()) {
        r.exists = true;
        readRow(q, r.memberSn, r.goodsSn, r.quantity, r.points);
        // Keeps the date part alone, yyyy-MM-dd, from which moveGiftStock cuts the month.
        r.day = q.value(4).toString().left(10);
    }
    return r;
}

namespace {

Money pointsOf(const QString &memberSn)
{
    return Money::fromString(dm().queryScalar(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn=?"), {memberSn}));
}

// Moves the gift warehouse's row and the goods' total by the change through
// the stock book, and the warehouse's stock account of the redemption's
// month by the same quantity at the cost it moved at; a warehouse without a
// row of the goods gets one at the reference purchase price, so the three
// never part.
void moveGiftStock(Documents::Posting &p, const QString &warehouseSn, const QString &goodsSn, const Money &change,
                   const QString &day)
{
    // Nothing to book without a gift warehouse, or when a change leaves the quantity as it was.
    if (warehouseSn.isEmpty() || change.isZero())
        return;
    // The first seven characters are the month: 2024-05-17 gives 2024-05.
    const QString month = day.left(7);
    p.stock.prepareMonth(month);
    // The move returns the unit cost it used, and the month account takes that same cost: a change
    // of -2 at cost 5 books -2 and -10.
    const Money cost = p.stock.moveAtReference(warehouseSn, goodsSn, change);
    p.stock.moveMonth(month, warehouseSn, {change, change * cost});
}

// Runs a redemption's write in the posting frame: one transaction, the
// stock book and its month row; "" or the refusal.
template <class Write> Documents::PostingOutcome posted(const QString &operatorName, const QDate &today, Write &&write)
{
    Documents::PostingContext context;
    context.operatorName = operatorName;
    context.today = today;
    return Documents::runPosting(Documents::Kind::Gift, context, QString(), [&](Documents::Posting &p) {
        // The write reports a refusal by throwing Refusal; returning normally lets the posting
        // complete.
        write(p);
        return QString();
    });
}

void movePoints(const QString &memberSn, const Money &change)
{
    // The change is signed: negative spends points, positive gives them back. A null balance
    // counts as 0, and rounding to four places keeps small remainders from building up.
    dm().execSql(QStringLiteral("update jxc_hyxx set hy_jf=round(coalesce(hy_jf,0)+?,4) where hy_sn=?"),
                 {change.toVariant(), memberSn});
}

Check redeemCheck(const QString &memberSn, const QString &goodsSn, const Money &quantity)
{
    Check c;
    // These two tests need no database read, so they come first; the first refusal found is the
    // one reported.
    if (memberSn == Ledger::WalkInMemberSn)
        c.refusal = QStringLiteral("无卡客户不能添加赠品！");
    else if (quantity.isNegative())
        c.refusal = Negative;
    if (!c.refusal.isEmpty())
        return c;
    const Gift g = giftOf(goodsSn);
    // At 50 points each, 3 units need 150, so a balance of 120 is refused while exactly 150
    // passes.
    if (!g.exists)
        c.refusal = QStringLiteral("商品不存在！");
    else if (quantity * g.pointsPerUnit > pointsOf(memberSn))
        c.refusal = QStringLiteral("该会员的积分小于兑换商品的积分，不能兑换！");
    else if (g.warehouseSn.isEmpty())
        c.refusal = QStringLiteral("没有指定赠品仓库，不能兑换！");
    // Exceeding the stock is only flagged, never refused here, and redeem() does not look at the
    // flag; it is for the caller of the check to act on. It stays false when there is a refusal.
    c.beyondStock = c.refusal.isEmpty() && quantity > g.stock;
    return c;
}

Check changeCheck(const Redemption &r, const Money &quantity)
{
    Check c;
    if (!r.exists)
        c.refusal = QStringLiteral("该兑换记录不存在！");
    else if (quantity.isNegative())
        c.refusal = Negative;
    if (!c.refusal.isEmpty())
        return c;
    const Gift g = giftOf(r.goodsSn);
    // Only the extra points have to be covered. Going from 2 units booked at 200 points to 3 at
    // 100 each needs 100 more; a smaller quantity at the same rate gives a negative need.
    if (quantity * g.pointsPerUnit - r.points > pointsOf(r.memberSn))
        c.refusal = QStringLiteral("改会员的积分小于兑换商品的积分，不能兑换！");
    return c;
}

template <class Fn> Check checked(Fn &&fn)
{
    try {
        // Lets the two check functions answer a database failure as a refusal, so their callers
        // have no exception to catch.
        return fn();
    } catch (const DbError &e) {
        return {e.message(), false};
    }
}

}

QString giftsSql()
{
    // The join with the stock table leaves out goods that have no stock row in their own gift
    // warehouse.
    return QStringLiteral("select a.g_sn,a.g_name,a.g_jm,a.dw_name,a.g_zpjf,b.kc_sl,a.gg_name from jxc_goods a,jxc_kcsp b "
                          "where a.g_sn=b.g_sn and a.g_zpck=b.ck_sn and a.g_jy=0 and a.g_sn<>'00000000' and a.g_iszp<>0 "
                          "and coalesce(a.g_zpck,'')<>'' order by a.g_sn");
}

void openGifts(QueryModel &into)
{
    into.open(giftsSql());
}

QString redemptionsOfDaySql()
{
    // Relies on the base query having a where clause and exactly one " order by": each occurrence
    // is replaced, so a second one would add another placeholder that openRedemptionsOfDay does
    // not bind.
    return allRedemptionsSql().replace(QStringLiteral(" order by"), QStringLiteral(" and a.hz_rq=? order by"));
}

void openRedemptionsOfDay(QueryModel &into, const QString &day)
{
    into.open(redemptionsOfDaySql(), {day});
}

QString allRedemptionsSql()
{
    return QStringLiteral("select a.id,a.hy_sn,a.g_sn,b.g_name,b.dw_name,a.hz_sl,a.hz_dhjf,b.gg_name,b.color_name,a.hz_rq "
                          "from jxc_hyzp a,jxc_goods b where a.g_sn=b.g_sn order by a.id desc");
}

void openAllRedemptions(QueryModel &into)
{
    into.open(allRedemptionsSql());
}

Check checkRedeem(const QString &memberSn, const QString &goodsSn, const Money &quantity)
{
    return checked([&] { return redeemCheck(memberSn, goodsSn, quantity); });
}

Documents::PostingOutcome redeem(const QString &memberSn, const QString &goodsSn, const Money &quantity,
                                 const QString &operatorName, const QDate &today)
{
    return posted(operatorName, today, [&](Documents::Posting &p) {
        // Checked again inside: the points may have gone meanwhile.
        const Check c = redeemCheck(memberSn, goodsSn, quantity);
        if (!c.refusal.isEmpty())
            throw Refusal(c.refusal);
        const Gift g = giftOf(goodsSn);
        const Money points = quantity * g.pointsPerUnit;
        const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
        // The points are saved with the row, so a later change or removal can return what was
        // really taken even if the goods' rate has moved since.
        dm().execSql(QStringLiteral("insert into jxc_hyzp (g_sn,hy_sn,hz_sl,hz_dhjf,hz_rq,a_name) values (?,?,?,?,?,?)"),
                     {goodsSn, memberSn, quantity.toVariant(), points.toVariant(), day, operatorName});
        movePoints(memberSn, -points);
        // Goods leave the gift warehouse, hence the negative quantity, booked in the month of the
        // same day the row carries.
        moveGiftStock(p, g.warehouseSn, goodsSn, -quantity, day);
    });
}

Check checkChange(qint64 id, const Money &quantity)
{
    return checked([&] { return changeCheck(redemptionOf(id), quantity); });
}

// A change and a deletion move the stock account of the redemption's month,
// as the redemption did.
Documents::PostingOutcome change(qint64 id, const Money &quantity)
{
    return posted(QString(), Clock::today(), [&](Documents::Posting &p) {
        // Read inside the posting, so that the check and the differences below start from the
        // values being replaced.
        const Redemption r = redemptionOf(id);
        const Check c = changeCheck(r, quantity);
        if (!c.refusal.isEmpty())
            throw Refusal(c.refusal);
        const Gift g = giftOf(r.goodsSn);
        const Money points = quantity * g.pointsPerUnit;
        dm().execSql(QStringLiteral("update jxc_hyzp set hz_sl=?,hz_dhjf=? where id=?"),
                     {quantity.toVariant(), points.toVariant(), id});
        // Old minus new, for points and stock alike. Raising 2 units at 200 points to 3 at 300
        // takes 100 points from the member and one unit from stock; lowering the quantity gives
        // both back.
        movePoints(r.memberSn, r.points - points);
        moveGiftStock(p, g.warehouseSn, r.goodsSn, r.quantity - quantity, r.day);
    });
}

Documents::PostingOutcome remove(qint64 id)
{
    return posted(QString(), Clock::today(), [&](Documents::Posting &p) {
        // The row is read before it is deleted, because the points, quantity and day to be
        // reversed come from it.
        const Redemption r = redemptionOf(id);
        if (!r.exists)
            throw Refusal(QStringLiteral("该兑换记录不存在！"));
        // Returns the full saved points, and the line below the full quantity, in the redemption's
        // own month.
        movePoints(r.memberSn, r.points);
        moveGiftStock(p, giftOf(r.goodsSn).warehouseSn, r.goodsSn, r.quantity, r.day);
        dm().execSql(QStringLiteral("delete from jxc_hyzp where id=?"), {id});
    });
}

}
