#pragma once
#include "ui/qilanform.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStandardItemModel;
class QTabWidget;
class QWidget;
class QilanChart;
class QilanGrid;
class QueryModel;

// "单品分析": one goods item's sales this year, month and day against all
// goods and its class, and its sold quantity charted by day or by month.
class TF_Spxstj_Fx : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxstj_Fx(QWidget *parent = nullptr);

    // The goods analysed by the next opening.
    using QilanForm::open; // QDialog's own open() stays beside this one
    void open(const QString &goodsSn, const QString &goodsName);
    QString goods() const { return m_goods; }

    void FormActivate() override;
    void btnSearch1Click(); // day chart
    void btnSearch2Click(); // month chart
    void rYfxClick();

    QLabel *spmc;
    QTabWidget *cxPageControl;
    QilanGrid *cxGrid1View;
    QRadioButton *rRfx, *rYfx;
    QWidget *RzPanel_Fx1, *RzPanel_Fx2;
    QDateEdit *tdate11, *tdate12;
    QSpinBox *nian1, *yue1, *nian2, *yue2;
    QPushButton *btnSearch1, *btnSearch2, *btn_Exit;
    QilanChart *DBChart_Tjh;

private:
    QWidget *buildChartPage();
    void showDayChart();
    void draw(const QString &title, QueryModel *rows);

    QString m_goods;
    QStandardItemModel *m_table;
    QueryModel *m_points;
};
