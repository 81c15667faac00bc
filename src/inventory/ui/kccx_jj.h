#pragma once
#include "ui/qilanform.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "修改当前库存均价": overwrites the average cost of one goods in one
// warehouse; the stock query opens it on the goods of its current row.
class TF_Kccx_Jj : public QilanForm {
    Q_OBJECT
public:
    struct Request {
        QString goodsSn, goodsName, warehouseName;
        QString currentCost; // as the stock list shows it
        QString warehouseSn;
    };
    explicit TF_Kccx_Jj(QWidget *parent = nullptr, const Request &request = Request());

    // Runs the dialog for one goods in one warehouse.
    static void open(QWidget *parent, const Request &request);

    void FormActivate() override;
    void btnOKClick();

    QLabel *gsn, *gname, *gkc, *gbz, *RSN;
    QLineEdit *txjj;
    QPushButton *btnOK, *btnCancel;
};
