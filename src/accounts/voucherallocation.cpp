/*
 * Puts a voucher's money on a party's documents and takes it off again, with the SQL built from a
 * Side so that suppliers, customers and members share it. Going forward, openItems reads the open
 * documents, walk divides the payment in memory, and apply writes the shares to the document
 * headers and the voucher book. Going back, takeBackVoucher reads the amounts from the book and
 * the cash journal and undoes them. Header and book therefore have to change together, and no
 * transaction is started here, so the caller's posting must enclose the calls.
 */
#include "accounts/voucherallocation.h"

#include "ledger/memberbook_debt.h"

#include "core/datamodule.h"
#include "documents/postingframe.h"

#include <QSqlQuery>

namespace VoucherAllocation {

const Side &supplierReceipts()
{
    // The values fill Side by position, so their order must follow its fields: most are strings,
    // and two swapped columns would still compile. Both signs are -1 here, so an opening amount or
    // a write-off is subtracted from the balance given back.
    static const Side side{QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"),   QStringLiteral("j_jhrq"),
                           QStringLiteral("ck_sn"),   QStringLiteral("ghs_sn"), QStringLiteral("j_yfje"),
                           QStringLiteral("j_sfje"),  QStringLiteral("j_yhje"), QStringLiteral("j_note"),
                           QStringLiteral("CJ"),      QStringLiteral("付款"),   200,
                           Ledger::VoucherSeries::Supplier, QStringLiteral("jxc_ghsfk"), QStringLiteral("ghs_sn"), -1,
                           QString(),               -1};
    return side;
}

const Side &customerSales()
{
    // Shares its header table with memberSales; the condition on an empty hy_sn keeps the two sets
    // of documents apart.
    static const Side side{QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("ls_xsrq"),
                           QStringLiteral("ck_sn"),     QStringLiteral("kh_sn"),  QStringLiteral("ls_yfje"),
                           QStringLiteral("ls_sfje"),   QStringLiteral("ls_yhje"), QStringLiteral("ls_note"),
                           QStringLiteral("XS"),        QStringLiteral("收款"),   200,
                           Ledger::VoucherSeries::Customer, QStringLiteral("jxc_khfk"), QStringLiteral("kh_sn"), 1,
                           QStringLiteral("coalesce(hy_sn,'')=''"), 1};
    return side;
}

const Side &memberSales()
{
    // The party is matched on hy_sn instead of kh_sn, and the condition on ls_zt limits the walk
    // to wholesale sales.
    static const Side side{QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("ls_xsrq"),
                           QStringLiteral("ck_sn"),     QStringLiteral("hy_sn"),  QStringLiteral("ls_yfje"),
                           QStringLiteral("ls_sfje"),   QStringLiteral("ls_yhje"), QStringLiteral("ls_note"),
                           QStringLiteral("XS"),        QStringLiteral("收款"),   200,
                           Ledger::VoucherSeries::Customer, QStringLiteral("jxc_khfk"), QStringLiteral("hy_sn"), 1,
                           QStringLiteral("ls_zt='pf'"), 1};
    return side;
}

QList<Item> openItems(const Side &s, const QString &partySn)
{
    // Rounding the difference to four places keeps a tiny floating-point remainder from making a
    // settled document look open. Testing for <>0 rather than >0 also brings in documents paid too
    // much, whose owing is negative.
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select %1,%2,%3,round(coalesce(%4,0)-coalesce(%5,0),4),%6 from %7 where %8=? and %1 like ? "
                       "and round(coalesce(%4,0)-coalesce(%5,0),4)<>0%9 order by %1")
            .arg(s.numberColumn, s.dateColumn, s.warehouseColumn, s.payableColumn, s.paidColumn, s.noteColumn,
                 s.headerTable, s.partyColumn,
                 s.seriesCondition.isEmpty() ? QString() : QStringLiteral(" and ") + s.seriesCondition),
        {partySn, s.prefix + QLatin1Char('%')});
    QList<Item> items;
    while (q.next())
        items << Item{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), Money::fromVariant(q.value(3)),
                      q.value(4).toString()};
    return items;
}

// Works in memory only. A payment of 100 over documents owing 60 and 70 credits 60 and 40; without
// write-off the second still owes 30, with it those 30 go to `writtenOff`.
QList<Allocation> walk(const QList<Item> &items, Money payment, bool writeOff, Money *left)
{
    QList<Allocation> out;
    Money rest = payment;
    for (const Item &it : items) {
        // Without write-off the walk stops once the money is gone, so later documents stay out of
        // the result. A write-off goes on, because those documents must still be closed, with a
        // credit of zero.
        if (!writeOff && !(rest > Money()))
            break;
        Allocation a{it, Money(), Money()};
        if (writeOff) {
            a.credited = rest >= it.owing ? it.owing : rest;
            a.writtenOff = it.owing - a.credited;
        } else {
            // A document owing -20 is credited -20, so subtracting the credit raises `rest` by 20
            // for the documents after it.
            a.credited = rest < it.owing ? rest : it.owing;
        }
        rest -= a.credited;
        if (rest < Money())
            rest = Money();
        out << a;
    }
    if (left)
        *left = rest;
    return out;
}

QString appendNote(const QString &note, const QString &addition, int limit)
{
    return Ledger::appendNote(note, addition, limit);
}

QString paymentNote(const Side &side, const QString &day, const QString &voucherNo, Money amount)
{
    return day + QLatin1Char(':') + voucherNo + side.paidWord + amount.toString() + QStringLiteral("元");
}

void writeOff(Ledger::VoucherBook &book, const Side &s, const QString &number, Money amount, const QString &voucherNo)
{
    if (amount.isZero())
        return;
    // The paid amount is untouched: writing 5 off a payable of 100 leaves 95 and adds 5 to the
    // discount, so the document owes 5 less.
    dm().execSql(QStringLiteral("update %1 set %2=round(coalesce(%2,0)-?,4),%3=round(coalesce(%3,0)+?,4) where %4=?")
                     .arg(s.headerTable, s.payableColumn, s.discountColumn, s.numberColumn),
                 {amount.toVariant(), amount.toVariant(), number});
    book.writeOff(voucherNo, number, amount);
}

void writeOffRest(Ledger::VoucherBook &book, const QList<Allocation> &allocations, Money whole, const QString &voucherNo)
{
    // If 100 is to be written off and the documents took 80, the remaining 20 get a row with an
    // empty document number.
    Money rest = whole;
    for (const Allocation &a : allocations)
        rest -= a.writtenOff;
    if (!rest.isZero())
        book.writeOff(voucherNo, QString(), rest);
}

QList<WriteOff> takeBackWriteOffs(Ledger::VoucherBook &book, const Side &s, const QString &voucherNo)
{
    QList<WriteOff> rows;
    // The amounts are copied out first, since the book drops these rows and they are the only
    // source for the updates below.
    for (const Ledger::AllocationRow &r : book.forgetWriteOffs(voucherNo))
        rows << WriteOff{r.documentNo, r.amount};
    for (const WriteOff &w : rows)
        dm().execSql(QStringLiteral("update %1 set %2=round(coalesce(%2,0)+?,4),%3=round(coalesce(%3,0)-?,4) where %4=?")
                         .arg(s.headerTable, s.payableColumn, s.discountColumn, s.numberColumn),
                     {w.amount.toVariant(), w.amount.toVariant(), w.number});
    return rows;
}

void apply(Ledger::VoucherBook &book, const Side &s, const QList<Allocation> &allocations, const QString &day,
           const QString &voucherNo)
{
    for (const Allocation &a : allocations) {
        // The note is built on the text openItems read and overwrites the column, so the items
        // must be fresh. A zero or negative credit adds no text.
        const QString note = a.credited > Money()
                                 ? appendNote(a.item.note, paymentNote(s, day, voucherNo, a.credited), s.noteLength)
                                 : a.item.note;
        // With payable 100, paid 30, a credit of 40 and 30 written off, the second update leaves
        // both paid and payable at 70 and adds 30 to the discount. Its expressions read the row's
        // old values, so the payable is also set from the paid amount before the credit.
        if (a.writtenOff.isZero()) {
            dm().execSql(QStringLiteral("update %1 set %2=round(coalesce(%2,0)+?,4),%3=? where %4=?")
                             .arg(s.headerTable, s.paidColumn, s.noteColumn, s.numberColumn),
                         {a.credited.toVariant(), note, a.item.number});
        } else {
            // The payable falls to what is now paid, and the discount grows by
            // the part written off: payable + discount stays the document's amount.
            dm().execSql(QStringLiteral("update %1 set %2=round(coalesce(%2,0)+?,4),%3=round(coalesce(%2,0)+?,4),"
                                        "%4=round(coalesce(%4,0)+?,4),%5=? where %6=?")
                             .arg(s.headerTable, s.paidColumn, s.payableColumn, s.discountColumn, s.noteColumn,
                                  s.numberColumn),
                         {a.credited.toVariant(), a.credited.toVariant(), a.writtenOff.toVariant(), note, a.item.number});
            book.writeOff(voucherNo, a.item.number, a.writtenOff);
        }
        // A negative credit is recorded too, so that deleting the voucher returns the surplus to
        // the document it came from.
        if (!a.credited.isZero())
            book.allocate(voucherNo, a.item.number, a.credited);
    }
}

QString deletionNote(const Side &, const QString &day, Money amount)
{
    return day + QStringLiteral("删除付款单共计") + amount.toString() + QStringLiteral("元");
}

void appendDeletionNote(const Side &s, const QString &number, Money amount, const QString &day)
{
    // The current note is read here because callers pass only a number and an amount.
    const QString note = dm().queryScalar(
        QStringLiteral("select coalesce(%1,'') from %2 where %3=?").arg(s.noteColumn, s.headerTable, s.numberColumn), {number});
    dm().execSql(QStringLiteral("update %1 set %2=? where %3=?").arg(s.headerTable, s.noteColumn, s.numberColumn),
                 {appendNote(note, deletionNote(s, day, amount), s.noteLength), number});
}

void takeBackPaid(const Side &s, const QString &number, Money amount, const QString &day)
{
    dm().execSql(QStringLiteral("update %1 set %2=round(coalesce(%2,0)-?,4) where %3=?")
                     .arg(s.headerTable, s.paidColumn, s.numberColumn),
                 {amount.toVariant(), number});
    appendDeletionNote(s, number, amount, day);
}

// An empty result means the voucher had no allocation rows; takeBackVoucher relies on this to
// recognise rows that need its fallback.
QList<QPair<QString, Money>> reverse(Ledger::VoucherBook &book, const Side &s, const QString &voucherNo,
                                     const QString &day)
{
    QList<QPair<QString, Money>> rows;
    for (const Ledger::AllocationRow &r : book.forgetAllocations(voucherNo))
        rows << qMakePair(r.documentNo, r.amount);
    for (const auto &[number, amount] : rows)
        takeBackPaid(s, number, amount, day);
    return rows;
}

std::optional<VoucherTakeBack> takeBackVoucher(const Side &s, Documents::Posting &p, const QString &voucherNo,
                                               const QString &day)
{
    // The rows leave the book here, but the list keeps what the steps below need.
    const QList<Ledger::VoucherRow> rows = p.voucher.forget(s.series, voucherNo);
    if (rows.isEmpty())
        return std::nullopt;
    VoucherTakeBack back;
    back.partySn = rows.first().partySn;
    back.document = rows.first().documentNo;
    // The day has to be read before reverseJournal, which removes the movements it comes from.
    back.day = p.cash.journalDay(voucherNo);
    // The balance moves back by what the cash moved (each side's balance
    // runs the same way as its accounts' money) and by what was written off.
    back.balance = p.cash.reverseJournal(voucherNo);
    back.writeOffs = takeBackWriteOffs(p.voucher, s, voucherNo);
    for (const WriteOff &w : back.writeOffs)
        back.balance += s.writeOffSign > 0 ? w.amount : -w.amount;
    // When allocation rows existed, reverse has already taken the money off the documents, and the
    // fallback below would take it off twice.
    const bool allocated = !reverse(p.voucher, s, voucherNo, day).isEmpty();
    for (const Ledger::VoucherRow &r : rows) {
        if (r.whole.isZero() && r.documentNo.isEmpty()) {
            back.balance += s.openingSign > 0 ? r.unallocated : -r.unallocated;
        } else if (!allocated && !r.documentNo.isEmpty()) {
            // Rows without allocation rows: a draw on the advance for a
            // document, or an older voucher for one document.
            const Money paid = r.whole.isZero() ? -r.unallocated : r.whole - r.unallocated;
            // A draw with whole 0 and unallocated -50 paid 50; an older voucher of 100 with 20
            // unallocated paid 80. Only the document changes here, as the cash part is already in
            // the balance.
            if (!paid.isZero())
                takeBackPaid(s, r.documentNo, paid, day);
        }
    }
    return back;
}

}
