#pragma once
// Opening a window until it shows and is closed again, timed two ways:
// through its entry (built for the opening and deleted when it closes, as
// the program opens it) and, for reference, as one window built once and
// shown again each time (what a window kept for the run costs): its first
// opening and the later ones.
#include "benchstats.h"
#include "core/querymodel.h"
#include "ui/windowentry.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <vector>

// `runs` openings each way; `keep` prepares the kept window before each of
// its showings (what its entry hands in), `entry` is one call of the entry.
// Prints one row under `caption`.
template <class T>
void timeWindowOpenings(const char *caption, int runs, const std::function<void(T *)> &keep,
                        const std::function<void()> &entry)
{
    const auto since = [](const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; };
    double keptFirst = 0;
    std::vector<double> keptLater;
    T *kept = nullptr;
    for (int i = 0; i <= runs; ++i) {
        QElapsedTimer t;
        t.start();
        if (!kept)
            kept = new T(nullptr);
        if (keep)
            keep(kept);
        QTimer::singleShot(0, kept, [kept] { kept->reject(); });
        kept->exec();
        if (i == 0)
            keptFirst = since(t);
        else
            keptLater.push_back(since(t));
    }
    delete kept;
    std::vector<double> perUse;
    const Windows::OpenHook previous = Windows::setOpenHook([](QDialog *w) { w->reject(); });
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        entry();
        perUse.push_back(since(t));
    }
    Windows::setOpenHook(previous);
    std::printf("%-14s per use %8.1f ms (max %.1f) | kept: first %8.1f ms, later %8.1f ms (max %.1f)\n", caption,
                benchStats(perUse).median, benchStats(perUse).max, keptFirst, benchStats(keptLater).median,
                benchStats(keptLater).max);
}

// Calls `entry` (one call of a window's entry) and runs `body` on the window
// of class T it opens, once it shows, inside its own event loop; the window
// is then closed and the entry returns. Timers started before the call time
// the building and showing too.
template <class T> void whileBenchOpen(const std::function<void()> &entry, const std::function<void(T *)> &body)
{
    const Windows::OpenHook previous = Windows::setOpenHook([&body](QDialog *w) {
        if (auto *form = qobject_cast<T *>(w)) {
            body(form);
            form->reject();
        }
    });
    entry();
    Windows::setOpenHook(previous);
}

// Whether a window has read everything behind its first screen: every list
// of it complete, and no figure still showing "…".
inline bool windowReadWhole(QWidget *w)
{
    for (QueryModel *m : w->findChildren<QueryModel *>())
        if (!m->isComplete())
            return false;
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisible() && l->text().startsWith(QStringLiteral("…")))
            return false;
    return true;
}
