#include "core/sortedreads.h"

#include "core/apartreads.h"
#include "core/dberror.h"
#include "core/fastquery.h"
#include "core/sqlitestatement.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace SqliteStatements;
using namespace Connections;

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
SortedRows readSortedParts(sqlite3 *h, const std::vector<SortedReads::SortedPart> &parts)
{
    const Connections::OneSnapshot one(h);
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
std::optional<SortedRows> readSortedApart(sqlite3 *h, const std::vector<SortedReads::SortedPart> &parts,
                                          const std::atomic<bool> *cancel)
{
    std::vector<SortedRows> read(parts.size());
    const auto readPart = [&](size_t i, sqlite3 *connection) {
        read[i] = readSortedPart(connection, parts[i].sql, parts[i].params);
    };
    if (Apart::readStretches(h, parts.size(), readPart, cancel, Connections::FileConnection::SmallCacheKiB))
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
QueryResult sortedByKey(SortedRows read, SortedReads::KeyOrder order)
{
    QueryResult &r = read.rows;
    std::vector<quint32> rows(size_t(r.rowCount()));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = quint32(i);
    const SortKeys &keys = read.keys;
    const bool descending = order == SortedReads::KeyOrder::Descending;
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

QueryResult SortedReads::readSortedOn(sqlite3 *h, const QString &sql, const QVariantList &params, KeyOrder order)
{
    return sortedByKey(readSortedPart(h, sql, params), order);
}

QueryResult SortedReads::readSortedOn(sqlite3 *h, const std::vector<SortedPart> &parts, KeyOrder order,
                                    const std::atomic<bool> *cancel)
{
    if (parts.empty())
        throw DbError(QStringLiteral("没有要执行的语句"));
    if (parts.size() > 1 && !inTransaction(h) && !fileOf(h).isEmpty())
        if (std::optional<SortedRows> apart = readSortedApart(h, parts, cancel))
            return sortedByKey(std::move(*apart), order);
    return sortedByKey(readSortedParts(h, parts), order);
}
