#pragma once
// The statements with which the database answers a list's keyword search:
// the rows of the list's statement that hold the key in one of the fields,
// as the grids' filter keeps them (any field containing the key, ASCII
// letters in either case), in the statement's own order.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace KeySearch {

// The fewest characters a key has before startingWith() is worth asking:
// below that the list's first rows hold plenty of matches already.
inline constexpr int PrefixKeyLength = 3;

struct Statement {
    QString sql;
    QVariantList params;
};

// Whether the database compares the key as the grids' filter does: SQLite's
// LIKE folds ASCII letters only, so a key holding a letter of another
// alphabet with a case is left to the grids.
bool answerable(const QString &lowerKey);

// Every row of sql (with its params) whose fields contain the key. The fields
// are names of sql's columns; sql may end in an order but not in a limit.
Statement containing(const QString &sql, const QVariantList &params, const QString &lowerKey,
                     const QStringList &fields);

// The first `limit` rows of sql whose fields start with the key: for fields
// whose index finds such rows without reading the list (codes, barcodes,
// document numbers). Always among the rows of containing(), in its order.
// A short key that starts many codes costs a sort of all of them.
Statement startingWith(const QString &sql, const QVariantList &params, const QString &lowerKey,
                       const QStringList &fields, int limit);

}
