#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

class ClassTree;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QilanGrid;
class QueryModel;

// "库存商品期初建帐": goods not yet stocked in the chosen warehouse beside
// the goods stocked there, with entry and correction of the opening stock.
class TF_Qcjz : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Qcjz(QWidget *parent = nullptr);

    static void open(QWidget *parent) { Windows::run<TF_Qcjz>(parent); }
    void FormActivate() override;
    void FormClose() override;

    void seleGoods();     // re-opens the stock grid for the warehouse
    void cxPageChange();  // re-opens the goods grid of the active page
    void btnAddClick();
    void btnModiClick();
    void btnSearchClick();

    QilanGrid *goodsGrid() const; // of the active page
    QilanGrid *stockGrid() const { return m_stock; }
    QString warehouseSn() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QGroupBox *buildGoodsWithoutStock();
    QGroupBox *buildWarehouseStock();
    void connectActions();
    void showForm(const QString &flag, const QString &qty, const QString &cost, const QString &goodsSn,
                  const QString &name, const QString &unit);
    void filterGoods();
    void showClass(const QString &classSn);

    QLineEdit *m_key, *m_key2;
    QComboBox *m_warehouse;
    QTabWidget *m_pages;
    QilanGrid *m_goods1, *m_goods2, *m_classes, *m_stock;
    // The rows of those grids.
    QueryModel *m_goods1Rows, *m_goods2Rows, *m_classRows, *m_stockRows;
    ClassTree *m_tree;
    QString m_classSn;
    bool m_activating = false;
};

// The entry dialog: quantity and cost of one goods, new or corrected.
class TF_Qcjz_Add : public QilanForm {
    Q_OBJECT
public:
    struct Request {
        QString flag; // "1" new stock row, "2" correction
        QString goodsSn, name, unit;
        QString warehouseSn, warehouseName;
        QString quantity; // null: the box keeps its start
        QString cost;
    };
    explicit TF_Qcjz_Add(QWidget *parent = nullptr, const Request &request = Request());

    // True when the entry was saved.
    static bool open(QWidget *parent, const Request &request);

    QDoubleSpinBox *quantityBox() const { return m_qty; }
    QDoubleSpinBox *costBox() const { return m_cost; }
    bool saveValue();

private:
    Request m_request;
    QLabel *m_gsn, *m_gname, *m_dw, *m_ck;
    QDoubleSpinBox *m_qty, *m_cost;
};
