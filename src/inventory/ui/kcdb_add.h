#pragma once
#include "documents/ui/goodspicker.h"
#include "documents/ui/linedialog.h"

// The lines of a transfer: a goods and a whole quantity, no price.
namespace TransferLines {

// The goods with its stock in the source warehouse as the line dialog shows it.
LineRequest request(const QString &goodsSn, const QString &warehouseSn, const Money &quantity);
// "" or "数量必须大于0，重新输入！".
QString quantityRefusal(const Money &quantity);

}

// "增加商品(库存调拨)": the goods held in the transfer's source warehouse,
// with that warehouse's stock. Each goods is staged through "商品信息(库存调拨)";
// "确定(F5)" copies the operator's staged rows under the transfer's number.
class TF_Kcdb_Add : public GoodsPickerEntry<TF_Kcdb_Add> {
    Q_OBJECT
public:
    explicit TF_Kcdb_Add(QWidget *parent = nullptr);

protected:
    void pickGoods(const QString &goodsSn, const QilanGrid *grid) override;
    void editStaged(qint64 id, const QString &goodsSn, const Money &price, const Money &quantity) override;
};

// A line dialog of a transfer: the quantity only.
class TransferLineDialog : public LineDialog {
    Q_OBJECT
public:
    TransferLineDialog(const QString &objectName, const QString &caption, QWidget *parent);
};

// "商品信息(库存调拨)": the quantity of a goods being added.
class TF_Kcdb_Sele : public LineDialogEntry<TF_Kcdb_Sele, TransferLineDialog> {
    Q_OBJECT
public:
    explicit TF_Kcdb_Sele(QWidget *parent = nullptr);
};

// "商品信息": changes the quantity of a staged goods or of a transfer's line.
class TF_Kcdb_Modi : public LineDialogEntry<TF_Kcdb_Modi, TransferLineDialog> {
    Q_OBJECT
public:
    explicit TF_Kcdb_Modi(QWidget *parent = nullptr);
};
