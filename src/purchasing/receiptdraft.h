#pragma once
#include "core/money.h"
#include "documents/postingoutcome.h"
#include "purchasing/receiptposting.h"

#include <QDate>
#include <QList>
#include <QString>

// The lines of a purchase receipt in entry: draft lines in jxc_jhsp under the
// number the form shows, and the goods picker's scratch rows in jxc_tempspxf,
// which belong to the operator who staged them. Every change is written at
// once and answers the posting outcome (refused with the message, nothing
// written). These are
// the receipt's view of Documents::DraftDocument and Documents::StagedLines.
namespace Purchasing {

// A draft or staged line; draftId is its row.
using DraftLine = Documents::DocumentLine;

// --- draft lines ---------------------------------------------------------
QList<DraftLine> draftLines(const QString &number);
// As the posting takes them.
QList<ReceiptLine> receiptLines(const QString &number);
// Sum of the line amounts without the discount goods.
Money draftPayable(const QString &number);
// Removes the lines left under a number (initialisation, closing with "No").
Documents::PostingOutcome clearDraft(const QString &number);
// Amount = price x quantity. A quantity of 0 is refused with "数量不能为0！".
// The new line's id is the outcome's number.
Documents::PostingOutcome addDraftLine(const QString &number, const QString &goodsSn, Money price, Money quantity,
                                       const QString &operatorName);
Documents::PostingOutcome modifyDraftLine(const QString &number, qint64 id, Money price, Money quantity);
Documents::PostingOutcome deleteDraftLine(qint64 id);

// The purchase price proposed for a goods: "1" last purchase price, "2" the
// preset purchase price, anything else the average purchase price.
Money proposedPurchasePrice(const QString &goodsSn, const QString &priceMode);
// Goods code of a barcode ("" when none has it; the first when several share it).
QString goodsByBarcode(const QString &barcode);
// One line of quantity 1 at the proposed price for the barcode's goods;
// "没有找到与该条码匹配的商品，请检查！" when no goods carries it.
Documents::PostingOutcome addBarcodeLine(const QString &number, const QString &barcode, const QString &priceMode,
                                         const QString &operatorName);

// --- staged lines of the goods picker (the operator's own only) -----------
QList<DraftLine> stagedLines(const QString &operatorName);
Documents::PostingOutcome stageLine(const QString &goodsSn, Money price, Money quantity, const QString &operatorName);
Documents::PostingOutcome modifyStagedLine(qint64 id, Money price, Money quantity);
Documents::PostingOutcome deleteStagedLine(qint64 id);
Documents::PostingOutcome clearStaged(const QString &operatorName);
// Copies the operator's staged rows, in staging order, under the receipt's
// number and clears them, in one transaction.
Documents::PostingOutcome copyStagedToDraft(const QString &operatorName, const QString &number);

// --- barcode print list ------------------------------------------------------
// Puts the goods on the label list with one label unless it has no barcode or
// is already listed.
Documents::PostingOutcome addToBarcodeList(const QString &goodsSn);

}
