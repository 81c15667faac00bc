#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"
#include "statistics/salesranking.h"

#include <functional>

class ClassTree;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QilanChart;
class QilanGrid;
class QueryModel;

// "商品销售排行": goods ranked by what sold over a period (all goods, within
// a class, one goods' customers, goods and customer pairs) and the slow
// movers, with charts, prints, exports and the purchase and return
// reference lists. Reads only; the reference dialog does the one write.
class TF_Spxsph : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxsph(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Spxsph>(parent); }

    void FormActivate() override;
    void FormClose() override;

    void btnSearch1Click();
    void btnSearch2Click();
    void btnSearch3Click();
    void btnSearch4Click();
    void btnSearch5Click();
    // F2: the search of the tab in sight.
    void searchActive();
    // Shows the goods panel narrowed to the key (code, mnemonic or name).
    void goodsFilter(const QString &key);
    // Takes the panel's goods into the tab in sight and searches.
    void btnOkClick();
    void setTab1Chart();
    void setTab4Chart();
    // "该商品客户消费排行": tab 4 for the goods of tab 1's current row.
    void btnRKhxfClick();
    // Puts the current goods of the ranking in sight on the purchase ("j")
    // or return ("t") reference list.
    void addJth(const QString &flag);
    void printActive();
    void exportActive();

    // Tab n (1..5) of the page control; tab 3 gives the grid of its sub-tab.
    QilanGrid *grid(int tab) const;
    SalesRanking::Criteria criteria(int tab) const;
    QilanChart *chart(int tab) const { return tab == 4 ? DBChart4 : DBChart_Tjh; }

protected:
    void confirm() override;
    void escape() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Tab {
        QDateEdit *from = nullptr, *to = nullptr;
        QLineEdit *key = nullptr;
        QComboBox *warehouse = nullptr;
        QilanGrid *grid = nullptr;
        QueryModel *model = nullptr;
    };
    QWidget *buildTab(int n, const char *keyCaption, bool withWarehouse);
    QWidget *buildBasicTab();
    QWidget *buildClassTab();
    QWidget *buildGoodsCustomersTab();
    QWidget *buildGoodsAndCustomerTab();
    QWidget *buildSlowMoversTab();
    void addButtonRow(QWidget *tab, int n, bool references);
    void addGridMenus();
    void connectActions();
    void buildGoodsPanel();
    // The goods panel's list, read when first needed after an opening.
    void readGoodsList();
    void resetTab(int n);
    void fitClassTree();
    void onPageChange(int index);
    void fill(int tab, const std::function<void(QueryModel &)> &read, QilanGrid *g = nullptr);
    // A ranking's first rows from the file, read on any thread.
    using RankingRead =
        std::function<SalesRanking::FirstRows(const SalesRanking::ListFile &, const std::atomic<bool> *cancel)>;
    void fillRanking(int tab, const RankingRead &read);
    QString periodText(int tab) const;

    bool m_initFlag = false;
    Tab m_tab[5];
    QTabWidget *cxPage, *cxPage1, *cxPage3, *cxPage4;
    QilanGrid *cxGrid31, *cxGrid32, *cxGrid33;
    QueryModel *m_model31, *m_model32, *m_model33;
    QLabel *m_goodsLabel[4];
    QilanChart *DBChart_Tjh, *DBChart4;
    QRadioButton *rZxt, *rBzt;
    QComboBox *comNr, *comNr4;
    ClassTree *DBTreeView;
    QSplitter *tab2Body;
    QFrame *RzPanel_Goods;
    QilanGrid *cxGridGoods;
    QueryModel *m_goods;
    // The goods whose customers the customer page searches when the ranking
    // switches to it ("客户消费"); empty on any other switch.
    QString m_customersOfGoods;
};
