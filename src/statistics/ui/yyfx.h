#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"
#include "statistics/businessanalysis.h"

#include <QHash>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QDateEdit;
class QLabel;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QilanChart;
class QilanGrid;
class QueryModel;

// "营业分析": the period summary in seven blocks with links into the detailed
// windows, and the daily and monthly analyses as grid or chart. Reads only.
class TF_Yyfx : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Yyfx(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Yyfx>(parent); }

    void FormActivate() override;

    void btnSearch1Click();
    void btnSearch11Click();
    void btnSearch2Click();
    void btnSearch3Click();
    void btnPrin1Click();
    void btnPrin2Click();
    void btnPrin3Click();
    void exportActive();
    // Opens the window behind a block link, after its menu right.
    void openLink(const QString &link);

    QString figure(const QString &label) const;
    QilanGrid *dailyGrid() const { return m_grid1; }
    QilanGrid *monthlyGrid() const { return m_grid2; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildSummaryTab();
    QHBoxLayout *buildHeading(QWidget *tab);
    QGridLayout *buildFigureBlocks(QWidget *tab);
    QWidget *buildDailyTab();
    QWidget *buildMonthlyTab();
    void showSummary(const BusinessAnalysis::Summary &s);
    void setText(const char *label, const QString &text);
    void pageChanged(int index);
    void rebuildChart(int tab);

    QTabWidget *m_page;
    QDateEdit *m_from1, *m_to1, *m_from2, *m_to2;
    QComboBox *m_warehouse, *m_content2, *m_content3;
    QSpinBox *m_year1, *m_month1, *m_year2, *m_month2;
    QRadioButton *m_chart2, *m_chart3;
    QStackedWidget *m_stack2, *m_stack3;
    QilanGrid *m_grid1, *m_grid2;
    QueryModel *m_daily, *m_monthly;
    QilanChart *m_chartDaily, *m_chartMonthly;
    QHash<QString, QLabel *> m_labels;
    bool m_loading = false;
    // The stock figures come in behind the rest of the summary.
    BusinessAnalysis::StockValuation m_stock;
    QTimer *m_stockPoll;
    void showStock();
};
