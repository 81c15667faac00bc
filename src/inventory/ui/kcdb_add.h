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
class TF_Kcdb_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Kcdb_Add(QWidget *parent = nullptr);
    // The picker for one transfer; true when the goods went into it.
    using GoodsPicker::open;
    static bool open(QWidget *parent, const GoodsPickerRequest &request)
    {
        return GoodsPicker::run<TF_Kcdb_Add>(parent, request);
    }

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
class TF_Kcdb_Sele : public TransferLineDialog {
    Q_OBJECT
public:
    explicit TF_Kcdb_Sele(QWidget *parent = nullptr);
    // True when the goods was staged.
    using LineDialog::open;
    static bool open(QWidget *parent, const LineRequest &request, SaveFn save)
    {
        return LineDialog::run<TF_Kcdb_Sele>(parent, request, std::move(save));
    }
};

// "商品信息": changes the quantity of a staged goods or of a transfer's line.
class TF_Kcdb_Modi : public TransferLineDialog {
    Q_OBJECT
public:
    explicit TF_Kcdb_Modi(QWidget *parent = nullptr);
    // True when the quantity was written.
    using LineDialog::open;
    static bool open(QWidget *parent, const LineRequest &request, SaveFn save)
    {
        return LineDialog::run<TF_Kcdb_Modi>(parent, request, std::move(save));
    }
};
