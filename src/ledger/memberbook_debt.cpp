#include "ledger/memberbook_debt.h"

#include "core/datamodule.h"
#include "ledger/memberbook.h"

#include <QSet>
#include <QSqlQuery>

namespace Ledger {

QList<SaleSettlement> respreadMemberDebt(const QString &memberSn, bool refuseUncarried)
{
    QList<SaleSettlement> changes;
    if (memberSn.trimmed().isEmpty() || memberSn == WalkInMemberSn)
        return changes;
    const Money balance =
        Money::fromVariant(dm().queryScalar(QStringLiteral("select coalesce(hy_zhje,0) from jxc_hyxx where hy_sn=?"), {memberSn}));
    Money debt = balance.isNegative() ? -balance : Money();

    struct Sale {
        QString number;
        Money payable, received, cash;
    };
    auto readSales = [&](const QString &condition) {
        QList<Sale> sales;
        QSqlQuery q = dm().openSelect(
            QStringLiteral("select gl_djh,coalesce(ls_yfje,0),coalesce(ls_sfje,0),coalesce(pos_xj,0) from jxc_lsxsd "
                           "where hy_sn=? and ls_zt='pf' and %1 order by gl_djh desc")
                .arg(condition),
            {memberSn});
        while (q.next())
            sales << Sale{q.value(0).toString(), Money::fromVariant(q.value(1)), Money::fromVariant(q.value(2)),
                          Money::fromVariant(q.value(3))};
        return sales;
    };
    auto settle = [&](const Sale &s, Money open) {
        const Money target = s.payable - open;
        if (target == s.received)
            return;
        dm().execSql(QStringLiteral("update jxc_lsxsd set ls_sfje=? where gl_djh=?"), {target.toVariant(), s.number});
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
