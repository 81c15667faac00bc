#pragma once
// The figures of the sales rankings summed in code, as SQLite would give
// them: values kept as SQLite keeps them, sums, rates and orders as its
// operators compute them, and goods codes compared as their NOCASE column
// compares them. For the ranking's own files (salesranking*.cpp, slowmovers.cpp).
#include "core/fastquery.h"
#include "core/nocase.h"

#include <QStringList>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace RankingParts {

// ---- Goods lists summed in code ---------------------------------------
//
// The figures must come out as the statements give them, so the values are
// kept as SQLite keeps them (NULL, integer or real) and every step does what
// SQLite's own operator would.

// A cell that is neither NULL nor a number where a number belongs, a goods
// code that is no text, a value bound in a way not handled here: the
// statement is read instead, and SQLite converts as it always does.
struct NotPlain {};

struct Value {
    enum Kind { Null, Integer, Real } kind = Null;
    qint64 i = 0;
    double r = 0;

    static Value integer(qint64 v) { return {Integer, v, 0}; }
    static Value real(double v) { return {Real, 0, v}; }
    double number() const { return kind == Integer ? double(i) : r; }
    bool isZero() const { return kind == Integer ? i == 0 : r == 0; }
    void appendTo(QueryResult &out) const
    {
        if (kind == Null)
            out.appendNull();
        else if (kind == Integer)
            out.appendInteger(i);
        else
            out.appendReal(r);
    }
};

// A text cell's bytes, valid until the next row; null data for NULL. A
// number or a blob there is no plain code or name: NotPlain.
inline std::string_view textOf(const FastQuery::Cursor &c, int column)
{
    switch (c.kind(column)) {
    case FastQuery::Cursor::Null:
        return {};
    case FastQuery::Cursor::Text:
        return c.text(column);
    default:
        throw NotPlain{};
    }
}

// A number cell as SQLite keeps it; NULL as none. A text or a blob there
// is no plain figure: NotPlain.
inline Value numberOf(const FastQuery::Cursor &c, int column)
{
    switch (c.kind(column)) {
    case FastQuery::Cursor::Null:
        return {};
    case FastQuery::Cursor::Integer:
        return Value::integer(c.whole(column));
    case FastQuery::Cursor::Real:
        return Value::real(c.real(column));
    default:
        throw NotPlain{};
    }
}

// sum() as SQLite adds: NULLs skipped, NULL when nothing was added, whole
// while only whole numbers came, else the real total, added in line order.
struct Sum {
    qint64 count = 0;
    qint64 whole = 0;
    double total = 0;
    bool real = false;

    void add(const Value &v)
    {
        if (v.kind == Value::Null)
            return;
        ++count;
        if (v.kind == Value::Integer) {
            total += double(v.i);
            if (!real && __builtin_add_overflow(whole, v.i, &whole))
                real = true;
        } else {
            total += v.r;
            real = true;
        }
    }
    Value value() const
    {
        if (count == 0)
            return {};
        return real ? Value::real(total) : Value::integer(whole);
    }
};

// SQL's a+b.
Value plus(const Value &a, const Value &b);
// SQL's round(x,2); throws NotPlain where SQLite's printed number reads back
// as none.
double roundTwo(double r);
// The rate column before its rounding to two places.
Value unroundedRate(const Value &part, const Value &whole);
// The rate column: case when whole<>0 then round(part*100.0/whole,2) else 0 end.
Value rate(const Value &part, const Value &whole);
// ORDER BY on a number: NULL first, then by value.
int compareNumbers(const Value &a, const Value &b);

// Codes as their NOCASE columns compare them.
inline bool sameCode(std::string_view a, std::string_view b)
{
    return NoCase::equal(QByteArrayView(a.data(), qsizetype(a.size())), QByteArrayView(b.data(), qsizetype(b.size())));
}
inline int compareCodes(std::string_view a, std::string_view b)
{
    return NoCase::compare(QByteArrayView(a.data(), qsizetype(a.size())), QByteArrayView(b.data(), qsizetype(b.size())));
}

// Goods codes to their places, open addressing: every movement line looks
// its code up, and a table of nodes cost a cache miss more per line.
class CodeTable {
public:
    // The place of the code; -1 when it is not in the table.
    int find(std::string_view code) const
    {
        if (m_slots.empty())
            return -1;
        const quint32 hash = hashOf(code);
        for (size_t i = hash & mask();; i = (i + 1) & mask()) {
            const Slot &slot = m_slots[i];
            if (slot.place < 0)
                return -1;
            if (slot.hash == hash && sameCode(codeOf(slot), code))
                return slot.place;
        }
    }
    // The place of the code, given the next place when it is new.
    int place(std::string_view code)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            rehash(std::max<size_t>(1024, m_slots.size() * 2));
        if (m_codes.size() + code.size() > 0xffffffffU)
            throw NotPlain{}; // more code text than the slots can point into
        const quint32 hash = hashOf(code);
        size_t i = hash & mask();
        for (; m_slots[i].place >= 0; i = (i + 1) & mask())
            if (m_slots[i].hash == hash && sameCode(codeOf(m_slots[i]), code))
                return m_slots[i].place;
        m_slots[i] = {hash, quint32(m_codes.size()), quint32(code.size()), int(m_count++)};
        m_slotOf.push_back(i);
        m_codes.append(code);
        return m_slots[i].place;
    }
    // The code first given the place.
    std::string_view code(int place) const { return codeOf(m_slots[m_slotOf[size_t(place)]]); }

    // Room for about n codes without growing. The table is fresh memory,
    // and on a shop-sized list its pages, each faulted in on first touch,
    // cost more than the look-ups: slots are small and made once.
    void reserve(size_t n)
    {
        size_t size = 1024;
        while (size < 2 * n)
            size *= 2;
        if (size > m_slots.size())
            rehash(size);
        m_codes.reserve(n * 12);
        m_slotOf.reserve(n);
    }

private:
    static quint32 hashOf(std::string_view code)
    {
        return quint32(NoCase::hash(QByteArrayView(code.data(), qsizetype(code.size()))));
    }
    struct Slot {
        quint32 hash = 0;
        quint32 at = 0;
        quint32 bytes = 0;
        int place = -1;
    };
    size_t mask() const { return m_slots.size() - 1; }
    std::string_view codeOf(const Slot &s) const { return std::string_view(m_codes).substr(s.at, s.bytes); }
    void rehash(size_t size)
    {
        std::vector<Slot> old(size);
        old.swap(m_slots);
        for (const Slot &s : old) {
            if (s.place < 0)
                continue;
            size_t i = s.hash & mask();
            while (m_slots[i].place >= 0)
                i = (i + 1) & mask();
            m_slots[i] = s;
            m_slotOf[size_t(s.place)] = i;
        }
    }

    std::vector<Slot> m_slots;
    std::vector<size_t> m_slotOf; // the slot of each place
    std::string m_codes;
    size_t m_count = 0;
};

}
