#pragma once
#include "accounts/customerconsumption.h"
#include "ui/datemenuui.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QilanChart;
class QilanGrid;
class QueryModel;

// Tab 6 of the customer accounts window, "客户消费分析": consumption by
// customer type and by region, as a table with the customers of the current
// group or as a bar chart, and the customers without business for a number
// of days with their lines. Print and export act on the active sub-tab.
class CustomerAnalysisPage : public QWidget {
    Q_OBJECT
public:
    explicit CustomerAnalysisPage(QWidget *parent = nullptr);

    enum SubTab { ByType, ByRegion, Lost };
    SubTab subTab() const;
    void setSubTab(SubTab t);

    // One of the two grouping sub-tabs.
    struct GroupView {
        CustomerConsumption::Grouping grouping;
        QComboBox *group = nullptr;  // comKhtype61 / comZone, "所有类型" / "所有地区" first
        PeriodPickers period;
        QPushButton *search = nullptr;
        QRadioButton *table = nullptr, *chart = nullptr;
        QComboBox *value = nullptr;  // comNr61 / comNr62
        QStackedWidget *panels = nullptr;
        QilanGrid *groups = nullptr, *customers = nullptr;
        // Each grouping keeps its own customers, so that going back to the
        // other sub-tab still shows the customers of the group chosen there.
        QueryModel *groupRows = nullptr, *customerRows = nullptr;
        QLabel *caption = nullptr;   // lkhxx / lKhZone
        QilanChart *drawing = nullptr;
    };
    GroupView byType, byRegion;

    // Entering the tab: this month on the by-type pickers, the type list
    // re-read, the first sub-tab with its table, searched.
    void prepare();
    void search(GroupView &v);          // btnSearch61Click / btnSearch62Click
    void showCustomers(GroupView &v);   // setKhLx / setKhZone
    void drawChart(GroupView &v);       // setKhChartValue / setKhChartValue2
    void btnSearch63Click();
    void setKhList();
    void btn_Prin6Click();
    void btn_Export6Click();
    // Every list emptied, as the window closes.
    void closeLists();

    QTabWidget *cxPage6;
    QWidget *cxTab61, *cxTab62, *cxTab63;
    QSpinBox *tlsts;
    QilanGrid *lostGrid, *lostLines;
    QLabel *lMsg;
    QPushButton *btn_Prin6, *btn_Export6, *btnExit;

protected:
    // Enter in the days box runs its search.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildGroupTab(GroupView &v, int n);
    QWidget *buildLostTab();
    void fillGroupList(GroupView &v);
    void subTabChanged(int index);

    QueryModel *m_lost, *m_lostLines;
    int m_lostDays = 60; // of the last search, for its lines and print
};
