#pragma once
// Dense numbers 0, 1, 2 … for 64-bit keys, in one open-addressed table that
// keeps each key beside its number, so a look-up touches one place in
// memory: the supplier tab of the goods sales statistics numbers a shop's
// codes and pairs of codes in it a million times, where QHash took about a
// tenth longer and std::unordered_map a third more. TextMap keys values by
// text through it.
#include <QtGlobal>

#include <functional>
#include <string>
#include <string_view>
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

// Values keyed by text: each text's 64-bit hash numbered in KeyNumbers, the
// text and its value kept in the number's place, texts that share a hash
// chained from the first, so a look-up compares a text only where the hashes
// agree. The document query looks a shop's members and customers up in it
// for each of its documents, where std::unordered_map made the whole list's
// read about 7 % slower.
template <class Value, class Hash = std::hash<std::string_view>>
class TextMap {
public:
    // The text's value, a new one when the text has none. The reference
    // holds until the next text is added: the values are kept in one vector,
    // which an insertion may move. Take what is needed of it before adding
    // another text (find() is as short-lived).
    Value &operator[](std::string_view text)
    {
        const int next = int(m_entries.size());
        int n = m_numbers.numberOf(quint64(Hash()(text)), next);
        while (n != next && m_entries[size_t(n)].text != text) {
            if (m_entries[size_t(n)].sameHash < 0)
                m_entries[size_t(n)].sameHash = next;
            n = m_entries[size_t(n)].sameHash;
        }
        if (n == next)
            m_entries.push_back({std::string(text), -1, Value()});
        return m_entries[size_t(n)].value;
    }
    // The text's value; nullptr when it has none. Valid until the next text
    // is added.
    const Value *find(std::string_view text) const
    {
        int n = m_numbers.find(quint64(Hash()(text)));
        while (n >= 0 && m_entries[size_t(n)].text != text)
            n = m_entries[size_t(n)].sameHash;
        return n < 0 ? nullptr : &m_entries[size_t(n)].value;
    }
    int size() const { return int(m_entries.size()); }

private:
    struct Entry {
        std::string text;
        int sameHash; // the next text with this hash; -1 for none
        Value value;
    };
    KeyNumbers m_numbers;
    std::vector<Entry> m_entries;
};
