#include "statistics/singlegoodsanalysis.h"

#include "core/datamodule.h"
#include "core/dberror.h"

#include <QSqlQuery>

#include <functional>

namespace SingleGoodsAnalysis {

namespace {

struct Net {
    Money year[2], month[2], day[2]; // [0] quantity, [1] amount
};

// Net sales of all goods, of the class (its sub-classes too) and of the
// item, in the three periods, read in one pass over the year's lines: the
// year is the widest period, and its headers are found through the date
// index as a range of the date text.
void netSales(const QString &goods, const QString &classCode, const QDate &today, Net *all, Net *cls, Net *item)
{
    const QString y = today.toString(QStringLiteral("yyyy"));
    const QString m = today.toString(QStringLiteral("yyyy-MM"));
    const QString d = today.toString(QStringLiteral("yyyy-MM-dd"));
    const QString nextYear = QString::number(today.year() + 1);
    const QString part = QStringLiteral(
        "select h.%1 as rq,x.g_sn as g,%4x.%2_sl as sl,%4x.%2_zje as je from %3 x join %5 h on x.gl_djh=h.gl_djh "
        "where h.%1>=? and h.%1<?");
    // Return lines are stored positive: they count against the sales.
    const QString lines = part.arg(QStringLiteral("ls_xsrq"), QStringLiteral("ls"), QStringLiteral("jxc_lsxssp"),
                                   QString(), QStringLiteral("jxc_lsxsd"))
                          + QStringLiteral(" union all ")
                          + part.arg(QStringLiteral("th_xsrq"), QStringLiteral("th"), QStringLiteral("jxc_xsthsp"),
                                     QStringLiteral("-"), QStringLiteral("jxc_xsthd"));
    const char *const scopes[] = {"1", "c", "i"};
    QString sums;
    Params params;
    for (const char *scope : scopes)
        for (int p = 0; p < 3; ++p)
            for (const char *col : {"sl", "je"}) {
                sums += QStringLiteral("%1coalesce(sum(case when substr(rq,1,%2)=? and %3 then %4 end),0)")
                            .arg(sums.isEmpty() ? QString() : QStringLiteral(","))
                            .arg(p == 0 ? 4 : p == 1 ? 7 : 10)
                            .arg(QLatin1String(scope), QLatin1String(col));
                params << (p == 0 ? y : p == 1 ? m : d);
            }
    params << classCode << goods << y << nextYear << y << nextYear;
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select ") + sums
            + QStringLiteral(" from (select rq,sl,je,g in (select g_sn from jxc_goods where gc_sn like ? || '%') as c,"
                             "g=? as i from (")
            + lines + QStringLiteral("))"),
        params);
    if (!q.next())
        return;
    int i = 0;
    for (Net *n : {all, cls, item})
        for (Money *cell : {&n->year[0], &n->year[1], &n->month[0], &n->month[1], &n->day[0], &n->day[1]})
            *cell = Money::fromVariant(q.value(i++));
}

Money percent(Money part, Money whole)
{
    return whole.isZero() ? Money() : Money::mulDiv(part, Money::fromInt(100), whole).rounded(2);
}

}

QList<Figure> figures(const QString &goods, const QDate &today, QString *error)
{
    try {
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
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        return {};
    }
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
