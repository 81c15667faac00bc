#pragma once
// Every summary an account set keeps by triggers (keptsummary.h), as the
// set's own code meets them without knowing what they sum: the bring-up
// makes each ready at opening, a table made anew is followed by each
// rebuild, and the whole-file check compares each with its derivation. The
// core's own come first (the sales per day, the goods totals); a library
// above adds its own before a set is opened (the member book's open sales,
// Ledger::addMemberBringUp), as it adds its bring-up steps.
#include "core/keptsummary.h"

#include <QList>
#include <QString>
#include <QStringList>

class TF_DataModule;

namespace KeptSummaries {

struct Kept {
    // The bring-up's step for it, as its bar says it ("准备…").
    QString named;
    // Its tables, derived from the others and made at opening when missing
    // (the whole-file check does not miss them).
    QStringList tables;
    // At opening: made ready unless intact, in a transaction of its own.
    // Throws DbError.
    void (*ensure)(TF_DataModule &, const KeptSummary::Expect &);
    // Refilled in the caller's transaction after tables were made anew.
    // Throws DbError.
    void (*rebuild)(TF_DataModule &);
    // What the whole-file check compares of it.
    QList<KeptSummary::Comparison> (*comparisons)();
};

// Adds a summary, once for each name (a second call with the name replaces
// it). Called before any set is opened, from the one thread.
void add(const Kept &kept);
// The core's own, then the added, in the order added.
QList<Kept> all();
// Whether `table` is one of theirs.
bool isKept(const QString &table);

}
