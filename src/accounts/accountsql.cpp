/*
 * Builds the SQL text and bound values that the account queries are put together from. Fragments
 * with placeholders append their values to the caller's list as they are built, so fragments must
 * be built in the order their text appears in the statement.
 */
#include "accounts/accountsql.h"

#include "core/datamodule.h"
#include "core/querymodel.h"
#include "core/textutil.h"
#include "ledger/memberbook_debt.h"

namespace AccountSql {

QString searchKey(const QString &typed)
{
    return sanitizeSearchText(typed.trimmed()).trimmed();
}

QString day(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString dayEnd(const QDate &d)
{
    return day(d) + QStringLiteral(" 23:59:59");
}

QString anyLike(const QStringList &fields, const QString &key, QVariantList &params)
{
    // Neither text nor value is added here, which keeps placeholders and bound values equal in
    // number.
    if (key.isEmpty())
        return QString();
    QStringList parts;
    for (const QString &field : fields) {
        parts << field + QStringLiteral(" like ?");
        params << QLatin1Char('%') + key + QLatin1Char('%');
    }
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString periodAndKey(const QString &dateColumn, const QDate &from, const QDate &to, const QStringList &fields,
                     const QString &key, QVariantList &params)
{
    // The two dates go in before anyLike adds its patterns, matching the order of the question
    // marks.
    params << day(from) << dayEnd(to);
    return QStringLiteral(" where %1>=? and %1<=?").arg(dateColumn) + anyLike(fields, key, params);
}

QString memberSettleJoin(const QString &alias)
{
    return Ledger::settlePlaceJoinSql(alias);
}

QString memberSettleOrder(const QString &alias)
{
    return Ledger::settleOrderSql(alias);
}

void openBuilt(QueryModel &into, const std::function<QString(QVariantList &)> &build)
{
    QVariantList p;
    // Built in its own statement because the call fills p, which must be complete before open
    // receives it.
    const QString sql = build(p);
    into.open(sql, p);
}

QString saleCardPart(const QString &alias)
{
    return Ledger::storedValuePartSql(alias);
}

QString returnCardPart(const QString &alias)
{
    return QStringLiteral("coalesce(%1.pos_czk,0)").arg(alias);
}

QString saleMoney(const QString &alias)
{
    return QStringLiteral("round(coalesce(%1.ls_sfje,0)-%2,4)").arg(alias, saleCardPart(alias));
}

QString returnMoney(const QString &alias)
{
    // Subtracting a negative card part shrinks the refund: -50 received with -20 on the card gives
    // -30 in money.
    return QStringLiteral("round(coalesce(%1.th_sfje,0)-%2,4)").arg(alias, returnCardPart(alias));
}

}
