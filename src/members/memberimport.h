#pragma once
#include "documents/postingoutcome.h"
#include "masterdata/import.h"

#include <QDate>

// Members from a workbook: the mapping is the shared import session's; the
// staged rows keep the sheet row they came from, so each is imported from
// its own row whatever rows without a name lie between. One run is one
// transaction: a refused row only gets its status, a failing statement
// undoes the run.
namespace Members {

class MemberImport {
public:
    // On a session of the members' target, whose mapping it reads.
    explicit MemberImport(Import::Session &session) : m_session(session) {}

    Import::Session &session() { return m_session; }

    struct Options {
        QString levelSn, cardTypeSn;
        bool autoNumber = true;
        bool uniqueNames = false;
    };

    // Why the rows cannot be staged with these options ("" when they can).
    QString checkStage(bool autoNumber) const;
    // Lists the sheet rows with a name as "[card]name", the cards numbered
    // "HY…" from the next free number when numbering is automatic.
    Documents::PostingOutcome stage(bool autoNumber, bool tickAll, LongJob::Context *job = nullptr);
    int stagedCount() const { return int(m_staged.size()); }

    // On a long job's worker (`job`) the rows go on the bar and a cancel
    // undoes the run. The card PINs are hashed on every core first.
    Import::Session::Outcome importRows(const Options &options, const QDate &today, LongJob::Context *job = nullptr);

private:
    struct StagedRow {
        qint64 id = 0;
        int sheetRow = 0;
    };
    Import::Session &m_session;
    QList<StagedRow> m_staged;
};

}
