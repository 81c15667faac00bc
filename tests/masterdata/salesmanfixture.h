/*
 * Seeds a small fixed ledger in which a query by salesman and period finds both rows to take and
 * rows to leave out. People, partners and goods are written first, then the documents that refer
 * to them by number. Everything goes through dm(), so an account set with these tables must be
 * open before the call. Nothing looks for rows already present, so a second call on the same set
 * would try to insert everything again.
 */
#pragma once
// Two salesmen and the documents they handled: receipts, a purchase return
// and supplier vouchers, a sale, a sales return and a customer voucher, over
// March 2024 and its edges.
#include "core/datamodule.h"

namespace salesmanfixture {

inline void seed()
{
    auto &d = dm();
    d.execSql("insert into jxc_user (u_sn,u_name,u_jm,u_duty,u_tele,u_address,u_note,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) "
              "values ('200001','王业务','WYW','销售主管','13800000000','东街1号','老员工',1,1,0,0,0,0)");
    // This salesman handles one document below, the receipt of 500, which shows up in a list for
    // 200001 only if the handler is ignored.
    d.execSql("insert into jxc_user (u_sn,u_name,u_jm,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('200002','李其他','LQT',1,1,0,0,0,0)");
    d.execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_lxr,ghs_tele,ghs_address,ghs_lwje,ghs_default,ghs_pl,ghs_forbid,ghs_lwje2) "
              "values ('300001','华东配件','赵经理','021-1','上海',0,0,0,0,0)");
    d.execSql("insert into jxc_khxx (kh_sn,kh_name,kh_lxr,kh_tele,kh_address,kh_lwje,kh_default,kh_pl,kh_forbid) "
              "values ('400001','顺达车行','钱老板','010-2','北京',0,0,0,0)");
    d.execSql("insert into jxc_goods (g_sn,g_name,dw_name,g_jy,g_kc) values ('10000001','机油滤芯','个',0,0)");
    d.execSql("insert into jxc_goods (g_sn,g_name,dw_name,g_jy,g_kc) values ('10000002','刹车片','套',0,0)");

    // number, supplier, date, due, paid, handler
    const char *receipts[][6] = {{"CJ240301010001", "300001", "2024-03-01", "100", "60", "200001"},
                                 {"CJ240210010001", "300001", "2024-02-10", "40", "40", "200001"},
                                 {"CJ240302010001", "399999", "2024-03-02", "7", "7", "200001"}, // supplier gone
                                 {"CJ240303010001", "300001", "2024-03-03", "500", "500", "200002"}};
    // For 200001 in March the receipts give 107 due and 67 paid; the February one and the other
    // salesman's stay out. A query that drops receipts without a supplier row gets 100 and 60
    // instead.
    for (auto &r : receipts)
        d.execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name) "
                  "values (?,?,'100001',?,?,?,?,'进货备注','admin')",
                  {r[0], r[1], r[2], r[3], r[4], r[5]});
    // The two lines add up to the receipt's due amount: 10 x 6 + 20 x 2 = 100.
    d.execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name) values ('CJ240301010001','10000001',10,6,60,'admin')");
    d.execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name) values ('CJ240301010001','10000002',20,2,40,'admin')");
    // Returns are stored negative, in the line's quantity as in the amounts, so plain sums net
    // them: 107 received less 30 leaves 77.
    d.execSql("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,u_sn,th_note,a_name) "
              "values ('CT240305010001','300001','100001','2024-03-05',-30,-30,'200001','','admin')");
    d.execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) values ('CT240305010001','10000001',10,-3,-30,'admin')");
    // Dated on the last day of March, so it counts only if the period's end is inclusive.
    d.execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_note,gl_djh,gf_je,u_sn,a_name,ghs_sn) "
              "values ('GF240331010001','2024-03-31','现金',1234.56,'付款','',1234.56,'200001','admin','300001')");
    // One day before March begins, so a March query leaves it out.
    d.execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_note,gl_djh,gf_je,u_sn,a_name,ghs_sn) "
              "values ('GF240229010001','2024-02-29','预存款支付',-10,'','',0,'200001','admin','300001')");
    // The sale carries a time of day after its date.
    d.execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name) "
              "values ('XS240331010001','400001','100001','2024-03-31 18:20:00',200,150,'200001','','admin')");
    // This line alone makes up the 200 due, of which 150 is paid. The next one has price 0: it
    // raises the quantity to 11 and leaves the amount at 200.
    d.execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,a_name) values ('XS240331010001','10000001',20,10,200,1,'admin')");
    d.execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,a_name) values ('XS240331010001','10000002',0,1,0,0,'admin')");
    d.execSql("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,th_note,a_name) "
              "values ('XT240310010001','400001','100001','2024-03-10',-20,-20,'200001','','admin')");
    d.execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) values ('XT240310010001','10000001',20,-1,-20,'admin')");
    // The first day after March, the counterpart of the supplier voucher of 29 February.
    d.execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_note,gl_djh,kf_je,u_sn,a_name,kh_sn) "
              "values ('KF240401010001','2024-04-01','现金',0.5,'','',0.5,'200001','admin','400001')");
}

}
