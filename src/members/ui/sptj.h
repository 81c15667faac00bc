#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

class ClassTree;
class QAction;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QToolButton;
class QilanGrid;
class QueryModel;

// "商品调价": the goods by class, what every kind of customer pays for the
// goods at the cursor, its price adjustment, and the log of price changes.
class TF_Sptj : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Sptj(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Sptj>(parent); }
    void FormActivate() override;

    QTabWidget *cxPage;
    QWidget *cxTab1, *cxTab2;
    QLineEdit *tname, *tkey, *tgkey;
    ClassTree *DBTreeView;
    QilanGrid *cxGridView, *cxGrid1View, *cxGrid2View;
    QPushButton *btnTj, *btnExit, *btnSearch1, *btn_Prin, *btn_Export, *btn_Exit;
    QAction *btnTjjl, *btnTjsp, *btnJysp;
    QDateEdit *tdate11, *tdate12;
    QToolButton *btnMenu1;

    void adjustPrice();
    void showPriceTable();
    void searchLog();
    void printLog();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildGoodsPage();
    QGroupBox *buildClassBox(QWidget *page);
    QGroupBox *buildGoodsList(QWidget *page);
    QGroupBox *buildPriceTable(QWidget *page);
    QWidget *buildLogPage();
    void pageChanged(int index);
    void reloadGoods();
    void onlyFlagged(QAction *pressed, QAction *other, const char *field);
    void searchClass(const QString &text);

    QueryModel *m_goods, *m_log;
    // The goods the list goes to once its rest is in (it was not among
    // the first rows).
    QString m_locateWhenComplete;
    QStandardItemModel *m_prices;
    bool m_keepKey = false;
};
