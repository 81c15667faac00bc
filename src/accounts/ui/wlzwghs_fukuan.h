#pragma once
#include "accounts/ui/voucherdialog.h"

class QRadioButton;

// "选择付款方式": spread the payment over the supplier's open receipts, or put
// it on the receipt the operator stood on.
class TF_WlzwGhs_FK1 : public QilanForm {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_FK1(QWidget *parent = nullptr);
    void setReceipt(const QString &number);
    void FormActivate() override;
    bool automatic() const;
    QRadioButton *rZd, *rFk;
};

// "差额处理" of an automatic payment: write the rest off or leave it owing.
class TF_WlzwGhs_Fukuan_Chae : public QilanForm {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_Fukuan_Chae(QWidget *parent = nullptr);
    void setDifference(const Money &rest, bool writeOffAllowed);
    void FormActivate() override;
    // "yh" or "qk" once confirmed; empty when cancelled.
    QString mode() const { return m_mode; }
    QRadioButton *rHx, *rQk;

private:
    QString m_mode;
};

// "差额处理" of a payment of one receipt: from the advance, written off, or owing.
class TF_Wlzwghs_Fukuan_Chae2 : public OneDocumentDifference {
    Q_OBJECT
public:
    explicit TF_Wlzwghs_Fukuan_Chae2(QWidget *parent = nullptr);
};

// "付款单(供货商)": one payment to one supplier, spread over its open receipts
// or put on one receipt.
class TF_WlzwGhs_FuKuan : public VoucherDialog {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_FuKuan(QWidget *parent = nullptr);
    bool save() override;

protected:
    void openOpenItems() override;
};
