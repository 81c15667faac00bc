// The document query on a shop-sized account set (see bigset.h): the big
// set's receipts with returns, vouchers of both sides, sales, customer
// returns, transfers, losses and overflows added to 200,000 headers. Times
// opening the list through the window (its first screen, then every document
// with the footers and the totals per direction in), beside the whole list's
// statement run bare through the SQLite C API; the totals per direction
// counted again alone, the whole list read alone as the window's worker reads
// it (its names put in apart, on two threads) and its rows handed to the
// window (the two parts of the whole), the same read on one thread, the list's
// statement read whole through FastQuery; a keyword
// filter over the list, and preparing the reprint of a sale of 100 lines.
// Run: build/bench/bench_documentquery   (QILAN_BIGSET_SCALE=0.1 for a tenth)
#include "benchmain.h"
#include "benchbare.h"
#include "benchstats.h"
#include "bigset.h"
#include "accounts/documentprint.h"
#include "accounts/ui/documentview.h"
#include "core/datamodule.h"
#include "core/fastquery.h"
#include "core/querymodel.h"
#include "masterdata/ui/directiontotals.h"
#include "statistics/documentquery.h"
#include "ui/grid.h"
#include "ui/report.h"
#include "statistics/ui/djcx.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>

namespace {

constexpr int documentqueryKRuns = 7;

double documentquerySince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// Counters from 500000 up: the big set numbers each day's documents from
// 010001, so an added sale never takes a number it holds.
QString documentqueryNumber(const char *prefix, const QDate &d, int i)
{
    return QString::fromLatin1(prefix) + d.toString(QStringLiteral("yyMMdd")) + QString::number(500000 + i);
}

// As many headers again as the big set has receipts, spread over the other
// eight kinds, each with a remark the keyword can find.
void addHeaders(const BigSet::Scale &s)
{
    const int each = s.receipts / 8;
    Transaction tx;
    for (int i = 0; i < each; ++i) {
        const QDate d = BigSet::receiptDay(i * 8);
        const QString day = d.toString(QStringLiteral("yyyy-MM-dd"));
        const QString note = QStringLiteral("备注%1").arg(i);
        const QString supplier = BigSet::supplierSn(i % s.suppliers);
        dm().execSql("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,u_sn,th_note,a_name) "
                     "values (?,?,'100001',?,-50,-30,'100001',?,'admin')",
                     {documentqueryNumber("CT", d, i), supplier, day, note});
        dm().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_je,gf_note,gl_djh,u_sn,a_name,ghs_sn) "
                     "values (?,?,'现金',200,500,?,'','100001','admin',?)",
                     {documentqueryNumber("GF", d, i), day, note, supplier});
        dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,gl_djh2) "
                     "values (?,'100001','100001','100001',?,100,100,'100001',?,'admin','')",
                     {documentqueryNumber("XS", d, i), day + QStringLiteral(" 10:00:00"), note});
        dm().execSql("insert into jxc_xsthd (gl_djh,kh_sn,hy_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,th_note,a_name) "
                     "values (?,'100001','100001','100001',?,-20,-20,'100001',?,'admin')",
                     {documentqueryNumber("XT", d, i), day, note});
        dm().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_je,kf_note,gl_djh,u_sn,a_name,kh_sn) "
                     "values (?,?,'现金',80,80,?,'','100001','admin','100001')",
                     {documentqueryNumber("KF", d, i), day, note});
        dm().execSql("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,u_sn,db_note,a_name) "
                     "values (?,'100001','100002',?,'100001',?,'admin')",
                     {documentqueryNumber("DB", d, i), day, note});
        dm().execSql("insert into jxc_bsd (gl_djh,ck_sn,bs_bsrq,u_sn,bs_note,a_name) values (?,'100001',?,'100001',?,'admin')",
                     {documentqueryNumber("BS", d, i), day, note});
        dm().execSql("insert into jxc_byd (gl_djh,ck_sn,by_byrq,u_sn,by_note,a_name) values (?,'100001',?,'100001',?,'admin')",
                     {documentqueryNumber("BY", d, i), day, note});
    }
    // A sale of 100 lines for the reprint.
    const QString sale = QStringLiteral("XS241231999999");
    dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name) "
                 "values (?,'100001','100001','100001','2024-12-31 10:00:00',2000,2000,'100001','','admin')",
                 {sale});
    for (int l = 0; l < 100; ++l)
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,a_name) values (?,?,20,1,20,1,'admin')",
                     {sale, BigSet::goodsSn(l * 97 % s.goods)});
    tx.commit();
}

}

QILAN_BENCH_MAIN(bench_documentquery)
{
    QApplication app(argc, argv);
    BigAccountSet set(BigAccountSet::Mode::Copy);
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    QElapsedTimer t;
    t.start();
    addHeaders(BigSet::scale());
    dm().checkpoint(true);
    std::printf("headers added in %.0f ms; medians of %d runs\n", documentquerySince(t), documentqueryKRuns);

    sqlite3 *bare = nullptr;
    sqlite3_open_v2(set.dbPath().toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(bare, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
    TF_Djcx w;
    w.show();
    QApplication::processEvents();
    std::vector<double> first, open, bareList, totals, read, oneThread, statement, shown, filter, reprint;
    int rows = 0, bareRows = 0, oneThreadRows = 0, statementRows = 0, found = 0, lines = 0;
    for (int run = 0; run < documentqueryKRuns; ++run) {
        t.restart();
        w.FormActivate();
        QApplication::processEvents();
        first.push_back(documentquerySince(t));
        qobject_cast<QueryModel *>(w.list()->model()->sourceModel())->waitComplete();
        QApplication::processEvents();
        rows = w.list()->rowCount();
        open.push_back(documentquerySince(t));
        if (w.totals()->text().contains(QStringLiteral("…")))
            std::printf("the totals per direction are not in\n");
        t.restart();
        w.totals()->recount();
        totals.push_back(documentquerySince(t));
        // The whole time split: the worker's read alone, then the same rows
        // handed to the window's model (the grid's reset, its footers and the
        // totals per direction).
        t.restart();
        QueryResult whole = DocumentQuery::readListApart(set.dbPath());
        read.push_back(documentquerySince(t));
        t.restart();
        {
            const Connections::FileConnection connection(set.dbPath());
            oneThreadRows = DocumentQuery::readList(connection.handle()).rowCount();
        }
        oneThread.push_back(documentquerySince(t));
        t.restart();
        statementRows = FastQuery::readFile(set.dbPath(), DocumentQuery::listSql()).rowCount();
        statement.push_back(documentquerySince(t));
        t.restart();
        qobject_cast<QueryModel *>(w.list()->model()->sourceModel())->setResult(std::move(whole));
        QApplication::processEvents();
        shown.push_back(documentquerySince(t));
        t.restart();
        bareRows = bareRead(bare, DocumentQuery::listSql().toUtf8().constData());
        bareList.push_back(documentquerySince(t));

        w.findChild<QLineEdit *>(QStringLiteral("tname"))->setText(QStringLiteral("备注1234"));
        t.restart();
        w.btnSearch3Click();
        QApplication::processEvents();
        found = w.list()->rowCount();
        filter.push_back(documentquerySince(t));

        t.restart();
        const Report r = DocumentPrint::report(DocumentPrint::reprint(QStringLiteral("XS241231999999")));
        lines = r.dataset().rows.size();
        reprint.push_back(documentquerySince(t));
    }
    sqlite3_close(bare);
    std::printf("list of %d documents; totals: %s\n", rows, qPrintable(w.totals()->text()));
    printBenchStats("  open, first screen           ", first);
    printBenchStats("  open (all rows, footer)      ", open);
    std::printf("  bare: the whole list's statement, %d rows\n", bareRows);
    printBenchStats("  bare                         ", bareList);
    printBenchStats("  totals per direction counted ", totals);
    printBenchStats("  the whole list read alone    ", read);
    std::printf("  the same on one thread, %d rows\n", oneThreadRows);
    printBenchStats("  one thread                   ", oneThread);
    std::printf("  the list's statement read whole through FastQuery, %d rows\n", statementRows);
    printBenchStats("  statement read               ", statement);
    printBenchStats("  its rows shown in the window ", shown);
    std::printf("keyword \"备注1234\": %d rows\n", found);
    printBenchStats("  filter                       ", filter);
    std::printf("reprint of a sale of %d lines\n", lines);
    printBenchStats("  prepare                      ", reprint);
    // QILAN_BENCH_SHOTS=folder: the window at 1024x768 with every document
    // in and the sale of 100 lines chosen.
    const QString shots = qEnvironmentVariable("QILAN_BENCH_SHOTS");
    if (!shots.isEmpty()) {
        w.resize(1024, 768);
        w.FormActivate();
        qobject_cast<QueryModel *>(w.list()->model()->sourceModel())->waitComplete();
        QApplication::processEvents();
        w.list()->locate(QStringLiteral("djh"), QStringLiteral("XS241231999999"));
        w.setDjDetail();
        QApplication::processEvents();
        w.grab().save(shots + QStringLiteral("/djcx-all.png"));
    }
    w.close();
    return 0;
}
