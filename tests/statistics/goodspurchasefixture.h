#pragma once
#include "core/datamodule.h"
#include "testsupport.h"

#include <memory>

#include <QString>

// A March of purchase lines for the statistics tests. Goods G1 (class 1001)
// received 20 and returned 5 from S1 甲供货商; G2 (sub-class 100101) bought on
// the bare last day from S10 乙供货商 in warehouse 002 by 李四 and on the 10th
// from S9, a supplier since deleted; G3 (class 201001, whose code holds
// "1001" further in) bought on the month's last evening. Outside: a receipt
// in April and a sale. Empty on success, else the statements that failed.
namespace GoodsPurchaseFixture {

inline QString seed()
{
    QStringList failed;
    const auto exec = [&](const QString &sql, const Params &p) {
        if (dm().execSql(sql, p) < 0)
            failed << sql;
    };
    const QString sup = QStringLiteral("insert into jxc_ghsxx(ghs_sn,ghs_name,ghs_jm) values(?,?,?)");
    exec(sup, {"S1", QStringLiteral("甲供货商"), "JGHS"});
    exec(sup, {"S10", QStringLiteral("乙供货商"), "YGHS"});
    const QString ck = QStringLiteral("insert into jxc_ckxx(ck_sn,ck_name) values(?,?)");
    exec(ck, {"002", QStringLiteral("分仓")});
    exec(QStringLiteral("insert into jxc_user(u_sn,u_name) values('U2','李四')"), {});
    const QString cls = QStringLiteral("insert into jxc_goodsclass(gc_sn,gc_name,gc_pid,gc_cid) values(?,?,?,?)");
    exec(cls, {"1001", QStringLiteral("轮胎"), 1, 2});
    exec(cls, {"100101", QStringLiteral("子轮胎"), 2, 3});
    exec(cls, {"201001", QStringLiteral("机油"), 1, 4});
    for (const QStringList &g : QList<QStringList>{{"G1", "1001"}, {"G2", "100101"}, {"G3", "201001"}})
        exec(QStringLiteral("insert into jxc_goods(g_sn,g_name,gc_sn) values(?,?,?)"),
             {g[0], QStringLiteral("名") + g[0], g[1]});
    const QString line = QStringLiteral(
        "insert into jxc_goodslist(gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_dj,gl_sl,gl_zje,ghs_sn,ghs_name,ck_sn,"
        "ck_name,u_name) values(?,?,?,?,?,10,?,?,?,?,?,?,?)");
    const auto add = [&](const char *flag, const char *djh, const char *rq, const char *goods, double sl, double zje,
                         const char *supplier, const QString &supplierName, const char *ckSn = "100001",
                         const QString &employee = QStringLiteral("张三")) {
        exec(line, {flag, djh, rq, goods, QStringLiteral("名") + QLatin1String(goods), sl, zje, supplier, supplierName,
                    ckSn, ckSn == QLatin1String("002") ? QStringLiteral("分仓") : QStringLiteral("主仓库"),
                    employee});
    };
    // The receipt itself, for viewing it from the list.
    exec(QStringLiteral("insert into jxc_jhd(j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje) "
                        "values('CJ1','S1','100001','2026-03-05',200,200)"), {});
    exec(QStringLiteral("insert into jxc_jhsp(j_sn,g_sn,jh_dj,jh_sl,jh_zje) values('CJ1','G1',10,20,200)"), {});
    add("cj", "CJ1", "2026-03-05", "G1", 20, 200, "S1", QStringLiteral("甲供货商"));
    add("ct", "CT1", "2026-03-06", "G1", -5, -50, "S1", QStringLiteral("甲供货商"));
    add("cj", "CJ2", "2026-03-31", "G2", 4, 80, "S10", QStringLiteral("乙供货商"), "002", QStringLiteral("李四"));
    add("cj", "CJ3", "2026-03-31 18:20:05", "G3", 2, 30, "S10", QStringLiteral("乙供货商"), "100001",
        QStringLiteral("李四"));
    add("cj", "CJ5", "2026-03-10", "G2", 1, 10, "S9", QStringLiteral("丙供货商"));
    add("cj", "CJ4", "2026-04-01", "G1", 7, 70, "S1", QStringLiteral("甲供货商"));
    add("xs", "XS1", "2026-03-07", "G1", 3, 60, "H1", QStringLiteral("客户"));
    return failed.join(QLatin1Char('\n'));
}

// A fresh account set holding the month above; empty on success.
inline QString open(std::unique_ptr<TempAccountSet> &set)
{
    set = std::make_unique<TempAccountSet>();
    return set->ok() ? seed() : QStringLiteral("account set not opened");
}

}
