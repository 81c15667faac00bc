/*
 * Keeps a document in entry as rows of its kind's line table, so the object itself holds only
 * kind, number and date. activate or resume sets the number under which the line methods then find
 * their rows. A new or changed line is checked in memory first, then written through DraftRows in
 * a transaction that also checks the stored total. replaceDraftLines runs inside a posting's
 * transaction instead and rewrites the rows from the lines handed in.
 */
#include "documents/draftdocument.h"

#include "core/linerange.h"
#include "core/codes.h"
#include "core/datamodule.h"
#include "core/onetransaction.h"
#include "documents/smallsave.h"
#include "core/querymodel.h"
#include "documents/draftrows.h"

namespace Documents {

namespace {

const QString ZeroQuantity = QStringLiteral("数量不能为0！");

QString numberFor(const DocumentKind &k, const QDate &date)
{
    if (!k.isNumbered())
        throw DbError(QStringLiteral("%1没有按日期编号的单号！").arg(k.caption));
    return nextDocumentNoForDate(k.headerTable, k.numberColumn, k.prefix, date);
}

}

DraftDocument::DraftDocument(Kind kind)
    : m_kind(&documentKind(kind))
{
}

PostingOutcome DraftDocument::activate(const QDate &date, Leftovers leftovers)
{
    // The number stays in a local until the transaction has succeeded. Rows are removed only for
    // kinds with lines, since the others have no table name to put into the statement.
    QString next;
    const QString error = inOneTransaction([&] {
        next = numberFor(*m_kind, date);
        if (leftovers == Leftovers::Discard && m_kind->hasLines())
            DraftRows::removeAll(*m_kind, next);
    });
    if (!error.isEmpty()) {
        m_number.clear();
        return PostingOutcome::refused(error);
    }
    m_number = next;
    m_date = date;
    return PostingOutcome::done(m_number);
}

PostingOutcome DraftDocument::renumber(const QDate &date)
{
    // Rows move only if the kind has lines, an old number exists and the new one differs. A
    // failure returns before m_number and m_date change, so both still match the unmoved rows.
    QString next;
    const QString error = inOneTransaction([&] {
        next = numberFor(*m_kind, date);
        if (next != m_number && m_kind->hasLines() && !m_number.isEmpty())
            DraftRows::move(*m_kind, m_number, next);
    });
    if (!error.isEmpty())
        return PostingOutcome::refused(error, m_number);
    m_number = next;
    m_date = date;
    return PostingOutcome::done(m_number);
}

void DraftDocument::resume(const QString &number, const QDate &date)
{
    m_number = number;
    m_date = date;
}

// A failed read gives an empty list, just as a number without rows does, and payable then sums
// that empty list.
DocumentLines DraftDocument::lines() const
{
    try {
        return DraftRows::read(*m_kind, m_number);
    } catch (const DbError &) {
        return {};
    }
}

bool DraftDocument::hasLines() const
{
    try {
        return DraftRows::exists(*m_kind, m_number);
    } catch (const DbError &) {
        return false;
    }
}

// The inner join shows only lines whose goods has a row in jxc_goods, whereas lines() keeps the
// others with blank names. b.id is the draftId that the change and delete methods take.
void DraftDocument::openLines(QueryModel &into) const
{
    const DocumentKind &k = *m_kind;
    // Table and column names come from the kind table, never from input.
    into.open(QStringLiteral("select b.id,a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_kc,"
                             "a.g_bz,b.%1,b.%2,b.%3 from jxc_goods a,%4 b where a.g_sn=b.g_sn and b.%5=? "
                             "order by b.id")
                  .arg(k.quantityColumn(), k.priceColumn(), k.amountColumn(), k.lineTable, k.lineNumberColumn),
              {m_number});
}

Money DraftDocument::payable() const
{
    return payableOf(lines());
}

PostingOutcome DraftDocument::addLine(const DocumentLine &line)
{
    if (line.quantity.isZero())
        return PostingOutcome::refused(ZeroQuantity);
    if (const QString e = lineRangeError(line.price, line.quantity, m_kind->lineDiscount ? line.discountRate
                                                                                          : Money::fromInt(1));
        !e.isEmpty())
        return PostingOutcome::refused(e);
    // An amount already in the line is overwritten: price 20, rate 0.9 and quantity 5 give 90 for
    // a kind with a line discount, 100 for the others.
    DocumentLine l = line;
    // A sales line's amount is after its discount rate.
    l.amount = m_kind->lineDiscount ? l.price * l.discountRate * l.quantity : l.extended();
    if (l.fullAmount.isZero())
        l.fullAmount = l.amount;
    // The id is taken straight after the insert, before another statement runs. The total is
    // checked once the new row is in the sum, and a throw there undoes the insert.
    return saveInOneTransaction([&] {
        DraftRows::insert(*m_kind, m_number, l, l.operatorName);
        const QString id = QString::number(dm().lastInsertId());
        DraftRows::requireTotalInRange(*m_kind, m_number);
        return id;
    });
}

PostingOutcome DraftDocument::changeChecked(qint64 draftId, const Money &price, const Money &quantity,
                                            const Money &rate, const std::function<void()> &also)
{
    if (quantity.isZero())
        return PostingOutcome::refused(ZeroQuantity);
    if (const QString e = lineRangeError(price, quantity, m_kind->lineDiscount ? rate : Money::fromInt(1)); !e.isEmpty())
        return PostingOutcome::refused(e);
    // The total is summed after the change so that it includes the new amount; a throw from any
    // step, `also` included, undoes them all.
    return saveInOneTransaction([&] {
        DraftRows::change(*m_kind, m_number, draftId, price, quantity, rate);
        DraftRows::requireTotalInRange(*m_kind, m_number);
        if (also)
            also();
    });
}

PostingOutcome DraftDocument::changeLine(qint64 draftId, const Money &price, const Money &quantity, const Money &rate)
{
    return changeChecked(draftId, price, quantity, rate);
}

PostingOutcome DraftDocument::changeLine(qint64 draftId, const Money &price, const Money &quantity, const QString &note)
{
    // The rate handed on is 1, which a kind with a line discount would store along with the price
    // and quantity.
    return changeChecked(draftId, price, quantity, Money::fromInt(1), [&] {
        if (m_kind->lineNote)
            dm().execSql(QStringLiteral("update %1 set %2_note=? where %3=? and id=?")
                             .arg(m_kind->lineTable, m_kind->linePrefix, m_kind->lineNumberColumn),
                         {note, m_number, draftId});
    });
}

PostingOutcome DraftDocument::changePlacedLine(qint64 draftId, const Money &price, const Money &quantity,
                                               const QString &warehouseSn)
{
    return changeChecked(draftId, price, quantity, Money::fromInt(1), [&] {
        if (m_kind->lineWarehouse)
            dm().execSql(QStringLiteral("update %1 set ck_sn=? where %2=? and id=?")
                             .arg(m_kind->lineTable, m_kind->lineNumberColumn),
                         {warehouseSn, m_number, draftId});
    });
}

PostingOutcome DraftDocument::deleteLine(qint64 draftId)
{
    return saveInOneTransaction([&] { DraftRows::remove(*m_kind, m_number, draftId); });
}

PostingOutcome DraftDocument::discard()
{
    return saveInOneTransaction([&] { DraftRows::removeAll(*m_kind, m_number); });
}

void replaceDraftLines(const DocumentKind &kind, const QString &number, const QString &shown,
                       const DocumentLines &lines, const QString &operatorName)
{
    // The deletes must come before the inserts, or removeAll would take the new rows too. For a
    // document shown as 1 but saved as 2, everything under 2 goes, but under 1 only the rows whose
    // ids are in `lines`. The inserted rows take ids of their own; the draftId values in `lines`
    // are not updated.
    DraftRows::removeAll(kind, number);
    if (number != shown)
        for (const DocumentLine &l : lines)
            if (l.draftId)
                DraftRows::remove(kind, shown, l.draftId);
    DraftRows::Writer writer(kind);
    for (const DocumentLine &l : lines)
        writer.insert(number, l, l.operatorName.isEmpty() ? operatorName : l.operatorName);
}

}
