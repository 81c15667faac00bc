#include "core/queryresult.h"

#include "core/dberror.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "a short text is kept in the low bytes of its cell");

quint64 QueryResult::wideOf(quint32 narrow)
{
    if (narrow < kNarrowText)
        return boxed(Text, narrow);
    const quint32 value = narrow & kNarrowValue;
    switch (narrow & kNarrowKind) {
    case kNarrowInteger:
        return boxed(Integer, quint64(qint64(qint32(value << 3) >> 3)));
    case kNarrowCents: {
        const double d = double(qint32(value << 3) >> 3) / 100.0;
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        return bits;
    }
    case kNarrowShort:
        return boxed(ShortText + int((narrow >> 24) & 3), value & 0xFFFFFF);
    default:
        return boxed(Null, 0);
    }
}

// From the first cell that needs eight bytes on, the column keeps all of its
// cells in eight, one block after another.
void QueryResult::widen(Column &c)
{
    c.wide.reserve(c.narrow.size());
    for (Block<quint32> &block : c.narrow) {
        Block<quint64> wide;
        wide.reserve(block.capacity());
        for (const quint32 cell : block)
            wide.push_back(wideOf(cell));
        c.wide.push_back(std::move(wide));
        Block<quint32>().swap(block);
    }
    std::vector<Block<quint32>>().swap(c.narrow);
    c.isWide = true;
}

void QueryResult::appendNull()
{
    Column &c = nextColumn();
    pushNarrow(c, kNarrowNull);
}

void QueryResult::appendInteger(qint64 v)
{
    Column &c = nextColumn();
    if (!c.isWide && qint64(quint64(v) << 35) >> 35 == v) {
        pushNarrow(c, kNarrowInteger | (quint32(v) & kNarrowValue));
        return;
    }
    // Sign-extending the low 48 bits gives v back when it fits in them.
    if (qint64(quint64(v) << 16) >> 16 == v) {
        pushWide(c, boxed(Integer, quint64(v)));
        return;
    }
    m_wide.push_back(v);
    pushWide(c, boxed(WideInteger, m_wide.size() - 1));
}

void QueryResult::appendReal(double v)
{
    Column &c = nextColumn();
    // Prices, amounts and rates of two places are mostly whole hundredths:
    // kept as their count when the count gives the very same bits back.
    if (!c.isWide && std::fabs(v) < double(kNarrowValue / 2) / 100.0) {
        const qint64 cents = std::llround(v * 100.0);
        const double back = double(cents) / 100.0;
        if (std::memcmp(&back, &v, sizeof v) == 0) {
            pushNarrow(c, kNarrowCents | (quint32(cents) & kNarrowValue));
            return;
        }
    }
    quint64 bits;
    if (std::isnan(v))
        bits = quint64(0x7FF8) << 48;
    else
        std::memcpy(&bits, &v, sizeof bits);
    pushWide(c, bits);
}

void QueryResult::appendText(const char *p, int n)
{
    if (n < 0)
        throw DbError(QStringLiteral("数据过长，无法列出"));
    Column &c = nextColumn();
    if (n <= (c.isWide ? kShortText : kNarrowShortText)) {
        quint64 bits = 0;
        if (n > 0)
            std::memcpy(&bits, p, size_t(n));
        if (c.isWide)
            pushWide(c, boxed(ShortText + n, bits));
        else
            pushNarrow(c, kNarrowShort | (quint32(n) << 24) | quint32(bits));
        return;
    }
    const quint64 offset = n > kMaxBlockText ? kNoText : keptText(c, p, n);
    if (offset == kNoText)
        appendLong(c, LongText, p, n);
    else if (!c.isWide && offset < kNarrowText)
        pushNarrow(c, quint32(offset));
    else
        pushWide(c, boxed(Text, offset));
}

bool QueryResult::sameText(quint64 offset, const char *p, int n) const
{
    const char *kept = nullptr;
    int bytes = 0;
    blockText(offset, &kept, &bytes);
    return bytes == n && std::memcmp(kept, p, size_t(n)) == 0;
}

// The offset of the text in the blocks: the one kept already when the row
// above or (in a column of few texts) any row before holds it, else where it
// is copied to; kNoText when the blocks are full.
quint64 QueryResult::keptText(Column &c, const char *p, int n)
{
    if (c.last && sameText(c.last - 1, p, n))
        return c.last - 1;
    Repeats &seen = c.repeats;
    if (!seen.off) {
        const auto found = seen.offsets.find(std::string_view(p, size_t(n)));
        if (found != seen.offsets.end()) {
            c.last = found->second + 1;
            return found->second;
        }
    }
    const quint64 offset = storeText(p, n);
    if (offset == kNoText) {
        c.last = 0;
        return offset;
    }
    c.last = offset + 1;
    if (seen.off)
        return offset;
    if (seen.offsets.size() >= size_t(kMaxRepeated)) {
        seen.off = true;
        std::unordered_map<std::string_view, quint64>().swap(seen.offsets);
    } else {
        // The view is of the copy in the blocks, which stays where it is.
        const char *kept = nullptr;
        int bytes = 0;
        blockText(offset, &kept, &bytes);
        seen.offsets.emplace(std::string_view(kept, size_t(bytes)), offset);
    }
    return offset;
}

// Copies the text behind its length into the blocks and gives its offset;
// kNoText when the blocks are full.
quint64 QueryResult::storeText(const char *p, int n)
{
    const int head = n < 0x80 ? 1 : 2;
    if (m_free.end - m_free.at < head + n) {
        if (m_texts.size() >= kMaxTextBlocks)
            return kNoText;
        // A block never holds more than kTextBlock bytes, so an offset into
        // it fits the bits the offset gives it.
        const int shift = int(qMin<size_t>(m_texts.size(), 6));
        const qsizetype size = qMax(qMin(kTextBlock, kFirstText << shift), qsizetype(head + n));
        std::shared_ptr<char[]> bytes(new char[size_t(size)]);
        char *block = bytes.get();
        m_texts.push_back({std::move(bytes), size});
        m_free.at = block;
        m_free.end = block + size;
    }
    const quint64 offset = (quint64(m_texts.size() - 1) << kTextBlockBits) | quint64(m_free.at - m_texts.back().bytes.get());
    if (head == 1) {
        *m_free.at++ = char(n);
    } else {
        *m_free.at++ = char(0x80 | (n >> 8));
        *m_free.at++ = char(n & 0xFF);
    }
    std::memcpy(m_free.at, p, size_t(n));
    m_free.at += n;
    return offset;
}

void QueryResult::blockText(quint64 offset, const char **utf8, int *bytes) const
{
    const uchar *t = reinterpret_cast<const uchar *>(m_texts[size_t(offset >> kTextBlockBits)].bytes.get())
                     + (offset & (kTextBlock - 1));
    if (t[0] < 0x80) {
        *bytes = t[0];
        *utf8 = reinterpret_cast<const char *>(t + 1);
    } else {
        *bytes = ((t[0] & 0x7F) << 8) | t[1];
        *utf8 = reinterpret_cast<const char *>(t + 2);
    }
}

void QueryResult::reorder(std::vector<quint32> order)
{
    const size_t rows = size_t(rowCount());
    if (order.size() != rows)
        throw std::invalid_argument("reorder: not one place for every row");
    std::vector<bool> named(rows);
    for (const quint32 r : order) {
        if (r >= rows || named[r])
            throw std::invalid_argument("reorder: a row named twice or none such");
        named[r] = true;
    }
    // Each row to the cell row it shows now; none moved, no order kept.
    bool moved = false;
    for (size_t i = 0; i < rows; ++i) {
        quint32 &r = order[i];
        if (r < m_order.size())
            r = m_order[r];
        moved = moved || r != i;
    }
    if (moved)
        m_order = std::move(order);
    else
        m_order.clear();
}

void QueryResult::append(const QueryResult &more)
{
    if (more.fields.size() != fields.size())
        throw std::invalid_argument("append: not as many columns");
    const int rows = more.rowCount();
    if (rows == 0)
        return;
    if (m_texts.size() + more.m_texts.size() > kMaxTextBlocks)
        throw DbError(QStringLiteral("数据过长，无法列出"));
    // Its texts, long cells and wide integers come after these: a cell of
    // it points as far further on as these reach.
    const quint64 textShift = quint64(m_texts.size()) << kTextBlockBits;
    const quint64 longShift = m_long.size(), wideShift = m_wide.size();
    m_texts.insert(m_texts.end(), more.m_texts.begin(), more.m_texts.end());
    // Its last block is no more the one these fill (the other may fill it).
    m_free = Free();
    m_long.insert(m_long.end(), more.m_long.begin(), more.m_long.end());
    m_wide.insert(m_wide.end(), more.m_wide.begin(), more.m_wide.end());
    const int columns = int(fields.size());
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < columns; ++col) {
            bool wide = false;
            const void *at = more.cellAt(r, col, &wide);
            Column &c = nextColumn();
            if (!wide) {
                const quint32 narrow = *static_cast<const quint32 *>(at);
                if (narrow >= kNarrowText) {
                    pushNarrow(c, narrow);
                } else if (const quint64 offset = narrow + textShift; offset < kNarrowText) {
                    pushNarrow(c, quint32(offset));
                } else {
                    pushWide(c, boxed(Text, offset));
                }
                continue;
            }
            quint64 cell = *static_cast<const quint64 *>(at);
            const quint64 payload = cell & kPayload;
            switch (tagOf(cell)) {
            case Text: cell = boxed(Text, payload + textShift); break;
            case LongText:
            case Blob: cell = boxed(tagOf(cell), payload + longShift); break;
            case WideInteger: cell = boxed(WideInteger, payload + wideShift); break;
            default: break;
            }
            pushWide(c, cell);
        }
}

void QueryResult::appendBlob(const void *data, int bytes)
{
    if (bytes < 0)
        throw DbError(QStringLiteral("数据过长，无法列出"));
    appendLong(nextColumn(), Blob, static_cast<const char *>(data), bytes);
}

void QueryResult::appendLong(Column &c, Tag tag, const char *p, int n)
{
    // No bytes: a null byte array, as the driver gives an empty blob.
    m_long.push_back(n > 0 ? QByteArray(p, n) : QByteArray());
    pushWide(c, boxed(tag, m_long.size() - 1));
}

// Where the cell is, and whether the column keeps it in eight bytes;
// nullptr out of range.
const void *QueryResult::cellAt(int row, int column, bool *wide) const
{
    if (row < 0 || column < 0 || column >= fields.size() || size_t(column) >= m_columns.size())
        return nullptr;
    const Column &c = m_columns[size_t(column)];
    size_t r = size_t(row);
    if (r < m_order.size())
        r = m_order[r];
    if (r >= c.rows)
        return nullptr;
    *wide = c.isWide;
    if (c.isWide)
        return &c.wide[r >> kCellBits][r & (kBlockCells - 1)];
    return &c.narrow[r >> kCellBits][r & (kBlockCells - 1)];
}

namespace {

QVariant textValue(const char *p, int n)
{
    // Not QString::fromUtf8 of no bytes: that is a null string, and the
    // driver gives an empty one.
    return n == 0 ? QVariant(QStringLiteral("")) : QVariant(QString::fromUtf8(p, n));
}

}

QVariant QueryResult::value(int row, int column) const
{
    bool wide = false;
    const void *at = cellAt(row, column, &wide);
    if (!at)
        return {};
    const char *p = nullptr;
    int n = 0;
    if (!wide) {
        const quint32 narrow = *static_cast<const quint32 *>(at);
        switch (narrow < kNarrowText ? 0 : narrow & kNarrowKind) {
        case kNarrowNull:
            return QVariant(QMetaType::fromType<QString>());
        case kNarrowInteger:
            return QVariant(qlonglong(qint32((narrow & kNarrowValue) << 3) >> 3));
        case kNarrowCents:
            return QVariant(double(qint32((narrow & kNarrowValue) << 3) >> 3) / 100.0);
        default:
            narrowText(at, &p, &n);
            return textValue(p, n);
        }
    }
    const quint64 cell = *static_cast<const quint64 *>(at);
    const quint64 payload = cell & kPayload;
    switch (tagOf(cell)) {
    case 0: {
        double d;
        std::memcpy(&d, &cell, sizeof d);
        return QVariant(d);
    }
    case Null:
        return QVariant(QMetaType::fromType<QString>());
    case Integer:
        return QVariant(qlonglong(qint64(payload << 16) >> 16));
    case WideInteger:
        return QVariant(qlonglong(m_wide[size_t(payload)]));
    case Blob:
        return QVariant(m_long[size_t(payload)]);
    default:
        wideText(at, &p, &n);
        return textValue(p, n);
    }
}

bool QueryResult::textAt(int row, int column, const char **utf8, int *bytes) const
{
    bool wide = false;
    const void *at = cellAt(row, column, &wide);
    return at && (wide ? wideText(at, utf8, bytes) : narrowText(at, utf8, bytes));
}

bool QueryResult::narrowText(const void *at, const char **utf8, int *bytes) const
{
    const quint32 narrow = *static_cast<const quint32 *>(at);
    if (narrow < kNarrowText) {
        blockText(narrow, utf8, bytes);
    } else if ((narrow & kNarrowKind) == kNarrowShort) {
        *utf8 = static_cast<const char *>(at);
        *bytes = int((narrow >> 24) & 3);
    } else {
        return false;
    }
    return true;
}

bool QueryResult::wideText(const void *at, const char **utf8, int *bytes) const
{
    const quint64 cell = *static_cast<const quint64 *>(at);
    const quint64 payload = cell & kPayload;
    const int tag = tagOf(cell);
    if (tag == Text) {
        blockText(payload, utf8, bytes);
    } else if (tag == LongText) {
        *utf8 = m_long[size_t(payload)].constData();
        *bytes = int(m_long[size_t(payload)].size());
    } else if (tag >= ShortText && tag <= ShortText + kShortText) {
        *utf8 = static_cast<const char *>(at);
        *bytes = tag - ShortText;
    } else {
        return false;
    }
    return true;
}

int QueryResult::indexOf(const QString &field) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
