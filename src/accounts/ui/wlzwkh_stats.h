#pragma once
#include <QDate>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class QilanGrid;
class QueryModel;

// One statistics tab of the customer accounts window: customer key, period,
// search, a grid with its footer, print, export and exit. The window makes
// one for the account summary (tab 4), the receipts (tab 5) and the event
// trail (tab 7); `n` is the tab's number in the widget names (tKhName4,
// tdate41, btnSearch4, cxGrid4, btn_Prin4, ...).
class CustomerStatsPage : public QWidget {
    Q_OBJECT
public:
    enum Kind { Accounts, Receipts, Events };
    CustomerStatsPage(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setPeriod(const QDate &from, const QDate &to);
    void search();          // btnSearch<n>Click
    void applyOwingFilter(); // chkQkClick (accounts only)
    void print();
    void exportGrid();
    // The list emptied, as the window closes.
    void closeList();

    QLineEdit *tKhName;
    QToolButton *btnKhSele; // shows the window's customer panel
    QDateEdit *tdateFrom, *tdateTo;
    QPushButton *btnSearch, *btnPrin, *btnExport, *btnExit;
    QPushButton *btnXsmx = nullptr, *btnThmx = nullptr, *btnHkmx = nullptr; // accounts only
    QCheckBox *chkQk = nullptr;                                              // accounts only
    QilanGrid *grid;

signals:
    // "查看单据" on a receipts or events row.
    void viewAsked(const QString &number);
    // The key box was typed into or its picker button pressed.
    void pickAsked(QLineEdit *box, bool typed);

private:
    void buildGrid();
    Kind m_kind;
    QueryModel *m_list;
};
