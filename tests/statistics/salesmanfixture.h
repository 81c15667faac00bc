/*
 * Fills a fresh account set with a fixed month of sales, purchases, returns and payment vouchers
 * for tests that report per salesman. open() creates the set and then calls seed(), which writes
 * through the global dm(), so the set has to be open before the first row goes in. A sale,
 * purchase or return is written three times over, as header, goods line and jxc_goodslist
 * movement, and the three must agree. Headers name the salesman by code and movements by name, so
 * both have to match the jxc_user rows. Failures are collected as statement texts and do not stop
 * the seeding.
 */
#pragma once
#include "core/datamodule.h"
#include "testsupport.h"

#include <memory>

#include <QStringList>

// A March 2026 of salesmen's business, written as the postings leave it
// (returns negated in headers and lines):
//  张三 (101, rate 5): sale XS1 1,000 received 600 to 甲客户 in 主仓库, return
//    XT1 100 refunded 100, receipt KF1 200; sale XS3 on 1 April; he bought CJ1
//    (500, paid 300) and returned CT1 300 from 甲供货商, payments GF1 of 0 and
//    GF2 of -80;
//  李四 (102): nothing;
//  王五 (103): sale XS2 on the last evening in 二号仓, 1,000 less a written-off
//    50, to 乙客户; return XT2 300 refunded 300; receipt KF2 -50; he bought CJ2
//    (200) from 乙供货商 into 二号仓 and paid GF4 150;
//  a receipt KF3 and a payment GF3 whose salesman code is on no employee.
// Empty on success, else the statements that failed.
namespace SalesmanFixture {

inline QString seed()
{
    QStringList failed;
    // Only a negative result counts as a failure, and the run goes on, so one call can report
    // several broken statements.
    const auto exec = [&](const char *sql, const Params &p) {
        if (dm().execSql(QString::fromUtf8(sql), p) < 0)
            failed << QString::fromUtf8(sql);
    };
    for (const QVariantList &u : QList<QVariantList>{{"101", "张三", 5}, {"102", "李四", 0}, {"103", "王五", 0}})
        exec("insert into jxc_user(u_sn,u_name,u_tc) values(?,?,?)", u);
    // Only 100002 gets a row here; documents in 100001 carry that warehouse's name in their
    // movements.
    exec("insert into jxc_ckxx(ck_sn,ck_name) values('100002','二号仓')", {});
    exec("insert into jxc_khxx(kh_sn,kh_name,kh_jm) values('K1','甲客户','JKH'),('K2','乙客户','YKH')", {});
    exec("insert into jxc_ghsxx(ghs_sn,ghs_name,ghs_jm) values('S1','甲供货商','JGHS'),('S2','乙供货商','YGHS')", {});
    exec("insert into jxc_goods(g_sn,g_name,dw_name,g_kc,g_bz) values('G1','机油','桶',20,'常备'),('G2','轮胎','条',5,'')",
         {});

    // Callers bind 15 values in column order, skipping a_name, which is fixed between salesman and
    // warehouse. Sales and sales returns put the customer into ghs_sn and ghs_name.
    const char *move = "insert into jxc_goodslist(gl_flag,gl_djh,gl_kdrq,g_sn,g_name,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,"
                       "u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name) values(?,?,?,?,?,?,?,?,?,?,?,'admin',?,?,?,?)";
    // due is what is left after off, while zje is the full line amount, so due + off has to equal
    // zje: XS2 passes 950 and 50 for 1000. The unit price is zje / sl, 1000 / 10 = 100 for XS1, so
    // sl must not be zero. lr reaches the movement only.
    const auto sale = [&](const char *no, const char *day, const char *kh, const char *khName, const char *u,
                          const char *uName, const char *ck, const char *ckName, double due, double paid, double off,
                          const char *g, double sl, double zje, double lr) {
        exec("insert into jxc_lsxsd(gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,u_sn,ls_note,a_name) "
             "values(?,?,?,?,?,?,?,?,'备注','admin')",
             {no, kh, ck, day, due, paid, off, u});
        exec("insert into jxc_lsxssp(gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl) values(?,?,?,?,?,1)",
             {no, g, zje / sl, sl, zje});
        exec(move, {"xs", no, day, g, g, "桶", zje / sl, sl, zje, lr, uName, ck, ckName, kh, khName});
    };
    // amount comes in positive: header and movement store it negated, the jxc_xsthsp row keeps it
    // positive with quantity 1. lr is bound as given, so the caller supplies its sign, -30 for
    // XT1.
    const auto refund = [&](const char *no, const char *day, const char *kh, const char *khName, const char *u,
                            const char *uName, double amount, const char *g, double lr) {
        exec("insert into jxc_xsthd(gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,a_name) "
             "values(?,?,'100001',?,?,?,?,'admin')",
             {no, kh, day, -amount, -amount, u});
        exec("insert into jxc_xsthsp(gl_djh,g_sn,th_dj,th_sl,th_zje) values(?,?,?,1,?)", {no, g, amount, amount});
        exec(move, {"xt", no, day, g, g, "桶", amount, -1, -amount, lr, uName, "100001", "主仓库", kh, khName});
    };
    sale("XS1", "2026-03-05 10:00:00", "K1", "甲客户", "101", "张三", "100001", "主仓库", 1000, 600, 0, "G1", 10, 1000, 300);
    refund("XT1", "2026-03-06 09:00:00", "K1", "甲客户", "101", "张三", 100, "G1", -30);
    sale("XS2", "2026-03-31 18:20:05", "K2", "乙客户", "103", "王五", "100002", "二号仓", 950, 950, 50, "G2", 1, 1000, 100);
    refund("XT2", "2026-03-10 11:00:00", "K2", "乙客户", "103", "王五", 300, "G2", -60);
    // The day after the month ends: a March range that reaches too far shows 500 more for 101.
    sale("XS3", "2026-04-01 08:00:00", "K1", "甲客户", "101", "张三", "100001", "主仓库", 500, 500, 0, "G1", 5, 500, 150);
    const char *receipt = "insert into jxc_khfk(kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_je,u_sn,kh_sn,a_name) "
                          "values(?,?,'现金',?,?,?,?,'admin')";
    exec(receipt, {"KF1", "2026-03-07", 200, 200, "101", "K1"});
    exec(receipt, {"KF2", "2026-03-12", -50, -50, "103", "K2"});
    exec(receipt, {"KF3", "2026-03-13", 70, 70, "999", "K1"});

    // The unit price is due / sl, 500 / 10 = 50 for CJ1, so sl must not be zero. The goods are G1
    // throughout and the movement's profit is 0.
    const auto buy = [&](const char *no, const char *day, const char *ghs, const char *ghsName, const char *u,
                         const char *uName, const char *ck, const char *ckName, double due, double paid, double sl) {
        exec("insert into jxc_jhd(j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name) values(?,?,?,?,?,?,?,'admin')",
             {no, ghs, ck, day, due, paid, u});
        exec("insert into jxc_jhsp(j_sn,g_sn,jh_dj,jh_sl,jh_zje) values(?,'G1',?,?,?)", {no, due / sl, sl, due});
        exec(move, {"cj", no, day, "G1", "G1", "桶", due / sl, sl, due, 0, uName, ck, ckName, ghs, ghsName});
    };
    buy("CJ1", "2026-03-03", "S1", "甲供货商", "101", "张三", "100001", "主仓库", 500, 300, 10);
    buy("CJ2", "2026-03-31", "S2", "乙供货商", "103", "王五", "100002", "二号仓", 200, 200, 4);
    // CT1 follows the signs of refund(): -300 in header and movement, but 6 at 50 = 300 in
    // jxc_thsp.
    exec("insert into jxc_thd(gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,u_sn,a_name) "
         "values('CT1','S1','100001','2026-03-04',-300,-300,'101','admin')",
         {});
    exec("insert into jxc_thsp(gl_djh,g_sn,th_dj,th_sl,th_zje) values('CT1','G1',50,6,300)", {});
    exec(move, {"ct", "CT1", "2026-03-04", "G1", "G1", "桶", 50, -6, -300, 0, "张三", "100001", "主仓库", "S1",
                "甲供货商"});
    const char *payment = "insert into jxc_ghsfk(gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_je,u_sn,ghs_sn,a_name) "
                          "values(?,?,'现金',?,?,?,?,'admin')";
    // A voucher of 0 adds to a count of payments but not to their sum, which for 101 is 0 - 80 =
    // -80.
    exec(payment, {"GF1", "2026-03-08", 0, 0, "101", "S1"});
    exec(payment, {"GF2", "2026-03-09", -80, -80, "101", "S1"});
    exec(payment, {"GF3", "2026-03-10", 100, 100, "999", "S2"});
    exec(payment, {"GF4", "2026-03-11", 150, 150, "103", "S2"});
    return failed.join(QLatin1Char('\n'));
}

// The caller owns the set through the reference, and one it held before is replaced. If the set is
// not ok, nothing is seeded and the returned text is not empty.
inline QString open(std::unique_ptr<TempAccountSet> &set)
{
    set = std::make_unique<TempAccountSet>();
    return set->ok() ? seed() : QStringLiteral("account set not opened");
}

}
