/*
 * Runs SQL directly on the SQLite handle behind a Qt connection, or on a connection opened for a
 * file, and gathers rows into a QueryResult or writes them. Both read() and readFile() end in
 * readOn(), while readJoinedOn() first loads a small table into memory and matches each row of the
 * main select against it by the bytes joinKey() builds. For writing, KeptStatement holds one
 * prepared statement between calls; RowsWriter collects rows and sends them through two of these,
 * one for full batches and one for single rows.
 */
#include "core/fastquery.h"
#include "core/sqlitestatement.h"

#include "core/dberror.h"
#include "core/nocase.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QTime>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

using namespace SqliteStatements;
using namespace Connections;

QueryResult FastQuery::readOn(sqlite3 *h, const QString &sql, const QVariantList &params)
{
    Statement s;
    prepareOne(h, sql, params, s);
    QueryResult r;
    // Taken before the first step, so a select without rows still returns its column names.
    r.fields = fieldsOf(s.st);
    const int columns = int(r.fields.size());
    while (nextRow(h, s.st))
        for (int c = 0; c < columns; ++c)
            appendValue(r, sqlite3_column_value(s.st, c));
    return r;
}

namespace {

// Writes the key as one string of bytes, the same for two keys that the
// account set's text columns (COLLATE NOCASE) take as equal (a text's key is
// NoCase's); a blob equals only the same bytes, a number the same number.
// False for NULL, which equals nothing.
bool joinKey(sqlite3_value *v, std::string *key)
{
    key->clear();
    // The leading kind byte keeps the types apart: the integer 1 and the text "1" never share a
    // key.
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
        // The bounds lie just inside the 64-bit range, because casting a larger double to an
        // integer is undefined in C++. So 3.0 gets the key of the integer 3, while 2.5 keeps its
        // own bytes under 'r'.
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
    default:
        key->push_back('t');
        NoCase::appendKey(QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v)),
                          *key);
        return true;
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
            // A row with a NULL key still takes its place here and in values, so one row number
            // indexes both; it is merely left out of keys.
            next.push_back(-1);
            if (!joinKey(sqlite3_column_value(s.st, 0), &key))
                continue;
            // An existing key keeps its entry, and the new row is linked behind its last one. If
            // rows 0, 2 and 5 share a key, first is 0, last is 5, and next leads 0 to 2 to 5 to
            // -1, which preserves the order read.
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
    // Constructed ahead of both reads and destroyed after them, since locals go in reverse order;
    // below table.read() it would no longer cover the small table.
    const OneSnapshot one(h);
    JoinTable table;
    table.read(h, joined.sql);
    Statement s;
    prepareOne(h, sql, params, s);
    QueryResult r;
    r.fields = fieldsOf(s.st);
    const int columns = int(r.fields.size());
    // Checked only now because the column count is known once the statement is prepared. A
    // position equal to the count is allowed and means after the last column.
    if (joined.keyColumn < 0 || joined.keyColumn >= columns || joined.at < 0 || joined.at > columns)
        throw DbError(QStringLiteral("联接的列不在语句之中"));
    // The name goes in after columns was counted, so the loops below still run over the
    // statement's own columns.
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
            // The loop puts the value in front of column joined.at, so it never reaches a position
            // past the end: with three columns and at 3, the value is added here.
            if (joined.at == columns)
                table.appendTo(r, match);
        }
    }
    return r;
}

QueryResult FastQuery::read(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    sqlite3 *h = handleOf(db);
    if (!h)
        throw DbError(QStringLiteral("数据库没有连接"));
    return readOn(h, sql, params);
}

QueryResult FastQuery::readFile(const QString &path, const QString &sql, const QVariantList &params,
                                const std::atomic<bool> *cancel)
{
    const FileConnection c(path, cancel);
    return readOn(c.handle(), sql, params);
}

namespace FastQuery {

std::optional<double> roundedAsSql(double x, int places)
{
    // Beyond 2^52 a double holds no fraction: SQLite gives it back as it is.
    if (x < -4503599627370496.0 || x > 4503599627370496.0)
        return x;
    char printed[400];
    sqlite3_snprintf(int(sizeof printed), printed, "%.*f", places, x);
    double back = 0;
    const char *end = printed + std::strlen(printed);
    // The whole text must be consumed for the number to count: 3.14159 to two places prints
    // "3.14", which is read to its end and returned.
    if (std::from_chars(printed, end, back).ptr != end)
        return std::nullopt;
    return back;
}

KeptStatement::~KeptStatement() { finalize(); }

void KeptStatement::finalize()
{
    sqlite3_finalize(m_st);
    m_st = nullptr;
    m_db = nullptr;
}

int KeptStatement::exec(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    sqlite3 *h = Connections::handleOf(db);
    if (!h)
        throw DbError(QStringLiteral("数据库没有连接"));
    // A prepared statement belongs to the connection it was prepared on, so another handle means
    // starting afresh.
    if (m_st && m_db != h)
        finalize();
    // The text is looked at only when nothing is prepared. A different sql on a later call would
    // run the first one again, which is why RowsWriter keeps two of these.
    if (!m_st) {
        const void *tail = nullptr;
        if (sqlite3_prepare16_v2(h, sql.constData(), int((sql.size() + 1) * sizeof(QChar)), &m_st, &tail) != SQLITE_OK) {
            finalize();
            fail(h);
        }
        // SQLite prepares an empty or comment-only text without error but yields no statement.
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
    // Rows the statement returns, as with a RETURNING clause, are stepped over and dropped.
    while ((rc = sqlite3_step(m_st)) == SQLITE_ROW) {
    }
    // The error is read before the reset, which would keep only its code.
    if (rc != SQLITE_DONE) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_reset(m_st);
        throw DbError(message);
    }
    // Resetting keeps the compiled statement for the next call. SQLite refuses to bind to one
    // still in the middle of a run, so the failure paths reset as well.
    sqlite3_reset(m_st);
    return sqlite3_changes(h);
}

RowsWriter::RowsWriter(const QSqlDatabase &db, const QString &head, const QString &row, int columns)
    : m_db(db), m_head(head), m_row(row), m_columns(columns)
{
    m_pending.reserve(Batch * columns);
}

// Each row must bring exactly m_columns values: the test below is for equality, so with three
// columns it fires at 192 values, and a row of another length could carry the count past it.
void RowsWriter::add(std::initializer_list<QVariant> row)
{
    for (const QVariant &value : row)
        m_pending << value;
    if (m_pending.size() == Batch * m_columns)
        flush();
}

// Must be called after the last add(), since nothing writes the leftover rows on destruction. Of
// 150 rows, 128 have gone out in two batches and the remaining 22 are written here.
void RowsWriter::finish()
{
    for (qsizetype at = 0; at < m_pending.size(); at += m_columns)
        m_one.exec(m_db, m_head + m_row, m_pending.mid(at, m_columns));
    m_pending.clear();
}

void RowsWriter::flush()
{
    // Built at the first full batch and then unchanged, as m_batch needs the same text every time.
    if (m_batchSql.isEmpty()) {
        QStringList rows;
        for (int i = 0; i < Batch; ++i)
            rows << m_row;
        m_batchSql = m_head + rows.join(QLatin1Char(','));
    }
    m_batch.exec(m_db, m_batchSql, m_pending);
    m_pending.clear();
}

}
