#include "sales/salescommon.h"

#include "core/datamodule.h"
#include "documents/postingframe.h"

#include <QHash>
#include <QSqlQuery>

namespace Sales {

QString checkDocument(const QList<DocumentLine> &lines, const QString &memberSn, const QString &handlerSn,
                      const QString &warehouseSn, const QDate &date, const QString &noDateMessage)
{
    if (lines.isEmpty())
        return QStringLiteral("单据中没有业务发生，不能保存！");
    if (memberSn.trimmed().isEmpty())
        return QStringLiteral("请选择会员！");
    if (handlerSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (warehouseSn.isEmpty())
        return QStringLiteral("请选择仓库！");
    if (!date.isValid())
        return noDateMessage;
    return Documents::checkLineAmounts(lines);
}

Parties readParties(Ledger::MemberBook &members, const QString &memberSn, const QString &warehouseSn,
                    const QString &handlerSn, const QList<DocumentLine> &lines)
{
    Parties p;
    p.member = members.read(memberSn);
    if (!p.member.exists)
        throw DbError(QStringLiteral("会员不存在，请重新选择会员！"));
    p.warehouseName = dm().queryScalar(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), {warehouseSn});
    if (p.warehouseName.isEmpty())
        throw DbError(QStringLiteral("请选择仓库！"));
    QSqlQuery handler = dm().openSelect(QStringLiteral("select u_name from jxc_user where u_sn=?"), {handlerSn});
    if (!handler.next())
        throw DbError(QStringLiteral("请选择经办人！"));
    p.handlerName = handler.value(0).toString();
    for (const DocumentLine &l : lines)
        if (dm().queryScalar(QStringLiteral("select count(*) from jxc_goods where g_sn=?"), {l.goodsSn}) == QLatin1String("0"))
            throw DbError(QStringLiteral("商品不存在：") + l.goodsSn);
    return p;
}

namespace {

// The goods' reference purchase price and special-price mark, one read per
// goods code of the document.
struct GoodsFacts {
    Money reference;
    bool special = false;
};

QHash<QString, GoodsFacts> factsOf(const QList<DocumentLine> &lines)
{
    QHash<QString, GoodsFacts> facts;
    for (const DocumentLine &l : lines) {
        if (facts.contains(l.goodsSn))
            continue;
        QSqlQuery q = dm().openSelect(QStringLiteral("select g_jj,coalesce(g_tjsp,0) from jxc_goods where g_sn=? "
                                                     "order by id limit 1"),
                                      {l.goodsSn});
        GoodsFacts f;
        if (q.next()) {
            f.reference = Money::fromVariant(q.value(0));
            f.special = q.value(1).toInt() != 0;
        }
        facts.insert(l.goodsSn, f);
    }
    return facts;
}

}

Money referenceCostOf(const QList<DocumentLine> &lines)
{
    // Summed line by line in exact decimals rather than in the database's floats.
    const QHash<QString, GoodsFacts> facts = factsOf(lines);
    Money cost;
    for (const DocumentLine &l : lines)
        cost += l.quantity * facts.value(l.goodsSn).reference;
    return cost;
}

Money pointsAmountOf(const QList<DocumentLine> &lines, bool specialPriceEarns)
{
    const QHash<QString, GoodsFacts> facts = factsOf(lines);
    Money amount;
    for (const DocumentLine &l : lines)
        if (specialPriceEarns || !facts.value(l.goodsSn).special)
            amount += l.amount;
    return amount;
}

}
