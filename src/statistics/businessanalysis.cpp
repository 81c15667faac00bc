#include "statistics/businessanalysis.h"

#include "core/datamodule.h"
#include "core/fastquery.h"
#include "core/nocase.h"
#include "platform/figures.h"


#include <atomic>
#include <functional>
#include <sqlite3.h>
#include <thread>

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
    sqlite3 *db = FastQuery::handleOf(dm().db());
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

// One statement stepped by hand, so that two of them can be read side by side.
class Stepper {
public:
    Stepper(sqlite3 *db, const char *sql, const QByteArray &param) : m_db(db)
    {
        if (!m_db || sqlite3_prepare_v2(m_db, sql, -1, &m_st, nullptr) != SQLITE_OK)
            throw DbError(m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("数据库未打开！"));
        if (!param.isNull())
            sqlite3_bind_text(m_st, 1, param.constData(), int(param.size()), SQLITE_TRANSIENT);
        try {
            next();
        } catch (...) {
            // A statement left open would keep the WAL from checkpointing.
            sqlite3_finalize(m_st);
            throw;
        }
    }
    ~Stepper() { sqlite3_finalize(m_st); }
    Stepper(const Stepper &) = delete;
    Stepper &operator=(const Stepper &) = delete;

    bool atRow() const { return m_row; }
    void next()
    {
        const int rc = sqlite3_step(m_st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        m_row = rc == SQLITE_ROW;
    }
    bool isNull(int column) const { return sqlite3_column_type(m_st, column) == SQLITE_NULL; }
    double real(int column) const { return sqlite3_column_double(m_st, column); }
    QByteArrayView key() const
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_st, 0));
        return {text, sqlite3_column_bytes(m_st, 0)};
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_st = nullptr;
    bool m_row = false;
};

} // namespace

// The stock figures of the last valuation and what they were read from. They
// are read again only when the set may have changed since: a write on this
// connection (its count of changes grows), a commit by another connection
// (its data version moves), another connection (each gets a number of its
// own once, which a connection opened later at the same address lacks) or
// another warehouse. Inside a transaction nothing is kept or taken: a
// rollback would leave figures of rows no longer there.
struct StockFigures {
    qint64 connection = 0;
    sqlite3_int64 changes = -1;
    qint64 dataVersion = -1;
    QString warehouse;
    Money quantity, value;
};

namespace {

StockFigures &lastValuation()
{
    static StockFigures figures;
    return figures;
}

qint64 scalar(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    qint64 v = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

void connectionNumberOf(sqlite3_context *c, int, sqlite3_value **)
{
    sqlite3_result_int64(c, sqlite3_int64(reinterpret_cast<quintptr>(sqlite3_user_data(c))));
}

qint64 connectionNumber(sqlite3 *db)
{
    static quintptr next = 0;
    if (const qint64 n = scalar(db, "select qilan_valued_connection()"))
        return n;
    const quintptr n = ++next;
    if (sqlite3_create_function_v2(db, "qilan_valued_connection", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   reinterpret_cast<void *>(n), connectionNumberOf, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
        return 0; // never matches: every run values the stock
    return qint64(n);
}

// What the figures of this warehouse would be read from now; connection 0
// when they cannot be kept.
StockFigures currentState(const QString &warehouse)
{
    StockFigures now;
    sqlite3 *db = FastQuery::handleOf(dm().db());
    if (!db || !sqlite3_get_autocommit(db) || dm().inTransaction())
        return now;
    now.connection = connectionNumber(db);
    now.changes = sqlite3_total_changes64(db);
    now.dataVersion = scalar(db, "pragma data_version");
    now.warehouse = warehouse;
    return now;
}

bool sameState(const StockFigures &a, const StockFigures &b)
{
    return a.connection != 0 && a.connection == b.connection && a.changes == b.changes
           && a.dataVersion == b.dataVersion && a.warehouse == b.warehouse;
}

// The stock quantity and value of the warehouse, read over the connection.
void valueStock(sqlite3 *db, const QString &warehouse, Money &stockQuantity, Money &stockValue)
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
    const QByteArray ck = oneWarehouse(warehouse) ? warehouse.toUtf8() : QByteArray();
    Stepper held(db, ck.isNull() ? "select g_sn,sum(kc_sl),case when sum(kc_sl)>0 then "
                               "round(sum(kc_sl*kc_cbj)/sum(kc_sl)+0.0005,2)*sum(kc_sl) end "
                               "from jxc_kcsp group by g_sn having sum(kc_sl)<>0 order by g_sn"
                             : "select g_sn,sum(kc_sl),case when sum(kc_sl)>0 then "
                               "round(sum(kc_sl*kc_cbj)/sum(kc_sl)+0.0005,2)*sum(kc_sl) end "
                               "from jxc_kcsp where ck_sn=? group by g_sn having sum(kc_sl)<>0 order by g_sn",
                 ck);
    Stepper goods(db, "select g_sn,g_jj from jxc_goods where g_jy=0 and g_sn<>'00000000' order by g_sn", QByteArray());
    double quantity = 0, value = 0;
    bool anyValue = false;
    for (; held.atRow(); held.next()) {
        if (held.isNull(0))
            continue;
        const QByteArrayView code = held.key();
        while (goods.atRow() && (goods.isNull(0) || NoCase::compare(goods.key(), code) < 0))
            goods.next();
        // A code held by two goods rows counts once for each, as a join would.
        for (; goods.atRow() && !goods.isNull(0) && NoCase::compare(goods.key(), code) == 0; goods.next()) {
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
    if (now.connection == 0)
        return;
    now.quantity = quantity;
    now.value = value;
    lastValuation() = now;
}

// Whether a connection of its own would see what this one does: not inside
// a transaction (it would miss what the transaction wrote), nor for an
// account set held in memory (it would open another).
bool readsApart()
{
    sqlite3 *db = FastQuery::handleOf(dm().db());
    const QString path = dm().databasePath();
    return db && sqlite3_get_autocommit(db) && !dm().inTransaction() && !path.isEmpty()
           && path != QLatin1String(":memory:");
}

} // namespace

// A read over a connection of its own to the account-set file, on a worker
// beside what this thread reads meanwhile; where that connection would not
// see what this one does (readsApart()), at once on this connection. A read
// still under way when it goes is called off and waited for.
class ReadApart {
public:
    using Work = std::function<void(sqlite3 *)>;
    ReadApart() = default;
    ~ReadApart() { stop(); }
    ReadApart(const ReadApart &) = delete;
    ReadApart &operator=(const ReadApart &) = delete;

    // Called on the thread of the account set's connection.
    void start(Work work)
    {
        stop();
        m_error.clear();
        m_cancel = false;
        if (!readsApart()) {
            run([&] { work(thisConnection()); });
            return;
        }
        m_done = false;
        m_worker = std::thread([this, work = std::move(work), path = dm().databasePath()] {
            run([&] {
                const FastQuery::FileConnection own(path, &m_cancel);
                // One pass through indexes in their order reuses few pages:
                // SQLite's own small cache does, where a list reader's large
                // one would fill fresh memory on each first reading.
                sqlite3_exec(own.handle(), "PRAGMA cache_size=-2000", nullptr, nullptr, nullptr);
                work(own.handle());
            });
            m_done = true;
        });
    }
    bool done() const { return m_done.load(); }
    // Waits for the read; what stopped it, or nothing.
    QString finish()
    {
        if (m_worker.joinable())
            m_worker.join();
        return m_error;
    }
    void stop()
    {
        m_cancel = true;
        finish();
    }

private:
    void run(const std::function<void()> &read)
    {
        try {
            read();
        } catch (const DbError &e) {
            m_error = e.message();
        } catch (const std::exception &e) {
            m_error = QString::fromLocal8Bit(e.what());
        }
    }

    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_done{true};
    QString m_error;
};

namespace {

struct Vouchers {
    const char *table, *day, *amount;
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
const Side kCustomers{{"jxc_khfk", "kf_fkrq", "kf_fkje"},
                      {"jxc_lsxsd", "ls_xsrq", "ls_yfje", "ls_sfje"},
                      {"jxc_xsthd", "th_xsrq", "th_yfje", "th_sfje"}};

// A side's vouchers (which belong to no warehouse) and the due and settled
// sums of its documents and their returns (stored negative). An unallocated
// supplier payment is money paid, as an unallocated customer receipt is
// money received: both are added.
void settle(sqlite3 *db, const Side &side, const Period &period, const QString &warehouse, qint64 &vouchers, Money &due,
            Money &paid)
{
    const Vouchers &v = side.vouchers;
    const QVariantList voucherSums = firstRow(db,
                                              QStringLiteral("select count(*),sum(%3) from %1 where %2>=? and %2<=?")
                                                  .arg(QLatin1String(v.table), QLatin1String(v.day),
                                                       QLatin1String(v.amount)),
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
    ReadApart purchases, sales, profits;
    purchases.start([&](sqlite3 *db) { s.purchases = documentBlock(db, kPurchases, period, warehouse); });
    sales.start([&](sqlite3 *db) { s.sales = documentBlock(db, kSales, period, warehouse); });
    profits.start([&](sqlite3 *db) { profit(db, period, warehouse, s); });

    sqlite3 *db = thisConnection();
    s.purchaseReturns = documentBlock(db, kPurchaseReturns, period, warehouse);
    s.salesReturns = documentBlock(db, kSalesReturns, period, warehouse);
    transfers(db, period, warehouse, s);
    s.losses = documentBlock(db, kLosses, period, warehouse);
    s.overflows = documentBlock(db, kOverflows, period, warehouse);
    payments(db, period, warehouse, s);
    for (ReadApart *read : {&purchases, &sales, &profits})
        if (const QString error = read->finish(); !error.isEmpty())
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
    ReadApart read;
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
    r->read.start([r, warehouse](sqlite3 *db) { valueStock(db, warehouse, r->quantity, r->value); });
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
    m_error = r->read.finish();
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
