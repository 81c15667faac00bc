#pragma once
// Pieces the supplier account tests share: a payment and a return filled in
// for 华东配件 (100002), and the invariants of the supplier's balance and of
// the cash account (seeded at 10000).
#include "accounts/partypayment.h"
#include "core/money.h"
#include "purchasing/purchasereturn.h"
#include "testsupport.h"

#include <QDate>
#include <QtTest>

namespace supplierbooks {

inline const QString SupplierSn = QStringLiteral("100002");

inline QString moneyText(const QString &sql, const Params &params = {})
{
    return Money::fromString(scalar(sql, params)).toString();
}

// The supplier owes nothing beyond its open documents and vouchers; the
// cash account moved by exactly its journal.
inline void checkInvariants()
{
    QCOMPARE(moneyText("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {SupplierSn}),
             moneyText("select (select coalesce(sum(gf_fkje),0) from jxc_ghsfk where ghs_sn=?)"
                       "-(select coalesce(sum(j_yfje-j_sfje),0) from jxc_jhd where ghs_sn=?)"
                       "-(select coalesce(sum(th_yfje-th_sfje),0) from jxc_thd where ghs_sn=?)",
                       {SupplierSn, SupplierSn, SupplierSn}));
    QCOMPARE(moneyText("select yh_zje-10000 from jxc_yhzh where yh_name='现金'"),
             moneyText("select coalesce(sum(xj_je),0) from jxc_xjyh where xj_kmmc='现金'"));
}

inline PartyPayment::Request payment(const QString &receipt, const Money &amount, const QString &mode,
                                               const QDate &date, const QString &number)
{
    PartyPayment::Request p;
    p.partySn = SupplierSn;
    p.documentNo = receipt;
    p.amount = amount;
    p.method = QStringLiteral("现金");
    p.accountName = QStringLiteral("现金");
    p.handlerSn = QStringLiteral("100002");
    p.warehouseName = QStringLiteral("主仓库");
    p.date = date;
    p.number = number;
    p.settleMode = mode;

    return p;
}

// A return from the main warehouse on 2024-03-15, refunded into 现金.
inline PurchaseReturn::Doc returnDoc(const QString &number, const Money &refund)
{
    PurchaseReturn::Doc r;
    r.number = number;
    r.supplierSn = SupplierSn;
    r.supplierName = QStringLiteral("华东配件");
    r.warehouseSn = QStringLiteral("100001");
    r.warehouseName = QStringLiteral("主仓库");
    r.handlerSn = QStringLiteral("100002");
    r.handlerName = QStringLiteral("张采购");
    r.date = QDate(2024, 3, 15);
    r.refund = refund;
    r.accountName = QStringLiteral("现金");
    r.operatorName = QStringLiteral("admin");
    return r;
}

}
