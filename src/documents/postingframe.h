#pragma once
#include "core/sqlparams.h"
#include "documents/documentkind.h"
#include "documents/documentline.h"
#include "documents/postingcontext.h"
#include "documents/postingoutcome.h"
#include "ledger/cashbook.h"
#include "ledger/daybook.h"
#include "ledger/goodsfacts.h"
#include "ledger/memberbook.h"
#include "ledger/movementbook.h"
#include "ledger/stockbook.h"
#include "ledger/voucherbook.h"

#include <QDate>
#include <functional>

// The frame every posting runs in: the refusals before the first statement,
// one transaction, the number, the lines in place of the drafts, the writes on
// the books, the log row, the commit and one outcome. A posting supplies its
// refusal and its writes; a Refusal thrown by a write (a rule saying no) or a
// DbError (a fault) leaves nothing written and becomes the refused outcome.
namespace Documents {

// The books of one posting, each statement prepared once for all its lines.
class Posting {
public:
    Posting(const DocumentKind &kind, const PostingContext &context);

    const DocumentKind &kind;
    const PostingContext &context;
    // The goods of the lines, read once for every book (and the sale's costs
    // and points) that takes their columns.
    Ledger::GoodsFacts goods;
    Ledger::StockBook stock;
    Ledger::MovementBook movement;
    Ledger::CashBook cash;
    Ledger::DayBook day;
    Ledger::MemberBook member;
    Ledger::VoucherBook voucher;

    // The number the document is posted under: the one shown while it is
    // free, else the next free one of the date. Call it right before the
    // header is written.
    QString takeNumber(const QDate &date, const QString &shown);
    // Takes the number and writes the lines in place of the drafts under it.
    QString takeNumberWithLines(const QDate &date, const QString &shown, const DocumentLines &lines,
                                const QString &operatorName);
    // The kind's log row: its text + number + "，共n种商品".
    void log(const QString &number, qsizetype lines, const QString &operatorName = QString());
    // The name behind a code; "" when there is no such row.
    static QString nameOf(const QString &table, const QString &nameColumn, const QString &codeColumn,
                          const QString &code);
};

// Every line needs a goods and a quantity above 0; the first fault's message.
QString checkLineQuantities(const DocumentLines &lines);
// The lines as goods and quantities, for the stock checks.
Ledger::GoodsQuantities goodsQuantities(const DocumentLines &lines);
// The goods codes of the lines, in line order.
QStringList goodsOf(const DocumentLines &lines);
// Refuses a negative unit price (the discount line aside) and a line whose
// price × quantity or amount the account set cannot hold; "" when all is well.
QString checkLineAmounts(const DocumentLines &lines);

// Runs a posting: the refusal when there is one, else `write` in one
// transaction, which returns the number the document was posted under.
// A thrown Refusal or DbError answers its message ("保存失败！" when it has none).
PostingOutcome runPosting(Kind kind, const PostingContext &context, const QString &refusal,
                          const std::function<QString(Posting &)> &write);

}
