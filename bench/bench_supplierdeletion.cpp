// Deleting a purchase receipt of 100 lines (or as many as the first argument
// says) with its exact reversal, against running the same statements with
// bare prepared statements in one transaction, both in one run. Each run
// posts the receipt again first (not timed).
// Run: build/bench/bench_supplierdeletion [lines]
#include "benchmain.h"
#include "benchstats.h"
#include "accounts/supplierdocumentdeletion.h"
#include "core/datamodule.h"
#include "core/session.h"
#include "platform/clock.h"
#include "purchasing/receiptposting.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

namespace {

// Times SupplierDocumentDeletion::deleteDocument and bareDeletion on one receipt number that is
// posted afresh before either of them. The seed lays down goods and stock; a round then posts,
// times the service's deletion, posts again and times the bare statements. Both sides need the
// number to be free again afterwards, so a lookup behind the bare side stops the program if the
// header is still there. SupplierdeletionLines has to be final before seeding, since the seed and
// postReceipt both loop over it to reach the same goods codes.
int SupplierdeletionLines = 100;
const int SupplierdeletionRuns = 21;
const QString Number = QStringLiteral("CJ240315010001");

// Pads the index to seven digits behind a 2, so 42 gives 20000042; the seed and the receipt get
// the same code from the same index.
QString supplierdeletionGoodsCode(int i) { return QStringLiteral("2%1").arg(i, 7, 10, QLatin1Char('0')); }

// Sets the operator first, because postReceipt and the timed deletion read it from the session.
// The goods total and the stock row of warehouse 100001 both start at 10, so they agree before the
// first posting. Supplier, warehouse and cash account are not inserted here and have to come with
// the account set.
void supplierdeletionSeed()
{
    editSession().operatorName = QStringLiteral("admin");
    dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100002','张采购',1,0,0,0,0,0)");
    Transaction tx;
    for (int i = 0; i < SupplierdeletionLines; ++i) {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cgpl,g_xspl,g_jy,dw_name,gc_cid,gc_sn) "
                     "values (?,?,'',?,5,8,10,4.5,4.5,0,0,0,'个',2,'')",
                     {supplierdeletionGoodsCode(i), QStringLiteral("商品%1").arg(i), QStringLiteral("69%1").arg(i)});
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (10,4.5,0,?,'100001')", {supplierdeletionGoodsCode(i)});
    }
    tx.commit();
}

bool postReceipt()
{
    Purchasing::Receipt r;
    r.number = Number;
    r.supplierSn = r.warehouseSn = QStringLiteral("100001");
    r.handlerSn = QStringLiteral("100002");
    r.date = QDate(2024, 3, 15);
    r.accountName = QStringLiteral("现金");
    r.operatorName = session().operatorName;
    for (int i = 0; i < SupplierdeletionLines; ++i) {
        const Money p = Money::fromString(QStringLiteral("5.37"));
        const Money q = Money::fromInt(1 + i % 7);
        r.lines.append({supplierdeletionGoodsCode(i), p, q, p * q, QString()});
    }
    // Paid stays 10 short of the payable, so the receipt is not settled in full.
    r.paid = Purchasing::payableOf(r.lines) - Money::fromInt(10);
    r.settleMode = QStringLiteral("yfk");
    const auto res = Purchasing::postReceipt(r);
    if (!res.ok)
        std::fprintf(stderr, "posting failed: %s\n", qPrintable(res.error));
    return res.ok;
}

QSqlQuery supplierdeletionPrepared(const QString &sql)
{
    QSqlQuery q(dm().db());
    q.prepare(sql);
    return q;
}

// Binds by position from 0, so the values must follow the order of the placeholders, and a second
// call on the same query replaces the earlier set. A failed statement is printed and the run goes
// on.
void supplierdeletionRun(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        std::fprintf(stderr, "bare statement failed: %s\n", qPrintable(q.lastQuery()));
}

// The deletion's statements and nothing else: what a hand-written
// reversal of this receipt would run.
void bareDeletion()
{
    Transaction tx;
    QSqlQuery log = supplierdeletionPrepared("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)");
    supplierdeletionRun(log, {QStringLiteral("2024-03-20 09:00:00"), QStringLiteral("admin"), QStringLiteral("删除进货单") + Number});
    QSqlQuery header = supplierdeletionPrepared("select ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje from jxc_jhd where j_sn=?");
    supplierdeletionRun(header, {Number});
    header.next();
    QSqlQuery cash = supplierdeletionPrepared("select xj_kmmc,xj_je from jxc_xjyh where gl_djh=?");
    supplierdeletionRun(cash, {Number});
    QSqlQuery account = supplierdeletionPrepared("update jxc_yhzh set yh_zje=round(yh_zje-?,4) where yh_name=?");
    // The amount is taken off with its sign: an entry of 100 lowers the account by 100, an entry
    // of -100 raises it by 100.
    while (cash.next())
        supplierdeletionRun(account, {cash.value(1), cash.value(0)});
    QSqlQuery lines = supplierdeletionPrepared("select g_sn,jh_sl,jh_zje from jxc_jhsp where j_sn=? order by id");
    supplierdeletionRun(lines, {Number});
    QSqlQuery row = supplierdeletionPrepared("update jxc_kcsp set kc_sl=round(kc_sl-?,4) where ck_sn=? and g_sn=?");
    QSqlQuery total = supplierdeletionPrepared("update jxc_goods set g_kc=round(g_kc-?,4) where g_sn=?");
    QSqlQuery count = supplierdeletionPrepared("update jxc_goods set g_cgpl=g_cgpl-1 where g_sn=?");
    QSqlQuery day = supplierdeletionPrepared("insert into jxc_tempspbd (t_rq,g_sn,g_name,t_cg,t_ct,t_cj,t_xs,t_xt,t_xj,a_name) "
                             "select ?,g_sn,g_name,?,0,0,0,0,0,? from jxc_goods where g_sn=?");
    while (lines.next()) {
        supplierdeletionRun(row, {lines.value(1), QStringLiteral("100001"), lines.value(0)});
        supplierdeletionRun(total, {lines.value(1), lines.value(0)});
        supplierdeletionRun(count, {lines.value(0)});
        // Books the reversal as a negative purchase on the day of the deletion, not of the
        // receipt: a line of 3 adds a row with t_cg -3 dated 2024-03-20. The goods name comes from
        // the select half of the insert.
        supplierdeletionRun(day, {QStringLiteral("2024-03-20"), -lines.value(1).toDouble(), QStringLiteral("admin"), lines.value(0)});
    }
    QSqlQuery supplier = supplierdeletionPrepared("update jxc_ghsxx set ghs_lwje=round(ghs_lwje+?,4) where ghs_sn=?");
    supplierdeletionRun(supplier, {0, QStringLiteral("100001")});
    QSqlQuery drawn = supplierdeletionPrepared("select sum(gf_fkje) from jxc_ghsfk where gl_djh=?");
    supplierdeletionRun(drawn, {Number});
    drawn.next();
    supplierdeletionRun(supplier, {-drawn.value(0).toDouble(), QStringLiteral("100001")});
    QSqlQuery figures = supplierdeletionPrepared("update jxc_tempyyfx set yy_cgsl=round(yy_cgsl-?,4),yy_cgje=round(yy_cgje-?,4) where yy_rq=?");
    supplierdeletionRun(figures, {400, 2000, QStringLiteral("2024-03-15")});
    QSqlQuery month = supplierdeletionPrepared("update jxc_kcjs set js_sl=round(js_sl-?,4),js_zje=round(js_zje-?,4),js_cgsl=round(js_cgsl-?,4),"
                               "js_cgje=round(js_cgje-?,4) where js_rq=? and ck_sn=?");
    supplierdeletionRun(month, {400, 2000, 400, 2000, QStringLiteral("2024-03"), QStringLiteral("100001")});
    // The deletes have to come last, because the cash entries, the goods lines and the sum used
    // above are read from these same tables.
    for (const char *sql : {"delete from jxc_xjyh where gl_djh=?", "delete from jxc_ghsfk where gl_djh=?",
                            "delete from jxc_jhd where j_sn=?", "delete from jxc_jhsp where j_sn=?",
                            "delete from jxc_goodslist where gl_djh=?"}) {
        QSqlQuery d = supplierdeletionPrepared(QString::fromLatin1(sql));
        supplierdeletionRun(d, {Number});
    }
    tx.commit();
}

} // namespace

QILAN_BENCH_MAIN(bench_supplierdeletion)
{
    QCoreApplication app(argc, argv);
    // An argument that is not a number gives 0 from atoi and so becomes 1 line.
    if (argc > 1)
        SupplierdeletionLines = std::max(1, atoi(argv[1]));
    TempAccountSet set;
    if (!set.ok()) {
        std::fprintf(stderr, "no account set\n");
        return 1;
    }
    // Puts the deletion five days after the receipt's date; bareDeletion carries the same day and
    // hour as literals.
    Clock::freezeAt(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
    supplierdeletionSeed();
    std::vector<double> ours, bare;
    for (int i = 0; i < SupplierdeletionRuns; ++i) {
        if (!postReceipt())
            return 1;
        QElapsedTimer t;
        t.start();
        const auto res = SupplierDocumentDeletion::deleteDocument(Number, QStringLiteral("测试"),
                                                                 Documents::PostingContext::forOperator(session().operatorName));
        // Taken before the result is looked at, so neither the posting nor the check counts.
        ours.push_back(t.nsecsElapsed() / 1e6);
        if (!res.ok) {
            std::fprintf(stderr, "deletion failed: %s\n", qPrintable(res.error));
            return 1;
        }
        if (!postReceipt())
            return 1;
        // Restarted after the second posting, which would otherwise be charged to the bare side.
        t.restart();
        bareDeletion();
        bare.push_back(t.nsecsElapsed() / 1e6);
        if (!dm().queryScalar("select j_sn from jxc_jhd where j_sn=?", {Number}).isEmpty()) {
            std::fprintf(stderr, "bare deletion left the receipt\n");
            return 1;
        }
    }
    std::printf("deleting a receipt of %d lines:\n", SupplierdeletionLines);
    printBenchStats("  deletion", ours);
    printBenchStats("  bare    ", bare);
    std::printf("  ratio of medians %.2f\n", benchStats(ours).median / benchStats(bare).median);
    return 0;
}
