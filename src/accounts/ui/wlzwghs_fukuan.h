#pragma once
#include "accounts/ui/voucherdialog.h"

class QRadioButton;

// "选择付款方式": spread the payment over the supplier's open receipts, or put
// it on the receipt the operator stood on.
class TF_WlzwGhs_FK1 : public SpreadOrOneDocument {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_FK1(QWidget *parent = nullptr);
    // Opened for the receipt the operator stood on: the receipt the payment
    // goes on once confirmed, "" for a payment spread automatically, nothing
    // when cancelled.
    static std::optional<QString> open(QWidget *parent, const QString &receiptNo)
    {
        return ask<TF_WlzwGhs_FK1>(parent, receiptNo);
    }
    QRadioButton *const rFk;
};

// "差额处理" of an automatic payment: write the rest off or leave it owing.
class TF_WlzwGhs_Fukuan_Chae : public SpreadDifference {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_Fukuan_Chae(QWidget *parent = nullptr);
    // Opened on the rest left owing: "yh" or "qk" once confirmed, nothing
    // when cancelled.
    static std::optional<QString> open(QWidget *parent, const Money &rest, bool writeOffAllowed,
                                       const std::optional<Money> &writeOff = std::nullopt);
    void FormActivate() override;
    QRadioButton *const rHx;
};

// "差额处理" of a payment of one receipt: from the advance, written off, or owing.
class TF_Wlzwghs_Fukuan_Chae2 : public OneDocumentDifference {
    Q_OBJECT
public:
    explicit TF_Wlzwghs_Fukuan_Chae2(QWidget *parent = nullptr);
    static std::optional<QString> open(QWidget *parent, const Money &difference)
    {
        return ask<TF_Wlzwghs_Fukuan_Chae2>(parent, difference);
    }
};

// "付款单(供货商)": one payment to one supplier, spread over its open receipts
// or put on one receipt.
class TF_WlzwGhs_FuKuan : public VoucherDialog {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_FuKuan(QWidget *parent = nullptr);
    // The voucher opened for the request; true once it was saved.
    static bool open(QWidget *parent, const Request &request);
    bool save() override;

protected:
    void openOpenItems() override;
};
