#pragma once
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <cstring>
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

// <0, 0 or >0, as the collation orders the two codes: bytes with A to Z
// folded, up to the shorter length or to a NUL byte of the first, whichever
// comes first, and then by length, as SQLite compares them. Equal bytes
// without a NUL are passed eight at a time (codes share long prefixes); the
// fold starts where they first differ.
inline int compare(QByteArrayView a, QByteArrayView b)
{
    const char *const x = a.data(), *const y = b.data();
    const qsizetype n = qMin(a.size(), b.size());
    const int byLength = a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    qsizetype i = 0;
    for (;;) {
        for (; i + 8 <= n; i += 8) {
            quint64 u, v;
            std::memcpy(&u, x + i, sizeof u);
            std::memcpy(&v, y + i, sizeof v);
            const bool hasNul = ((u - 0x0101010101010101ULL) & ~u & 0x8080808080808080ULL) != 0;
            if (u != v || hasNul)
                break;
        }
        const qsizetype stop = qMin(n, i + 8);
        for (; i < stop; ++i) {
            if (x[i] == 0)
                return y[i] == 0 ? byLength : -1;
            if (x[i] == y[i])
                continue;
            const uchar p = uchar(fold(x[i])), q = uchar(fold(y[i]));
            if (p != q)
                return p < q ? -1 : 1;
        }
        if (i >= n)
            return byLength;
    }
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
