/*
 * Works out the unit price of a goods at the counter. counterPriceOf loads the stored prices and
 * hands them to counterPrice, which touches no database and falls back to the retail price
 * whenever the special does not apply. The window's ends stay text until then and are read by
 * counterMoment.
 */
#include "sales/counterprice.h"

#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "ledger/memberbook.h"

#include <QSqlQuery>

namespace Sales {

QDateTime counterMoment(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('T'), QLatin1Char(' '));
    // The text must fit a format completely, so one with seconds fails the shorter formats. The
    // last two accept unpadded parts: "2024/5/3" becomes "2024-5-3" and matches "yyyy-M-d", giving
    // midnight.
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy-M-d H:m:s", "yyyy-M-d"}) {
        const QDateTime moment = QDateTime::fromString(t, QLatin1String(format));
        if (moment.isValid())
            return moment;
    }
    return QDateTime();
}

Money counterPrice(const CounterGoodsPrices &g, bool walkIn, const QDateTime &now)
{
    if (!g.special)
        return g.retail;
    if (g.timed) {
        // A window that cannot be read holds at no moment.
        const QDateTime from = counterMoment(g.from), to = counterMoment(g.to);
        if (!from.isValid() || !to.isValid() || now < from || to < now)
            return g.retail;
    }
    const Money chosen = walkIn ? g.specialPrice : g.memberPrice;
    return chosen.isZero() ? g.retail : chosen;
}

CounterGoodsPrices counterGoodsPrices(const QString &goodsSn)
{
    // Should a code occur twice, the row with the lowest id gives the prices.
    QSqlQuery q = dm().openSelect(QStringLiteral("select g_sj,g_tjsp,g_tjqx,g_ks,g_js,g_tj,g_hyj from jxc_goods "
                                                 "where g_sn=? order by id limit 1"),
                                  {goodsSn});
    if (!q.next())
        throw Refusal(QStringLiteral("商品不存在！"));
    CounterGoodsPrices g;
    g.retail = Money::fromVariant(q.value(0));
    g.special = FieldText::isOn(FieldText::text(q.value(1), true));
    g.timed = FieldText::isOn(FieldText::text(q.value(2), true));
    g.from = q.value(3).toString();
    g.to = q.value(4).toString();
    g.specialPrice = Money::fromVariant(q.value(5));
    g.memberPrice = Money::fromVariant(q.value(6));
    return g;
}

Money counterPriceOf(const QString &goodsSn, const QString &memberSn, const QDateTime &now)
{
    return counterPrice(counterGoodsPrices(goodsSn), memberSn == Ledger::WalkInMemberSn, now);
}

}
