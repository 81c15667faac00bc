#pragma once
#include <functional>
#include "documents/documentkind.h"
#include "documents/documentline.h"
#include "documents/postingoutcome.h"

#include <QDate>
#include <QString>

class QueryModel;

// A document in entry. It holds a number from the moment its window is
// activated and keeps its lines as draft rows under that number in the kind's
// line table, so that they survive a closed picker or dialog. Every change is
// written at once, each in its own transaction; a change that fails leaves
// the rows as they were and answers the refused outcome with the message.
namespace Documents {

// What activation does with draft rows already standing under the new
// number (left by a document that was never saved).
enum class Leftovers {
    Discard, // the new document starts empty
    Keep,    // they become the new document's lines
};

class DraftDocument {
public:
    explicit DraftDocument(Kind kind);

    const DocumentKind &kind() const { return *m_kind; }
    const QString &number() const { return m_number; }
    const QDate &date() const { return m_date; }

    // Takes the next free number of the date. On a failure the document
    // keeps no number and the outcome carries the message.
    PostingOutcome activate(const QDate &date, Leftovers leftovers = Leftovers::Discard);
    // The next free number of the new date; the lines move to it. On a
    // failure nothing moves and the old number and date stay in force
    // (the outcome's number is the one in force either way).
    PostingOutcome renumber(const QDate &date);
    // Carries on under a number that is already shown (a window that keeps a
    // document across a dialog); no rows are touched.
    void resume(const QString &number, const QDate &date);

    // --- lines ------------------------------------------------------------
    // In the order they were entered, with the goods' name, unit, spec and
    // colour; the discount goods included.
    DocumentLines lines() const;
    // The same as the lines grid of the window shows them: id, the goods'
    // columns (g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_sccs,
    // g_kc, g_bz) and the kind's quantity, price and amount. Throws DbError.
    void openLines(QueryModel &into) const;
    bool hasLines() const;
    // Sum of the line amounts, the discount goods left out.
    Money payable() const;
    // Amount = price × quantity. A quantity of 0 is refused with "数量不能为0！".
    // The line's goods, price, quantity, operator and, where the kind keeps
    // them, warehouse, note and discount rate are written; the outcome's
    // number is the new line's id.
    PostingOutcome addLine(const DocumentLine &line);
    // Kinds with a discount rate take `rate` into the amount; others ignore it.
    PostingOutcome changeLine(qint64 draftId, const Money &price, const Money &quantity, const Money &rate = Money::fromInt(1));
    // The line's note as well, for kinds whose lines carry one.
    PostingOutcome changeLine(qint64 draftId, const Money &price, const Money &quantity, const QString &note);
    // The line's warehouse as well, for kinds whose lines carry one (split
    // products, bundle components).
    PostingOutcome changePlacedLine(qint64 draftId, const Money &price, const Money &quantity, const QString &warehouseSn);
    PostingOutcome deleteLine(qint64 draftId);
    // Removes every line under the number (closing with "否").
    PostingOutcome discard();

private:
    // The checks of a changed line, then the change, the total's range and
    // what else the change writes (`also`), in one transaction.
    PostingOutcome changeChecked(qint64 draftId, const Money &price, const Money &quantity, const Money &rate,
                                 const std::function<void()> &also = {});

    const DocumentKind *m_kind;
    QString m_number;
    QDate m_date;
};

// Part of a posting, inside its transaction: the lines handed in replace the
// draft rows under the number. Under a number another document took
// meanwhile, only this document's own drafts under the shown number go.
// Throws DbError.
void replaceDraftLines(const DocumentKind &kind, const QString &number, const QString &shown,
                       const DocumentLines &lines, const QString &operatorName);

}
