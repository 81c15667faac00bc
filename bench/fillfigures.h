#pragma once
#include "core/goodstotals.h"

#include <QMutex>

#include <algorithm>

// What the goods totals' fill workers of this run did, gathered through
// their watch: the steps (their count, how long they held the file for
// writing: all together, the longest, how many over 100 ms), the
// checkpoints between them, the reads ahead (count, time all together, the
// longest, how many waited for the windows) and the steps that added rows
// read ahead.
struct FillFigures {
    int steps = 0;
    double longestStepMs = 0;
    double stepsMs = 0;
    int stepsOver100Ms = 0;
    double checkpointsMs = 0;
    int readPauses = 0;
    int reads = 0;
    double readsMs = 0;
    double longestReadMs = 0;
    int aheadSteps = 0;
};

class FillFiguresWatch : public GoodsTotals::FillWatch {
public:
    FillFigures figures() const
    {
        QMutexLocker lock(&m_lock);
        return m_figures;
    }
    void stepped(double heldMs, bool ahead) override
    {
        QMutexLocker lock(&m_lock);
        ++m_figures.steps;
        m_figures.stepsMs += heldMs;
        m_figures.longestStepMs = std::max(m_figures.longestStepMs, heldMs);
        m_figures.stepsOver100Ms += heldMs > 100;
        m_figures.aheadSteps += ahead;
    }
    void readAhead(double ms) override
    {
        QMutexLocker lock(&m_lock);
        ++m_figures.reads;
        m_figures.readsMs += ms;
        m_figures.longestReadMs = std::max(m_figures.longestReadMs, ms);
    }
    void checkpointed(double ms) override
    {
        QMutexLocker lock(&m_lock);
        m_figures.checkpointsMs += ms;
    }
    void readPaused() override
    {
        QMutexLocker lock(&m_lock);
        ++m_figures.readPauses;
    }

private:
    mutable QMutex m_lock;
    FillFigures m_figures;
};

// The run's figures so far; the first call sets the watch, for the rest of
// the run.
inline FillFigures fillFigures()
{
    static FillFiguresWatch watch;
    static const bool set = (GoodsTotals::setFillWatch(&watch), true);
    Q_UNUSED(set);
    return watch.figures();
}
