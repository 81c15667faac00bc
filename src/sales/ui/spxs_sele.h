#pragma once
#include "sales/ui/salelinedialog.h"

// "商品信息(商品销售)": takes one goods into a sale, either as a staged row of
// the sales picker or straight as a line of the sale in entry (the opener's
// save says which).
class TF_Spxs_Sele : public SaleLineEntry<TF_Spxs_Sele> {
    Q_OBJECT
public:
    explicit TF_Spxs_Sele(QWidget *parent = nullptr);
};

// "商品信息": changes price, rate and quantity of a staged sales row or of a
// line of the sale in entry.
class TF_Spxs_Modi : public SaleLineEntry<TF_Spxs_Modi> {
    Q_OBJECT
public:
    explicit TF_Spxs_Modi(QWidget *parent = nullptr);
};
