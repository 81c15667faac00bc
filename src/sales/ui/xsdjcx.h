#pragma once
#include "sales/ui/queryshow.h"
#include "ui/qilanform.h"
#include "sales/salesquery.h"

#include <QPointer>
#include <functional>

class QComboBox;
class QRadioButton;
class QueryModel;
class QilanChart;

// The sales of a period in the three table views of the sales query:
// documents with the lines of the current one (a sale returned whole shows
// its type in red), goods summed with the sale lines of the current goods,
// and every sale line with its profit.
class SalesQueryPanel : public SalesDocsPanel {
    Q_OBJECT
public:
    explicit SalesQueryPanel(QWidget *parent = nullptr);
};

// "销售单据查询": the sales of a period in four views (the three lists and a
// chart of sales per day), the preview and print of one sale, list prints
// and exports, and a whole sale or one of its lines taken into a customer
// return.
class TF_Xsdjcx : public QilanForm {
    Q_OBJECT
public:
    struct Opening {
        QString key; // the opener's customer text
        // The customer return that picks a sale here: the sale or line
        // chosen goes into it and the query closes. None: into a new return.
        class TF_Xsth *intoReturn = nullptr;
    };
    explicit TF_Xsdjcx(QWidget *parent = nullptr);
    // The query for one opening, started from `opening` (the menu's: the
    // defaults).
    static void open(QWidget *parent, const Opening &opening);
    static void open(QWidget *parent);

    void FormActivate() override;

    void search();          // "查询(F2)"
    bool chartShown() const;
    // The chart's rows: the whole shop's quantity and amount per day come at
    // once, its profit from a worker after them.
    QueryModel *chartRows() const { return m_chart; }
    bool chartComplete() const;
    void showChart(bool on);
    void drawChart();
    void chartOfGoods(const QString &goodsSn, const QString &goodsName);
    void previewSale(bool direct); // "查看单据" / "打印单据内容(&Z)"
    void returnWhole();     // "整单退货"
    void returnLine();      // one line of the current sale
    void detailedSearch();  // "详细查找"

    SalesQueryPanel *panel;
    QRadioButton *rTjt, *rQxt, *rZxt;
    QComboBox *comNr;
    QLineEdit *tTjtKey;
    QilanChart *DBChart_Tjh;
    QWidget *chartPage;
    QilanGrid *goodsGrid;  // the goods panel of the chart
    QWidget *goodsPanel;
    QPushButton *btn_ChaKan, *btn_ChaZhao, *btn_Prin, *btn_Zdth, *btn_Export, *btn_Exit;
    // The chart's points as drawn: day labels and values.
    QStringList chartLabels() const { return m_labels; }
    QVector<double> chartValues() const { return m_values; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildChartPage();
    // Reads the chart's rows with `open`, then draws them.
    void readChart(const std::function<void()> &open);
    // Draws the figure chosen from the chart's rows; `always` false draws
    // only when what the chart shows changed.
    void fillChart(bool always = true);
    void takeIntoReturn(const std::function<QString(class TF_Xsth *)> &take, bool line);

    QString m_key;
    QPointer<TF_Xsth> m_intoReturn;
    QueryModel *m_goods;
    QueryModel *m_chart;
    // The chart's goods list is read when its panel first shows.
    bool m_goodsRead = false;
    void readGoods();
    QStringList m_labels;
    QVector<double> m_values;
    bool m_waitShown = false;
};
