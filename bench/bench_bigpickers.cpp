// The goods lists the operator opens while entering a sale or a receipt, on
// the shop-sized account set (see bigset.h): the counter checkout's quick
// goods panel (增加消费) from its first keystroke, the goods pickers of the
// purchase receipt, the sale and the counter (F2), and the goods list window.
// For each: the time to the first screen, every keystroke typed while the
// rest fills (and the longest the event loop was held meanwhile, which is
// what a key typed at the worst moment waits), the time until the whole list
// is in, and the peak memory; beside the same statements read bare through
// the SQLite C API in the same run, after the windows (so the peak is the
// program's alone). Medians of 3 runs.
// And at the counter, a code typed (or a barcode scanned) before the list is
// in, to its goods shown.
// Run: build/bench/bench_bigpickers [counter|code|purchase|sale|counterpicker|goods]
//      (no argument: each in a process of its own, so each peak is its own)
//      QILAN_BIGSET_SCALE=0.1 for a tenth; QILAN_BENCH_SHOTS=<folder> saves the windows as PNG files
//      (under X with QT_QPA_PLATFORM=xcb).
#include "benchmain.h"
#include "benchbare.h"
#include "benchstats.h"
#include "bigset.h"
#include "core/session.h"
#include "core/keysearch.h"
#include "documents/documentkind.h"
#include "masterdata/goods.h"
#include "masterdata/ui/spxxgl.h"
#include "ui/grid.h"
#include "purchasing/ui/cgjh_add.h"
#include "sales/countermember.h"
#include "sales/ui/qtxs_add.h"
#include "sales/ui/qtxs_add2.h"
#include "sales/ui/spxs_add.h"
#include "openwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int bigpickersKRuns = 3;
const QString kWarehouse = QStringLiteral("100001");

double bigpickersSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// The rows of the statement read bare; the values bind as texts.
int bigpickersBareRead(sqlite3 *db, const QString &sql, const QVariantList &params)
{
    std::vector<QByteArray> texts;
    for (const QVariant &p : params)
        texts.push_back(p.toString().toUtf8());
    return bareRead(db, sql.toUtf8().constData(), texts);
}

// The rows of the grid's source: the whole list once it is in.
int sourceRows(QilanGrid *grid)
{
    return grid->model()->sourceModel() ? grid->model()->sourceModel()->rowCount() : 0;
}

// Counts the paints of a widget.
class BigpickersPaints : public QObject {
public:
    explicit BigpickersPaints(QWidget *w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// When a grid's whole list came in: noted after each pass of the event loop
// (the typing does not wait for it, so the end of the typing is not it).
struct FillWatch {
    QilanGrid *grid = nullptr;
    const QElapsedTimer *opened = nullptr;
    double inAt = -1;
    void look()
    {
        if (grid && inAt < 0 && grid->model()->sourceComplete())
            inAt = bigpickersSince(*opened);
    }
};

// Runs the event loop for a while as an idle window would, keeping the
// longest single pass (what a key pressed then would wait for).
void idle(double forMs, double *worst, FillWatch *watch = nullptr)
{
    QElapsedTimer t;
    t.start();
    while (bigpickersSince(t) < forMs) {
        QElapsedTimer pass;
        pass.start();
        QApplication::processEvents();
        *worst = std::max(*worst, bigpickersSince(pass));
        if (watch)
            watch->look();
        QThread::msleep(1);
    }
}

struct Figures {
    // whole: the list in while keys are typed; untyped: with nothing typed.
    std::vector<double> first, firstGrab, firstKey, laterKeys, worstPass, whole, untyped, shown;
    int firstRows = 0, wholeRows = 0, matched = 0;
    // The program's memory once the windows ran, before the bare reads: the
    // bare connection's page cache is no window's.
    double resident = 0, peak = 0;
    void noteMemory()
    {
        resident = memoryMiB("VmRSS:");
        peak = memoryMiB("VmHWM:");
    }
};

// Types the word into the box a key at a time, 60 ms apart, then waits
// until the grid's source has all its rows (or 60 s pass).
void typeWhileFilling(QLineEdit *box, QilanGrid *grid, const QString &word, const QElapsedTimer &opened, Figures &f)
{
    double worst = 0;
    // The GUI thread's part of the whole list: from the reset that brings it
    // to the grid having filtered and shown it.
    QAbstractItemModel *source = grid->model()->sourceModel();
    QElapsedTimer reset;
    double longestReset = 0;
    const auto begin = QObject::connect(source, &QAbstractItemModel::modelAboutToBeReset, [&] { reset.start(); });
    const auto end = QObject::connect(source, &QAbstractItemModel::modelReset, [&] {
        if (reset.isValid())
            longestReset = std::max(longestReset, bigpickersSince(reset));
    });
    FillWatch watch{grid, &opened};
    watch.look();
    for (int i = 0; i < word.size(); ++i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(box, word.at(i).toLatin1());
        QApplication::processEvents();
        (i == 0 ? f.firstKey : f.laterKeys).push_back(bigpickersSince(t));
        watch.look();
        idle(60, &worst, &watch);
    }
    QElapsedTimer limit;
    limit.start();
    while (!grid->model()->sourceComplete() && limit.elapsed() < 60000)
        idle(5, &worst, &watch);
    f.whole.push_back(watch.inAt);
    f.worstPass.push_back(worst);
    f.shown.push_back(longestReset);
    QObject::disconnect(begin);
    QObject::disconnect(end);
    f.wholeRows = sourceRows(grid);
    f.matched = grid->rowCount();
}

void bigpickersPrint(const char *what, const Figures &f, double bareFirst, int bareFirstRows, double bareWhole, int bareWholeRows)
{
    const double first = benchStats(f.first).median;
    const double whole = benchStats(f.whole).median;
    std::printf("%s\n", what);
    std::printf("  first screen      %8.1f ms (%d rows)      | bare %7.1f ms (%d rows)\n", first, f.firstRows, bareFirst,
                bareFirstRows);
    if (!f.firstGrab.empty()) {
        std::printf("    each run:");
        for (double ms : f.first)
            std::printf(" %.1f", ms);
        std::printf(" ms; with a grab of the whole window after it %.1f ms (max %.1f)\n", benchStats(f.firstGrab).median,
                    benchStats(f.firstGrab).max);
    }
    if (!f.firstKey.empty())
        std::printf("  first keystroke   %8.1f ms; later keys median %.1f ms, max %.1f ms; longest event-loop pass "
                    "while filling %.1f ms\n",
                    benchStats(f.firstKey).median, benchStats(f.laterKeys).median, benchStats(f.laterKeys).max,
                    benchStats(f.worstPass).median);
    std::printf("  whole list in     %8.1f ms (%d rows, %d matching the keys) | bare %7.1f ms (%d rows), ratio %.2f\n",
                whole, f.wholeRows, f.matched, bareWhole, bareWholeRows, whole / bareWhole);
    if (!f.untyped.empty()) {
        const BenchStats u = benchStats(f.untyped);
        std::printf("  nothing typed     %8.1f ms (%.1f-%.1f), ratio %.2f\n", u.median, u.min, u.max,
                    u.median / bareWhole);
    }
    std::printf("  its longest reset on the GUI thread %.1f ms\n", benchStats(f.shown).median);
    std::printf("  memory            resident %.0f MiB, peak %.0f MiB (before the bare reads)\n", f.resident, f.peak);
}

// Median of three bare reads.
double timeBare(sqlite3 *db, const QString &sql, const QVariantList &params, int *rows)
{
    std::vector<double> ms;
    for (int i = 0; i < bigpickersKRuns; ++i) {
        QElapsedTimer t;
        t.start();
        *rows = bigpickersBareRead(db, sql, params);
        ms.push_back(bigpickersSince(t));
    }
    return benchStats(ms).median;
}

void shot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("QILAN_BENCH_SHOTS");
    if (dir.isEmpty())
        return;
    // As on a screen of 1024x768.
    w->resize(1024, 768);
    QApplication::processEvents();
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

const QString kQuickSql = Sales::CounterMember::quickGoodsSql();
const QStringList kQuickFields = {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn"),
                                  QStringLiteral("g_sptm")};

// From the open checkout without its goods read: a code typed a key at a
// time (as the cashier types), or a barcode in one burst (as a scanner types
// it), to that goods shown as the first row of the quick panel; beside the
// index read that finds it and the exact search, run bare.
void bigpickersCodeTyped(sqlite3 *bare)
{
    const int far = BigSet::scale().goods - 3000; // far beyond any first screen
    const QString code = BigSet::goodsSn(far);
    const QString barcode = QString::number(6900000000000LL + far);
    std::vector<double> typed, scanned;
    int shownRows = 0;
    for (int run = 0; run < bigpickersKRuns; ++run) {
        for (const bool scanner : {false, true}) {
            // The checkout through its entry, for the member.
            whileOpen<TF_Qtxs_Add>([] { TF_Qtxs_Add::open(nullptr, QStringLiteral("100001")); }, [&](TF_Qtxs_Add *add) {
                add->resize(1024, 700);
                QApplication::processEvents();
                const QString word = scanner ? barcode : code;
                QElapsedTimer t;
                for (int i = 0; i < word.size(); ++i) {
                    t.start(); // from the last key
                    QTest::keyClick(add->tKey, word.at(i).toLatin1());
                    if (!scanner)
                        QApplication::processEvents();
                }
                while (add->cxGridGoodsView->value(0, QStringLiteral("g_sn")).toString() != code && t.elapsed() < 60000)
                    QApplication::processEvents();
                QApplication::processEvents(); // painted
                (scanner ? scanned : typed).push_back(bigpickersSince(t));
                shownRows = add->cxGridGoodsView->rowCount();
                if (run == 0 && scanner)
                    shot(add, QStringLiteral("counter-scanned"));
                add->close();
            });
        }
    }
    int rows = 0, exactRows = 0;
    const KeySearch::Statement index = KeySearch::startingWith(kQuickSql, {Documents::DiscountGoodsSn}, barcode,
                                                               {QStringLiteral("g_sn"), QStringLiteral("g_sptm")}, 200);
    const double bareIndex = timeBare(bare, index.sql, index.params, &rows);
    const KeySearch::Statement exact = KeySearch::containing(kQuickSql, {Documents::DiscountGoodsSn}, barcode, kQuickFields);
    const double bareExact = timeBare(bare, exact.sql, exact.params, &exactRows);
    std::printf("counter checkout (增加消费), a code not among the first screen, from the last key to its goods shown\n");
    std::printf("  code typed key by key (%s)   %8.1f ms (max %.1f)\n", qPrintable(code), benchStats(typed).median,
                benchStats(typed).max);
    std::printf("  barcode scanned in one burst (%s) %8.1f ms (max %.1f), %d row(s) shown\n", qPrintable(barcode),
                benchStats(scanned).median, benchStats(scanned).max, shownRows);
    std::printf("  bare: the index read %.1f ms (%d rows); the exact search %.1f ms (%d rows)\n", bareIndex, rows,
                bareExact, exactRows);
}

void bigpickersCounter(sqlite3 *bare)
{
    Figures f;
    for (int run = 0; run < bigpickersKRuns; ++run) {
        whileOpen<TF_Qtxs_Add>([] { TF_Qtxs_Add::open(nullptr, QStringLiteral("100001")); }, [&](TF_Qtxs_Add *add) {
            add->resize(1024, 700);
            QApplication::processEvents();
            // The first key both opens the panel and searches; it is answered
            // when the event loop has painted the rows it brings.
            const BigpickersPaints painted(add->cxGridGoodsView->view()->viewport());
            QElapsedTimer opened;
            opened.start();
            QTest::keyClick(add->tKey, 'j');
            do
                QApplication::processEvents();
            while (painted.count == 0 && opened.elapsed() < 5000);
            f.first.push_back(bigpickersSince(opened));
            add->grab();
            f.firstGrab.push_back(bigpickersSince(opened));
            if (run == 0)
                shot(add, QStringLiteral("counter-first-key"));
            f.firstRows = add->cxGridGoodsView->rowCount();
            add->tKey->clear();
            typeWhileFilling(add->tKey, add->cxGridGoodsView, QStringLiteral("jylqq1234"), opened, f);
            if (run == 0)
                shot(add, QStringLiteral("counter-quick-goods"));
            add->close();
        });
    }
    f.noteMemory();
    int bareFirstRows = 0, bareRows = 0;
    const double bareFirst = timeBare(bare, kQuickSql + QStringLiteral(" limit 200"), {Documents::DiscountGoodsSn},
                                      &bareFirstRows);
    const double bareWhole = timeBare(bare, kQuickSql, {Documents::DiscountGoodsSn}, &bareRows);
    bigpickersPrint("counter checkout (增加消费), quick goods panel from the first keystroke", f, bareFirst, bareFirstRows, bareWhole,
          bareRows);
}

// A window that lists its goods when shown: its search box and grid.
struct Lister {
    QWidget *window;
    QLineEdit *box;
    QilanGrid *grid;
};

// Opens the window of class T through its entry (`open`) three times, timed
// from the entry's call: first screen painted, keys typed while the rest
// fills, the whole list in; beside the statement bare.
template <class T>
void timeLister(sqlite3 *bare, const char *what, const QString &name, const QString &sql, const QVariantList &params,
                const std::function<void()> &open, const std::function<Lister(T *)> &parts)
{
    Figures f;
    for (int run = 0; run < bigpickersKRuns; ++run) {
        QElapsedTimer opened;
        opened.start();
        whileOpen<T>(open, [&](T *window) {
            const Lister l = parts(window);
            l.window->resize(1024, 700);
            QApplication::processEvents();
            l.window->grab();
            f.first.push_back(bigpickersSince(opened));
            f.firstRows = l.grid->rowCount();
            typeWhileFilling(l.box, l.grid, QStringLiteral("jylqq1234"), opened, f);
            if (run == 0)
                shot(l.window, name);
        });
    }
    f.noteMemory();
    // The fill alone, nothing typed, each run beside a bare read of the
    // whole statement.
    std::vector<double> bareBeside;
    int bareRows = 0;
    for (int run = 0; run < bigpickersKRuns + 2; ++run) {
        QElapsedTimer opened;
        opened.start();
        whileOpen<T>(open, [&](T *window) {
            const Lister l = parts(window);
            FillWatch watch{l.grid, &opened};
            double worst = 0;
            while (watch.inAt < 0 && opened.elapsed() < 60000)
                idle(1, &worst, &watch);
            f.untyped.push_back(watch.inAt);
        });
        QElapsedTimer t;
        t.start();
        bareRows = bigpickersBareRead(bare, sql, params);
        bareBeside.push_back(bigpickersSince(t));
    }
    int bareFirstRows = 0;
    const double bareFirst = timeBare(bare, sql + QStringLiteral(" limit 200"), params, &bareFirstRows);
    bigpickersPrint(what, f, bareFirst, bareFirstRows, benchStats(bareBeside).median, bareRows);
    std::printf("  bare beside each: %.1f-%.1f ms\n", benchStats(bareBeside).min, benchStats(bareBeside).max);
    // Each run beside the bare read, so a run over twice it shows.
    std::printf("  each run / bare: typed");
    for (double ms : f.whole)
        std::printf(" %.2f", ms / benchStats(bareBeside).median);
    std::printf("; nothing typed");
    for (size_t i = 0; i < f.untyped.size(); ++i)
        std::printf(" %.2f", f.untyped[i] / bareBeside[i]);
    std::printf("\n");
}

// A goods picker opened through `open` (its entry) for a document in the
// main warehouse.
template <typename Picker>
void timePicker(sqlite3 *bare, const char *what, const QString &name, const QString &sql, const QVariantList &params,
                const std::function<void(const GoodsPickerRequest &)> &open)
{
    timeLister<Picker>(
        bare, what, name, sql, params,
        [open] { open({QString(), kWarehouse, QStringLiteral("100001"), session().operatorName}); },
        [](Picker *p) { return Lister{p, p->tkey, p->goodsGrid}; });
}

const QString kPickerHead =
    QStringLiteral("select a.g_sn,a.g_name,a.g_jm,a.g_sptm,a.dw_name,a.gg_name,a.color_name,a.g_jj,a.g_cgpl,");
// The statements as the pickers run them; a run of the previous program is
// compared with its own statements (the same without ",a.id" and the cross join).
const QString kByWarehouse = QStringLiteral(
    "b.kc_sl from jxc_goods a cross join jxc_kcsp b where a.g_sn=b.g_sn and b.ck_sn=? and a.g_jy=0 and a.g_sn<>?");

} // namespace

QILAN_BENCH_MAIN(bench_bigpickers)
{
    // Offscreen unless a display is asked for (to look at the windows under X).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode.isEmpty()) {
        // Each window in a process of its own.
        QCoreApplication app(argc, argv);
        int failed = 0;
        for (const char *m : {"counter", "code", "purchase", "sale", "counterpicker", "goods"}) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedChannels);
            QilanBench::startAgain(p, "bench_bigpickers", {QLatin1String(m)});
            p.waitForFinished(-1);
            failed += p.exitCode() != 0;
        }
        return failed;
    }
    QApplication app(argc, argv);
    // The checkout clears the operator's scratch rows when it opens: a copy.
    BigAccountSet set(BigAccountSet::Mode::Copy);
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    editSession().operatorName = QStringLiteral("admin");
    std::printf("[%s] resident %.0f MiB before any window\n", qPrintable(mode), memoryMiB("VmRSS:"));
    sqlite3 *bare = nullptr;
    sqlite3_open_v2(set.dbPath().toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(bare, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
    if (mode == QLatin1String("counter")) {
        bigpickersCounter(bare);
    } else if (mode == QLatin1String("code")) {
        bigpickersCodeTyped(bare);
    } else if (mode == QLatin1String("purchase")) {
        // The purchase receipt's picker lists every goods, most purchased first.
        timePicker<TF_Cgjh_Add>(bare, "purchase receipt goods picker (F2), most purchased first",
                                QStringLiteral("TF_Cgjh_Add"),
                                kPickerHead + QStringLiteral("a.g_kc as kc_sl from jxc_goods a where a.g_jy=0 and "
                                                             "a.g_sn<>? order by a.g_cgpl desc,a.id"),
                                {Documents::DiscountGoodsSn},
                                [](const GoodsPickerRequest &r) { TF_Cgjh_Add::open(nullptr, r); });
    } else if (mode == QLatin1String("sale")) {
        timePicker<TF_Spxs_Add>(bare, "sale goods picker (F2), the warehouse's goods, most sold first",
                                QStringLiteral("TF_Spxs_Add"),
                                kPickerHead + QStringLiteral("a.g_sj,") + kByWarehouse +
                                    QStringLiteral(" order by a.g_xspl desc,a.id"),
                                {kWarehouse, Documents::DiscountGoodsSn}, [](const GoodsPickerRequest &r) {
                                    TF_Spxs_Add::open(nullptr, r, Money::fromInt(1));
                                });
    } else if (mode == QLatin1String("counterpicker")) {
        timePicker<TF_Qtxs_Add2>(bare, "counter goods picker (添加商品 F8), the warehouse's goods",
                                 QStringLiteral("TF_Qtxs_Add2"),
                                 kPickerHead + QStringLiteral("a.g_sj,") + kByWarehouse +
                                     QStringLiteral(" order by a.g_xspl desc,a.id"),
                                 {kWarehouse, Documents::DiscountGoodsSn}, [](const GoodsPickerRequest &r) {
                                     TF_Qtxs_Add2::open(nullptr, r, QStringLiteral("100001"), Money::fromInt(1));
                                 });
    } else if (mode == QLatin1String("goods")) {
        timeLister<TF_Spxxgl>(bare, "goods list window (商品信息管理)", QStringLiteral("goods-list"),
                              Goods::listSql(false), {}, [] { TF_Spxxgl::open(nullptr); },
                              [](TF_Spxxgl *list) { return Lister{list, list->tkey, list->cxGridView}; });
    } else {
        std::fprintf(stderr, "unknown: %s\n", qPrintable(mode));
        return 1;
    }
    sqlite3_close(bare);
    return 0;
}
