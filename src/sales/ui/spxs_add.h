#pragma once
#include "documents/ui/goodspicker.h"

// "增加商品(商品销售)": goods for the sale in entry. Each goods is staged with
// its price, rate and quantity through "商品信息(商品销售)"; "确定(F5)" takes
// the operator's staged rows into the sale.
class QCheckBox;
class QRadioButton;

// Opened for one sale with the member's class discount: open(parent, request, rate).
class TF_Spxs_Add : public GoodsPickerEntry<TF_Spxs_Add> {
    Q_OBJECT
public:
    explicit TF_Spxs_Add(QWidget *parent = nullptr);
    // The rate proposed for each goods: the chosen member's class discount.
    void prepare(const Money &rate) { m_rate = rate; }

    void FormActivate() override;
    // "拆分(&Y)" and "捆绑(&Z)": the split/bundle window for the goods of the
    // shown list, in this sale's warehouse.
    void splitOrBundle(const QString &mode);

    // "最近进货商品" and "最近销售商品" of the recent tab.
    QRadioButton *rJh, *rXs;
    // "按商品销售频率排序": the lists' order, as their menu item sets it.
    QCheckBox *chkPl;

protected:
    Documents::GoodsList::Order goodsOrder(Tab tab) const override;
    void openRecent(QueryModel &into) const override;
    void pickGoods(const QString &goodsSn, const QilanGrid *grid) override;
    void editStaged(qint64 id, const QString &goodsSn, const Money &price, const Money &quantity) override;
    void createGoods() override;

private:
    void enterLine(QWidget *over, const QString &goodsSn, const Money &stock);

    Money m_rate = Money::fromInt(1);
};
