#pragma once
#include "core/money.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Reads the current row of a query into the fields a service fills, in column
// order: readRow(q, r.code, r.name, r.price) takes columns 0, 1 and 2. Each
// field reads its column the one way its type says: text as text, whole
// numbers as numbers, amounts with Money::fromVariant (a NULL amount reads
// as 0). A field of any other type does not compile, so a flag or a date
// stays read where its meaning is spelled out.
namespace RowRead {
inline void take(const QVariant &v, QString &field) { field = v.toString(); }
inline void take(const QVariant &v, int &field) { field = v.toInt(); }
inline void take(const QVariant &v, qint64 &field) { field = v.toLongLong(); }
inline void take(const QVariant &v, Money &field) { field = Money::fromVariant(v); }
}

template <class... Field> void readRowFrom(const QSqlQuery &q, int firstColumn, Field &...fields)
{
    int column = firstColumn;
    (RowRead::take(q.value(column++), fields), ...);
}

template <class... Field> void readRow(const QSqlQuery &q, Field &...fields) { readRowFrom(q, 0, fields...); }
