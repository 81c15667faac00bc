// Wholesale member accounts at a shop's size: 100,000 members, a million
// wholesale sale lines over a year (with their movement rows). Times the
// member page with a level and the owing filter (first screen, and the
// chosen member's lines under it) and the consumption page for one month
// (first screen and the whole month).
// Run: build/bench/bench_wholesalemembers   (BENCH_SCALE=1: a small set)
#include "benchmain.h"
#include "accounts/wholesalememberqueries.h"
#include "benchstats.h"
#include "core/datamodule.h"
#include "core/pagedquerymodel.h"
#include "core/querymodel.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>
#include <vector>

using namespace WholesaleMemberQueries;

namespace {

// Fills an account set with members and their sales, then times the member and consumption queries
// through models that are reopened for each run. The seed decides what the filters find: level and
// balance follow from a member's index, the date from a document's. BENCH_SCALE counts as set when
// it is a number other than 0; unset or not numeric, it reads as 0 and gives the full size. A
// query that finds nothing ends the program instead of being reported as fast.
const int WholesalemembersMemberCount = qEnvironmentVariableIntValue("BENCH_SCALE") ? 1000 : 100000;
// As many documents as members, so the modulo in the seed gives each member exactly one document.
const int WholesalemembersDocuments = WholesalemembersMemberCount; // ten lines each, over a year

QString wholesalemembersMemberSn(int i) { return QString::number(300000 + i); }

// Writes everything in one transaction through four prepared inserts; columns that are the same in
// each row stand in the SQL as constants, so fewer values are bound.
void wholesalemembersSeed()
{
    Transaction tx;
    dm().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp) values ('100002','批发会员',1,0,99,0)");
    dm().execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100002','储值优惠',0,1,0,0)");
    dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_kc,g_jy,dw_name,gc_cid,gc_sn) "
                 "values ('30000001','机油','JY',5,8,0,0,'瓶',2,'')");
    QSqlQuery m(dm().db());
    m.prepare("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hy_jm,hl_sn,hh_sn,hy_jf,hy_zhje,hy_zje,hy_cs,hy_status) "
              "values (?,'',?,?,'HY',?,'100002',0,?,0,0,1)");
    for (int i = 0; i < WholesalemembersMemberCount; ++i) {
        m.addBindValue(wholesalemembersMemberSn(i));
        m.addBindValue(QStringLiteral("HY%1").arg(i));
        m.addBindValue(QStringLiteral("会员%1").arg(i));
        m.addBindValue(i % 2 ? QStringLiteral("100002") : QStringLiteral("100001"));
        // Every third member is below zero, from -100 to -599, the others lie between 0 and 199.
        // With the level from the line above, the odd multiples of three are both below zero and
        // in level 100002: first index 3 with -103, in total 16,667 of 100,000.
        m.addBindValue(i % 3 == 0 ? -100.0 - i % 500 : double(i % 200));
        m.exec();
    }
    QSqlQuery h(dm().db());
    h.prepare("insert into jxc_lsxsd (gl_djh,hy_sn,ls_xsrq,ls_zt,pos_zffs) values (?,?,?,?,1)");
    QSqlQuery l(dm().db());
    l.prepare("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_dzl,ls_zje,a_name) values (?,'30000001',8,1,1,8,'admin')");
    QSqlQuery g(dm().db());
    g.prepare("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_dj,gl_sl,gl_zje,ghs_sn) "
              "values ('xs',?,?,'30000001','机油',8,1,8,?)");
    const QDate first(2024, 1, 1);
    for (int d = 0; d < WholesalemembersDocuments; ++d) {
        const QString no = QStringLiteral("XS%1").arg(d, 8, 10, QLatin1Char('0'));
        // Spreads the documents evenly in date order: the integer division gives offsets 0 to 364,
        // from 2024-01-01 to 2024-12-30.
        const QString when = first.addDays(d * 365 / WholesalemembersDocuments).toString("yyyy-MM-dd") + " 10:00:00";
        const QString member = wholesalemembersMemberSn(d % WholesalemembersMemberCount);
        h.addBindValue(no);
        h.addBindValue(member);
        h.addBindValue(when);
        // One document in five is marked ls, the other four pf.
        h.addBindValue(d % 5 ? QStringLiteral("pf") : QStringLiteral("ls"));
        h.exec();
        // A sale line and its movement row are written as a pair under the same document number;
        // the movement also carries the time and, in ghs_sn, the member.
        for (int k = 0; k < 10; ++k) {
            l.addBindValue(no);
            l.exec();
            g.addBindValue(no);
            g.addBindValue(when);
            g.addBindValue(member);
            g.exec();
        }
    }
    tx.commit();
}

// Calls run() nine times and keeps each time, the first included. The callback returns false when
// its result is empty, which ends the program with 1. Its rowCount() checks are inside the
// measurement.
template <typename Run>
void wholesalemembersTimeIt(const char *label, Run run)
{
    std::vector<double> ms;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer t;
        t.start();
        if (!run())
            std::exit(1);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    printBenchStats(label, ms);
    std::fflush(stdout);
}

}

QILAN_BENCH_MAIN(bench_wholesalemembers)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    QElapsedTimer seeding;
    seeding.start();
    wholesalemembersSeed();
    std::fprintf(stdout, "seeded in %.1f s\n", seeding.elapsed() / 1000.0);
    std::fflush(stdout);

    const MemberFilter owing{QString(), QStringLiteral("100002"), Owing::Owing, std::nullopt};
    // Shared by the measurements below, so a run replaces the result that the previous one left in
    // the model.
    QueryModel members, consumption;
    wholesalemembersTimeIt("members, level and owing, first screen:", [&] {
        openMembers(members, owing);
        return members.rowCount() > 0;
    });
    PagedQueryModel lines;
    wholesalemembersTimeIt("  the same with the member's lines:      ", [&] {
        openMembers(members, owing);
        // Takes the member in the first row of the list just opened, so the list must be opened
        // before the lines.
        openMemberLines(&lines, members.value(0, "hy_sn").toString());
        return members.rowCount() > 0 && lines.rowCount() > 0;
    });
    wholesalemembersTimeIt("members, level and owing, whole list:   ", [&] {
        openMembersWhole(members, owing);
        return members.rowCount() > 0;
    });
    // Both days are given as June's first and last. At full size 8,220 documents are dated in that
    // month, which makes 82,200 sale lines before any further filter.
    const PeriodFilter june{QDate(2024, 6, 1), QDate(2024, 6, 30), QString()};
    wholesalemembersTimeIt("consumption, one month, first screen:   ", [&] {
        openConsumption(consumption, june);
        return consumption.rowCount() > 0;
    });
    wholesalemembersTimeIt("consumption, one month, whole:          ", [&] {
        openConsumption(consumption, june);
        // Waits for the rest of the month's rows; without it this would measure the same as the
        // first screen above.
        consumption.waitComplete();
        return consumption.rowCount() > 0;
    });
    // Opened once more without timing, in full, so that the counts printed are those of the
    // complete results.
    openMembersWhole(members, owing);
    openConsumption(consumption, june);
    consumption.waitComplete();
    std::fprintf(stdout, "rows: owing members %d, month lines %d\n", members.rowCount(), consumption.rowCount());
    return 0;
}
