#pragma once
// The saved losses and overflows as their query page lists them, and the
// lines of one for its print and of its confirmation. Each list opens into a
// model the window owns; warehouses and employees are joined loosely, so a
// document whose employee was deleted is still listed. Each throws DbError.
#include "inventory/lossoverflowposting.h"

#include <QDate>
#include <QString>

class QueryModel;

namespace Inventory::LossOverflowQueries {

struct Filter {
    QString warehouseSn, handlerSn; // "" = any
    bool countOnly = false;         // only the documents a stock count produced
};

// The documents of the period (whole days), newest number first: gl_djh,
// rq, dnote, a_name, ck_name, u_name.
void openDocuments(QueryModel &into, LossOverflowKind kind, const QDate &from, const QDate &to, const Filter &f);
// Per goods the quantity of the period's documents, in code order: the
// goods' name, unit, size, colour, maker and note, g_sn and sl.
void openSummary(QueryModel &into, LossOverflowKind kind, const QDate &from, const QDate &to, const Filter &f);
// Every line of the period's documents, newest number first.
void openDetail(QueryModel &into, LossOverflowKind kind, const QDate &from, const QDate &to, const Filter &f);
// The lines of one document with the goods' class, in entry order.
void openLines(QueryModel &into, LossOverflowKind kind, const QString &number);
// The lines of one goods in the period's documents, newest first.
void openGoodsLines(QueryModel &into, LossOverflowKind kind, const QString &goodsSn, const QDate &from,
                    const QDate &to, const Filter &f);
// The lines of one document as the entry grid and the print show them: sl,
// dj, zje, dnote and the goods' name, initials, unit, size and colour, in
// entry order.
void openPrintLines(QueryModel &into, LossOverflowKind kind, const QString &number);
// The goods' reference purchase price, the price of a new line; "" when no
// goods has that code.
QString referencePrice(const QString &goodsSn);
// The rows the last confirmation left (ConfirmationRow), in their order.
void openConfirmation(QueryModel &into);

}
