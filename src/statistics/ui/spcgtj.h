#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"
#include "statistics/goodspurchasestats.h"
#include "statistics/ui/goodsstatsui.h"

class KccxSupplierPanel;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTabWidget;
class QilanGrid;

// "查找" of the goods purchase statistics: warehouse, document kind, handler
// and supplier for the next search. A supplier picked from the list counts
// by its code; text typed and not picked is matched as a keyword.
class TF_Spcgtj_Cx : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spcgtj_Cx(QWidget *parent = nullptr);

    void FormActivate() override;
    // What was chosen, "all" choices left empty; read after "确定(F5)".
    GoodsPurchaseStats::Find choice() const;

    QComboBox *comCk, *comDj, *comUser;
    QLineEdit *tGhs;
    KccxSupplierPanel *RzPanel_Ghs;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_pickedSupplier;
};

// "商品采购统计": what was bought over a period, net of returns, as lines,
// per goods, per class and as a class chart. Reads only.
class TF_Spcgtj : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spcgtj(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Spcgtj>(parent); }

    void FormActivate() override;
    void btnSearch1Click();
    void setChartValue();
    void btn_Search1Click();
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_ExportClick();

    // What the next search reads; the find choices last for that one search.
    GoodsPurchaseStats::Criteria criteria() const;
    const GoodsPurchaseStats::Find &pendingFind() const { return m_find; }
    QilanGrid *grid(int page) const;
    QilanChart *chart() const { return m_chart.chart; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildGrids();

    bool m_activating = false;
    QString m_classCode;
    GoodsPurchaseStats::Find m_find;
    TF_Spcgtj_Cx *m_findDialog = nullptr;
    QDateEdit *tdate1, *tdate2;
    QLineEdit *tName, *tsplb;
    QTabWidget *m_pages;
    QilanGrid *cxGrid1View, *cxGrid2View, *cxGrid3View;
    GoodsStatsUi::StatModels m_models;
    GoodsStatsUi::ClassChartPage m_chart;
    GoodsClassPanel *RzPanel_GClass;
};
