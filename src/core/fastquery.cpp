#include "core/fastquery.h"
#include "core/apartreads.h"
#include "core/datamodule.h"

#include "core/dberror.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QTime>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif


namespace {

// Finalizes the statement on every way out, a thrown error included.
struct Statement {
    sqlite3_stmt *st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

[[noreturn]] void fail(sqlite3 *db)
{
    throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
}

// The Qt driver binds a null string, byte array, date or time as NULL, not as
// an empty value; services rely on that, so this path does the same.
bool boundAsNull(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDate: return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime: return static_cast<const QTime *>(v.constData())->isNull();
    case QMetaType::QDateTime: return static_cast<const QDateTime *>(v.constData())->isNull();
    default: return false;
    }
}

int bindText(sqlite3_stmt *st, int i, const QString &text)
{
    return sqlite3_bind_text16(st, i, text.constData(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

int bindOne(sqlite3_stmt *st, int i, const QVariant &v)
{
    if (boundAsNull(v))
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray *b = static_cast<const QByteArray *>(v.constData());
        return sqlite3_bind_blob(st, i, b->constData(), int(b->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(st, i, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::QDateTime:
        return bindText(st, i, v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return bindText(st, i, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    case QMetaType::QString:
        return bindText(st, i, *static_cast<const QString *>(v.constData()));
    default:
        return bindText(st, i, v.toString());
    }
}

} // namespace

namespace {

// Blocks from 64 KiB to 2 MiB, one list of kept blocks per power of two.
constexpr int kSmallestKept = 16, kLargestKept = 21;
// What is kept at most: the blocks of two goods lists of a shop.
constexpr size_t kKeepBytes = size_t(128) << 20;

struct KeptBlocks {
    std::mutex lock;
    std::vector<void *> free[kLargestKept - kSmallestKept + 1];
    size_t bytes = 0;
};

KeptBlocks &keptBlocks()
{
    // Never destroyed: a result kept by a static may go after it.
    static KeptBlocks *kept = new KeptBlocks;
    return *kept;
}

// The list a block of that size is kept in; -1 for one not kept.
int keptClass(size_t bytes)
{
    if (bytes == 0 || (bytes & (bytes - 1)) != 0)
        return -1;
    const int bit = std::countr_zero(bytes);
    return bit >= kSmallestKept && bit <= kLargestKept ? bit - kSmallestKept : -1;
}

// A new block, its pages put in place at once: touched page by page they
// fault in one at a time, at several times the cost.
void *freshBlock(size_t bytes)
{
#if defined(Q_OS_LINUX)
    void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    return p;
#else
    return ::operator new(bytes);
#endif
}

void dropBlock(void *block, size_t bytes) noexcept
{
#if defined(Q_OS_LINUX)
    munmap(block, bytes);
#else
    ::operator delete(block, bytes);
#endif
}

} // namespace

void *ResultMemory::take(size_t bytes)
{
    const int c = keptClass(bytes);
    if (c < 0)
        return ::operator new(bytes);
    KeptBlocks &k = keptBlocks();
    {
        const std::lock_guard<std::mutex> hold(k.lock);
        if (!k.free[c].empty()) {
            void *block = k.free[c].back();
            k.free[c].pop_back();
            k.bytes -= bytes;
            return block;
        }
    }
    return freshBlock(bytes);
}

void ResultMemory::give(void *block, size_t bytes) noexcept
{
    if (!block)
        return;
    const int c = keptClass(bytes);
    if (c < 0) {
        ::operator delete(block, bytes);
        return;
    }
    KeptBlocks &k = keptBlocks();
    {
        const std::lock_guard<std::mutex> hold(k.lock);
        if (k.bytes + bytes <= kKeepBytes) {
            try {
                k.free[c].push_back(block);
                k.bytes += bytes;
                return;
            } catch (const std::bad_alloc &) {
                // Not kept: dropped below.
            }
        }
    }
    dropBlock(block, bytes);
}

size_t ResultMemory::kept()
{
    KeptBlocks &k = keptBlocks();
    const std::lock_guard<std::mutex> hold(k.lock);
    return k.bytes;
}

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
    if (seen.off) {
        const quint64 offset = storeText(p, n);
        c.last = offset == kNoText ? 0 : offset + 1;
        return offset;
    }
    if (seen.table.empty())
        seen.table.assign(size_t(kMaxRepeated) * 2, 0);
    const size_t mask = seen.table.size() - 1;
    size_t i = size_t(qHash(QByteArrayView(p, n))) & mask;
    for (; seen.table[i]; i = (i + 1) & mask) {
        if (sameText(seen.table[i] - 1, p, n)) {
            c.last = seen.table[i];
            return c.last - 1;
        }
    }
    const quint64 offset = storeText(p, n);
    if (offset == kNoText)
        return offset;
    c.last = offset + 1;
    if (++seen.distinct > kMaxRepeated) {
        seen.off = true;
        std::vector<quint64>().swap(seen.table);
    } else {
        seen.table[i] = c.last;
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
        char *block = static_cast<char *>(ResultMemory::take(size_t(size)));
        m_texts.push_back({std::shared_ptr<char>(block, [size](char *b) { ResultMemory::give(b, size_t(size)); }), size});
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

sqlite3 *FastQuery::handleOf(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

namespace {

// Prepares the one statement of sql on the connection and binds its values
// as the Qt driver binds them.
void prepareOne(sqlite3 *h, const QString &sql, const QVariantList &params, Statement &s)
{
    const void *tail = nullptr;
    if (sqlite3_prepare16_v2(h, sql.constData(), int((sql.size() + 1) * sizeof(QChar)), &s.st, &tail) != SQLITE_OK)
        fail(h);
    if (!s.st) // nothing but blanks or comments
        throw DbError(QStringLiteral("没有要执行的语句"));
    if (tail && !QString(static_cast<const QChar *>(tail)).trimmed().isEmpty())
        throw DbError(QStringLiteral("Unable to execute multiple statements at a time"));
    if (sqlite3_bind_parameter_count(s.st) != params.size())
        throw DbError(QStringLiteral("Parameter count mismatch"));
    for (int i = 0; i < params.size(); ++i)
        if (bindOne(s.st, i + 1, params.at(i)) != SQLITE_OK)
            fail(h);
}

QStringList fieldsOf(sqlite3_stmt *st)
{
    QStringList fields;
    const int columns = sqlite3_column_count(st);
    fields.reserve(columns);
    for (int c = 0; c < columns; ++c)
        fields << QString::fromUtf8(sqlite3_column_name(st, c)).remove(QLatin1Char('"'));
    return fields;
}

// Through the column's value: each sqlite3_column_* call takes the
// connection's mutex, the sqlite3_value_* calls do not. A connection is
// used by one thread only, so nothing else can step the statement meanwhile.
inline void appendValue(QueryResult &r, sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        r.appendInteger(sqlite3_value_int64(v));
        break;
    case SQLITE_FLOAT:
        r.appendReal(sqlite3_value_double(v));
        break;
    case SQLITE_NULL:
        r.appendNull();
        break;
    case SQLITE_BLOB:
        r.appendBlob(sqlite3_value_blob(v), sqlite3_value_bytes(v));
        break;
    default:
        r.appendText(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        break;
    }
}

// Steps to the next row; false past the last.
bool nextRow(sqlite3 *h, sqlite3_stmt *st)
{
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail(h);
    return false;
}

} // namespace

QueryResult FastQuery::readOn(sqlite3 *h, const QString &sql, const QVariantList &params)
{
    Statement s;
    prepareOne(h, sql, params, s);
    QueryResult r;
    r.fields = fieldsOf(s.st);
    const int columns = int(r.fields.size());
    while (nextRow(h, s.st))
        for (int c = 0; c < columns; ++c)
            appendValue(r, sqlite3_column_value(s.st, c));
    return r;
}

namespace {

// Writes the key as one string of bytes, the same for two keys that the
// account set's text columns (COLLATE NOCASE) take as equal: ASCII capitals
// fold to small letters, a text counts up to its first NUL byte and by its
// length; a blob equals only the same bytes, a number the same number.
// False for NULL, which equals nothing.
bool joinKey(sqlite3_value *v, std::string *key)
{
    key->clear();
    const auto put = [key](char kind, const void *p, size_t n) {
        key->push_back(kind);
        key->append(static_cast<const char *>(p), n);
    };
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER: {
        const qint64 i = sqlite3_value_int64(v);
        put('i', &i, sizeof i);
        return true;
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        // A whole number equals the integer of its value.
        if (d >= -9.2e18 && d <= 9.2e18 && double(qint64(d)) == d) {
            const qint64 i = qint64(d);
            put('i', &i, sizeof i);
        } else {
            put('r', &d, sizeof d);
        }
        return true;
    }
    case SQLITE_BLOB:
        put('b', sqlite3_value_blob(v), size_t(sqlite3_value_bytes(v)));
        return true;
    default: {
        const auto *p = reinterpret_cast<const unsigned char *>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        put('t', &n, sizeof n);
        for (int i = 0; i < n && p[i]; ++i)
            key->push_back(char(p[i] + (unsigned(p[i] - 'A') < 26u ? 32 : 0)));
        return true;
    }
    }
}

// The small table of a join: its values, one column of them, and for each
// key its first and last rows, each row the next of its key (-1 after the
// last).
struct JoinTable {
    struct Rows {
        int first, last;
    };
    QueryResult values;
    std::unordered_map<std::string, Rows> keys;
    std::vector<int> next;

    void read(sqlite3 *h, const QString &sql)
    {
        Statement s;
        prepareOne(h, sql, {}, s);
        if (sqlite3_column_count(s.st) != 2)
            throw DbError(QStringLiteral("联接的表须有两列"));
        values.fields = QStringList{fieldsOf(s.st).at(1)};
        std::string key;
        for (int row = 0; nextRow(h, s.st); ++row) {
            appendValue(values, sqlite3_column_value(s.st, 1));
            next.push_back(-1);
            if (!joinKey(sqlite3_column_value(s.st, 0), &key))
                continue;
            const auto [at, isNew] = keys.try_emplace(key, Rows{row, row});
            if (!isNew) {
                next[size_t(at->second.last)] = row;
                at->second.last = row;
            }
        }
    }

    // Appends the value of the small table's row to r, as read.
    void appendTo(QueryResult &r, int row) const
    {
        const char *p = nullptr;
        int n = 0;
        if (values.textAt(row, 0, &p, &n)) {
            r.appendText(p, n);
            return;
        }
        const QVariant v = values.value(row, 0);
        switch (v.typeId()) {
        case QMetaType::LongLong: r.appendInteger(v.toLongLong()); break;
        case QMetaType::Double: r.appendReal(v.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            r.appendBlob(b.constData(), int(b.size()));
            break;
        }
        default: r.appendNull(); break;
        }
    }
};

} // namespace

QueryResult FastQuery::readJoinedOn(sqlite3 *h, const QString &sql, const QVariantList &params,
                                    const JoinedColumn &joined)
{
    const OneSnapshot one(h);
    JoinTable table;
    table.read(h, joined.sql);
    Statement s;
    prepareOne(h, sql, params, s);
    QueryResult r;
    r.fields = fieldsOf(s.st);
    const int columns = int(r.fields.size());
    if (joined.keyColumn < 0 || joined.keyColumn >= columns || joined.at < 0 || joined.at > columns)
        throw DbError(QStringLiteral("联接的列不在语句之中"));
    r.fields.insert(joined.at, joined.field);
    std::string key;
    while (nextRow(h, s.st)) {
        if (!joinKey(sqlite3_column_value(s.st, joined.keyColumn), &key))
            continue;
        const auto found = table.keys.find(key);
        if (found == table.keys.end())
            continue;
        for (int match = found->second.first; match >= 0; match = table.next[size_t(match)]) {
            for (int c = 0; c < columns; ++c) {
                if (c == joined.at)
                    table.appendTo(r, match);
                appendValue(r, sqlite3_column_value(s.st, c));
            }
            if (joined.at == columns)
                table.appendTo(r, match);
        }
    }
    return r;
}

namespace {

// The keys readSortedOn orders by, compared as SQLite compares the values of
// a column of no collation. While every key is an integer (a count, as the
// lists sort by) they are kept as such, eight bytes a row.
class SortKeys {
public:
    void add(sqlite3_value *v)
    {
        if (!m_anyKind && sqlite3_value_type(v) == SQLITE_INTEGER) {
            m_whole.push_back(sqlite3_value_int64(v));
            return;
        }
        anyKind();
        Key k;
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER:
            k.kind = Number;
            k.whole = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            k.kind = Number;
            k.real = true;
            k.d = sqlite3_value_double(v);
            break;
        default: {
            k.kind = sqlite3_value_type(v) == SQLITE_BLOB ? Blob : Text;
            const void *p = k.kind == Blob ? sqlite3_value_blob(v) : static_cast<const void *>(sqlite3_value_text(v));
            k.bytes = quint32(sqlite3_value_bytes(v));
            if (m_bytes.size() + k.bytes > 0xFFFFFFFFu)
                throw DbError(QStringLiteral("数据过长，无法列出"));
            k.at = quint32(m_bytes.size());
            if (k.bytes)
                m_bytes.append(static_cast<const char *>(p), k.bytes);
        }
        }
        m_any.push_back(k);
    }

    // The keys of the rows read after these.
    void append(SortKeys &&more)
    {
        if (!m_anyKind && !more.m_anyKind) {
            m_whole.insert(m_whole.end(), more.m_whole.begin(), more.m_whole.end());
            return;
        }
        anyKind();
        more.anyKind();
        const size_t shift = m_bytes.size();
        if (shift + more.m_bytes.size() > 0xFFFFFFFFu)
            throw DbError(QStringLiteral("数据过长，无法列出"));
        m_bytes += more.m_bytes;
        for (Key k : more.m_any) {
            k.at += quint32(shift);
            m_any.push_back(k);
        }
    }

    // <0, 0 or >0 as the key of row a comes before, with or after row b's.
    int compare(quint32 a, quint32 b) const
    {
        if (!m_anyKind)
            return m_whole[a] < m_whole[b] ? -1 : m_whole[a] > m_whole[b];
        const Key &x = m_any[a], &y = m_any[b];
        if (x.kind != y.kind)
            return x.kind < y.kind ? -1 : 1;
        switch (x.kind) {
        case Null: return 0;
        case Number:
            if (!x.real && !y.real)
                return x.whole < y.whole ? -1 : x.whole > y.whole;
            if (x.real && y.real)
                return x.d < y.d ? -1 : x.d > y.d;
            return x.real ? -wholeAgainstReal(y.whole, x.d) : wholeAgainstReal(x.whole, y.d);
        default: {
            const int c = std::memcmp(m_bytes.data() + x.at, m_bytes.data() + y.at, std::min(x.bytes, y.bytes));
            return c != 0 ? c : (x.bytes < y.bytes ? -1 : x.bytes > y.bytes);
        }
        }
    }

private:
    // The kinds in SQLite's order.
    enum Kind : quint8 { Null, Number, Text, Blob };
    struct Key {
        Kind kind = Null;
        bool real = false;
        qint64 whole = 0;
        double d = 0;
        quint32 at = 0, bytes = 0; // a text's or a blob's bytes in m_bytes
    };

    // From the first key that is no integer on, every key as a Key.
    void anyKind()
    {
        if (m_anyKind)
            return;
        m_anyKind = true;
        m_any.reserve(m_whole.capacity());
        for (const qint64 w : m_whole)
            m_any.push_back(Key{Number, false, w, 0, 0, 0});
        std::vector<qint64>().swap(m_whole);
    }

    // An integer against a real, exactly, as SQLite compares them.
    static int wholeAgainstReal(qint64 i, double r)
    {
        if (r < -9223372036854775808.0)
            return 1;
        if (r >= 9223372036854775808.0)
            return -1;
        const qint64 y = qint64(r);
        if (i != y)
            return i < y ? -1 : 1;
        const double s = double(i);
        return s < r ? -1 : s > r;
    }

    bool m_anyKind = false;
    std::vector<qint64> m_whole;
    std::vector<Key> m_any;
    std::string m_bytes;
};

// A stretch read for readSortedOn: its rows and their keys.
struct SortedRows {
    QueryResult rows;
    SortKeys keys;
};

SortedRows readSortedPart(sqlite3 *h, const QString &sql, const QVariantList &params)
{
    Statement s;
    prepareOne(h, sql, params, s);
    SortedRows read;
    QueryResult &r = read.rows;
    r.fields = fieldsOf(s.st);
    const int columns = int(r.fields.size()) - 1;
    if (columns < 1)
        throw DbError(QStringLiteral("排序的键须在语句的最后一列"));
    r.fields.removeLast();
    while (nextRow(h, s.st)) {
        for (int c = 0; c < columns; ++c)
            appendValue(r, sqlite3_column_value(s.st, c));
        read.keys.add(sqlite3_column_value(s.st, columns));
    }
    return read;
}

// The stretches one after another on the connection, as one moment of it.
SortedRows readSortedParts(sqlite3 *h, const std::vector<FastQuery::SortedPart> &parts)
{
    const FastQuery::OneSnapshot one(h);
    SortedRows all;
    for (size_t i = 0; i < parts.size(); ++i) {
        SortedRows part = readSortedPart(h, parts[i].sql, parts[i].params);
        if (i == 0) {
            all = std::move(part);
            continue;
        }
        all.rows.append(part.rows);
        all.keys.append(std::move(part.keys));
    }
    return all;
}

// The stretches at once, the first on the connection and each other on a
// thread and a connection of its own; empty when another connection
// committed meanwhile.
std::optional<SortedRows> readSortedApart(sqlite3 *h, const std::vector<FastQuery::SortedPart> &parts,
                                          const std::atomic<bool> *cancel)
{
    std::vector<SortedRows> read(parts.size());
    const auto readPart = [&](size_t i, sqlite3 *connection) {
        read[i] = readSortedPart(connection, parts[i].sql, parts[i].params);
    };
    if (FastQuery::readStretches(h, parts.size(), readPart, cancel, FastQuery::FileConnection::SmallCacheKiB))
        return std::nullopt;
    SortedRows all = std::move(read[0]);
    for (size_t i = 1; i < read.size(); ++i) {
        all.rows.append(read[i].rows);
        read[i].rows = QueryResult(); // its memory for the next
        all.keys.append(std::move(read[i].keys));
    }
    return all;
}

// The rows put in their keys' order.
QueryResult sortedByKey(SortedRows read, FastQuery::KeyOrder order)
{
    QueryResult &r = read.rows;
    std::vector<quint32> rows(size_t(r.rowCount()));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = quint32(i);
    const SortKeys &keys = read.keys;
    const bool descending = order == FastQuery::KeyOrder::Descending;
    const auto before = [&keys, descending](quint32 a, quint32 b) {
        const int c = keys.compare(a, b);
        return descending ? c > 0 : c < 0;
    };
    // Mostly read in their order already (a new shop's goods all
    // purchased alike): then nothing is sorted and nothing reordered.
    if (!std::is_sorted(rows.begin(), rows.end(), before)) {
        std::stable_sort(rows.begin(), rows.end(), before);
        r.reorder(std::move(rows));
    }
    return std::move(r);
}

} // namespace

QueryResult FastQuery::readSortedOn(sqlite3 *h, const QString &sql, const QVariantList &params, KeyOrder order)
{
    return sortedByKey(readSortedPart(h, sql, params), order);
}

QueryResult FastQuery::readSortedOn(sqlite3 *h, const std::vector<SortedPart> &parts, KeyOrder order,
                                    const std::atomic<bool> *cancel)
{
    if (parts.empty())
        throw DbError(QStringLiteral("没有要执行的语句"));
    if (parts.size() > 1 && !inTransaction(h) && !fileOf(h).isEmpty())
        if (std::optional<SortedRows> apart = readSortedApart(h, parts, cancel))
            return sortedByKey(std::move(*apart), order);
    return sortedByKey(readSortedParts(h, parts), order);
}

namespace {

// Stops a worker's statement mid-step when its reader is called off.
int stopWhenCancelled(void *flag)
{
    return static_cast<const std::atomic<bool> *>(flag)->load(std::memory_order_relaxed) ? 1 : 0;
}

} // namespace

QueryResult FastQuery::read(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    sqlite3 *h = handleOf(db);
    if (!h)
        throw DbError(QStringLiteral("数据库没有连接"));
    return readOn(h, sql, params);
}

FastQuery::FileConnection::FileConnection(const QString &path, const std::atomic<bool> *cancel, int cacheKiB)
{
    // Never created here: a worker reads an account set that is open already.
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        const QString error = m_h ? QString::fromUtf8(sqlite3_errmsg(m_h)) : QStringLiteral("数据库没有连接");
        sqlite3_close_v2(m_h);
        throw DbError(error);
    }
    sqlite3_busy_timeout(m_h, 5000);
    // A worker reads one list through, and the window's memory holds the
    // rows it reads besides the program's own cache. A list in code order
    // over a table kept in entry order (the goods, the stock rows) comes back
    // to each page many times: a few MiB of pages read the shop-sized stock
    // list in twice the time these 32 MiB do, which only pages read take.
    const QByteArray cache = "PRAGMA cache_size=-" + QByteArray::number(cacheKiB);
    sqlite3_exec(m_h, cache.constData(), nullptr, nullptr, nullptr);
    if (cancel)
        sqlite3_progress_handler(m_h, 1000, stopWhenCancelled, const_cast<std::atomic<bool> *>(cancel));
}

FastQuery::FileConnection::~FileConnection() { sqlite3_close_v2(m_h); }

QueryResult FastQuery::readFile(const QString &path, const QString &sql, const QVariantList &params,
                                const std::atomic<bool> *cancel)
{
    const FileConnection c(path, cancel);
    return readOn(c.handle(), sql, params);
}

namespace FastQuery {

Cursor::Cursor(sqlite3 *connection, const QString &sql, const QVariantList &params, const std::atomic<bool> *cancel)
    : m_db(connection), m_cancel(cancel)
{
    if (!m_db)
        throw DbError(QStringLiteral("数据库没有连接"));
    if (sqlite3_prepare16_v2(m_db, sql.constData(), int(sql.size() * sizeof(QChar)), &m_st, nullptr) != SQLITE_OK)
        fail(); // the destructor does not run: nothing was prepared
    try {
        if (!m_st)
            throw DbError(QStringLiteral("没有要执行的语句"));
        if (sqlite3_bind_parameter_count(m_st) != params.size())
            throw DbError(QStringLiteral("Parameter count mismatch"));
        for (int i = 0; i < params.size(); ++i)
            if (bindOne(m_st, i + 1, params.at(i)) != SQLITE_OK)
                fail();
    } catch (...) {
        sqlite3_finalize(m_st);
        throw;
    }
}

Cursor::~Cursor() { sqlite3_finalize(m_st); }

void Cursor::fail() const { ::fail(m_db); }

void Cursor::again(std::string_view text)
{
    sqlite3_reset(m_st);
    if (sqlite3_bind_text(m_st, 1, text.data(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail();
}

void Cursor::again(qint64 value)
{
    sqlite3_reset(m_st);
    if (sqlite3_bind_int64(m_st, 1, value) != SQLITE_OK)
        fail();
}

bool Cursor::next()
{
    if (m_cancel && m_cancel->load(std::memory_order_relaxed))
        throw DbError(QStringLiteral("interrupted")); // as SQLite says it
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

Cursor::Kind Cursor::kind(int column) const { return Kind(sqlite3_column_type(m_st, column)); }

std::string_view Cursor::text(int column) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_st, column));
    return p ? std::string_view(p, size_t(sqlite3_column_bytes(m_st, column))) : std::string_view();
}

qint64 Cursor::whole(int column) const { return sqlite3_column_int64(m_st, column); }

double Cursor::real(int column) const { return sqlite3_column_double(m_st, column); }

namespace {

qint64 scalarOn(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    qint64 v = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

void connectionNumberOf(sqlite3_context *c, int, sqlite3_value **)
{
    sqlite3_result_int64(c, sqlite3_int64(reinterpret_cast<quintptr>(sqlite3_user_data(c))));
}

// The connection's number: given on first asking, as a function of the
// connection's own, so a connection opened later at the same address has
// none until it asks. 0 when none can be given.
qint64 connectionNumber(sqlite3 *db)
{
    static std::atomic<quintptr> next{0};
    if (const qint64 n = scalarOn(db, "select qilan_valued_connection()"))
        return n;
    const quintptr n = ++next;
    if (sqlite3_create_function_v2(db, "qilan_valued_connection", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   reinterpret_cast<void *>(n), connectionNumberOf, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
        return 0;
    return qint64(n);
}

} // namespace

std::optional<WriteMark> writeMark(const QSqlDatabase &db)
{
    sqlite3 *h = handleOf(db);
    if (!h || !sqlite3_get_autocommit(h))
        return std::nullopt;
    WriteMark m;
    m.connection = connectionNumber(h);
    m.changes = sqlite3_total_changes64(h);
    m.dataVersion = scalarOn(h, "pragma data_version");
    return m;
}

std::optional<double> roundedAsSql(double x, int places)
{
    // Beyond 2^52 a double holds no fraction: SQLite gives it back as it is.
    if (x < -4503599627370496.0 || x > 4503599627370496.0)
        return x;
    char printed[400];
    sqlite3_snprintf(int(sizeof printed), printed, "%.*f", places, x);
    double back = 0;
    const char *end = printed + std::strlen(printed);
    if (std::from_chars(printed, end, back).ptr != end)
        return std::nullopt;
    return back;
}

OneSnapshot::OneSnapshot(sqlite3 *connection)
{
    if (!sqlite3_get_autocommit(connection))
        return; // one under way
    if (sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(connection);
    m_begun = connection;
}

OneSnapshot::~OneSnapshot()
{
    // A read transaction: ending it keeps nothing and loses nothing.
    if (m_begun && !sqlite3_get_autocommit(m_begun))
        sqlite3_exec(m_begun, "COMMIT", nullptr, nullptr, nullptr);
}

qint64 dataVersion(sqlite3 *connection) { return scalarOn(connection, "pragma data_version"); }

qint64 integerOn(sqlite3 *connection, const char *sql) { return scalarOn(connection, sql); }

QString fileOf(sqlite3 *connection)
{
    const char *file = sqlite3_db_filename(connection, "main");
    return file ? QString::fromUtf8(file) : QString();
}

bool inTransaction(sqlite3 *connection) { return !sqlite3_get_autocommit(connection); }

KeptStatement::~KeptStatement() { finalize(); }

void KeptStatement::finalize()
{
    sqlite3_finalize(m_st);
    m_st = nullptr;
    m_db = nullptr;
}

int KeptStatement::exec(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    sqlite3 *h = FastQuery::handleOf(db);
    if (!h)
        throw DbError(QStringLiteral("数据库没有连接"));
    if (m_st && m_db != h)
        finalize();
    if (!m_st) {
        const void *tail = nullptr;
        if (sqlite3_prepare16_v2(h, sql.constData(), int((sql.size() + 1) * sizeof(QChar)), &m_st, &tail) != SQLITE_OK) {
            finalize();
            fail(h);
        }
        if (!m_st)
            throw DbError(QStringLiteral("没有要执行的语句"));
        m_db = h;
    }
    if (sqlite3_bind_parameter_count(m_st) != params.size())
        throw DbError(QStringLiteral("Parameter count mismatch"));
    for (int i = 0; i < params.size(); ++i)
        if (bindOne(m_st, i + 1, params.at(i)) != SQLITE_OK) {
            sqlite3_reset(m_st);
            fail(h);
        }
    int rc;
    while ((rc = sqlite3_step(m_st)) == SQLITE_ROW) {
    }
    // The error is read before the reset, which would keep only its code.
    if (rc != SQLITE_DONE) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_reset(m_st);
        throw DbError(message);
    }
    sqlite3_reset(m_st);
    return sqlite3_changes(h);
}

}
