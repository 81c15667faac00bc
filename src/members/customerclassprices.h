#pragma once
#include "core/money.h"

#include <QList>
#include <QString>

// What every kind of customer pays for one goods: the ordinary customer and
// each member level, in level order. A special price wins (g_tj for the
// ordinary customer, g_hyj for every level, when not 0); otherwise the
// class's per-item discount (jxc_dxdz), otherwise the level's discount; a
// discount of exactly 1 so found gives way to the goods' own sales discount.
// Computed in memory: nothing is written.
namespace Members::CustomerClassPrices {

struct Row {
    QString levelSn;      // "" for the ordinary customer
    QString levelName;    // "普通顾客" or the level's name
    QString goodsName;
    Money salePrice;      // g_sj
    Money goodsRate;      // g_dzll, 1 when empty
    Money classRate;      // 1, the level's hl_zk; 1 under a special price
    QString itemRateText; // the per-item discount, or "无"
    Money finalRate;
    bool special = false; // "是" / "否"
    Money specialPrice;   // g_tj or g_hyj offered to the class
    Money finalPrice;
};

inline const QString kOrdinaryCustomer = QStringLiteral("普通顾客");

// Empty for an unknown goods. Throws DbError.
QList<Row> rows(const QString &goodsSn);

}
