#pragma once
#include "documents/postingoutcome.h"
#include "core/money.h"

#include <QList>
#include <QString>
#include <QStringList>

class QueryModel;

// The barcode label list (jxc_tm: goods and number of labels, one row per
// goods) and the single label layout (jxc_tmdy).
namespace Labels {

// --- the list ----------------------------------------------------------------
// The code of a goods typed into the list's box: "" and the refusal in
// *refusal when the box is empty or no goods has that code. A goods typed by
// code needs no barcode.
QString goodsCodeOf(const QString &typed, QString *refusal);
bool isListed(const QString &goodsSn);
// Lists the goods with `copies` labels, or adds them to its labels when it is
// listed already. Done, or the refusal.
Documents::PostingOutcome add(const QString &goodsSn, int copies);
// Sets the labels of a listed goods. Done, or the refusal.
Documents::PostingOutcome setCopies(const QString &goodsSn, int copies);
Documents::PostingOutcome remove(const QString &goodsSn);

// The statements of the list and of the goods drop-down.
QString listSql();
QString goodsWithBarcodeSql();
// Open them into the window's models (the goods: the first screen at once,
// the rest on a worker). Throw DbError.
void openList(QueryModel &into);
void openGoodsWithBarcode(QueryModel &into);

// One goods of the list as a label shows it.
struct Item {
    QString goodsSn;
    QString name;
    QString barcode;   // g_sptm, may be empty
    Money retailPrice; // g_sj
    int copies = 0;
};
// The listed goods in list order. Throws DbError.
QList<Item> items();

// --- the layout --------------------------------------------------------------
enum Align { Centre = 0, Left = 1, Right = 2 };

struct Layout {
    int width = 100;       // paper, millimetres
    int height = 30;
    int perRow = 1;
    int padding = 150;     // gap between labels, pixels (two or more per row)
    bool showTitle = true;
    QString title = QStringLiteral("麒澜软件标题");
    int titleLeft = 2, titleTop = 2, titleSpacing = 2, titleAlign = Centre;
    QString sampleCode = QStringLiteral("1234567890");
    int codeLeft = 2, codeTop = 50, codeHeight = 50;
    int codeType = 14;     // index of the symbology list, 14 EAN-13
    bool showCodeText = true;
    bool showFoot = true;
    QString foot = QStringLiteral("麒澜软件脚注");
    int footLeft = 2, footTop = 100, footSpacing = 2, footAlign = Centre;
};

// The symbology names of the layout's list, by index.
const QStringList &codeTypeNames();
// The stored layout; false (and *layout untouched) when the table has no row.
// Throws DbError.
bool load(Layout *layout);
// Writes every column into the first row, creating it when there is none.
// Done, or the failure.
Documents::PostingOutcome save(const Layout &layout);

}
