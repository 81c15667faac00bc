#pragma once
#include "documents/ui/goodspicker.h"
#include "purchasing/ui/purchaselines.h"

// "增加商品(采购退货)": goods of the return's supplier (or every enabled
// goods, by the setting) chosen into a list that becomes the lines of the
// return. Goods without stock are refused unless the settings allow them.
class TF_Cgth_Add : public GoodsPickerEntry<TF_Cgth_Add> {
    Q_OBJECT
public:
    explicit TF_Cgth_Add(QWidget *parent = nullptr);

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
class TF_Cgth_Sele : public LineDialogEntry<TF_Cgth_Sele, PurchaseLineDialog> {
    Q_OBJECT
public:
    explicit TF_Cgth_Sele(QWidget *parent = nullptr);
};
