#pragma once
#include <QDate>
#include <QDateTime>
#include <functional>

// Today's date and time for everything that numbers documents or picks
// periods. Tests replace it with a fixed clock.
namespace Clock {
QDateTime now();
QDate today();
// Installs a replacement; an empty function restores the system clock.
void setSource(std::function<QDateTime()> source);
// Helper for tests: the clock stands still at the given moment.
void freezeAt(const QDateTime &moment);
}
