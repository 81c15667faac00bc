/*
 * Keeps the goods an operator has picked as rows of jxc_tempspxf and finally copies them into a
 * draft document's line table. Writes go through saveInOneTransaction, which turns a thrown
 * Refusal or DbError into a refused outcome and rolls back. The static helpers throw instead and
 * open no transaction, so the caller must supply one. Updates and deletes by id also filter on
 * a_name, so another operator's id touches no row. The members that only read answer with an empty
 * list when the database fails.
 */
#include "documents/stagedlines.h"

#include "core/linerange.h"
#include "core/datamodule.h"
#include "documents/smallsave.h"
#include "documents/draftrows.h"
#include "core/readrow.h"

#include <QSqlQuery>

namespace Documents {

namespace {

const QString StagedZeroQuantity = QStringLiteral("数量不能为0！");

// The row written by a step of a larger save, or the step's refusal thrown.
QString written(const PostingOutcome &step)
{
    // An inner save reports failure as a value. Throwing it again stops the outer work before the
    // note is written and hands the same message to the outer save.
    if (!step)
        throw Refusal(step.error);
    return step.number;
}

}

StagedLines::StagedLines(const QString &operatorName)
    : m_operator(operatorName)
{
}

StagedLines StagedLines::ofRow(qint64 id)
{
    // A database error gives a list for the empty operator name rather than an exception.
    try {
        return StagedLines(dm().queryScalar(QStringLiteral("select a_name from jxc_tempspxf where id=?"), {id}));
    } catch (const DbError &) {
        return StagedLines(QString());
    }
}

void StagedLines::requireTotalInRange(const QString &operatorName)
{
    // Must run after the write, so that the sum includes the new or changed row; the throw then
    // undoes that row with the caller's transaction. With no rows left, coalesce makes the sum 0.
    const QString total =
        dm().queryScalar(QStringLiteral("select coalesce(sum(ts_zje),0) from jxc_tempspxf where a_name=?"), {operatorName});
    if (!Money::fromDouble(total.toDouble()).fitsAccountSet())
        throw Refusal(OutOfRangeMessage);
}

DocumentLines StagedLines::read(const QString &operatorName, GoodsNames names)
{
    DocumentLines lines;
    const bool withNames = names == GoodsNames::With;
    // Column order matters: the first five fill the line through readRow, a_name and ts_dzl are
    // read as 5 and 6, and the goods columns start at 7. A column inserted before them shifts
    // those numbers.
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select b.id,b.g_sn,b.ts_dj,b.ts_sl,b.ts_zje,b.a_name,b.ts_dzl%1 from jxc_tempspxf b %2 "
                       "where b.a_name=? order by b.id")
            .arg(withNames ? QLatin1Char(',') + DraftRows::goodsColumns() : QString(),
                 withNames ? DraftRows::goodsJoin(QStringLiteral("b")) : QString()),
        {operatorName});
    while (q.next()) {
        DocumentLine l;
        readRow(q, l.draftId, l.goodsSn, l.price, l.quantity, l.amount);
        l.fullAmount = l.amount;
        l.operatorName = q.value(5).toString();
        // A null rate leaves the line's default in place instead of being read as a number.
        if (!q.value(6).isNull())
            l.discountRate = Money::fromVariant(q.value(6));
        if (withNames)
            DraftRows::readGoodsData(q, 7, l);
        lines.append(l);
    }
    return lines;
}

DocumentLines StagedLines::lines() const
{
    try {
        return read(m_operator);
    } catch (const DbError &) {
        return {};
    }
}

bool StagedLines::isEmpty() const
{
    // One id is enough to show that the list has rows. A database error also answers true.
    try {
        return dm().queryScalar(QStringLiteral("select id from jxc_tempspxf where a_name=? limit 1"), {m_operator}).isEmpty();
    } catch (const DbError &) {
        return true;
    }
}

Money StagedLines::total() const
{
    return payableOf(lines());
}

PostingOutcome StagedLines::stage(const QString &goodsSn, const Money &price, const Money &quantity)
{
    // A rate of 1 leaves the amount at price × quantity: 12.50 × 1 × 4 = 50.00.
    return stageRated(goodsSn, price, Money::fromInt(1), quantity);
}

PostingOutcome StagedLines::stageRated(const QString &goodsSn, const Money &price, const Money &rate,
                                       const Money &quantity)
{
    // Both checks need only the arguments, so they refuse before a transaction is opened.
    if (quantity.isZero())
        return PostingOutcome::refused(StagedZeroQuantity);
    if (const QString e = lineRangeError(price, quantity, rate); !e.isEmpty())
        return PostingOutcome::refused(e);
    return saveInOneTransaction([&] {
        // The amount is stored already discounted, with the rate beside it: price 100, rate 0.8,
        // quantity 3 gives ts_zje 240.
        dm().execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name) values (?,?,?,?,?,?)"),
                     {goodsSn, price.toVariant(), quantity.toVariant(), (price * rate * quantity).toVariant(),
                      rate.toVariant(), m_operator});
        // The id travels as the outcome's number; the stage that takes a note turns it back into
        // an id.
        const QString id = QString::number(dm().lastInsertId());
        requireTotalInRange(m_operator);
        return id;
    });
}

PostingOutcome StagedLines::change(qint64 id, const Money &price, const Money &quantity)
{
    // Stores a rate of 1 over the row's earlier one: 3 pieces at 100 staged with rate 0.8 go from
    // 240 to 300. Use changeRated to keep a discount.
    return changeRated(id, price, Money::fromInt(1), quantity);
}

PostingOutcome StagedLines::changeRated(qint64 id, const Money &price, const Money &rate, const Money &quantity)
{
    if (quantity.isZero())
        return PostingOutcome::refused(StagedZeroQuantity);
    if (const QString e = lineRangeError(price, quantity, rate); !e.isEmpty())
        return PostingOutcome::refused(e);
    return saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("update jxc_tempspxf set ts_dj=?,ts_sl=?,ts_zje=?,ts_dzl=? where id=? and a_name=?"),
                     {price.toVariant(), quantity.toVariant(), (price * rate * quantity).toVariant(), rate.toVariant(),
                      id, m_operator});
        requireTotalInRange(m_operator);
    });
}

PostingOutcome StagedLines::stage(const QString &goodsSn, const Money &price, const Money &quantity,
                                  const QString &note)
{
    return saveInOneTransaction([&] {
        // The row has to exist before its note can be set by id, and a refusal here skips the
        // note.
        const QString id = written(stage(goodsSn, price, quantity));
        writeNote(id.toLongLong(), note);
        return id;
    });
}

PostingOutcome StagedLines::change(qint64 id, const Money &price, const Money &quantity, const QString &note)
{
    return saveInOneTransaction([&] {
        written(change(id, price, quantity));
        writeNote(id, note);
    });
}

void StagedLines::writeNote(qint64 id, const QString &note) const
{
    dm().execSql(QStringLiteral("update jxc_tempspxf set ts_note=? where id=? and a_name=?"), {note, id, m_operator});
}

PostingOutcome StagedLines::remove(qint64 id)
{
    return saveInOneTransaction(
        [&] { dm().execSql(QStringLiteral("delete from jxc_tempspxf where id=? and a_name=?"), {id, m_operator}); });
}

void StagedLines::removeAllOf(const QString &operatorName)
{
    // Opens no transaction of its own, because takeInto needs the delete inside the one that
    // copies the rows.
    dm().execSql(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {operatorName});
}

PostingOutcome StagedLines::clear()
{
    return saveInOneTransaction([&] { removeAllOf(m_operator); });
}

PostingOutcome StagedLines::takeInto(const DraftDocument &document)
{
    const DocumentKind &k = document.kind();
    return saveInOneTransaction([&] {
        // Thrown inside the save, so the caller receives it as a refused outcome.
        if (!k.hasLines())
            throw DbError(QStringLiteral("%1没有商品明细！").arg(k.caption));
        // The two lists are built in step, each target column matched by position with its source.
        // A kind with prices but no discount or note selects ?,g_sn,a_name,ts_sl,ts_dj,ts_zje.
        QString columns = QStringLiteral("%1,g_sn,a_name,%2").arg(k.lineNumberColumn, k.quantityColumn());
        QString values = QStringLiteral("?,g_sn,a_name,ts_sl");
        if (k.linePrice) {
            columns += QStringLiteral(",%1,%2").arg(k.priceColumn(), k.amountColumn());
            values += QStringLiteral(",ts_dj,ts_zje");
        }
        // A row without a rate counts as 1, and the discounted amount fills the _zhje column as
        // well.
        if (k.lineDiscount) {
            columns += QStringLiteral(",%1_dzl,%1_zhje").arg(k.linePrefix);
            values += QStringLiteral(",coalesce(ts_dzl,1),ts_zje");
        }
        if (k.lineNote) {
            columns += QStringLiteral(",%1_note").arg(k.linePrefix);
            values += QStringLiteral(",ts_note");
        }
        // The first placeholder stands in the select list and takes the document's number; the
        // second, in the where clause, takes the operator. The bindings must keep that order.
        dm().execSql(QStringLiteral("insert into %1 (%2) select %3 from jxc_tempspxf where a_name=? order by id")
                         .arg(k.lineTable, columns, values),
                     {document.number(), m_operator});
        // In the same transaction as the copy, so the rows can't end up both in the document and
        // still staged.
        removeAllOf(m_operator);
    });
}

}
