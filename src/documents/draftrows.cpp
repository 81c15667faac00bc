/*
 * Builds and runs the SQL for draft lines from the flags and column names of a DocumentKind.
 * Writing rests on one column order shared by lineColumns, lineColumnCount and insertParams, which
 * both the single insert and the Writer use. Reading goes the other way: it selects a fixed set of
 * positions for every kind, with constants where the kind has no such column. Nothing here opens a
 * transaction, so a caller that combines several of these steps has to provide it.
 */
#include "documents/draftrows.h"

#include "core/datamodule.h"
#include "core/readrow.h"

#include <QSqlQuery>

namespace Documents::DraftRows {

namespace {

// The order here is a contract: insertParams must add its values under the same flags in the same
// order, and lineColumnCount must count the same columns. A new optional column has to go into all
// three.
QString lineColumns(const DocumentKind &k)
{
    QStringList c{k.lineNumberColumn, QStringLiteral("g_sn"), QStringLiteral("a_name"), k.quantityColumn()};
    if (k.linePrice)
        c << k.priceColumn() << k.amountColumn();
    if (k.lineDiscount)
        c << k.linePrefix + QStringLiteral("_dzl") << k.linePrefix + QStringLiteral("_zhje");
    if (k.lineWarehouse)
        c << QStringLiteral("ck_sn");
    if (k.lineNote)
        c << k.linePrefix + QStringLiteral("_note");
    return c.join(QLatin1Char(','));
}

// Four columns are common to all kinds. A kind with price and line discount has 4 + 2 + 2 = 8, one
// with price and warehouse 4 + 2 + 1 = 7.
int lineColumnCount(const DocumentKind &k)
{
    return 4 + (k.linePrice ? 2 : 0) + (k.lineDiscount ? 2 : 0) + (k.lineWarehouse ? 1 : 0) + (k.lineNote ? 1 : 0);
}

}

QString goodsColumns()
{
    return QStringLiteral("a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name");
}

// The left join keeps a line whose goods is missing from jxc_goods; its names then read as blank.
// The lowest id wins among rows with the same code.
QString goodsJoin(const QString &lineAlias)
{
    // One goods row per line even where a code was stored twice.
    return QStringLiteral("left join jxc_goods a on a.id=(select min(id) from jxc_goods where g_sn=%1.g_sn)").arg(lineAlias);
}

void readGoodsData(const QSqlQuery &q, int first, DocumentLine &l)
{
    l.goodsName = q.value(first).toString();
    l.mnemonic = q.value(first + 1).toString();
    l.unit = q.value(first + 2).toString();
    l.spec = q.value(first + 3).toString();
    l.colour = q.value(first + 4).toString();
}

QString insertSql(const DocumentKind &k)
{
    QStringList marks;
    for (int i = 0; i < lineColumnCount(k); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("insert into %1 (%2) values (%3)").arg(k.lineTable, lineColumns(k), marks.join(QLatin1Char(',')));
}

// Values are bound by position, so this must follow lineColumns exactly.
Params insertParams(const DocumentKind &k, const QString &number, const DocumentLine &l, const QString &operatorName)
{
    Params p{number, l.goodsSn, operatorName, l.quantity.toVariant()};
    if (k.linePrice)
        p << l.price.toVariant() << l.amount.toVariant();
    if (k.lineDiscount)
        p << l.discountRate.toVariant() << l.fullAmount.toVariant();
    if (k.lineWarehouse)
        p << l.warehouseSn;
    if (k.lineNote)
        p << l.note;
    return p;
}

DocumentLines read(const DocumentKind &k, const QString &number, GoodsNames names)
{
    const bool withNames = names == GoodsNames::With;
    // Constants take the place of columns the kind lacks, so each value keeps its index in the
    // result. Without a line discount the rate reads as 1 and the full amount equals the amount.
    const QString price = k.linePrice ? QStringLiteral("b.") + k.priceColumn() : QStringLiteral("0");
    const QString amount = k.linePrice ? QStringLiteral("b.") + k.amountColumn() : QStringLiteral("0");
    const QString rate = k.lineDiscount ? QStringLiteral("b.%1_dzl").arg(k.linePrefix) : QStringLiteral("1");
    const QString full = k.lineDiscount ? QStringLiteral("b.%1_zhje").arg(k.linePrefix) : amount;
    const QString warehouse = k.lineWarehouse ? QStringLiteral("b.ck_sn") : QStringLiteral("''");
    const QString note = k.lineNote ? QStringLiteral("b.%1_note").arg(k.linePrefix) : QStringLiteral("''");
    // Result positions: 0 to 4 id, goods, price, quantity, amount; 5 rate; 6 to 9 full amount,
    // warehouse, note, operator; with names, 10 to 14 the goods columns. The reads below depend on
    // these indexes.
    const QString sql = QStringLiteral("select b.id,b.g_sn,%1,b.%2,%3,%4,%5,%6,%7,b.a_name%8 from %9 b %10 "
                                       "where b.%11=? order by b.id")
                            .arg(price, k.quantityColumn(), amount, rate, full, warehouse, note,
                                 withNames ? QLatin1Char(',') + goodsColumns() : QString(), k.lineTable,
                                 withNames ? goodsJoin(QStringLiteral("b")) : QString(), k.lineNumberColumn);
    DocumentLines lines;
    QSqlQuery q = dm().openSelect(sql, {number});
    while (q.next()) {
        DocumentLine l;
        readRow(q, l.draftId, l.goodsSn, l.price, l.quantity, l.amount);
        // A rate stored as null counts as 1, no discount, instead of being converted like a
        // number.
        l.discountRate = q.value(5).isNull() ? Money::fromInt(1) : Money::fromVariant(q.value(5));
        readRowFrom(q, 6, l.fullAmount, l.warehouseSn, l.note, l.operatorName);
        if (withNames)
            readGoodsData(q, 10, l);
        lines.append(l);
    }
    return lines;
}

bool exists(const DocumentKind &k, const QString &number)
{
    return !dm().queryScalar(QStringLiteral("select id from %1 where %2=? limit 1").arg(k.lineTable, k.lineNumberColumn),
                             {number})
                .isEmpty();
}

void insert(const DocumentKind &k, const QString &number, const DocumentLine &line, const QString &operatorName)
{
    dm().execSql(insertSql(k), insertParams(k, number, line, operatorName));
}

void change(const DocumentKind &k, const QString &number, qint64 id, const Money &price, const Money &quantity,
            const Money &rate)
{
    // The amount is worked out again from the new values, rate included: 20 × 0.9 × 5 = 90.
    // Without a line discount `rate` is ignored, and without a price only the quantity is written.
    if (k.lineDiscount) {
        const Money amount = price * rate * quantity;
        dm().execSql(QStringLiteral("update %1 set %2=?,%3=?,%4=?,%5_dzl=?,%5_zhje=? where %6=? and id=?")
                         .arg(k.lineTable, k.priceColumn(), k.quantityColumn(), k.amountColumn(), k.linePrefix,
                              k.lineNumberColumn),
                     {price.toVariant(), quantity.toVariant(), amount.toVariant(), rate.toVariant(), amount.toVariant(),
                      number, id});
    } else if (k.linePrice)
        dm().execSql(QStringLiteral("update %1 set %2=?,%3=?,%4=? where %5=? and id=?")
                         .arg(k.lineTable, k.priceColumn(), k.quantityColumn(), k.amountColumn(), k.lineNumberColumn),
                     {price.toVariant(), quantity.toVariant(), (price * quantity).toVariant(), number, id});
    else
        dm().execSql(QStringLiteral("update %1 set %2=? where %3=? and id=?")
                         .arg(k.lineTable, k.quantityColumn(), k.lineNumberColumn),
                     {quantity.toVariant(), number, id});
}

void requireTotalInRange(const DocumentKind &k, const QString &number)
{
    if (!k.linePrice)
        return;
    // Meant to run after the write, in the same transaction, so the sum includes the new row and
    // the throw can still undo it. Unlike payableOf, the sum takes in the discount goods; coalesce
    // makes it 0 when no rows are left.
    const QString total = dm().queryScalar(
        QStringLiteral("select coalesce(sum(%1),0) from %2 where %3=?").arg(k.amountColumn(), k.lineTable, k.lineNumberColumn),
        {number});
    if (!Money::fromDouble(total.toDouble()).fitsAccountSet())
        throw Refusal(OutOfRangeMessage);
}

// Both the number and the id must match, so an id that stands under another number deletes
// nothing.
void remove(const DocumentKind &k, const QString &number, qint64 id)
{
    dm().execSql(QStringLiteral("delete from %1 where %2=? and id=?").arg(k.lineTable, k.lineNumberColumn), {number, id});
}

void removeAll(const DocumentKind &k, const QString &number)
{
    dm().execSql(QStringLiteral("delete from %1 where %2=?").arg(k.lineTable, k.lineNumberColumn), {number});
}

void move(const DocumentKind &k, const QString &from, const QString &to)
{
    // %2 fills both the set and the where clause, so the new number is bound first and the old one
    // second.
    dm().execSql(QStringLiteral("update %1 set %2=? where %2=?").arg(k.lineTable, k.lineNumberColumn), {to, from});
}

// The statement is built once for the kind and reused for each line. The kind is held by reference
// and must outlive the Writer.
Writer::Writer(const DocumentKind &kind)
    : m_kind(kind)
    , m_insert(insertSql(kind))
{
}

void Writer::insert(const QString &number, const DocumentLine &line, const QString &operatorName)
{
    m_insert.exec(insertParams(m_kind, number, line, operatorName));
}

}
