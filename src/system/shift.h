#pragma once
#include "core/money.h"
#include "core/session.h"
#include "documents/postingoutcome.h"

#include <QDate>
#include <QString>

class QueryModel;

// A shift row (jxc_jbgl2) records an operator's working period and what the
// counter took in during it, by means of payment.
struct ShiftFigures {
    QString begin; // start of the operator's latest shift row
    QString end;   // the moment the figures were taken
    // Sales and sales returns (returns carry negative amounts and are added).
    Money cash, stored, card, voucher;
    // Member top-ups alone.
    Money topUpCash, topUpCard, topUpVoucher;

    // "会员交费情况" and the stored jb_xjxf/jb_yhkxf/jb_djqxf: top-ups plus
    // the counter's own takings of the same kind.
    Money paidCash() const { return topUpCash + cash; }
    Money paidCard() const { return topUpCard + card; }
    Money paidVoucher() const { return topUpVoucher + voucher; }
    // "综合情况": each takings kind once. The paid figures already hold the
    // sales part, so adding the sales figures again would count it twice.
    Money cashTotal() const { return paidCash(); }
    Money storedTotal() const { return stored; }
    Money cardTotal() const { return paidCard(); }
    Money voucherTotal() const { return paidVoucher(); }
    // "营业金额": stored value spent is not money taken in.
    Money turnover() const { return cashTotal() + cardTotal() + voucherTotal(); }
};

namespace Shift {
// "yyyy-MM-dd hh:mm:ss", the form of every shift time.
QString stamp();
// Start of the operator's latest shift row ("" when there is none).
QString latestBegin(const QString &operatorName);
// Figures of the operator between begin and end (text comparison, as the
// document dates are stored). Throws DbError.
ShiftFigures figures(const QString &operatorName, const QString &begin, const QString &end);
// Figures of the operator's latest shift up to now. Throws DbError.
ShiftFigures currentFigures(const QString &operatorName);
// The shift rows that ended within the days from..to (an open shift has no
// end and never falls in), of one operator or of all when operatorName is
// empty, newest first, into the window's model. Throws DbError.
void openRecords(QueryModel &into, const QDate &from, const QDate &to, const QString &operatorName);
}

// Opens a shift row for session().operatorName. Refused with the message when
// the row cannot be written; session().shiftEnded stays as it was.
Documents::PostingOutcome beginShift();
// Closes session().operatorName's latest shift row with its figures; refused,
// the row as it was, when a statement fails.
Documents::PostingOutcome endShift();
