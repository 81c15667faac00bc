#pragma once
// The saved transfers as their query page lists them, and the lines of one
// for the entry grid and the print. Each list opens into a model the window
// owns; warehouses and employees are joined loosely, so a transfer whose
// employee was deleted is still listed. Each throws DbError.
#include <QDate>
#include <QString>

class QueryModel;

namespace Inventory::TransferQueries {

struct Filter {
    QString fromSn, toSn, handlerSn; // "" = any
};

// The transfers of the period (whole days), newest first, with dcck and
// drck (the places' names) and u_name.
void openDocuments(QueryModel &into, const QDate &from, const QDate &to, const Filter &f);
// Per goods the quantity moved in the period, in code order.
void openSummary(QueryModel &into, const QDate &from, const QDate &to, const Filter &f);
// Every line of the period's transfers, newest first.
void openDetail(QueryModel &into, const QDate &from, const QDate &to, const Filter &f);
// The lines of one transfer with the goods' name, unit, size and colour.
void openLines(QueryModel &into, const QString &number);
// The transfers of the period that moved the goods, newest first.
void openGoodsLines(QueryModel &into, const QString &goodsSn, const QDate &from, const QDate &to, const Filter &f);
// One transfer's lines as the entry grid and the print show them, valued at
// the goods' sale price (zje).
void openPrintLines(QueryModel &into, const QString &number);

}
