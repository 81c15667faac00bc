#pragma once
#include "core/money.h"
#include "sales/memberfigures.h"
#include "sales/salescommon.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// Posting of a wholesale sale: the header, cash or bank, the daily and
// monthly summaries, the movement list, stock, the handler's count, the log
// and the member's consumption, points and stored value, all in one
// transaction. The customer balance kh_lwje is left alone.
namespace Sales {

using SaleLine = DocumentLine;

struct Sale : SalesDocument {
    Money paid;
    // The choice for the unpaid rest of this sale: "yh" a discount, "qk" from
    // the member's stored value, empty none. Ignored unless something is unpaid.
    QString settleMode;
};

// The outcome, and the member as it stood before the sale: a print made
// right after the commit shows the figures before this sale.
struct SaleResult : Documents::PostingOutcome {
    MemberSnapshot memberBefore;
};

// The settlement of the unpaid rest: a choice holds only when something is
// unpaid; otherwise (paid in full or overpaid) it is dropped, whatever a
// dialog answered "否" earlier left behind.
QString settleModeFor(const Money &due, const Money &paid, const QString &choice);

// What a save settles of a sale of `due` with `paid` handed over under the
// settle choice: the mode that holds, the part the member's stored value
// pays ("qk"; negative: an overpayment put on the card) and the discount
// ("yh"). With no choice a positive balance may still cover the rest; what
// it covered is known after posting, when the sale keeps it.
struct Settle {
    QString mode;
    Money stored, discount;
};
Settle settleFor(const Money &due, const Money &paid, const QString &choice);

// What the member's stored value holds for the unpaid rest of a sale of
// `due` with `paid` handed over, paid from the card: the balance now and the
// card type's bonus this sale adds to it (on the amount points are earned on
// when the rest is paid from the card). Nothing for the walk-in member or
// none. Throws DbError.
Money storedValueForRest(const QString &memberSn, const Money &due, const Money &paid,
                         const Documents::PostingContext &context);

// The amount due: the sum of the line amounts, the discount goods left out.
inline Money saleDueOf(const QList<SaleLine> &lines) { return dueOf(lines); }

// Posts the sale. Its lines replace the draft lines under the shown number;
// when that number was taken meanwhile, the next free number of the sale's
// date is used. On any failure nothing is written.
SaleResult postSale(const Sale &s, const Documents::PostingContext &context);

// What the sales print ("report/spxs.html") is handed besides its lines.
struct SalePrintValues {
    QString companyName, companyTel, companyAddress;
    MemberSnapshot member; // before the sale when printed after posting
    // The part of the due the member's stored value paid (negative: an
    // overpayment put on the card); the rest of the due is paid or owed. Of
    // a return (`refund`): the part of the due put on the card, not paid back.
    Money stored;
    bool refund = false;
    // A copy of a saved document: the member's spend, stored value and points
    // of today are not the document's, so they are left out.
    bool copy = false;
    QString warehouseName;
    QDate date;
    QString note;
    QString handlerName;
    Money due;
    Money paid;
    // Printed before saving: the rest the save will still ask a choice for
    // (a discount, or owed); the print says it is not settled yet.
    Money unsettled;
    // Printed before saving or just saved: what the sale puts on the card
    // (its card type's bonus) and the card's balance after it, so the print
    // says where the card's payment comes from. Unset: not stated.
    std::optional<Money> cardBonus;
    Money storedAfter;
};
// "comName", "comTele", "comAddress", "hybh", "hyname", "hyzje", "hyzhje",
// "hyjf", "hytele", "ckName", "jhDate", "Note", "uName", and "yf", "sf" in
// capitals (the paid amount turned from its number, so 0 is no error). A
// copy's "hyzje", "hyzhje" and "hyjf" are empty.
QMap<QString, QString> salePrintVariables(const SalePrintValues &v);

}
