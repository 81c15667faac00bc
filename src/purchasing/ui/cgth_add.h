#pragma once
#include "core/money.h"
#include "platform/ui/qilanform.h"

#include <functional>

class ClassTree;
class PurchaseLinePanel;
class QLabel;
class QLineEdit;
class QTabWidget;
class QilanGrid;

// Price and quantity of one return line: the goods shown read-only, the
// return price and the quantity. A zero quantity is refused.
class ReturnLineEditor : public QilanForm {
    Q_OBJECT
public:
    explicit ReturnLineEditor(QWidget *parent = nullptr);
    void setLine(const QString &goodsSn, const Money &price, const Money &quantity);
    // Stores the values; "" or the refusal, which keeps the dialog open.
    std::function<QString(const Money &price, const Money &quantity)> onSave;

    PurchaseLinePanel *panel;

private:
    void saveLine();
};

// "增加商品(采购退货)": goods of the return's supplier (or every enabled
// goods) picked into a chosen list that becomes the lines of the return.
class TF_Cgth_Add : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Cgth_Add(QWidget *parent = nullptr);
    QString returnNo; // set by the return form before it opens the picker

    void FormActivate() override;
    void FormClose() override;
    void addCurrent();  // "加入所选商品" (F8)
    void takeList();    // "确定(F5)"
    void modifyChosen();
    void deleteChosen();
    void deleteAll();

    QLineEdit *tkey;
    QTabWidget *tabs;
    QilanGrid *goodsGrid, *classGoodsGrid, *chosenGrid;
    ClassTree *classTree;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void openClassGoods();
    void reloadChosen();
    QilanGrid *shownGoods() const;
    bool m_taken = false;
};

// "商品信息(采购退货)": one goods with a return price and quantity, its
// purchase history and the supplier's quotes.
class TF_Cgth_Sele : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Cgth_Sele(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void addRow(); // "确定(F5)"
    // Takes price and quantity of the first history line of that receipt;
    // false when the history has none (the receipt-number lookup calls it
    // under the opener tag "th").
    bool takeHistoryRow(const QString &receiptNo);

    PurchaseLinePanel *panel;
    QTabWidget *tabs;
    QilanGrid *historyGrid, *quoteGrid;

private:
    void copyHistoryRow();
};
