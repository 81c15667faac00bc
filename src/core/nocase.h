#pragma once
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// Codes (goods, customers, suppliers) are stored in NOCASE columns, which
// SQLite compares as bytes with only A to Z folded to lower case. Lists that
// are matched in code rather than joined in SQL must compare them the same
// way, or a code typed in another case would fall out of a sum.
namespace NoCase {

inline char fold(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch;
}

// <0, 0 or >0, as the collation orders the two codes.
inline int compare(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const uchar x = uchar(fold(a[i]));
        const uchar y = uchar(fold(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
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
    for (const char ch : code)
        h = (h ^ uchar(fold(ch))) * 1099511628211ULL;
    return h;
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
