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

// The slow movers: what sold least of what was bought and held, slowest first.
namespace RankingParts {

QueryResult mergedSlowMovers(sqlite3 *db, const SalesRanking::Criteria &c, const std::atomic<bool> *cancel)
{
    RankableGoods<std::array<Sum, 2>> goods(db, QString()); // the key narrows the lines here
    forSlowMoverLines(db, c, LineRead::Through, [&goods](std::string_view code, bool purchase, const Value &quantity) {
        if (auto *s = goods.of(code))
            addSide(*s, purchase, quantity);
    });
    return slowMoverRows(goods, cancel);
}

QueryResult keptSlowMovers(sqlite3 *db, const SalesRanking::Criteria &c, const std::atomic<bool> *cancel)
{
    const Connections::OneSnapshot together(db);
    const KeptSource source = keptSourceOrThrow(db, SlowMoverKinds, c);
    RankableGoods<KeptSides> goods(db, QString());
    Params params;
    const QString sql = keptRows(db, KeptSideColumns, source, c, params);
    for (Cursors::Cursor totals(db, sql, params); totals.next();) {
        if (totals.whole(1) + totals.whole(4) == 0)
            continue;
        if (auto *f = goods.of(textOf(totals, 0))) {
            if (totals.whole(7) > 0)
                throw NotPlain{};
            f->add(totals);
        }
    }
    return slowMoverRows(goods, cancel);
}

// The slow movers of one stretch of code order: every goods listed with its
// rate before rounding and its place among the stretch's totals codes.
// Read on a connection of its own: the goods in code order with their stock
// from the goods' code index alone (it holds the stock), then the totals in
// code order, each code met with its goods as it comes, with no sort.
struct SlowMoverStretch {
    std::vector<Ranked> order;
    quint32 codes = 0; // the totals codes read
    bool plain = true; // false: a figure the totals cannot keep

    void read(sqlite3 *db, const KeptSource &source, const SalesRanking::Criteria &c, const CodeRange &range,
              size_t goodsRows)
    {
        const Connections::OneSnapshot together(db);
        struct Stock {
            quint32 code, bytes;
            qint64 id;
            Value stock;
        };
        std::string codes;
        std::vector<Stock> stocks;
        stocks.reserve(goodsRows);
        codes.reserve(goodsRows * 10);
        for (Cursors::Cursor goods = listedInCodeOrder(db, range); goods.next();) {
            const std::string_view code = textOf(goods, 0);
            stocks.push_back({quint32(codes.size()), quint32(code.size()), goods.whole(1), numberOf(goods, 2)});
            codes.append(code);
        }
        const auto codeOf = [&codes](const Stock &s) { return std::string_view(codes).substr(s.code, s.bytes); };
        order.reserve(stocks.size());
        auto next = stocks.cbegin();
        plain = keptInCodeOrder<KeptSides>(
            db, KeptSideColumns, source, c, sideCounted,
            [&](std::string_view code, const KeptSides &f) {
                const quint32 rank = this->codes++;
                for (; next != stocks.cend(); ++next) {
                    const int cmp = compareCodes(codeOf(*next), code);
                    if (cmp > 0)
                        break;
                    if (cmp == 0)
                        order.emplace_back(unroundedRate(f[1], plus(f[0], next->stock)), rank, next->id);
                }
            },
            range, true);
    }
};

// The first n rows of keptSlowMovers(c) and whether they are all of it;
// nullopt where that would not read the totals. The goods are read in
// `parts` stretches of code order at once (0: as codeRanges chooses).
std::optional<std::pair<QueryResult, bool>> keptSlowMoversFirst(sqlite3 *db, const std::atomic<bool> *cancel,
                                                                const SalesRanking::Criteria &c, int n, int parts)
{
    const Connections::OneSnapshot together(db);
    const KeptSource source = keptSource(db, SlowMoverKinds, c.from, c.to);
    if (source.kind == KeptSource::None)
        return std::nullopt;
    const qint64 goodsRows = std::max<qint64>(0, listScalar(db, QStringLiteral("select max(rowid) from jxc_goods")));
    const std::vector<CodeRange> ranges = codeRanges(db, goodsRows, parts);
    std::vector<SlowMoverStretch> stretches(ranges.size());
    // Room for a third more than a stretch's share of the goods.
    const size_t share = size_t(goodsRows) / ranges.size() * 4 / 3 + 16;
    Apart::readStretchesAsOne(
        Connections::fileOf(db), ranges.size(),
        [&](size_t i, sqlite3 *on) {
            stretches[i] = SlowMoverStretch();
            stretches[i].read(on, source, c, ranges[i], share);
        },
        cancel, Connections::FileConnection::ListCacheKiB);
    std::vector<Ranked> order;
    quint32 rankOffset = 0;
    for (SlowMoverStretch &s : stretches) {
        if (!s.plain)
            return std::nullopt;
        if (order.empty()) {
            order.swap(s.order);
        } else {
            for (Ranked &r : s.order)
                r.rank += rankOffset;
            order.insert(order.end(), s.order.cbegin(), s.order.cend());
            s.order = {};
        }
        rankOffset += s.codes;
    }
    Cursors::Cursor totals = keptOfCodeRows(db, KeptSideColumns, source, c);
    CallOffCheck check(cancel);
    return slowestRows(db, order, n, check, [&totals](std::string_view code) {
        const KeptSides f = keptOfCode<KeptSides>(totals, code, sideCounted);
        return std::pair{f[0], f[1]};
    });
}

Statement slowMoverStatement(sqlite3 *db, const SalesRanking::Criteria &c)
{
    // Purchases and sales summed in one pass and kept per goods whichever of
    // them it has, so a goods bought but never sold (the slowest) is listed
    // with ratio 0 rather than left out.
    Statement s;
    const QString ratio = Rate.arg(QStringLiteral("(m.cgsl+a.g_kc)"), QStringLiteral("m.xssl"));
    const QString &flags = SlowMoverFlags;
    s.sql = QStringLiteral("select a.g_sn,a.g_name,m.cgsl,m.xssl,a.g_kc,%1 as zzbl from "
                           "(select g_sn,sum(case when gl_flag in ('cj','ct') then gl_sl else 0 end) as cgsl,"
                           "sum(case when gl_flag in ('xs','xt') then gl_sl else 0 end) as xssl from %2 "
                           "where %3 and ")
                .arg(ratio, movementSource(db, flags, c.from, c.to, c.key.isEmpty() && allWarehouses(c.warehouse)), flags)
            + periodCondition(QStringLiteral("gl_kdrq"), c.from, c.to, s.params);
    if (!c.key.isEmpty())
        s.sql += QStringLiteral(" and ") + keyCondition(QString(), c.key, s.params);
    s.sql += warehouseCondition(c.warehouse, s.params);
    s.sql += QStringLiteral(" group by g_sn) m join jxc_goods a on a.g_sn=m.g_sn "
                            "where a.g_jy=0 and a.g_sn<>'00000000' order by zzbl,a.g_sn");
    return s;
}

const GoodsList &slowMoverList()
{
    static const GoodsList list{SlowMoverFlags, SlowMoverKinds, false, keptSlowMovers, mergedSlowMovers,
                                slowMoverStatement, periodSlowMoversFirst};
    return list;
}

}

namespace SlowMovers {

GoodsStatistics::Statement ranking(const SalesRanking::Criteria &c)
{
    return RankingParts::slowMoverStatement(Connections::handleOf(dm().db()), c);
}

QueryResult read(const SalesRanking::Criteria &c, SalesRanking::Path path, const std::atomic<bool> *cancel)
{
    return RankingParts::readList(Connections::handleOf(dm().db()), path, RankingParts::slowMoverList(), c, cancel);
}

SalesRanking::Path pathOf(const SalesRanking::Criteria &c)
{
    return RankingParts::choose(Connections::handleOf(dm().db()), RankingParts::slowMoverList(), c,
                                SalesRanking::ListFile::ofDataModule());
}

SalesRanking::FirstRows firstOf(const SalesRanking::Criteria &c, int n)
{
    return firstOf(c, n, 0);
}

SalesRanking::FirstRows firstOf(const SalesRanking::Criteria &c, int n, int parts)
{
    return RankingParts::firstRowsOf(RankingParts::slowMoverList(), RankingParts::keptSlowMoversFirst, c, n, parts,
                                     SalesRanking::ListFile::ofDataModule());
}

SalesRanking::FirstRows firstOf(const SalesRanking::ListFile &file, const SalesRanking::Criteria &c,
                                const std::atomic<bool> *cancel, int n)
{
    return RankingParts::firstRowsOf(RankingParts::slowMoverList(), RankingParts::keptSlowMoversFirst, c, n, 0, file,
                                     cancel);
}

}
