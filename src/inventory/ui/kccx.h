#pragma once
#include "ui/qilanform.h"

class GoodsClassTree;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QTabWidget;
class QLineEdit;
class QPushButton;
class QilanGrid;
class QueryModel;

// "当前库存查询": the current stock per goods, in one warehouse or in all,
// with quantity, cost and value; opens the movement ledger of a goods.
class TF_Kccx : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Kccx(QWidget *parent = nullptr);

    // The stock query, under its own caption or under `caption` (the
    // business analysis opens it as "库存商品变动查询").
    static void open(QWidget *parent, const QString &caption = QString());

    void FormActivate() override;
    void FormClose() override;

    void btnCx1Click();     // the stock query with the chosen filters
    void btn_AllClick();    // every filter back to its start, then the query
    void btn_CkmxClick();   // the ledger of the current goods
    void btn_XgjjClick();
    void btn_CzClick();     // the supplier filter, whose result the list keeps
    // The split ("cf") or bundle ("kb") window started on the current goods.
    void openSplitBundle(const QString &mode);
    // The goods with the lowest id below its minimum stock, onto the
    // purchase reference list when the list shows it.
    void addAlarmGoods();
    void printStock();
    void exportStock();
    void chooseClass();     // "确定" of the class panel
    void btnSearch1Click(); // the period list
    void btnCkmx1Click();   // the ledger of the current goods of the period list
    void printPeriod();
    void exportPeriod();

    QComboBox *comCk;
    QLineEdit *tsplb, *tkey;
    QCheckBox *chk0, *chkJy;
    QPushButton *btnCx1, *btn_All, *btn_Ckmx, *btn_Xgjj, *btn_Cz, *btn_Cfkb, *btn_Jhck, *btn_Thck, *btn_Prin, *btn_Export, *btn_Exit;
    QWidget *classPanel;
    GoodsClassTree *classTree;
    QPushButton *btnClassOK, *btnClassExit;
    QilanGrid *cxGrid1View;

    QTabWidget *cxPage;
    QDateEdit *tdate1, *tdate2;
    QLineEdit *tName;
    QPushButton *btnMenu, *btnSearch1, *btnCkmx1, *btnPrin2, *btnExport2, *btnExit2;
    QilanGrid *cxGrid2View;

    QLineEdit *tlb, *tbm;
    QTabWidget *classPages;
    GoodsClassTree *DBTreeView1;
    QilanGrid *classHistory;
    QCheckBox *chkDisp;
    QilanGrid *cxGrid3View;
    void setGoodsValue();              // reloads the goods of page 3
    void filterGoodsByClass(const QString &classSn);
    void findClass();                  // the class whose initials or name start with tlb

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void resetFilters();
    void buildStockGrid();
    void buildStockMenu();
    void buildStockPage();
    void buildPeriodPage(QWidget *page);
    void connectActions();
    void buildGoodsPage(QWidget *page);
    void openLedger(const QilanGrid *grid);
    // "1" while the window resets its own controls, so a reset queries once.
    QString gStockQueryResetting = QStringLiteral("0");
    QString m_classSn;
    QueryModel *m_stock;   // the stock list
    QueryModel *m_period;  // the period list
    QueryModel *m_goods;   // the goods page
    QueryModel *m_classes; // the goods page's class history
};
