#pragma once
#include "platform/ui/qilanform.h"
#include "statistics/goodsstatistics.h"

class ClassTree;
class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QilanChart;
class QilanGrid;
class QueryModel;

// "商品销售统计": what was sold over a period, net of returns, as lines, per
// goods, per class and as a class chart. Reads only.
class TF_Spxstj : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxstj(QWidget *parent = nullptr);

    void FormActivate() override;
    void btnSearch1Click();
    void setChartValue();
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_ExportClick();

    // The criteria tab 1 searches with; the class chosen here belongs to
    // this tab alone.
    GoodsStatistics::SalesCriteria criteria1() const;
    QilanGrid *grid(int page) const;
    QilanChart *chart() const { return DBChart_Tjh; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadClasses();
    void chooseClass();

    bool m_activating = false;
    QString m_classCode1;
    QDateEdit *tdate11, *tdate12;
    QLineEdit *tName, *tsplb1;
    QComboBox *comCk;
    QTabWidget *cxTab1Pages;
    QilanGrid *cxGrid1View, *cxGrid2View, *cxGrid3View;
    QueryModel *m_lines, *m_goods, *m_classes;
    QilanChart *DBChart_Tjh;
    QRadioButton *rZxt, *rBzt;
    QFrame *RzPanel_GClass;
    ClassTree *DBTreeView;
};
