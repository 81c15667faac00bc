#pragma once
// What the summaries the database keeps by triggers (sales per day, goods
// totals) share: their triggers, made, checked and dropped by name prefix.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class TF_DataModule;

namespace KeptSummary {

// A stored value in ten-thousandths (the places money is written to) as SQL;
// an empty value adds nothing, as in a sum.
QString units(const QString &value);

struct Trigger {
    QString name;
    QString sql;
};

// "CREATE TRIGGER name after event [when condition] begin body; end".
Trigger trigger(const QString &name, const QString &event, const QString &when, const QStringList &body);
void makeTriggers(TF_DataModule &dm, const QList<Trigger> &triggers);
void dropTriggers(TF_DataModule &dm, const QList<Trigger> &triggers);
// Drops every trigger whose name begins with the prefix, whatever its text
// (one of another build). Throws DbError.
void dropStale(TF_DataModule &dm, const QString &prefix);
// True when the table is there and the triggers named with the prefix are
// exactly these, each as written here.
bool intact(TF_DataModule &dm, const QString &table, const QString &prefix, const QList<Trigger> &triggers);
// Creates the table as the schema registry has it, when it is missing.
// Throws DbError.
void createMissing(TF_DataModule &dm, const QString &table);
// Hears, before a rebuild reads its first line, the work it expects: the
// steps of SQLite's virtual machine its statements take, guessed from the
// rows they will read. A progress handler counting the steps as they go
// then tells how far the rebuild has come, inside its statements.
using Expect = std::function<void(qint64 steps)>;
// What the whole-file check compares of a kept summary (filecheck.h): the
// figures of its rows per key as kept, and as derived from the rows it sums,
// each select giving the same columns, named alike, the key's among them.
// Where deriving every key reads too much for a check at every log-in, the
// summary's totals (a few figures, per `totalsKey`) are compared first, and
// its keys only when they differ. Compared only while `intact` answers true
// (its triggers this build's, no fill under way); where they differ,
// `rebuild` makes it again in the caller's transaction.
struct Comparison {
    QString name; // as the log names it
    QString key;  // the key's columns, "a,b"
    QString kept;
    QString derived;
    QString totalsKey; // empty: the keys are compared at once
    QString keptTotals;
    QString derivedTotals;
    bool (*intact)(TF_DataModule &);
    void (*rebuild)(TF_DataModule &);
};
// A select of one number: the keys whose figures differ between `kept` and
// `derived` (a key on one side only counts too), each select read once.
QString differingSql(const QString &key, const QString &kept, const QString &derived);

// The rows of `table` as an Expect measures them, from the ends of its
// rowids: two lookups, the table itself not read (a table of a million rows
// counted takes seconds). Throws DbError.
qint64 rowSpan(TF_DataModule &dm, const QString &table);
// At opening: unless intact, in one transaction, creates the table when it
// is missing (as the schema registry has it), drops the prefix's triggers
// and runs rebuild, which refills the table and makes the triggers; before
// it, `expect` (when given) hears what work(dm) guesses it takes. Throws
// DbError.
void ensure(TF_DataModule &dm, const QString &table, const QString &prefix, const QList<Trigger> &triggers,
            void (*rebuild)(TF_DataModule &), qint64 (*work)(TF_DataModule &) = nullptr, const Expect &expect = {});

}
