#pragma once
#include <QString>

// A shop ready to sell, written into the open account set: a salesman,
// member classes (retail, wholesale, wholesale gold), a card type that
// credits stored value for spend, members (two wholesale members with stored
// value under a referrer, a retail member), points settings, a goods class
// and goods with barcodes and stock, one of them at a special price and one
// whose retail price is below its purchase price. Used by the tests of the
// sales windows and services and by scripts/seed-demo; the member windows
// come later, so this is the only way to get such rows meanwhile.
namespace BusinessFixture {

// What the seeded rows are called, for tests that look them up.
inline const QString Salesman = QStringLiteral("100003");            // 李销售
inline const QString WholesaleMember = QStringLiteral("200001");     // 王批发, stored value 50
inline const QString Referrer = QStringLiteral("200002");            // 李推荐
inline const QString TopReferrer = QStringLiteral("200003");         // 赵上级
inline const QString RetailMember = QStringLiteral("200004");        // 陈零售, a class not for wholesale
inline const QString SpecialPriceGoods = QStringLiteral("30000004"); // 特价防冻液
inline const QString BelowCostGoods = QStringLiteral("30000005");    // 清仓轮胎

// Writes the rows in one transaction, loads the points settings into the
// program's values; "" or the message.
QString seedSalesBusiness();

}
