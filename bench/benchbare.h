#pragma once
// What the benchmarks on the shop-sized set share: the same rows read bare
// through the SQLite C API, and the memory of the process.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

// The memory line of /proc/self/status in MiB ("VmHWM:" the peak so far,
// "VmRSS:" now).
inline double memoryMiB(const char *key = "VmHWM:")
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Steps through every row of the statement touching each cell the way a
// reader must (a number as a number, a text as its bytes); returns rows.
inline int bareRead(sqlite3 *db, const char *sql, const std::vector<QByteArray> &params = {})
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare: %s\n", sqlite3_errmsg(db));
        return -1;
    }
    for (size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_text(st, int(i + 1), params[i].constData(), int(params[i].size()), SQLITE_STATIC);
    int rows = 0;
    size_t bytes = 0;
    const int cols = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < cols; ++c) {
            sqlite3_value *v = sqlite3_column_value(st, c);
            if (sqlite3_value_type(v) == SQLITE_TEXT)
                bytes += size_t(sqlite3_value_bytes(v)) + (sqlite3_value_text(v) ? 0 : 1);
            else
                bytes += size_t(sqlite3_value_int64(v) & 1);
        }
    }
    sqlite3_finalize(st);
    return bytes == size_t(-1) ? -1 : rows;
}

// The selects a connection runs while `on`, with their values written in,
// to be replayed bare: sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE,
// traceReads, &reads).
struct TracedReads {
    QList<QByteArray> sql;
    bool on = false;
};

inline int traceReads(unsigned, void *context, void *statement, void *)
{
    auto *reads = static_cast<TracedReads *>(context);
    if (!reads->on)
        return 0;
    auto *st = static_cast<sqlite3_stmt *>(statement);
    if (!sqlite3_stmt_readonly(st))
        return 0;
    if (char *sql = sqlite3_expanded_sql(st)) {
        // The program's own bookkeeping (a function it defines on its
        // connection, asking which connection valued the stock) reads no rows
        // and cannot run bare.
        if (!QByteArray(sql).contains("qilan_"))
            reads->sql << QByteArray(sql);
        sqlite3_free(sql);
    }
    return 0;
}
