#include "inventory/stockquery.h"
#include "inventory/stockmoves.h"
#include "core/apartreads.h"
#include "core/datamodule.h"

#include "core/pagedquerymodel.h"
#include "documents/documentkind.h"
#include "core/nocase.h"
#include "core/textutil.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace StockQuery {

namespace {

// A typed fragment matched anywhere in a column, its wildcards taken literally.
QString containsPattern(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace

void addContains(Statement &s, const QStringList &columns, const QString &typed)
{
    const QString text = sanitizeSearchText(typed.trimmed());
    if (text.isEmpty())
        return;
    QStringList tests;
    const QString p = containsPattern(text);
    for (const QString &c : columns) {
        tests << c + QStringLiteral(" like ? escape '\\'");
        s.params << p;
    }
    s.sql += QStringLiteral("and (") + tests.join(QStringLiteral(" or ")) + QStringLiteral(") ");
}

// Goods whose code, initials or name hold the typed text.
static void addTextFilter(Statement &s, const QString &typed)
{
    addContains(s, {QStringLiteral("a.g_sn"), QStringLiteral("a.g_jm"), QStringLiteral("a.g_name")}, typed);
}

namespace {

struct Kind {
    int xh;
    const char *columns;   // rq, djh, dnote, ghskh, rksl, cksl, dj, zje
    const char *warehouse; // warehouse code, then name
    const char *goods;
    const char *from;      // header a, with its lines / partner / warehouse joins
};

// Partners and names are joined loosely so that a movement whose employee,
// warehouse or partner row is gone still shows in the ledger. A sale or a
// customer return names its party by SalePartyName (its `party` here).
const Kind kKinds[] = {
    {1, "a.j_jhrq,a.j_sn,'进货入库',coalesce(c.ghs_name,''),b.jh_sl,0,b.jh_dj,b.jh_zje", "a.ck_sn,w.ck_name", "b.g_sn",
     "jxc_jhd a join jxc_jhsp b on a.j_sn=b.j_sn left join jxc_ghsxx c on c.ghs_sn=a.ghs_sn"},
    {2, "a.th_thrq,a.gl_djh,'退货出库',coalesce(c.ghs_name,''),0,b.th_sl,b.th_dj,b.th_zje", "a.ck_sn,w.ck_name", "b.g_sn",
     "jxc_thd a join jxc_thsp b on a.gl_djh=b.gl_djh left join jxc_ghsxx c on c.ghs_sn=a.ghs_sn"},
    {3, "a.ls_xsrq,a.gl_djh,'销售出库',party,0,b.ls_sl,b.ls_dj,b.ls_zje", "a.ck_sn,w.ck_name",
     "b.g_sn", "jxc_lsxsd a join jxc_lsxssp b on a.gl_djh=b.gl_djh"},
    {4, "a.th_xsrq,a.gl_djh,'退货入库',party,b.th_sl,0,b.th_dj,b.th_zje", "a.ck_sn,w.ck_name",
     "b.g_sn", "jxc_xsthd a join jxc_xsthsp b on a.gl_djh=b.gl_djh"},
    {5, "a.db_dbrq,a.gl_djh,'从('||coalesce(o.ck_name,'')||')调拨到('||coalesce(i.ck_name,'')||')','',0,b.db_sl,0,0",
     "a.ck_out,o.ck_name", "b.g_sn", "jxc_kcdbd a join jxc_dbsp b on a.gl_djh=b.gl_djh"},
    {6, "a.db_dbrq,a.gl_djh,'从('||coalesce(o.ck_name,'')||')调拨到('||coalesce(i.ck_name,'')||')','',b.db_sl,0,0,0",
     "a.ck_in,i.ck_name", "b.g_sn", "jxc_kcdbd a join jxc_dbsp b on a.gl_djh=b.gl_djh"},
    {7, "a.bs_bsrq,a.gl_djh,'报损:'||coalesce(a.bs_note,''),'',0,b.bs_sl,0,0", "a.ck_sn,w.ck_name", "b.g_sn",
     "jxc_bsd a join jxc_bssp b on a.gl_djh=b.gl_djh"},
    {8, "a.by_byrq,a.gl_djh,'报溢:'||coalesce(a.by_note,''),'',b.by_sl,0,0,0", "a.ck_sn,w.ck_name", "b.g_sn",
     "jxc_byd a join jxc_bysp b on a.gl_djh=b.gl_djh"},
    {9, "a.cf_cfrq,a.gl_djh,'拆分减少','',0,a.cf_sl,a.cf_cbj,round(a.cf_sl*a.cf_cbj,4)", "a.ck_sn,w.ck_name", "a.g_sn",
     "jxc_cfd a"},
    {10, "a.cf_cfrq,a.gl_djh,'拆分增加','',b.cf_sl,0,b.cf_dj,b.cf_zje", "a.ck_sn,w.ck_name", "b.g_sn",
     "jxc_cfd a join jxc_cfsp b on a.gl_djh=b.gl_djh"},
    {11, "a.kb_kbrq,a.gl_djh,'捆绑增加','',a.kb_sl,0,a.kb_cbj,round(a.kb_sl*a.kb_cbj,4)", "a.ck_sn,w.ck_name", "a.g_sn",
     "jxc_kbd a"},
    {12, "a.kb_kbrq,a.gl_djh,'捆绑减少','',0,b.kb_sl,b.kb_dj,b.kb_zje", "a.ck_sn,w.ck_name", "b.g_sn",
     "jxc_kbd a join jxc_kbsp b on a.gl_djh=b.gl_djh"},
};

// The column list split at the commas outside brackets and quotes.
QStringList splitTopLevel(const QString &cols)
{
    QStringList parts;
    QString cur;
    int depth = 0;
    bool quoted = false;
    for (const QChar ch : cols) {
        if (ch == QLatin1Char('\'') )
            quoted = !quoted;
        else if (!quoted && ch == QLatin1Char('('))
            ++depth;
        else if (!quoted && ch == QLatin1Char(')'))
            --depth;
        if (!quoted && depth == 0 && ch == QLatin1Char(',')) {
            parts << cur;
            cur.clear();
        } else {
            cur += ch;
        }
    }
    parts << cur;
    return parts;
}

QString kindSelect(const Kind &k)
{
    const QString cols = QString::fromUtf8(k.columns);
    const QStringList wh = QString::fromLatin1(k.warehouse).split(QLatin1Char(','));
    QString from = QString::fromLatin1(k.from);
    const bool sale = k.xh == 3 || k.xh == 4;
    if (sale)
        from += Inventory::SalePartyJoin;
    if (k.xh == 5 || k.xh == 6)
        from += QStringLiteral(" left join jxc_ckxx o on o.ck_sn=a.ck_out left join jxc_ckxx i on i.ck_sn=a.ck_in");
    else
        from += QStringLiteral(" left join jxc_ckxx w on w.ck_sn=a.ck_sn");
    from += QStringLiteral(" left join jxc_user e on e.u_sn=a.u_sn");
    const QStringList names = {"rq", "djh", "dnote", "ghskh", "rksl", "cksl", "dj", "zje"};
    const QStringList parts = splitTopLevel(cols);
    QStringList aliased;
    for (int i = 0; i < names.size(); ++i)
        aliased << (sale && i == 3 ? Inventory::SalePartyName : parts.at(i)) + QStringLiteral(" as ") + names.at(i);
    return QStringLiteral("select %1,%2 as ck_sn,coalesce(%3,'') as ck_name,coalesce(e.u_name,'') as u_name,a.a_name,"
                          "%4 as g_sn,%5 as xh from %6")
        .arg(aliased.join(QLatin1Char(',')), wh.at(0), wh.at(1), QString::fromLatin1(k.goods), QString::number(k.xh), from);
}

} // namespace

namespace {

// The stock list's filters after its select: the warehouse, class, text
// and disabled goods, a stretch of goods codes (from `from` on, up to but not
// including `to`; an empty end leaves that side open), and in one warehouse
// the zero stock left out.
void addStockFilters(Statement &s, const StockFilter &f, const QString &from, const QString &to)
{
    if (!f.warehouseSn.isEmpty()) {
        s.sql += QStringLiteral("and k.ck_sn=? ");
        s.params << f.warehouseSn;
    }
    s.sql += QStringLiteral("where a.g_sn<>'00000000' ");
    // The class code is a prefix: a class takes in its sub-classes, and the
    // root (no code) every goods.
    const QString classSn = f.classSn.isNull() ? QStringLiteral("") : f.classSn; // never bound as NULL
    s.sql += QStringLiteral("and substr(coalesce(a.gc_sn,''),1,length(?))=? ");
    s.params << classSn << classSn;
    addTextFilter(s, f.text);
    if (!f.showDisabled)
        s.sql += QStringLiteral("and a.g_jy=0 ");
    // A stretch holds whole goods: the rows of a code are summed together.
    if (!from.isEmpty()) {
        s.sql += QStringLiteral("and k.g_sn>=? ");
        s.params << from;
    }
    if (!to.isEmpty()) {
        s.sql += QStringLiteral("and k.g_sn<? ");
        s.params << to;
    }
    if (!f.warehouseSn.isEmpty() && f.hideZero)
        s.sql += QStringLiteral("and k.kc_sl<>0 ");
}

// The stock list's statement, of a stretch of goods codes as above.
Statement stockStatement(const StockFilter &f, const QString &from = {}, const QString &to = {})
{
    // Only the columns the stock grid shows, colours and hands on. The stock
    // rows are walked in goods code order through their index (of one
    // warehouse, through the index that starts with it), each with its goods,
    // so the rows come out in order with no sort and the first of them at
    // once, also where most goods of a large catalogue were never stocked or
    // a warehouse holds few of them: a walk over the goods would pass every
    // one of those before the first row. The cross join keeps that order of
    // the tables.
    const bool all = f.warehouseSn.isEmpty();
    const QString qty = all ? QStringLiteral("sum(k.kc_sl)") : QStringLiteral("k.kc_sl");
    const QString sold = all ? QStringLiteral("sum(k.kc_xssl)") : QStringLiteral("k.kc_xssl");
    // Over all warehouses the quantity-weighted average cost, or the preset
    // price while the summed stock is not above 0.
    const QString cost = all ? QStringLiteral("(case when %1>0 then round(sum(k.kc_sl*k.kc_cbj)/%1+0.0005,2) else a.g_jj end)")
                                   .arg(qty)
                             : QStringLiteral("k.kc_cbj");
    Statement s;
    s.sql = QStringLiteral("select a.g_sn,a.g_name,%1 as kcsl,%2 as xssl,a.g_scjj,%3 as cbjj,a.g_sj,round(%3*%1,4) as kczje,"
                           "round(a.g_sj*%1,4) as xszje,a.dw_name,a.gg_name,a.color_name,a.g_jy,a.g_bz,a.g_kc,a.g_zdkc "
                           "from jxc_kcsp k cross join jxc_goods a on a.g_sn=k.g_sn ")
                .arg(qty, sold, cost);
    addStockFilters(s, f, from, to);
    if (all)
        s.sql += QStringLiteral("group by k.g_sn ") + (f.hideZero ? QStringLiteral("having %1<>0 ").arg(qty) : QString());
    s.sql += QStringLiteral("order by k.g_sn");
    return s;
}

// The stock rows of stockStatement one by one, each with its goods, for the
// figures to be summed and worked out here: k.g_sn, kc_sl, kc_cbj, kc_xssl,
// then the goods' columns (StockRow below).
Statement stockRowsStatement(const StockFilter &f, const QString &from, const QString &to)
{
    Statement s;
    s.sql = QStringLiteral("select k.g_sn,k.kc_sl,k.kc_cbj,k.kc_xssl,a.g_sn,a.g_name,a.g_scjj,a.g_sj,a.g_jj,a.dw_name,a.gg_name,"
                           "a.color_name,a.g_jy,a.g_bz,a.g_kc,a.g_zdkc from jxc_kcsp k cross join jxc_goods a on a.g_sn=k.g_sn ");
    addStockFilters(s, f, from, to);
    s.sql += QStringLiteral("order by k.g_sn");
    return s;
}

// The columns of stockRowsStatement.
enum StockRow {
    RowCode, RowQty, RowCost, RowSold, RowGoodsSn, RowName, RowLastPrice, RowPrice, RowPresetCost, RowUnit, RowSpec,
    RowColour, RowDisabled, RowNote, RowStock, RowMinStock, RowColumns
};

// A stretch whose cells are not what the stock table holds (a text where
// a number is kept): its figures are left to the list's statement.
struct NotPlainStock {};

// A cell kept from the row it was read on, for a group of stock rows whose
// goods is put out after its last row.
struct KeptCell {
    Cursors::Cursor::Kind kind = Cursors::Cursor::Null;
    double real = 0;
    qint64 whole = 0;
    std::string text;

    void keep(const Cursors::Cursor &c, int column)
    {
        kind = c.kind(column);
        switch (kind) {
        case Cursors::Cursor::Integer: whole = c.whole(column); break;
        case Cursors::Cursor::Real: real = c.real(column); break;
        case Cursors::Cursor::Null: break;
        default: {
            const std::string_view t = c.text(column);
            text.assign(t.data(), t.size());
        }
        }
    }
    void putInto(QueryResult &r) const
    {
        switch (kind) {
        case Cursors::Cursor::Integer: r.appendInteger(whole); break;
        case Cursors::Cursor::Real: r.appendReal(real); break;
        case Cursors::Cursor::Null: r.appendNull(); break;
        case Cursors::Cursor::Blob: r.appendBlob(text.data(), int(text.size())); break;
        default: r.appendText(text.data(), int(text.size()));
        }
    }
};

// A number of the stock table or NULL; anything else is no plain stock.
std::optional<double> numberOf(const Cursors::Cursor &c, int column)
{
    switch (c.kind(column)) {
    case Cursors::Cursor::Real: return c.real(column);
    case Cursors::Cursor::Null: return std::nullopt;
    default: throw NotPlainStock{};
    }
}
std::optional<double> numberOf(const KeptCell &c)
{
    switch (c.kind) {
    case Cursors::Cursor::Real: return c.real;
    case Cursors::Cursor::Null: return std::nullopt;
    default: throw NotPlainStock{};
    }
}

void putNumber(QueryResult &r, const std::optional<double> &v)
{
    if (v)
        r.appendReal(*v);
    else
        r.appendNull();
}

// A sum as SQL's sum() adds the stock table's reals: NULL without a value.
struct Sum {
    double total = 0;
    bool any = false;
    void add(const std::optional<double> &v)
    {
        if (v) {
            total += *v;
            any = true;
        }
    }
    std::optional<double> value() const { return any ? std::optional<double>(total) : std::nullopt; }
};

// The figures of one stock list row from its quantity, summed cost (all
// warehouses) or cost (one), price and preset cost, as the statement works
// them out: the average cost rounded to cents (half a tenth of a cent added
// first), the values to four places.
struct Figures {
    std::optional<double> cost, stockValue, saleValue;
};

} // namespace

// SQL's round(x, places) as SQLite computes it: half away from zero at the
// place, the printed digits read back as SQLite reads them.
double roundedLikeSql(double x, int places, sqlite3 *db)
{
    // |x|·10^places + 0.5 cut to a whole number is the printed digits, read
    // back as that number over 10^places: exact in long double while the
    // number is far from a whole one (SQLite adds a hair to x before it
    // prints, so a value a hair below a half may round up); near one and
    // for large numbers SQLite itself says.
    static const long double kTens[] = {1.0L, 10.0L, 100.0L, 1000.0L, 10000.0L};
    const double magnitude = std::fabs(x);
    const long double t = places >= 0 && places <= 4 ? static_cast<long double>(magnitude) * kTens[places] + 0.5L : 0;
    if (t > 0 && t < 1e14L) {
        const long double whole = std::floor(t);
        // Beyond SQLite's hair (3e-16 of x) and the long double's error.
        const long double margin = 1e-6L + t * 1e-15L;
        if (t - whole > margin && whole + 1.0L - t > margin) {
            auto digits = static_cast<qint64>(whole);
            int e = places;
            while (e > 0 && digits % 10 == 0) {
                digits /= 10;
                --e;
            }
            double r = e == 0 ? double(digits) : double(static_cast<long double>(digits) / kTens[e]);
            return x < 0 ? -r : r;
        }
    }
    Cursors::Cursor sql(db, QStringLiteral("select round(?,?)"), {x, places});
    sql.next();
    return sql.real(0);
}

namespace {

// One goods of the stock list: its cells as the first of its rows gave
// them and its rows' sums.
struct GoodsRows {
    KeptCell goods[RowColumns];
    Sum qty, value, sold;

    // Its row of the list, the figures worked out as the statement does;
    // none where zero stock is hidden and it has none.
    void putOut(QueryResult &r, const StockFilter &f, bool all, sqlite3 *db) const
    {
        const std::optional<double> q = qty.value();
        if (f.hideZero && (!q || *q == 0))
            return;
        const std::optional<double> price = numberOf(goods[RowPrice]);
        goods[RowGoodsSn].putInto(r);
        goods[RowName].putInto(r);
        putNumber(r, q);
        putNumber(r, sold.value());
        goods[RowLastPrice].putInto(r);
        std::optional<double> cost;
        if (!all) {
            cost = value.value();
            putNumber(r, cost);
        } else if (q && *q > 0) {
            const std::optional<double> v = value.value();
            if (v)
                cost = roundedLikeSql(*v / *q + 0.0005, 2, db);
            putNumber(r, cost);
        } else {
            // The preset cost as it is kept, whatever it holds.
            goods[RowPresetCost].putInto(r);
            cost = numberOf(goods[RowPresetCost]);
        }
        goods[RowPrice].putInto(r);
        putNumber(r, cost && q ? std::optional<double>(roundedLikeSql(*cost * *q, 4, db)) : std::nullopt);
        putNumber(r, price && q ? std::optional<double>(roundedLikeSql(*price * *q, 4, db)) : std::nullopt);
        for (const int column : {RowUnit, RowSpec, RowColour, RowDisabled, RowNote, RowStock, RowMinStock})
            goods[column].putInto(r);
    }
};

// The figures and the rows as the list's statement gives them, the stock
// rows of a goods summed here (over every warehouse) and its figures worked
// out here: SQLite's aggregate and its round() cost more than the reading.
// A stretch whose cells are no plain stock is read through the statement.
QueryResult readStretch(sqlite3 *db, const StockFilter &f, const QString &from, const QString &to,
                        const std::atomic<bool> *cancel)
{
    const bool all = f.warehouseSn.isEmpty();
    const Statement rows = stockRowsStatement(f, from, to);
    QueryResult r;
    r.fields = {QStringLiteral("g_sn"),   QStringLiteral("g_name"),  QStringLiteral("kcsl"),    QStringLiteral("xssl"),
                QStringLiteral("g_scjj"), QStringLiteral("cbjj"),    QStringLiteral("g_sj"),    QStringLiteral("kczje"),
                QStringLiteral("xszje"),  QStringLiteral("dw_name"), QStringLiteral("gg_name"), QStringLiteral("color_name"),
                QStringLiteral("g_jy"),   QStringLiteral("g_bz"),    QStringLiteral("g_kc"),    QStringLiteral("g_zdkc")};
    try {
        Cursors::Cursor c(db, rows.sql, rows.params, cancel);
        // The goods of the rows summed so far (the first row's, as SQLite's
        // aggregate keeps them) and their sums.
        GoodsRows g;
        std::string code;
        bool open = false;
        while (c.next()) {
            // Over every warehouse the rows of one code (case ignored, as the
            // code column compares) are one goods; in one warehouse each
            // row is a line of its own.
            const std::string_view rowCode = c.text(RowCode);
            if (open && (!all || c.isNull(RowCode)
                         || NoCase::compare(QByteArrayView(rowCode.data(), qsizetype(rowCode.size())),
                                            QByteArrayView(code.data(), qsizetype(code.size())))
                             != 0)) {
                g.putOut(r, f, all, db);
                open = false;
            }
            if (!open) {
                code.assign(rowCode.data(), rowCode.size());
                g.qty = g.value = g.sold = Sum{};
                for (int column = RowGoodsSn; column < RowColumns; ++column)
                    g.goods[column].keep(c, column);
                open = true;
            }
            const std::optional<double> q = numberOf(c, RowQty);
            const std::optional<double> k = numberOf(c, RowCost);
            g.qty.add(q);
            g.sold.add(numberOf(c, RowSold));
            if (all)
                g.value.add(q && k ? std::optional<double>(*q * *k) : std::nullopt);
            else
                g.value = Sum{k.value_or(0), k.has_value()};
        }
        if (open)
            g.putOut(r, f, all, db);
    } catch (const NotPlainStock &) {
        const Statement s = stockStatement(f, from, to);
        return FastQuery::readOn(db, s.sql, s.params);
    }
    return r;
}

// Stock rows a stretch of the whole list is given at the least: fewer are
// read at once faster than a thread and a connection are set up for them.
constexpr qint64 kStretchRows = 20000;
constexpr int kMostStretches = 4;

// The codes that cut the stock rows into `parts` stretches (fewer where
// the codes are few) of about as many rows each, in code order: the codes of
// stock rows spread evenly over the table, sorted as the code column sorts
// them. With parts 0, one stretch per core the program may use, each of
// kStretchRows rows at the least.
QStringList stretchCuts(sqlite3 *db, int parts, const std::atomic<bool> *cancel)
{
    qint64 first = 0, last = 0;
    {
        // One min() and one max() each: together in one select they read
        // every row (21 ms at 300,000 stock rows, against 0.04 ms).
        Cursors::Cursor ends(db, QStringLiteral("select (select min(rowid) from jxc_kcsp),(select max(rowid) from jxc_kcsp)"),
                             {}, cancel);
        if (!ends.next() || ends.isNull(0))
            return {};
        first = ends.whole(0);
        last = ends.whole(1);
    }
    if (parts <= 0)
        parts = int(std::min<qint64>(std::clamp(QThread::idealThreadCount(), 1, kMostStretches),
                                     (last - first + 1) / kStretchRows));
    if (parts < 2)
        return {};
    std::vector<std::string> samples;
    const int count = parts * 16;
    Cursors::Cursor at(db, QStringLiteral("select g_sn from jxc_kcsp where rowid>=? order by rowid limit 1"), {qint64(0)},
                         cancel);
    for (int i = 0; i < count; ++i) {
        at.again(first + (last - first) * i / count);
        // A NULL or empty code is no cut: no goods comes before it.
        if (at.next() && !at.text(0).empty())
            samples.emplace_back(at.text(0));
    }
    std::sort(samples.begin(), samples.end(), [](const std::string &a, const std::string &b) {
        return NoCase::compare(QByteArrayView(a), QByteArrayView(b)) < 0;
    });
    // Each cut after the one before, as bound (a code that is no UTF-8
    // binds as its nearest text), so the stretches neither overlap nor skip.
    QStringList cuts;
    QByteArray lastCut;
    for (int k = 1; k < parts && !samples.empty(); ++k) {
        const QString cut = QString::fromStdString(samples[samples.size() * size_t(k) / size_t(parts)]);
        const QByteArray bound = cut.toUtf8();
        if (bound.isEmpty() || (!lastCut.isEmpty() && NoCase::compare(bound, lastCut) <= 0))
            continue; // as far as the last stretch goes: few codes
        cuts << cut;
        lastCut = bound;
    }
    return cuts;
}

// True when this SQLite sums and rounds as readStretch works the figures
// out (the versions it was checked against); elsewhere the list's statement
// works them out.
bool figuresHere(sqlite3 *db)
{
    static const bool same = [db] {
        Cursors::Cursor v(db, QStringLiteral("select sqlite_version()"));
        if (!v.next())
            return false;
        const QStringList parts = QString::fromUtf8(v.text(0).data(), qsizetype(v.text(0).size())).split(QLatin1Char('.'));
        const int minor = parts.size() > 1 ? parts.at(1).toInt() : 0;
        return parts.value(0) == QLatin1String("3") && minor >= 40 && minor < 43;
    }();
    return same;
}

// A stretch of the list on the connection: its figures worked out here
// where this SQLite allows, else as the statement reads it.
QueryResult readPart(sqlite3 *db, const StockFilter &f, const QString &from, const QString &to,
                     const std::atomic<bool> *cancel)
{
    if (figuresHere(db))
        return readStretch(db, f, from, to, cancel);
    const Statement s = stockStatement(f, from, to);
    return FastQuery::readOn(db, s.sql, s.params);
}

// The whole stock list read in stretches of code order at once, each on a
// thread and a connection of its own (the first on this thread), and put
// together in that order. The stretches hold whole goods, so each row is
// summed as the one statement sums it. Where another connection committed
// while they were read, they are read again as one moment of the file.
QueryResult readWhole(const QString &path, const StockFilter &f, int parts, const std::atomic<bool> *cancel)
{
    const Connections::FileConnection own(path, cancel);
    const QStringList cuts = parts == 1 ? QStringList() : stretchCuts(own.handle(), parts, cancel);
    if (cuts.isEmpty())
        return readPart(own.handle(), f, {}, {}, cancel);
    const size_t count = size_t(cuts.size()) + 1;
    std::vector<QueryResult> read(count);
    const auto readOne = [&](size_t i, sqlite3 *db) {
        const QString from = i > 0 ? cuts.at(qsizetype(i) - 1) : QString();
        const QString to = i < count - 1 ? cuts.at(qsizetype(i)) : QString();
        read[i] = readPart(db, f, from, to, cancel);
    };
    Apart::readStretchesAsOne(own.handle(), count, readOne, cancel, Connections::FileConnection::ListCacheKiB);
    QueryResult whole = std::move(read[0]);
    for (size_t i = 1; i < read.size(); ++i)
        whole.append(read[i]);
    return whole;
}

} // namespace

Statement stockList(const StockFilter &f)
{
    return stockStatement(f);
}

QueryResult readStockList(const StockFilter &f, int parts)
{
    const QString path = dm().fileForOwnConnections();
    if (path.isEmpty()) {
        const Statement s = stockList(f);
        return dm().read(s.sql, s.params);
    }
    return readWhole(path, f, parts, nullptr);
}

QStringList stockListCuts(int parts)
{
    const Connections::FileConnection own(dm().databasePath());
    return stretchCuts(own.handle(), parts, nullptr);
}

void openStockList(QueryModel &into, const StockFilter &f)
{
    const Statement s = stockList(f);
    const QString path = dm().fileForOwnConnections();
    if (path.isEmpty()) {
        readFirstScreen(&into, s.sql, s.params);
        return;
    }
    // The old rows go first: holding them while the new ones are read would
    // double what a long list costs.
    into.setResult(QueryResult());
    QueryResult first = dm().read(s.sql + QStringLiteral(" limit ") + QString::number(FirstScreenRows), s.params);
    if (first.rowCount() >= FirstScreenRows)
        into.setFirstRows(std::move(first),
                          [path, f](const std::atomic<bool> *cancel) { return readWhole(path, f, 0, cancel); });
    else
        into.setResult(std::move(first));
    into.keepStatement(s.sql, s.params, FirstScreenRows);
}

namespace {

// The four movements the period list sums per goods.
struct Moved {
    const char *lines, *header, *key, *date, *qty, *amount; // tables and columns
    const char *sl, *je, *alias;                           // result names, join alias
};
const Moved kMoved[] = {
    {"jxc_jhsp", "jxc_jhd", "j_sn", "j_jhrq", "jh_sl", "jh_zje", "jhsl", "jhje", "b"},
    {"jxc_thsp", "jxc_thd", "gl_djh", "th_thrq", "th_sl", "th_zje", "thsl", "thje", "c"},
    {"jxc_lsxssp", "jxc_lsxsd", "gl_djh", "ls_xsrq", "ls_sl", "ls_zje", "xssl", "xsje", "d"},
    {"jxc_xsthsp", "jxc_xsthd", "gl_djh", "th_xsrq", "th_sl", "th_zje", "xsthsl", "xsthje", "e"},
};

// The names of a movement put into sql: %1 lines, %2 header, %3 key, %4
// date, %5 quantity, %6 amount, %7 quantity name, %8 amount name, %9 alias.
QString named(const QString &sql, const Moved &m)
{
    QString out = sql;
    const char *values[] = {m.lines, m.header, m.key, m.date, m.qty, m.amount, m.sl, m.je, m.alias};
    for (int i = 9; i >= 1; --i)
        out.replace(QLatin1Char('%') + QString::number(i), QString::fromLatin1(values[i - 1]));
    return out;
}

// The net figures over the per-goods sums of the inner select; each sum
// binds the period's first day and the day after it (datePairs of them).
Statement periodOf(const QString &sums, const QString &joins, const QString &tail, int datePairs, const QDate &from,
                   const QDate &to, const QString &text)
{
    const QString first = from.toString(QStringLiteral("yyyy-MM-dd"));
    const QString after = to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    Statement s;
    s.sql = QStringLiteral("select g_sn,g_name,dw_name,gg_name,g_kc,jhsl,jhje,thsl,thje,round(jhsl-thsl,4) as zjhsl,"
                           "round(jhje-thje,4) as zjhje,xssl,xsje,xsthsl,xsthje,round(xssl-xsthsl,4) as zxssl,"
                           "round(xsje-xsthje,4) as zxsje from (select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.g_kc,")
        + sums + QStringLiteral(" from jxc_goods a ") + joins + QStringLiteral("where a.g_jy=0 and a.g_sn<>'00000000' ");
    for (int i = 0; i < datePairs; ++i)
        s.params << first << after;
    addTextFilter(s, text);
    s.sql += tail + QStringLiteral(") order by g_sn");
    return s;
}

} // namespace

Statement periodList(const QDate &from, const QDate &to, const QString &text)
{
    // Each movement summed per goods over the period once, then met with the goods.
    QStringList sums;
    QString joins;
    for (const Moved &m : kMoved) {
        sums << named(QStringLiteral("coalesce(%9.s,0) as %7,coalesce(%9.j,0) as %8"), m);
        joins += named(QStringLiteral("left join (select x.g_sn,round(sum(x.%5),4) as s,round(sum(x.%6),4) as j from %1 x,"
                                      "%2 y where x.%3=y.%3 and y.%4>=? and y.%4<? group by x.g_sn) %9 on a.g_sn=%9.g_sn "),
                       m);
    }
    return periodOf(sums.join(QLatin1Char(',')), joins, QString(), 4, from, to, text);
}

Statement periodFirstScreen(const QDate &from, const QDate &to, const QString &text)
{
    // The goods in code order through their index, each summed through the
    // goods index of the lines as it comes: the first rows of periodList
    // without reading every line of the period first.
    const QString sum = QStringLiteral("coalesce((select round(sum(x.%1),4) from %2 x,%3 y where x.g_sn=a.g_sn and "
                                       "x.%4=y.%4 and y.%5>=? and y.%5<?),0) as %6");
    QStringList sums;
    for (const Moved &m : kMoved)
        for (const auto &[column, name] : {std::pair{m.qty, m.sl}, std::pair{m.amount, m.je}})
            sums << sum.arg(QString::fromLatin1(column), QString::fromLatin1(m.lines), QString::fromLatin1(m.header),
                            QString::fromLatin1(m.key), QString::fromLatin1(m.date), QString::fromLatin1(name));
    return periodOf(sums.join(QLatin1Char(',')), QString(),
                    QStringLiteral("order by a.g_sn limit ") + QString::number(FirstScreenRows), 8, from, to, text);
}

void openPeriodList(QueryModel &into, const QDate &from, const QDate &to, const QString &text)
{
    const Statement first = periodFirstScreen(from, to, text);
    const Statement s = periodList(from, to, text);
    const QString path = dm().fileForOwnConnections();
    if (path.isEmpty()) {
        into.open(s.sql, s.params);
        return;
    }
    // The old rows go first: holding them while the new ones are read would
    // double what a long list costs.
    into.setResult(QueryResult());
    into.setResult(dm().read(first.sql, first.params));
    if (into.rowCount() >= FirstScreenRows)
        into.readRest(path, s.sql, s.params);
    into.keepStatement(s.sql, s.params, 0);
}

Statement goodsInfo(bool showDisabled)
{
    // The columns of the goods grid: its list is every goods of the shop.
    return {QStringLiteral("select a.g_sn,a.g_name,b.gc_name,a.dw_name,a.gg_name,a.color_name,a.g_jj,a.g_sj,a.g_jy,a.g_bz,"
                           "a.gc_sn,a.g_jm from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn "
                           "and a.g_sn<>'00000000' ") +
                (showDisabled ? QString() : QStringLiteral("and a.g_jy=0 ")) + QStringLiteral("order by a.g_sn"),
            {}};
}

void openGoodsInfo(QueryModel &into, bool showDisabled)
{
    readFirstScreen(&into, goodsInfo(showDisabled).sql);
}

void openClassHistory(QueryModel &into)
{
    into.open(QStringLiteral("select * from jxc_goodsclass where gc_pid<>0 order by id"));
}

Statement ledger(const QString &goodsSn, const QDate &from, const QDate &to, const QString &warehouseSn)
{
    QStringList selects;
    for (const Kind &k : kKinds)
        selects << kindSelect(k);
    // Every line counts, even two equal lines of one document (union all).
    // The end bound is the start of the next day, so a date stored with or
    // without a time of day, or with a "T" separator, is inside the last day.
    Statement s;
    s.sql = QStringLiteral("select * from (") + selects.join(QStringLiteral(" union all ")) +
            QStringLiteral(") where g_sn=? and rq>=? and rq<? ");
    s.params << goodsSn << from.toString(QStringLiteral("yyyy-MM-dd")) << to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    if (!warehouseSn.isEmpty()) {
        s.sql += QStringLiteral("and ck_sn=? ");
        s.params << warehouseSn;
    }
    s.sql += QStringLiteral("order by xh,rq,djh");
    return s;
}

bool documentSaved(const Documents::DocumentKind &kind, const QString &number)
{
    // Table and column names come from the kind's own row, never from the number.
    return dm().queryScalar(QStringLiteral("select count(*) from %1 where %2=?").arg(kind.headerTable, kind.numberColumn),
                            {number})
               .toInt()
        > 0;
}

Statement goodsStock(const QString &goodsSn)
{
    return {QStringLiteral("select a.g_sn,a.g_name,b.ck_name,c.kc_sl,a.dw_name,a.gg_name,a.color_name from jxc_goods a,"
                           "jxc_ckxx b,jxc_kcsp c where a.g_sn=c.g_sn and b.ck_sn=c.ck_sn and c.g_sn=? order by c.ck_sn"),
            {goodsSn}};
}

void openLedger(QueryModel &ledgerRows, QueryModel &stockRows, const QString &goodsSn, const QDate &from,
                const QDate &to, const QString &warehouseSn)
{
    const Statement l = ledger(goodsSn, from, to, warehouseSn);
    ledgerRows.open(l.sql, l.params);
    const Statement g = goodsStock(goodsSn);
    stockRows.open(g.sql, g.params);
}

}
