// Posting a purchase receipt of 100 lines (or as many as the first argument
// says), against writing the same rows with bare prepared statements in one
// transaction, both in one run, on a small set or ("big") on a copy of the
// shop-sized set.
// Run: build/bench/bench_purchase [lines] [big]
#include "benchmain.h"
#include "benchstats.h"
#include "core/datamodule.h"
#include "core/session.h"
#include "ledger/statement.h"
#include "purchasing/receiptposting.h"
#include "postingbenchset.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

namespace {

// Not const because the main function replaces it with the line count from the command line. That
// has to happen before the first receipt() call, which reads it for its loop.
int PurchaseLines = 100;
// An odd count, so the median is a time really measured. Runs 0 to 20 give 11 receipts settled as
// "yh" and 10 as "yfk".
const int PurchaseRuns = 21;

// The index is padded to seven digits after the shared lead, so 37 ends in 0000037. The seed and
// the receipts both build their codes here and so name the same goods.
QString goodsCode(int i) { return postingBenchGoodsLead() + QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0')); }

// Must run before receipt() and purchaseGoodsColumns(): it sets the operator name the receipts
// copy and writes the 200 goods their lines refer to.
void purchaseSeed()
{
    editSession().operatorName = QStringLiteral("admin");
    // The handler the receipts name by 100002. The bare writes carry this code and name as
    // literals, so all three places must change together.
    dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100002','张采购',1,0,0,0,0,0)");
    // One transaction round all the inserts spares a commit for each row.
    Transaction tx;
    for (int i = 0; i < 200; ++i) {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cgpl,g_xspl,g_jy,dw_name,gc_cid,gc_sn) "
                     "values (?,?,'',?,5,8,10,4.5,4.5,0,0,0,'个',2,'')",
                     {goodsCode(i), QStringLiteral("商品%1").arg(i), QStringLiteral("69%1").arg(i)});
        // Half the goods already lie in the warehouse.
        if (i % 2 == 0)
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (10,4.5,0,?,'100001')", {goodsCode(i)});
    }
    tx.commit();
}

Purchasing::Receipt receipt(int run)
{
    Purchasing::Receipt r;
    // Each run gets a number of its own: run 0 gives CJ240315010001 and run 20 gives
    // CJ240315010021.
    r.number = QStringLiteral("CJ240315%1").arg(10001 + run, 6, 10, QLatin1Char('0'));
    r.supplierSn = r.warehouseSn = QStringLiteral("100001");
    r.handlerSn = QStringLiteral("100002");
    r.date = QDate(2024, 3, 15);
    r.accountName = QStringLiteral("现金");
    r.operatorName = session().operatorName;
    for (int i = 0; i < PurchaseLines; ++i) {
        const Money p = Money::fromString(QStringLiteral("5.37"));
        const Money q = Money::fromInt(1 + i % 7);
        // Each run starts 37 goods further on and wraps at 200: run 1 begins at goods 37, run 6 at
        // 222 % 200 = 22. Up to 200 lines the goods of one receipt are all different; beyond that
        // they repeat.
        r.lines.append({goodsCode((run * 37 + i) % 200), p, q, p * q, QString()});
    }
    // Paid is always 10 short of the payable sum, so both ways of settling have a difference to
    // book.
    r.paid = Purchasing::payableOf(r.lines) - Money::fromInt(10);
    // Even runs take the 10 as a discount ("yh"), odd runs book it against the supplier ("yfk"),
    // so the timings mix both paths.
    r.settleMode = run % 2 ? QStringLiteral("yfk") : QStringLiteral("yh");
    return r;
}

// The goods' columns a movement row takes, read before the runs: the bare
// writes get them for nothing.
struct PurchaseGoodsColumns {
    QVariant sn, name, mnemonic, unit, reference, model, colour;
};
QHash<QString, PurchaseGoodsColumns> purchaseGoodsColumns()
{
    QHash<QString, PurchaseGoodsColumns> goods;
    // insert() replaces an earlier entry with the same key, so with the newest id first, the row
    // with the lowest id wins where a goods code occurs twice.
    QSqlQuery q = dm().openSelect("select g_sn,g_name,g_jm,dw_name,g_jj,gg_name,color_name from jxc_goods order by id desc");
    while (q.next())
        goods.insert(q.value(0).toString(),
                     {q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6)});
    return goods;
}

// The rows a posting of the receipt writes, by bare prepared statements in
// one transaction and no reads: the draft lines replaced, the lines (and the
// discount line), the header, the cash row and account, the supplier, the
// prepayment voucher, the day's and month's figures, a movement row, a day's
// goods row, the stock row and goods figures of every line, the handler's
// count and the log. Under a number of its own ("B" before the receipt's).
// The statements of every line run straight on SQLite, as the posting's do.
void purchaseBareRows(const Purchasing::Receipt &r, const QHash<QString, PurchaseGoodsColumns> &goodsColumns)
{
    Transaction tx;
    const QString number = QStringLiteral("B") + r.number;
    const QString day = r.date.toString(QStringLiteral("yyyy-MM-dd"));
    const Money payable = Purchasing::payableOf(r.lines);
    // Paid less payable, so -10 for these receipts. The sign matters below: it is the discount
    // line's amount as it stands, and is negated for the header's discount column.
    const Money rest = r.paid - payable;
    const bool discount = r.settleMode == QLatin1String("yh");
    // The five statements are made once, outside the loops, and only bound anew for each line. A
    // discounted receipt of 100 lines runs them 101 + 101 + 3 × 100 = 502 times.
    Ledger::Statement line(QStringLiteral("insert into jxc_jhsp (j_sn,g_sn,a_name,jh_sl,jh_dj,jh_zje) values (?,?,?,?,?,?)"));
    Ledger::Statement list(QStringLiteral(
        "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,u_name,a_name,"
        "ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_dzl) "
        "values ('cj',?,?,?,?,?,?,?,?,?,?,'张采购',?,'100001','主仓库','100001','供货商',?,?,?,'',0,1)"));
    Ledger::Statement move(QStringLiteral("insert into jxc_tempspbd (t_rq,g_sn,g_name,t_cg,t_ct,t_cj,t_xs,t_xt,t_xj,a_name) "
                                   "values (?,?,?,?,0,0,0,0,0,?)"));
    Ledger::Statement stock(QStringLiteral("update jxc_kcsp set kc_cbj=?,kc_sl=round(kc_sl+?,4) where ck_sn='100001' and g_sn=?"));
    Ledger::Statement goods(QStringLiteral("update jxc_goods set g_pjjj=?,g_kc=round(g_kc+?,4),g_cgpl=g_cgpl+1,g_scjj=?,"
                                    "ghs_sn='100001' where g_sn=?"));
    dm().execSql("delete from jxc_jhsp where j_sn=?", {number});
    // A copy, because the discount line is added to it. The quantity and payable totals further
    // down still use r.lines, without the discount.
    QList<Documents::DocumentLine> lines = r.lines;
    if (discount) {
        Documents::DocumentLine d;
        d.goodsSn = Documents::DiscountGoodsSn;
        d.price = d.amount = rest;
        lines << d;
    }
    for (const auto &l : lines)
        line.exec({number, l.goodsSn, r.operatorName, l.quantity.toVariant(), l.price.toVariant(), l.amount.toVariant()});
    // With a discount the header's two sums are both the paid amount and the 10 goes into j_yhje.
    // Otherwise both are the full payable and j_yhje is zero.
    dm().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_sn2,j_yhje,j_th,j_qk) "
                 "values (?,'100001','100001',?,?,?,'100002','',?,'',?,0,0)",
                 {number, day, (discount ? r.paid : payable).toVariant(), (discount ? r.paid : payable).toVariant(),
                  r.operatorName, (discount ? -rest : Money()).toVariant()});
    dm().execSql("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,xj_note,a_name) "
                 "values (?,?,'采购进货',?,'张采购','供货商','100001','主仓库','现金','',?)",
                 {day, number, (-r.paid).toVariant(), r.operatorName});
    dm().execSql("update jxc_yhzh set yh_zje=round(coalesce(yh_zje,0)+?,4) where yh_name='现金'", {(-r.paid).toVariant()});
    // The balance moves by -10 for "yfk" and by nothing for "yh", while the count rises by one
    // either way.
    dm().execSql("update jxc_ghsxx set ghs_pl=coalesce(ghs_pl,0)+1,ghs_lwje=round(coalesce(ghs_lwje,0)+?,4) "
                 "where ghs_sn='100001'",
                 {(discount ? Money() : rest).toVariant()});
    if (!discount)
        dm().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_note,gl_djh,gf_je,u_sn,a_name,ghs_sn) "
                     "values (?,?,'预存款支付',?,?,?,0,'100002',?,'100001')",
                     {QStringLiteral("GB") + r.number, day, rest.toVariant(), number, number, r.operatorName});
    dm().execSql("update jxc_tempyyfx set yy_cgsl=round(yy_cgsl+?,4),yy_cgje=round(yy_cgje+?,4) where yy_rq=?",
                 {Documents::quantityOf(r.lines).toVariant(), payable.toVariant(), day});
    // The monthly row is keyed by the first seven characters of the day, 2024-03.
    dm().execSql("update jxc_kcjs set js_cgsl=round(js_cgsl+?,4),js_cgje=round(js_cgje+?,4) where js_rq=? and ck_sn='100001'",
                 {Documents::quantityOf(r.lines).toVariant(), payable.toVariant(), day.left(7)});
    for (const auto &l : lines) {
        // value() gives an entry of null columns when the code is not in the hash, so an unknown
        // code does not stop the loop.
        const PurchaseGoodsColumns g = goodsColumns.value(l.goodsSn);
        const QVariant q = l.quantity.toVariant(), a = l.amount.toVariant();
        // Values bind by position. The profit is the amount less quantity times reference price: 3
        // pieces at 5.37 against the seeded 5 give 16.11 - 15 = 1.11. The quantity is bound a
        // second time at the end, for gl_sysl.
        list.exec({number, day, g.sn, g.name, g.mnemonic, g.unit, l.price.toVariant(), q, a,
                        (l.amount - l.quantity * Money::fromVariant(g.reference)).toVariant(), r.operatorName, g.model,
                        g.colour, q});
        // The discount is no goods, so it gets a draft line and a list row but moves no stock and
        // no goods figures.
        if (l.isDiscount())
            continue;
        move.exec({day, g.sn, g.name, q, r.operatorName});
        stock.exec({l.price.toVariant(), q, l.goodsSn});
        goods.exec({l.price.toVariant(), q, l.price.toVariant(), l.goodsSn});
    }
    dm().execSql("update jxc_user set u_cgpl=coalesce(u_cgpl,0)+1 where u_sn='100002'");
    dm().execSql("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)", {day, r.operatorName, number});
    // The commit falls inside the caller's timing, so the cost of making the rows durable counts
    // in the bare figure too.
    tx.commit();
}


}

QILAN_BENCH_MAIN(bench_purchase)
{
    QCoreApplication app(argc, argv);
    PurchaseLines = PostingBenchSet::number(argc, argv, PurchaseLines);
    PostingBenchSet set(argc, argv);
    if (!set.ok())
        return 1;
    purchaseSeed();
    // Read once, after the seed and outside both timings.
    const QHash<QString, PurchaseGoodsColumns> goodsColumns = purchaseGoodsColumns();
    std::vector<double> posting, bare;
    for (int run = 0; run < PurchaseRuns; ++run) {
        // Built before the clock starts, so only the posting itself is measured.
        const Purchasing::Receipt r = receipt(run);
        QElapsedTimer t;
        t.start();
        const auto res = Purchasing::postReceipt(r);
        posting.push_back(t.nsecsElapsed() / 1e6);
        // A failed posting ends the program with 1 before any figures are printed, so a median
        // never rests on part of the runs.
        if (!res.ok) {
            std::fprintf(stderr, "posting failed: %s\n", qPrintable(res.error));
            return 1;
        }
        t.restart();
        try {
            // Writes the same receipt to the same database straight after its posting, so every
            // run raises the stock and the totals twice.
            purchaseBareRows(r, goodsColumns);
        } catch (const DbError &e) {
            std::fprintf(stderr, "bare writes failed: %s\n", qPrintable(e.message()));
            return 1;
        }
        bare.push_back(t.nsecsElapsed() / 1e6);
    }
    const BenchStats p = benchStats(posting);
    const double b = benchStats(bare).median;
    std::printf("posting a receipt of %d lines on %s:\n", PurchaseLines, set.name());
    std::printf("posting a receipt of %d lines:      median %.1f ms (min %.1f, max %.1f)\n", PurchaseLines, p.median, p.min, p.max);
    std::printf("the same rows by bare statements:   median %.1f ms\n", b);
    // Both medians come from the same process and data. A posting of 30 ms against 20 ms bare
    // would print 1.50.
    std::printf("ratio posting / bare:               %.2f\n", p.median / b);
    return 0;
}
