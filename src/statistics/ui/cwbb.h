#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"
#include "statistics/financialstatements.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QStandardItemModel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class QilanChart;
class QilanGrid;
class QueryModel;

// "财务报表管理": what each supplier is owed or owes with its documents, the
// operating table with the documents behind a row, the balance sheet at
// a day, and the income, expense, profit and expense-by-month charts. Reads
// only.
class TF_Cwbb : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Cwbb(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Cwbb>(parent); }

    void FormActivate() override;
    void FormClose() override;

    void btnSearch1Click();
    void btnCxClick();
    void btnSearch2Click();
    void btnSearch3Click();
    void btnSearch4Click();
    // The documents behind a row of the operating table.
    void dispList(int row);
    void btnPrinClick();
    void btnDyClick();
    // A click on a node of the chart tree.
    void showNode(QTreeWidgetItem *node);

    QilanGrid *summaryGrid() const { return m_grid11; }
    QilanGrid *detailGrid() const { return m_grid12; }
    QilanGrid *statementGrid() const { return m_grid21; }
    QilanGrid *statementDetailGrid() const { return m_grid22; }
    QilanGrid *balanceGrid() const { return m_grid2; }
    // Labels and values the charts show now.
    FinancialStatements::Point chartPoint(int i) const;
    int chartPoints() const { return int(m_chartRows.size()); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildAccountsTab();
    QWidget *buildStatementTab();
    QWidget *buildBalanceTab();
    QWidget *buildChartsTab();
    void pageChanged(int index);
    void showPie(bool income);
    void drawMonthly();
    static void fill(QStandardItemModel *model, const QList<FinancialStatements::Row> &rows);

    QTabWidget *m_page;
    QLineEdit *m_key;
    QLabel *m_party, *m_day;
    QDateEdit *m_from1, *m_to1, *m_from2, *m_to2, *m_day3;
    QComboBox *m_filter;
    QilanGrid *m_grid11, *m_grid12, *m_grid21, *m_grid22, *m_grid2;
    QStandardItemModel *m_statement, *m_balance;
    QueryModel *m_summary, *m_detail, *m_statementDetail;
    QList<FinancialStatements::Row> m_rows;
    QTreeWidget *m_tree;
    QilanChart *m_pie, *m_monthly;
    QWidget *m_monthPanel;
    QSpinBox *m_year1, *m_month1, *m_year2, *m_month2;
    QRadioButton *m_bars, *m_line;
    QList<FinancialStatements::Point> m_chartRows;
    QString m_chartTitle;
    bool m_loading = false;
};
