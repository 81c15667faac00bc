#pragma once
// Pieces the stock documents' windows (transfers, losses and overflows)
// share: their form and picker setups, the handler picker, the query page
// beside the entry page, and the small dialogs' buttons and lists.
#include "core/lookup.h"
#include "documents/ui/documentform.h"
#include "documents/ui/goodspicker.h"
#include "documents/ui/linedialog.h"

#include <functional>

class DocumentQueryPanel;
class QComboBox;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QTabWidget;

namespace StockDocUi {

// A document between the shop's own places: no party, no payment, lines
// left under a number come back, handlers are the employees of the stock.
DocumentForm::Setup formSetup(Documents::Kind kind, const QString &objectName, const QString &title);
// A picker of the goods held in the document's warehouse, with that stock.
GoodsPicker::Setup pickerSetup(Documents::Kind kind, const QString &objectName, const QString &caption);
// The line dialog's request for a goods: its stock in the warehouse and,
// when `price` is given, the price it reads. A figure that cannot be read
// stays 0: it is only shown, and the line is entered all the same.
LineRequest lineRequest(const QString &goodsSn, const QString &warehouseSn, const Money &quantity,
                        const std::function<QString(const QString &goodsSn)> &price = {});


// Moves the form's entry page into the page control `cxPage` beside a query
// page holding the panel and, below it, the buttons; showing the query page
// runs enter().
QTabWidget *addQueryPage(DocumentForm *form, const QString &entryCaption, const QString &queryCaption,
                         DocumentQueryPanel *panel, const QList<QPushButton *> &buttons,
                         const std::function<void()> &enter);
// Shows the query page (entering it) or the entry page.
void showPage(QTabWidget *pages, bool query, const std::function<void()> &enter);

// "确定(F5)" as `btnOk` (accepting) and "退出(Esc)" as `btnExit`.
void okExitButtons(QDialog *dialog, QHBoxLayout *row, const QString &okName);
// The warehouses and the stock handlers, each list led by its "所有…" item.
ComboSource allWarehouses();
ComboSource allHandlers();
// A query page's panel without its keyword box, its views and lower
// grids named as the stock documents name them (rDjb …, cxGrid5, cxGrid6).
void nameQueryPanel(DocumentQueryPanel *panel);
// The panel's range := the current month up to today.
void thisMonth(DocumentQueryPanel *panel);
// Unit, specification and colour of the goods in a query list.
QList<GridColumn> goodsColumns();
// The advanced query of a stock document's saved list: a box per row beside
// its caption, then "确定(F5)" (btnOk) and "退出(Esc)"; the form is returned
// for a row a kind adds.
struct FilterRow {
    QWidget *caption;
    QComboBox *box;
};
QComboBox *filterBox(QDialog *dialog, const QString &name);
QGridLayout *filterDialog(QDialog *dialog, const QList<FilterRow> &rows);
// The warehouse boxes and the handler box filled, their "所有…" item chosen.
void fillFilter(QWidget *dialog, const QList<QComboBox *> &warehouses, QComboBox *handlers);
// The key of the current item; "" for a "所有…" item.
QString chosenKey(const QComboBox *combo);

}
