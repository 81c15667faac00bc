#pragma once
#include "core/datamodule.h"
#include "statistics/salesranking.h"
#include "testsupport.h"

#include <memory>

#include <QMetaType>
#include <QString>

// The ranking criteria travel in data-driven rows of every ranking test.
Q_DECLARE_METATYPE(SalesRanking::Criteria)

// A March of movements for the ranking tests, warehouses W1 一号库 and W2 二号库:
// G1 (class 1001, 10 in stock) bought 20 in W1, sold 6 in W1 to K1, 4 in W2
//    to K2 and 1 in W2 to M9, a party without a customer record;
// G2 (sub-class 100101, 5 in stock) sold 10 and returned 10 in W2;
// G3 (100101, none in stock) bought 4 and returned all 4, sold 2 on the
//    month's last evening with a time of day;
// G4 (1001, 7 in stock) bought 5, never sold;
// the discount goods "00000000" and the disabled G5 each sold once;
// pairs 10/5 and 12/3, whose codes add up alike, each sold once;
// G1 sold again in April. Empty on success, else the statements that failed.
namespace RankingFixture {

inline QString line(const char *flag, const char *rq, const char *goods, double sl, double zje, double lr,
                    const char *party, const char *ck)
{
    const QString sql = QStringLiteral("insert into jxc_goodslist(gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,gl_sl,gl_zje,"
                                       "gl_lr,ghs_sn,ghs_name,ck_sn) values(?,?,?,?,?,?,?,?,?,?,?,?)");
    const QString g = QString::fromLatin1(goods);
    return dm().execSql(sql, {flag, QString::fromLatin1(flag).toUpper() + QLatin1String(rq).left(10), rq, g,
                              QStringLiteral("名") + g, QStringLiteral("JM") + g, sl, zje, lr, party,
                              QStringLiteral("客户") + QLatin1String(party), ck})
                   < 0
               ? sql
               : QString();
}

inline QString seed()
{
    const char *const master[] = {
        "insert into jxc_goodsclass(gc_sn,gc_name,gc_pid,gc_cid) values('1001','轮胎',1,2),('100101','子轮胎',2,3)",
        "insert into jxc_ckxx(ck_sn,ck_name) values('W1','一号库'),('W2','二号库')",
        ("insert into jxc_khxx(kh_sn,kh_name,kt_name,z_name) values('K1','客户K1','A级客户','华北'),"
         "('K2','客户K2','B级客户','华南')"),
    };
    QStringList failed;
    for (const char *sql : master)
        if (dm().execSql(QString::fromUtf8(sql)) < 0)
            failed << QString::fromUtf8(sql);
    // code, class, stock, disabled
    const QList<QVariantList> goods = {{"G1", "1001", 10, 0}, {"G2", "100101", 5, 0}, {"G3", "100101", 0, 0},
                                       {"G4", "1001", 7, 0},  {"G5", "1001", 1, 1},   {"00000000", "1001", 0, 0}};
    for (const QVariantList &g : goods)
        if (dm().execSql("insert into jxc_goods(g_sn,g_name,g_jm,gc_sn,g_kc,g_jy,dw_name,gg_name,ghs_sn) "
                         "values(?,'名'||?,'JM'||?,?,?,?,'个','205/55','100001')",
                         {g[0], g[0], g[0], g[1], g[2], g[3]})
            < 0)
            failed << g[0].toString();
    failed << line("cj", "2026-03-02", "G1", 20, 200, 0, "100001", "W1")
           << line("xs", "2026-03-05 09:00:00", "G1", 6, 60, 18, "K1", "W1")
           << line("xs", "2026-03-07 10:00:00", "G1", 4, 40, 12, "K2", "W2")
           << line("xs", "2026-03-08 11:00:00", "G1", 1, 10, 3, "M9", "W2")
           << line("xs", "2026-03-10 09:00:00", "G2", 10, 100, 20, "K2", "W2")
           << line("xt", "2026-03-11 09:00:00", "G2", -10, -100, -20, "K2", "W2")
           << line("cj", "2026-03-03", "G3", 4, 40, 0, "100001", "W1")
           << line("ct", "2026-03-04", "G3", -4, -40, 0, "100001", "W1")
           << line("xs", "2026-03-31 18:20:05", "G3", 2, 20, 4, "K1", "W1")
           << line("cj", "2026-03-06", "G4", 5, 50, 0, "100001", "W1")
           << line("xs", "2026-03-12 09:00:00", "00000000", -1, -5, -5, "K1", "W1")
           << line("xs", "2026-03-12 09:00:00", "G5", 1, 10, 2, "K1", "W1")
           << line("xs", "2026-03-13 09:00:00", "10", 1, 10, 1, "5", "W1")
           << line("xs", "2026-03-13 09:00:00", "12", 1, 10, 1, "3", "W1")
           << line("xs", "2026-04-01 09:00:00", "G1", 5, 50, 15, "K1", "W1");
    failed.removeAll(QString());
    return failed.join(QLatin1Char('\n'));
}

inline QString open(std::unique_ptr<TempAccountSet> &set)
{
    set = std::make_unique<TempAccountSet>();
    return set->ok() ? seed() : QStringLiteral("account set not opened");
}

}
