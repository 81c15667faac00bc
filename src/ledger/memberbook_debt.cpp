#include "ledger/memberbook_debt.h"

#include "core/datamodule.h"
#include "ledger/memberbook.h"

#include <QSet>
#include <QSqlQuery>

namespace Ledger {

namespace {

// The stored value's part of a wholesale sale once its received amount goes
// from `received` to `target`. The part read is at most what the sale
// received beyond the money taken with it, as every list reads it
// (sales/salepaidparts.h); a sale of an older set that reopened before the
// part was kept this way starts from that.
Money storedPartAfter(Money received, Money cash, Money stored, Money target, SpreadSource source)
{
    const Money beyondCash = received - cash;
    if (stored > beyondCash)
        stored = beyondCash;
    const Money change = target - received;
    if (!change.isNegative())
        return source == SpreadSource::StoredValue ? stored + change : stored;
    const Money reopened = -change;
    const Money positiveStored = stored.isNegative() ? Money() : stored;
    const Money laterMoney = beyondCash - stored;
    if (source == SpreadSource::StoredValue)
        return stored - (reopened < positiveStored ? reopened : positiveStored);
    // Money given back first; the stored value gives what money does not hold.
    const Money fromMoney = laterMoney.isNegative() ? Money() : (reopened < laterMoney ? reopened : laterMoney);
    return stored - (reopened - fromMoney);
}

}

QString storedValuePartSql(const QString &alias)
{
    return QStringLiteral("(case when %1.ls_zt='qtxs' then coalesce(%1.pos_czk,0) when %1.pos_xj is null then 0 "
                          "else round(min(coalesce(%1.pos_czk,0),%1.ls_sfje-%1.pos_xj),4) end)")
        .arg(alias);
}

QList<SaleSettlement> respreadMemberDebt(const QString &memberSn, bool refuseUncarried, SpreadSource source)
{
    QList<SaleSettlement> changes;
    if (memberSn.trimmed().isEmpty() || memberSn == WalkInMemberSn)
        return changes;
    const Money balance =
        Money::fromVariant(dm().queryScalar(QStringLiteral("select coalesce(hy_zhje,0) from jxc_hyxx where hy_sn=?"), {memberSn}));
    Money debt = balance.isNegative() ? -balance : Money();

    struct Sale {
        QString number;
        Money payable, received, cash, stored;
    };
    auto readSales = [&](const QString &condition) {
        QList<Sale> sales;
        QSqlQuery q = dm().openSelect(
            QStringLiteral("select gl_djh,coalesce(ls_yfje,0),coalesce(ls_sfje,0),coalesce(pos_xj,0),"
                           "coalesce(pos_czk,0) from jxc_lsxsd "
                           "where hy_sn=? and ls_zt='pf' and %1 order by gl_djh desc")
                .arg(condition),
            {memberSn});
        while (q.next())
            sales << Sale{q.value(0).toString(), Money::fromVariant(q.value(1)), Money::fromVariant(q.value(2)),
                          Money::fromVariant(q.value(3)), Money::fromVariant(q.value(4))};
        return sales;
    };
    auto settle = [&](const Sale &s, Money open) {
        const Money target = s.payable - open;
        if (target == s.received)
            return;
        dm().execSql(QStringLiteral("update jxc_lsxsd set ls_sfje=?,pos_czk=? where gl_djh=?"),
                     {target.toVariant(), storedPartAfter(s.received, s.cash, s.stored, target, source).toVariant(),
                      s.number});
        changes << SaleSettlement{s.number, target - s.received};
    };

    // Only the sales that left something unpaid can carry debt, and only
    // those open now can need closing: a member's other sales are not read.
    QSet<QString> carrying;
    if (debt > Money()) {
        for (const Sale &s : readSales(QStringLiteral("round(coalesce(ls_yfje,0)-coalesce(pos_xj,0),4)>0"))) {
            if (!(debt > Money()))
                break;
            const Money rest = s.payable - s.cash;
            const Money open = rest < debt ? rest : debt;
            debt -= open;
            carrying.insert(s.number);
            settle(s, open);
        }
        if (debt > Money() && refuseUncarried)
            throw Refusal(DebtBeyondSalesMessage);
    }
    for (const Sale &s : readSales(QStringLiteral("round(coalesce(ls_yfje,0)-coalesce(ls_sfje,0),4)<>0")))
        if (!carrying.contains(s.number))
            settle(s, Money());
    return changes;
}

}
