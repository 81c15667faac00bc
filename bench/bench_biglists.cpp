// The lists of a shop-sized account set (see bigset.h): the goods list opened
// and searched letter by letter, 商品调价 opened and read whole, the stock query opened, the purchase summary
// and detail over all time (their first screen, and all their rows in). Each figure is printed beside the same rows read
// by a bare prepared statement through the SQLite C API in the same run.
// Run: build/bench/bench_biglists [purchase]  (the period page and the purchase views only)   (QILAN_BIGSET_SCALE=0.1 for a tenth;
// QILAN_BENCH_SHOTS=<folder> also saves the windows as PNG files)
#include "benchmain.h"
#include "benchbare.h"
#include "benchstats.h"
#include "bigset.h"
#include "inventory/stockquery.h"
#include "inventory/ui/kccx.h"
#include "masterdata/ui/spxxgl.h"
#include "members/ui/sptj.h"
#include "ui/grid.h"
#include "purchasing/purchasequery.h"
#include "purchasing/ui/purchasequerypanel.h"
#include "core/querymodel.h"
#include "openwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int biglistsKRuns = 5;
// The rows of the purchase detail, read bare.
const QByteArray kDetail = "select id,ghs_name,gl_kdrq,gl_djh,g_sn,g_name,gl_dj,gl_sl,gl_zje,dw_name,gg_name,color_name,"
                           "ck_name,u_name,ghs_sn from jxc_goodslist where gl_flag='cj' and gl_djh<>''";

double since(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

double peakMiB() { return memoryMiB("VmHWM:"); }

// A list opened first screen first: the time to its first rows and the time
// until all of them are in (read on a worker), beside the bare read.
// `open` fills the model it returns.
void timeFirst(const char *label, const std::function<QueryModel *()> &open, const std::function<int()> &bare)
{
    std::vector<double> first, all, b;
    int rowsFirst = 0, rowsAll = 0, rowsBare = 0;
    for (int i = 0; i < biglistsKRuns; ++i) {
        QElapsedTimer t;
        t.start();
        QueryModel *m = open();
        first.push_back(since(t));
        rowsFirst = m->rowCount();
        m->waitComplete();
        all.push_back(since(t));
        rowsAll = m->rowCount();
        m->close();
        t.restart();
        rowsBare = bare();
        b.push_back(since(t));
    }
    const double mf = benchStats(first).median, ma = benchStats(all).median, mb = benchStats(b).median;
    std::printf("%-34s first screen %7.1f ms (%d rows), all in %8.1f ms (%d rows) | bare %8.1f ms (%d rows) | "
                "ratio first/bare %.3f, all/bare %.2f\n",
                label, mf, rowsFirst, ma, rowsAll, mb, rowsBare, mf / mb, ma / mb);
}

// The same for a list a window owns: `open` fills the model.
void timeFirst(const char *label, const std::function<void(QueryModel &)> &open, const std::function<int()> &bare)
{
    QueryModel model;
    timeFirst(label, [&] { open(model); return &model; }, bare);
}

} // namespace

QILAN_BENCH_MAIN(bench_biglists)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BigAccountSet set;
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    sqlite3 *bare = nullptr;
    sqlite3_open_v2(set.dbPath().toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(bare, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
    const BigSet::Scale s = BigSet::scale();
    std::printf("account set: %d goods, %d receipts, %d movement rows; medians of %d runs\n", s.goods, s.receipts,
                s.receipts * s.linesPerReceipt, biglistsKRuns);

    std::printf("peak memory before any list: %.0f MiB\n", peakMiB());
    const QString shots = qEnvironmentVariable("QILAN_BENCH_SHOTS");
    // "purchase" as the argument: only the purchase views.
    if (argc < 2 || qstrcmp(argv[1], "purchase") != 0) {

    // --- goods list -------------------------------------------------------
    // Each window through its entry, built for the opening: timed from the
    // entry's call until its first screen is shown.
    QElapsedTimer t;
    t.start();
    whileOpen<TF_Spxxgl>([&](TF_Spxxgl *list) {
        QApplication::processEvents();
        const double open = since(t);
        const int shown = list->cxGridView->rowCount();
        std::printf("goods list open                     %8.1f ms (%d rows), peak %.0f MiB\n", open, shown, peakMiB());
        for (const QString &word : {QStringLiteral("型号12345"), QStringLiteral("jylqq4242")}) {
            std::printf("typing \"%s\":", qPrintable(word));
            double worst = 0;
            for (int n = 1; n <= word.size(); ++n) {
                t.restart();
                list->tkey->setText(word.left(n));
                QApplication::processEvents();
                const double ms = since(t);
                worst = std::max(worst, ms);
                std::printf(" %.1f", ms);
            }
            std::printf(" ms; worst %.1f ms, %d rows at the end\n", worst, list->cxGridView->rowCount());
            list->tkey->clear();
        }
        std::printf("peak memory with the goods list open: %.0f MiB\n", peakMiB());
        // Read bare only now, so that the peak above is the program's alone.
        t.restart();
        const int bareGoods = bareRead(bare, "select a.id,a.g_sn,a.g_name,b.gc_name,a.g_jm,a.g_jy,a.dw_name,a.gg_name,"
                                             "a.color_name,a.g_sptm,a.g_zdkc,a.g_jj,a.g_sj,a.g_sccs,a.g_bz,a.g_kc,a.gc_sn "
                                             "from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and a.g_jy=0 order by a.id");
        const double bareMs = since(t);
        std::printf("goods list read bare                %8.1f ms (%d rows) | ratio of the window's open %.2f\n", bareMs,
                    bareGoods, open / bareMs);
        if (!shots.isEmpty()) {
            // With every row in, as the operator sees it a moment later.
            list->resize(1024, 768);
            list->cxGridView->model()->completeSource();
            QApplication::processEvents();
            list->grab().save(shots + QStringLiteral("/goods-list.png"));
        }
    });

    // --- 商品调价: every goods with its class and its prices ----------------
    t.restart();
    whileOpen<TF_Sptj>([&](TF_Sptj *prices) {
        QApplication::processEvents();
        const double open = since(t);
        std::printf("商品调价 open                        %8.1f ms (%d rows)\n", open, prices->cxGridView->rowCount());
        prices->cxGridView->model()->completeSource();
        QApplication::processEvents();
        const double all = since(t);
        const int rows = prices->cxGridView->rowCount();
        t.restart();
        const int bareRows = bareRead(bare, "select a.g_sn,a.g_name,b.gc_name,a.g_jm,a.dw_name,a.g_jj,a.g_sj,a.gg_name,"
                                            "a.color_name,a.g_zdkc,a.g_tjsp,a.g_dxdz,a.g_hyj,a.g_tj,a.g_tjqx,a.g_ks,a.g_js,"
                                            "a.g_jy,a.g_sptm,a.g_sccs,a.g_dzll,a.g_bz,a.gg_jm,a.color_jm,a.gc_sn from "
                                            "jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and a.g_sn<>'00000000' "
                                            "order by a.id");
        const double bareMs = since(t);
        std::printf("商品调价, all rows in                %8.1f ms (%d rows) | bare %8.1f ms (%d rows), ratio %.2f\n", all,
                    rows, bareMs, bareRows, all / bareMs);
        if (!shots.isEmpty()) {
            prices->resize(1024, 768);
            QApplication::processEvents();
            prices->grab().save(shots + QStringLiteral("/price-adjustment.png"));
        }
    });

    // --- the stock query window ---------------------------------------------
    t.restart();
    whileOpen<TF_Kccx>([&](TF_Kccx *stock) {
        QApplication::processEvents();
        std::printf("stock query window open             %8.1f ms (%d rows), peak %.0f MiB\n", since(t),
                    stock->cxGrid1View->rowCount(), peakMiB());
        if (!shots.isEmpty())
            stock->grab().save(shots + QStringLiteral("/stock-query-first-screen.png"));
        stock->cxGrid1View->model()->completeSource();
        QApplication::processEvents();
        std::printf("stock query window, all rows in     %8.1f ms (%d rows), footer %s, peak %.0f MiB\n", since(t),
                    stock->cxGrid1View->rowCount(), qPrintable(stock->cxGrid1View->footerText(QStringLiteral("kcsl"))),
                    peakMiB());
        if (!shots.isEmpty())
            stock->grab().save(shots + QStringLiteral("/stock-query.png"));
    });

    // --- stock query over every warehouse ----------------------------------
    QueryModel stockList;
    timeFirst("stock query open (all warehouses)", [&] {
        StockQuery::openStockList(stockList, {});
        return &stockList;
    }, [&] {
        return bareRead(bare, "select a.g_sn,a.g_name,sum(k.kc_sl) as kcsl,sum(k.kc_xssl) as xssl,a.g_scjj,"
                              "case when sum(k.kc_sl)>0 then round(sum(k.kc_sl*k.kc_cbj)/sum(k.kc_sl)+0.0005,2) else "
                              "a.g_jj end as cbjj,a.g_sj,a.dw_name,a.gg_name,a.color_name,a.g_jy,a.g_bz,a.g_kc,a.g_zdkc "
                              "from jxc_goods a join jxc_kcsp k on k.g_sn=a.g_sn where a.g_sn<>'00000000' and a.g_jy=0 "
                              "group by a.g_sn order by a.g_sn");
    });
    }

    // --- the stock query's period page, the last year -----------------------
    {
        const QDate from = s.lastDay().addYears(-1).addDays(1), to = s.lastDay();
        if (!shots.isEmpty()) {
            // The period page at its first screen (sums "…") and with every row in.
            whileOpen<TF_Kccx>([&](TF_Kccx *stock) {
                stock->resize(1024, 768);
                stock->cxPage->setCurrentIndex(1);
                stock->tdate1->setDate(from);
                stock->tdate2->setDate(to);
                stock->btnSearch1Click();
                QApplication::processEvents();
                stock->grab().save(shots + QStringLiteral("/stock-period-first-screen.png"));
                stock->cxGrid2View->model()->completeSource();
                QApplication::processEvents();
                stock->grab().save(shots + QStringLiteral("/stock-period.png"));
            });
            // The purchase summary over all time, the same two moments.
            PurchaseQueryPanel panel(PurchaseQuery::Kind::Receipts);
            panel.resize(1024, 768);
            panel.show();
            panel.tdate1->setDate(QDate(2000, 1, 1));
            panel.tdate2->setDate(QDate(2099, 12, 31));
            panel.setView(DocumentQueryPanel::Summary);
            QApplication::processEvents();
            panel.grab().save(shots + QStringLiteral("/purchase-summary-first-screen.png"));
            panel.summaryGrid->model()->completeSource();
            QApplication::processEvents();
            panel.grab().save(shots + QStringLiteral("/purchase-summary.png"));
            panel.closeQueries();
        }
        QueryModel periodList;
        timeFirst("stock query period page, a year", [&] {
            StockQuery::openPeriodList(periodList, from, to, QString());
            return &periodList;
        }, [&] {
            const StockQuery::Statement st = StockQuery::periodList(from, to, QString());
            std::vector<QByteArray> params;
            for (const QVariant &v : st.params)
                params.push_back(v.toString().toUtf8());
            return bareRead(bare, st.sql.toUtf8().constData(), params);
        });
    }

    // --- purchase summary and detail, all time ------------------------------
    PurchaseQuery::Filter all;
    all.from = QDate(2000, 1, 1);
    all.to = QDate(2099, 12, 31);
    timeFirst("purchase summary, all time",
              [&](QueryModel &m) { PurchaseQuery::openSummary(m, PurchaseQuery::Kind::Receipts, all); }, [&] {
        return bareRead(bare, "select a.g_sn,a.g_name,a.dw_name,a.g_kc,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.sl,b.zje "
                              "from jxc_goods a,(select c.g_sn,sum(c.jh_sl) as sl,sum(c.jh_zje) as zje from jxc_jhsp c "
                              "group by c.g_sn) b where a.g_sn=b.g_sn order by a.id");
    });
    // The first screen's walk over the goods at its longest: a month holds
    // lines of few goods, a key that no supplier holds matches none.
    PurchaseQuery::Filter lastMonth = all, unmatched = all;
    lastMonth.from = s.lastDay().addDays(-30);
    lastMonth.to = s.lastDay();
    unmatched.key = QStringLiteral("无此供货商");
    for (const auto &[label, filter] : {std::pair{"purchase summary, last month", lastMonth},
                                         std::pair{"purchase summary, unmatched key", unmatched}}) {
        const PurchaseQuery::Filter f = filter;
        const QByteArray like = '%' + f.key.toUtf8() + '%';
        timeFirst(label, [&](QueryModel &m) { PurchaseQuery::openSummary(m, PurchaseQuery::Kind::Receipts, f); }, [&] {
            return bareRead(bare, "select a.g_sn,a.g_name,a.dw_name,a.g_kc,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.sl,b.zje "
                                  "from jxc_goods a,(select c.g_sn,sum(c.jh_sl) as sl,sum(c.jh_zje) as zje from jxc_jhsp c,"
                                  "jxc_jhd d,jxc_ghsxx e where c.j_sn=d.j_sn and d.ghs_sn=e.ghs_sn and d.j_jhrq>=? and "
                                  "d.j_jhrq<=? and (d.j_sn like ? or e.ghs_name like ? or e.ghs_jm like ? or e.ghs_sn like ?) "
                                  "group by c.g_sn) b where a.g_sn=b.g_sn order by a.id",
                            {f.from.toString(Qt::ISODate).toUtf8(), f.to.toString(Qt::ISODate).toUtf8(), like, like, like,
                             like});
        });
    }
    timeFirst("purchase detail, all time",
              [&](QueryModel &m) { PurchaseQuery::openDetail(m, PurchaseQuery::Kind::Receipts, all); }, [&] {
        return bareRead(bare, (kDetail + " order by id").constData());
    });
    PurchaseQuery::Filter month = all;
    month.from = s.lastDay().addDays(-30);
    month.to = s.lastDay();
    timeFirst("purchase detail, last month",
              [&](QueryModel &m) { PurchaseQuery::openDetail(m, PurchaseQuery::Kind::Receipts, month); }, [&] {
        return bareRead(bare, (kDetail + " and gl_kdrq>=? and gl_kdrq<=? order by id").constData(),
                        {month.from.toString(Qt::ISODate).toUtf8(), month.to.toString(Qt::ISODate).toUtf8()});
    });
    sqlite3_close(bare);
    return 0;
}
