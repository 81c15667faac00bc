#pragma once
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <sqlite3.h>

#include <string>

// Codes (goods, customers, suppliers) are stored in NOCASE columns, which
// SQLite compares as bytes with only A to Z folded to lower case. Lists that
// are matched in code rather than joined in SQL must compare them the same
// way, or a code typed in another case would fall out of a sum.
namespace NoCase {

inline char fold(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch;
}

// <0, 0 or >0, as the collation orders the two codes: SQLite's own
// comparison of the bytes with A to Z folded, up to the shorter length or to
// a NUL byte of the first, and then by length, as its NOCASE collation does.
// No bytes to compare leave it to the lengths (SQLite orders a null pointer
// before any text, and an empty view may hold one).
inline int compare(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    const int byBytes = n == 0 ? 0 : sqlite3_strnicmp(a.data(), b.data(), int(n));
    if (byBytes != 0)
        return byBytes;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline bool equal(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && compare(a, b) == 0;
}

// A hash that equal codes share.
inline size_t hash(QByteArrayView code, size_t seed = 0)
{
    size_t h = 1469598103934665603ULL ^ seed;
    for (const char ch : code) {
        if (ch == 0) // equal codes are alike up to here (see compare)
            break;
        h = (h ^ uchar(fold(ch))) * 1099511628211ULL;
    }
    return (h ^ size_t(code.size())) * 1099511628211ULL;
}

// Appends the text as a key of bytes that equal texts share and unequal ones
// do not: its length, then its bytes with A to Z folded up to its first NUL
// (see compare), for a map of keys held as bytes.
inline void appendKey(QByteArrayView text, std::string &into)
{
    const qsizetype n = text.size();
    into.append(reinterpret_cast<const char *>(&n), sizeof n);
    for (const char ch : text) {
        if (ch == 0)
            break;
        into.push_back(fold(ch));
    }
}

// A code with A to Z folded: equal codes share it (a key for QHash or QSet).
inline QString key(const QString &code)
{
    QString k = code;
    for (QChar &c : k)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return k;
}

}
