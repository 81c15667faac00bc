#pragma once
// The customer accounts of a small shop, all on 2024-03-15 unless said: the
// member 王会员 (200001) is also the customer 王客户; a sale to it part-paid
// (100 due, 60 paid) that a voucher of 30 and a draw of 10 from its advance
// later paid on; a sale with a discount (50 due, 45 paid, 5 written off);
// the return of the discounted sale; an opening receivable of 200 (03-01);
// a voucher spent in full on sales and one with 100 left (03-16); and a sale
// to the member 李推荐 (200002) who has no customer record.
#include "memberworld.h"

#include "documents/ui/programcontext.h"
#include "core/datamodule.h"

namespace customerworld {

using namespace salesfixture;

inline const QString Customer = QStringLiteral("200001");
inline const QString PartPaid = QStringLiteral("XS240315010001");
inline const QString Discounted = QStringLiteral("XS240315010002");
inline const QString MemberOnly = QStringLiteral("XS240315010003");
inline const QString Return = QStringLiteral("XT240315010001");
inline const QString ForSale = QStringLiteral("KF240315010001");
inline const QString Draw = QStringLiteral("KF240315010002");
inline const QString Opening = QStringLiteral("KF240301010001");
inline const QString SpentVoucher = QStringLiteral("KF240316010001");
inline const QString OpenVoucher = QStringLiteral("KF240316010002");

inline void voucher(const QString &number, const QString &date, const char *unallocated, const char *whole,
                    const QString &sale = QString(), const QString &method = QStringLiteral("现金"))
{
    dm().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_je,kf_note,gl_djh,u_sn,a_name,kh_sn) "
                 "values (?,?,?,?,?,'收款',?,'100002','admin',?)",
                 {number, date, method, Money::fromString(QString::fromLatin1(unallocated)).toVariant(),
                  Money::fromString(QString::fromLatin1(whole)).toVariant(), sale, Customer});
}

inline void seed()
{
    dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_forbid) "
                 "values ('200001','王客户','WKH','王先生','13800000001','南京路1号',0)");
    dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (50,5,0,'10000001','100001')");
    auto a = sale({saleLine("10000001", "10", "10")}, "60", QStringLiteral("qk"));
    a.number = PartPaid;
    const auto ra = Sales::postSale(a, programPostingContext());
    QVERIFY2(ra.ok, qPrintable(ra.error));
    auto b = sale({saleLine("10000001", "10", "5")}, "45", QStringLiteral("yh"));
    b.number = Discounted;
    const auto rb = Sales::postSale(b, programPostingContext());
    QVERIFY2(rb.ok, qPrintable(rb.error));
    auto c = sale({saleLine("10000001", "10", "1")}, "10", QString(), QStringLiteral("200002"));
    c.number = MemberOnly;
    const auto rc = Sales::postSale(c, programPostingContext());
    QVERIFY2(rc.ok, qPrintable(rc.error));
    const auto rr = Sales::postSalesReturn(wholeReturnOf(Discounted), programPostingContext());
    QVERIFY2(rr.ok, qPrintable(rr.error));
    voucher(ForSale, QStringLiteral("2024-03-15"), "0", "30", PartPaid);
    dm().execSql("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,xj_kmmc,a_name) "
                 "values ('2024-03-15',?,'客户付款',30,'张销售','王客户','200001','现金','admin')",
                 {ForSale});
    voucher(Draw, QStringLiteral("2024-03-15"), "-10", "0", PartPaid, QStringLiteral("预收款"));
    voucher(Opening, QStringLiteral("2024-03-01"), "-200", "0", QString(), QStringLiteral("期初应收"));
    voucher(SpentVoucher, QStringLiteral("2024-03-16"), "0", "500");
    voucher(OpenVoucher, QStringLiteral("2024-03-16"), "100", "300");
}

}
