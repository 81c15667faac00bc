#pragma once
#include "accounts/customerstatistics.h"

#include <QDate>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QilanChart;
class QilanGrid;
class QueryModel;

// The goods a customer bought (tab 2 "客户消费情况表") or returned (tab 3
// "客户退货情况表") of the customer accounts window: a summary per goods
// with the lines of the goods chosen, a flow of movement lines and, for
// purchases only, a chart of the monthly sales. One class for both tabs;
// the widget names carry the tab's number where the two differ (tKhName2,
// tdate21, btnSearch2, btn_Prin1 on tab 2; tKhName3, tdate31, btnSearch3,
// btn_Prin3 on tab 3).
class CustomerGoodsPage : public QWidget {
    Q_OBJECT
public:
    using Side = CustomerStatistics::GoodsSide;
    enum View { Summary, Flow, Chart };
    enum Jump { SalesJump, ReturnsJump, ReceiptsJump };

    explicit CustomerGoodsPage(Side side, QWidget *parent = nullptr);

    Side side() const { return m_side; }
    View view() const;
    // Ticks the view's radio button, shows its panel and searches.
    void setView(View v);
    // What a fresh visit of the tab shows: this month, the default
    // customer, the summary, searched.
    void reset();
    void setPeriod(const QDate &from, const QDate &to);
    // btnSearch2Click / btnSearch3Click: the ticked view's list; an empty
    // key box takes the default customer's name first.
    void search();
    // The movement lines of the summary's current goods.
    void setGoodsList();
    // The monthly chart drawn again as bars or a line of the chosen value.
    void setChartValue();
    // "高级查询": refused without a customer; a confirmed goods text narrows
    // the summary or the flow in sight until the next search.
    void advancedQuery();
    void applyGoodsKeyword(const QString &text);
    // Every list emptied, as the window closes.
    void closeLists();
    void print();
    void exportGrid();
    // The list grid of the ticked view; none on the chart.
    QilanGrid *listToHandOut();
    QilanGrid *visibleGrid() const;

    QLineEdit *tKhName;
    QToolButton *btnKhSele;
    QDateEdit *tdateFrom, *tdateTo;
    QToolButton *btnMenu;
    QPushButton *btnSearch, *btnGjcx, *btnPrin, *btnExport, *btnExit;
    QRadioButton *rHzb, *rLsb, *rTjt = nullptr;
    QilanGrid *summaryGrid, *linesGrid, *flowGrid;
    QLabel *gname;
    QilanChart *DBChart_Tjh = nullptr;
    QRadioButton *rZxt = nullptr, *rQxt = nullptr;
    QComboBox *comNr = nullptr;

signals:
    // The right-click menu's "销售明细", "退货明细", "回款明细" with this tab's
    // period and key box.
    void jumpAsked(CustomerGoodsPage::Jump jump);
    // The key box was typed into or its picker button pressed.
    void pickAsked(QLineEdit *box, bool typed);

private:
    QWidget *buildSummaryPanel();
    QWidget *buildChartPanel();
    void buildGrids();
    void addPeriodPresets();
    CustomerStatistics::Filter currentFilter();

    Side m_side;
    QueryModel *m_summary, *m_lines, *m_flow, *m_monthly;
    QStackedWidget *m_views;
    CustomerStatistics::Filter m_searched; // the conditions of the last search
};
