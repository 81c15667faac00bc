/*
 * Runs a posting as one transaction and checks its lines beforehand. The check functions return a
 * message or an empty string; runPosting takes such a text as its refusal and otherwise hands the
 * caller's write function a Posting, whose books share one context and one set of goods facts.
 */
#include "documents/postingframe.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/oplog.h"
#include "documents/draftdocument.h"

namespace Documents {

// The books for stock and movements take the address of goods, which is therefore declared before
// them. The kind and context are held by reference and must outlive the posting.
Posting::Posting(const DocumentKind &kind, const PostingContext &context)
    : kind(kind)
    , context(context)
    , stock(context.stock, &goods)
    , movement(&goods)
    , member(context.points, context.today)
{
}

QString Posting::takeNumber(const QDate &date, const QString &shown)
{
    return takeDocumentNo(kind.headerTable, kind.numberColumn, kind.prefix, date, shown);
}

QString Posting::takeNumberWithLines(const QDate &date, const QString &shown, const DocumentLines &lines,
                                     const QString &operatorName)
{
    // The number comes first because the lines are stored under it, and it can differ from the one
    // shown.
    const QString number = takeNumber(date, shown);
    replaceDraftLines(kind, number, shown, lines, operatorName);
    return number;
}

void Posting::log(const QString &number, qsizetype lines, const QString &operatorName)
{
    writeLog(kind.logText + number + QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品"),
             operatorName.isEmpty() ? context.operatorName : operatorName);
}

QString Posting::nameOf(const QString &table, const QString &nameColumn, const QString &codeColumn, const QString &code)
{
    // Table and column names go into the statement text, as they cannot be bound; only the code is
    // a bound value.
    return dm().queryScalar(QStringLiteral("select %1 from %2 where %3=?").arg(nameColumn, table, codeColumn), {code});
}

QString checkLineQuantities(const DocumentLines &lines)
{
    for (const DocumentLine &l : lines) {
        if (l.goodsSn.isEmpty())
            return QStringLiteral("请选择商品！");
        if (!(l.quantity > Money()))
            return QStringLiteral("数量必须大于0，重新输入！");
    }
    return QString();
}

// A goods on two lines gives two entries; quantities are not summed here.
Ledger::GoodsQuantities goodsQuantities(const DocumentLines &lines)
{
    Ledger::GoodsQuantities q;
    for (const DocumentLine &l : lines)
        q.append({l.goodsSn, l.quantity});
    return q;
}

QStringList goodsOf(const DocumentLines &lines)
{
    QStringList goods;
    for (const DocumentLine &l : lines)
        goods << l.goodsSn;
    return goods;
}

QString checkLineAmounts(const DocumentLines &lines)
{
    for (const DocumentLine &l : lines) {
        if (!l.isDiscount() && l.price.isNegative())
            return QStringLiteral("单价不能为负数！");
        // The product is tested apart from the amount, which is a field of its own and need not
        // equal it.
        if (!Money::checkedMul(l.price, l.quantity) || !l.amount.fitsAccountSet())
            return OutOfRangeMessage;
    }
    return QString();
}

PostingOutcome runPosting(Kind kind, const PostingContext &context, const QString &refusal,
                          const std::function<QString(Posting &)> &write)
{
    if (!refusal.isEmpty())
        return PostingOutcome::refused(refusal);
    try {
        Transaction tx;
        // Made inside the transaction, so whatever write does through the books is committed
        // together, or not at all when it throws.
        Posting posting(documentKind(kind), context);
        const QString number = write(posting);
        tx.commit();
        return PostingOutcome::done(number);
    } catch (const DbError &e) { // a Refusal too
        return PostingOutcome::refused(e.message().isEmpty() ? QStringLiteral("保存失败！") : e.message());
    }
}

}
