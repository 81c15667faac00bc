#pragma once
#include "core/datamodule.h"
#include "testsupport.h"

#include <memory>

#include <QString>

// A March of sales lines for the statistics tests: goods G1 (class 1001,
// latest supplier S1) sold 10 and returned 3, G2 (sub-class 100101) sold on
// the month's last evening in another warehouse, G3 (class 201001, whose code
// holds "1001" further in) sold at amount 0, a sale in April and a purchase
// line. Empty on success, else the statement that failed.
namespace GoodsSalesFixture {

inline QString line(const char *flag, const char *djh, const char *rq, const char *goods, double sl, double zje,
                    double lr, const char *party = "H1", const char *ck = "主仓")
{
    const QString sql = QStringLiteral("insert into jxc_goodslist(gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_sl,gl_zje,"
                                       "gl_lr,ghs_sn,ghs_name,ck_name,u_name) values(?,?,?,?,?,?,?,?,?,?,?,?)");
    return dm().execSql(sql, {flag, djh, rq, goods, QStringLiteral("名") + goods, sl, zje, lr, party,
                              QStringLiteral("客户") + party, ck, QStringLiteral("张三")}) < 0
               ? sql
               : QString();
}

inline QString seed()
{
    QStringList failed;
    const auto exec = [&](const QString &sql, const Params &p) {
        if (dm().execSql(sql, p) < 0)
            failed << sql;
    };
    exec(QStringLiteral("insert into jxc_ghsxx(ghs_sn,ghs_name) values('S1','甲供货商')"), {});
    const QString cls = QStringLiteral("insert into jxc_goodsclass(gc_sn,gc_name,gc_pid,gc_cid) values(?,?,?,?)");
    exec(cls, {"1001", QStringLiteral("轮胎"), 1, 2});
    exec(cls, {"100101", QStringLiteral("子轮胎"), 2, 3});
    exec(cls, {"201001", QStringLiteral("机油"), 1, 4});
    const QList<QStringList> goods = {{"G1", "1001", "S1"}, {"G2", "100101", ""}, {"G3", "201001", ""}};
    for (const QStringList &g : goods)
        exec(QStringLiteral("insert into jxc_goods(g_sn,g_name,gc_sn,ghs_sn) values(?,?,?,?)"),
             {g[0], QStringLiteral("名") + g[0], g[1], g[2]});
    failed << line("xs", "XS1", "2026-03-05", "G1", 10, 100, 30) << line("xt", "XT1", "2026-03-06", "G1", -3, -30, -9)
           << line("xs", "XS2", "2026-03-31 18:20:05", "G2", 1, 50, 10, "H2", "分仓")
           << line("xs", "XS3", "2026-03-10", "G3", 2, 0, 5) << line("xs", "XS4", "2026-04-01", "G1", 5, 50, 15)
           << line("cj", "CJ1", "2026-03-05", "G1", 20, 80, 0);
    failed.removeAll(QString());
    return failed.join(QLatin1Char('\n'));
}

// Suppliers on top of the month: S1 supplies G1 (bought 20, sent back 5),
// S2 in zone 华东 of type 厂家 is G2's latest supplier (sold, never bought),
// S3 G3's (sold at amount 0), S4 has nothing at all. Empty on success.
inline QString seedSuppliers()
{
    QStringList failed;
    const QString ghs = QStringLiteral("insert into jxc_ghsxx(ghs_sn,ghs_name,z_name,gt_name) values(?,?,?,?)");
    const QList<QStringList> rows = {{"S2", "乙供货商", "华东", "厂家"}, {"S3", "丙供货商", "", ""},
                                     {"S4", "丁供货商", "", ""}};
    for (const QStringList &r : rows)
        if (dm().execSql(ghs, {r[0], r[1], r[2], r[3]}) != 1)
            failed << ghs;
    const QString goods = QStringLiteral("update jxc_goods set ghs_sn=case g_sn when 'G2' then 'S2' when 'G3' then 'S3' "
                                         "end where g_sn in ('G2','G3')");
    if (dm().execSql(goods, {}) != 2)
        failed << goods;
    failed << line("cj", "CJ2", "2026-03-07", "G1", 20, 80, 0, "S1") << line("ct", "CT1", "2026-03-08", "G1", -5, -20, 0, "S1");
    failed.removeAll(QString());
    return failed.join(QLatin1Char('\n'));
}

// Members' documents: M1 (张一) bought two equal lines of G1 at the counter
// and returned one; M10 (李十) bought 2 wholesale; not listed: a document of a
// customer that is no member, the lines of a disabled goods and of the
// discount item (a default row of every account set), an April sale. Empty on success.
inline QString seedMembers()
{
    QStringList failed;
    const auto exec = [&](const QString &sql, const Params &p) {
        if (dm().execSql(sql, p) < 1)
            failed << sql;
    };
    const QString hy = QStringLiteral("insert into jxc_hyxx(hy_sn,hy_bh,hy_name,hy_status) values(?,?,?,1)");
    exec(hy, {"M1", "K001", QStringLiteral("张一")});
    exec(hy, {"M10", "K010", QStringLiteral("李十")});
    exec(QStringLiteral("insert into jxc_goods(g_sn,g_name,g_jy) values('G9','停用',1)"), {});
    const auto doc = [&](bool sale, const char *djh, const char *rq, const char *party, const char *zt, int pay,
                         const QList<const char *> &goods) {
        exec(sale ? QStringLiteral("insert into jxc_lsxsd(gl_djh,ls_xsrq,kh_sn,ls_zt,pos_zffs) values(?,?,?,?,?)")
                  : QStringLiteral("insert into jxc_xsthd(gl_djh,th_xsrq,kh_sn,th_zt,pos_zffs) values(?,?,?,?,?)"),
             {djh, rq, party, zt, pay});
        const double sl = QByteArray(party) == "M10" ? 2 : 1;
        for (const char *g : goods)
            exec(sale ? QStringLiteral("insert into jxc_lsxssp(gl_djh,g_sn,ls_dj,ls_dzl,ls_sl,ls_zje) values(?,?,10,1,?,?)")
                      : QStringLiteral("insert into jxc_xsthsp(gl_djh,g_sn,th_dj,th_dzl,th_sl,th_zje) values(?,?,10,1,?,?)"),
                 {djh, g, sl, sl * 10});
    };
    doc(true, "XS11", "2026-03-05 10:00:00", "M1", "qtxs", 1, {"G1", "G1", "G9", "00000000"});
    doc(true, "XS12", "2026-03-06", "M10", "pf", 2, {"G1"});
    doc(false, "XT11", "2026-03-07 09:30:00", "M1", "qtxs", 6, {"G1"});
    doc(true, "XS13", "2026-03-08", "C9", "pf", 1, {"G1"});
    doc(true, "XS14", "2026-04-01", "M1", "qtxs", 1, {"G1"});
    return failed.join(QLatin1Char('\n'));
}

// A fresh account set holding the month above; empty on success.
inline QString open(std::unique_ptr<TempAccountSet> &set)
{
    set = std::make_unique<TempAccountSet>();
    return set->ok() ? seed() : QStringLiteral("account set not opened");
}

}
