#pragma once
#include "platform/ui/qilanform.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "修改当前库存均价": overwrites the average cost of one goods in one
// warehouse; the stock query fills it through setGoods() before showing it.
class TF_Kccx_Jj : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Kccx_Jj(QWidget *parent = nullptr);

    void setGoods(const QString &goodsSn, const QString &goodsName, const QString &warehouseName,
                  const QString &currentCost, const QString &warehouseSn);
    void FormActivate() override;
    void btnOKClick();

    QLabel *gsn, *gname, *gkc, *gbz, *RSN;
    QLineEdit *txjj;
    QPushButton *btnOK, *btnCancel;
};
