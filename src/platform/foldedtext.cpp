#include "platform/foldedtext.h"

#include <algorithm>
#include <cstring>
#include <string_view>

void FoldedColumn::append(const char *utf8, qsizetype n)
{
    starts.push_back(quint32(bytes.size()));
    const qsizetype at = bytes.size();
    bytes.append(utf8, n);
    bytes.append('\0');
    char *out = bytes.data() + at;
    for (qsizetype i = 0; i < n; ++i)
        if (out[i] >= 'A' && out[i] <= 'Z')
            out[i] = char(out[i] + 32);
}

namespace FoldedText {

QByteArray key(const QString &lowerKey)
{
    for (const QChar ch : lowerKey)
        if (ch.unicode() > 127 && (ch.toUpper() != ch || ch.toLower() != ch))
            return {};
    return lowerKey.toUtf8();
}

void markContaining(const FoldedColumn &column, const QByteArray &key, std::vector<char> &marks)
{
    const int rows = column.rowCount();
    if (key.isEmpty()) {
        std::fill(marks.begin(), marks.begin() + rows, 1);
        return;
    }
    // memchr on the key's last byte, then the bytes before it: memmem sets
    // up a table on every call, and a key that most rows hold (the first
    // letter typed) would pay that once per row.
    const char *base = column.bytes.constData();
    const size_t size = size_t(column.bytes.size());
    const size_t n = size_t(key.size());
    const char last = key.back();
    size_t pos = n - 1, row = 0;
    while (pos < size) {
        const void *hit = std::memchr(base + pos, last, size - pos);
        if (!hit)
            break;
        const size_t end = size_t(static_cast<const char *>(hit) - base);
        const size_t at = end - (n - 1);
        if (std::memcmp(base + at, key.constData(), n - 1) != 0) {
            pos = end + 1;
            continue;
        }
        // Matches come in row order, so the row is found by walking on from
        // the last one; the 0 byte ending each row keeps a match inside it.
        while (column.starts[row + 1] <= at)
            ++row;
        marks[row] = 1;
        pos = column.starts[++row] + n - 1;
    }
}

bool contains(const FoldedColumn &column, int row, const QByteArray &key)
{
    const quint32 b = column.starts[size_t(row)], e = column.starts[size_t(row) + 1] - 1;
    return std::string_view(column.bytes.constData() + b, e - b).find(std::string_view(key.constData(), size_t(key.size())))
        != std::string_view::npos;
}

bool startsWith(const FoldedColumn &column, int row, const QByteArray &key)
{
    const quint32 b = column.starts[size_t(row)], e = column.starts[size_t(row) + 1] - 1;
    return e - b >= quint32(key.size()) && std::memcmp(column.bytes.constData() + b, key.constData(), size_t(key.size())) == 0;
}

bool equals(const FoldedColumn &column, int row, const QByteArray &key)
{
    const quint32 b = column.starts[size_t(row)], e = column.starts[size_t(row) + 1] - 1;
    return e - b == quint32(key.size()) && std::memcmp(column.bytes.constData() + b, key.constData(), size_t(key.size())) == 0;
}

} // namespace FoldedText
