#pragma once
#include "core/datamodule.h"
#include "core/money.h"

#include <QMap>
#include <QSqlQuery>
#include <QStringList>

// The goods totals against the movement lines they stand for, summed here
// in fixed point: one row per goods code and warehouse (letter case aside),
// "code|warehouse|sale lines|quantity|with one|amount|with one|profit|
// with one|odd|purchase lines|quantity|with one|odd", figures in
// ten-thousandths; those per year the same with "year|" in front, over the
// lines dated from a year's first day to its last day's 23:59:59. Meant for
// lines of at most four places.
namespace GoodsTotalsCheck {

// The year a line's day counts in; 0 for none.
inline int yearOf(const QVariant &day)
{
    if (day.typeId() != QMetaType::QString)
        return 0;
    const QString text = day.toString();
    const QString year = text.left(4);
    for (const QChar ch : year)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return 0;
    if (year.size() != 4 || text < year + QStringLiteral("-01-01") || text > year + QStringLiteral("-12-31 23:59:59"))
        return 0;
    return year.toInt();
}

inline QStringList fresh(bool years = false)
{
    struct Row {
        qint64 v[12] = {};
    };
    QMap<QString, Row> rows;
    QSqlQuery q = dm().openSelect(QStringLiteral("select g_sn,ck_sn,lower(gl_flag),gl_sl,gl_zje,gl_lr,"
                                                 "case when typeof(gl_kdrq)='text' then gl_kdrq end from jxc_goodslist "
                                                 "where g_sn is not null"));
    while (q.next()) {
        const QString flag = q.value(2).toString();
        const bool sale = flag == QLatin1String("xs") || flag == QLatin1String("xt");
        const bool purchase = flag == QLatin1String("cj") || flag == QLatin1String("ct");
        if (!sale && !purchase)
            continue;
        const int year = yearOf(q.value(6));
        if (years && year == 0)
            continue;
        Row &r = rows[(years ? QString::number(year) + QLatin1Char('|') : QString()) + q.value(0).toString().toLower()
                      + QLatin1Char('|') + q.value(1).toString().toLower()];
        const auto add = [&](int at, const QVariant &v) {
            r.v[at] += Money::fromVariant(v).raw();
            r.v[at + 1] += v.isNull() ? 0 : 1;
        };
        if (sale) {
            ++r.v[0];
            add(1, q.value(3));
            add(3, q.value(4));
            add(5, q.value(5));
        } else {
            ++r.v[8];
            add(9, q.value(3));
        }
    }
    QStringList out;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        QStringList cells{it.key()};
        for (qint64 v : it.value().v)
            cells << QString::number(v);
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

inline QStringList kept(bool years = false)
{
    QStringList out;
    QSqlQuery q = dm().openSelect(QStringLiteral("select %1lower(g_sn),lower(ck_sn),xs_n,xs_sl,xs_sln,xs_zje,xs_zjen,"
                                                 "xs_lr,xs_lrn,xs_odd,cg_n,cg_sl,cg_sln,cg_odd from %2")
                                      .arg(years ? QStringLiteral("nf,") : QString(),
                                           years ? QStringLiteral("jxc_spnhz") : QStringLiteral("jxc_spljhz")));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < (years ? 15 : 14); ++i)
            cells << q.value(i).toString();
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

// "" when the totals (over all time and per year) are the lines' sums, else both.
inline QString difference()
{
    for (bool years : {false, true}) {
        const QStringList want = fresh(years), got = kept(years);
        if (want != got)
            return QStringLiteral("kept%1:\n  %2\nfrom the lines:\n  %3")
                .arg(years ? QStringLiteral(" per year") : QString(), got.join(QStringLiteral("\n  ")),
                     want.join(QStringLiteral("\n  ")));
    }
    return {};
}

}
