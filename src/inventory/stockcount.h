#pragma once
#include "core/money.h"
#include "documents/postingcontext.h"
#include "documents/postingoutcome.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Stock counts: sheets of counted quantities per warehouse (jxc_kcpd, one
// row per goods, the sheet being the rows sharing a number), and the
// reconciliation that sets the stock to what was counted. A sheet is open
// while its lines have pd_status 0 and final once corrected. The sheets
// chosen for a reconciliation are ticked in the scratch list jxc_kcpdtemp,
// never marked on the lines, so a sheet keeps its note and leaving the
// reconciliation leaves every sheet as it was.
namespace Inventory::StockCount {

// Query names the windows show.
inline const QString SheetsQuery = QStringLiteral("Q_Kcpd");       // open sheets
inline const QString SheetLinesQuery = QStringLiteral("Q_Kcpd1");  // lines of one open sheet
inline const QString HistoryQuery = QStringLiteral("Q_Kcpd2");     // corrected lines
inline const QString EntryLinesQuery = QStringLiteral("Q_PdList"); // lines of the sheet being entered
inline const QString StockListQuery = QStringLiteral("Q_GListPd");   // a warehouse's stock
inline const QString ClassStockQuery = QStringLiteral("Q_GListPd1"); // the same, one goods class
inline const QString CandidatesQuery = QStringLiteral("Q_PdStep1");
inline const QString ChosenLinesQuery = QStringLiteral("Q_PdStep2");
inline const QString UncountedQuery = QStringLiteral("Q_PdStep3");
inline const QString DifferencesQuery = QStringLiteral("Q_PdStep4");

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

// Each write below runs in one transaction and throws DbError with the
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

// Opens the lists, by the names above.
void openSheets(const Filter &filter = {});
void openSheetLines(const QString &number);
void openHistory(const Filter &filter);
void openEntryLines(const QString &number);
// The enabled goods (the discount goods aside) with a stock row in the
// warehouse, with gsn set for those already on the sheet: of every class
// into StockListQuery, or of the one class into ClassStockQuery.
void openStockList(const QString &number, const QString &warehouseSn);
void openClassStockList(const QString &number, const QString &warehouseSn, const QString &classSn);
// The lines of a sheet for its print, with goods name, unit, size and class.
QString sheetLinesSql();

// Reconciliation.
// Reopens lines an older version of the program left marked "temp" in
// their note; harmless when there are none.
void releaseLeftovers();
// Lists the open sheets (of the warehouse and operator, when given) in
// jxc_kcpdtemp, none ticked, and opens CandidatesQuery.
void listCandidates(const Filter &filter);
void setTicked(const QString &number, bool ticked);
int tickedCount();
// Empties the scratch list.
void clearCandidates();
void openChosenLines();
// Stock rows of enabled goods that no chosen sheet and no corrected line
// counted, by goods and warehouse.
void openUncounted();
// Each open line of the chosen sheets whose goods has a stock row in its
// warehouse, with that stock now and counted − stock.
void openDifferences();

// Sets the stock of every open line of the ticked sheets to its counted
// quantity: the warehouse row takes the counted quantity, the goods' total
// and the count month's stock account move by counted − stock (valued at the
// row's cost, else the goods' preset price, else 0), and the line becomes
// final. The difference is taken from the stock inside the transaction. A
// goods counted in one warehouse by two ticked sheets is refused. All or
// nothing.
Documents::PostingOutcome correct(const Documents::PostingContext &context);

}
