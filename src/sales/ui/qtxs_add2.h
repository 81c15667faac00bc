#pragma once
#include "documents/ui/goodspicker.h"
#include "sales/ui/salelinedialog.h"

// "商品信息(商品销售)": a counter line at the counter price of the member,
// with the three questions of a sale line.
class TF_Qtxs_Sele : public SaleLineEntry<TF_Qtxs_Sele> {
    Q_OBJECT
public:
    explicit TF_Qtxs_Sele(QWidget *parent = nullptr);
};

// The same caption for changing a line; the price can always be changed here.
class TF_Qtxs_Modi : public SaleLineDialog {
    Q_OBJECT
public:
    explicit TF_Qtxs_Modi(QWidget *parent = nullptr);
    void FormActivate() override;

    // Changes one of the operator's counter rows through the dialog; true when
    // the row was written. The warehouse's stock is shown. returnMemberSn: a
    // row of that member's counter return, whose quantity is held against
    // what the member may bring back.
    static bool editRow(QWidget *parent, const QString &operatorName, qint64 id, const QString &goodsSn,
                        const QString &warehouseSn, const QString &returnMemberSn = QString());
};

// "添加商品(商品销售)": goods for the checkout, each staged at the member's
// counter price and the level's rate; "确定(F5)" hands them to the checkout.
// Opened for the checkout of a member: open(parent, request, memberSn, rate).
class TF_Qtxs_Add2 : public GoodsPickerEntry<TF_Qtxs_Add2> {
    Q_OBJECT
public:
    explicit TF_Qtxs_Add2(QWidget *parent = nullptr);
    // The member the goods are rung up for and the rate proposed for each.
    void prepare(const QString &memberSn, const Money &rate)
    {
        m_memberSn = memberSn;
        m_rate = rate;
    }

protected:
    // listCaption: the caption over the search and the goods tabs (none when empty).
    TF_Qtxs_Add2(const QString &objectName, const QString &caption, const QString &listCaption, QWidget *parent);
    const QString &memberSn() const { return m_memberSn; }
    // Goods for a return: they come back into stock, so neither an empty
    // stock nor the negative-stock and cost questions of a sale apply.
    bool m_returning = false;

    Documents::GoodsList::Order goodsOrder(Tab tab) const override;
    void pickGoods(const QString &goodsSn, const QilanGrid *grid) override;
    void editStaged(qint64 id, const QString &goodsSn, const Money &price, const Money &quantity) override;
    Documents::GoodsList::StagedRows stagedRows() const override;
    QString takeStagedRows() override;
    QString discardStagedRows() override;

private:
    QString m_memberSn;
    Money m_rate = Money::fromInt(1);
};
