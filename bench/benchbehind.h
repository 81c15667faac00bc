#pragma once
// What runs behind the windows once the operator has logged in, for the
// benchmarks that time a window as the program shows it.
#include "core/filecheck.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <utility>

// The log-in's whole-file check of the set, as the main window runs it
// (behind the windows, on a low-priority thread that waits while the GUI
// thread's events are late), started again each time it ends while
// `running` is set.
class BehindCheck {
public:
    explicit BehindCheck(QString path) : m_path(std::move(path)) {}
    ~BehindCheck() { stop(); }
    void start()
    {
        m_running = true;
        m_current = std::make_unique<AccountSet::CheckBehindWindows>(m_path, [this](bool, const QString &, const QString &) {
            ++m_rounds;
            // The next round from the event loop: not inside the last one's report.
            QTimer::singleShot(0, &m_context, [this] {
                if (m_running)
                    start();
            });
        });
    }
    void stop()
    {
        m_running = false;
        m_current.reset();
    }
    int rounds() const { return m_rounds; }

private:
    QString m_path;
    QObject m_context; // the next round's start, dropped with this
    std::unique_ptr<AccountSet::CheckBehindWindows> m_current;
    bool m_running = false;
    int m_rounds = 0;
};

