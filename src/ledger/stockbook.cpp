/*
 * Keeps a goods' stock and average cost per warehouse and in total, and moves the month's stock
 * account. Reads are answered from two maps, filled by preload() or on first use; a write either
 * stores its new figures there or drops the entry, so that the next read goes to the database.
 * add(), setQuantity(), openRow() and setRow() write the warehouse row alone, and the goods' total
 * moves with moveTotal(). No stock method moves the month's account: that is moveMonth(), whose
 * missing rows are summed from current stock, so prepareMonth() has to come before the document's
 * first stock write.
 */
#include "ledger/stockbook.h"

#include "core/datamodule.h"
#include "core/fastquery.h"
#include "core/queryresult.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace Ledger {

namespace {

const QString DiscountGoods = QStringLiteral("00000000");

// n / d rounded half away from zero.
__int128 divRoundHalfAway(__int128 n, __int128 d)
{
    // The sign goes to the numerator, so that r can be compared with a positive d. 7 / -2 becomes
    // -7 / 2: q is -3, r is 1, and 2·1 >= 2 gives -4.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0)
        r = -r;
    // q was cut toward zero, so rounding up means one step away from it. The direction comes from
    // n, as q may be 0 and carry no sign: -1 / 2 gives -1.
    if (2 * r >= d)
        return q + (n < 0 ? -1 : 1);
    return q;
}

StockAtCost readPair(QSqlQuery &q, bool *found)
{
    StockAtCost s;
    *found = q.next();
    if (*found)
        s = {Money::fromVariant(q.value(0)), Money::fromVariant(q.value(1))};
    q.finish();
    return s;
}

}

Money movingAverageCost(const std::optional<StockAtCost> &stock, const Money &lineQty, const Money &lineAmount,
                        const Money &linePrice)
{
    if (!stock)
        return linePrice;
    const __int128 denominator = __int128(stock->qty.raw()) + lineQty.raw();
    // Stock below zero can cancel the receipt, as -5 and 5 do, and there is nothing to divide by.
    // Other negative sums go on, since divRoundHalfAway() takes a negative divisor.
    if (denominator == 0)
        return linePrice;
    // In ten-thousandths: (q·c + a) / (q + lq) + 0.0005, then to whole fen,
    // with one rounding on the exact quotient.
    const __int128 numerator = __int128(stock->qty.raw()) * stock->cost.raw()
        + __int128(lineAmount.raw()) * Money::Scale + 5 * denominator;
    const __int128 fen = divRoundHalfAway(numerator, denominator * 100);
    return Money::fromWideRaw(fen * 100);
}

// Without `goods` the reference binds to the book's own m_ownGoods. A GoodsFacts passed in is used
// in place, not copied, so it has to outlive the book.
StockBook::StockBook(const StockSettings &settings, GoodsFacts *goods)
    : m_settings(settings)
    , m_goods(goods ? *goods : m_ownGoods)
{
}

// Codes compare without case in the account set, and so do the keys.
static QString goodsKey(const QString &goodsSn)
{
    return goodsSn.toLower();
}

// The line break keeps the two codes apart: without it warehouse "a" with goods "bc" and warehouse
// "ab" with goods "c" would share a key.
static QString rowKey(const QString &warehouseSn, const QString &goodsSn)
{
    return warehouseSn.toLower() + QLatin1Char('\n') + goodsKey(goodsSn);
}

Held StockBook::held(const QString &warehouseSn, const QString &goodsSn)
{
    const QString key = rowKey(warehouseSn, goodsSn);
    if (const auto it = m_rows.constFind(key); it != m_rows.constEnd())
        return *it;
    Held h;
    const StockAtCost s = readPair(m_held.select({warehouseSn, goodsSn}), &h.exists);
    h.qty = s.qty;
    h.cost = s.cost;
    // A missing row is remembered too, with exists false, so asking again costs no query.
    // insertRow() overwrites that entry once the row is there.
    m_rows.insert(key, h);
    return h;
}

// A goods without a record counts as 0 at cost 0, and that answer is kept like a read one.
StockAtCost StockBook::total(const QString &goodsSn)
{
    if (const auto it = m_totals.constFind(goodsKey(goodsSn)); it != m_totals.constEnd())
        return *it;
    bool found = false;
    const StockAtCost t = readPair(m_total.select({goodsSn}), &found);
    m_totals.insert(goodsKey(goodsSn), t);
    return t;
}

// For writes that add to the quantity in SQL: the new figure is not known here, so the entries are
// dropped and read again when needed.
void StockBook::forget(const QString &warehouseSn, const QString &goodsSn)
{
    m_rows.remove(rowKey(warehouseSn, goodsSn));
    m_totals.remove(goodsKey(goodsSn));
}

void StockBook::preload(const QString &warehouseSn, const QStringList &goodsSns)
{
    QStringList wanted;
    QSet<QString> seen; // a long receipt names a goods more than once
    for (const QString &g : goodsSns) {
        const QString key = goodsKey(g);
        // A row the book already knows is left alone, since its entry may hold figures the book
        // wrote itself.
        if (seen.contains(key) || m_rows.contains(rowKey(warehouseSn, g)))
            continue;
        seen.insert(key);
        wanted << g;
    }
    // In slices, well below the statement's limit of bound values.
    for (qsizetype from = 0; from < wanted.size(); from += 400) {
        // 900 goods go as 400, 400 and 100; each statement binds one value more than its slice,
        // for the warehouse.
        const QStringList slice = wanted.mid(from, 400);
        // The warehouse is bound first and the codes after it, in the order of the placeholders.
        // For three goods the list is "?,?,?", the last comma chopped off.
        Params params{warehouseSn};
        for (const QString &g : slice)
            params << g;
        // Straight through SQLite, the values as Qt's driver gives them.
        QHash<QString, Held> found;
        const QueryResult rows = dm().read(
            QStringLiteral("select g_sn,kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn in (%1) order by id")
                .arg(QStringLiteral("?,").repeated(slice.size()).chopped(1)),
            params);
        // Rows come by id and the first of a key is kept, so of several rows for one goods the
        // lowest id counts.
        for (int r = 0; r < rows.rowCount(); ++r)
            if (const QString key = goodsKey(rows.value(r, 0).toString()); !found.contains(key))
                found.insert(key, {true, Money::fromVariant(rows.value(r, 1)), Money::fromVariant(rows.value(r, 2))});
        // The totals come with the goods' columns the posting's other books
        // take; a goods read before (its totals may have moved since) is
        // read again on its own.
        GoodsFacts::StockRead read;
        m_goods.read(slice, &read);
        QStringList again;
        for (const QString &g : slice) {
            // A goods not found gets a default Held, exists false, so that held() need not query
            // for it later.
            m_rows.insert(rowKey(warehouseSn, g), found.value(goodsKey(g)));
            // A total already in the map wins over the one just read.
            if (m_totals.contains(goodsKey(g)))
                continue;
            // Three cases: read just now, the total is taken from `read`; known to m_goods from an
            // earlier read, it is queued for the select below; not given by find() at all, it is
            // entered as 0 at cost 0.
            if (const auto it = read.constFind(GoodsFacts::key(g)); it != read.constEnd())
                m_totals.insert(goodsKey(g), {it->qty, it->cost});
            else if (m_goods.find(g))
                again << g;
            else
                m_totals.insert(goodsKey(g), {});
        }
        if (again.isEmpty())
            continue;
        Params codes;
        for (const QString &g : again)
            codes << g;
        const QueryResult totals = dm().read(QStringLiteral("select g_sn,g_kc,g_pjjj from jxc_goods where g_sn in (%1) order by id")
                                                 .arg(QStringLiteral("?,").repeated(again.size()).chopped(1)),
                                             codes);
        for (int r = 0; r < totals.rowCount(); ++r)
            if (const QString key = goodsKey(totals.value(r, 0).toString()); !m_totals.contains(key))
                m_totals.insert(key, {Money::fromVariant(totals.value(r, 1)), Money::fromVariant(totals.value(r, 2))});
    }
}

QString StockBook::goodsName(const QString &goodsSn)
{
    const QString name = m_name.scalar({goodsSn});
    return name.isEmpty() ? goodsSn : name;
}

QString StockBook::shortfall(const QString &warehouseSn, const GoodsQuantities &wanted, const QString &verb)
{
    if (!negativeForbidden())
        return QString();
    // The hash has no order of its own, so this list keeps the order of first appearance and
    // decides which goods is reported first.
    QList<QString> order;
    QHash<QString, Money> sum;
    for (const auto &[goods, qty] : wanted) {
        if (goods == DiscountGoods)
            continue;
        if (!sum.contains(goods))
            order << goods;
        sum[goods] += qty;
    }
    // Compared after adding up: two lines of 6 against a stock of 10 are a shortfall of 12, though
    // each line alone would fit. Wanting exactly what is there is none.
    for (const QString &g : order) {
        const Money have = held(warehouseSn, g).qty;
        if (sum[g] > have)
            return QStringLiteral("商品“%1”的库存数量为%2，小于%3数量%4")
                .arg(goodsName(g), have.toString(), verb, sum[g].toString());
    }
    return QString();
}

// Inserts without looking for an existing row; that check is the caller's. The map is set after
// the statement, which throws on failure, so it never shows a row that was not inserted.
void StockBook::insertRow(const QString &warehouseSn, const QString &goodsSn, Money qty, Money cost, Money sold)
{
    m_insert.exec({qty.toVariant(), cost.toVariant(), sold.toVariant(), goodsSn, warehouseSn});
    m_rows.insert(rowKey(warehouseSn, goodsSn), {true, qty, cost});
}

// Stock after a receipt, its cost and its value must all stay storable.
static void refuseBeyondRange(const StockAtCost &held, Money q, Money a, Money p)
{
    if (!Money::checkedMul(held.qty + q, movingAverageCost(held, q, a, p)))
        throw Refusal(OutOfRangeMessage);
}

// Both range checks, for the warehouse and for the total, come before the first write, so a
// refused line has changed neither row nor map.
void StockBook::receive(const QString &warehouseSn, const QString &goodsSn, Money q, Money a, Money p,
                        const QString &supplierSn)
{
    const Held h = held(warehouseSn, goodsSn);
    refuseBeyondRange(h.exists ? StockAtCost{h.qty, h.cost} : StockAtCost{}, q, a, p);
    const StockAtCost t = total(goodsSn);
    refuseBeyondRange(t, q, a, p);
    if (h.exists) {
        const Money cost = movingAverageCost(StockAtCost{h.qty, h.cost}, q, a, p);
        // This statement writes finished figures instead of adding in SQL, so the same values can
        // go straight into the map.
        m_setRow.exec({cost.toVariant(), (h.qty + q).toVariant(), warehouseSn, goodsSn});
        m_rows.insert(rowKey(warehouseSn, goodsSn), {true, h.qty + q, cost});
    } else {
        // A new row takes the line's price as it stands, while a total starting from 0 is averaged
        // from the amount. 10 received for 19.00 at a price of 2.00 give a row cost of 2.00 and a
        // total cost of 1.90.
        insertRow(warehouseSn, goodsSn, q, p, Money());
    }

    // The total is averaged like a stock row that always exists (0 when empty).
    const StockAtCost after{t.qty + q, movingAverageCost(t, q, a, p)};
    m_received.exec({after.cost.toVariant(), after.qty.toVariant(), p.toVariant(), supplierSn, goodsSn});
    m_totals.insert(goodsKey(goodsSn), after);
}

void StockBook::returnToSupplier(const QString &warehouseSn, const QString &goodsSn, Money qty, Money price,
                                 const QString &supplierSn)
{
    forget(warehouseSn, goodsSn);
    if (m_addRow.exec({(-qty).toVariant(), warehouseSn, goodsSn}) == 0)
        insertRow(warehouseSn, goodsSn, -qty, price, Money());
    // The signs differ by statement. For a return of 3, m_addRow adds and is given -3, while
    // m_returned subtracts in its SQL and is given 3. The goods' average cost is not touched.
    m_returned.exec({qty.toVariant(), price.toVariant(), supplierSn, goodsSn});
}

// A sale of 2 comes as delta -2: the row's stock falls by 2 and, as the SQL subtracts delta there,
// its sold quantity rises by 2. A new row therefore starts with stock -2 and sold 2.
void StockBook::moveSold(const QString &warehouseSn, const QString &goodsSn, Money delta)
{
    forget(warehouseSn, goodsSn);
    // A row whose quantity is NULL still counts as the goods' row.
    if (m_soldRow.exec({delta.toVariant(), delta.toVariant(), warehouseSn, goodsSn}) == 0) {
        // The reference price as the posting read it with the goods' columns.
        const GoodsFacts::Goods *g = m_goods.isRead(goodsSn) ? m_goods.find(goodsSn) : nullptr;
        insertRow(warehouseSn, goodsSn, delta, g ? g->reference : Money::fromString(m_reference.scalar({goodsSn})),
                  -delta);
    }
    // The count goes up by one per call, for a customer return as for a sale.
    m_sold.exec({delta.toVariant(), goodsSn});
}

void StockBook::add(const QString &warehouseSn, const QString &goodsSn, Money qty, Money costOfNewRow)
{
    forget(warehouseSn, goodsSn);
    if (m_addRow.exec({qty.toVariant(), warehouseSn, goodsSn}) == 0)
        insertRow(warehouseSn, goodsSn, qty, costOfNewRow, Money());
}

Money StockBook::moveAtReference(const QString &warehouseSn, const QString &goodsSn, Money qty)
{
    // Read before the write: the cost has to be returned, and whether the row exists decides
    // between update and insert. h is a copy, so forget() does not disturb it.
    const Held h = held(warehouseSn, goodsSn);
    forget(warehouseSn, goodsSn);
    Money cost = h.cost;
    if (h.exists) {
        m_addRow.exec({qty.toVariant(), warehouseSn, goodsSn});
    } else {
        cost = Money::fromString(m_reference.scalar({goodsSn}));
        insertRow(warehouseSn, goodsSn, qty, cost, Money());
    }
    moveTotal(goodsSn, qty);
    return cost;
}

// SQLite counts a matched row as changed even when the value is the same, so counting the quantity
// already held still returns true. On false nothing has been inserted.
bool StockBook::setQuantity(const QString &warehouseSn, const QString &goodsSn, Money qty)
{
    forget(warehouseSn, goodsSn);
    return m_setQuantity.exec({qty.toVariant(), warehouseSn, goodsSn}) > 0;
}

void StockBook::moveTotal(const QString &goodsSn, Money qty)
{
    // Drops the total alone; the warehouse rows in the map stay valid.
    m_totals.remove(goodsKey(goodsSn));
    m_moveTotal.exec({qty.toVariant(), goodsSn});
}

void StockBook::uncountPurchase(const QString &goodsSn)
{
    m_uncount.exec({goodsSn});
}

void StockBook::openRow(const QString &warehouseSn, const QString &goodsSn, Money qty, Money cost)
{
    insertRow(warehouseSn, goodsSn, qty, cost, Money());
}

void StockBook::setRow(const QString &warehouseSn, const QString &goodsSn, Money qty, Money cost)
{
    m_setRow.exec({cost.toVariant(), qty.toVariant(), warehouseSn, goodsSn});
    m_rows.insert(rowKey(warehouseSn, goodsSn), {true, qty, cost});
}

void StockBook::prepareMonth(const QString &month)
{
    if (m_preparedMonth == month)
        return;
    // Goes first because it acts only while the month has no row at all; the insert below would
    // give it some and so keep it from running.
    ensureMonthStockRows(month);
    // A warehouse added after the month's rows were made gets its row now,
    // from its stock as it stands before the document moves any of it.
    dm().execSql(QStringLiteral("insert into jxc_kcjs (js_rq,js_sl,js_zje,ck_sn,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,"
                                "js_xscb) select ?,coalesce((select round(sum(coalesce(s.kc_sl,0)),4) from jxc_kcsp s "
                                "where s.ck_sn=c.ck_sn),0),coalesce((select round(sum(coalesce(s.kc_sl,0)*coalesce(s.kc_cbj,0)),4) "
                                "from jxc_kcsp s where s.ck_sn=c.ck_sn),0),c.ck_sn,0,0,0,0,0,0 from jxc_ckxx c where not exists "
                                "(select 1 from jxc_kcjs j where j.js_rq=? and j.ck_sn=c.ck_sn)"),
                 {month, month});
    // Set last, so that a step that throws leaves the month unprepared. One month is remembered:
    // switching between two repeats the checks, which then find nothing to add.
    m_preparedMonth = month;
}

void StockBook::moveMonth(const QString &month, const QString &warehouseSn, const MonthFigures &f)
{
    prepareMonth(month);
    const Params values{f.qty.toVariant(), f.value.toVariant(), f.purchaseQty.toVariant(), f.purchaseAmount.toVariant(),
                        f.saleQty.toVariant(), f.saleAmount.toVariant(), f.saleProfit.toVariant(), f.saleCost.toVariant(),
                        month, warehouseSn};
    if (m_month.exec(values) == 0) {
        dm().execSql(QStringLiteral("insert into jxc_kcjs (js_rq,js_sl,js_zje,ck_sn,js_xssl,js_xsje,js_cgsl,js_cgje,"
                                    "js_xslr,js_xscb) values (?,0,0,?,0,0,0,0,0,0)"),
                     {month, warehouseSn});
        m_month.exec(values);
    }
    // Skipped when neither level moves. Later months are found by comparing text, which follows
    // time because the year comes first and the month has two digits.
    if (!f.qty.isZero() || !f.value.isZero())
        m_laterMonths.exec({f.qty.toVariant(), f.value.toVariant(), month, warehouseSn});
}

void ensureMonthStockRows(const QString &month)
{
    // One row is enough for the month to count as made; warehouses it lacks are left to
    // prepareMonth().
    if (!dm().queryScalar(QStringLiteral("select 1 from jxc_kcjs where js_rq=? limit 1"), {month}).isEmpty())
        return;
    // Each listed warehouse starts at 0 and the updates at the end fill in the sums, so one
    // without stock keeps its 0.
    dm().execSql(QStringLiteral("insert into jxc_kcjs (js_rq,js_sl,js_zje,ck_sn,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,"
                                "js_xscb) select ?,0,0,ck_sn,0,0,0,0,0,0 from jxc_ckxx"),
                 {month});
    // Summed here, not by the database: an empty quantity counts as 0 and
    // the value stays exact to the ten-thousandth. Read straight through
    // SQLite: a shop's stock rows are hundreds of thousands, nearly all of
    // one warehouse, whose code is looked up only where it changes.
    struct Totals {
        QString warehouse;
        Money qty;
        Money value;
    };
    std::vector<Totals> totals;
    QHash<QString, size_t> byWarehouse;
    const QueryResult q = FastQuery::read(dm().db(), QStringLiteral("select ck_sn,kc_sl,kc_cbj from jxc_kcsp"));
    // Points into q's own data, so q has to stay alive and unchanged through the loop.
    std::string_view lastKey;
    bool lastIsText = false;
    size_t current = 0;
    for (int r = 0; r < q.rowCount(); ++r) {
        const char *text = nullptr;
        int bytes = 0;
        const bool isText = q.textAt(r, 0, &text, &bytes);
        const std::string_view key = isText ? std::string_view(text, size_t(bytes)) : std::string_view();
        // Looks a code up only where a run of equal ones ends. For codes A, A, B, A that is at
        // rows 1, 3 and 4, and the second run of A adds to the same entry as the first. A code
        // that is not text is looked up each time.
        if (totals.empty() || !isText || !lastIsText || key != lastKey) {
            const QString ck = isText ? QString::fromUtf8(text, bytes) : q.value(r, 0).toString();
            const QString folded = ck.toLower();
            auto at = byWarehouse.constFind(folded);
            if (at == byWarehouse.constEnd()) {
                // The size before push_back() is the index of the entry about to be added. An
                // index stays valid when the vector grows, where a pointer would not.
                at = byWarehouse.insert(folded, totals.size());
                totals.push_back({});
            }
            current = *at;
            totals[current].warehouse = ck;
            lastKey = key;
            lastIsText = isText;
        }
        Totals &t = totals[current];
        const Money qty = Money::fromVariant(q.value(r, 1));
        t.qty += qty;
        t.value += qty * Money::fromVariant(q.value(r, 2));
    }
    for (const Totals &t : std::as_const(totals))
        dm().execSql(QStringLiteral("update jxc_kcjs set js_sl=?,js_zje=? where js_rq=? and ck_sn=?"),
                     {t.qty.toVariant(), t.value.toVariant(), month, t.warehouse});
}

}
