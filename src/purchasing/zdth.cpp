/*
 * Fills a purchase return in entry from a saved receipt. Both copy functions run their work
 * through runCopy, which supplies the transaction and turns a DbError into a result; the work
 * refuses or finds nothing by returning false, and commits by returning true. Draft lines go in
 * under the return's number, while the header and amounts travel back in the result for the form
 * to show.
 */
#include "purchasing/zdth.h"

#include "core/datamodule.h"
#include "documents/draftrows.h"
#include "purchasing/purchasereturn.h"
#include "core/readrow.h"

#include <functional>

namespace PurchaseReturn {

namespace {

// The header as the return form shows it; false when the receipt, or its
// supplier, warehouse or handler row, is missing.
bool readReceipt(const QString &receiptNo, SourceReceipt &s)
{
    QSqlQuery q = dm().openSelect(QStringLiteral("select a.j_sn,a.ghs_sn,b.ghs_name,a.ck_sn,c.ck_name,a.u_sn,d.u_name,a.j_note,"
                                                 "a.j_sfje from jxc_jhd a,jxc_ghsxx b,jxc_ckxx c,jxc_user d "
                                                 "where a.ghs_sn=b.ghs_sn and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn and a.j_sn=?"),
                                  {receiptNo});
    if (!q.next())
        return false;
    // The targets follow the select's column order, so the two must change together. The receipt's
    // j_sfje lands in the proposed refund.
    readRow(q, s.receiptNo, s.supplierSn, s.supplierName, s.warehouseSn, s.warehouseName, s.handlerSn, s.handlerName,
            s.remark, s.refund);
    return true;
}

void insertLine(const QString &returnNo, const QSqlQuery &src, const QString &operatorName)
{
    Documents::DocumentLine l;
    // Expects goods, price, quantity and amount as the first four columns, in that order; both
    // selects that feed this keep to it.
    readRow(src, l.goodsSn, l.price, l.quantity, l.amount);
    Documents::DraftRows::insert(Documents::documentKind(Documents::Kind::PurchaseReturn), returnNo, l, operatorName);
}

} // namespace

bool isReturnedWhole(const QString &receiptNo)
{
    return !dm().queryScalar(QStringLiteral("select j_sn from jxc_jhd where j_sn=? and j_th=1"), {receiptNo}).isEmpty();
}

namespace {

// Runs a copy in one transaction; the copy commits by returning true.
CopyResult runCopy(const std::function<bool(CopyResult &)> &copy)
{
    CopyResult r;
    try {
        Transaction tx;
        // Leaves before the commit, with ok still false and any error the copy has set.
        if (!copy(r))
            return r;
        tx.commit();
        r.ok = true;
    } catch (const DbError &e) {
        // Drops whatever the copy had filled in before the failure, so no half-read header or
        // partial sum reaches the caller.
        r = CopyResult{};
        r.error = e.message();
    }
    return r;
}

} // namespace

CopyResult copyWholeReceipt(const QString &receiptNo, const QString &returnNo, const QString &operatorName)
{
    return runCopy([&](CopyResult &r) {
        if (isReturnedWhole(receiptNo)) {
            r.error = AlreadyReturnedMessage;
            return false;
        }
        if (hasDraftLines(returnNo)) {
            r.error = SaveFirstMessage;
            return false;
        }
        if (!readReceipt(receiptNo, r.source))
            return false;
        QSqlQuery q = dm().openSelect(QStringLiteral("select g_sn,jh_dj,jh_sl,jh_zje from jxc_jhsp where j_sn=? order by id"),
                                      {receiptNo});
        while (q.next()) {
            insertLine(returnNo, q, operatorName);
            // Payable is the sum of the copied lines: amounts 30 and 12.5 give 42.5. The refund
            // stays as read from the header.
            r.source.payable += Money::fromVariant(q.value(3));
        }
        return true;
    });
}

CopyResult copyReceiptLine(qint64 receiptLineId, const QString &returnNo, const QString &operatorName)
{
    return runCopy([&](CopyResult &r) {
        if (hasDraftLines(returnNo)) {
            r.error = SaveFirstMessage;
            return false;
        }
        QSqlQuery q = dm().openSelect(QStringLiteral("select g_sn,jh_dj,jh_sl,jh_zje,j_sn from jxc_jhsp where id=?"),
                                      {receiptLineId});
        // No such line stops here before the receipt is looked up, and the error stays empty.
        if (!q.next() || !readReceipt(q.value(4).toString(), r.source))
            return false;
        insertLine(returnNo, q, operatorName);
        r.source.payable = Money::fromVariant(q.value(3));
        // Replaces the whole receipt's paid amount set by readReceipt. For a line of 80 on a
        // receipt paid with 500, both payable and refund become 80.
        r.source.refund = r.source.payable;
        return true;
    });
}

}
