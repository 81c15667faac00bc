#pragma once
#include "sales/ui/salelinedialog.h"

// "商品信息(显示退货)": price, discount rate and quantity of one customer
// return line, for a staged row of the return picker or a draft line of the
// return in entry. Goods coming back ask no cost or stock questions.
class TF_Xsth_Sele : public SaleLineDialog {
    Q_OBJECT
public:
    explicit TF_Xsth_Sele(QWidget *parent = nullptr);
    // One return line entered or changed; true when the save wrote it.
    using LineDialog::open;
    static bool open(QWidget *parent, const LineRequest &request, const Money &rate, SaleSaveFn save)
    {
        return runSale<TF_Xsth_Sele>(parent, request, rate, {}, std::move(save));
    }

    // A line of `goodsSn` coming back into `warehouseSn`: the stock shown
    // is the warehouse's, or the goods' total when it has no row there; the
    // price is the proposed sale price unless `stored` holds the line's own
    // (which the last sale price still replaces in that price mode).
    // Throws DbError.
    static LineRequest returnLine(const QString &goodsSn, const QString &warehouseSn, const Money *storedPrice = nullptr,
                                  const Money &quantity = Money::fromInt(1));

protected:
    bool confirmLine() override;
};
