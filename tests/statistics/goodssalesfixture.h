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

// A fresh account set holding the month above; empty on success.
inline QString open(std::unique_ptr<TempAccountSet> &set)
{
    set = std::make_unique<TempAccountSet>();
    return set->ok() ? seed() : QStringLiteral("account set not opened");
}

}
