#pragma once
#include "accounts/ui/wlzwghs_ghsgh.h"

// "客户消费情况高级查询": a goods text that narrows the consumption or
// returns list in sight, shown with the period and customer it narrows.
// The entry answers it once confirmed (F5 or "确定(F5)"); Esc cancels.
class TF_WlzwKh_Cx : public TF_WlzwGhs_GhsGh {
    Q_OBJECT
public:
    explicit TF_WlzwKh_Cx(QWidget *parent = nullptr);
    static std::optional<QString> open(QWidget *parent, const QString &period, const QString &customer)
    {
        return ask<TF_WlzwKh_Cx>(parent, period, customer);
    }
};
