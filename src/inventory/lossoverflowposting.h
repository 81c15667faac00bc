#pragma once
#include "inventory/stockmoves.h"

// Posting of a loss report (stock written off, booked as an expense) and of
// an overflow report (stock found, booked as income), after a confirmation
// that shows the goods' total stock before and after. Each posting runs in
// one transaction.
namespace Inventory {

enum class LossOverflowKind { Loss, Overflow };

// A line of a loss or overflow: price is the goods' reference purchase price
// when the line was picked, amount price × quantity, and its note.
using LossOverflowLine = StockLine;

struct LossOverflow {
    LossOverflowKind kind = LossOverflowKind::Loss;
    QString number; // as the window shows it
    QString warehouseSn;
    QString handlerSn;
    QDate date;
    QString note;
    QList<LossOverflowLine> lines;
    QString operatorName;
};

// One row of the confirmation, as left in jxc_cfsptmp.
struct ConfirmationRow {
    QString goodsSn;
    QString goodsName;
    Money quantity;
    Money price;
    Money stockNow;   // the goods' total stock over all warehouses
    Money stockAfter;
};

struct Confirmation {
    bool ok = false;
    QString error;
    QString warehouseName;
    Money total;
    QList<ConfirmationRow> rows;
    quint64 ticket = 0; // hands the confirmation to exactly one posting
    // A loss is booked even when it takes the warehouse below zero; while
    // that is not allowed, the question to ask first ("" when none).
    QString shortfall;
};

// Checks the document and fills the confirmation scratch table.
Confirmation confirmLossOverflow(const LossOverflow &d, const Documents::PostingContext &context);

// Posts the document confirmed under the ticket. A ticket serves one
// successful posting only: applying a confirmation again is refused. When
// the shown number was taken meanwhile the next free number is used. On any
// failure nothing is written and the ticket stays valid.
PostingResult postLossOverflow(const LossOverflow &d, quint64 ticket, const Documents::PostingContext &context);

// The document's amount: the sum of the line amounts, the discount goods left out.
Money amountOf(const QList<LossOverflowLine> &lines);

}
