#pragma once
// What a member's kept settlement rows, its sales' parts and its payments'
// allocation rows and money on the card differ in from the rule
// (core/membersettlement.h) run afresh over its documents, "" when nothing:
// the rows, each sale's received, card and payable figures, the allocation
// rows, each payment's money on the card, its write-off rows and what its
// write-off took off its day's profit.
#include "testsupport.h"

#include "core/datamodule.h"
#include "core/membersettlement.h"
#include "ledger/memberdocuments.h"
#include "ledger/opensales.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

// A document as the rule reads it, for comparing two reads of it.
inline QString settlementEventText(const Settlement::Event &e)
{
    return QStringLiteral("%1@%2 sale %3 rest %4 money %5 card %6 debit %7 for %8 off %9/%10 ways %11/%12/%13/%14")
        .arg(e.document, e.day)
        .arg(int(e.sale))
        .arg(e.rest.toString(), e.money.toString(), e.card.toString(), e.debit.toString(), e.forSale,
             e.writeOff.toString(), e.writtenOffNow.toString())
        .arg(int(e.twoWays))
        .arg(e.cardIfPaid.toString(), e.cardIfNot.toString())
        .arg(int(e.cardPaidNow));
}

// What the documents named by their kept rows, read one by one
// (Settlement::readNamed) and as a posting reads the documents after its
// place (from a day on: the day of the middle one of them), differ in from
// the member's documents read whole, "" when nothing: the same documents,
// read alike, in the same order; so every document that moves the balance
// keeps its rows.
inline QString namedReadDifferences(const QString &member, const QList<Settlement::Event> &whole)
{
    QHash<QString, qint64> kept;
    QHash<QString, QString> keptFrom; // each one's first day
    QSqlQuery q =
        dm().openSelect("select js_djh,min(js_xh),min(js_rq) from jxc_hyjs where hy_sn=? group by js_djh", {member});
    while (q.next()) {
        kept.insert(q.value(0).toString(), q.value(1).toLongLong());
        keptFrom.insert(q.value(0).toString(), q.value(2).toString());
    }
    QStringList named, read;
    for (const Settlement::Read &d : Settlement::readNamed(dm(), member, kept, {}))
        named << settlementEventText(d.e);
    for (const Settlement::Event &e : whole)
        read << settlementEventText(e);
    if (named != read)
        return QStringLiteral("read by number %1, read whole %2").arg(named.join(" | "), read.join(" | "));
    if (whole.isEmpty())
        return QString();
    const QString day = whole.at(whole.size() / 2).day;
    QHash<QString, qint64> after;
    for (auto it = kept.constBegin(); it != kept.constEnd(); ++it)
        if (keptFrom.value(it.key()) >= day)
            after.insert(it.key(), it.value());
    QStringList fromDay, wholeFromDay;
    for (const Settlement::Read &d : Settlement::readNamed(dm(), member, after, {}, day))
        fromDay << settlementEventText(d.e);
    for (const Settlement::Event &e : whole)
        if (e.day >= day)
            wholeFromDay << settlementEventText(e);
    return fromDay == wholeFromDay ? QString()
                                   : QStringLiteral("read from %1 %2, read whole %3")
                                         .arg(day, fromDay.join(" | "), wholeFromDay.join(" | "));
}

// What the member's wholesale sales as kept for the settlement order
// (core/opensales.h: every sale with its place and what is open, the open
// ones in the order, and their count and sum) differ in from the sale
// headers, "" when nothing.
inline QString openSalesDifferences(const QString &member)
{
    if (!OpenSales::intact(dm()))
        return QStringLiteral("open sales not kept");
    const auto listed = [&](const QString &sql) {
        QStringList out;
        QSqlQuery q = dm().openSelect(sql, {member});
        while (q.next())
            out << QStringLiteral("%1@%2#%3=%4")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            Money::fromVariant(q.value(3)).toString());
        return out;
    };
    const QString headers = QStringLiteral(
        "select s.gl_djh,coalesce(js.js_rq,substr(s.ls_xsrq,1,10)),coalesce(js.js_xh,0),max(round(ls_yfje-ls_sfje,4),0) "
        "from jxc_lsxsd s left join jxc_hyjs js on js.js_djh=s.gl_djh and js.gl_djh=s.gl_djh and js.js_lx=0 where "
        "s.hy_sn=? and s.ls_zt='pf' %1 order by %2");
    const QString kept = QStringLiteral("select gl_djh,qk_rq,qk_xh,qk_je/10000.0 from jxc_hyqkd where hy_sn=? %1 order by %2");
    QStringList out;
    const QStringList all = listed(headers.arg(QString(), QStringLiteral("1")));
    if (const QStringList k = listed(kept.arg(QString(), QStringLiteral("1"))); k != all)
        out << QStringLiteral("sales kept %1, headers %2").arg(k.join(' '), all.join(' '));
    const QStringList open = listed(headers.arg(QStringLiteral("and round(ls_yfje-ls_sfje,4)>0"), QStringLiteral("2,3,1")));
    if (const QStringList k = listed(kept.arg(QStringLiteral("and qk_je>0"), QStringLiteral("qk_rq,qk_xh,gl_djh"))); k != open)
        out << QStringLiteral("open sales kept %1, headers %2").arg(k.join(' '), open.join(' '));
    Money sum;
    for (const QString &h : open)
        sum += Money::fromString(h.section('=', 1));
    const QString total = QStringLiteral("%1/%2").arg(all.size()).arg(sum.toString());
    const QString keptTotal =
        QStringLiteral("%1/%2")
            .arg(scalar("select coalesce((select qk_n from jxc_hyqkhz where hy_sn=?),0)", {member}))
            .arg(Money::fromRaw(scalar("select coalesce((select qk_je from jxc_hyqkhz where hy_sn=?),0)", {member})
                                    .toLongLong())
                     .toString());
    if (keptTotal != total)
        out << QStringLiteral("totals kept %1, headers %2").arg(keptTotal, total);
    return out.join("; ");
}

inline QString settlementAfreshDifferences(const QString &member)
{
    const QList<Settlement::Event> events = Settlement::documents(dm(), member, true).value(member);
    QHash<QString, Money> cash;
    for (const Settlement::Event &e : events)
        if (e.sale)
            cash.insert(e.document, Money::fromString(scalar("select pos_xj from jxc_lsxsd where gl_djh=?", {e.document})));
    const Settlement::Afresh a = Settlement::runAfresh(
        events, Money::fromString(scalar("select hy_zhje from jxc_hyxx where hy_sn=?", {member})), cash);
    QStringList made, allocated, writtenOff;
    QHash<QString, Money> onCard; // each payment's money put on the card
    for (const Settlement::Event &e : events)
        if (e.money > Money())
            onCard.insert(e.document, Money());
    for (const QList<Settlement::Row> &rows : a.rows)
        for (const Settlement::Row &r : rows)
            if (!r.amount.isZero()) {
                made << QStringLiteral("%1>%2:%3=%4").arg(r.document, r.sale).arg(r.kind).arg(r.amount.toString());
                if (r.kind == Settlement::MoneyRow && !r.sale.isEmpty())
                    allocated << QStringLiteral("%1>%2:%3").arg(r.document, r.sale, r.amount.toString());
                if (r.kind == Settlement::MoneyRow && r.sale.isEmpty())
                    onCard[r.document] += r.amount;
                if (r.kind == Settlement::WriteOffRow)
                    writtenOff << QStringLiteral("%1>%2:%3").arg(r.document, r.sale, r.amount.toString());
            }
    QStringList cardMoney, keptCardMoney;
    for (auto it = onCard.constBegin(); it != onCard.constEnd(); ++it) {
        cardMoney << it.key() + ':' + it.value().toString();
        keptCardMoney << it.key() + ':'
                             + Money::fromString(scalar("select kf_fkje from jxc_khfk where kf_sn=?", {it.key()})).toString();
    }
    cardMoney.sort();
    keptCardMoney.sort();
    QStringList figures;
    for (auto it = a.sales.constBegin(); it != a.sales.constEnd(); ++it)
        figures << QStringLiteral("%1:%2/%3/%4")
                       .arg(it.key(), (it->cash + it->settled).toString(), it->card.toString(),
                            (it->cash + it->rest - it->writtenOff).toString());
    made.sort();
    allocated.sort();
    figures.sort();
    QStringList kept, keptAllocated, keptFigures;
    QSqlQuery q = dm().openSelect("select js_djh,coalesce(gl_djh,''),js_lx,js_je from jxc_hyjs where hy_sn=? and "
                                  "js_je<>0",
                                  {member});
    while (q.next())
        kept << QStringLiteral("%1>%2:%3=%4")
                    .arg(q.value(0).toString(), q.value(1).toString())
                    .arg(q.value(2).toInt())
                    .arg(Money::fromVariant(q.value(3)).toString());
    q = dm().openSelect("select f.fk_sn,f.gl_djh,f.fk_je from jxc_fkmx f join jxc_khfk k on k.kf_sn=f.fk_sn where "
                        "k.hy_sn=? and f.fk_lx<>0 and f.fk_je<>0",
                        {member});
    while (q.next())
        keptAllocated << QStringLiteral("%1>%2:%3").arg(q.value(0).toString(), q.value(1).toString(),
                                                       Money::fromVariant(q.value(2)).toString());
    for (auto it = a.sales.constBegin(); it != a.sales.constEnd(); ++it) {
        q = dm().openSelect("select ls_sfje,pos_czk,ls_yfje from jxc_lsxsd where gl_djh=?", {it.key()});
        if (q.next())
            keptFigures << QStringLiteral("%1:%2/%3/%4")
                               .arg(it.key(), Money::fromVariant(q.value(0)).toString(),
                                    Money::fromVariant(q.value(1)).toString(), Money::fromVariant(q.value(2)).toString());
    }
    // The write-off rows its vouchers keep, on the sales and with no sale,
    // of the write-offs the rule places (one an earlier build fixed on its
    // sales stays there): what the rule takes off, nothing it let go.
    QStringList keptWrittenOff;
    q = dm().openSelect("select f.fk_sn,coalesce(f.gl_djh,''),f.fk_je from jxc_fkmx f join jxc_khfk k on "
                        "k.kf_sn=f.fk_sn where k.hy_sn=? and f.fk_lx=0 and f.fk_je<>0 and exists (select 1 from "
                        "jxc_hyjs j where j.js_djh=f.fk_sn and j.js_lx=4)",
                        {member});
    while (q.next())
        keptWrittenOff << QStringLiteral("%1>%2:%3").arg(q.value(0).toString(), q.value(1).toString(),
                                                        Money::fromVariant(q.value(2)).toString());
    // What the write-offs over a whole debt took off each day's profit: the
    // day's sales less their cost less its profit. On a day of this
    // member's, the rule's for its payments and their vouchers' rows for
    // every other payment (any member's or customer's).
    QHash<QString, Money> offDays;
    const auto dayOf = [](const QString &voucher) {
        return scalar("select coalesce((select substr(min(xj_rq),1,10) from jxc_xjyh where gl_djh=?),"
                      "(select substr(kf_fkrq,1,10) from jxc_khfk where kf_sn=?))",
                      {voucher, voucher});
    };
    QSet<QString> placedHere;
    for (int i = 0; i < a.events.size(); ++i) {
        const Settlement::Event &e = a.events.at(i);
        if (e.writeOff.isZero() || !e.forSale.isEmpty())
            continue;
        placedHere.insert(e.document);
        Money &off = offDays[dayOf(e.document)];
        for (const Settlement::Row &r : a.rows.at(i))
            if (r.kind == Settlement::WriteOffRow)
                off += r.amount;
    }
    QStringList profitOff, keptProfitOff;
    if (!offDays.isEmpty()) {
        q = dm().openSelect("select k.kf_sn,sum(f.fk_je) from jxc_khfk k join jxc_fkmx f on f.fk_sn=k.kf_sn and "
                            "f.fk_lx=0 where coalesce(k.gl_djh,'')='' group by k.kf_sn");
        while (q.next())
            if (!placedHere.contains(q.value(0).toString()))
                if (const auto it = offDays.find(dayOf(q.value(0).toString())); it != offDays.end())
                    *it += Money::fromVariant(q.value(1));
        for (auto it = offDays.constBegin(); it != offDays.constEnd(); ++it) {
            profitOff << it.key() + ':' + it.value().toString();
            keptProfitOff << it.key() + ':'
                                 + Money::fromString(scalar("select coalesce(sum(yy_xsje-yy_xscb-yy_xslr),0) from "
                                                            "jxc_tempyyfx where yy_rq=?",
                                                            {it.key()}))
                                       .toString();
        }
        profitOff.sort();
        keptProfitOff.sort();
    }
    kept.sort();
    keptAllocated.sort();
    keptWrittenOff.sort();
    writtenOff.sort();
    keptFigures.sort();
    // A sale that earns one way if the card paid its rest and another if
    // not keeps the earning of the way the rule found.
    QStringList ways, keptWays;
    for (auto it = a.cardPaid.constBegin(); it != a.cardPaid.constEnd(); ++it) {
        q = dm().openSelect("select jf_je,jf_fxje,jf_kje,jf_kfx,jf_pje,jf_pfx from jxc_djjf where gl_djh=?", {it.key()});
        if (!q.next())
            continue;
        auto at = [&](int c) { return Money::fromVariant(q.value(c)).toString(); };
        ways << QStringLiteral("%1:%2/%3").arg(it.key(), it.value() ? at(2) : at(4), it.value() ? at(3) : at(5));
        keptWays << QStringLiteral("%1:%2/%3").arg(it.key(), at(0), at(1));
    }
    ways.sort();
    keptWays.sort();
    QStringList out;
    if (const QString named = namedReadDifferences(member, events); !named.isEmpty())
        out << named;
    if (const QString open = openSalesDifferences(member); !open.isEmpty())
        out << open;
    if (keptWays != ways)
        out << QStringLiteral("earned %1, afresh %2").arg(keptWays.join(' '), ways.join(' '));
    if (kept != made)
        out << QStringLiteral("rows %1, afresh %2").arg(kept.join(' '), made.join(' '));
    if (keptAllocated != allocated)
        out << QStringLiteral("allocated %1, afresh %2").arg(keptAllocated.join(' '), allocated.join(' '));
    if (keptWrittenOff != writtenOff)
        out << QStringLiteral("written off %1, afresh %2").arg(keptWrittenOff.join(' '), writtenOff.join(' '));
    if (keptProfitOff != profitOff)
        out << QStringLiteral("profit written off %1, afresh %2").arg(keptProfitOff.join(' '), profitOff.join(' '));
    if (keptFigures != figures)
        out << QStringLiteral("sales %1, afresh %2").arg(keptFigures.join(' '), figures.join(' '));
    if (keptCardMoney != cardMoney)
        out << QStringLiteral("on the card %1, afresh %2").arg(keptCardMoney.join(' '), cardMoney.join(' '));
    return out.join("; ");
}

