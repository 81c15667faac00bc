#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"
#include "statistics/goodsstatistics.h"
#include "statistics/ui/goodsstatsui.h"
#include "statistics/ui/spxstj_cx.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTabWidget;
class QilanGrid;
class SpxstjMemberPage;
class SpxstjSupplierPage;
class TF_Spxstj_Fx;

// "商品销售统计": what was sold over a period, net of returns, as lines, per
// goods, per class and as a class chart; purchases against sales per
// supplier; what members bought. Reads only.
class TF_Spxstj : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxstj(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Spxstj>(parent); }

    void FormActivate() override;
    void btnSearch1Click();
    void setChartValue();
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_ExportClick();
    // "过滤": the filter dialog, then the tab 1 search when confirmed.
    void btn_Search1Click();
    // "单品分析" on the goods of the tab 1 list in sight.
    void btn_FxClick();
    void analyse(const QString &goods, const QString &name);

    // The criteria tab 1 searches with; the class chosen here belongs to
    // this tab alone.
    GoodsStatistics::SalesCriteria criteria1() const;
    QilanGrid *grid(int page) const;
    QilanChart *chart() const { return m_chart.chart; }
    SpxstjSupplierPage *supplierPage() const { return m_suppliers; }
    SpxstjMemberPage *memberPage() const { return m_members; }
    TF_Spxstj_Cx::Filter filter() const { return m_filter; }
    TF_Spxstj_Cx *filterDialog() const { return m_filterDialog; }
    TF_Spxstj_Fx *analysis() const { return m_analysis; }

protected:
    void confirm() override;
    void escape() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildGoodsGrids();
    QWidget *buildPages();
    void connectActions();
    bool refusedOnChart() const;
    void chooseClass(const QString &code, const QString &name);
    void showClasses();
    void tabChanged(int tab);

    bool m_activating = false;
    QString m_classCode1;
    // Only a confirmed filter dialog changes it; each opening of the window
    // starts without one.
    TF_Spxstj_Cx::Filter m_filter;
    TF_Spxstj_Cx *m_filterDialog = nullptr;
    TF_Spxstj_Fx *m_analysis = nullptr;
    QTabWidget *cxPageControl;
    SpxstjSupplierPage *m_suppliers;
    SpxstjMemberPage *m_members;
    QDateEdit *tdate11, *tdate12;
    QLineEdit *tName, *tsplb1;
    QComboBox *comCk;
    QTabWidget *cxTab1Pages;
    QilanGrid *cxGrid1View, *cxGrid2View, *cxGrid3View;
    GoodsStatsUi::StatModels m_models;
    GoodsStatsUi::ClassChartPage m_chart;
    GoodsClassPanel *RzPanel_GClass;
};
