/*
 * Hands out the current time from a replaceable function, or from the system clock while none is
 * installed.
 */
#include "platform/clock.h"

namespace {
std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> s;
    return s;
}
}

namespace Clock {

QDateTime now()
{
    return source() ? source()() : QDateTime::currentDateTime();
}

QDate today() { return now().date(); }

void setSource(std::function<QDateTime()> s) { source() = std::move(s); }

void freezeAt(const QDateTime &moment)
{
    setSource([moment] { return moment; });
}

}
