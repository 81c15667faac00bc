#pragma once
#include "statistics/salesmanstats.h"
#include "statistics/ui/salesmanstatsui.h"
#include "ui/windowentry.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QTabWidget;
class QilanGrid;
class QueryModel;

// "查找": warehouse, document kind, salesman and a supplier for the salesman
// purchase statistics.
class TF_Ywycgtj_Cx : public SalesmanFilterDialog {
    Q_OBJECT
public:
    explicit TF_Ywycgtj_Cx(QWidget *parent = nullptr)
        : SalesmanFilterDialog(SalesmanPartyPanel::Party::Supplier, parent)
    {
    }
};

// "业务员采购统计": the purchase receipts, returns and supplier payments of a
// period for one salesman or all, their goods lines and a summary per goods.
// Opened from the salesman view on the salesman's name. Reads only.
class TF_Ywycgtj : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Ywycgtj(QWidget *parent = nullptr);
    // Opened on a salesman (the salesman view) or on everyone (the menu).
    static void open(QWidget *parent, const QString &salesman = QString())
    {
        Windows::Opening<TF_Ywycgtj> w(parent);
        w->setSalesman(salesman);
        w.run();
    }
    // The salesman the opening starts on (by name; empty: the window's own
    // default).
    void setSalesman(const QString &name) { m_salesman = name; }
    QString salesman() const { return m_salesman; }

    void FormActivate() override;
    void btnSearch1Click(); // the list of the tab shown
    void btn_Search1Click(); // the filter dialog
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_ExportClick();

    SalesmanPurchaseStats::Criteria criteria() const;
    TF_Ywycgtj_Cx *filterDialog();

    QTabWidget *cxPage;
    QDateEdit *tdate1, *tdate2;
    QComboBox *comUser;
    QilanGrid *cxGrid1View, *cxGrid11View, *cxGrid2View, *cxGrid3View;
    QLabel *Label4;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildGrids();
    void buildPages();
    void setYwyDetailList();
    QilanGrid *shownGrid() const;

    bool m_activating = false;
    SalesmanFilterDialog::Filter m_chosen; // the filter dialog's choices in force
    QueryModel *m_docs, *m_docLines, *m_lines, *m_goods;
    TF_Ywycgtj_Cx *m_filter = nullptr;
    QString m_salesman;
};
