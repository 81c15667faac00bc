#include "core/guibeat.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <atomic>

namespace GuiBeat {

namespace {
std::atomic<int> g_holders{0};
std::atomic<qint64> g_lastBeat{0};
std::atomic<int> g_operatorWaits{0};
QPointer<QTimer> g_timer; // on the application's thread

// Starts or stops the timer as the holders now ask, on the application's
// thread (a start and a stop from two workers may arrive in either order).
void follow()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, [] {
        if (!g_timer) {
            g_timer = new QTimer(QCoreApplication::instance());
            g_timer->setInterval(BeatMs);
            QObject::connect(g_timer, &QTimer::timeout, [] { g_lastBeat = nowMs(); });
        }
        if (g_holders.load() > 0 && !g_timer->isActive()) {
            g_lastBeat = nowMs();
            g_timer->start();
        } else if (g_holders.load() == 0) {
            g_timer->stop();
        }
    });
}
}

void start()
{
    if (g_holders++ == 0)
        g_lastBeat = nowMs();
    follow();
}

void stop()
{
    --g_holders;
    follow();
}

bool operatorWaits()
{
    return g_operatorWaits.load() > 0;
}

bool windowsBusy()
{
    return QCoreApplication::instance() && (operatorWaits() || late(g_lastBeat.load()));
}

OperatorWaits::OperatorWaits() { ++g_operatorWaits; }

OperatorWaits::~OperatorWaits() { --g_operatorWaits; }

}
