#pragma once
#include "statistics/salesmanstats.h"
#include "statistics/ui/salesmanstatsui.h"
#include "ui/windowentry.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QTabWidget;
class QWidget;
class QilanChart;
class QilanGrid;
class QueryModel;

// "查询": the warehouse, the document kind and a customer for the documents
// and lines of the salesman sales statistics.
class TF_Ywyxstj_Cx : public SalesmanFilterDialog {
    Q_OBJECT
public:
    explicit TF_Ywyxstj_Cx(QWidget *parent = nullptr)
        : SalesmanFilterDialog(SalesmanPartyPanel::Party::Customer, parent)
    {
    }
};

// "业务员销售统计": what each salesman sold, took back and collected over a
// period, per document, per goods and per line, and his performance with the
// commission on the collected money. Opened from the salesman view on the
// salesman's name. Reads only.
class TF_Ywyxstj : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Ywyxstj(QWidget *parent = nullptr);
    // Opened on a salesman (the salesman view) or on everyone (the menu).
    static void open(QWidget *parent, const QString &salesman = QString())
    {
        Windows::Opening<TF_Ywyxstj> w(parent);
        w->setSalesman(salesman);
        w.run();
    }
    // The salesman the opening starts on (by name; empty: the window's own
    // default).
    void setSalesman(const QString &name) { m_salesman = name; }
    QString salesman() const { return m_salesman; }

    void FormActivate() override;
    void btnSearch1Click();     // the list of the inner page shown
    void btnSearch2Click();     // the performance table or chart
    void btn_Search1Click();    // the filter dialog
    void btn_ChaKanClick();
    void btn_Chakan2Click();
    void btn_PrinClick();
    void btn_Prin2Click();
    void btn_ExportClick();

    // The filter of tab 1 in force.
    SalesmanSalesStats::Criteria criteria() const;
    TF_Ywyxstj_Cx *filterDialog();

    QTabWidget *cxTab, *cxTab1Pages;
    QDateEdit *tdate1, *tdate2, *tdate3, *tdate4;
    QComboBox *comUser, *comUser1;
    QilanGrid *cxGrid1View, *cxGrid11View, *cxGrid2View, *cxGrid21View, *cxGrid3View, *cxGrid4View, *cxGrid5View;
    QLabel *Label4, *spxsmx, *ywmx;
    QRadioButton *rBg, *rTb;
    QWidget *RzPanel_Bg, *RzPanel_Tx;
    QilanChart *DBChart_Tjh;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildDetailTab();
    void buildDocumentGrids(QWidget *tab1);
    void buildGoodsGrids(QWidget *tab1);
    QWidget *buildPerformanceTab();
    void buildPerformanceGrids(QWidget *tab2);
    void connectActions();
    void setYwyDetailList();
    void setYwyDetailList2();
    void setYwyDetailList3();
    void setChartValue();
    void enterPerformance();
    void showView();
    QilanGrid *shownGrid() const;

    bool m_activating = false;
    SalesmanFilterDialog::Filter m_chosen; // the filter dialog's choices in force
    QueryModel *m_docs, *m_docLines, *m_goods, *m_goodsLines, *m_lines, *m_performance, *m_customers;
    TF_Ywyxstj_Cx *m_filter = nullptr;
    QString m_salesman;
};
