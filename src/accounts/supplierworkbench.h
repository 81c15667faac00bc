#pragma once
#include "core/money.h"
#include "masterdata/contract.h"
#include "documents/postingoutcome.h"

#include <QList>
#include <QString>

class QueryModel;

// One supplier at a glance: its receipts, returns and payment vouchers with
// what the shop owes or has paid in advance, the goods of one document, the
// remark, the contact log and the contract files. Every value is bound.
namespace SupplierWorkbenchService {

// The supplier's documents: receipts, then returns, then vouchers (djh,
// yfje, sfje, zflx, u_name, ck_name, ghs_sn, dsort). A voucher's negative
// amount (an opening payable, a draw on the advance) counts as payable.
QString documentsSql();
void openDocuments(QueryModel &into, const QString &supplierSn);
// The goods of a receipt or return (g_sn, g_name, dw_name, dj, sl, zje);
// a voucher has none and empties the list.
void openLines(QueryModel &into, const QString &number);
void openContacts(QueryModel &into, const QString &supplierSn);

struct Totals {
    Money payable; // "我方应付"
    Money paid;    // "我方实付"
    // "未付金额" when payable − paid is 0 or more, else "我方预支" with the
    // advance as a positive amount.
    QString label() const;
    Money shown() const;
};
Totals totals(const QString &supplierSn);

// The remark (ghs_note), trimmed; one transaction.
Documents::PostingOutcome saveRemark(const QString &supplierSn, const QString &remark);
QString remark(const QString &supplierSn);

Documents::PostingOutcome removeContact(qint64 id);

// The supplier's contracts, oldest first.
QList<SupplierContracts::Row> contracts(const QString &supplierSn);
// The row goes in one transaction; its file after the commit, and only when
// no other contract names it and it lies in the supplier's contract folder.
Documents::PostingOutcome removeContract(const QString &htSn);

}
