#pragma once
#include "core/money.h"
#include "platform/ui/qilanform.h"

class PurchaseLinePanel;

// "商品信息": changes price and quantity of a line staged in the goods
// picker. The picker hands over the staged row and the receipt's warehouse.
class TF_Cgjh_Modi : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Modi(QWidget *parent = nullptr);

    qint64 stagedId = 0;
    QString goodsSn;
    Money price;
    Money quantity;
    QString warehouseSn;

    void FormActivate() override;
    PurchaseLinePanel *panel;

private:
    void save();
};

// "商品信息": changes one draft line of the purchase receipt (`gEditDocNo`
// is its id).
class TF_Cgjh_Modi2 : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Modi2(QWidget *parent = nullptr);

    QString receiptNo;
    QString warehouseSn;

    void FormActivate() override;
    PurchaseLinePanel *panel;

private:
    void save();
};
