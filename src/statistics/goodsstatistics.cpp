#include "statistics/goodsstatistics.h"

#include "core/apartreads.h"
#include "core/datamodule.h"
#include "core/dberror.h"
#include "core/fastquery.h"
#include "core/keynumbers.h"
#include "core/nocase.h"
#include "core/pagedquerymodel.h"
#include "core/querymodel.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace GoodsStatistics {

namespace {

const QString Rate = QStringLiteral("case when %1<>0 then round(%2*100.0/%1,2) else 0 end");
// The row of the supplier list that holds the goods without a supplier.
const QString NoSupplier = QStringLiteral("无供货商");

// The conditions every tab-1 query shares, on the movement list `a` joined
// to the goods `b`. The class matches as a code prefix, so a class takes in
// its sub-classes and never an unrelated class that merely contains the code.
QString conditions(const SalesCriteria &c, Params &params, LinePlan plan = LinePlan::Free)
{
    QString where = movementConditions("xs", "xt", c.from, c.to, c.classCode, c.key, params, plan);
    const auto equal = [&](const char *column, const QString &value) {
        if (value.isEmpty())
            return;
        where += QStringLiteral(" and a.%1=?").arg(QLatin1String(column));
        params << value;
    };
    equal("ck_name", c.warehouse);
    equal("ghs_sn", c.party);
    equal("ck_name", c.filterWarehouse);
    equal("u_name", c.employee);
    if (c.kind == QStringLiteral("销售单"))
        where += QStringLiteral(" and a.gl_flag='xs'");
    else if (c.kind == QStringLiteral("退货单"))
        where += QStringLiteral(" and a.gl_flag='xt'");
    return where;
}

}

QString dayEnd(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
}

QString periodCondition(const QString &column, const QDate &from, const QDate &to, Params &params)
{
    params << from.toString(QStringLiteral("yyyy-MM-dd")) << dayEnd(to);
    return QStringLiteral("%1>=? and %1<=?").arg(column);
}

QString keyCondition(const QString &alias, const QString &key, Params &params)
{
    if (key.isEmpty())
        return {};
    params << key << key << key;
    return QStringLiteral("(%1g_sn like '%' || ? || '%' or %1g_jm like '%' || ? || '%' or %1g_name like '%' || ? || '%')")
        .arg(alias);
}

QString classCondition(const QString &column, const QString &classCode, Params &params)
{
    params << classCode;
    return column + QStringLiteral(" like ? || '%'");
}

QString movementConditions(const char *flag1, const char *flag2, const QDate &from, const QDate &to,
                           const QString &classCode, const QString &key, Params &params, LinePlan plan)
{
    // A unary plus keeps the planner off the index of a column.
    const QString off = QStringLiteral("+");
    QString where = QStringLiteral(" (%3a.gl_flag='%1' or %3a.gl_flag='%2') and ")
                        .arg(QLatin1String(flag1), QLatin1String(flag2), plan == LinePlan::Free ? QString() : off)
                    + periodCondition((plan == LinePlan::GoodsOrder ? off : QString()) + QStringLiteral("a.gl_kdrq"),
                                      from, to, params);
    if (!classCode.isEmpty())
        where += QStringLiteral(" and ") + classCondition(QStringLiteral("b.gc_sn"), classCode, params);
    if (!key.isEmpty())
        where += QStringLiteral(" and ") + keyCondition(QStringLiteral("a."), key, params);
    return where;
}

LinePlan sumsPlan(const char *flag1, const char *flag2, const QDate &from, const QDate &to)
{
    const qint64 rows = dm().queryScalar(QStringLiteral("select coalesce(max(id),0) from jxc_goodslist")).toLongLong();
    const qint64 limit = rows / 8 + 1;
    Params params{QLatin1String(flag1), QLatin1String(flag2)};
    const QString inPeriod = periodCondition(QStringLiteral("gl_kdrq"), from, to, params);
    params << limit;
    const qint64 found = dm().queryScalar(QStringLiteral("select count(*) from (select 1 from jxc_goodslist where "
                                                         "gl_flag in (?,?) and ")
                                              + inPeriod + QStringLiteral(" limit ?)"),
                                          params)
                             .toLongLong();
    return found >= limit ? LinePlan::GoodsOrder : LinePlan::Free;
}

QString linesFrom(const QString &classCode)
{
    return classCode.isEmpty() ? QStringLiteral("jxc_goodslist a")
                               : QStringLiteral("jxc_goodslist a join jxc_goods b on a.g_sn=b.g_sn");
}

Statement groupedSums(const QString &columns, const QString &lineConditions, const Params &lineParams,
                      const QString &joins, const QString &classCode, const QString &tail)
{
    Statement s;
    s.sql = QStringLiteral("select %1 from (select a.g_sn,sum(a.gl_sl) as sl,sum(a.gl_zje) as zje,sum(a.gl_lr) as lr "
                           "from jxc_goodslist a where%2 group by a.g_sn) x join jxc_goods b on x.g_sn=b.g_sn %3")
                .arg(columns, lineConditions, joins);
    s.params = lineParams;
    if (!classCode.isEmpty())
        s.sql += QStringLiteral(" where ") + classCondition(QStringLiteral("b.gc_sn"), classCode, s.params);
    s.sql += tail;
    return s;
}

Statement salesLines(const SalesCriteria &c)
{
    Statement s;
    s.sql = QStringLiteral("select a.gl_djh,a.gl_kdrq,a.ghs_name,a.g_sn,a.g_name,a.dw_name,a.gl_dj,a.gl_sl,"
                           "a.gl_zje,a.gl_lr,%1 as lrl,a.u_name,a.ck_name,a.gg_name,a.color_name,a.g_jm "
                           "from %2 where")
                .arg(Rate.arg(QStringLiteral("a.gl_zje"), QStringLiteral("a.gl_lr")), linesFrom(c.classCode));
    s.sql += conditions(c, s.params, LinePlan::DateOrder) + QStringLiteral(" order by a.gl_kdrq desc,a.id desc");
    return s;
}

// A summary over the tab's lines: its own key columns and joins, then the
// sums and the profit rate of the group; without a group, one row per goods
// with the goods' own sums, which need no second grouping.
static Statement summary(const SalesCriteria &c, const QString &keys, const QString &joins, const QString &group)
{
    SalesCriteria lines = c;
    lines.classCode.clear(); // applied to the goods, outside the sums per goods
    // Only the kind among the filters is in the goods index.
    const bool onlyIndexed = c.key.isEmpty() && c.warehouse.isEmpty() && c.party.isEmpty()
                             && c.filterWarehouse.isEmpty() && c.employee.isEmpty();
    Params params;
    const QString where =
        conditions(lines, params, onlyIndexed ? sumsPlan("xs", "xt", c.from, c.to) : LinePlan::Free);
    const QString sum = group.isEmpty() ? QStringLiteral("x.%1") : QStringLiteral("sum(x.%1)");
    const QString figures = QStringLiteral("%1 as sl,%2 as zje,%3 as lr,%4 as lrl")
                                .arg(sum.arg(QLatin1String("sl")), sum.arg(QLatin1String("zje")),
                                     sum.arg(QLatin1String("lr")),
                                     Rate.arg(sum.arg(QLatin1String("zje")), sum.arg(QLatin1String("lr"))));
    return groupedSums(keys + QLatin1Char(',') + figures, where, params, joins, c.classCode,
                       group.isEmpty() ? QStringLiteral(" order by x.g_sn")
                                       : QStringLiteral(" group by %1 order by %1").arg(group));
}

Statement salesByGoods(const SalesCriteria &c)
{
    // The supplier shown is the goods' latest one, not a party of the lines.
    return summary(c, QStringLiteral("x.g_sn as g_sn,b.g_name as gname,g.ghs_name as ghsname"),
                   QStringLiteral("left join jxc_ghsxx g on g.ghs_sn=b.ghs_sn"), QString());
}

Statement salesByClass(const SalesCriteria &c)
{
    return summary(c, QStringLiteral("b.gc_sn,max(k.gc_name) as gcname"),
                   QStringLiteral("join jxc_goodsclass k on k.gc_sn=b.gc_sn"), QStringLiteral("b.gc_sn"));
}

namespace {

// The period on the movement list `x` joined to the goods `y`, and the class
// as a code prefix of the goods' class.
QString supplierPeriod(const SupplierCriteria &c, Params &params)
{
    QString where = QStringLiteral(" and x.gl_kdrq>=? and x.gl_kdrq<=?");
    params << c.from.toString(QStringLiteral("yyyy-MM-dd")) << dayEnd(c.to);
    if (!c.classCode.isEmpty()) {
        where += QStringLiteral(" and y.gc_sn like ? || '%'");
        params << c.classCode;
    }
    return where;
}

}

namespace {

// Every supplier on file with the sums per supplier of the purchases `b` and
// the sales `c` (sl, je, lr; sideParams their bound values) and the rates,
// narrowed to the criteria's supplier, zone and type. Unless one of those
// narrows the list, the goods that have no supplier on file follow under
// "无供货商" (code NULL) when anything of theirs moved: `none` is one row of
// their jhsl, jhje, xssl, xsje and xslr, noneParams its bound values.
Statement supplierRows(const SupplierCriteria &c, const QString &purchases, const QString &sales, const Params &sideParams,
                       const QString &none, const Params &noneParams)
{
    Statement s;
    s.sql = QStringLiteral("select * from (select a.ghs_sn,a.ghs_name,coalesce(b.sl,0) as jhsl,coalesce(b.je,0) as jhje,"
                           "coalesce(c.sl,0) as xssl,coalesce(c.je,0) as xsje,coalesce(c.lr,0) as xslr,"
                           "%1 as xswcl,%2 as lrl from jxc_ghsxx a left join %3 b on a.ghs_sn=b.ghs_sn "
                           "left join %4 c on a.ghs_sn=c.ghs_sn where 1=1")
                .arg(Rate.arg(QStringLiteral("b.sl"), QStringLiteral("coalesce(c.sl,0)")),
                     Rate.arg(QStringLiteral("c.je"), QStringLiteral("c.lr")), purchases, sales);
    s.params = sideParams;
    const auto equal = [&](const char *column, const QString &value) {
        if (value.isEmpty())
            return;
        s.sql += QStringLiteral(" and a.%1=?").arg(QLatin1String(column));
        s.params << value;
    };
    equal("ghs_sn", c.supplier);
    equal("z_name", c.zone);
    equal("gt_name", c.type);
    if (c.supplier.isEmpty() && c.zone.isEmpty() && c.type.isEmpty()) {
        s.sql += QStringLiteral(" union all select null,?,n.jhsl,n.jhje,n.xssl,n.xsje,n.xslr,%1,%2 from %3 n "
                                "where n.jhsl<>0 or n.jhje<>0 or n.xssl<>0 or n.xsje<>0 or n.xslr<>0")
                     .arg(Rate.arg(QStringLiteral("n.jhsl"), QStringLiteral("n.xssl")),
                          Rate.arg(QStringLiteral("n.xsje"), QStringLiteral("n.xslr")), none);
        s.params << NoSupplier;
        s.params += noneParams;
    }
    // The suppliers by code, 无供货商 after them.
    s.sql += QStringLiteral(") order by ghs_sn is null,ghs_sn");
    return s;
}

// The goods code `column` has no goods row with a supplier on file (within
// the class, when one is chosen), and, with a class, a goods row of that
// code is in the class: the goods whose lines the 无供货商 row holds.
QString withoutSupplier(const QString &column, const QString &classCode, Params &params)
{
    QString in;
    if (!classCode.isEmpty())
        in = QStringLiteral(" and ") + classCondition(QStringLiteral("y.gc_sn"), classCode, params);
    QString sql = QStringLiteral("%1 is not null and not exists (select 1 from jxc_goods y join jxc_ghsxx z on "
                                 "y.ghs_sn=z.ghs_sn where y.g_sn=%1%2)")
                      .arg(column, in);
    if (!classCode.isEmpty())
        sql += QStringLiteral(" and exists (select 1 from jxc_goods y where y.g_sn=%1 and %2)")
                   .arg(column, classCondition(QStringLiteral("y.gc_sn"), classCode, params));
    return sql;
}

}

Statement salesBySupplierInSql(const SupplierCriteria &c)
{
    Params params;
    // Both sides only for goods whose latest supplier is on file, as the
    // tab's note defines the supplier of a goods. The lines are summed per
    // goods (purchases per supplier and goods) before the goods are joined,
    // so the goods are looked up once each, not once per line.
    const auto side = [&](const char *supplier, const char *profit, const char *lineSupplier, const char *flag1,
                          const char *flag2) {
        QString sql = QStringLiteral("(select %1 as ghs_sn,sum(p.sl) as sl,sum(p.je) as je,%2 as lr from (select "
                                     "%3a.g_sn,sum(a.gl_sl) as sl,sum(a.gl_zje) as je,sum(a.gl_lr) as lr "
                                     "from jxc_goodslist a where (a.gl_flag='%4' or a.gl_flag='%5') and ")
                          .arg(QLatin1String(supplier), QLatin1String(profit), QLatin1String(lineSupplier),
                               QLatin1String(flag1), QLatin1String(flag2))
                      + periodCondition(QStringLiteral("a.gl_kdrq"), c.from, c.to, params)
                      + QStringLiteral(" group by %1a.g_sn) p join jxc_goods y on p.g_sn=y.g_sn "
                                       "join jxc_ghsxx z on y.ghs_sn=z.ghs_sn")
                            .arg(QLatin1String(lineSupplier));
        if (!c.classCode.isEmpty())
            sql += QStringLiteral(" where ") + classCondition(QStringLiteral("y.gc_sn"), c.classCode, params);
        return sql + QStringLiteral(" group by %1)").arg(QLatin1String(supplier));
    };
    const QString purchases = side("p.ghs_sn", "0", "a.ghs_sn,", "cj", "ct");
    const QString sales = side("y.ghs_sn", "sum(p.lr)", "", "xs", "xt");
    // The goods without a supplier on file: their lines summed per goods,
    // then over the goods, whatever supplier a purchase line names.
    Params noneParams;
    const auto unsupplied = [&](const char *flag1, const char *flag2) {
        QString sql = QStringLiteral("(select sum(p.sl) as sl,sum(p.je) as je,sum(p.lr) as lr from (select a.g_sn,"
                                     "sum(a.gl_sl) as sl,sum(a.gl_zje) as je,sum(a.gl_lr) as lr from jxc_goodslist a "
                                     "where (a.gl_flag='%1' or a.gl_flag='%2') and ")
                          .arg(QLatin1String(flag1), QLatin1String(flag2))
                      + periodCondition(QStringLiteral("a.gl_kdrq"), c.from, c.to, noneParams)
                      + QStringLiteral(" group by a.g_sn) p where ");
        return sql + withoutSupplier(QStringLiteral("p.g_sn"), c.classCode, noneParams) + QLatin1Char(')');
    };
    const QString none = QStringLiteral("(select coalesce(b.sl,0) as jhsl,coalesce(b.je,0) as jhje,coalesce(s.sl,0) as xssl,"
                                        "coalesce(s.je,0) as xsje,coalesce(s.lr,0) as xslr from %1 b,%2 s)")
                             .arg(unsupplied("cj", "ct"), unsupplied("xs", "xt"));
    return supplierRows(c, purchases, sales, params, none, noneParams);
}

namespace {

// Dense numbers for codes as their NOCASE column compares them (A to Z
// folded): a code of one to eight bytes is its own key, folded into an
// integer; any other is numbered through a map of its text.
class CodeIds {
public:
    int idOf(std::string_view code)
    {
        const int next = int(m_codes.size());
        const int id = packs(code) ? m_packed.numberOf(packed(code), next)
                                   : m_others.try_emplace(folded(code), next).first->second;
        if (size_t(id) == m_codes.size())
            m_codes.push_back(folded(code));
        return id;
    }
    int find(std::string_view code) const
    {
        if (packs(code))
            return m_packed.find(packed(code));
        const auto found = m_others.find(folded(code));
        return found == m_others.end() ? -1 : found->second;
    }
    int size() const { return int(m_codes.size()); }
    const std::string &code(int id) const { return m_codes[size_t(id)]; }

private:
    static bool packs(std::string_view code)
    {
        return !code.empty() && code.size() <= 8 && code.find('\0') == std::string_view::npos;
    }
    static quint64 packed(std::string_view code)
    {
        quint64 key = 0;
        for (size_t i = 0; i < code.size(); ++i)
            key |= quint64(uchar(NoCase::fold(code[i]))) << (8 * i);
        return key;
    }
    static std::string folded(std::string_view code)
    {
        std::string out(code);
        for (char &ch : out)
            ch = NoCase::fold(ch);
        return out;
    }
    KeyNumbers m_packed;
    std::unordered_map<std::string, int> m_others;
    std::vector<std::string> m_codes;
};

// Sums as SQL's sum() makes them, in doubles (a NULL figure adds 0).
struct Sums {
    double sl = 0, je = 0, lr = 0;
    void add(const Cursors::Cursor &row, int first, bool profit)
    {
        sl += row.real(first);
        je += row.real(first + 1);
        if (profit)
            lr += row.real(first + 2);
    }
    void add(const Sums &o, double times = 1)
    {
        sl += o.sl * times;
        je += o.je * times;
        lr += o.lr * times;
    }
};

// Sums per code, numbered as they come.
struct SumsPerCode {
    CodeIds codes;
    std::vector<Sums> sums;
    Sums &of(std::string_view code)
    {
        const int id = codes.idOf(code);
        if (size_t(id) == sums.size())
            sums.emplace_back();
        return sums[size_t(id)];
    }
};

// The suppliers on file a goods code counts under, each as often as the
// joins would count it (a code held by two goods rows, a supplier on file
// twice); none for a goods whose rows name no supplier on file.
struct GoodsSuppliers {
    int count = 0;
    int first = -1;
    std::vector<int> more;
    template <class Fn>
    void each(Fn fn) const
    {
        if (first >= 0)
            fn(first);
        for (int s : more)
            fn(s);
    }
    void add(int supplier)
    {
        ++count;
        if (first < 0)
            first = supplier;
        else
            more.push_back(supplier);
    }
};

// The period's sale lines summed per goods, and its purchase lines per line
// supplier (its number in lineSuppliers, + 1; 0 for a line without one) and
// goods (its number in boughtGoods).
struct PeriodLines {
    SumsPerCode soldPerGoods;
    CodeIds lineSuppliers, boughtGoods;
    KeyNumbers purchasePairs;
    std::vector<quint64> pairOf;
    std::vector<Sums> boughtPerPair;
};

QString periodLines(const char *columns, const char *flag1, const char *flag2)
{
    return QStringLiteral("select %1 from jxc_goodslist a where (a.gl_flag='%2' or a.gl_flag='%3') "
                          "and a.gl_kdrq>=? and a.gl_kdrq<=?")
        .arg(QLatin1String(columns), QLatin1String(flag1), QLatin1String(flag2));
}

// Each side in one pass on a connection of its own.
void startLineReads(Apart::ApartReads &reads, PeriodLines &into, const QVariantList &period)
{
    reads.start([&into, period](sqlite3 *db, const std::atomic<bool> *cancel) {
        Cursors::Cursor row(db, periodLines("a.g_sn,a.gl_sl,a.gl_zje,a.gl_lr", "xs", "xt"), period, cancel);
        while (row.next())
            if (!row.isNull(0))
                into.soldPerGoods.of(row.text(0)).add(row, 1, true);
    });
    reads.start([&into, period](sqlite3 *db, const std::atomic<bool> *cancel) {
        Cursors::Cursor row(db, periodLines("a.ghs_sn,a.g_sn,a.gl_sl,a.gl_zje", "cj", "ct"), period, cancel);
        while (row.next()) {
            if (row.isNull(1))
                continue;
            const quint64 supplier = row.isNull(0) ? 0 : quint64(into.lineSuppliers.idOf(row.text(0))) + 1;
            const quint64 pair = supplier << 32 | quint64(into.boughtGoods.idOf(row.text(1)));
            const int id = into.purchasePairs.numberOf(pair, int(into.boughtPerPair.size()));
            if (size_t(id) == into.boughtPerPair.size()) {
                into.boughtPerPair.emplace_back();
                into.pairOf.push_back(pair);
            }
            into.boughtPerPair[size_t(id)].add(row, 2, false);
        }
    });
}

// The suppliers on file, each code once, with how often it is there.
struct SuppliersOnFile {
    CodeIds codes;
    std::vector<int> times;
};

SuppliersOnFile readSuppliersOnFile(sqlite3 *db)
{
    SuppliersOnFile s;
    Cursors::Cursor row(db, QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_sn is not null"));
    while (row.next()) {
        const int id = s.codes.idOf(row.text(0));
        if (size_t(id) == s.times.size())
            s.times.push_back(0);
        ++s.times[size_t(id)];
    }
    return s;
}

// The goods (of the class) and the suppliers each counts under.
struct ClassGoods {
    CodeIds ids;
    std::vector<GoodsSuppliers> suppliers;
    const GoodsSuppliers *of(const std::string &code) const
    {
        const int id = ids.find(code);
        return id < 0 ? nullptr : &suppliers[size_t(id)];
    }
};

ClassGoods readClassGoods(sqlite3 *db, const QString &classCode, const SuppliersOnFile &onFile)
{
    ClassGoods goods;
    Params params;
    QString sql = QStringLiteral("select g_sn,ghs_sn from jxc_goods where g_sn is not null");
    if (!classCode.isEmpty())
        sql += QStringLiteral(" and ") + classCondition(QStringLiteral("gc_sn"), classCode, params);
    Cursors::Cursor row(db, sql, params);
    while (row.next()) {
        const int id = goods.ids.idOf(row.text(0));
        if (size_t(id) == goods.suppliers.size())
            goods.suppliers.emplace_back();
        const int supplier = row.isNull(1) ? -1 : onFile.codes.find(row.text(1));
        for (int n = supplier < 0 ? 0 : onFile.times[size_t(supplier)]; n > 0; --n)
            goods.suppliers[size_t(id)].add(supplier);
    }
    return goods;
}

// What was bought from and sold for each supplier on file, and what counts
// under "无供货商".
struct SupplierSums {
    explicit SupplierSums(size_t count) : bought(count), sold(count), boughtFrom(count), soldFor(count) {}
    std::vector<Sums> bought, sold;
    std::vector<bool> boughtFrom, soldFor;
    Sums none, noneSold;
};

SupplierSums sumPerSupplier(const PeriodLines &lines, const SuppliersOnFile &onFile, const ClassGoods &goods,
                            const QString &classCode)
{
    // A goods without a supplier on file: one of the class (any goods
    // when no class is chosen) whose rows name none.
    const auto unsupplied = [&](const GoodsSuppliers *g) { return g ? g->count == 0 : classCode.isEmpty(); };
    SupplierSums sums(size_t(onFile.codes.size()));
    // Purchases count under the supplier of the line, once for every
    // supplier the goods counts under.
    std::vector<int> onFileAs(size_t(lines.lineSuppliers.size()));
    for (int s = 0; s < lines.lineSuppliers.size(); ++s)
        onFileAs[size_t(s)] = onFile.codes.find(lines.lineSuppliers.code(s));
    for (size_t p = 0; p < lines.pairOf.size(); ++p) {
        const GoodsSuppliers *g = goods.of(lines.boughtGoods.code(int(lines.pairOf[p] & 0xFFFFFFFFu)));
        if (unsupplied(g)) {
            sums.none.add(lines.boughtPerPair[p]);
            continue;
        }
        const quint64 line = lines.pairOf[p] >> 32;
        const int supplier = line == 0 || !g ? -1 : onFileAs[size_t(line - 1)];
        if (supplier < 0)
            continue; // no supplier on file to list it under
        sums.bought[size_t(supplier)].add(lines.boughtPerPair[p], g->count);
        sums.boughtFrom[size_t(supplier)] = true;
    }
    // Sales count under the goods' latest supplier.
    for (int id = 0; id < lines.soldPerGoods.codes.size(); ++id) {
        const Sums &sold = lines.soldPerGoods.sums[size_t(id)];
        const GoodsSuppliers *g = goods.of(lines.soldPerGoods.codes.code(id));
        if (unsupplied(g)) {
            sums.noneSold.add(sold);
            continue;
        }
        if (g)
            g->each([&](int s) {
                sums.sold[size_t(s)].add(sold);
                sums.soldFor[size_t(s)] = true;
            });
    }
    return sums;
}

}

Statement salesBySupplier(const SupplierCriteria &c)
{
    // Grouping a shop's years of lines per goods in SQL sorts every line;
    // here the sale lines are summed per goods and the purchase lines per
    // supplier and goods, each in one pass on a connection of its own beside
    // this one, which reads the suppliers and the goods meanwhile. Only the
    // sums per supplier go back into the statement, to be joined to the
    // suppliers and rated as SQL would. A failure of any of these reads
    // reaches the window, which reports it as it reports any list.
    const QVariantList period{c.from.toString(QStringLiteral("yyyy-MM-dd")), dayEnd(c.to)};
    PeriodLines lines;
    Apart::ApartReads reads(Connections::FileConnection::SmallCacheKiB);
    startLineReads(reads, lines, period);

    sqlite3 *db = Connections::handleOf(dm().db());
    if (!db)
        throw DbError(QStringLiteral("数据库未打开！"));
    const SuppliersOnFile onFile = readSuppliersOnFile(db);
    const ClassGoods goods = readClassGoods(db, c.classCode, onFile);
    reads.join();
    const SupplierSums sums = sumPerSupplier(lines, onFile, goods, c.classCode);

    QJsonArray rows;
    for (size_t s = 0; s < sums.bought.size(); ++s) {
        const QString code = QString::fromStdString(onFile.codes.code(int(s)));
        if (sums.boughtFrom[s])
            rows.append(QJsonArray{code, 1, sums.bought[s].sl, sums.bought[s].je, 0});
        if (sums.soldFor[s])
            rows.append(QJsonArray{code, 0, sums.sold[s].sl, sums.sold[s].je, sums.sold[s].lr});
    }
    // One side's sums per supplier out of the bound list; the suppliers'
    // NOCASE code column matches a code whatever its case.
    const QString side = QStringLiteral(
        "(select json_extract(value,'$[0]') as ghs_sn,0.0+json_extract(value,'$[2]') as sl,"
        "0.0+json_extract(value,'$[3]') as je,0.0+json_extract(value,'$[4]') as lr from json_each(?) "
        "where json_extract(value,'$[1]')=%1)");
    const QString list = QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
    return supplierRows(c, side.arg(1), side.arg(0), {list, list},
                        QStringLiteral("(select ? as jhsl,? as jhje,? as xssl,? as xsje,? as xslr)"),
                        {sums.none.sl, sums.none.je, sums.noneSold.sl, sums.noneSold.je, sums.noneSold.lr});
}

Statement supplierLines(const SupplierCriteria &c, const QString &supplier)
{
    Statement s;
    const QString columns = QStringLiteral("select x.gl_djh,x.gl_kdrq,x.g_sn,x.g_name,x.gl_dj,x.gl_sl,x.gl_zje,x.gl_lr,"
                                           "%1 as lrl,x.dw_name,x.gg_name,x.color_name,x.ck_name,x.u_name,x.ghs_name "
                                           "from jxc_goodslist x ")
                                .arg(Rate.arg(QStringLiteral("x.gl_zje"), QStringLiteral("x.gl_lr")));
    if (supplier.isEmpty()) {
        // The 无供货商 row: the sales of the goods without a supplier on file.
        // Each piece binds its values as it is written, so one at a time.
        s.sql = columns + QStringLiteral("where (x.gl_flag='xs' or x.gl_flag='xt') and ")
                + periodCondition(QStringLiteral("x.gl_kdrq"), c.from, c.to, s.params);
        s.sql += QStringLiteral(" and ") + withoutSupplier(QStringLiteral("x.g_sn"), c.classCode, s.params);
    } else {
        s.sql = columns + QStringLiteral("join jxc_goods y on x.g_sn=y.g_sn where (x.gl_flag='xs' or x.gl_flag='xt') "
                                         "and y.ghs_sn=?");
        s.params << supplier;
        s.sql += supplierPeriod(c, s.params);
    }
    s.sql += QStringLiteral(" order by x.gl_kdrq desc,x.id desc");
    return s;
}

Statement memberLines(const MemberCriteria &c)
{
    // Sales and returns share one shape; returns are stored positive on
    // their document lines and are shown negated.
    const QString part = QStringLiteral(
        "select b.%1 as xsrq,d.hy_bh,d.hy_name,d.hy_sn,a.g_sn,c.g_name,c.dw_name,a.%2_dj as dj,a.%2_dzl as dzl,"
        "%3a.%2_sl as sl,%3a.%2_zje as zje,a.a_name,case b.pos_zffs when 1 then '现金结账' when 2 then '储值卡结账' "
        "when 3 then '信用卡结账' when 4 then '代金券结账' when 5 then '联合结账' when 6 then '计次卡结账' "
        "else '' end as zffs,b.%2_note as dnote,b.%2_zt as zt,%4 as dsort from %5 a join %6 b on a.gl_djh=b.gl_djh "
        "join jxc_goods c on a.g_sn=c.g_sn join jxc_hyxx d on b.kh_sn=d.hy_sn "
        "where c.g_jy=0 and c.g_sn<>'00000000'");
    Statement s;
    s.sql = QStringLiteral("select * from (")
            + part.arg(QStringLiteral("ls_xsrq"), QStringLiteral("ls"), QString(), QStringLiteral("1"),
                       QStringLiteral("jxc_lsxssp"), QStringLiteral("jxc_lsxsd"))
            + QStringLiteral(" union all ")
            + part.arg(QStringLiteral("th_xsrq"), QStringLiteral("th"), QStringLiteral("-"), QStringLiteral("2"),
                       QStringLiteral("jxc_xsthsp"), QStringLiteral("jxc_xsthd"))
            + QStringLiteral(") where xsrq>=? and xsrq<=?");
    s.params << c.from.toString(QStringLiteral("yyyy-MM-dd")) << dayEnd(c.to);
    // A picked member is matched whole: a code inside another member's code
    // must not bring that member's lines.
    if (!c.member.isEmpty()) {
        s.sql += QStringLiteral(" and hy_sn=?");
        s.params << c.member;
    }
    if (c.state == MemberCriteria::Wholesale)
        s.sql += QStringLiteral(" and zt='pf'");
    else if (c.state == MemberCriteria::Retail)
        s.sql += QStringLiteral(" and zt<>'pf'");
    s.sql += QStringLiteral(" order by dsort,xsrq desc,g_sn");
    return s;
}

}

namespace GoodsStatistics {

void openStatement(QueryModel &into, const Statement &statement)
{
    if (statement.sql.isEmpty())
        into.clear();
    else
        into.open(statement.sql, statement.params);
}

void openStatementFirstScreen(QueryModel &into, const Statement &statement)
{
    if (statement.sql.isEmpty())
        into.clear();
    else
        readFirstScreen(&into, statement.sql, statement.params);
}

QString salesConditions(const SalesCriteria &c, Params &params)
{
    return conditions(c, params);
}

}
