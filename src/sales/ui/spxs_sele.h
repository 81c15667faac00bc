#pragma once
#include "sales/ui/salelinedialog.h"

// "商品信息(商品销售)": takes one goods into a sale, either as a staged row of
// the sales picker or straight as a line of the sale in entry (the opener's
// save says which).
class TF_Spxs_Sele : public SaleLineDialog {
    Q_OBJECT
public:
    explicit TF_Spxs_Sele(QWidget *parent = nullptr);
    // Takes the goods in; true when the save wrote it.
    using LineDialog::open;
    static bool open(QWidget *parent, const LineRequest &request, const Money &rate, const Checks &checks,
                     SaleSaveFn save)
    {
        return runSale<TF_Spxs_Sele>(parent, request, rate, checks, std::move(save));
    }
};

// "商品信息": changes price, rate and quantity of a staged sales row or of a
// line of the sale in entry.
class TF_Spxs_Modi : public SaleLineDialog {
    Q_OBJECT
public:
    explicit TF_Spxs_Modi(QWidget *parent = nullptr);
    // Changes the row or line; true when the save wrote it.
    using LineDialog::open;
    static bool open(QWidget *parent, const LineRequest &request, const Money &rate, const Checks &checks,
                     SaleSaveFn save)
    {
        return runSale<TF_Spxs_Modi>(parent, request, rate, checks, std::move(save));
    }
};
