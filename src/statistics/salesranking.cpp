#include "statistics/salesranking.h"

#include "core/apartreads.h"
#include "core/datamodule.h"
#include "core/dberror.h"
#include "statistics/salesrankingways.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The basic ranking (and the class ranking), most sold first.
namespace RankingParts {

// The movement lines of the period (and warehouse), per goods, kept apart
// from the goods table so the sums run over the date index alone.
QString salesPerGoods(sqlite3 *db, const SalesRanking::Criteria &c, Params &params)
{
    QString sql = QStringLiteral("(select g_sn,sum(gl_sl) as xssl,sum(gl_zje) as xsje,sum(gl_lr) as xslr from ")
                  + movementSource(db, SaleFlags, c.from, c.to, allWarehouses(c.warehouse)) + QStringLiteral(" where ")
                  + SaleFlags + QStringLiteral(" and ") + periodCondition(QStringLiteral("gl_kdrq"), c.from, c.to, params);
    sql += warehouseCondition(c.warehouse, params);
    return sql + QStringLiteral(" group by g_sn) b");
}

// The goods rankings, over all classes or within one class with its name.
Statement goodsRanking(sqlite3 *db, const SalesRanking::Criteria &c, bool withClass)
{
    Statement s;
    s.sql = QStringLiteral("select a.g_sn,a.g_name,a.g_kc,%1b.xssl,b.xsje,b.xslr,%2 as lrl from ")
                .arg(withClass ? QStringLiteral("k.gc_name,") : QString(),
                     Rate.arg(QStringLiteral("b.xsje"), QStringLiteral("b.xslr")));
    s.sql += salesPerGoods(db, c, s.params) + QStringLiteral(" join jxc_goods a on a.g_sn=b.g_sn");
    if (withClass)
        s.sql += QStringLiteral(" join jxc_goodsclass k on k.gc_sn=a.gc_sn");
    s.sql += QStringLiteral(" where a.g_jy=0 and a.g_sn<>'00000000'");
    if (withClass && !c.classCode.isEmpty())
        s.sql += QStringLiteral(" and ") + GoodsStatistics::classCondition(QStringLiteral("a.gc_sn"), c.classCode, s.params);
    if (!c.key.isEmpty())
        s.sql += QStringLiteral(" and ") + keyCondition(QStringLiteral("a."), c.key, s.params);
    s.sql += QStringLiteral(" order by b.xssl desc,a.g_sn");
    return s;
}

Statement basicStatement(sqlite3 *db, const SalesRanking::Criteria &c)
{
    return goodsRanking(db, c, false);
}

QueryResult mergedBasic(sqlite3 *db, const SalesRanking::Criteria &c, const std::atomic<bool> *cancel)
{
    RankableGoods<std::array<Sum, 3>> goods(db, c.key);
    Params params;
    QString sql = QStringLiteral("select g_sn,gl_sl,gl_zje,gl_lr from ") + longPeriodSource(db, allWarehouses(c.warehouse))
                  + QStringLiteral(" where ") + SaleFlags
                  + QStringLiteral(" and ") + periodCondition(QStringLiteral("gl_kdrq"), c.from, c.to, params);
    sql += warehouseCondition(c.warehouse, params);
    for (Cursors::Cursor lines(db, sql, params); lines.next();) {
        if (auto *s = goods.of(textOf(lines, 0)))
            for (int k = 0; k < 3; ++k)
                (*s)[size_t(k)].add(numberOf(lines, k + 1));
    }
    return basicRows(goods, cancel);
}

QueryResult keptBasic(sqlite3 *db, const SalesRanking::Criteria &c, const std::atomic<bool> *cancel)
{
    const Connections::OneSnapshot together(db);
    const KeptSource source = keptSourceOrThrow(db, SaleKinds, c);
    RankableGoods<KeptSales> goods(db, c.key);
    Params params;
    const QString sql = keptRows(db, KeptSaleColumns, source, c, params);
    for (Cursors::Cursor totals(db, sql, params); totals.next();) {
        if (totals.whole(1) == 0)
            continue; // purchases alone
        if (auto *f = goods.of(textOf(totals, 0))) {
            if (totals.whole(8) > 0)
                throw NotPlain{}; // the lines' own sum rounds as the totals cannot
            f->add(totals);
        }
    }
    return basicRows(goods, cancel);
}

// The basic ranking of one stretch of code order, read on a connection of
// its own: each code sold with its quantity, in code order.
struct BasicStretch {
    std::string codes; // each code read, ended by a NUL
    std::vector<Ranked> order;
    bool plain = true; // false: a figure the totals cannot keep

    void read(sqlite3 *db, const KeptSource &source, const SalesRanking::Criteria &c, const CodeRange &range,
              size_t rows)
    {
        const Connections::OneSnapshot together(db);
        order.reserve(rows);
        codes.reserve(rows * 10);
        plain = keptInCodeOrder<KeptSold>(
            db, KeptSoldColumns, source, c, saleCounted,
            [&](std::string_view code, const KeptSold &f) {
                order.emplace_back(f[0], quint32(order.size()), qint64(codes.size()));
                codes.append(code).push_back('\0');
            },
            range, true);
    }
};

// The first n rows of keptBasic(c) (c without a key) and whether they are
// all of it; nullopt where that would not read the totals. The totals are
// read in `parts` stretches of code order at once (0: as codeRanges chooses).
std::optional<std::pair<QueryResult, bool>> keptBasicFirst(sqlite3 *db, const std::atomic<bool> *cancel,
                                                           const SalesRanking::Criteria &c, int n, int parts)
{
    const Connections::OneSnapshot together(db);
    const KeptSource source = keptSource(db, SaleKinds, c.from, c.to);
    if (source.kind == KeptSource::None)
        return std::nullopt;
    const qint64 goodsRows = std::max<qint64>(0, listScalar(db, QStringLiteral("select max(rowid) from jxc_goods")));
    const qint64 keptRows = std::max<qint64>(0, listScalar(db, QStringLiteral("select max(rowid) from ") + QLatin1String(GoodsTotals::Table)));
    const std::vector<CodeRange> ranges = codeRanges(db, goodsRows, parts);
    std::vector<BasicStretch> stretches(ranges.size());
    // Room for a third more than a stretch's share of the totals.
    const size_t share = size_t(keptRows) / ranges.size() * 4 / 3 + 16;
    Apart::readStretchesAsOne(
        Connections::fileOf(db), ranges.size(),
        [&](size_t i, sqlite3 *on) {
            stretches[i] = BasicStretch();
            stretches[i].read(on, source, c, ranges[i], share);
        },
        cancel, Connections::FileConnection::ListCacheKiB);
    // A goods' place: its stretch in the top bits, its code's first byte in
    // that stretch's codes below.
    constexpr int StretchShift = 40;
    std::vector<Ranked> order;
    quint32 rankOffset = 0;
    for (size_t i = 0; i < stretches.size(); ++i) {
        BasicStretch &s = stretches[i];
        if (!s.plain)
            return std::nullopt;
        if (s.codes.size() >= (size_t(1) << StretchShift))
            throw NotPlain{}; // more code text than a place can point into
        for (Ranked &r : s.order) {
            r.rank += rankOffset;
            r.id |= qint64(i) << StretchShift;
        }
        if (order.empty()) {
            order.swap(s.order);
        } else {
            order.insert(order.end(), s.order.cbegin(), s.order.cend());
            s.order = {};
        }
        rankOffset = quint32(order.size());
    }
    const auto codeOf = [&stretches](qint64 id) {
        return std::string_view(stretches[size_t(id >> StretchShift)].codes.c_str()
                                + (id & ((qint64(1) << StretchShift) - 1)));
    };
    QueryResult out;
    out.fields = basicFields();
    // The goods of each code in turn: most codes are of goods listed, so
    // twice the rows wanted are ordered at a time.
    CodeGoodsRows goods(db);
    Cursors::Cursor totals = keptOfCodeRows(db, KeptSaleColumns, source, c);
    CallOffCheck check(cancel);
    size_t next = 0, sorted = 0;
    for (; next < order.size() && out.rowCount() < n; ++next) {
        if (next == sorted) {
            const size_t more = std::max<size_t>(size_t(n) * 2, sorted);
            orderNext(order, sorted, more, check, [](int cmp) { return cmp > 0; }); // most sold first
            sorted = std::min(order.size(), sorted + more);
        }
        const std::string_view code = codeOf(order[next].id);
        const KeptSales f = keptOfCode<KeptSales>(totals, code, saleCounted);
        goods.append(out, code, f[0], f[1], f[2]);
    }
    return std::pair{std::move(out), next == order.size()};
}

const GoodsList &basicList()
{
    static const GoodsList list{SaleFlags, SaleKinds, true, keptBasic, mergedBasic, basicStatement, periodBasicFirst};
    return list;
}

}

namespace SalesRanking {

Statement basic(const Criteria &c)
{
    return RankingParts::goodsRanking(Connections::handleOf(dm().db()), c, false);
}

Statement byClass(const Criteria &c)
{
    return RankingParts::goodsRanking(Connections::handleOf(dm().db()), c, true);
}

QueryResult readBasic(const Criteria &c, Path path, const std::atomic<bool> *cancel)
{
    return RankingParts::readList(Connections::handleOf(dm().db()), path, RankingParts::basicList(), c, cancel);
}

Path pathOf(const Criteria &c)
{
    return RankingParts::choose(Connections::handleOf(dm().db()), RankingParts::basicList(), c, ListFile::ofDataModule());
}

FirstRows firstOfBasic(const Criteria &c, int n)
{
    return firstOfBasic(c, n, 0);
}

FirstRows firstOfBasic(const Criteria &c, int n, int parts)
{
    return RankingParts::firstRowsOf(RankingParts::basicList(), RankingParts::keptBasicFirst, c, n, parts,
                                     SalesRanking::ListFile::ofDataModule());
}

FirstRows firstOfBasic(const ListFile &file, const Criteria &c, const std::atomic<bool> *cancel, int n)
{
    return RankingParts::firstRowsOf(RankingParts::basicList(), RankingParts::keptBasicFirst, c, n, 0, file, cancel);
}

}
