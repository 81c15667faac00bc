/*
 * Checks names against a fixed pattern before they go into SQL text, throwing DbError on a
 * mismatch and otherwise returning the caller's own string for use in place.
 */
#include "core/sqlnames.h"

#include "core/dberror.h"

#include <QRegularExpression>

namespace SqlNames {

bool isIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

const QString &identifier(const QString &name)
{
    if (!isIdentifier(name))
        throw DbError(QStringLiteral("无效的表名或字段名：") + name);
    return name;
}

const QString &orderList(const QString &order)
{
    // "b.hl_sn, a.id DESC" passes; an empty list, an expression such as "lower(id)" or a column
    // number does not.
    static const QRegularExpression re(QStringLiteral(
        "^\\s*([A-Za-z_][A-Za-z0-9_]*\\.)?[A-Za-z_][A-Za-z0-9_]*(\\s+(asc|desc))?"
        "(\\s*,\\s*([A-Za-z_][A-Za-z0-9_]*\\.)?[A-Za-z_][A-Za-z0-9_]*(\\s+(asc|desc))?)*\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (!re.match(order).hasMatch())
        throw DbError(QStringLiteral("无效的排序字段：") + order);
    return order;
}

}
