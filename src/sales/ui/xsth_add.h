#pragma once
#include "documents/ui/goodspicker.h"

// "增加商品(销售退货)": goods for the customer return in entry, among those
// ever sold (to its customer only, when the setting says so) that have a
// stock row in the return's warehouse. Each is staged through
// "商品信息(显示退货)" at the member's discount; "确定(F5)" takes the
// operator's staged rows into the return.
// Opened for one return with the member's class discount: open(parent, request, rate).
class TF_Xsth_Add : public GoodsPickerEntry<TF_Xsth_Add> {
    Q_OBJECT
public:
    explicit TF_Xsth_Add(QWidget *parent = nullptr);
    // The rate proposed for each goods: the return's member's class discount.
    void prepare(const Money &rate) { m_rate = rate; }

protected:
    void narrowList(Documents::GoodsList::Query &query) const override;
    Documents::GoodsList::Order goodsOrder(Tab tab) const override;
    void pickGoods(const QString &goodsSn, const QilanGrid *grid) override;
    void editStaged(qint64 id, const QString &goodsSn, const Money &price, const Money &quantity) override;

private:
    Money m_rate = Money::fromInt(1);
};
