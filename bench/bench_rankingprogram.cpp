// 商品销售排行's 滞销商品排行 as an operator reaches it in the program, on a
// copy of the shop-sized set (see bigset.h): the program's own start, the
// log-in (F5 as soon as it shows), the main window with what it runs behind
// the windows (the whole-file check), the window opened through the menu's
// entry, the slow movers' tab clicked (it searches the month), and a pause
// as an operator picks the year's first day (short: the window's opening
// lists are still being read), then the year searched from the button,
// three times a round. A round right after the log-in and one
// 30 s later (the window opened afresh each round). Times from the click to
// the first screen (rows in the grid) and to the whole list.
// The clock stands on the set's last day at noon.
// Run: build/bench/bench_rankingprogram   (QT_QPA_PLATFORM=offscreen;
// QILAN_BIGSET_SCALE=0.1 for a tenth; QILAN_BENCH_PAUSE=<ms> the operator's
// pause before a click, 100 unless set: 1500 lets the opening's lists end)
#include "benchanswer.h"
#include "benchmain.h"
#include "benchstats.h"
#include "bigset.h"
#include "app/forms.h"
#include "platform/clock.h"
#include "shell/ui/startup.h"
#include "statistics/ui/spxsph.h"
#include "system/ui/menutable.h"
#include "ui/grid.h"
#include "ui/gridmodel.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

double rankingprogramSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// What the operator does next, in the order done.
enum class Step { LogIn, Open, Tab, Search, Close, Done };

struct Round {
    double startAfterMs; // after the main window showed
    std::vector<double> first, whole;
};

}

QILAN_BENCH_MAIN(bench_rankingprogram)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAllForms();
    const int pauseMs = qEnvironmentVariableIsSet("QILAN_BENCH_PAUSE") ? qEnvironmentVariableIntValue("QILAN_BENCH_PAUSE")
                                                                        : 100;
    constexpr int SearchesPerRound = 3;
    std::vector<Round> rounds{{0, {}, {}}, {30000, {}, {}}};
    QString home;
    BigAccountSet set(BigAccountSet::Mode::Copy);
    if (!set.ok()) {
        std::fprintf(stderr, "big set: %s\n", qPrintable(set.error()));
        return 1;
    }
    const QDate last = BigSet::scale().lastDay();
    home = set.home();
    set.dm().disconnectDatabase();
    Clock::freezeAt(QDateTime(last, QTime(12, 0)));

    QElapsedTimer sinceMain, step, clicked;
    Step next = Step::LogIn;
    size_t round = 0;
    int searches = 0;
    bool searching = false, closing = false;
    QPointer<TF_Spxsph> window;
    QStringList boxes;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (benchAnswerBox(modal, boxes))
            return;
        if (next == Step::LogIn) {
            if (modal && modal->objectName() == QLatin1String("TF_Login")) {
                if (!step.isValid()) {
                    step.start();
                    QTimer::singleShot(0, modal, [modal] { QTest::keyClick(modal, Qt::Key_F5); });
                }
                return;
            }
            if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                dialog->reject(); // a start-up window (the tip of the day, the reminders)
                return;
            }
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("TF_MainForm") && w->isVisible()) {
                    sinceMain.start();
                    next = Step::Open;
                }
            return;
        }
        QWidget *main = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("TF_MainForm"))
                main = w;
        switch (next) {
        case Step::Open:
            if (rankingprogramSince(sinceMain) < rounds[round].startAfterMs)
                return;
            step.restart();
            next = Step::Tab;
            // From the event loop, as the menu's click: the window may hold its own.
            QTimer::singleShot(0, main, [main] {
                MenuTable::open(MenuTable::Window::Spxsph, QStringLiteral("商品销售排行"), main);
            });
            return;
        case Step::Tab:
            if (!window)
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *s = qobject_cast<TF_Spxsph *>(w); s && s->isVisible())
                        window = s;
            if (!window || rankingprogramSince(step) < pauseMs)
                return;
            // The tab clicked: it searches the month.
            window->findChild<QTabWidget *>(QStringLiteral("cxPage"))->setCurrentIndex(4);
            step.restart();
            next = Step::Search;
            return;
        case Step::Search: {
            QilanGrid *g = window->grid(5);
            if (searching) {
                Round &r = rounds[round];
                if (int(r.first.size()) < searches && g->rowCount() > 0)
                    r.first.push_back(rankingprogramSince(clicked));
                if (!g->model()->sourceComplete())
                    return;
                if (int(r.first.size()) < searches)
                    r.first.push_back(rankingprogramSince(clicked));
                r.whole.push_back(rankingprogramSince(clicked));
                searching = false;
                step.restart();
                if (searches == SearchesPerRound)
                    next = Step::Close;
                return;
            }
            if (rankingprogramSince(step) < pauseMs)
                return;
            window->findChild<QDateEdit *>(QStringLiteral("tdate51"))->setDate(QDate(last.year(), 1, 1));
            auto *button = window->findChild<QPushButton *>(QStringLiteral("btnSearch5"));
            ++searches;
            searching = true;
            clicked.start();
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        case Step::Close:
            window->close();
            window.clear();
            searches = 0;
            ++round;
            next = round < rounds.size() ? Step::Open : Step::Done;
            return;
        case Step::Done:
            if (!closing) {
                closing = true;
                QTimer::singleShot(0, main, &QWidget::close);
            }
            return;
        case Step::LogIn:
            return;
        }
    });
    poll.start();
    Startup::Options options;
    options.home = home;
    options.splash = false;
    Startup::run(*qApp, options);
    poll.stop();
    for (const Round &r : rounds) {
        std::printf("%2.0f s after the main window showed: slow movers, one year, first screen", r.startAfterMs / 1000);
        for (double ms : r.first)
            std::printf(" %.0f", ms);
        std::printf(" ms; whole list");
        for (double ms : r.whole)
            std::printf(" %.0f", ms);
        std::printf(" ms\n");
    }
    std::printf("message boxes: %s\n", boxes.isEmpty() ? "none" : qPrintable(boxes.join(QStringLiteral(" | "))));
    return 0;
}
