/*
 * Checks a sale or customer return before it is written and gathers what its posting needs from
 * the database. The first check works on the document alone; the party lookup then refuses by
 * throwing, so it belongs inside the transaction. The two sums fill the goods facts they are given
 * before reading prices and flags from them.
 */
#include "sales/salescommon.h"

#include "core/datamodule.h"
#include "documents/postingframe.h"

#include <QSqlQuery>

namespace Sales {

QString checkDocument(const SalesDocument &d, const QString &noDateMessage)
{
    if (d.lines.isEmpty())
        return QStringLiteral("单据中没有业务发生，不能保存！");
    // Trimmed, so a code made of blanks also counts as no member chosen.
    if (d.memberSn.trimmed().isEmpty())
        return QStringLiteral("请选择会员！");
    if (d.handlerSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (d.warehouseSn.isEmpty())
        return QStringLiteral("请选择仓库！");
    if (!d.date.isValid())
        return noDateMessage;
    return Documents::checkLineAmounts(d.lines);
}

Parties readParties(Documents::Posting &posting, const QString &memberSn, const QString &warehouseSn,
                    const QString &handlerSn, const QList<DocumentLine> &lines)
{
    Parties p;
    p.member = posting.member.read(memberSn);
    if (!p.member.exists)
        throw Refusal(QStringLiteral("会员不存在，请重新选择会员！"));
    p.warehouseName = dm().queryScalar(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), {warehouseSn});
    if (p.warehouseName.isEmpty())
        throw Refusal(QStringLiteral("请选择仓库！"));
    // Looked up as a row rather than a scalar: a handler on file with an empty name passes, a
    // missing one is refused.
    QSqlQuery handler = dm().openSelect(QStringLiteral("select u_name from jxc_user where u_sn=?"), {handlerSn});
    if (!handler.next())
        throw Refusal(QStringLiteral("请选择经办人！"));
    p.handlerName = handler.value(0).toString();
    // One read covers the goods of every line; the loop then only looks them up and names the
    // first one missing.
    posting.goods.read(Documents::goodsOf(lines));
    for (const DocumentLine &l : lines)
        if (!posting.goods.find(l.goodsSn))
            throw Refusal(QStringLiteral("商品不存在：") + l.goodsSn);
    return p;
}

Money referenceCostOf(const QList<DocumentLine> &lines, Ledger::GoodsFacts &goods)
{
    goods.read(Documents::goodsOf(lines));
    // Summed line by line in exact decimals rather than in the database's floats.
    Money cost;
    // A line of 3 at a reference price of 2.50 adds 7.50; goods without facts add nothing.
    for (const DocumentLine &l : lines)
        if (const Ledger::GoodsFacts::Goods *g = goods.find(l.goodsSn))
            cost += l.quantity * g->reference;
    return cost;
}

Money amountAtNoSpecialPrice(const QList<DocumentLine> &lines, Ledger::GoodsFacts &goods)
{
    goods.read(Documents::goodsOf(lines));
    Money amount;
    for (const DocumentLine &l : lines) {
        const Ledger::GoodsFacts::Goods *g = goods.find(l.goodsSn);
        if (!g || !g->special)
            amount += l.amount;
    }
    return amount;
}

}
