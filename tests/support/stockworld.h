#pragma once
// Stock documents start from the seeded business (two warehouses,
// an employee, a few goods) with stock laid in directly.
#include "purchaseworld.h"

#include "core/codes.h"
#include "inventory/stockmoves.h"
#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "core/settings.h"

namespace stockfixture {

using namespace purchasefixture;

const QString Main = QStringLiteral("100001");
const QString Second = QStringLiteral("100002");
const QDate Day(2024, 3, 15);

// A warehouse row of the goods, its total stock raised to match.
inline void lay(const QString &warehouse, const QString &goods, const QString &qty, const QString &cost)
{
    dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,0,?,?)",
                 {Money::fromString(qty).toVariant(), Money::fromString(cost).toVariant(), goods, warehouse});
    dm().execSql("update jxc_goods set g_kc=round(g_kc+?,4) where g_sn=?", {Money::fromString(qty).toVariant(), goods});
}

inline Inventory::StockLine stockLine(const QString &goods, const char *qty)
{
    Inventory::StockLine l;
    l.goodsSn = goods;
    l.quantity = Money::fromString(QString::fromLatin1(qty));
    return l;
}

// A split product or bundle component: its goods, warehouse, quantity and unit cost.
inline Inventory::StockLine placedLine(const QString &goods, const QString &warehouse, const char *qty, const char *cost)
{
    Inventory::StockLine l = stockLine(goods, qty);
    l.warehouseSn = warehouse;
    l.price = Money::fromString(QString::fromLatin1(cost));
    return l;
}

inline void allowNegativeStock(const QString &allowZero, const QString &costMethod)
{
    // As the settings read the columns' text: no value for "".
    SystemParameters &p = editSettings().params;
    p.allowZeroStock = allowZero.isEmpty() ? std::nullopt : std::optional<bool>(FieldText::isOn(allowZero));
    p.costMethod = costMethod.toInt();
}

// One row per statement kind the posting runs on a table.
inline void failureRows(const QList<QPair<const char *, const char *>> &writes)
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("event");
    for (const auto &w : writes)
        QTest::newRow(qPrintable(QString("%1 %2").arg(w.first, w.second))) << QString(w.first) << QString(w.second);
}

class StockFixture : public Fixture {
public:
    void openStock()
    {
        open();
        allowNegativeStock("1", "0");
    }
};

}
