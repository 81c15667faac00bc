#include "statistics/singlegoodsanalysis.h"

#include "core/datamodule.h"
#include "core/dberror.h"
#include "core/salesdays.h"

#include <QSqlQuery>

#include <functional>

namespace SingleGoodsAnalysis {

namespace {

struct Net {
    Money year[2], month[2], day[2]; // [0] quantity, [1] amount
};

// The texts a period's dates begin with: year, month, day of today.
struct Periods {
    QString text[3];
};

// The dates that begin with `prefix`, as a range the date indexes answer:
// from the prefix itself up to the prefix with its last character raised.
void prefixRange(const QString &prefix, Params &params)
{
    QString next = prefix;
    next.back() = QChar(next.back().unicode() + 1);
    params << prefix << next;
}

// The sums of `quantity` and `amount` over the year's rows, then over the
// month's and the day's (their ranges bound into params): the six columns
// netOf reads.
QString periodSums(const Periods &p, const QString &quantity, const QString &amount, Params &params)
{
    QString sums = QStringLiteral("coalesce(sum(%1),0),coalesce(sum(%2),0)").arg(quantity, amount);
    for (int i = 1; i < 3; ++i) {
        for (const QString &column : {quantity, amount}) {
            sums += QStringLiteral(",coalesce(sum(case when rq>=? and rq<? then %1 end),0)").arg(column);
            prefixRange(p.text[i], params);
        }
    }
    return sums;
}

// The six figures of the statement's one row, each read by `read`.
Net netOf(QSqlQuery &q, const std::function<Money(const QVariant &)> &read)
{
    Net n;
    Money *cells[3] = {n.year, n.month, n.day};
    if (q.next())
        for (int i = 0; i < 6; ++i)
            cells[i / 2][i % 2] = read(q.value(i));
    return n;
}

// Sale lines, and return lines (stored positive) negated, whose header date
// lies in a range bound as two values, narrowed by `scope` on the line `x`.
QString linesOf(const QString &scope)
{
    const QString part = QStringLiteral("select h.%1 as rq,%4x.%2_sl as sl,%4x.%2_zje as je from %3 x join %5 h "
                                        "on x.gl_djh=h.gl_djh where h.%1>=? and h.%1<?%6");
    return part.arg(QStringLiteral("ls_xsrq"), QStringLiteral("ls"), QStringLiteral("jxc_lsxssp"), QString(),
                    QStringLiteral("jxc_lsxsd"), scope)
           + QStringLiteral(" union all ")
           + part.arg(QStringLiteral("th_xsrq"), QStringLiteral("th"), QStringLiteral("jxc_xsthsp"),
                      QStringLiteral("-"), QStringLiteral("jxc_xsthd"), scope);
}

// Net sales of the lines in a scope for the three periods, the year's lines
// split by period in one statement: for one goods they are found through the
// goods index of the lines.
Net narrowNet(const Periods &p, const QString &scope, const Params &scopeParams)
{
    Params params;
    const QString sums = periodSums(p, QStringLiteral("sl"), QStringLiteral("je"), params);
    for (int side = 0; side < 2; ++side) {
        prefixRange(p.text[0], params);
        params += scopeParams;
    }
    QSqlQuery q = dm().openSelect(QStringLiteral("select ") + sums + QStringLiteral(" from (") + linesOf(scope)
                                      + QLatin1Char(')'),
                                  params);
    return netOf(q, &Money::fromVariant);
}

// Net sales of all goods (`cls` false) or of the classes matching
// `pattern`, for the three periods, from the day summary: a year is a few
// hundred rows per class.
Net summedNet(const Periods &p, bool cls, const QString &pattern)
{
    Params params;
    const QString sums = periodSums(p, QStringLiteral("xs_sl-th_sl"), QStringLiteral("xs_zje-th_zje"), params);
    params << (cls ? 1 : 0) << (cls ? pattern : QString(QLatin1String("")));
    prefixRange(p.text[0], params);
    QSqlQuery q = dm().openSelect(QStringLiteral("select ") + sums
                                      + QStringLiteral(" from jxc_xsrhz where lx=? and gc_sn ")
                                      + (cls ? QStringLiteral("like ?") : QStringLiteral("=?"))
                                      + QStringLiteral(" and rq>=? and rq<?"),
                                  params);
    return netOf(q, [](const QVariant &v) { return Money::fromRaw(v.toLongLong()); });
}

// Net sales of all goods, of the class (its sub-classes too) and of the
// item, in the three periods.
void netSales(const QString &goods, const QString &classCode, const QDate &today, Net *all, Net *cls, Net *item)
{
    const Periods p{{today.toString(QStringLiteral("yyyy")), today.toString(QStringLiteral("yyyy-MM")),
                     today.toString(QStringLiteral("yyyy-MM-dd"))}};
    *item = narrowNet(p, QStringLiteral(" and x.g_sn=?"), {goods});
    const QString pattern = classCode + QLatin1Char('%');
    if (SalesDays::intact(dm())) {
        *all = summedNet(p, false, QString());
        *cls = summedNet(p, true, pattern);
        return;
    }
    // Without the summary (a set that could not be given it), the lines
    // themselves.
    *all = narrowNet(p, QString(), {});
    *cls = narrowNet(p, QStringLiteral(" and x.g_sn in (select g_sn from jxc_goods where gc_sn like ?)"), {pattern});
}

Money percent(Money part, Money whole)
{
    return whole.isZero() ? Money() : Money::mulDiv(part, Money::fromInt(100), whole).rounded(2);
}

}

QList<Figure> figures(const QString &goods, const QDate &today)
{
    const QString classCode = dm().queryScalar(QStringLiteral("select gc_sn from jxc_goods where g_sn=?"), {goods});
    Net all, cls, item;
    netSales(goods, classCode, today, &all, &cls, &item);
    const Money cost = Money::fromVariant(
        dm().queryScalar(QStringLiteral("select kc_cbj from jxc_kcsp where g_sn=? order by id limit 1"), {goods}));
    QList<Figure> out;
    const auto add = [&](int code, const QString &label, const std::function<Money(const Money *, const Money *,
                                                                                     const Money *)> &f) {
        out.append({code, label, f(all.year, cls.year, item.year), f(all.month, cls.month, item.month),
                    f(all.day, cls.day, item.day)});
    };
    using M = const Money *;
    add(5, QStringLiteral("销售数量"), [](M, M, M i) { return i[0]; });
    add(6, QStringLiteral("销售金额(元)"), [](M, M, M i) { return i[1]; });
    add(7, QStringLiteral("销售量占全部商品的百分比(%)"), [](M a, M, M i) { return percent(i[0], a[0]); });
    add(8, QStringLiteral("销售额占全部商品的百分比(%)"), [](M a, M, M i) { return percent(i[1], a[1]); });
    add(9, QStringLiteral("销售量占本类商品的百分比(%)"), [](M, M c, M i) { return percent(i[0], c[0]); });
    add(10, QStringLiteral("销售额占本类商品的百分比(%)"), [](M, M c, M i) { return percent(i[1], c[1]); });
    add(11, QStringLiteral("销售毛利(元)"), [cost](M, M, M i) { return i[1] - i[0] * cost; });
    add(12, QStringLiteral("销售毛利率(%)"), [cost](M, M, M i) { return percent(i[1] - i[0] * cost, i[1]); });
    add(13, QStringLiteral("销售成本(元)"), [cost](M, M, M i) { return i[0] * cost; });
    return out;
}

GoodsStatistics::Statement dayChart(const QString &goods, const QDate &from, const QDate &to)
{
    // One point per day: counter sales carry a time of day after the date.
    return {QStringLiteral("select substr(gl_kdrq,1,10) as kdrq,sum(gl_sl) as sl from jxc_goodslist "
                           "where (gl_flag='xs' or gl_flag='xt') and gl_kdrq>=? and gl_kdrq<=? and g_sn=? "
                           "group by substr(gl_kdrq,1,10) order by 1"),
            {from.toString(QStringLiteral("yyyy-MM-dd")), GoodsStatistics::dayEnd(to), goods}};
}

GoodsStatistics::Statement monthChart(const QString &goods, const QString &fromMonth, const QString &toMonth)
{
    return {QStringLiteral("select substr(gl_kdrq,1,7) as kdrq,sum(gl_sl) as sl from jxc_goodslist "
                           "where (gl_flag='xs' or gl_flag='xt') and substr(gl_kdrq,1,7)>=? "
                           "and substr(gl_kdrq,1,7)<=? and g_sn=? group by substr(gl_kdrq,1,7) order by 1"),
            {fromMonth, toMonth, goods}};
}

}
