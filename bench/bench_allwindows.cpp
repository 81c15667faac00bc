// Every window of the main menu on the shop-sized account set (see bigset.h),
// each opened through the menu's table as a click opens it, with the label
// print, the log view and the account sets of the maintenance window: the
// time from the click to the window's first screen (shown, its posted events
// through) and to its whole content (every list a worker reads in, no figure
// still showing "…"); beside it the statements the window ran on the data
// module's connection before its first screen, replayed bare through the
// SQLite C API. Twice: once the log-in's whole-file check has ended, and
// while it runs (started again whenever it ends). Medians of 3 openings; the
// table sorted by the slower first screen, then a line for every window over
// its aim (200 ms to a first screen, 1 s to a whole report).
// The clock stands at 2024-12-15 14:00, two weeks before the set's last day,
// so that "last month" and "today" hold documents.
// Run: build/bench/bench_allwindows [window caption...]
// (QT_QPA_PLATFORM=offscreen; QILAN_BIGSET_SCALE=0.1 for a tenth)
#include "benchbare.h"
#include "benchbehind.h"
#include "benchmain.h"
#include "benchopenings.h"
#include "benchstats.h"
#include "bigset.h"
#include "app/forms.h"
#include "core/accountset.h"
#include "core/datamodule.h"
#include "core/fastquery.h"
#include "core/querymodel.h"
#include "core/session.h"
#include "platform/clock.h"
#include "system/ui/logview.h"
#include "system/ui/menutable.h"
#include "system/ui/tmdy.h"
#include "system/ui/ztgl.h"
#include "ui/windowentry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int allwindowsRuns = 3;
constexpr double allwindowsFirstAim = 200, allwindowsWholeAim = 1000;
constexpr qint64 allwindowsGiveUpMs = 120000;

double allwindowsSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// The selects the data module's connection ran while tracing.
TracedReads g_allwindowsReads;
QList<QByteArray> &g_allwindowsTraced = g_allwindowsReads.sql;
bool &g_allwindowsTracing = g_allwindowsReads.on;

struct AllwindowsListed {
    QString caption;
    std::function<void()> entry;
};

// The menu's windows once each, in table order (a window on several buttons
// is the same window), then those of the maintenance window that show lists.
QList<AllwindowsListed> allwindowsListed()
{
    QList<AllwindowsListed> out;
    QList<MenuTable::Window> seen;
    for (const MenuTable::Item &i : MenuTable::items()) {
        if (i.window == MenuTable::Window::None || seen.contains(i.window))
            continue;
        seen << i.window;
        const QString caption = i.windowCaption.isEmpty() ? i.caption : i.windowCaption;
        out.append({caption, [w = i.window, caption] { MenuTable::open(w, caption, nullptr); }});
    }
    out.append({QStringLiteral("条码打印"), [] { TF_Tmdy::open(nullptr); }});
    out.append({QStringLiteral("查看日志"), [] { TF_ViewLog::open(nullptr); }});
    out.append({QStringLiteral("帐套管理"), [] { TF_Ztgl::open(nullptr); }});
    return out;
}

struct AllwindowsOpened {
    double first = -1, whole = -1, bare = 0;
    int statements = 0;
    QString note;
};

// One opening of `w` through its entry: the first window the entry shows is
// timed; a message box that comes is closed and named in the note, a window
// that window opens meanwhile is closed at once.
AllwindowsOpened allwindowsOpenOnce(sqlite3 *bare, const AllwindowsListed &w)
{
    AllwindowsOpened o;
    g_allwindowsTraced.clear();
    g_allwindowsTracing = true;
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&o] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            o.note = box->text().left(40);
            box->close();
        }
    });
    boxes.start(20);
    bool reached = false;
    QElapsedTimer t;
    const Windows::OpenHook previous = Windows::setOpenHook([&](QDialog *window) {
        if (reached) {
            QTimer::singleShot(0, window, &QDialog::reject);
            return;
        }
        reached = true;
        QPointer<QDialog> guard(window);
        QApplication::processEvents();
        o.first = allwindowsSince(t);
        g_allwindowsTracing = false;
        while (guard && !windowReadWhole(guard) && t.elapsed() < allwindowsGiveUpMs) {
            QApplication::processEvents();
            QThread::msleep(1); // rests, as an idle event loop would, leaving the cores to the readers
        }
        o.whole = allwindowsSince(t);
        if (t.elapsed() >= allwindowsGiveUpMs)
            o.note = QStringLiteral("gave up waiting for the whole");
        if (guard)
            guard->reject();
    });
    t.start();
    w.entry();
    Windows::setOpenHook(previous);
    g_allwindowsTracing = false;
    boxes.stop();
    if (!reached)
        o.note = QStringLiteral("no window opened ") + o.note;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QElapsedTimer replay;
    replay.start();
    for (const QByteArray &sql : std::as_const(g_allwindowsTraced))
        bareRead(bare, sql.constData());
    o.bare = allwindowsSince(replay);
    o.statements = int(g_allwindowsTraced.size());
    return o;
}

struct AllwindowsRow {
    QString caption;
    double first[2] = {0, 0}, whole[2] = {0, 0}, bare = 0;
    double firstMax[2] = {0, 0};
    int statements = 0;
    QString note;
    double worstFirst() const { return std::max(first[0], first[1]); }
    double worstWhole() const { return std::max(whole[0], whole[1]); }
};

void allwindowsTimeAll(sqlite3 *bare, const QList<AllwindowsListed> &windows, int pass, QList<AllwindowsRow> &rows)
{
    for (int k = 0; k < windows.size(); ++k) {
        std::vector<double> first, whole, bareMs;
        AllwindowsOpened last;
        for (int i = 0; i < allwindowsRuns; ++i) {
            last = allwindowsOpenOnce(bare, windows[k]);
            first.push_back(last.first);
            whole.push_back(last.whole);
            bareMs.push_back(last.bare);
            if (!last.note.isEmpty())
                rows[k].note = last.note;
        }
        AllwindowsRow &r = rows[k];
        r.first[pass] = benchStats(first).median;
        r.firstMax[pass] = benchStats(first).max;
        r.whole[pass] = benchStats(whole).median;
        if (pass == 0) {
            r.bare = benchStats(bareMs).median;
            r.statements = last.statements;
        }
        std::fprintf(stderr, "  %s: %.1f / %.1f ms\n", qPrintable(r.caption), r.first[pass], r.whole[pass]);
    }
}

int allwindowsWidth(const QString &s)
{
    int w = 0;
    for (QChar c : s)
        w += c.unicode() >= 0x2E80 ? 2 : 1;
    return w;
}

QByteArray allwindowsPadded(const QString &s, int width)
{
    return (s + QString(std::max(0, width - allwindowsWidth(s)), QLatin1Char(' '))).toUtf8();
}

} // namespace

QILAN_BENCH_MAIN(bench_allwindows)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Opening a window may write (a setting kept, a log row): on a copy.
    BigAccountSet set(BigAccountSet::Mode::Copy);
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    registerAllForms();
    Clock::freezeAt(QDateTime(QDate(2024, 12, 15), QTime(14, 0)));
    editSession().operatorName = QStringLiteral("admin");
    editSession().operatorRole = QStringLiteral("100001");
    sqlite3_trace_v2(Connections::handleOf(dm().db()), SQLITE_TRACE_PROFILE, traceReads, &g_allwindowsReads);
    sqlite3 *bare = nullptr;
    sqlite3_open_v2(set.dbPath().toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);

    QList<AllwindowsListed> windows = allwindowsListed();
    if (argc > 1) {
        QStringList wanted;
        for (int i = 1; i < argc; ++i)
            wanted << QString::fromLocal8Bit(argv[i]);
        windows.removeIf([&](const AllwindowsListed &w) { return !wanted.contains(w.caption); });
    }
    QList<AllwindowsRow> rows;
    for (const AllwindowsListed &w : std::as_const(windows))
        rows.append(AllwindowsRow{w.caption});

    const BigSet::Scale s = BigSet::scale();
    std::printf("%d goods, %d members, %d receipts and %d sales; %lld windows, medians of %d openings\n", s.goods,
                s.members, s.receipts, s.sales, static_cast<long long>(windows.size()), allwindowsRuns);
    // The log-in's check, to its end; then every window.
    QElapsedTimer t;
    t.start();
    QString why;
    const bool sound = AccountSet::validateFile(set.dbPath(), &why, AccountSet::Check::Quick);
    std::printf("the log-in's whole-file check alone: %.2f s (%s)\n", t.elapsed() / 1000.0, sound ? "sound" : qPrintable(why));
    std::fflush(stdout);
    allwindowsTimeAll(bare, windows, 0, rows);
    {
        BehindCheck check(set.dbPath());
        check.start();
        QThread::msleep(200);
        allwindowsTimeAll(bare, windows, 1, rows);
        check.stop();
        std::printf("while the check ran (%d rounds of it ended meanwhile)\n", check.rounds());
    }

    std::sort(rows.begin(), rows.end(), [](const AllwindowsRow &a, const AllwindowsRow &b) { return a.worstFirst() > b.worstFirst(); });
    std::printf("\n%s  first screen (max)      whole            | first screen (max)      whole     "
                "| bare before first screen\n",
                allwindowsPadded(QString(), 26).constData());
    std::printf("%s  -- check ended ---------------------------  | -- check running -------------------------\n",
                allwindowsPadded(QStringLiteral("window"), 26).constData());
    for (const AllwindowsRow &r : std::as_const(rows))
        std::printf("%s  %8.1f ms (%7.1f) %9.1f ms | %8.1f ms (%7.1f) %9.1f ms | %8.1f ms (%d statements)%s%s\n",
                    allwindowsPadded(r.caption, 26).constData(), r.first[0], r.firstMax[0], r.whole[0], r.first[1],
                    r.firstMax[1], r.whole[1], r.bare, r.statements, r.note.isEmpty() ? "" : "  ",
                    qPrintable(r.note));
    std::printf("\naims: %.0f ms to a first screen, %.0f ms to a whole report\n", allwindowsFirstAim, allwindowsWholeAim);
    int over = 0;
    for (const AllwindowsRow &r : std::as_const(rows)) {
        if (r.worstFirst() > allwindowsFirstAim) {
            ++over;
            std::printf("OVER  %s first screen %.1f ms (check ended) / %.1f ms (check running), aim %.0f ms\n",
                        qPrintable(r.caption), r.first[0], r.first[1], allwindowsFirstAim);
        }
        if (r.worstWhole() > allwindowsWholeAim) {
            ++over;
            std::printf("OVER  %s whole %.1f ms (check ended) / %.1f ms (check running), aim %.0f ms%s\n",
                        qPrintable(r.caption), r.whole[0], r.whole[1], allwindowsWholeAim,
                        r.worstFirst() <= allwindowsFirstAim ? " (its first screen within aim, the rest on a worker)" : "");
        }
    }
    std::printf("%d over an aim\n", over);
    sqlite3_close(bare);
    return 0;
}
