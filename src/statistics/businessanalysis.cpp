#include "statistics/businessanalysis.h"

#include "core/apartreads.h"
#include "core/datamodule.h"
#include "core/fastquery.h"
#include "core/nocase.h"
#include "ledger/memberbook_debt.h"
#include "platform/figures.h"

#include <atomic>
#include <functional>

namespace BusinessAnalysis {

namespace {

struct DocumentTables {
    const char *header, *lines, *key, *day, *qty, *amount;
};

const DocumentTables kPurchases{"jxc_jhd", "jxc_jhsp", "j_sn", "j_jhrq", "jh_sl", "jh_zje"};
const DocumentTables kPurchaseReturns{"jxc_thd", "jxc_thsp", "gl_djh", "th_thrq", "th_sl", "th_zje"};
const DocumentTables kSales{"jxc_lsxsd", "jxc_lsxssp", "gl_djh", "ls_xsrq", "ls_sl", "ls_zje"};
const DocumentTables kSalesReturns{"jxc_xsthd", "jxc_xsthsp", "gl_djh", "th_xsrq", "th_sl", "th_zje"};
const DocumentTables kLosses{"jxc_bsd", "jxc_bssp", "gl_djh", "bs_bsrq", "bs_sl", "bs_zje"};
const DocumentTables kOverflows{"jxc_byd", "jxc_bysp", "gl_djh", "by_byrq", "by_sl", "by_zje"};

bool oneWarehouse(const QString &warehouse)
{
    return !warehouse.isEmpty() && warehouse != AllWarehouses;
}

// " and <column>=?" with the warehouse bound, or nothing for all of them.
QString warehouseCondition(const QString &column, const QString &warehouse, QVariantList &p)
{
    if (!oneWarehouse(warehouse))
        return {};
    p << warehouse;
    return QStringLiteral(" and %1=?").arg(column);
}

// The first row of a statement run over the connection (a row of NULLs
// where it gives none).
QVariantList firstRow(sqlite3 *db, const QString &sql, const QVariantList &p)
{
    const QueryResult r = FastQuery::readOn(db, sql, p);
    QVariantList row;
    for (int c = 0; c < r.columnCount(); ++c)
        row << r.value(0, c);
    return row;
}

sqlite3 *thisConnection()
{
    sqlite3 *db = Connections::handleOf(dm().db());
    if (!db)
        throw DbError(QStringLiteral("数据库未打开！"));
    return db;
}

Block documentBlock(sqlite3 *db, const DocumentTables &t, const Period &period, const QString &warehouse)
{
    Block b;
    QVariantList p{period.start, period.end};
    const QString where = QStringLiteral(" where b.%1>=? and b.%1<=?").arg(QLatin1String(t.day))
                          + warehouseCondition(QStringLiteral("b.ck_sn"), warehouse, p);
    b.documents = firstRow(db, QStringLiteral("select count(*) from %1 b").arg(QLatin1String(t.header)) + where, p)
                      .value(0)
                      .toLongLong();
    const QVariantList sums = firstRow(db,
                                       QStringLiteral("select sum(a.%1),sum(a.%2) from %3 a join %4 b on a.%5=b.%5")
                                               .arg(QLatin1String(t.qty), QLatin1String(t.amount),
                                                    QLatin1String(t.lines), QLatin1String(t.header),
                                                    QLatin1String(t.key))
                                           + where,
                                       p);
    b.quantity = Money::fromVariant(sums.value(0));
    b.amount = Money::fromVariant(sums.value(1));
    return b;
}

void transfers(sqlite3 *db, const Period &period, const QString &warehouse, Summary &s)
{
    QVariantList p{period.start, period.end};
    QString touching;
    if (oneWarehouse(warehouse)) {
        touching = QStringLiteral(" and (b.ck_out=? or b.ck_in=?)");
        p << warehouse << warehouse;
    }
    s.transferDocuments =
        firstRow(db, QStringLiteral("select count(*) from jxc_kcdbd b where b.db_dbrq>=? and b.db_dbrq<=?") + touching, p)
            .value(0)
            .toLongLong();
    // Moved out of and into the chosen warehouse; across all warehouses the
    // two are the same quantity.
    QVariantList lp{period.start, period.end};
    QString out = QStringLiteral("1"), in = QStringLiteral("1");
    if (oneWarehouse(warehouse)) {
        out = QStringLiteral("b.ck_out=?");
        in = QStringLiteral("b.ck_in=?");
        lp.prepend(warehouse);
        lp.prepend(warehouse);
    }
    const QVariantList moved = firstRow(db,
                                        QStringLiteral("select sum(case when %1 then a.db_sl else 0 end),"
                                                       "sum(case when %2 then a.db_sl else 0 end) "
                                                       "from jxc_dbsp a join jxc_kcdbd b on a.gl_djh=b.gl_djh "
                                                       "where b.db_dbrq>=? and b.db_dbrq<=?")
                                            .arg(out, in),
                                        lp);
    s.transferredOut = Money::fromVariant(moved.value(0));
    s.transferredIn = Money::fromVariant(moved.value(1));
}

} // namespace

// The stock figures of the last valuation and what they were read from. They
// are read again only when the set may have changed since: a write on this
// connection (its count of changes grows), a commit by another connection
// (its data version moves), another connection (each gets a number of its
// own once, which a connection opened later at the same address lacks) or
// another warehouse. Inside a transaction nothing is kept or taken: a
// rollback would leave figures of rows no longer there.
struct StockFigures {
    Connections::WriteMark mark; // connection 0: not to be kept
    QString warehouse;
    Money quantity, value;
};

namespace {

StockFigures &lastValuation()
{
    static StockFigures figures;
    return figures;
}

// What the figures of this warehouse would be read from now; connection 0
// when they cannot be kept.
StockFigures currentState(const QString &warehouse)
{
    StockFigures now;
    const std::optional<Connections::WriteMark> mark = Connections::writeMark(dm().db());
    if (!mark || dm().inTransaction())
        return now;
    now.mark = *mark;
    now.warehouse = warehouse;
    return now;
}

bool sameState(const StockFigures &a, const StockFigures &b)
{
    return a.mark == b.mark && a.warehouse == b.warehouse;
}

// The stock quantity and value of the warehouse, read over the connection.
void valueStock(sqlite3 *db, const std::atomic<bool> *cancel, const QString &warehouse, Money &stockQuantity,
                Money &stockValue)
{
    // Each goods in use is valued at its average cost (rounded up from the
    // fourth decimal to cents) while its stock is above zero, at its reference
    // price otherwise; disabled goods and the discount item are left out.
    //
    // The stock per goods and the goods come from two covering indexes in code
    // order and are matched here, one pass over each: joined in SQL, every one
    // of a shop's goods would cost a search of the goods index. The values are
    // the ones the join gives: the average cost is rounded by SQLite, and the
    // sums add the same doubles in the same order.
    QVariantList ck;
    if (oneWarehouse(warehouse))
        ck << warehouse;
    Cursors::Cursor held(db,
                           QStringLiteral("select g_sn,sum(kc_sl),case when sum(kc_sl)>0 then "
                                          "round(sum(kc_sl*kc_cbj)/sum(kc_sl)+0.0005,2)*sum(kc_sl) end from jxc_kcsp ")
                               + (ck.isEmpty() ? QString() : QStringLiteral("where ck_sn=? "))
                               + QStringLiteral("group by g_sn having sum(kc_sl)<>0 order by g_sn"),
                           ck, cancel);
    Cursors::Cursor goods(
        db, QStringLiteral("select g_sn,g_jj from jxc_goods where g_jy=0 and g_sn<>'00000000' order by g_sn"), {}, cancel);
    const auto key = [](const Cursors::Cursor &c) {
        const std::string_view code = c.text(0);
        return QByteArrayView(code.data(), qsizetype(code.size()));
    };
    double quantity = 0, value = 0;
    bool anyValue = false;
    bool atGoods = goods.next();
    while (held.next()) {
        if (held.isNull(0))
            continue;
        const QByteArrayView code = key(held);
        while (atGoods && (goods.isNull(0) || NoCase::compare(key(goods), code) < 0))
            atGoods = goods.next();
        // A code held by two goods rows counts once for each, as a join would.
        for (; atGoods && !goods.isNull(0) && NoCase::compare(key(goods), code) == 0; atGoods = goods.next()) {
            const double qty = held.real(1);
            quantity += qty;
            if (qty > 0 ? !held.isNull(2) : !goods.isNull(1)) {
                value += qty > 0 ? held.real(2) : goods.real(1) * qty;
                anyValue = true;
            }
        }
    }
    stockQuantity = Money::fromDouble(quantity);
    stockValue = anyValue ? Money::fromDouble(value) : Money();
}

// The figures of the last valuation when nothing changed since; else
// nullptr, and `now` holds what a new valuation is to be kept under.
const StockFigures *keptFigures(const QString &warehouse, StockFigures &now)
{
    now = currentState(warehouse);
    const StockFigures &last = lastValuation();
    return sameState(now, last) ? &last : nullptr;
}

void keep(StockFigures now, Money quantity, Money value)
{
    if (now.mark.connection == 0)
        return;
    now.quantity = quantity;
    now.value = value;
    lastValuation() = now;
}

} // namespace

namespace {

// What stopped the reads a summary waited for, as its message; nothing when
// they all ended well.
QString failureOf(const std::function<void()> &join)
{
    try {
        join();
    } catch (const DbError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
    return {};
}

struct Vouchers {
    const char *table, *day, *amount;
    // A member's payment's money that went onto the card settles nothing
    // until the card spends it on a sale, whose received amount then holds
    // it: its card part takes it off here, so it is counted once.
    bool memberCard = false;
};
struct SettledColumns {
    const char *table, *day, *due, *paid;
};
// One side of the business: its vouchers, its documents and their returns.
struct Side {
    Vouchers vouchers;
    SettledColumns documents, returns;
};

const Side kSuppliers{{"jxc_ghsfk", "gf_fkrq", "gf_fkje"},
                      {"jxc_jhd", "j_jhrq", "j_yfje", "j_sfje"},
                      {"jxc_thd", "th_thrq", "th_yfje", "th_sfje"}};
const Side kCustomers{{"jxc_khfk", "kf_fkrq", "kf_fkje", true},
                      {"jxc_lsxsd", "ls_xsrq", "ls_yfje", "ls_sfje"},
                      {"jxc_xsthd", "th_xsrq", "th_yfje", "th_sfje"}};

// A side's vouchers (which belong to no warehouse) and the due and settled
// sums of its documents and their returns (stored negative). An unallocated
// supplier payment is money paid, as an unallocated customer receipt is
// money received: both are added; a member's payment adds what it settled.
void settle(sqlite3 *db, const Side &side, const Period &period, const QString &warehouse, qint64 &vouchers, Money &due,
            Money &paid)
{
    const Vouchers &v = side.vouchers;
    QString amount = QLatin1String(v.amount);
    if (v.memberCard)
        amount = QStringLiteral("coalesce(a.%1,0)+%2").arg(amount, Ledger::voucherCardPartSql(QStringLiteral("a")));
    const QVariantList voucherSums = firstRow(db,
                                              QStringLiteral("select count(*),sum(%3) from %1 a where %2>=? and %2<=?")
                                                  .arg(QLatin1String(v.table), QLatin1String(v.day), amount),
                                              {period.start, period.end});
    vouchers = voucherSums.value(0).toLongLong();
    due = Money();
    paid = Money::fromVariant(voucherSums.value(1));
    for (const SettledColumns *h : {&side.documents, &side.returns}) {
        QVariantList p{period.start, period.end};
        const QString sql = QStringLiteral("select sum(%3),sum(%4) from %1 where %2>=? and %2<=?")
                                .arg(QLatin1String(h->table), QLatin1String(h->day), QLatin1String(h->due),
                                     QLatin1String(h->paid))
                            + warehouseCondition(QStringLiteral("ck_sn"), warehouse, p);
        const QVariantList sums = firstRow(db, sql, p);
        due += Money::fromVariant(sums.value(0));
        paid += Money::fromVariant(sums.value(1));
    }
}

void payments(sqlite3 *db, const Period &period, const QString &warehouse, Summary &s)
{
    settle(db, kSuppliers, period, warehouse, s.supplierVouchers, s.supplierDue, s.supplierPaid);
    settle(db, kCustomers, period, warehouse, s.customerVouchers, s.customerDue, s.customerReceived);
}

void profit(sqlite3 *db, const Period &period, const QString &warehouse, Summary &s)
{
    // Sales-return lines carry negative amounts and profit: one sum is the net.
    QVariantList p{period.start, period.end};
    const QString sql = QStringLiteral("select sum(gl_lr),sum(gl_zje) from jxc_goodslist "
                                       "where gl_flag in ('xs','xt') and gl_kdrq>=? and gl_kdrq<=?")
                        + warehouseCondition(QStringLiteral("ck_sn"), warehouse, p);
    const QVariantList sums = firstRow(db, sql, p);
    s.salesProfit = Money::fromVariant(sums.value(0));
    const Money total = Money::fromVariant(sums.value(1));
    s.salesCost = total - s.salesProfit;
    s.profitRate = total.isZero() ? Money() : Money::mulDiv(s.salesProfit, Money::fromInt(100), total).rounded(2);
}

} // namespace

Period Period::of(const QDate &from, const QDate &to)
{
    return {from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")};
}

Summary summary(const Period &period, const QString &warehouse, bool withStock)
{
    // The stock, the purchase and the sale lines joined to their headers and
    // the profit of the sale lines are each read on a connection of their
    // own where they can be, beside the rest: on a shop-sized set, read one
    // after another, they took about a second. Each gives the figures of the
    // same statement as read here.
    Summary s;
    StockValuation valuation;
    if (withStock)
        valuation.start(warehouse);
    Apart::ApartReads reads(Connections::FileConnection::SmallCacheKiB);
    reads.start([&](sqlite3 *db, const std::atomic<bool> *) {
        s.purchases = documentBlock(db, kPurchases, period, warehouse);
    });
    reads.start([&](sqlite3 *db, const std::atomic<bool> *) { s.sales = documentBlock(db, kSales, period, warehouse); });
    reads.start([&](sqlite3 *db, const std::atomic<bool> *) { profit(db, period, warehouse, s); });

    sqlite3 *db = thisConnection();
    s.purchaseReturns = documentBlock(db, kPurchaseReturns, period, warehouse);
    s.salesReturns = documentBlock(db, kSalesReturns, period, warehouse);
    transfers(db, period, warehouse, s);
    s.losses = documentBlock(db, kLosses, period, warehouse);
    s.overflows = documentBlock(db, kOverflows, period, warehouse);
    payments(db, period, warehouse, s);
    if (const QString error = failureOf([&] { reads.join(); }); !error.isEmpty())
        throw DbError(error);
    if (withStock) {
        valuation.wait();
        if (!valuation.error().isEmpty())
            throw DbError(valuation.error());
        s.stockQuantity = valuation.quantity();
        s.stockValue = valuation.value();
    }
    return s;
}

struct StockValuation::Reading {
    // One pass through indexes in their order reuses few pages.
    Apart::ApartReads read{Connections::FileConnection::SmallCacheKiB};
    Money quantity, value;
};

StockValuation::StockValuation() : m_state(std::make_unique<StockFigures>()) {}

StockValuation::~StockValuation() { stop(); }

void StockValuation::stop()
{
    m_reading.reset();
}

void StockValuation::start(const QString &warehouse)
{
    stop();
    m_error.clear();
    if (const StockFigures *kept = keptFigures(warehouse, *m_state)) {
        m_quantity = kept->quantity;
        m_value = kept->value;
        return;
    }
    m_reading = std::make_unique<Reading>();
    Reading *r = m_reading.get();
    r->read.start([r, warehouse](sqlite3 *db, const std::atomic<bool> *cancel) {
        valueStock(db, cancel, warehouse, r->quantity, r->value);
    });
    if (r->read.done())
        take();
}

bool StockValuation::ready()
{
    if (m_reading && m_reading->read.done())
        take();
    return !m_reading;
}

void StockValuation::wait()
{
    if (m_reading)
        take();
}

void StockValuation::take()
{
    const std::unique_ptr<Reading> r = std::move(m_reading);
    m_error = failureOf([&r] { r->read.join(); });
    m_quantity = r->quantity;
    m_value = r->value;
    if (m_error.isEmpty())
        keep(*m_state, m_quantity, m_value);
}

QString count(qint64 documents)
{
    return QString::number(documents);
}

// A quantity keeps the decimals a goods sold by parts gives it, as every
// stock and sales list shows it: "346.5", "14".
QString quantity(Money q)
{
    return DisplayFormat::quantity(q.toDouble());
}

// Every amount of the summary reads one way, the rule of amounts in a
// summary block: two decimals and " 元".
QString yuan(Money amount)
{
    return DisplayFormat::moneyText(amount.toDouble());
}

QString twoDecimals(Money amount)
{
    return yuan(amount);
}

QString settlement(Money amount)
{
    return yuan(amount);
}

QString rate(Money percent)
{
    return percent.toString() + QStringLiteral("%");
}

Money netQuantity(const Block &in, const Block &back)
{
    return in.quantity - back.quantity;
}

QString dailySql(const QDate &from, const QDate &to, QVariantList &params)
{
    const Period period = Period::of(from, to);
    params << period.start << period.end;
    return QStringLiteral("select id,yy_rq,yy_cgsl,yy_cgje,yy_xssl,yy_xsje,yy_xscb,yy_xslr,"
                          "case when yy_xsje<>0 then round(yy_xslr*100/yy_xsje,2) else 0 end as lrl "
                          "from jxc_tempyyfx where yy_rq>=? and yy_rq<=? order by id desc");
}

QString monthKey(int year, int month)
{
    return QStringLiteral("%1-%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
}

QString monthlySql(const QString &fromKey, const QString &toKey, QVariantList &params)
{
    params << fromKey << toKey;
    return QStringLiteral("select js_rq,sum(js_sl) as sl,round(sum(js_zje),2) as zje,sum(js_xssl) as xssl,"
                          "round(sum(js_xsje),2) as xsje,sum(js_cgsl) as cgsl,round(sum(js_cgje),2) as cgje,"
                          "round(sum(js_xslr),2) as xslr,sum(js_xscb) as xscb,"
                          "case when round(sum(js_xsje),2)<>0 then round(round(sum(js_xslr),2)*100/round(sum(js_xsje),2),2) "
                          "else 0 end as lrl from jxc_kcjs where js_rq>=? and js_rq<=? group by js_rq order by js_rq desc");
}

void openDaily(QueryModel &into, const QDate &from, const QDate &to)
{
    QVariantList params;
    const QString sql = dailySql(from, to, params);
    into.open(sql, params);
}

void openMonthly(QueryModel &into, const QString &fromKey, const QString &toKey)
{
    QVariantList params;
    const QString sql = monthlySql(fromKey, toKey, params);
    into.open(sql, params);
}

}
