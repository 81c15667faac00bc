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

// One saved document of each of the nine listed kinds, written as their
// postings leave them (returns with negated amounts), on top of
// seedSalesBusiness(): a supplier, a customer and a second warehouse come
// with them. The numbers below; "" or the message.
QString seedNineDocuments();

inline const QString Receipt = QStringLiteral("CJ240501010001");       // 160 due, 100 paid, original "YS-001"
inline const QString PurchaseReturn = QStringLiteral("CT240502010001"); // 300 stored as -300
inline const QString SupplierVoucher = QStringLiteral("GF240503010001"); // 80,000.00 paid
inline const QString Sale = QStringLiteral("XS240504010001");          // 118, remark with quotes, a gift line
inline const QString CustomerReturn = QStringLiteral("XT240505010001"); // 120 stored as -120
inline const QString CustomerVoucher = QStringLiteral("KF240506010001"); // 1,234.50
inline const QString Transfer = QStringLiteral("DB240507010001");      // 4 of 30000001 to 二号仓库
inline const QString Loss = QStringLiteral("BS240508010001");
inline const QString Overflow = QStringLiteral("BY240509010001");
inline const QString Supplier = QStringLiteral("300001");              // 东风配件
inline const QString SecondSupplier = QStringLiteral("300010");        // 配件10号 (seedFinance)

// The money around the nine documents, on top of seedNineDocuments(): the
// sale and the return on the movement list, a sale stamped in the evening of
// the month's last day, expenses and other income (an income and an expense
// type both named "其他"), cash and ten bank accounts in the journal, fixed
// assets, monthly stock accounts and a second supplier. "" or the message.
QString seedFinance();
inline const QString LateSale = QStringLiteral("XS240531010001");      // 2024-05-31 18:00, 200 due, 150 paid
inline const QString Customer = QStringLiteral("400001");              // 顺达汽修

}
