#pragma once
// What the query pages of the saved stock documents (transfers, losses and
// overflows, splits and bundles) read alike: the period's bounds, the
// filter's "column=value" conditions on a header, and the quantity per goods.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

#include <functional>

class QueryModel;

namespace Inventory::StockDocQueries {

// The first and last day of a period (whole days), as the lists bind them.
QVariantList period(const QDate &from, const QDate &to);

// " and alias.column=?" for each column whose value is given, its value bound.
QString equalTo(const QString &alias, const QList<QPair<QString, QString>> &columns, QVariantList &params);

// A filter's conditions on the header `alias`, their values bound.
using Conditions = std::function<QString(const QString &alias, QVariantList &params)>;

// Opens `sql` with `params`, its lowest placeholder left taking the
// conditions on the header `alias`, whose values are bound after `params`.
// Throws DbError.
void openNarrowed(QueryModel &into, const QString &sql, QVariantList params, const QString &alias,
                  const Conditions &conditions);

// The tables of a kind of document: its column stem (`db`, `bs`, `by`), its
// header and line tables and the header's date column.
struct Tables {
    QString p, header, lines, date;
};

// Per goods the quantity of the period's documents that meet the conditions,
// in code order: the goods' name, unit, size, colour, maker and note, g_sn
// and sl. Throws DbError.
void openGoodsSummary(QueryModel &into, const Tables &t, const QDate &from, const QDate &to,
                      const Conditions &conditions);

}
