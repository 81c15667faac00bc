// Posting a stock transfer of 100 lines between two warehouses, half of the
// goods new to the destination, the month's stock rows already in place;
// against it, in the same run, the same rows written by bare prepared
// statements in one transaction.
// Then a loss report of 100 lines (posted after its confirmation) against
// its rows by bare statements.
// Run: build/bench/bench_transfer
#include "benchmain.h"
#include "benchstats.h"
#include "core/settings.h"
#include "documents/ui/programcontext.h"
#include "core/codes.h"
#include "core/datamodule.h"
#include "core/session.h"
#include "inventory/lossoverflowposting.h"
#include "inventory/transferposting.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times two inventory postings, a transfer and a loss report, each beside hand-written statements
// for the same document. transfer() and loss() build a document from the run's index;
// bareStatements() and bareLoss() write it first under its number with an X added, then the
// posting stores it under the plain number. Both halves share one account set, so the losses work
// on the stock the transfers left behind. The seeded 1000 of each goods outlasts the whole
// program: 21 runs take at most 63 by transfer and 42 by loss.
const int TransferLines = 100;
const int TransferRuns = 21;

QString transferGoodsCode(int i) { return QStringLiteral("2%1").arg(i, 7, 10, QLatin1Char('0')); }

// Gives the source warehouse 100001 a row for each of the 200 goods, while 100002 gets one just
// for the even indexes. Any 100 neighbouring goods therefore hold 50 that are new to the
// destination until a transfer has brought them there. The costs differ, 4.5 against 4.75, so it
// shows which warehouse a cost was read from.
void transferSeed()
{
    editSession().operatorName = QStringLiteral("admin");
    editSettings().params.allowZeroStock = true;
    dm().execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default,ck_pos) values ('100002','二号仓库',0,0)");
    dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100002','张库管',0,0,1,0,0,0)");
    Transaction tx;
    for (int i = 0; i < 200; ++i) {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cgpl,g_xspl,g_jy,dw_name,gc_cid,gc_sn) "
                     "values (?,?,'',?,5,8,1000,4.5,4.5,0,0,0,'个',2,'')",
                     {transferGoodsCode(i), QStringLiteral("商品%1").arg(i), QStringLiteral("69%1").arg(i)});
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (1000,4.5,0,?,'100001')", {transferGoodsCode(i)});
        if (i % 2 == 0)
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (10,4.75,0,?,'100002')", {transferGoodsCode(i)});
    }
    tx.commit();
}

// Takes 100 neighbouring goods out of 200, starting 37 further on in each run and wrapping at the
// end: run 5 starts at 185, reaches 199 and goes on from 0 to 84. As the window is shorter than
// the list, no goods code occurs twice in one document.
Inventory::Transfer transfer(int run)
{
    Inventory::Transfer t;
    // The number is looked up from the stored transfers, so a document must be built after the one
    // before it was posted, not all of them ahead of the loop.
    t.number = nextDocumentNoForDate(QStringLiteral("jxc_kcdbd"), QStringLiteral("gl_djh"), QStringLiteral("DB"),
                                     QDate(2024, 3, 15));
    t.fromWarehouseSn = QStringLiteral("100001");
    t.toWarehouseSn = QStringLiteral("100002");
    t.handlerSn = QStringLiteral("100002");
    t.date = QDate(2024, 3, 15);
    t.operatorName = session().operatorName;
    for (int i = 0; i < TransferLines; ++i) {
        Inventory::StockLine l;
        l.goodsSn = transferGoodsCode((run * 37 + i) % 200);
        l.quantity = Money::fromString(QStringLiteral("1.5"));
        t.lines.append(l);
    }
    return t;
}


// What the posting writes, by hand: header, lines, both warehouses' rows and
// month rows, the log.
void bareStatements(const Inventory::Transfer &t)
{
    QSqlDatabase db = dm().db();
    Transaction tx;
    // Prepares once per statement; the loops below then only bind and execute. addBindValue()
    // fills the placeholders from left to right and starts again at the first after exec(), so a
    // row has to bind its full set in the order of the SQL.
    auto prep = [&](const char *sql) {
        QSqlQuery q(db);
        q.prepare(QString::fromLatin1(sql));
        return q;
    };
    QSqlQuery header = prep("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,u_sn,db_note,a_name) values (?,?,?,?,?,?,?)");
    QSqlQuery line = prep("insert into jxc_dbsp (gl_djh,g_sn,db_sl,a_name) values (?,?,?,?)");
    QSqlQuery held = prep("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn=?");
    QSqlQuery add = prep("update jxc_kcsp set kc_sl=round(kc_sl+?,4) where ck_sn=? and g_sn=?");
    QSqlQuery insert = prep("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,0,?,?)");
    QSqlQuery month = prep("update jxc_kcjs set js_sl=round(js_sl+?,4),js_zje=round(js_zje+?,4) where js_rq=? and ck_sn=?");
    QSqlQuery log = prep("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)");
    // Keeps these rows apart from those of the real posting, which stores the same document under
    // the plain number.
    const QString number = t.number + QStringLiteral("X");
    header.addBindValue(number);
    for (const QString &v : {t.fromWarehouseSn, t.toWarehouseSn, QStringLiteral("2024-03-15"), t.handlerSn, QString(),
                             t.operatorName})
        header.addBindValue(v);
    header.exec();
    for (const Inventory::StockLine &l : t.lines) {
        const double qty = l.quantity.toDouble();
        line.addBindValue(number);
        line.addBindValue(l.goodsSn);
        line.addBindValue(qty);
        line.addBindValue(t.operatorName);
        line.exec();
        held.addBindValue(t.fromWarehouseSn);
        held.addBindValue(l.goodsSn);
        held.exec();
        // The cost is the source warehouse's and serves both sides of the move; without a stock
        // row it counts as 0.
        const double cost = held.next() ? held.value(1).toDouble() : 0;
        // Releases the select before the same table is updated below.
        held.finish();
        // Source first with a minus, then destination with a plus. For 1.5 pieces at a cost of 4.5
        // the month rows change by -1.5 and -6.75, then by 1.5 and 6.75.
        for (const auto &[ck, sign] : {std::pair{t.fromWarehouseSn, -1.0}, std::pair{t.toWarehouseSn, 1.0}}) {
            add.addBindValue(sign * qty);
            add.addBindValue(ck);
            add.addBindValue(l.goodsSn);
            add.exec();
            // No row touched means the warehouse does not hold the goods yet. With this seed that
            // happens just at the destination, which is why qty goes in without the sign. It
            // happens once per goods code; later transfers find the row and update it.
            if (add.numRowsAffected() == 0) {
                insert.addBindValue(qty);
                insert.addBindValue(cost);
                insert.addBindValue(l.goodsSn);
                insert.addBindValue(ck);
                insert.exec();
            }
            month.addBindValue(sign * qty);
            month.addBindValue(sign * qty * cost);
            month.addBindValue(QStringLiteral("2024-03"));
            month.addBindValue(ck);
            month.exec();
        }
    }
    log.addBindValue(QStringLiteral("2024-03-15 09:00:00"));
    log.addBindValue(t.operatorName);
    log.addBindValue(QStringLiteral("增加库存调拨单") + number);
    log.exec();
    tx.commit();
}

// Works like transfer() with a step of 53: run 3 covers 159 to 199 and then 0 to 58. The amount
// can be copied from the price because the quantity is 1.
Inventory::LossOverflow loss(int run)
{
    Inventory::LossOverflow d;
    d.kind = Inventory::LossOverflowKind::Loss;
    d.date = QDate(2024, 3, 15);
    d.number = nextDocumentNoForDate(QStringLiteral("jxc_bsd"), QStringLiteral("gl_djh"), QStringLiteral("BS"), d.date);
    d.warehouseSn = QStringLiteral("100001");
    d.handlerSn = QStringLiteral("100002");
    d.operatorName = session().operatorName;
    for (int i = 0; i < TransferLines; ++i) {
        Inventory::LossOverflowLine l;
        l.goodsSn = transferGoodsCode((run * 53 + i) % 200);
        l.quantity = Money::fromInt(1);
        l.price = Money::fromInt(5);
        l.amount = l.price;
        l.note = QStringLiteral("破损");
        d.lines.append(l);
    }
    return d;
}

// The loss's rows by hand: header, lines, warehouse row, goods total, month
// row, expense and log.
void bareLoss(const Inventory::LossOverflow &d)
{
    QSqlDatabase db = dm().db();
    Transaction tx;
    auto prep = [&](const char *sql) {
        QSqlQuery q(db);
        q.prepare(QString::fromLatin1(sql));
        return q;
    };
    // The X again keeps the header and lines apart from those postLossOverflow() writes for this
    // document.
    const QString number = d.number + QStringLiteral("X");
    QSqlQuery header = prep("insert into jxc_bsd (gl_djh,ck_sn,bs_bsrq,bs_note,u_sn,a_name) values (?,?,?,?,?,?)");
    QSqlQuery line = prep("insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,bs_note,a_name) values (?,?,?,?,?,?,?)");
    QSqlQuery add = prep("update jxc_kcsp set kc_sl=round(kc_sl+?,4) where ck_sn=? and g_sn=?");
    QSqlQuery cost = prep("select kc_cbj from jxc_kcsp where ck_sn=? and g_sn=?");
    QSqlQuery total = prep("update jxc_goods set g_kc=round(g_kc+?,4) where g_sn=?");
    QSqlQuery month = prep("update jxc_kcjs set js_sl=round(js_sl+?,4),js_zje=round(js_zje+?,4) where js_rq=? and ck_sn=?");
    QSqlQuery expense = prep("insert into jxc_yyfy (fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc) values (?,?,?,?,?,?,?)");
    QSqlQuery log = prep("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)");
    for (const QVariant &v : QVariantList{number, d.warehouseSn, QStringLiteral("2024-03-15"), QString(), d.handlerSn,
                                          d.operatorName})
        header.addBindValue(v);
    header.exec();
    double amount = 0;
    for (const Inventory::LossOverflowLine &l : d.lines) {
        const double qty = l.quantity.toDouble();
        for (const QVariant &v : QVariantList{number, l.goodsSn, qty, l.price.toDouble(), l.amount.toDouble(), l.note,
                                              d.operatorName})
            line.addBindValue(v);
        line.exec();
        add.addBindValue(-qty);
        add.addBindValue(d.warehouseSn);
        add.addBindValue(l.goodsSn);
        add.exec();
        total.addBindValue(-qty);
        total.addBindValue(l.goodsSn);
        total.exec();
        // Read after the stock update, which is harmless here as that statement changes kc_sl and
        // leaves kc_cbj alone.
        cost.addBindValue(d.warehouseSn);
        cost.addBindValue(l.goodsSn);
        cost.exec();
        const double c = cost.next() ? cost.value(0).toDouble() : 0;
        cost.finish();
        // The month row goes down by the stock cost, not by the price on the document: 1 piece at
        // a cost of 4.5 gives -1 and -4.5, though the line itself says 5.
        month.addBindValue(-qty);
        month.addBindValue(-qty * c);
        month.addBindValue(QStringLiteral("2024-03"));
        month.addBindValue(d.warehouseSn);
        month.exec();
        amount += l.amount.toDouble();
    }
    // The expense is one row for the whole document, at document prices and negative: 100 lines of
    // 5 give -500. It has to follow the loop that adds up the amount.
    for (const QVariant &v : QVariantList{QStringLiteral("2024-03-15"), QStringLiteral("商品报损支出"), -amount, d.handlerSn,
                                          QStringLiteral("报损单") + number, d.operatorName, QStringLiteral("费用")})
        expense.addBindValue(v);
    expense.exec();
    for (const QVariant &v : QVariantList{QStringLiteral("2024-03-15 09:00:00"), d.operatorName, number})
        log.addBindValue(v);
    log.exec();
    tx.commit();
}

}

// Runs the transfers, then the losses, and stops with 1 at the first posting that fails. The bare
// side goes first in each run, on the same document object as the posting.
QILAN_BENCH_MAIN(bench_transfer)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    transferSeed();
    std::vector<double> times, bare;
    for (int run = 0; run < TransferRuns; ++run) {
        const Inventory::Transfer t = transfer(run);
        {
            // The block ends this timer's life before the posting gets its own under the same
            // name.
            QElapsedTimer timer;
            timer.start();
            bareStatements(t);
            bare.push_back(timer.nsecsElapsed() / 1e6);
        }
        QElapsedTimer timer;
        timer.start();
        const auto res = Inventory::postTransfer(t, programPostingContext());
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (!res.ok) {
            std::fprintf(stderr, "posting failed: %s\n", qPrintable(res.error));
            return 1;
        }
    }
    char label[64];
    std::snprintf(label, sizeof label, "posting a transfer of %d lines:    ", TransferLines);
    printBenchStats(label, times);
    std::snprintf(label, sizeof label, "the same rows by bare statements:  ");
    printBenchStats(label, bare);
    // The lower bound keeps the division defined should the bare median come out as 0.
    const double ratio = benchStats(times).median / std::max(benchStats(bare).median, 1e-6);
    std::printf("posting / bare: %.2f (aim: under 3, and under 30 ms)\n", ratio);

    std::vector<double> losses, bareLosses;
    for (int run = 0; run < TransferRuns; ++run) {
        const Inventory::LossOverflow d = loss(run);
        QElapsedTimer timer;
        timer.start();
        bareLoss(d);
        bareLosses.push_back(timer.nsecsElapsed() / 1e6);
        // The posting needs the ticket that the confirmation returns, so this has to come first.
        // It falls between the two measurements: the bare time is already stored, and the restart
        // below drops the time spent here.
        const Inventory::Confirmation c = Inventory::confirmLossOverflow(d, programPostingContext());
        timer.restart();
        const auto res = Inventory::postLossOverflow(d, c.ticket, programPostingContext());
        losses.push_back(timer.nsecsElapsed() / 1e6);
        // Both outcomes are checked after the posting, so the message can carry the confirmation's
        // error, the posting's, or both.
        if (!c.ok || !res.ok) {
            std::fprintf(stderr, "loss failed: %s%s\n", qPrintable(c.error), qPrintable(res.error));
            return 1;
        }
    }
    std::snprintf(label, sizeof label, "posting a loss of %d lines:        ", TransferLines);
    printBenchStats(label, losses);
    std::snprintf(label, sizeof label, "the same rows by bare statements:  ");
    printBenchStats(label, bareLosses);
    std::printf("posting / bare: %.2f (aim: under 3, and under 30 ms)\n",
                benchStats(losses).median / std::max(benchStats(bareLosses).median, 1e-6));
    return 0;
}
