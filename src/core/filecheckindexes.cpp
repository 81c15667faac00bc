/*
 * Compares indexes with their tables by digest instead of looking entries up one by one: a single
 * pass over the table yields a row count and one digest per index, a pass over each index yields
 * its entry count, its digest and an out-of-order mark, and the two sides must match.
 * planIndexChecks turns the schema into statements, and work() claims them and stores the results
 * in the shared items, possibly on several connections at once. Once that reading has ended,
 * disagreement() judges the items and reads a doubtful table afresh before reporting it. Tables
 * the digests cannot describe go to SQLite's integrity_check instead.
 */
#include "core/filecheckindexes.h"

#include "core/indexdigest.h"

#include <QScopeGuard>
#include <cstring>

namespace AccountSet::FileCheck {

namespace {

// Doubling the quotes inside keeps a name one SQL identifier: a"b becomes "a""b". The names come
// from the file's own schema, so spaces, keywords and quotes must all work.
QByteArray quotedName(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return (QStringLiteral("\"") + q + QStringLiteral("\"")).toUtf8();
}

// The first row of a statement: its columns as integers, a blob's as the
// integers of each eight bytes; false when it fails.
bool firstRow(sqlite3 *db, const Digesting &statement, QList<qint64> *values, Failure *error)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, statement.sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        error->take(db);
        return false;
    }
    // SQLITE_STATIC makes SQLite keep a pointer, not a copy, so the caller's statement must stay
    // alive until the finalize below.
    if (!statement.bound.isNull())
        sqlite3_bind_text(st, 1, statement.bound.constData(), int(statement.bound.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            if (sqlite3_column_type(st, i) != SQLITE_BLOB) {
                *values << sqlite3_column_int64(st, i);
                continue;
            }
            const auto *bytes = static_cast<const char *>(sqlite3_column_blob(st, i));
            // A 24-byte blob adds three values, from offsets 0, 8 and 16; a tail shorter than
            // eight bytes is left out. The copy by memcpy avoids relying on the blob's alignment.
            for (int at = 0; at + 8 <= sqlite3_column_bytes(st, i); at += 8) {
                qint64 word;
                std::memcpy(&word, bytes + at, sizeof word);
                *values << word;
            }
        }
    else
        error->take(db);
    sqlite3_finalize(st);
    return rc == SQLITE_ROW;
}

// The table's indexes against the table, all read in one transaction, so
// that a set being written compares one snapshot.
Look compareIndexes(sqlite3 *db, const TableCheck &plan)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // Runs on every return below. A transaction left open would make the next table's BEGIN fail
    // and tie that table to the old snapshot.
    const auto end = qScopeGuard([db] { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); });
    Failure f;
    if (!plan.ownCheck.isEmpty()) {
        QString verdict;
        if (!eachRow(db, plan.ownCheck.constData(), QString(), [&](const QString &l) { if (verdict.isEmpty()) verdict = l; }, &f))
            return Look::failed(f, QStringLiteral("数据表%1的完整性检查").arg(plan.table));
        if (verdict == QLatin1String("ok"))
            return {};
        const QString what = QStringLiteral("数据表%1与其索引不符").arg(plan.table);
        return Look::damage(QStringLiteral("文件已损坏（%1）").arg(what), what + QStringLiteral("（完整性检查：%1）").arg(verdict));
    }
    QList<qint64> rows;
    if (!firstRow(db, plan.rows, &rows, &f))
        return Look::failed(f, QStringLiteral("数据表%1的逐行读取").arg(plan.table));
    for (int i = 0; i < plan.indexes.size(); ++i) {
        QList<qint64> entries;
        const QString &index = plan.indexes[i].first;
        if (!firstRow(db, plan.indexes[i].second, &entries, &f))
            return Look::failed(f, QStringLiteral("索引%1（数据表%2）的逐条读取").arg(index, plan.table));
        // Tested before the totals, because entries in the wrong order can still have the right
        // count and digest.
        if (entries.value(2) != 0) {
            const QString what = QStringLiteral("索引%1的条目顺序错误").arg(index);
            return Look::damage(QStringLiteral("文件已损坏（%1）").arg(what), what + QStringLiteral("（数据表%1，索引与数据表比对）").arg(plan.table));
        }
        // The table's values are its row count followed by one digest per index, so index 0 is
        // compared with value 1 and index 1 with value 2. The finding names only the counts, which
        // are equal when just the digests differ.
        if (entries.value(0) != rows.value(0) || entries.value(1) != rows.value(i + 1)) {
            const QString what = QStringLiteral("索引%1与数据表%2不符").arg(index, plan.table);
            return Look::damage(QStringLiteral("文件已损坏（%1）").arg(what),
                                what + QStringLiteral("（索引与数据表比对：条目%1，行%2）").arg(entries.value(0)).arg(rows.value(0)));
        }
    }
    return {};
}

}

// Has to succeed on a connection before that connection reads digests: SQLite knows an added
// function only on the connection it was added to.
bool addDigest(sqlite3 *db, Failure *error)
{
    if (IndexDigest::addTo(db))
        return true;
    error->take(db);
    return false;
}

QList<TableCheck> planIndexChecks(sqlite3 *db, Failure *error, const QString &onlyTable)
{
    QList<TableCheck> out;
    QStringList tables;
    // A null onlyTable means every table but SQLite's own. The underscore is escaped because LIKE
    // would otherwise take it for any character and also skip a table named, say, "sqlites".
    if (!eachRow(db, onlyTable.isNull() ? "select name from sqlite_master where type='table' and name not like 'sqlite\\_%' escape '\\'"
                                         : "select name from sqlite_master where type='table' and name=?",
                 onlyTable, [&](const QString &t) { tables << t; }, error))
        return {};
    for (const QString &table : std::as_const(tables)) {
        TableCheck plan;
        plan.table = table;
        const QByteArray from = quotedName(table);
        QStringList names;
        QString partial;
        if (!eachRow(db, "select name from pragma_index_list(?) where partial=0", table,
                     [&](const QString &n) { names << n; }, error)
            || !eachRow(db, "select count(*) from pragma_index_list(?) where partial<>0", table,
                        [&](const QString &n) { partial = n; }, error))
            return {};
        // A table without row ids has no "rowid" to name.
        sqlite3_stmt *probe = nullptr;
        const QByteArray probeSql = "select rowid from " + from + " limit 0";
        // Preparing alone tells whether "rowid" can be named; the probe is never stepped. One
        // partial index also rules the digests out for the whole table, since it holds only some
        // of the rows and its count need not match.
        bool plain = sqlite3_prepare_v2(db, probeSql.constData(), -1, &probe, nullptr) == SQLITE_OK
            && partial == QLatin1String("0");
        sqlite3_finalize(probe);
        // The table's values every index holds, each read once a row, and
        // per index their places among them.
        QList<QByteArray> read;
        QByteArray layout;
        // Gives each distinct column one place. With indexes on (a) and (b, a), the values read
        // are a, rowid, b and the layout becomes "0 1,2 0 1".
        const auto place = [&](const QByteArray &column) {
            qsizetype at = read.indexOf(column);
            if (at < 0) {
                at = read.size();
                read << column;
            }
            return QByteArray::number(at);
        };
        for (const QString &ix : std::as_const(names)) {
            QByteArray columns;
            QByteArray order;
            QByteArray places;
            // Each key column as its direction, collation, char(31) and
            // name; cid -1 is the row id, -2 an expression.
            const bool ok = eachRow(db, "select desc||coll||char(31)||case cid when -1 then char(1) when -2 then char(2) "
                                          "else name end from pragma_index_xinfo(?) where key=1 order by seqno",
                                      ix, [&](const QString &row) {
                                          // For "0BINARY", char(31), "name" the cut is at 7: the
                                          // collation is the six characters after the direction
                                          // digit, and the column name is all that follows the
                                          // cut.
                                          const qsizetype cut = row.indexOf(QChar(31));
                                          const QString c = row.mid(cut + 1);
                                          const char letter = IndexDigest::orderLetter(row.mid(1, cut - 1), row.startsWith(QLatin1Char('1')));
                                          // An expression or an unknown ordering gives up the
                                          // digests for the table. The statement still being built
                                          // for this index is dropped with plan.indexes below.
                                          if (c == QChar(2) || !letter)
                                              plain = false;
                                          order += letter;
                                          const QByteArray column = c == QChar(1) ? QByteArray("rowid") : quotedName(c);
                                          columns += column + ',';
                                          places += place(column) + ' ';
                                      }, error);
            if (!ok)
                return {};
            // SQLite ends each entry with its row id. Including it exposes an entry that points to
            // the wrong row and settles the order among equal keys.
            columns += "rowid";
            order += 'b';
            places += place("rowid");
            layout += (layout.isEmpty() ? "" : ",") + places;
            // The index read in its own order: its count, its digest and
            // whether an entry came out of order.
            plan.indexes << qMakePair(ix, Digesting{"select qilan_index_digest(?," + columns + ") from " + from
                                                        + " indexed by " + quotedName(ix),
                                                    order});
        }
        if (names.isEmpty() && plain)
            continue;
        // "not indexed" matters: SQLite could otherwise answer from a covering index, and the
        // index would be compared with itself.
        plan.rows = read.isEmpty() ? Digesting{"select count(*) from " + from + " not indexed", QByteArray()}
                                   : Digesting{"select qilan_table_digests(?," + read.join(',') + ") from " + from + " not indexed",
                                               layout};
        if (!plain) {
            plan.ownCheck = "PRAGMA integrity_check(" + from + ")";
            plan.indexes.clear();
        }
        out << plan;
    }
    return out;
}

// Each thread claims the next item by raising `next`, so a slow statement holds up only the thread
// reading it. A failed read leaves its error in the item for firstLook() to judge.
void IndexCheckRun::work(sqlite3 *db)
{
    for (int i = next++; i < int(items.size()) && !stopped(); i = next++) {
        Item &it = items[size_t(i)];
        // Const access keeps the shared list from detaching while other threads read it.
        const TableCheck &plan = std::as_const(plans)[it.plan];
        if (it.index < 0 && !plan.ownCheck.isEmpty())
            it.read = eachRow(db, plan.ownCheck.constData(), QString(),
                              [&](const QString &l) { if (it.verdict.isEmpty()) it.verdict = l; }, &it.error);
        else
            it.read = firstRow(db, it.index < 0 ? plan.rows : plan.indexes[it.index].second, &it.values, &it.error);
        // Failed reads count too, so that progress still moves on.
        ++done;
    }
}

// The starter raises `running` before this thread begins, so every path must reach the decrement
// at the end; indexesAgree() waits for zero. The connection is opened through the state so that
// stop() can interrupt it.
void IndexCheckRun::helper()
{
    QString why;
    if (sqlite3 *db = state.open(&why)) {
        sqlite3_exec(db, "PRAGMA cache_size=2000", nullptr, nullptr, nullptr);
        sqlite3_progress_handler(db, 20000, &IndexCheckRun::watchHelper, this);
        Failure f;
        if (addDigest(db, &f))
            work(db);
        state.close(db);
    }
    // A connection that cannot be had leaves its share to the others.
    --running;
}

// Judges one table from the stored items, the table's own first because its values are what the
// indexes are held against. The items may come from different connections at different moments, so
// a write in between can look like damage here.
Look IndexCheckRun::firstLook(int p) const
{
    const TableCheck &plan = plans[p];
    QList<qint64> rows;
    for (const Item &it : items)
        if (it.plan == p && it.index < 0) {
            if (!it.read)
                return Look::failed(it.error, QStringLiteral("数据表%1的逐行读取").arg(plan.table));
            if (!plan.ownCheck.isEmpty() && it.verdict != QLatin1String("ok"))
                return Look::damage(QStringLiteral("文件已损坏"), QStringLiteral("数据表%1（完整性检查：%2）").arg(plan.table, it.verdict));
            rows = it.values;
        }
    for (const Item &it : items) {
        if (it.plan != p || it.index < 0)
            continue;
        const QString &index = plan.indexes[it.index].first;
        if (!it.read)
            return Look::failed(it.error, QStringLiteral("索引%1（数据表%2）的逐条读取").arg(index, plan.table));
        if (it.values.value(0) != rows.value(0) || it.values.value(1) != rows.value(it.index + 1) || it.values.value(2) != 0)
            return Look::damage(QStringLiteral("文件已损坏"), QStringLiteral("索引%1与数据表%2比对不符").arg(index, plan.table));
    }
    return {};
}

// Call only after all work() has ended, as the items are read without a lock. A table that does
// not pass is planned again from the present schema and compared in one transaction; if it is gone
// or no longer has anything to compare, it counts as sound. The first table that still fails ends
// the search.
Look IndexCheckRun::disagreement(sqlite3 *db) const
{
    for (int p = 0; p < plans.size(); ++p) {
        const Look look = lookedAgain(firstLook(p), [&] {
            Failure f;
            const QList<TableCheck> now = planIndexChecks(db, &f, plans[p].table);
            if (f.failed())
                return Look::failed(f, QStringLiteral("数据表%1的索引结构读取").arg(plans[p].table));
            return now.isEmpty() ? Look() : compareIndexes(db, now.first());
        }, state.stop);
        if (look.kind != Look::Sound)
            return look;
    }
    return {};
}

}
