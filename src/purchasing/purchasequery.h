#pragma once
#include "core/money.h"
#include "core/datemenu.h"
#include <QDate>
#include <QMap>
#include <QPair>
#include <QString>

class QueryModel;

// The lists of saved purchase receipts and purchase returns: documents with
// their lines, a summary per goods with its movements, and the movements line
// by line. Each fills a model the window owns; every typed value is bound.
namespace PurchaseQuery {

enum class Kind { Receipts, Returns };

struct Filter {
    QString key;          // typed keyword, trimmed; made safe here
    QDate from, to;       // both included
    QString warehouseSn;  // empty: every warehouse
    QString operatorName; // empty: every operator
};

// The eight items of the date menu, in menu order.
using DateItem = DateMenu::Item;
inline QPair<QDate, QDate> dateRange(DateItem item, const QDate &today) { return DateMenu::range(item, today); }
// What each query window starts with: the first day of the previous month to today.
QPair<QDate, QDate> defaultRange(const QDate &today);

// Each throws DbError. The long lists (documents, summary, detail) show
// their first screen at once and read the rest on a worker.
void openDocuments(QueryModel &into, Kind kind, const Filter &f);
void openLines(QueryModel &into, Kind kind, const QString &number);
// The summary's first screen sums the lines of at most walkGoods goods (in
// goods order) at once; the whole list is summed on a worker.
inline constexpr int SummaryWalkGoods = 1000;
void openSummary(QueryModel &into, Kind kind, const Filter &f, int walkGoods = SummaryWalkGoods);
// Receipts: the goods' receipt movements in the range whose supplier or
// number contains the raw key; returns: every return movement of the goods.
void openMovementsOfGoods(QueryModel &into, Kind kind, const QString &goodsSn, const Filter &f);
void openDetail(QueryModel &into, Kind kind, const Filter &f);

// The variables of a saved receipt's or return's one print, whichever
// window prints it: the shop's "comName", "comTele", "comAddress", "ckName",
// "jhDate", "Note", "uName", "yf", "sf" (in capitals), "yfje", "sfje"
// (figures), the number ("j_sn" of a receipt, "gl_djh" of a return), its
// operator ("a_name", "aName") and the supplier's "ghsName", "ghsLxr",
// "ghsTele", "ghsAddress"; a return's amounts positive, as what the
// supplier owes back and paid back. Empty for an unknown number.
QMap<QString, QString> documentVariables(Kind kind, const QString &number);
// The amounts every print of a receipt or purchase return carries, whichever
// window prints it: "yf", "sf" in capitals and "yfje", "sfje" as figures
// with two places.
QMap<QString, QString> amountVariables(const Money &payable, const Money &paid);
// The supplier's four report variables.
QMap<QString, QString> supplierVariables(const QString &supplierSn);

}
