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

// Net sales of a scope in the three periods; the scope is a condition on the
// lines `x` and the goods `z`, with its one bound value.
Net netSales(const QString &scope, const Params &values, const QDate &today)
{
    const QString y = today.toString(QStringLiteral("yyyy"));
    const QString m = today.toString(QStringLiteral("yyyy-MM"));
    const QString d = today.toString(QStringLiteral("yyyy-MM-dd"));
    const QString part = QStringLiteral(
        "select h.%1 as rq,%6x.%2_sl as sl,%6x.%2_zje as je from %3 x join %4 h on x.gl_djh=h.gl_djh "
        "left join jxc_goods z on x.g_sn=z.g_sn where h.%1 like ? || '%' and %5");
    // Return lines are stored positive: they count against the sales.
    const QString lines = part.arg(QStringLiteral("ls_xsrq"), QStringLiteral("ls"), QStringLiteral("jxc_lsxssp"),
                                   QStringLiteral("jxc_lsxsd"), scope, QString())
                          + QStringLiteral(" union all ")
                          + part.arg(QStringLiteral("th_xsrq"), QStringLiteral("th"), QStringLiteral("jxc_xsthsp"),
                                     QStringLiteral("jxc_xsthd"), scope, QStringLiteral("-"));
    QString sums;
    for (int p = 0; p < 3; ++p)
        for (const char *col : {"sl", "je"})
            sums += QStringLiteral("%1coalesce(sum(case when substr(rq,1,%2)=? then %3 end),0)")
                        .arg(sums.isEmpty() ? QString() : QStringLiteral(","))
                        .arg(p == 0 ? 4 : p == 1 ? 7 : 10)
                        .arg(QLatin1String(col));
    // The year is the widest period, so only the year's lines are read.
    Params params = {y, y, m, m, d, d, y};
    params << values << y << values;
    QSqlQuery q = dm().openSelect(QStringLiteral("select ") + sums + QStringLiteral(" from (") + lines
                                      + QStringLiteral(")"),
                                  params);
    Net n;
    if (q.next()) {
        Money *cells[] = {&n.year[0], &n.year[1], &n.month[0], &n.month[1], &n.day[0], &n.day[1]};
        for (int i = 0; i < 6; ++i)
            *cells[i] = Money::fromVariant(q.value(i));
    }
    return n;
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
        const Net all = netSales(QStringLiteral("1=1"), {}, today);
        const Net cls = netSales(QStringLiteral("z.gc_sn like ? || '%'"), {classCode}, today);
        const Net item = netSales(QStringLiteral("x.g_sn=?"), {goods}, today);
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
