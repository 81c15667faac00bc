// Start-up to the first window: single-instance lock, account set opened
// (created on an empty folder), main window created and shown.
// With "shop": on a copy of the shop-sized set (see bigset.h) without its
// totals per year, as a set from before them: the opening; the first screen
// and whole of a few windows while the log-in's whole-file check runs, with
// the totals' fill held and while it fills behind them; the owner's writes
// while it fills (how long each waited for the file); then the fill alone,
// from a fresh start: its whole time, its steps and the longest of them.
// ("shop fill": the opening and the fill alone.)
// With "older [runs]": the first opening of a copy of the shop-sized set made
// as the release before left it, through the program's own start, logged in
// at once: launch to the log-in window, to the main window, to the end of the
// whole-file check and of the totals' fill, the longest the log-in's bar
// stood still while the set was brought up to date, and the message boxes
// that came. With "older [runs] days", the set's daily sales summary dropped
// as well, so that the opening builds it again. With "older [runs] records",
// a copy of the shop-sized set as a build before the members' settlement rows
// left it (no rows, its points records without the columns that came after;
// its other tables and indexes as this build's), so that the opening adds
// the columns and makes the rows; "older [runs] debtor" the same with every member's
// wholesale sale left unpaid on the member's balance (a debtor shop).
// Run: build/bench/bench_startup [shop [fill] | older [runs] [days|records|debtor]]   (QT_QPA_PLATFORM=offscreen on a machine without a desktop)
#include "benchanswer.h"
#include "benchmain.h"
#include "benchopenings.h"
#include "benchstats.h"
#include "fillfigures.h"
#include "bigset.h"
#include "olderset.h"
#include "app/forms.h"
#include "core/accountset.h"
#include "core/datamodule.h"
#include "core/goodstotals.h"
#include "core/querymodel.h"
#include "core/session.h"
#include "shell/ui/mainform.h"
#include "shell/ui/startup.h"
#include "platform/apppaths.h"
#include "platform/clock.h"
#include "platform/singleinstance.h"
#include "system/ui/menutable.h"
#include "ui/windowentry.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>

static double startOnce(const QString &home)
{
    QElapsedTimer t;
    t.start();
    AppPaths::setHome(home);
    SingleInstance instance(AppPaths::dataDir());
    if (instance.acquire() != SingleInstance::Outcome::Acquired)
        return -1;
    auto *mainForm = new TF_MainForm();
    TF_DataModule module;
    QString error;
    if (!AccountSet::openDefault(module, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return -1;
    }
    mainForm->show();
    QApplication::processEvents();
    const double ms = t.nsecsElapsed() / 1e6;
    delete mainForm;
    return ms;
}

namespace {

// The log-in's whole-file check, on a low-priority worker as the main
// window runs it, stopped when it goes.
struct StartupCheck {
    explicit StartupCheck(const QString &path) : checker(path, AccountSet::Check::Quick)
    {
        thread = QThread::create([this] { checker.run(); });
        thread->start(QThread::LowPriority);
    }
    ~StartupCheck()
    {
        checker.stop();
        thread->wait();
        delete thread;
    }
    bool running() const { return !thread->isFinished(); }
    AccountSet::Checker checker;
    QThread *thread = nullptr;
};

// One opening of the menu's window: ms to its first screen and to its whole.
std::pair<double, double> startupOpen(MenuTable::Window window, const QString &caption)
{
    double first = -1, whole = -1;
    QElapsedTimer t;
    bool reached = false;
    const Windows::OpenHook previous = Windows::setOpenHook([&](QDialog *w) {
        if (reached) {
            QTimer::singleShot(0, w, &QDialog::reject);
            return;
        }
        reached = true;
        QPointer<QDialog> guard(w);
        QApplication::processEvents();
        first = t.nsecsElapsed() / 1e6;
        while (guard && !windowReadWhole(guard) && t.elapsed() < 120000) {
            QApplication::processEvents();
            QThread::msleep(1); // rests, as an idle event loop would, leaving the cores to the readers
        }
        whole = t.nsecsElapsed() / 1e6;
        if (guard)
            guard->reject();
    });
    t.start();
    MenuTable::open(window, caption, nullptr);
    Windows::setOpenHook(previous);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    return {first, whole};
}

void startupForgetYears(TF_DataModule &dm)
{
    for (const char *t : {"ins_xs", "del_xs", "ins_cg", "del_cg", "upd"})
        dm.execSql(QStringLiteral("drop trigger if exists tr_spnhz_") + QLatin1String(t));
    dm.execSql(QStringLiteral("drop table if exists jxc_spnhz"));
    dm.checkpoint(true);
    dm.disconnectDatabase();
}

// The sums of the kept rows per year against those of the lines they stand for.
void startupCompare(TF_DataModule &dm)
{
    const QString kept = dm.queryScalar(QStringLiteral("select count(*)||' rows, '||sum(xs_n)||' sale lines, '||sum(cg_n)||"
                                                       "' purchase lines, quantity '||sum(xs_sl)||' / '||sum(cg_sl) from jxc_spnhz"));
    const QString lines = dm.queryScalar(QStringLiteral(
        "select sum(lower(gl_flag) in ('xs','xt'))||' sale lines, '||sum(lower(gl_flag) in ('cj','ct'))||' purchase lines, quantity '||"
        "sum(case when lower(gl_flag) in ('xs','xt') then cast(round(coalesce(gl_sl,0)*10000) as integer) else 0 end)||' / '||"
        "sum(case when lower(gl_flag) in ('cj','ct') then cast(round(coalesce(gl_sl,0)*10000) as integer) else 0 end) "
        "from jxc_goodslist where g_sn is not null and gl_kdrq>='1000-01-01' and gl_kdrq<='9999-12-31 23:59:59'"));
    std::printf("  kept per year: %s\n  the lines:     %s\n", qPrintable(kept), qPrintable(lines));
}

void startupFigures(const char *label, const FillFigures &f, const FillFigures &before)
{
    std::printf("%s: %d steps holding the file for writing %.1f ms together, %d of them over 100 ms, the longest "
                "of the run %.1f ms; checkpoints between them %.1f ms\n",
                label, f.steps - before.steps, f.stepsMs - before.stepsMs, f.stepsOver100Ms - before.stepsOver100Ms,
                f.longestStepMs, f.checkpointsMs - before.checkpointsMs);
}

int startupShop(bool windowsToo)
{
    fillFigures(); // the workers' watch set before the first opens
    BigAccountSet set(BigAccountSet::Mode::Copy);
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    TF_DataModule &module = set.dm();
    std::printf("a copy of the shop-sized set: totals over all time intact %d, per year intact %d\n",
                GoodsTotals::intact(module), GoodsTotals::yearsIntact(module));
    startupForgetYears(module);
    QElapsedTimer t;
    t.start();
    QString error;
    if (!AccountSet::openDefault(module, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double opening = t.nsecsElapsed() / 1e6;
    QElapsedTimer sinceOpening;
    sinceOpening.start();
    std::printf("opening the set without its totals per year: %.1f ms (per year intact after it: %d)\n", opening,
                GoodsTotals::yearsIntact(module));
    std::fflush(stdout);

    registerAllForms();
    Clock::freezeAt(QDateTime(QDate(2024, 12, 15), QTime(14, 0)));
    editSession().operatorName = QStringLiteral("admin");
    editSession().operatorRole = QStringLiteral("100001");
    const QStringList captions{QStringLiteral("商品管理"), QStringLiteral("当前库存查询"), QStringLiteral("销售单据查询"),
                               QStringLiteral("商品销售排行")};
    QList<std::pair<MenuTable::Window, QString>> windows;
    for (const QString &c : captions)
        for (const MenuTable::Item &i : MenuTable::items())
            if (i.window != MenuTable::Window::None && (i.caption == c || i.windowCaption == c)) {
                windows.append({i.window, c});
                break;
            }
    FillFigures behind;
    if (windowsToo) {
    StartupCheck check(set.dbPath());
    QThread::msleep(200);
    std::printf("\nwindow            first screen, whole (medians of 3): check alone | check and the fill\n");
    for (const auto &[window, caption] : std::as_const(windows)) {
        std::vector<double> first[2], whole[2];
        // Alternated: the fill held, then let go behind the windows.
        for (int run = 0; run < 3; ++run)
            for (int pass = 0; pass < 2; ++pass) {
                GoodsTotals::setFillBehind(pass == 0 ? std::function<bool()>([] { return true; }) : std::function<bool()>());
                const auto [f, w] = startupOpen(window, caption);
                first[pass].push_back(f);
                whole[pass].push_back(w);
            }
        std::printf("%-14s %9.1f ms %9.1f ms | %9.1f ms %9.1f ms%s%s\n", qPrintable(caption), benchStats(first[0]).median,
                    benchStats(whole[0]).median, benchStats(first[1]).median, benchStats(whole[1]).median,
                    GoodsTotals::fillPending(module) ? "" : "  (the fill had ended)",
                    check.running() ? "" : "  (the check had ended)");
        std::fflush(stdout);
    }
    GoodsTotals::setFillBehind({});

    // The owner writes every 100 ms while the fill runs behind an idle window.
    std::vector<double> writes;
    while (GoodsTotals::fillPending(module)) {
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 100) {
            QApplication::processEvents();
            QThread::msleep(1); // rests, as an idle event loop would, leaving the cores to the readers
        }
        QElapsedTimer w;
        w.start();
        Transaction tx(module);
        module.execSql(QStringLiteral("insert into jxc_log(log_time,a_name,log_note) values(datetime('now'),'admin','写入')"));
        tx.commit();
        writes.push_back(w.nsecsElapsed() / 1e6);
    }
    GoodsTotals::waitForFills();
    behind = fillFigures();
    std::printf("\nthe fill behind the windows and the check: ended %.1f s after the opening\n",
                sinceOpening.elapsed() / 1000.0);
    startupFigures("  its steps", behind, {});
    if (!writes.empty())
        printBenchStats("  the owner's writes meanwhile (each its own transaction):", writes);
    std::printf("  per year intact now: %d\n", GoodsTotals::yearsIntact(module));
    startupCompare(module);
    }

    // The fill alone, from a fresh start.
    startupForgetYears(module);
    if (!AccountSet::openDefault(module, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    GoodsTotals::setFillBehind([] { return false; });
    t.restart();
    GoodsTotals::waitForFills();
    const double alone = t.nsecsElapsed() / 1e6;
    const FillFigures all = fillFigures();
    std::printf("\nthe fill alone: %.1f s\n", alone / 1000.0);
    startupFigures("  its steps", all, behind);
    GoodsTotals::setFillBehind({});
    std::printf("  per year intact now: %d\n", GoodsTotals::yearsIntact(module));
    startupCompare(module);
    // The same figures as the whole rebuild in one transaction gives.
    t.restart();
    {
        Transaction tx(module);
        GoodsTotals::rebuild(module);
        tx.commit();
    }
    std::printf("the whole rebuild in one transaction, bare: %.1f s\n", t.nsecsElapsed() / 1e9);
    startupCompare(module);
    return 0;
}

// Whether a thread of this process runs at the lowest priority (nice 19):
// the whole-file check the main window starts after the log-in, seen from
// outside.
bool startupCheckThreadRuns()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(tid + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The fields after the name in parentheses; the nice value is the 19th field.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 16 && fields.at(16).toInt() == 19)
            return true;
    }
    return false;
}

// The first opening of a set of the release before (no totals per year, the
// stock rows' narrow indexes) through the program's own start: launch to the
// log-in window, the log-in (F5, as soon as it shows) to the main window,
// and to the end of the whole-file check and of the totals' fill; the
// longest the log-in's bar stood still meanwhile (and where); every message
// box that came (answered No or OK), none expected. `withoutDays`: the daily
// sales summary and its triggers dropped too. `withoutRecords`: as the build
// before the members' settlement rows left it (makeSetBeforeSettlementRows);
// `debtor`: and the members' sales left unpaid.
int startupOlder(int runs, bool withoutDays, bool withoutRecords, bool debtor)
{
    registerAllForms();
    for (int run = 0; run < runs; ++run) {
        BigAccountSet set(BigAccountSet::Mode::Copy);
        if (!set.ok()) {
            std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
            return 1;
        }
        if (!withoutRecords && !debtor)
            makeOlderSet(set.dm());
        if (debtor) {
            set.dm().execSql(QStringLiteral("update jxc_lsxsd set pos_xj=0,ls_sfje=0 where ls_zt='pf' and hy_sn<>'%1'")
                                 .arg(BigSet::WalkInMemberSn));
            set.dm().execSql(QStringLiteral("update jxc_hyxx set hy_zhje=-(select coalesce(sum(s.ls_yfje),0) from "
                                            "jxc_lsxsd s where s.hy_sn=jxc_hyxx.hy_sn and s.ls_zt='pf') where hy_sn<>'%1'")
                                 .arg(BigSet::WalkInMemberSn));
        }
        if (withoutRecords || debtor)
            makeSetBeforeSettlementRows(set.dm());
        if (withoutDays) {
            QStringList triggers;
            {
                QSqlQuery q = set.dm().openSelect(
                    QStringLiteral("select name from sqlite_master where type='trigger' and name like 'tr_xsrhz_%'"));
                while (q.next())
                    triggers << q.value(0).toString();
            }
            for (const QString &t : std::as_const(triggers))
                set.dm().execSql(QStringLiteral("drop trigger ") + t);
            set.dm().execSql(QStringLiteral("drop table jxc_xsrhz"));
        }
        set.dm().checkpoint(true);
        set.dm().disconnectDatabase();
        const QString home = set.home();
        QElapsedTimer t;
        double loginShown = -1, mainShown = -1, checkEnded = -1, fillEnded = -1;
        bool checkSeen = false;
        int beats = 0;
        // The log-in's bar: its value, since when it held it, the longest hold.
        int barValue = -1;
        double barSince = 0, barStill = 0;
        int barStillAt = -1;
        bool closing = false;
        // QILAN_SHOTS=<folder>: the log-in window as it shows, and once logged in.
        const QString shots = qEnvironmentVariable("QILAN_SHOTS");
        QStringList boxes;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (benchAnswerBox(modal, boxes))
                return;
            if (modal && modal->objectName() == QLatin1String("TF_Login")) {
                const double now = t.nsecsElapsed() / 1e6;
                if (auto *bar = modal->findChild<QProgressBar *>(QStringLiteral("pbPrepare")); bar && bar->isVisible()) {
                    if (bar->value() != barValue) {
                        if (barValue >= 0 && now - barSince > barStill) {
                            barStill = now - barSince;
                            barStillAt = barValue;
                        }
                        barValue = bar->value();
                        barSince = now;
                    }
                }
                if (loginShown < 0) {
                    loginShown = t.nsecsElapsed() / 1e6;
                    if (!shots.isEmpty())
                        modal->grab().save(QDir(shots).filePath(QStringLiteral("login.png")));
                    // From the event loop: a box the key brings up is answered here.
                    QTimer::singleShot(0, modal, [modal, shots] {
                        QTest::keyClick(modal, Qt::Key_F5);
                        if (!shots.isEmpty())
                            modal->grab().save(QDir(shots).filePath(QStringLiteral("login-waiting.png")));
                    });
                }
                return;
            }
            // A start-up window (the tip of the day, the reminders) is closed.
            if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                dialog->reject();
                return;
            }
            QWidget *main = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("TF_MainForm") && w->isVisible())
                    main = w;
            if (!main)
                return;
            if (mainShown < 0) {
                mainShown = t.nsecsElapsed() / 1e6;
                // The bar's last value stood until the log-in closed.
                if (barValue >= 0 && mainShown - barSince > barStill) {
                    barStill = mainShown - barSince;
                    barStillAt = barValue;
                }
            }
            const bool checking = startupCheckThreadRuns();
            checkSeen = checkSeen || checking;
            if (checkSeen && !checking && checkEnded < 0)
                checkEnded = t.nsecsElapsed() / 1e6;
            if (fillEnded < 0 && ++beats % 20 == 0 && !GoodsTotals::fillPending(dm()))
                fillEnded = t.nsecsElapsed() / 1e6;
            const bool over = t.elapsed() > 600000;
            // Closed from the event loop, where this timer answers its question.
            if (((checkEnded >= 0 && fillEnded >= 0 && t.nsecsElapsed() / 1e6 > checkEnded + 2000) || over) && !closing) {
                closing = true;
                QTimer::singleShot(0, main, &QWidget::close);
            }
        });
        poll.start();
        Startup::Options options;
        options.home = home;
        options.splash = false;
        t.start();
        Startup::run(*qApp, options);
        poll.stop();
        std::printf("older set%s, run %d: log-in window %.0f ms after the launch, main window %.0f ms, the bar stood "
                    "still at most %.0f ms (at %d of 1000), check ended %.1f s, fill ended %.1f s; message boxes: %s\n",
                    withoutDays ? " without its daily summary"
                    : debtor    ? " (a debtor shop, no settlement rows)"
                    : withoutRecords ? " without settlement rows"
                                     : "",
                    run + 1, loginShown, mainShown, barStill, barStillAt,
                    checkEnded / 1000, fillEnded / 1000,
                    boxes.isEmpty() ? "none" : qPrintable(boxes.join(QStringLiteral(" | "))));
        std::fflush(stdout);
    }
    return 0;
}

}

QILAN_BENCH_MAIN(bench_startup)
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "older") == 0)
    {
        const QByteArray how = argc > 3 ? QByteArray(argv[3]) : QByteArray();
        return startupOlder(argc > 2 ? std::max(1, atoi(argv[2])) : 2, how == "days", how == "records", how == "debtor");
    }
    if (argc > 1 && qstrcmp(argv[1], "shop") == 0)
        return startupShop(!(argc > 2 && qstrcmp(argv[2], "fill") == 0));
    const int runs = 5;
    std::vector<double> first, again;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir home;
        first.push_back(startOnce(home.path()));
        again.push_back(startOnce(home.path()));
    }
    printBenchStats("start-up on an empty folder:     ", first);
    printBenchStats("start-up on an existing account: ", again);
    return 0;
}
