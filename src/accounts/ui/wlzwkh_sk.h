#pragma once
#include "accounts/ui/voucherdialog.h"

class QRadioButton;

// "选择付款方式": spread the receipt over the customer's open sales, or put
// it on the sale the operator stood on.
class TF_Wlzwkh_Skfs : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Wlzwkh_Skfs(QWidget *parent = nullptr);
    // Captions the one-sale choice and selects it.
    void setSale(const QString &number);
    bool automatic() const;
    QRadioButton *rZd, *rDj;
};

// "差额处理" of an automatic receipt: write the rest off or leave it owing.
// The choice of the last use stays selected, unless the write-off is not
// allowed this time.
class TF_Wlzwkh_Sk_Chae2 : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Wlzwkh_Sk_Chae2(QWidget *parent = nullptr);
    void setDifference(const Money &difference, bool writeOffAllowed);
    // A member's payment short of one sale: written off or left owing.
    void setDifference(const Money &difference) { setDifference(difference, true); }
    void FormActivate() override;
    // "yh" or "qk" once confirmed; empty when cancelled.
    QString mode() const { return m_mode; }
    QRadioButton *rYh, *rQk;

private:
    QString m_mode;
};

// "差额处理" of a receipt for one sale: from the advance, written off, or owing.
class TF_WlzwKh_Sk_Chae : public OneDocumentDifference {
    Q_OBJECT
public:
    explicit TF_WlzwKh_Sk_Chae(QWidget *parent = nullptr);
};

// "收款单(客户)": one receipt from one customer, spread over its open sales or
// put on one sale. For a member (the party of every sale) it takes the
// member's payment toward what the member owes, "收款单(会员)"; from the
// wholesale member accounts the payment is a top-up of the card, credited
// at the card type's factor.
class TF_WlzwKh_SK : public VoucherDialog {
    Q_OBJECT
public:
    explicit TF_WlzwKh_SK(QWidget *parent = nullptr);
    // Before setRequest: whose money the voucher takes.
    void setMember(bool member, bool cardFactor = false);
    bool save() override;

protected:
    PartyPayment::Party party() const override;
    bool cardFactor() const override { return m_cardFactor; }
    void openOpenItems() override;

private:
    bool m_member = false;
    bool m_cardFactor = false;
};
