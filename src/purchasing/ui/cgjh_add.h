#pragma once
#include "documents/ui/goodspicker.h"

// "增加商品(采购进货)": goods for the purchase receipt in entry. Each goods
// is staged through "商品信息(采购进货)"; "确定(F5)" copies the operator's
// staged rows under the receipt's number.
class TF_Cgjh_Add : public GoodsPickerEntry<TF_Cgjh_Add> {
    Q_OBJECT
public:
    explicit TF_Cgjh_Add(QWidget *parent = nullptr);

protected:
    void pickGoods(const QString &goodsSn, const QilanGrid *grid) override;
    void editStaged(qint64 id, const QString &goodsSn, const Money &price, const Money &quantity) override;
    void createGoods() override;

private:
    // Stages a line of the goods through the purchase line dialog.
    void enterLine(QWidget *over, const QString &goodsSn);
};
