#include "sales/salescommon.h"

#include "core/datamodule.h"
#include "core/nocase.h"
#include "documents/postingframe.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace Sales {

namespace {

// Codes compare as the code columns do: only A to Z folded.
QString codeKey(const QString &code)
{
    return NoCase::key(code);
}

// The facts of the first goods row of every code the lines name that is on
// file and not yet in `known`, by codeKey: one read for up to 400 codes, not
// one per line, straight through SQLite (the values as Qt's driver gives them).
using GoodsFacts = QHash<QString, GoodsFact>;
GoodsFacts factsOf(const QList<DocumentLine> &lines, const GoodsFacts &known = {})
{
    QStringList wanted;
    QSet<QString> seen;
    for (const DocumentLine &l : lines) {
        const QString key = codeKey(l.goodsSn);
        if (!seen.contains(key) && !known.contains(key)) {
            seen.insert(key);
            wanted << l.goodsSn;
        }
    }
    GoodsFacts facts = known;
    for (qsizetype from = 0; from < wanted.size(); from += 400) {
        const QStringList slice = wanted.mid(from, 400);
        Params params;
        for (const QString &g : slice)
            params << g;
        const QueryResult q = dm().read(QStringLiteral("select g_sn,g_jj,coalesce(g_tjsp,0) from jxc_goods where g_sn in (%1) "
                                                       "order by id")
                                            .arg(QStringLiteral("?,").repeated(slice.size()).chopped(1)),
                                        params);
        for (int row = 0; row < q.rowCount(); ++row) {
            const QString key = codeKey(q.value(row, 0).toString());
            if (!facts.contains(key))
                facts.insert(key, {Money::fromVariant(q.value(row, 1)), q.value(row, 2).toInt() != 0});
        }
    }
    return facts;
}

}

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
        throw Refusal(QStringLiteral("会员不存在，请重新选择会员！"));
    p.warehouseName = dm().queryScalar(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), {warehouseSn});
    if (p.warehouseName.isEmpty())
        throw Refusal(QStringLiteral("请选择仓库！"));
    QSqlQuery handler = dm().openSelect(QStringLiteral("select u_name from jxc_user where u_sn=?"), {handlerSn});
    if (!handler.next())
        throw Refusal(QStringLiteral("请选择经办人！"));
    p.handlerName = handler.value(0).toString();
    p.goods = factsOf(lines);
    for (const DocumentLine &l : lines)
        if (!p.goods.contains(codeKey(l.goodsSn)))
            throw Refusal(QStringLiteral("商品不存在：") + l.goodsSn);
    return p;
}

Money referenceCostOf(const QList<DocumentLine> &lines)
{
    return referenceCostOf(lines, Parties());
}

Money referenceCostOf(const QList<DocumentLine> &lines, const Parties &parties)
{
    // Summed line by line in exact decimals rather than in the database's floats.
    const GoodsFacts facts = factsOf(lines, parties.goods);
    Money cost;
    for (const DocumentLine &l : lines)
        cost += l.quantity * facts.value(codeKey(l.goodsSn)).reference;
    return cost;
}

Money pointsAmountOf(const QList<DocumentLine> &lines, bool specialPriceEarns)
{
    const GoodsFacts facts = factsOf(lines);
    Money amount;
    for (const DocumentLine &l : lines)
        if (specialPriceEarns || !facts.value(codeKey(l.goodsSn)).special)
            amount += l.amount;
    return amount;
}

}
