#pragma once
#include "purchasing/ui/purchaselines.h"

class QLineEdit;

// "商品信息(采购进货)": one purchase line with the goods' purchase history
// and the receipt supplier's quotes. What "确定(F5)" writes is the opener's:
// a receipt line, a staged picker row, or nothing for a quote only shown.
class TF_Cgjh_Sele : public LineDialogEntry<TF_Cgjh_Sele, PurchaseLineDialog> {
    Q_OBJECT
public:
    explicit TF_Cgjh_Sele(QWidget *parent = nullptr);
};

// "选择单据": finds a receipt number in the purchase history of the line
// dialog that opened it and takes that row's price and quantity.
class TF_Cgjh_Sele_Search : public QilanForm {
    Q_OBJECT
public:
    // Finds in the history of `dialog` (the line dialog that opens it); true
    // when a row's price and quantity went into it.
    static bool open(LineDialog *dialog);
    explicit TF_Cgjh_Sele_Search(QWidget *parent = nullptr, LineDialog *dialog = nullptr);
    void FormActivate() override;

    QLineEdit *tdjh;

private:
    void find();
    LineDialog *m_dialog = nullptr;
};
