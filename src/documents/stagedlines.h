#pragma once
#include "documents/draftdocument.h"

#include <QString>

// The operator's scratch rows of a goods picker (jxc_tempspxf): goods chosen
// with a price and a quantity before they become lines of a document. Rows
// belong to the operator who staged them; another operator's rows are never
// shown, changed or taken. Each change is written at once in its own
// transaction and answers done, or refused with the message and nothing
// written.
namespace Documents {

class StagedLines {
public:
    explicit StagedLines(const QString &operatorName);
    // Part of a caller's transaction: the operator's rows go; throws DbError.
    static void removeAllOf(const QString &operatorName);
    // Part of a caller's transaction: refuses with OutOfRangeMessage when the
    // operator's staged amounts no longer add up to what the account set
    // holds; throws DbError.
    static void requireTotalInRange(const QString &operatorName);
    // The list the row belongs to (for callers that hold only a row's id).
    static StagedLines ofRow(qint64 id);

    const QString &operatorName() const { return m_operator; }

    // In staging order, with the goods' name, unit, spec and colour;
    // draftId is the row's id.
    DocumentLines lines() const;
    // The same inside a caller's transaction, with each row's discount rate
    // (1 when it has none); throws DbError.
    static DocumentLines read(const QString &operatorName, GoodsNames names = GoodsNames::With);
    bool isEmpty() const;
    // Sum of the staged amounts.
    Money total() const;

    // Amount = price × quantity. A quantity of 0 is refused with "数量不能为0！";
    // a price, quantity, amount or total beyond what the account set holds
    // with OutOfRangeMessage, and nothing is written. A staged row's id is
    // the outcome's number.
    PostingOutcome stage(const QString &goodsSn, const Money &price, const Money &quantity);
    PostingOutcome change(qint64 id, const Money &price, const Money &quantity);
    // A sales picker's rows carry a discount rate: amount = price × rate × quantity.
    PostingOutcome stageRated(const QString &goodsSn, const Money &price, const Money &rate, const Money &quantity);
    PostingOutcome changeRated(qint64 id, const Money &price, const Money &rate, const Money &quantity);
    // The same with the row's note (the line note of kinds that keep one),
    // the row and its note in one transaction.
    PostingOutcome stage(const QString &goodsSn, const Money &price, const Money &quantity, const QString &note);
    PostingOutcome change(qint64 id, const Money &price, const Money &quantity, const QString &note);
    PostingOutcome remove(qint64 id);
    PostingOutcome clear();
    // The rows become lines of the document, in staging order, and the list
    // is emptied; one transaction.
    PostingOutcome takeInto(const DraftDocument &document);

private:
    void writeNote(qint64 id, const QString &note) const;

    QString m_operator;
};

}
