#pragma once
// The supplier accounts of a small shop: on 2024-03-15 a receipt part-paid
// and left owing, a receipt settled with a discount, a return of both kinds
// of goods, an opening payable and two vouchers (one spent in full on
// receipts, one with money left), all for 华东配件 (100002); and a sale of
// goods whose last supplier is 华东配件 although 普通供货商 delivered them.
#include "purchaseworld.h"
#include "supplierbooks.h"

#include "masterdata/partnerregister.h"
#include "purchasing/purchasereturn.h"
#include "core/datamodule.h"

namespace accountsworld {

inline const QString Supplier = QStringLiteral("100002");
inline const QString PartPaid = QStringLiteral("CJ240315010001");
inline const QString Discounted = QStringLiteral("CJ240315010002");
inline const QString Return = QStringLiteral("CT240315010001");
inline const QString SpentVoucher = QStringLiteral("GF240316010001");
inline const QString OpenVoucher = QStringLiteral("GF240316010002");

inline void voucher(const QString &number, const char *unallocated, const char *whole, const QString &date)
{
    dm().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_je,gf_note,gl_djh,u_sn,a_name,ghs_sn) "
                 "values (?,?,'现金',?,?,'付款','', '100002','admin',?)",
                 {number, date, Money::fromString(QString::fromLatin1(unallocated)).toVariant(),
                  Money::fromString(QString::fromLatin1(whole)).toVariant(), Supplier});
}

inline void seed()
{
    using namespace purchasefixture;
    // 2 × 50 + 1 × 20 = 120 payable, 60 paid, 60 left owing.
    auto a = receipt({line("10000002", "50", "2"), line("10000003", "20", "1")}, "60");
    QVERIFY(Purchasing::postReceipt(a).ok);
    // 10 × 8 = 80 payable, 70 paid, 10 written off.
    auto b = receipt({line("10000001", "8", "10")}, "70", QStringLiteral("yh"));
    b.number = Discounted;
    QVERIFY(Purchasing::postReceipt(b).ok);
    dm().execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) values (?,'10000002',50,1,50,'admin')",
                 {Return});
    const PurchaseReturn::Doc r = supplierbooks::returnDoc(Return, Money::fromInt(30));
    const auto posted = PurchaseReturn::post(r);
    QVERIFY2(posted.ok, qPrintable(posted.error));
    PartnerRegister::saveSupplierOpeningPayable(Supplier, Money::fromInt(-300), QStringLiteral("期初"));
    dm().execSql("update jxc_ghsfk set gf_fkrq='2024-03-01' where gf_fkfs='期初应付'");
    voucher(SpentVoucher, "0", "500", QStringLiteral("2024-03-16"));
    voucher(OpenVoucher, "200", "500", QStringLiteral("2024-03-16"));
    // Goods 10000003 was bought from 华东配件 but its record names 普通供货商;
    // goods 10000001 names 华东配件.
    dm().execSql("update jxc_goods set ghs_sn='100002' where g_sn='10000001'");
    dm().execSql("update jxc_goods set ghs_sn='100001' where g_sn='10000003'");
    for (const char *g : {"10000001", "10000003"})
        dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_dj,gl_sl,gl_zje,gl_lr,ghs_sn,ghs_name) "
                     "values ('xs','XS240320010001','2024-03-20 10:00:00',?,'',12,3,36,12,'200001','王客户')",
                     {QString::fromLatin1(g)});
}

}
