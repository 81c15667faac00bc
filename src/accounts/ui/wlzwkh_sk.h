#pragma once
#include "accounts/ui/voucherdialog.h"

class QRadioButton;

// "选择付款方式": spread the receipt over the customer's open sales, or put
// it on the sale the operator stood on.
class TF_Wlzwkh_Skfs : public SpreadOrOneDocument {
    Q_OBJECT
public:
    explicit TF_Wlzwkh_Skfs(QWidget *parent = nullptr);
    // Opened for the sale the operator stood on: the sale the receipt goes
    // on once confirmed, "" for a receipt spread automatically, nothing when
    // cancelled.
    static std::optional<QString> open(QWidget *parent, const QString &saleNo) { return ask<TF_Wlzwkh_Skfs>(parent, saleNo); }
    QRadioButton *const rDj;
};

// "差额处理" of an automatic receipt: write the rest off or leave it owing.
// The choice of the last use stays selected, unless the write-off is not
// allowed this time.
class TF_Wlzwkh_Sk_Chae2 : public SpreadDifference {
    Q_OBJECT
public:
    explicit TF_Wlzwkh_Sk_Chae2(QWidget *parent = nullptr);
    // Opened on the rest left owing: "yh" or "qk" once confirmed, nothing
    // when cancelled.
    static std::optional<QString> open(QWidget *parent, const Money &difference, bool writeOffAllowed,
                                       const std::optional<Money> &writeOff = std::nullopt);
    // A member's payment short of one sale: written off or left owing.
    static std::optional<QString> open(QWidget *parent, const Money &difference)
    {
        return open(parent, difference, true);
    }
    // What the dialog keeps from one use to the next, for the rest of the
    // run: whether the write-off was the choice it closed on.
    struct Kept {
        bool writeOff = false;
    };
    static Kept &kept();
    QRadioButton *const rYh;
};

// "差额处理" of a receipt for one sale: from the advance, written off, or owing.
class TF_WlzwKh_Sk_Chae : public OneDocumentDifference {
    Q_OBJECT
public:
    explicit TF_WlzwKh_Sk_Chae(QWidget *parent = nullptr);
    static std::optional<QString> open(QWidget *parent, const Money &difference)
    {
        return ask<TF_WlzwKh_Sk_Chae>(parent, difference);
    }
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
    // What the receipt is opened for; `member`: the party is a member, and
    // `cardFactor`: the money goes on the card at its card type's factor.
    struct Request : VoucherDialog::Request {
        bool member = false;
        bool cardFactor = false;
    };
    // The voucher opened for the request; true once it was saved.
    static bool open(QWidget *parent, const Request &request);
    bool save() override;

protected:
    PartyPayment::Party party() const override;
    bool cardFactor() const override { return m_cardFactor; }
    void openOpenItems() override;

private:
    void setMember(bool member, bool cardFactor);
    bool m_member = false;
    bool m_cardFactor = false;
};
