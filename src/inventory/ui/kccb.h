#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QilanChart;
class QilanGrid;
class QueryModel;

// "库存成本统计": stock quantity and value per month with the month's
// purchases, sales and profit, as a table and as a bar chart.
class TF_Kccb : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Kccb(QWidget *parent = nullptr);

    static void open(QWidget *parent) { Windows::run<TF_Kccb>(parent); }

    void FormActivate() override;
    void FormClose() override;
    void btnSearch1Click();
    void btnPrin1Click();
    QilanChart *chart() const { return DBChart_Kccbtj; }
    // The months the chart page shows.
    const QueryModel *chartRows() const { return m_chart; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildPages();
    void setChartValue();
    QString fromKey() const;
    QString toKey() const;

    bool m_activating = false;
    QueryModel *m_table;
    QueryModel *m_chart;
    QSpinBox *nian1;
    QSpinBox *yue1;
    QSpinBox *nian2;
    QSpinBox *yue2;
    QComboBox *comCk;
    QPushButton *btnSearch1;
    QPushButton *btnPrin1;
    QPushButton *btnExport1;
    QPushButton *btnExit1;
    QTabWidget *cxPage;
    QWidget *cxTab1;
    QWidget *cxTab2;
    QilanGrid *cxGrid1;
    QilanChart *DBChart_Kccbtj;
};
