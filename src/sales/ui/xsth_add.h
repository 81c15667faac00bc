#pragma once
#include "documents/ui/goodspicker.h"

// "增加商品(销售退货)": goods for the customer return in entry, among those
// ever sold (to its customer only, when the setting says so) that have a
// stock row in the return's warehouse. Each is staged through
// "商品信息(显示退货)" at the member's discount; "确定(F5)" takes the
// operator's staged rows into the return.
class TF_Xsth_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Xsth_Add(QWidget *parent = nullptr);
    // The picker for one return, each goods proposed at the member's class
    // discount `rate`; true when the goods went into the return.
    using GoodsPicker::open;
    static bool open(QWidget *parent, const GoodsPickerRequest &request, const Money &rate)
    {
        return run<TF_Xsth_Add>(parent, request, [&](TF_Xsth_Add &w) { w.setMemberRate(rate); });
    }
    // The rate proposed for each goods: the return's member's class discount.
    void setMemberRate(const Money &rate) { m_rate = rate; }

protected:
    void narrowList(Documents::GoodsList::Query &query) const override;
    Documents::GoodsList::Order goodsOrder(Tab tab) const override;
    void pickGoods(const QString &goodsSn, const QilanGrid *grid) override;
    void editStaged(qint64 id, const QString &goodsSn, const Money &price, const Money &quantity) override;

private:
    Money m_rate = Money::fromInt(1);
};
