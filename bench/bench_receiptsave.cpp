// Saving a 500-line receipt in the receipt window on a copy of the shop-sized
// set (bigset.h): the whole save road below the operator's "是" (checks,
// posting, the next receipt started and shown), beside the same rows written
// by bare prepared statements through the SQLite C API in the same run.
// Run: build/bench/bench_receiptsave [lines]
#include "benchmain.h"
#include "benchopenings.h"
#include "benchstats.h"
#include "bigset.h"
#include "core/session.h"
#include "core/settings.h"
#include "documents/draftdocument.h"
#include "ui/grid.h"
#include "purchasing/ui/cgjh.h"
#include "core/datamodule.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <sqlite3.h>

namespace {

int ReceiptsaveLines = 500;
const int ReceiptsaveRuns = 9;

double msSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// Goods of run r, line i: spread over the whole list, none twice in a receipt.
int goodsOf(int run, int i, int goods) { return int((qint64(run) * 7919 + qint64(i) * 577) % goods); }

// The rows a posting of the receipt writes, by bare statements in one
// transaction: header, lines, movement rows, stock and goods updates.
double bareSave(sqlite3 *db, int run, int goods)
{
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const QByteArray number = "BARE" + QByteArray::number(run);
    sqlite3_stmt *head = nullptr, *line = nullptr, *list = nullptr, *stock = nullptr, *gd = nullptr;
    sqlite3_prepare_v2(db, "insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje) values (?,'100001','100001','2024-12-31',0,0)",
                       -1, &head, nullptr);
    sqlite3_bind_text(head, 1, number.constData(), -1, SQLITE_STATIC);
    sqlite3_step(head);
    sqlite3_prepare_v2(db, "insert into jxc_jhsp (j_sn,g_sn,a_name,jh_dj,jh_sl,jh_zje) values (?,?,'admin',5.37,2,10.74)", -1,
                       &line, nullptr);
    sqlite3_prepare_v2(db, "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,ghs_sn) "
                           "values ('cj',?,'2024-12-31',?,5.37,2,10.74,'100001','100001')",
                       -1, &list, nullptr);
    sqlite3_prepare_v2(db, "update jxc_kcsp set kc_cbj=5.37,kc_sl=kc_sl+2 where ck_sn='100001' and g_sn=?", -1, &stock, nullptr);
    sqlite3_prepare_v2(db, "update jxc_goods set g_pjjj=5.37,g_kc=g_kc+2,g_cgpl=g_cgpl+1,g_scjj=5.37 where g_sn=?", -1, &gd,
                       nullptr);
    for (int i = 0; i < ReceiptsaveLines; ++i) {
        const QByteArray sn = BigSet::goodsSn(goodsOf(run, i, goods)).toUtf8();
        for (sqlite3_stmt *s : {line, list}) {
            sqlite3_bind_text(s, 1, number.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 2, sn.constData(), -1, SQLITE_STATIC);
        }
        for (sqlite3_stmt *s : {stock, gd})
            sqlite3_bind_text(s, 1, sn.constData(), -1, SQLITE_STATIC);
        for (sqlite3_stmt *s : {line, list, stock, gd}) {
            sqlite3_step(s);
            sqlite3_reset(s);
        }
    }
    for (sqlite3_stmt *s : {head, line, list, stock, gd})
        sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return msSince(t);
}

// The runs of the save in the open receipt window: each run puts
// ReceiptsaveLines lines into the receipt, times its save, then the same rows
// written bare. False when a line or a save was refused.
bool receiptsaveRuns(TF_Cgjh *form, sqlite3 *bare, int goods, const QStringList &boxes, std::vector<double> &saves,
                     std::vector<double> &bares)
{
    for (int run = 0; run < ReceiptsaveRuns; ++run) {
        const QString number = form->number();
        {
            Documents::DraftDocument draft(Documents::Kind::PurchaseReceipt);
            draft.resume(number, form->dateCg->date());
            Transaction tx;
            for (int i = 0; i < ReceiptsaveLines; ++i) {
                Documents::DocumentLine l;
                l.goodsSn = BigSet::goodsSn(goodsOf(run, i, goods));
                l.price = Money::fromString(QStringLiteral("5.37"));
                l.quantity = Money::fromInt(2);
                if (const Documents::PostingOutcome added = draft.addLine(l); !added) {
                    std::fprintf(stderr, "line refused: %s\n", qPrintable(added.error));
                    return false;
                }
            }
            tx.commit();
        }
        form->reloadLines(); // paid in full: no settling dialog
        QElapsedTimer t;
        t.start();
        const bool saved = form->save();
        QApplication::processEvents();
        saves.push_back(msSince(t));
        if (!saved || form->number() == number) {
            std::fprintf(stderr, "run %d: the receipt was not saved (%s)\n", run, qPrintable(boxes.join(QStringLiteral(" / "))));
            return false;
        }
        // Both write through the WAL: each starts from a checkpointed set.
        dm().checkpoint();
        bares.push_back(bareSave(bare, run, goods));
        dm().checkpoint();
    }
    return true;
}

} // namespace

QILAN_BENCH_MAIN(bench_receiptsave)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        ReceiptsaveLines = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    BigAccountSet set(BigAccountSet::Mode::Copy);
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    editSession().operatorName = QStringLiteral("admin");
    editSettings().params.autoPrintDoc = false;
    // A purchasing handler for the window to propose, as a shop has one.
    dm().execSql(QStringLiteral("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) select '100002','张采购',1,0,0,0,0,0 "
                                "where not exists (select 1 from jxc_user where u_cg=1 and u_name<>'')"));
    const int goods = BigSet::scale().goods;
    sqlite3 *bare = nullptr;
    sqlite3_open_v2(set.dbPath().toUtf8().constData(), &bare, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(bare, 5000);
    sqlite3_exec(bare, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);

    // The confirmation box is answered "是" as soon as it shows.
    QTimer answer;
    answer.setInterval(1);
    QStringList boxes;
    QObject::connect(&answer, &QTimer::timeout, [&boxes] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->button(box->buttons().contains(box->button(QMessageBox::Yes)) ? QMessageBox::Yes : QMessageBox::Ok)->click();
        }
    });
    answer.start();

    // The receipt window opened through its entry; the runs save in it.
    std::vector<double> saves, bares;
    bool ran = false;
    whileBenchOpen<TF_Cgjh>([] { TF_Cgjh::open(nullptr); }, [&](TF_Cgjh *form) {
        QApplication::processEvents();
        ran = receiptsaveRuns(form, bare, goods, boxes, saves, bares);
    });
    if (!ran) {
        sqlite3_close(bare);
        return 1;
    }
    const BenchStats s = benchStats(saves);
    const double b = benchStats(bares).median;
    std::printf("receipt window save of %d lines (with the next receipt started): median %.1f ms (min %.1f, max %.1f)\n",
                ReceiptsaveLines, s.median, s.min, s.max);
    std::printf("the same rows by bare statements:                               median %.1f ms | ratio %.2f\n", b,
                s.median / b);
    sqlite3_close(bare);
    return 0;
}
