#pragma once
// The quick check's comparison of every index with its table: planned from
// the file's schema, read by the check's connection and its helpers', and
// looked at again where a table seems to disagree.
#include "core/filecheckparts.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <vector>

namespace AccountSet::FileCheck {

// A statement of the comparison and the text bound to its one parameter
// (none when null).
struct Digesting {
    QByteArray sql;
    QByteArray bound;
};

// How one table's indexes are compared with it: per table one pass over the
// rows digests each index's columns and the row id, and per index one pass
// over the index alone digests the same; counts and digests must agree. A
// table whose indexes cannot be read so (an expression or partial index, a
// table without row ids) gets SQLite's own check of that table. Names come
// from the file's schema and are quoted as identifiers.
struct TableCheck {
    QString table;
    QByteArray ownCheck; // integrity_check of the table, when not by digests
    Digesting rows;
    QList<QPair<QString, Digesting>> indexes; // name, its digest statement
};

// Adds the digest functions to a connection; false (with why) when it cannot.
bool addDigest(sqlite3 *db, Failure *error);
// The comparisons of every table that has indexes.
// With `onlyTable`, that table's alone (none when it is gone).
QList<TableCheck> planIndexChecks(sqlite3 *db, Failure *error, const QString &onlyTable = QString());

// Every table's indexes against the table, the statements shared out over
// the calling thread's connection and up to two more of their own. A
// disagreement seen is confirmed by the table's statements again in one
// transaction, since separate statements on a set being written may read
// different snapshots. *error is set when a statement fails.
struct IndexCheckRun {
    explicit IndexCheckRun(Checker::State &s) : state(s) {}
    Checker::State &state;
    QList<TableCheck> plans;
    struct Item {
        int plan;
        int index; // -1: the table's rows (or its own check)
        QList<qint64> values;
        QString verdict;
        Failure error;
        bool read = false;
    };
    std::vector<Item> items;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<int> running{0}; // helpers still at work
    std::atomic<bool> abandon{false}; // the file failed SQLite's check

    bool stopped() const { return abandon.load() || state.stop.load(); }
    // A statement that fails leaves its table to be looked at again.
    void work(sqlite3 *db);
    static int watchHelper(void *run) { return static_cast<IndexCheckRun *>(run)->stopped() ? 1 : 0; }
    // A connection of its own, on a thread of its own.
    void helper();
    // What the first pass saw of plan p: its statements were separate, so
    // on a set being written they may have read different moments.
    Look firstLook(int p) const;
    // After the work: the first table whose indexes disagree with it, each
    // looked at again on `db`, from the schema as it is then and in one
    // transaction (a table gone meanwhile has nothing left to check).
    Look disagreement(sqlite3 *db) const;
};

}
