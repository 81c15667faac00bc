#pragma once
// The figures of the sales rankings summed in code, as SQLite would give
// them: values kept as SQLite keeps them, sums, rates and orders as its
// operators compute them, and goods codes compared as their NOCASE column
// compares them. For the ranking's own files (salesranking*.cpp, slowmovers.cpp).
#include "core/fastquery.h"
#include "core/nocase.h"

#include <QStringList>

#include <QHash>

#include <algorithm>
#include <deque>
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
inline std::string_view textOf(const Cursors::Cursor &c, int column)
{
    switch (c.kind(column)) {
    case Cursors::Cursor::Null:
        return {};
    case Cursors::Cursor::Text:
        return c.text(column);
    default:
        throw NotPlain{};
    }
}

// A number cell as SQLite keeps it; NULL as none. A text or a blob there
// is no plain figure: NotPlain.
inline Value numberOf(const Cursors::Cursor &c, int column)
{
    switch (c.kind(column)) {
    case Cursors::Cursor::Null:
        return {};
    case Cursors::Cursor::Integer:
        return Value::integer(c.whole(column));
    case Cursors::Cursor::Real:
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

// A code as a key of QHash: hashed and compared as its NOCASE column does.
struct CodeKey {
    std::string_view code;
    friend bool operator==(CodeKey a, CodeKey b) { return sameCode(a.code, b.code); }
};
inline size_t qHash(CodeKey k, size_t seed = 0)
{
    return NoCase::hash(QByteArrayView(k.code.data(), qsizetype(k.code.size())), seed);
}

// Goods codes to their places, given in the order the codes come.
class CodeTable {
public:
    CodeTable() = default;
    // The keys view the codes kept here: a copy would view the original's.
    CodeTable(const CodeTable &) = delete;
    CodeTable &operator=(const CodeTable &) = delete;
    CodeTable(CodeTable &&) = default;
    CodeTable &operator=(CodeTable &&) = default;

    // The place of the code; -1 when it is not in the table.
    int find(std::string_view code) const { return m_places.value(CodeKey{code}, -1); }
    // The place of the code, given the next place when it is new.
    int place(std::string_view code)
    {
        const auto found = m_places.constFind(CodeKey{code});
        if (found != m_places.constEnd())
            return found.value();
        // A deque keeps its codes where they are as it grows.
        m_codes.emplace_back(code);
        const int place = int(m_codes.size() - 1);
        m_places.insert(CodeKey{m_codes.back()}, place);
        return place;
    }
    // The code first given the place.
    std::string_view code(int place) const { return m_codes[size_t(place)]; }
    // Room for about n codes without growing.
    void reserve(size_t n) { m_places.reserve(qsizetype(n)); }

private:
    std::deque<std::string> m_codes; // by place
    QHash<CodeKey, int> m_places;
};

}
