/*
 * Finds goods to reorder in two ways that end in the same eight columns. The rule search nets the
 * period's sales and returns per goods in a hash, then walks the enabled goods in code order and
 * builds its result in memory. The goods and supplier searches only compose a Statement on top of
 * kSoldGoods, which open runs later. Their sold quantity is the all-time sum of the stock rows,
 * not that of a period.
 */
#include "inventory/replenishment.h"
#include "core/datamodule.h"

#include "core/fastquery.h"
#include "core/pagedquerymodel.h"

#include "core/dberror.h"

#include <QHash>

#include <QRegularExpression>

namespace Inventory::Replenishment {

using StockQuery::Statement;

namespace {

// The all-time sold quantity per goods, with its goods and class rows.
const QString kSoldGoods = QStringLiteral(
    "select b.g_sn,b.g_name,c.gc_name,b.dw_name,b.gg_name,b.color_name,a.xssl,b.g_kc "
    "from (select g_sn,sum(kc_xssl) as xssl from jxc_kcsp group by g_sn) a join jxc_goods b on a.g_sn=b.g_sn "
    "join jxc_goodsclass c on b.gc_sn=c.gc_sn ");

}

namespace {

// Adds each goods' quantity in the lines of the documents dated in the
// period, times the sign. Summed here rather than grouped in SQL: SQLite
// would sort every line of the month to group it, which costs twice the
// reading; and the lines are stepped through, never kept.
void addQuantities(QHash<QByteArray, Money> &sums, const QString &sql, const QString &first, const QString &after, int sign)
{
    sqlite3 *db = Connections::handleOf(dm().db());
    if (!db)
        throw DbError(QStringLiteral("数据库未打开！"));
    Cursors::Cursor lines(db, sql, {first, after});
    while (lines.next()) {
        const std::string_view sn = lines.text(0);
        if (!sn.data())
            continue;
        // This key only borrows the cursor's bytes, which do not outlive the next step, so it
        // serves for the lookup alone. A code seen for the first time is inserted below with a
        // copy of its own.
        const QByteArray code = QByteArray::fromRawData(sn.data(), qsizetype(sn.size()));
        auto it = sums.find(code);
        if (it == sums.end())
            it = sums.insert(QByteArray(sn.data(), qsizetype(sn.size())), Money());
        // Each line is converted before adding, so the sum runs in Money and not in doubles.
        const Money qty = Money::fromDouble(lines.real(1));
        *it += sign > 0 ? qty : -qty;
    }
}

}

QueryResult ruleSearch(const Rule &r)
{
    // Both bounds are days; the end is the start of the next day, so a
    // counter sale stamped with a time of day on the last day is inside.
    const QString first = r.from.toString(QStringLiteral("yyyy-MM-dd"));
    // With the 31st as last day this is the 1st of the next month, and a sale on the 31st at 18:20
    // still compares below it.
    const QString after = r.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    QHash<QByteArray, Money> net;
    addQuantities(net,
                  QStringLiteral("select p.g_sn,p.ls_sl from jxc_lsxsd q join jxc_lsxssp p on p.gl_djh=q.gl_djh "
                                 "where q.ls_xsrq>=? and q.ls_xsrq<?"),
                  first, after, 1);
    // Returns go into the same hash with the sign turned: 10 sold and 3 returned leave 7.
    addQuantities(net,
                  QStringLiteral("select w.g_sn,w.th_sl from jxc_xsthd z join jxc_xsthsp w on w.gl_djh=z.gl_djh "
                                 "where z.th_xsrq>=? and z.th_xsrq<?"),
                  first, after, -1);

    // The class is matched as a prefix, so "01" takes in "0102" too. A null QString would bind
    // NULL, the comparison would never hold, and no goods would be found.
    const QString classSn = r.classSn.isNull() ? QStringLiteral("") : r.classSn;
    const QueryResult goods = FastQuery::read(
        dm().db(),
        QStringLiteral("select x.g_sn,x.g_name,y.gc_name,x.dw_name,x.gg_name,x.color_name,x.g_kc from jxc_goods x "
                       "join jxc_goodsclass y on x.gc_sn=y.gc_sn where x.g_jy=0 and x.g_sn<>'00000000' "
                       "and substr(coalesce(y.gc_sn,''),1,length(?))=? order by x.g_sn"),
        {classSn, classSn});
    QueryResult out;
    out.fields = QStringList{QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("gc_name"),
                             QStringLiteral("dw_name"), QStringLiteral("gg_name"), QStringLiteral("color_name"),
                             QStringLiteral("xssl"), QStringLiteral("g_kc")};
    const char *text = nullptr;
    int bytes = 0;
    for (int row = 0; row < goods.rowCount(); ++row) {
        if (!goods.textAt(row, 0, &text, &bytes))
            continue;
        const Money sold = net.value(QByteArray(text, bytes));
        const Money stock = Money::fromVariant(goods.value(row, 6));
        // Both limits are strict. With soldOver 10 and stockUnder 5, sold 12 with stock 50 is
        // listed and so is sold 3 with stock 4, but sold 3 with stock 5 is not. Goods missing from
        // the hash read as 0 and drop out here, like those returned in full.
        if (sold == Money() || !(sold > r.soldOver || stock < r.stockUnder))
            continue;
        // Values are appended in the order of out.fields: the six goods columns, then the net
        // sales, then the stock, which is column 6 of the goods read.
        for (int col = 0; col < 6; ++col) {
            if (goods.textAt(row, col, &text, &bytes))
                out.appendText(text, bytes);
            else
                out.appendNull();
        }
        out.appendReal(sold.toDouble());
        out.appendReal(stock.toDouble());
    }
    return out;
}

void openRule(QueryModel &into, const Rule &r)
{
    into.setResult(ruleSearch(r));
}

Statement goodsSearch(const QString &text, bool alarmOnly)
{
    Statement s{kSoldGoods + QStringLiteral("where b.g_jy=0 and a.g_sn<>'00000000' "), {}};
    // A goods whose g_zdkc is NULL is left out, as a comparison with NULL does not hold.
    if (alarmOnly)
        s.sql += QStringLiteral("and b.g_kc<b.g_zdkc ");
    else
        StockQuery::addContains(s, {QStringLiteral("b.g_sn"), QStringLiteral("b.g_name"), QStringLiteral("b.g_jm")}, text);
    // The ordering must come last, after the condition added above.
    s.sql += QStringLiteral("order by b.g_sn");
    return s;
}

Statement supplierSearch(const QString &text)
{
    // kSoldGoods ends before its where clause so that this join can follow it. Goods whose
    // supplier row is gone do not come.
    Statement s{kSoldGoods + QStringLiteral("join jxc_ghsxx d on b.ghs_sn=d.ghs_sn where b.g_jy=0 and a.g_sn<>'00000000' "),
                {}};
    StockQuery::addContains(s, {QStringLiteral("d.ghs_sn"), QStringLiteral("d.ghs_name"), QStringLiteral("d.ghs_jm")}, text);
    s.sql += QStringLiteral("order by b.g_sn");
    return s;
}

QString parseThreshold(const QString &text, Money *value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *value = Money();
        return {};
    }
    static const QRegularExpression whole(QStringLiteral("^-?\\d{1,9}$"));
    // An optional minus and one to nine digits: "-5" passes, "+5" and "1.5" do not, and *value is
    // then left alone.
    if (!whole.match(t).hasMatch())
        return QStringLiteral("请输入整数！");
    *value = Money::fromString(t);
    return {};
}

void open(QueryModel &into, const Statement &s)
{
    readFirstScreen(&into, s.sql, s.params);
}

}
