#pragma once
#include "core/money.h"
#include "documents/postingcontext.h"
#include "documents/postingoutcome.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class QueryModel;

// Stock counts: sheets of counted quantities per warehouse (jxc_kcpd, one
// row per goods, the sheet being the rows sharing a number), and the
// reconciliation that sets the stock to what was counted. A sheet is open
// while its lines have pd_status 0 and final once corrected. The sheets
// chosen for a reconciliation are ticked in the scratch list jxc_kcpdtemp,
// never marked on the lines, so a sheet keeps its note and leaving the
// reconciliation leaves every sheet as it was.
namespace Inventory::StockCount {

// The sheets or lines to list; empty fields do not filter.
struct Filter {
    QDate from, to;
    QString warehouseSn;
    QString operatorName;
};

// One counted goods.
struct Line {
    QString number;
    QString goodsSn;
    QString warehouseSn;
    QDate date;
    Money bookQty; // the warehouse's stock as shown when counted
    Money counted;
    QString note;
    QString operatorName;
};

// "PD" + the moment as yymmddhhmmss; a second some sheet already holds, or
// that this program gave out before, is passed over for the next free one,
// so two sheets begun in one second never merge.
QString newSheetNumber(const QDateTime &now);

// Each write below runs in one transaction and throws Refusal with the
// operator's message.
// Adds a line to an open sheet; the row's id.
qint64 addLine(const Line &line);
// The counted quantity (and note) of an open line.
void changeCount(qint64 id, Money counted, const QString &note);
void changeCount(qint64 id, Money counted);
// Deletes an open line; a corrected line is history and stays.
void deleteLine(qint64 id);
// Deletes the sheet's open lines; its corrected lines stay in the history.
void deleteSheet(const QString &number);

// Each list opens into the model it is given; a DbError is thrown.
// The open sheets, one row each.
void openSheets(QueryModel &into, const Filter &filter = {});
// The lines of one open sheet.
void openSheetLines(QueryModel &into, const QString &number);
// The corrected lines.
void openHistory(QueryModel &into, const Filter &filter);
// The lines of the sheet being entered.
void openEntryLines(QueryModel &into, const QString &number);
// The enabled goods (the discount goods aside) with a stock row in the
// warehouse, with gsn set for those already on the sheet: of every class,
// or of the one class.
void openStockList(QueryModel &into, const QString &number, const QString &warehouseSn);
void openClassStockList(QueryModel &into, const QString &number, const QString &warehouseSn, const QString &classSn);
// The lines of a sheet for its print, open or corrected ones, with goods
// name, unit, size and class: read whole on a worker, over a connection of
// its own, so that a sheet of a whole warehouse does not hold the window
// (`into` is complete once they are in; QueryModel::restError tells a
// failure). Inside a transaction, or on a set that is not a file, read at
// once. Throws DbError.
void readSheetPrint(QueryModel &into, const QString &number, bool corrected);
// How many lines the sheet has, open and corrected together, counted up to
// `atMost` in its index: quick at any size, to know a long sheet before it
// is read.
int sheetLineCount(const QString &number, int atMost);
// The names of the operators, in their order, for the operator filters.
QStringList operatorNames();

// Reconciliation.
// Reopens lines an older version of the program left marked "temp" in
// their note; harmless when there are none.
void releaseLeftovers();
// Lists the open sheets (of the warehouse and operator, when given) in
// jxc_kcpdtemp, none ticked, and opens that list into the model.
void listCandidates(QueryModel &into, const Filter &filter);
void setTicked(const QString &number, bool ticked);
int tickedCount();
// Empties the scratch list.
void clearCandidates();
// The open lines of the ticked sheets.
void openChosenLines(QueryModel &into);
// Stock rows of enabled goods that no chosen sheet and no corrected line
// counted, by goods and warehouse.
void openUncounted(QueryModel &into);
// Each open line of the chosen sheets whose goods has a stock row in its
// warehouse, with that stock now and counted − stock.
void openDifferences(QueryModel &into);

// Sets the stock of every open line of the ticked sheets to its counted
// quantity: the warehouse row takes the counted quantity, the goods' total
// and the count month's stock account move by counted − stock (valued at the
// row's cost, else the goods' preset price, else 0), and the line becomes
// final. The difference is taken from the stock inside the transaction. A
// goods counted in one warehouse by two ticked sheets is refused. All or
// nothing.
Documents::PostingOutcome correct(const Documents::PostingContext &context);

}
