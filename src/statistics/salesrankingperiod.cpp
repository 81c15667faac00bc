#include "statistics/salesranking.h"

#include "core/apartreads.h"
#include "core/datamodule.h"
#include "core/dberror.h"
#include "statistics/salesrankingways.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The first screens of a period's goods lists shorter than all time: the
// period's lines of stretches of code order summed at once, each stretch on
// a connection of its own.
namespace RankingParts {

// A list of a period in one stretch of code order, read on a connection of
// its own: the period's lines of the stretch's codes summed per code, then
// its listed goods in code order from the goods' code index alone (it holds
// the stock), each met with its code's sums and ranked by its figure. Goods
// sharing a code share its sums, as the statements' joins give.
template<int N>
struct PeriodStretch {
    using Sums = std::array<Sum, N>;
    CodeTable codes;
    std::vector<Sums> sums;
    std::vector<Ranked> order; // ranked by the place read, the code order
    quint32 read = 0;          // the goods read

    // The sums a line of the code adds to; nullptr for a NULL code, which
    // joins no goods. Lines read by code come code by code: the code of the
    // line before is not looked up again.
    Sums *at(std::string_view code)
    {
        if (!code.data())
            return nullptr;
        if (m_lastPlace < 0 || code != m_last) {
            m_lastPlace = codes.place(code);
            if (size_t(m_lastPlace) == sums.size())
                sums.emplace_back();
            m_last.assign(code);
        }
        return &sums[size_t(m_lastPlace)];
    }
    // A code's sums; nullptr when no line had it.
    const Sums *of(std::string_view code) const
    {
        const int place = codes.find(code);
        return place < 0 ? nullptr : &sums[size_t(place)];
    }

    // sumLines(range, *this) adds the stretch's lines; figure(sums, stock)
    // gives a goods' figure. With no figure (nullptr) the lines are summed
    // alone and no goods is read.
    template<class SumLines, class Figure>
    void readOn(sqlite3 *db, const CodeRange &range, SumLines sumLines, Figure figure)
    {
        sumLines(db, range, *this);
        if constexpr (std::is_same_v<Figure, std::nullptr_t>)
            return;
        else
            rankGoods(db, range, figure);
    }

private:
    template<class Figure>
    void rankGoods(sqlite3 *db, const CodeRange &range, Figure figure)
    {
        order.reserve(sums.size() + sums.size() / 8);
        for (Cursors::Cursor listed = listedInCodeOrder(db, range); listed.next(); ++read) {
            if (const Sums *s = of(textOf(listed, 0)))
                order.emplace_back(figure(*s, numberOf(listed, 2)), read, listed.whole(1));
        }
    }

    std::string m_last;
    int m_lastPlace = -1;
};

// A period's list of the kinds `flags` read in stretches of code order at
// once (`parts` of them, 0: as codeRanges chooses), as PeriodStretch::readOn
// reads each, sumLines(range, how, stretch) summing a stretch's lines read
// as `how` says. Through the kind and day index every stretch reads each
// line of the period; by code, its own codes' lines of every day: by day
// while the period holds fewer lines than a stretch's share of them all.
// Every listed goods goes into `order`, ranked in code order.
template<int N, class SumLines, class Figure>
std::vector<PeriodStretch<N>> readPeriodStretches(sqlite3 *db, const std::atomic<bool> *cancel,
                                                  const SalesRanking::Criteria &c, const QString &flags, int parts,
                                                  SumLines sumLines, Figure figure, std::vector<Ranked> &order)
{
    const qint64 goodsRows = std::max<qint64>(0, listScalar(db, QStringLiteral("select max(rowid) from jxc_goods")));
    const std::vector<CodeRange> ranges = codeRanges(db, goodsRows, parts);
    const LineRead how = ranges.size() > 1 && periodHolds(db, flags, c.from, c.to, 1, qint64(ranges.size()))
                             ? LineRead::ByCode
                             : LineRead::ByDay;
    std::vector<PeriodStretch<N>> stretches(ranges.size());
    const auto sum = [&](sqlite3 *on, const CodeRange &range, PeriodStretch<N> &s) { sumLines(on, range, how, s); };
    Apart::readStretchesAsOne(
        Connections::fileOf(db), ranges.size(),
        [&](size_t i, sqlite3 *on) {
            stretches[i] = PeriodStretch<N>();
            stretches[i].readOn(on, ranges[i], sum, figure);
        },
        cancel, Connections::FileConnection::ListCacheKiB);
    quint32 rankOffset = 0;
    for (PeriodStretch<N> &s : stretches) {
        for (Ranked &r : s.order)
            r.rank += rankOffset;
        order.insert(order.end(), s.order.cbegin(), s.order.cend());
        s.order = {};
        rankOffset += s.read;
    }
    return stretches;
}

// The sums of a code, from whichever stretch holds it.
template<int N>
const std::array<Sum, N> &sumsOf(const std::vector<PeriodStretch<N>> &stretches, std::string_view code)
{
    for (const PeriodStretch<N> &s : stretches)
        if (const auto *sums = s.of(code))
            return *sums;
    throw Refusal(QStringLiteral("商品已被删除"));
}

// The first n rows of the slow movers of a period shorter than all time
// (no key), and whether they are all of it. The statement groups every line
// of the period and joins every goods before its first row, and a long
// period summed reads every goods; here stretches of code order are read at
// once, and only the rows shown are read whole.
std::optional<std::pair<QueryResult, bool>> periodSlowMoversFirst(sqlite3 *db, const std::atomic<bool> *cancel,
                                                                  const SalesRanking::Criteria &c, int n, int parts)
{
    std::vector<Ranked> order;
    const auto stretches = readPeriodStretches<2>(
        db, cancel, c, SlowMoverFlags, parts,
        [&](sqlite3 *on, const CodeRange &range, LineRead how, PeriodStretch<2> &s) {
            forSlowMoverLines(
                on, c, how,
                [&s](std::string_view code, bool purchase, const Value &quantity) {
                    if (auto *sums = s.at(code))
                        addSide(*sums, purchase, quantity);
                },
                range);
        },
        [](const std::array<Sum, 2> &s, const Value &stock) {
            return unroundedRate(s[1].value(), plus(s[0].value(), stock));
        },
        order);
    CallOffCheck check(cancel);
    return slowestRows(db, order, n, check, [&stretches](std::string_view code) {
        const std::array<Sum, 2> &s = sumsOf(stretches, code);
        return std::pair{s[0].value(), s[1].value()};
    });
}

// The first n rows of the basic ranking of a period shorter than all time
// (no key), and whether they are all of it. The period's lines are summed
// per code in stretches of code order at once; the codes are ordered by
// their quantities, and only the goods of the codes shown are read: the
// period's codes are few beside every goods.
std::optional<std::pair<QueryResult, bool>> periodBasicFirst(sqlite3 *db, const std::atomic<bool> *cancel,
                                                             const SalesRanking::Criteria &c, int n, int parts)
{
    std::vector<Ranked> order;
    const auto stretches = readPeriodStretches<3>(
        db, cancel, c, SaleFlags, parts,
        [&](sqlite3 *on, const CodeRange &range, LineRead how, PeriodStretch<3> &s) {
            forLines(
                on, c, SaleFlags, QStringLiteral("gl_sl,gl_zje,gl_lr"), how,
                [&s](std::string_view code, char side, const Cursors::Cursor &lines) {
                    if (side != 's')
                        return;
                    if (auto *sums = s.at(code))
                        for (int k = 0; k < 3; ++k)
                            (*sums)[size_t(k)].add(numberOf(lines, k + 2));
                },
                range);
        },
        nullptr, order);
    // A code's place: its stretch in the top bits, its place there below.
    constexpr int StretchShift = 32;
    for (size_t i = 0; i < stretches.size(); ++i)
        for (size_t place = 0; place < stretches[i].sums.size(); ++place)
            order.emplace_back(stretches[i].sums[place][0].value(), 0, qint64(i) << StretchShift | qint64(place));
    const auto sumsOf = [&stretches](qint64 id) -> const std::array<Sum, 3> & {
        return stretches[size_t(id >> StretchShift)].sums[size_t(id & 0xffffffff)];
    };
    const auto codeOf = [&stretches](qint64 id) {
        return stretches[size_t(id >> StretchShift)].codes.code(int(id & 0xffffffff));
    };
    const auto byCode = [&codeOf](const Ranked &a, const Ranked &b) { return compareCodes(codeOf(a.id), codeOf(b.id)) < 0; };
    QueryResult out;
    out.fields = basicFields();
    // The goods of each code in turn: most codes are of goods listed, so
    // twice the rows wanted are ordered at a time.
    CodeGoodsRows goods(db);
    CallOffCheck check(cancel);
    size_t next = 0, sorted = 0;
    for (; next < order.size() && out.rowCount() < n; ++next) {
        if (next == sorted) {
            const size_t more = std::max<size_t>(size_t(n) * 2, sorted);
            orderNext(order, sorted, more, check, [](int cmp) { return cmp > 0; }, byCode); // most sold first
            sorted = std::min(order.size(), sorted + more);
        }
        const std::array<Sum, 3> &s = sumsOf(order[next].id);
        goods.append(out, codeOf(order[next].id), s[0].value(), s[1].value(), s[2].value());
    }
    return std::pair{std::move(out), next == order.size()};
}

}
