#pragma once
// What the rooms of the whole-file check share: filecheck.cpp (the run in
// its named steps, the checks that can be stopped), filecheckindexes.cpp
// (every index against its table) and filecheckbehind.cpp (a check behind
// the windows). Those files alone include it.
#include "core/filecheck.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <sqlite3.h>

namespace AccountSet {

struct Checker::State {
    QString path;
    Check check;
    std::function<bool()> busy; // set: the check runs behind the windows
    std::atomic<bool> stop{false};
    QList<sqlite3 *> dbs; // the open connections, under the checks' lock
    bool damaged = false; // the last run found damage
    QString finding;      // what, where, by which check

    bool mendsSummaries = false; // compares the kept summaries after a sound check
    QStringList mended;          // the summaries the last run rebuilt

    // Opens a read-only connection that stop() reaches; nullptr (with the
    // message) when it cannot be opened.
    sqlite3 *open(QString *error);
    void close(sqlite3 *db);
    // A connection opened otherwise, reached by stop() until let go.
    void keep(sqlite3 *db);
    void letGo(sqlite3 *db);
    void interrupt(); // under the checks' lock
};

namespace FileCheck {

// Why a statement of the check failed: SQLite's code and message.
struct Failure {
    int code = SQLITE_OK;
    QString text;
    bool failed() const { return code != SQLITE_OK; }
    void take(sqlite3 *db)
    {
        code = sqlite3_extended_errcode(db);
        if (code == SQLITE_OK)
            code = SQLITE_ERROR;
        text = QString::fromUtf8(sqlite3_errmsg(db));
    }
    // Whether the failure says the file's bytes are wrong or cannot be
    // read. Anything else (the schema changed under the check, the file
    // busy, the check interrupted, no memory) says nothing of the file.
    bool damage() const
    {
        switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_IOERR:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
        }
    }
    // For the log: the code and SQLite's words.
    QString said() const { return QStringLiteral("SQLite %1 %2").arg(code).arg(text); }
};

// Runs one statement and hands every row's first column to `row`; false
// (with the message) when the statement fails.
template <typename Row>
bool eachRow(sqlite3 *db, const char *sql, const QString &bind, Row row, Failure *error)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        error->take(db);
        return false;
    }
    const QByteArray b = bind.toUtf8();
    if (!bind.isNull())
        sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        row(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
    if (rc != SQLITE_DONE)
        error->take(db);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}


// What one look at a part of the file found: nothing wrong, damage (what,
// where, by which check), or a failure that says nothing of the file.
struct Look {
    enum Kind { Sound, Damage, Failed } kind = Sound;
    QString shown;   // the words for the operator
    QString finding; // for the log: what was found where, by which check

    static Look damage(const QString &shown, const QString &finding) { return {Damage, shown, finding}; }
    // A statement of `where` failed: damage when its code says so.
    static Look failed(const Failure &f, const QString &where)
    {
        return {f.damage() ? Damage : Failed, QStringLiteral("文件已损坏"), where + QStringLiteral("：") + f.said()};
    }
};

// A look that found something is taken again: what it found is damage only
// when a second look shows it; one that now sees the file sound (the
// program's own change of the schema while the check read, say) sets it
// aside, and a look that keeps failing for a reason that says nothing of
// the file leaves the file unchecked.
Look lookedAgain(const Look &first, const std::function<Look()> &again, const std::atomic<bool> &stop);

// What a page read of a check behind the windows waits for, and what stops it.
struct BehindWait {
    const std::function<bool()> *busy;
    const std::atomic<bool> *stop;
};
// Sets (nullptr: clears) what this thread's reads of a database file wait for.
void readBehind(const BehindWait *wait);
// The name of the file layer a check behind the windows opens its
// connection through, registered on first use.
const char *behindVfsName();

// After a sound check of the open set (filechecksummaries.cpp): every
// summary the database keeps compared with its derivation, on a connection
// of this thread, and one that differs rebuilt in one transaction, each
// said in the log. The names of those rebuilt. Stopped, it ends at once.
QStringList mendKeptSummaries(Checker::State &d);

}
}
