#pragma once
// Dense numbers 0, 1, 2 … for 64-bit keys, in one open-addressed table that
// keeps each key beside its number, so a look-up touches one place in
// memory: the supplier tab of the goods sales statistics numbers a shop's
// codes and pairs of codes in it a million times, where QHash took about a
// tenth longer and std::unordered_map a third more.
#include <QtGlobal>

#include <vector>

class KeyNumbers {
public:
    // The key's number; `next` (then taken as its number) when it has none.
    int numberOf(quint64 key, int next)
    {
        if (m_count * 2 >= qsizetype(m_slots.size()))
            grow();
        for (size_t at = slot(key);; at = (at + 1) & m_mask) {
            Slot &s = m_slots[at];
            if (s.id < 0) {
                s = {key, next};
                ++m_count;
                return next;
            }
            if (s.key == key)
                return s.id;
        }
    }
    // The key's number; -1 when it has none.
    int find(quint64 key) const
    {
        if (m_slots.empty())
            return -1;
        for (size_t at = slot(key);; at = (at + 1) & m_mask) {
            const Slot &s = m_slots[at];
            if (s.id < 0 || s.key == key)
                return s.id;
        }
    }

private:
    struct Slot {
        quint64 key = 0;
        int id = -1;
    };
    size_t slot(quint64 key) const
    {
        const quint64 h = key * 0x9E3779B97F4A7C15ULL;
        return size_t(h ^ (h >> 32)) & m_mask;
    }
    void grow()
    {
        const std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(qMax<size_t>(1024, old.size() * 2), Slot());
        m_mask = m_slots.size() - 1;
        for (const Slot &s : old)
            if (s.id >= 0) {
                size_t at = slot(s.key);
                while (m_slots[at].id >= 0)
                    at = (at + 1) & m_mask;
                m_slots[at] = s;
            }
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    qsizetype m_count = 0;
};
