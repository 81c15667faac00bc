// Opening the purchase receipt window, its supplier chooser and a keystroke
// in the chooser, at 300,000 goods, 1,000,000 movement rows and 20,000 posted
// receipts of 500 suppliers (or as many goods and movement rows as the two
// arguments say), or with "big" on a copy of the benchmarks' shop-sized set
// (bigset.h). The window is opened through its entry, built for each
// opening; beside it, the same window built and shown directly, as the
// windows kept for the run were on their first opening. Then the other
// document windows and the stock windows, each opened anew on the same set:
// the purchase return (both ways), the sale, the customer return, the
// transfer, the loss and overflow, the stock query and the stock count.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_receiptwindow [goods movements | big]
#include "benchmain.h"
#include "benchopenings.h"
#include "benchstats.h"
#include "core/datamodule.h"
#include "core/session.h"
#include "documents/ui/partychooser.h"
#include "ui/grid.h"
#include "inventory/ui/bsby.h"
#include "inventory/ui/kccx.h"
#include "inventory/ui/kcdb.h"
#include "inventory/ui/kcpd.h"
#include "purchasing/ui/cgjh.h"
#include "purchasing/ui/cgth.h"
#include "sales/ui/spxs.h"
#include "sales/ui/xsth.h"
#include "bigset.h"
#include "testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <cstdio>

namespace {

int ReceiptwindowGoods = 300000;
int Movements = 1000000;
const int Suppliers = 500;
const int Receipts = 20000;
const int ReceiptwindowRuns = 11;

void insertMany(const QString &sql, int count, const std::function<QVariantList(int)> &row)
{
    Transaction tx;
    QSqlQuery q(dm().db());
    q.prepare(sql);
    for (int i = 0; i < count; ++i) {
        for (const QVariant &v : row(i))
            q.addBindValue(v);
        q.exec();
    }
    tx.commit();
}

void receiptwindowSeed()
{
    editSession().operatorName = QStringLiteral("admin");
    dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100002','张采购',1,0,0,0,0,0)");
    const auto code = [](int i) { return QStringLiteral("2%1").arg(i, 7, 10, QLatin1Char('0')); };
    const auto supplier = [](int i) { return QStringLiteral("2%1").arg(i % Suppliers, 5, 10, QLatin1Char('0')); };
    insertMany("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_jy,dw_name,gc_cid,gc_sn) "
               "values (?,?,'',?,5,8,10,0,'个',2,'')",
               ReceiptwindowGoods, [&](int i) { return QVariantList{code(i), QStringLiteral("商品%1").arg(i), QStringLiteral("69%1").arg(i)}; });
    insertMany("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ghs_default) values (?,?,?,0,0)", Suppliers,
               [&](int i) { return QVariantList{supplier(i), QStringLiteral("供货商%1").arg(i), QStringLiteral("GHS%1").arg(i)}; });
    const auto receiptNo = [](int i) { return QStringLiteral("CJ23%1").arg(i, 10, 10, QLatin1Char('0')); };
    insertMany("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_th,j_qk) "
               "values (?,?,'100001','2023-06-01',100,100,'100002','admin',0,0)",
               Receipts, [&](int i) { return QVariantList{receiptNo(i), supplier(i)}; });
    insertMany("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,ghs_sn) "
               "values ('cj',?,'2023-06-01',?,5,2,10,'100001',?)",
               Movements, [&](int i) { return QVariantList{receiptNo(i % Receipts), code(i % ReceiptwindowGoods), supplier(i % Receipts)}; });
    dm().execSql("analyze");
}

double receiptwindowMsSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// What a closed window leaves goes now, not inside the next opening.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// One opening of a window through its entry, until the window is painted
// as a screen shows it (the offscreen platform does not always paint a new
// window on its own); `then`, when given, runs on the open window before it
// is closed and the entry returns.
template <class T> double entryOpening(const std::function<void()> &entry, const std::function<void(T *)> &then = {})
{
    QElapsedTimer t;
    double ms = -1;
    t.start();
    whileBenchOpen<T>(entry, [&](T *form) {
        QCoreApplication::processEvents();
        form->repaint();
        ms = receiptwindowMsSince(t);
        if (then)
            then(form);
    });
    settle();
    return ms;
}

// One opening of the window built and shown directly (how a window kept for
// the run opened the first time).
template <class T> double builtOpening()
{
    QElapsedTimer t;
    t.start();
    auto *form = new T(nullptr);
    form->show();
    QCoreApplication::processEvents();
    form->repaint();
    const double ms = receiptwindowMsSince(t);
    delete form;
    settle();
    return ms;
}

// The median opening of a window through its entry.
template <class T> void benchEntry(const char *caption, const std::function<void()> &entry)
{
    std::vector<double> opening;
    for (int run = 0; run < ReceiptwindowRuns; ++run)
        opening.push_back(entryOpening<T>(entry));
    printBenchStats(caption, opening);
}

template <class T> void benchBuilt(const char *caption)
{
    std::vector<double> opening;
    for (int run = 0; run < ReceiptwindowRuns; ++run)
        opening.push_back(builtOpening<T>());
    printBenchStats(caption, opening);
}

}

QILAN_BENCH_MAIN(bench_receiptwindow)
{
    QApplication app(argc, argv);
    const bool big = argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("big");
    if (argc > 1 && !big)
        ReceiptwindowGoods = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    if (argc > 2)
        Movements = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());
    std::unique_ptr<TempAccountSet> small;
    std::unique_ptr<BigAccountSet> shop;
    QElapsedTimer seeding;
    seeding.start();
    int suppliers = Suppliers + 1;
    if (big) {
        shop = std::make_unique<BigAccountSet>(BigAccountSet::Mode::Copy);
        if (!shop->ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(shop->error()));
            return 1;
        }
        editSession().operatorName = QStringLiteral("admin");
        suppliers = dm().queryScalar(QStringLiteral("select count(*) from jxc_ghsxx where ghs_forbid=0")).toInt();
        std::printf("opened the shop-sized set (%s movement rows)\n",
                    qPrintable(dm().queryScalar(QStringLiteral("select count(*) from jxc_goodslist"))));
    } else {
        small = std::make_unique<TempAccountSet>();
        if (!small->ok())
            return 1;
        receiptwindowSeed();
        std::printf("seeded %d goods, %d movement rows, %d receipts in %.1f s\n", ReceiptwindowGoods, Movements, Receipts,
                    receiptwindowMsSince(seeding) / 1000);
    }

    std::vector<double> opening, built, chooser, keystroke;
    for (int run = 0; run < ReceiptwindowRuns; ++run) {
        // The two ways alternate, so that neither has the warmer caches.
        built.push_back(builtOpening<TF_Cgjh>());
        opening.push_back(entryOpening<TF_Cgjh>([] { TF_Cgjh::open(nullptr); }, [&](TF_Cgjh *form) {
            QElapsedTimer t;
            t.start();
            form->btnSeleGhs->click();
            QCoreApplication::processEvents();
            chooser.push_back(receiptwindowMsSince(t));
            if (form->chooser->cxGridGhs->rowCount() != suppliers)
                std::fprintf(stderr, "chooser shows %d suppliers\n", form->chooser->cxGridGhs->rowCount());

            t.restart();
            QTest::keyClick(form->chooser->tkey, Qt::Key_1);
            QCoreApplication::processEvents();
            keystroke.push_back(receiptwindowMsSince(t));
        }));
    }
    printBenchStats("receipt window opening:           ", opening);
    printBenchStats("  the same built directly:        ", built);
    printBenchStats("supplier chooser opening:         ", chooser);
    printBenchStats("keystroke in the supplier chooser:", keystroke);
    benchEntry<TF_Cgth>("purchase return window opening:   ", [] { TF_Cgth::open(nullptr); });
    benchBuilt<TF_Cgth>("  the same built directly:        ");
    benchEntry<TF_Spxs>("sale window opening:              ", [] { TF_Spxs::open(nullptr); });
    benchEntry<TF_Xsth>("customer return window opening:   ", [] { TF_Xsth::open(nullptr); });
    benchEntry<TF_Kcdb>("transfer window opening:          ", [] { TF_Kcdb::open(nullptr); });
    benchEntry<TF_Bsby>("loss and overflow window opening: ", [] { TF_Bsby::open(nullptr); });
    benchEntry<TF_Kccx>("stock query window opening:       ", [] { TF_Kccx::open(nullptr); });
    benchEntry<TF_Kcpd>("stock count window opening:       ", [] { TF_Kcpd::open(nullptr); });
    return 0;
}
