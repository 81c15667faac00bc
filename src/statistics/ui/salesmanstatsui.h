#pragma once
// What the two salesman statistics windows share: the salesman list, the
// party panel and the filter dialog, list prints.
#include "ui/gridmodel.h"
#include "ui/listprint.h"
#include "ui/qilanform.h"

#include <QDate>
#include <QFrame>
#include <QPair>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QilanGrid;
class QueryModel;

namespace SalesmanStatsUi {

// allText, then every employee with a name in id order, keyed by code.
void fillSalesmen(QComboBox *combo, const QString &allText);
// The item reading exactly `name`; the first item when there is none.
void selectSalesman(QComboBox *combo, const QString &name);
// The salesman's name chosen, "" for the first ("all") item.
QString chosenSalesman(const QComboBox *combo);

// Previews a list of the grid's rows with the (field, caption) columns under
// the grid's bands, the named fields summed, under "统计日期：from 至 to" and
// the printing time, the notes under the table. sortField, when given,
// orders the printed rows by that field.
void printList(QWidget *window, const QilanGrid *grid, const QString &title, const QDate &from, const QDate &to,
               const QList<QPair<QString, QString>> &columns, const QStringList &sums,
               const ListPrint::Notes &notes = {}, const QString &sortField = QString());

// A list with its drill-down below: the list, then the heading and its label,
// then the drill-down grid.
QWidget *withDetail(QWidget *parent, const char *name, QilanGrid *top, const QString &heading, QLabel *label,
                    QilanGrid *bottom);
// Previews the print of a listed document whose number starts with one of the
// prefixes; nothing for any other number.
void viewDocument(QWidget *window, const QString &number, const QStringList &prefixes);

// A grid with its own rows; `stretchField` takes the width left over.
QilanGrid *grid(QWidget *parent, const char *name, const QList<GridColumn> &columns, const QString &stretchField,
                QueryModel **model);

// "cxGrid11View": the goods lines of the document chosen in a document list.
QilanGrid *documentLinesGrid(QWidget *parent, QueryModel **model);
// The fields of a document list's row that name the document chosen.
struct DocumentFields {
    QString number, salesman, party;
};
// Names the document on the current row of `docs` in `label` (number,
// salesman and party) and fills `lines` through `open`; with no row chosen
// both are emptied. A payment or receipt has no lines: `open` empties them.
void showDocumentLines(QWidget *window, const QilanGrid *docs, const DocumentFields &fields, QLabel *label,
                       QueryModel *lines, const std::function<void(const QString &number)> &open);

}

// The customer or supplier list of a filter dialog, narrowed by what is typed
// in the dialog's box; a pick is reported with chosen().
class SalesmanPartyPanel : public QFrame {
    Q_OBJECT
public:
    enum class Party { Customer, Supplier };
    SalesmanPartyPanel(Party party, QWidget *parent);

    // Reads the parties not forbidden, in id order. Throws DbError.
    void reload();
    // Shows the rows whose code, name or initials hold the text.
    void popup(const QString &text);

    QilanGrid *list;
    QPushButton *btnOk2, *btnExit2;

signals:
    void chosen(const QString &sn, const QString &name);

private:
    void take();
    Party m_party;
    QueryModel *m_rows;
};

// The filter dialog of a salesman statistics window. It opens showing the
// filter in force and hands its choices back only when confirmed with
// "确定(F5)": a party picked and then left with Esc filters nothing.
class SalesmanFilterDialog : public QilanForm {
    Q_OBJECT
public:
    struct Filter {
        QString warehouse;  // name (sales) or code (purchases); "" for all
        QString kind;       // "" for "所有单据"
        QString partySn;
        QString partyName;
        int salesmanIndex = 0; // purchases: the item of the salesman list
    };

    SalesmanFilterDialog(SalesmanPartyPanel::Party party, QWidget *parent);

    // The filter the dialog shows when it next opens.
    void setFilter(const Filter &filter) { m_shown = filter; }
    // What the dialog shows now.
    Filter filter() const;
    // Opens showing `filter`; when confirmed, `filter` takes the choices and
    // the answer is true.
    bool ask(Filter &filter);
    void FormActivate() override;

    QComboBox *comCk, *comDj;
    QComboBox *comUser = nullptr; // purchases only
    QLineEdit *tParty;            // tKh or tGhs
    QPushButton *btnSearch, *btnOk, *btnExit;
    SalesmanPartyPanel *panel;

protected:
    void confirm() override;

private:
    void showParties();
    bool purchases() const;
    Filter m_shown;
    QString m_partySn;
};
