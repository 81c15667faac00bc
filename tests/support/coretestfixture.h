#pragma once
#include "platform/clock.h"
#include "testsupport.h"

// A fresh account set with the clock standing still at the given moment.
class FrozenAccountSet {
public:
    explicit FrozenAccountSet(const QDateTime &at) { Clock::freezeAt(at); }
    ~FrozenAccountSet() { Clock::setSource({}); }
    bool ok() const { return m_set.ok(); }
    TempAccountSet &set() { return m_set; }

private:
    TempAccountSet m_set;
};
