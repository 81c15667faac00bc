/*
 * Keeps the running figures that go with a posting: daily and monthly summary rows, handler
 * counts, account balances, referrers' points and the average cost. Money is reckoned here in
 * exact integers and written back as a finished value, so reading and writing belong in the
 * caller's one transaction. A DbError can come after some rows are already changed, and undoing
 * them is left to that transaction. movingAverageCost() touches no database.
 */
#include "core/posting.h"

#include "core/datamodule.h"
#include "core/fieldtext.h"

#include <QHash>
#include <QSet>

namespace {

// n / d rounded half away from zero.
__int128 divRoundHalfAway(__int128 n, __int128 d)
{
    // Moves the sign to n, since the test on the remainder below needs a positive d. d must not be
    // 0.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0)
        r = -r;
    // The direction comes from n because q may be 0 and have no sign: -1 / 2 gives q = 0 and r =
    // 1, and rounds to -1.
    if (2 * r >= d)
        return q + (n < 0 ? -1 : 1);
    return q;
}

// A column name cannot be bound as a parameter and goes into the text, so pass only fixed names.
// coalesce lets a NULL count start from 0.
void raiseHandlerCount(const QString &column, const QString &employeeSn)
{
    dm().execSql(QStringLiteral("update jxc_user set %1=coalesce(%1,0)+1 where u_sn=?").arg(column), {employeeSn});
}

} // namespace

void ensureDailyBusinessRow(const QString &day, const QString &operatorName)
{
    // Test and insert are one statement. On a day that has its row nothing changes, and a_name
    // keeps the operator who came first.
    dm().execSql(QStringLiteral("insert into jxc_tempyyfx (yy_rq,yy_cgsl,yy_cgje,yy_xssl,yy_xsje,yy_xscb,yy_xslr,a_name) "
                                "select ?,0,0,0,0,0,0,? where not exists (select 1 from jxc_tempyyfx where yy_rq=?)"),
                 {day, operatorName, day});
}

// The figures are the stock at the month's first call; later calls return at once, so it matters
// whether that call comes before or after a posting changes the stock.
void ensureMonthStockRow(const QString &month)
{
    if (!dm().queryScalar(QStringLiteral("select 1 from jxc_kcjs where js_rq=? limit 1"), {month}).isEmpty())
        return;
    dm().execSql(QStringLiteral("insert into jxc_kcjs (js_rq,js_sl,js_zje,ck_sn,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,js_xscb) "
                                "select ?,0,0,ck_sn,0,0,0,0,0,0 from jxc_ckxx"),
                 {month});
    // Summed here, not by the database: an empty quantity counts as 0 and
    // the value stays exact to the ten-thousandth.
    struct Totals {
        QString warehouse;
        Money qty;
        Money value;
    };
    QHash<QString, Totals> byWarehouse;
    QSqlQuery q = dm().openSelect(QStringLiteral("select ck_sn,kc_sl,kc_cbj from jxc_kcsp"));
    while (q.next()) {
        const QString ck = q.value(0).toString();
        // Codes that differ only in case add up to one total.
        Totals &t = byWarehouse[ck.toLower()];
        t.warehouse = ck;
        const Money qty = Money::fromVariant(q.value(1));
        t.qty += qty;
        t.value += qty * Money::fromVariant(q.value(2));
    }
    // Warehouses without stock rows are not in the hash and keep the zeros inserted above.
    for (const Totals &t : std::as_const(byWarehouse))
        dm().execSql(QStringLiteral("update jxc_kcjs set js_sl=?,js_zje=? where js_rq=? and ck_sn=?"),
                     {t.qty.toVariant(), t.value.toVariant(), month, t.warehouse});
}

void addHandlerPurchaseCount(const QString &employeeSn)
{
    raiseHandlerCount(QStringLiteral("u_cgpl"), employeeSn);
}

void addHandlerSalesCount(const QString &employeeSn)
{
    raiseHandlerCount(QStringLiteral("u_xspl"), employeeSn);
}

void updateAccountBalance(const QString &accountName, const Money &amount, const QString &kind)
{
    Money change;
    if (kind == QLatin1String("cg"))
        change = -amount;
    else if (kind == QLatin1String("xs"))
        change = amount;
    else
        return;
    QSqlQuery q = dm().openSelect(QStringLiteral("select id,yh_zje from jxc_yhzh where yh_name=?"), {accountName});
    // Collected first, so that no update runs on the table while the select is still being read.
    // Each account bearing the name gets the change.
    QList<QPair<qint64, Money>> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), Money::fromVariant(q.value(1))});
    if (rows.isEmpty())
        throw DbError(QStringLiteral("现金银行账户“%1”不存在！").arg(accountName));
    for (const auto &row : rows) {
        const Money balance = row.second + change;
        if (!balance.fitsAccountSet())
            throw DbError(OutOfRangeMessage);
        dm().execSql(QStringLiteral("update jxc_yhzh set yh_zje=? where id=?"), {balance.toVariant(), row.first});
    }
}

void addMemberPoints(const QString &memberSn, const Money &points, const Money &referrerRatio)
{
    // Also keeps the division below from a zero divisor.
    if (referrerRatio.raw() <= 0)
        return;
    // Starts with the member itself, so a loop leading back to it ends there without giving it a
    // share.
    QSet<QString> visited{memberSn.toLower()};
    QString current = memberSn;
    Money share = points;
    for (;;) {
        const QString referrer = dm().queryScalar(QStringLiteral("select hy_fsn from jxc_hyxx where hy_sn=?"), {current});
        if (referrer.isEmpty() || visited.contains(referrer.toLower()))
            return;
        visited.insert(referrer.toLower());
        QSqlQuery q = dm().openSelect(QStringLiteral("select hy_sj,hy_jf,hl_sn from jxc_hyxx where hy_sn=?"), {referrer});
        if (!q.next())
            return;
        const bool followsPoints = FieldText::isOn(FieldText::text(q.value(0), true));
        const Money before = Money::fromVariant(q.value(1));
        QString level = q.value(2).toString();
        q.finish();

        // Whole points only, truncated toward zero, from the exact quotient.
        share = Money::fromInt(share.raw() / referrerRatio.raw());
        const Money total = before + share;
        if (followsPoints) {
            // Where level ranges overlap the lowest id wins; a total outside all ranges leaves the
            // level as it was.
            const QString newLevel = dm().queryScalar(
                QStringLiteral("select hl_sn from jxc_hyfl where hl_jfxx<=? and hl_jfsx>=? order by id"),
                {total.toVariant(), total.toVariant()});
            if (!newLevel.isEmpty())
                level = newLevel;
        }
        // Written before the share is tested, so the first referrer is updated even with a share
        // of 0. With 100 points and ratio 10 the first referrer gets 10, the next 1, and the walk
        // stops because 1 is below 10.
        dm().execSql(QStringLiteral("update jxc_hyxx set hy_jf=?,hl_sn=? where hy_sn=?"), {total.toVariant(), level, referrer});
        // Points taken back by a return walk the chain like points given.
        if ((share.isNegative() ? -share : share) < referrerRatio)
            return;
        current = referrer;
    }
}

void addMemberPoints(const QString &memberSn, const Money &points)
{
    addMemberPoints(memberSn, points, Money::fromString(gPointsReferrerRatio));
}

void clearTempGoods(const QString &operatorName)
{
    dm().execSql(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {operatorName});
}

Money movingAverageCost(const std::optional<StockAtCost> &stock, const Money &lineQty, const Money &lineAmount,
                        const Money &linePrice)
{
    if (!stock)
        return linePrice;
    // The sum is 0 when a receipt just fills a negative stock, say -5 and 5; the line's price then
    // stands in for a division by zero.
    const __int128 denominator = __int128(stock->qty.raw()) + lineQty.raw();
    if (denominator == 0)
        return linePrice;
    // In ten-thousandths: (q·c + a) / (q + lq) + 0.0005, then to whole fen,
    // with one rounding on the exact quotient.
    const __int128 numerator = __int128(stock->qty.raw()) * stock->cost.raw()
        + __int128(lineAmount.raw()) * Money::Scale + 5 * denominator;
    // An exact cost of 2.3345 is 23345 ten-thousandths; the added 5 makes 23350, which is 233.5
    // fen and rounds to 234, so the result is 2.34.
    const __int128 fen = divRoundHalfAway(numerator, denominator * 100);
    return Money::fromWideRaw(fen * 100);
}
