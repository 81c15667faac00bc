#pragma once
#include "documents/ui/goodspicker.h"
#include "purchasing/ui/purchaselines.h"

// "增加商品(采购退货)": goods of the return's supplier (or every enabled
// goods, by the setting) chosen into a list that becomes the lines of the
// return. Goods without stock are refused unless the settings allow them.
class TF_Cgth_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Cgth_Add(QWidget *parent = nullptr);
    // The picker for one return; true when the goods went into it.
    using GoodsPicker::open;
    static bool open(QWidget *parent, const GoodsPickerRequest &request)
    {
        return GoodsPicker::run<TF_Cgth_Add>(parent, request);
    }

    // The names the return form and its tests know the commands by.
    void addCurrent() { stageCurrent(); }
    void takeList()
    {
        if (takeStaged())
            accept();
    }
    QilanGrid *const &chosenGrid = stagedGrid;

protected:
    void narrowList(Documents::GoodsList::Query &query) const override;
    Documents::GoodsList::Order goodsOrder(Tab tab) const override;
    void pickGoods(const QString &goodsSn, const QilanGrid *grid) override;
    void editStaged(qint64 id, const QString &goodsSn, const Money &price, const Money &quantity) override;
};

// "商品信息(采购退货)": one goods going back, with its purchase history and
// the supplier's quotes; no more than the goods' stock may go back.
class TF_Cgth_Sele : public PurchaseLineDialog {
    Q_OBJECT
public:
    explicit TF_Cgth_Sele(QWidget *parent = nullptr);
    // True when the goods was staged.
    using LineDialog::open;
    static bool open(QWidget *parent, const LineRequest &request, SaveFn save)
    {
        return LineDialog::run<TF_Cgth_Sele>(parent, request, std::move(save));
    }
};
