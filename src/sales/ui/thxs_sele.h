#pragma once
#include "documents/ui/linedialog.h"
#include "masterdata/ui/cgjh_goods_add.h"

class PartyChooser;
class QLineEdit;

// "调货销售商品信息(调货销售)": one goods of a transfer sale, bought in from a
// supplier for the occasion: the sale price `txsj`, the transfer price
// `tthj` paid to the supplier `tghs`, and the quantity. No document window
// of this program opens it: a transfer-sale document hands the new goods of
// "增加商品" over to it (followUp()).
class TF_Thxs_Sele : public LineDialog {
    Q_OBJECT
public:
    struct Request {
        bool staged = false;   // "thxsadd": a scratch row; else a line of documentNo
        QString documentNo;
        QString goodsSn;
        QString partySn;       // whose quotes are listed
        QString stock;         // shown as the stock when staged
        QString operatorName;
    };

    explicit TF_Thxs_Sele(QWidget *parent = nullptr);
    void openTransfer(const Request &request);
    // What "增加商品" runs after saving a goods for a transfer sale.
    static TF_Cgjh_Goods_Add::FollowUp followUp(Request request);

    void FormActivate() override;
    Money transferPrice() const;

    QLineEdit *tthj, *txsj, *tghs;
    QLabel *lzje;
    PartyChooser *RzPanelGhs;

protected:
    bool confirmLine() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showTotal();
    void openSuppliers();

    Request m_transfer;
    QString m_supplierSn;
};
