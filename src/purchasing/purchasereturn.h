#pragma once
#include "core/money.h"
#include "documents/documentline.h"
#include "documents/postingcontext.h"
#include "documents/postingoutcome.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

// Purchase returns: the draft lines of a return in entry and its posting.
// A return lowers stock without any cost calculation, refunds into cash or
// bank and moves the supplier's balance by payable − refund; its header keeps
// payable and refund negated and the movement list keeps quantities and
// amounts negated, so that sums over receipts and returns give net figures.
namespace PurchaseReturn {

inline const QString Prefix = QStringLiteral("CT");

// One line of the return as it stands under the return's number; draftId is
// its row in jxc_thsp.
using Line = Documents::DocumentLine;

struct Doc {
    QString number;        // as the form shows it; its draft lines are posted
    QString supplierSn;
    QString supplierName;  // as shown, written into the journal and movement rows
    QString warehouseSn;
    QString warehouseName;
    QString handlerSn;
    QString handlerName;
    QDate date;
    Money refund;          // what the supplier pays back
    QString remark;
    QString accountName;   // cash or bank account receiving the refund; empty: none
    QString operatorName;
    // A whole return of this receipt: the receipt is marked as returned whole
    // together with the posting; empty for any other return.
    QString wholeReturnOf;
    // The lines the form shows (ids in jxc_thsp); empty: every line under
    // the number.
    QList<qint64> lineIds;
};

using Result = Documents::PostingOutcome;

// The lines under a number, in the order they were entered.
QList<Line> draftLines(const QString &number);
// The payable: the sum of the line amounts under the number.
Money payableOf(const QString &number);
bool hasDraftLines(const QString &number);

// Draft-line edits of the form, each in one transaction: done, or refused
// with the message and nothing written.
Result changeLine(qint64 lineId, const Money &price, const Money &quantity);
Result deleteLine(qint64 lineId);
Result discardDraft(const QString &number);


// A new number for a return dated on that day.
QString nextNumber(const QDate &date);

// Posts the return in one transaction: on any failure nothing is written.
// When the shown number was posted meanwhile, the next free number of the
// return's date is taken and the return's lines move with it.
Result post(const Doc &doc, const Documents::PostingContext &context);
// The same under the return's operator and the default settings.
Result post(const Doc &doc);

inline const QString AlreadyReturnedMessage = QStringLiteral("该单据已经进行过整单退货，不能重复退货！");

}
