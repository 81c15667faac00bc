#pragma once
#include <QString>

// Table, column and order names that helpers put into SQL text come from
// code; they are checked here so that no outside text can reach a statement.
// Values are always bound, never checked this way.
namespace SqlNames {
bool isIdentifier(const QString &name);
// Throws DbError unless the name is a plain identifier.
const QString &identifier(const QString &name);
// An order list such as "id", "b.hl_sn,a.hy_sn,a.id" or "id desc";
// throws DbError for anything else.
const QString &orderList(const QString &order);
}
