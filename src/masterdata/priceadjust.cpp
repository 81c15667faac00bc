/*
 * Reads the selling terms of one goods, writes changed terms together with a log line, and works
 * out what each customer class pays for the goods. In the first namespace save() normalises the
 * new terms, loads the stored ones inside the transaction and lets changeText() compare the two.
 * In the second, classes() builds one row per class, taking a pending rate before a stored one.
 * fillScratch() writes those rows to a table keyed by operator, and openScratch() reads them back,
 * so the fill has to come first.
 */
#include "masterdata/priceadjust.h"
#include "documents/smallsave.h"
#include "core/datamodule.h"

#include "core/querymodel.h"
#include "platform/clock.h"

#include <QSqlQuery>
#include <QVariant>

namespace PriceAdjust {

namespace {

const QString kStamp = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// Period bounds written before the format was fixed may lack seconds or the
// leading zero of the hour.
QDateTime readStamp(const QVariant &value)
{
    // The first format that parses wins. "2024-03-05 14:30" fails the formats with seconds and is
    // read by the third as 14:30:00.
    const QString text = value.toString().trimmed();
    for (const char *format : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-dd H:mm"}) {
        const QDateTime t = QDateTime::fromString(text, QString::fromLatin1(format));
        if (t.isValid())
            return t;
    }
    // NULL, blank or unreadable text gives an invalid QDateTime. Two invalid values compare equal,
    // so missing bounds on both sides do not count as a moved period in changeText().
    return {};
}

// A NULL flag converts to 0 and so reads as off.
bool on(const QVariant &bit) { return bit.toInt() != 0; }

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// A sale price going from 10 to 12 gives the name in quotes, then 由"10"调为"12"; with the amounts as
// toString() writes them. The closing semicolon separates it from the next entry.
QString valueEntry(const QString &name, Money before, Money after)
{
    return quoted(name) + QStringLiteral("由") + quoted(before.toString()) + QStringLiteral("调为")
        + quoted(after.toString()) + QLatin1Char(';');
}

QString flagEntry(const QString &before, const QString &after)
{
    return QStringLiteral("由") + quoted(before) + QStringLiteral("调为") + quoted(after) + QLatin1Char(';');
}

QString stateEntry(const QString &state) { return QStringLiteral("调为") + quoted(state) + QLatin1Char(';'); }

}

Money saleRate(const QVariant &stored)
{
    // Only NULL and blank text are replaced by 1. A stored 0 stays 0, and save() refuses that rate
    // if it is passed back unchanged.
    return stored.isNull() || stored.toString().trimmed().isEmpty() ? Money::fromInt(1) : Money::fromVariant(stored);
}

bool load(const QString &goodsSn, Goods *goods)
{
    // The values are read by position below, so the column list and the value(n) indexes have to
    // be changed together.
    QSqlQuery q = dm().openSelect(QStringLiteral("select g_sn,g_name,g_jj,g_sj,g_dzll,g_jy,g_tjsp,g_tj,g_hyj,g_tjqx,g_ks,g_js "
                                                 "from jxc_goods where g_sn=?"),
                                  {goodsSn});
    // On false, *goods keeps whatever the caller had in it.
    if (!q.next())
        return false;
    goods->code = q.value(0).toString();
    goods->name = q.value(1).toString();
    Terms &t = goods->terms;
    t.purchasePrice = Money::fromVariant(q.value(2));
    t.salePrice = Money::fromVariant(q.value(3));
    t.discountRate = saleRate(q.value(4));
    t.stopped = on(q.value(5));
    t.special = on(q.value(6));
    t.specialPrice = Money::fromVariant(q.value(7));
    t.memberPrice = Money::fromVariant(q.value(8));
    t.period = on(q.value(9));
    t.periodFrom = readStamp(q.value(10));
    t.periodTo = readStamp(q.value(11));
    return true;
}

QString stampText(const QDateTime &moment) { return moment.toString(kStamp); }

// Here b is the state before and a the state after. Entries are appended in a fixed order, so one
// save can yield several in one text.
QString changeText(const Terms &b, const Terms &a)
{
    QString text;
    if (a.purchasePrice != b.purchasePrice)
        text += valueEntry(QStringLiteral("预设进价"), b.purchasePrice, a.purchasePrice);
    if (a.salePrice != b.salePrice)
        text += valueEntry(QStringLiteral("预设售价"), b.salePrice, a.salePrice);
    if (a.discountRate != b.discountRate)
        text += valueEntry(QStringLiteral("折扣率"), b.discountRate, a.discountRate);
    if (a.stopped && !b.stopped)
        text += flagEntry(QStringLiteral("使用"), QStringLiteral("停止使用"));
    if (!a.stopped && b.stopped)
        text += flagEntry(QStringLiteral("停止使用"), QStringLiteral("使用"));
    // The two special prices are compared only when the goods is special afterwards. Switching the
    // special state off logs just that state, not the fall of both prices to 0.
    if (a.special) {
        // A goods that becomes special at 8 with a stored price of 0 gets the state entry first
        // and then the change from 0 to 8.
        if (!b.special)
            text += stateEntry(QStringLiteral("特价商品"));
        // Special prices changed on a goods that stays special are logged
        // too: every price change leaves its entry.
        if (a.specialPrice != b.specialPrice)
            text += valueEntry(QStringLiteral("商品特价"), b.specialPrice, a.specialPrice);
        if (a.memberPrice != b.memberPrice)
            text += valueEntry(QStringLiteral("会员价"), b.memberPrice, a.memberPrice);
    } else if (b.special) {
        text += stateEntry(QStringLiteral("非特价商品"));
    }
    // A running period is logged when it is new or when either bound moved, with both new bounds.
    // Ending a period logs the state alone.
    const bool periodMoved = a.periodFrom != b.periodFrom || a.periodTo != b.periodTo;
    if (a.period && (!b.period || periodMoved))
        text += stateEntry(QStringLiteral("有特价期限")) + QStringLiteral("期限从") + quoted(stampText(a.periodFrom))
            + QStringLiteral("至") + quoted(stampText(a.periodTo)) + QLatin1Char('.');
    else if (!a.period && b.period)
        text += stateEntry(QStringLiteral("无特价期限"));
    return text;
}

Documents::PostingOutcome save(const QString &goodsSn, const Terms &after, const QString &operatorName)
{
    // Money() is zero, so a rate of exactly 0 is refused along with negative ones.
    if (after.discountRate <= Money())
        return Documents::PostingOutcome::refused(QStringLiteral("商品折扣必须大于0！"));
    // The refusal needs both prices to be 0 or less: a special price of 8 with a member price of 0
    // passes.
    if (after.special && after.specialPrice <= Money() && after.memberPrice <= Money())
        return Documents::PostingOutcome::refused(QStringLiteral("商品特价不能为0或负数！"));
    // What is stored: no special prices on a goods that is not special, and
    // a period only on one that is.
    Terms t = after;
    // This must run before the period test below: clearing t.period here is what makes that test
    // empty the bounds. The log and the update both use the normalised copy, so they describe the
    // same values.
    if (!t.special) {
        t.specialPrice = Money();
        t.memberPrice = Money();
        t.period = false;
    }
    if (!t.period)
        t.periodFrom = t.periodTo = QDateTime();
    return Documents::saveInOneTransaction([&] {
        Goods stored;
        // The stored terms have to be read before the update, since they are the "before" side of
        // the log entry. Reading them inside the transaction keeps the comparison and the write
        // together.
        if (!load(goodsSn, &stored))
            return Documents::PostingOutcome::refused(QStringLiteral("该商品信息不存在！"));
        const QString change = changeText(stored.terms, t);
        // The values are bound by position, with both special prices ahead of the special flag.
        // Without a period the bounds go in as NULL rather than as the empty text stampText()
        // would give for an invalid time.
        dm().execSql(QStringLiteral("update jxc_goods set g_jj=?,g_sj=?,g_dzll=?,g_jy=?,g_tj=?,g_hyj=?,g_tjsp=?,"
                                    "g_ks=?,g_js=?,g_tjqx=? where g_sn=?"),
                     {t.purchasePrice.toVariant(), t.salePrice.toVariant(), t.discountRate.toVariant(), t.stopped ? 1 : 0,
                      t.specialPrice.toVariant(), t.memberPrice.toVariant(), t.special ? 1 : 0,
                      t.period ? QVariant(stampText(t.periodFrom)) : QVariant(),
                      t.period ? QVariant(stampText(t.periodTo)) : QVariant(), t.period ? 1 : 0, goodsSn});
        // The row is added even when nothing changed; tj_nr is then empty.
        dm().execSql(QStringLiteral("insert into jxc_sptjb (g_sn,tj_rq,tj_nr,a_name) values (?,?,?,?)"),
                     {goodsSn, stampText(Clock::now()), change, operatorName});
        return Documents::PostingOutcome::done(goodsSn);
    });
}

} // namespace PriceAdjust

namespace ItemDiscount {

namespace {

// The per-item rate of a level, when one is stored.
bool storedRate(const QString &goodsSn, const QString &levelSn, Money *rate)
{
    // If a level has several rows for this goods, the one with the lowest id counts.
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select hl_dxzk from jxc_dxdz where ifnull(hl_sn,'')=? and g_sn=? order by id"), {levelSn, goodsSn});
    // *rate is not touched when there is no row, so the caller has to test the result before using
    // it.
    if (!q.next())
        return false;
    *rate = Money::fromVariant(q.value(0));
    return true;
}

ClassRow classRow(const QString &goodsSn, const QString &levelSn, const QString &levelName, Money classRate,
                  Money salePrice, const Pending &pending)
{
    ClassRow r;
    r.levelSn = levelSn;
    r.levelName = levelName;
    r.classRate = classRate;
    // The presence of the key decides, not its value: a pending rate of 0 still replaces the
    // stored one. A pending level needs no query.
    if (pending.contains(levelSn)) {
        r.hasItemRate = true;
        r.itemRate = pending.value(levelSn);
    } else {
        r.hasItemRate = storedRate(goodsSn, levelSn, &r.itemRate);
    }
    // The item rate replaces the class rate; the two are not multiplied. With a sale price of 100,
    // a class rate of 0.9 and an item rate of 0.8 the final price is 80, and without the item rate
    // it is 90.
    r.finalRate = r.hasItemRate ? r.itemRate : classRate;
    r.finalPrice = salePrice * r.finalRate;
    return r;
}

}

// Tests the flag because itemRate holds only its default value when no rate was found.
QString ClassRow::itemRateText() const { return hasItemRate ? itemRate.toString() : QStringLiteral("无"); }

QList<ClassRow> classes(const QString &goodsSn, const Pending &pending)
{
    // The sale price is read once and shared by all rows, so the final prices in one list rest on
    // the same figure.
    const Money salePrice = Money::fromString(dm().queryScalar(QStringLiteral("select g_sj from jxc_goods where g_sn=?"), {goodsSn}));
    QList<ClassRow> rows{classRow(goodsSn, QString(), kOrdinaryCustomers, Money::fromInt(1), salePrice, pending)};
    QSqlQuery q = dm().openSelect(QStringLiteral("select hl_sn,hl_name,hl_zk from jxc_hyfl order by id"));
    while (q.next())
        rows << classRow(goodsSn, q.value(0).toString(), q.value(1).toString(), Money::fromVariant(q.value(2)), salePrice,
                         pending);
    return rows;
}

Documents::PostingOutcome fillScratch(const QString &goodsSn, const QString &operatorName, const Pending &pending)
{
    // Deleting and refilling in one transaction keeps a half-filled list from being stored. Rows
    // are inserted in class order, which scratchSql() restores by sorting on id.
    return Documents::saveInOneTransaction([&] {
        const QList<ClassRow> rows = classes(goodsSn, pending);
        // Only this operator's rows go, so lists prepared by other operators stay in place.
        dm().execSql(QStringLiteral("delete from jxc_sptjtmp where a_name=?"), {operatorName});
        for (const ClassRow &r : rows)
            dm().execSql(QStringLiteral("insert into jxc_sptjtmp (hl_sn,hl_name,sp_dxdz,sp_zk,sp_zzzk,sp_zzdj,a_name) "
                                        "values (?,?,?,?,?,?,?)"),
                         {r.levelSn, r.levelName, r.itemRateText(), r.classRate.toVariant(), r.finalRate.toVariant(),
                          r.finalPrice.toVariant(), operatorName});
        return Documents::PostingOutcome::done(goodsSn);
    });
}

QString scratchSql() { return QStringLiteral("select * from jxc_sptjtmp where a_name=? order by id"); }

void openScratch(QueryModel &into, const QString &operatorName) { into.open(scratchSql(), {operatorName}); }

Documents::PostingOutcome save(const QString &goodsSn, const Pending &rates)
{
    // With nothing to store, the goods must not be marked as having per-item discounts, so this
    // returns before the update of g_dxdz.
    if (rates.isEmpty())
        return Documents::PostingOutcome::done(goodsSn);
    return Documents::saveInOneTransaction([&] {
        for (auto it = rates.cbegin(); it != rates.cend(); ++it) {
            // Deleting first lets one path serve both a new rate and a changed one, and leaves a
            // single row for the level.
            dm().execSql(QStringLiteral("delete from jxc_dxdz where g_sn=? and ifnull(hl_sn,'')=?"), {goodsSn, it.key()});
            dm().execSql(QStringLiteral("insert into jxc_dxdz (g_sn,hl_sn,hl_dxzk) values (?,?,?)"),
                         {goodsSn, it.key(), it.value().toVariant()});
        }
        dm().execSql(QStringLiteral("update jxc_goods set g_dxdz=1 where g_sn=?"), {goodsSn});
        return Documents::PostingOutcome::done(goodsSn);
    });
}

} // namespace ItemDiscount
