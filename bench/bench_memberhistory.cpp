// Member history at a shop's size: the consumption page for one month over
// 1,000,000 sale lines, the introducer tree of 100,000 members, and staging
// and importing 10,000 members from a workbook.
// Run: build/bench/bench_memberhistory
#include "benchmain.h"
#include "benchstats.h"
#include "core/datamodule.h"
#include "members/memberhistory.h"
#include "members/memberimport.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

// Seeds a temporary account set, then times three workloads on it in turn. The month query and the
// introducer tree each run seven times on unchanged data. The workbook import runs once and last,
// because the members it adds would otherwise enter the earlier figures. Seeding has to wait until
// TempAccountSet reports ok, since its SQL goes through dm(). A short result or a failed step ends
// the run with exit code 1.
const int MemberCount = qEnvironmentVariableIntValue("BENCH_SCALE") ? 1000 : 100000;
// Follows MemberCount, so any nonzero integer in BENCH_SCALE shrinks both to 1,000; unset, 0 or
// text leaves 100,000.
const int Documents = MemberCount; // ten lines each, over a year

QString memberSn(int i) { return QString::number(300000 + i); }

void memberhistorySeed()
{
    // One transaction spans about 1.2 million inserts; without it each would be committed on its
    // own.
    Transaction tx;
    dm().execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100002','储值优惠',0,1,0,0)");
    dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_kc,g_jy,dw_name,gc_cid,gc_sn) "
                 "values ('30000001','机油','JY',5,8,0,0,'瓶',2,'')");
    QSqlQuery m(dm().db());
    m.prepare("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hy_jm,hl_sn,hh_sn,hy_jf,hy_zhje,hy_zje,hy_cs,hy_status) "
              "values (?,?,?,?,'HY','100001','100002',0,0,0,0,1)");
    for (int i = 0; i < MemberCount; ++i) {
        m.addBindValue(memberSn(i));
        // The first ten members have no introducer and form the roots. Member 57 hangs under 5,
        // and 99999 under 9999, 999, 99 and 9, so the tree is five levels deep.
        m.addBindValue(i < 10 ? QString() : memberSn(i / 10));
        m.addBindValue(QStringLiteral("HY%1").arg(i));
        m.addBindValue(QStringLiteral("会员%1").arg(i));
        m.exec();
    }
    QSqlQuery h(dm().db());
    h.prepare("insert into jxc_lsxsd (gl_djh,hy_sn,ls_xsrq,pos_zffs) values (?,?,?,1)");
    QSqlQuery l(dm().db());
    l.prepare("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_dzl,ls_zje,a_name) values (?,'30000001',8,1,1,8,'admin')");
    const QDate first(2024, 1, 1);
    for (int d = 0; d < Documents; ++d) {
        const QString no = QStringLiteral("LS%1").arg(d, 8, 10, QLatin1Char('0'));
        h.addBindValue(no);
        h.addBindValue(memberSn(d % MemberCount));
        // Multiplying before dividing keeps the day offset from collapsing to 0. At full size it
        // runs from 0 to 364, about 274 documents a day, so June holds some 8,220 documents or
        // 82,200 lines.
        h.addBindValue(first.addDays(d * 365 / Documents).toString("yyyy-MM-dd") + " 10:00:00");
        h.exec();
        for (int k = 0; k < 10; ++k) {
            l.addBindValue(no);
            l.exec();
        }
    }
    tx.commit();
}

}

QILAN_BENCH_MAIN(bench_memberhistory)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    QElapsedTimer seeding;
    seeding.start();
    memberhistorySeed();
    std::fprintf(stdout, "seeded in %.1f s\n", seeding.elapsed() / 1000.0);
    std::fflush(stdout);

    std::vector<double> month;
    for (int run = 0; run < 7; ++run) {
        Params params;
        QElapsedTimer t;
        t.start();
        const QString sql = Members::MemberHistory::consumptionSql(QDate(2024, 6, 1), QDate(2024, 6, 30), QString(), params);
        const int rows = dm().openQuery(QStringLiteral("Q_Hyxs"), sql, params)->rowCount();
        month.push_back(t.nsecsElapsed() / 1e6);
        // An empty month would make the timing meaningless, so it counts as a failure.
        if (rows == 0)
            return 1;
    }
    std::fflush(stdout);
    printBenchStats("consumption, one month of 1M lines:", month);

    std::vector<double> tree;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer t;
        t.start();
        const auto rows = Members::MemberHistory::tree();
        tree.push_back(t.nsecsElapsed() / 1e6);
        if (rows.size() < MemberCount)
            return 1;
    }
    printBenchStats("introducer tree of 100,000:        ", tree);

    QTemporaryDir dir;
    QList<QVariantList> rows;
    // The serial number keeps names and phones distinct: row 42 gets 13900000042.
    for (int i = 0; i < 10000; ++i)
        rows << QVariantList{QStringLiteral("导入%1").arg(i), i % 2 ? "男" : "女", "1990-01-01", "2024-01-01",
                             QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'))};
    const QString path = dir.filePath("会员信息.xlsx");
    QString error;
    if (!WorkbookWriter::write(path, {WorkbookSheet{"会员信息", {"会员姓名", "性别", "出生日期", "加入日期", "移动电话"}, rows}}, &error))
        return 1;
    Import::Session session(Import::Target::Members);
    Members::MemberImport import(session);
    QElapsedTimer t;
    t.start();
    // Staging needs the opened workbook, and || skips it when opening fails. Writing the file
    // stays outside the timer.
    if (!session.openWorkbook(path).ok || !import.stage(true, true).ok)
        return 1;
    const auto out = import.importRows({"100001", "100002", true, false}, QDate(2024, 3, 15));
    std::fprintf(stdout, "read, stage and import 10,000 rows: %.0f ms (%d imported)\n", t.nsecsElapsed() / 1e6,
                 out.summary.imported);
    return out.ok ? 0 : 1;
}
