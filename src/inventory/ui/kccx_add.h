#pragma once
#include "ui/qilanform.h"

class GoodsClassTree;
class KccxSupplierPanel;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QilanGrid;
class QueryModel;

// "添加参考进货商品" / "添加参考退货商品": finds goods for the reference list
// the opener names (setTag: "jadd" or "tadd") by a replenishment rule, by
// goods text or stock alarm, or by supplier, and adds them one by one.
class TF_Kccx_Add : public QilanForm {
    Q_OBJECT
public:
    // Adds to the list of the tag: "jadd" purchase, "tadd" return.
    explicit TF_Kccx_Add(QWidget *parent = nullptr, const QString &tag = QString());

    static void open(QWidget *parent, const QString &tag);

    void FormActivate() override;
    void FormClose() override;

    void btnSearch1Click(); // the replenishment rule
    void btnSearch2Click(); // goods text or stock alarm
    void searchGhs();       // goods of the matching suppliers
    void addCurrent();      // the add buttons and a double click

    QRadioButton *rTj, *rSp, *rGhs;
    QStackedWidget *panels;
    QDateEdit *tdate1, *tdate2;
    QPushButton *btnMenu;
    QLineEdit *tsplb, *txssl, *tkcsl;
    QPushButton *btnSearch1, *btnAdd1;
    QLineEdit *tsp;
    QCheckBox *chkBj;
    QPushButton *btnSearch2, *btnAdd2;
    QLineEdit *tghs;
    QPushButton *btnSearch3, *btnAdd3;
    QilanGrid *cxGrid1View;
    QWidget *classPanel;
    GoodsClassTree *classTree;
    QPushButton *btnClassOK, *btnClassExit, *btnExit;
    KccxSupplierPanel *RzPanel_Ghs;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildRulePanel();
    QWidget *buildGoodsPanel();
    QWidget *buildSupplierPanel();
    void choosePanel(int index);
    // The sold quantity's caption and tip for what the search reads.
    enum SoldSource { PeriodSales, StockRowSales };
    void showSoldOf(SoldSource source);
    void chooseClass();
    void run(const std::function<void()> &search);
    QString flag() const; // "j" or "t"
    QString m_classSn;
    QString m_tag;
    QueryModel *m_found; // the goods the search found
};
