#pragma once
#include "platform/ui/qilanform.h"

class PurchaseLinePanel;
class QilanGrid;
class QTabWidget;

// "商品信息(采购进货)": one goods line with its purchase history and the
// receipt supplier's quotes. By `gPickerMode`: "cgjh" writes a receipt draft
// line, "cgjh_add" stages a line in the goods picker, "3" shows a quote (and
// becomes "1", which writes nothing).
class TF_Cgjh_Sele : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Sele(QWidget *parent = nullptr);

    // Set by the opener: the receipt's number and warehouse; the quote price for mode "3".
    QString receiptNo;
    QString warehouseSn;
    QString quotePrice;

    void FormActivate() override;
    void FormClose() override;
    // Takes price and quantity of the history row of that receipt number;
    // false when the history has none.
    bool takeHistoryRow(const QString &number);

    PurchaseLinePanel *panel;
    QilanGrid *historyGrid;
    QilanGrid *quoteGrid;
    QTabWidget *tabs;

private:
    void save();
    void takeHistory();
    void takeQuote();
};

// "选择单据": finds a receipt number among the history rows of the line dialog.
class TF_Cgjh_Sele_Search : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Sele_Search(QWidget *parent = nullptr);
    void FormActivate() override;

private:
    void find();
    class QLineEdit *tdjh;
};
