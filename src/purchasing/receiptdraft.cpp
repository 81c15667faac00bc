#include "purchasing/receiptdraft.h"

#include "core/onetransaction.h"

#include "core/datamodule.h"
#include "core/codes.h"
#include "core/posting.h"

#include <functional>

namespace Purchasing {

namespace {

const QString ZeroQuantity = QStringLiteral("数量不能为0！");

QList<DraftLine> readLines(const QString &sql, const QString &key)
{
    QList<DraftLine> lines;
    try {
        QSqlQuery q = dm().openSelect(sql, {key});
        while (q.next()) {
            DraftLine l;
            l.id = q.value(0).toLongLong();
            l.goodsSn = q.value(1).toString();
            l.price = Money::fromVariant(q.value(2));
            l.quantity = Money::fromVariant(q.value(3));
            l.amount = Money::fromVariant(q.value(4));
            l.operatorName = q.value(5).toString();
            lines.append(l);
        }
    } catch (const DbError &) {
        lines.clear();
    }
    return lines;
}

}

QList<DraftLine> draftLines(const QString &number)
{
    return readLines(QStringLiteral("select id,g_sn,jh_dj,jh_sl,jh_zje,a_name from jxc_jhsp where j_sn=? order by id"), number);
}

QList<ReceiptLine> receiptLines(const QString &number)
{
    QList<ReceiptLine> lines;
    for (const DraftLine &d : draftLines(number))
        lines.append({d.goodsSn, d.price, d.quantity, d.amount, d.operatorName, d.id});
    return lines;
}

Money draftPayable(const QString &number)
{
    return payableOf(receiptLines(number));
}

QString clearDraft(const QString &number)
{
    return inOneTransaction([&] { dm().execSql(QStringLiteral("delete from jxc_jhsp where j_sn=?"), {number}); });
}

QString addDraftLine(const QString &number, const QString &goodsSn, Money price, Money quantity,
                     const QString &operatorName, qint64 *id)
{
    if (quantity.isZero())
        return ZeroQuantity;
    return inOneTransaction([&] {
        dm().execSql(QStringLiteral("insert into jxc_jhsp (j_sn,jh_dj,jh_sl,jh_zje,g_sn,a_name) values (?,?,?,?,?,?)"),
                     {number, price.toVariant(), quantity.toVariant(), (price * quantity).toVariant(), goodsSn, operatorName});
        if (id)
            *id = dm().lastInsertId();
    });
}

QString modifyDraftLine(const QString &number, qint64 id, Money price, Money quantity)
{
    if (quantity.isZero())
        return ZeroQuantity;
    return inOneTransaction([&] {
        dm().execSql(QStringLiteral("update jxc_jhsp set jh_dj=?,jh_sl=?,jh_zje=? where j_sn=? and id=?"),
                     {price.toVariant(), quantity.toVariant(), (price * quantity).toVariant(), number, id});
    });
}

QString deleteDraftLine(qint64 id)
{
    return inOneTransaction([&] { dm().execSql(QStringLiteral("delete from jxc_jhsp where id=?"), {id}); });
}

QString renumberDraft(const QString &number, const QDate &date)
{
    QString next;
    const QString error = inOneTransaction([&] {
        next = nextDocumentNoForDate(QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"), QStringLiteral("CJ"), date);
        if (next != number)
            dm().execSql(QStringLiteral("update jxc_jhsp set j_sn=? where j_sn=?"), {next, number});
    });
    return error.isEmpty() ? next : number;
}

Money proposedPurchasePrice(const QString &goodsSn, const QString &priceMode)
{
    QString column = QStringLiteral("g_pjjj");
    if (priceMode == QLatin1String("1"))
        column = QStringLiteral("g_scjj");
    else if (priceMode == QLatin1String("2"))
        column = QStringLiteral("g_jj");
    try {
        return Money::fromString(dm().queryScalar(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(column), {goodsSn}));
    } catch (const DbError &) {
        return Money();
    }
}

QString goodsByBarcode(const QString &barcode)
{
    try {
        // The discount goods carries no barcode; it must never become a stock line.
        return dm().queryScalar(QStringLiteral("select g_sn from jxc_goods where g_sptm=? and g_sn<>? order by id limit 1"),
                                {barcode, DiscountGoodsSn});
    } catch (const DbError &) {
        return QString();
    }
}

QString addBarcodeLine(const QString &number, const QString &barcode, const QString &priceMode,
                       const QString &operatorName, qint64 *id)
{
    const QString goods = goodsByBarcode(barcode);
    if (goods.isEmpty())
        return QStringLiteral("没有找到与该条码匹配的商品，请检查！");
    return addDraftLine(number, goods, proposedPurchasePrice(goods, priceMode), Money::fromInt(1), operatorName, id);
}

QList<DraftLine> stagedLines(const QString &operatorName)
{
    return readLines(QStringLiteral("select id,g_sn,ts_dj,ts_sl,ts_zje,a_name from jxc_tempspxf where a_name=? order by id"),
                     operatorName);
}

QString stageLine(const QString &goodsSn, Money price, Money quantity, const QString &operatorName)
{
    if (quantity.isZero())
        return ZeroQuantity;
    return inOneTransaction([&] {
        dm().execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name) values (?,?,?,?,1,?)"),
                     {goodsSn, price.toVariant(), quantity.toVariant(), (price * quantity).toVariant(), operatorName});
    });
}

QString modifyStagedLine(qint64 id, Money price, Money quantity)
{
    if (quantity.isZero())
        return ZeroQuantity;
    return inOneTransaction([&] {
        dm().execSql(QStringLiteral("update jxc_tempspxf set ts_dj=?,ts_sl=?,ts_zje=? where id=?"),
                     {price.toVariant(), quantity.toVariant(), (price * quantity).toVariant(), id});
    });
}

QString deleteStagedLine(qint64 id)
{
    return inOneTransaction([&] { dm().execSql(QStringLiteral("delete from jxc_tempspxf where id=?"), {id}); });
}

QString clearStaged(const QString &operatorName)
{
    return inOneTransaction([&] { clearTempGoods(operatorName); });
}

QString copyStagedToDraft(const QString &operatorName, const QString &number)
{
    return inOneTransaction([&] {
        dm().execSql(QStringLiteral("insert into jxc_jhsp (j_sn,jh_dj,jh_sl,jh_zje,g_sn,a_name) "
                                    "select ?,ts_dj,ts_sl,ts_zje,g_sn,a_name from jxc_tempspxf where a_name=? order by id"),
                     {number, operatorName});
        clearTempGoods(operatorName);
    });
}

QString addToBarcodeList(const QString &goodsSn)
{
    return inOneTransaction([&] {
        if (dm().queryScalar(QStringLiteral("select g_sptm from jxc_goods where g_sn=?"), {goodsSn}).isEmpty())
            return;
        if (!dm().queryScalar(QStringLiteral("select g_sn from jxc_tm where g_sn=?"), {goodsSn}).isEmpty())
            return;
        dm().execSql(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values (?,1)"), {goodsSn});
    });
}

}
