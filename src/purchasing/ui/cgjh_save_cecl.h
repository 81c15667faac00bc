#pragma once
#include "documents/ui/settledialog.h"

// "差额处理" of a purchase receipt: the unpaid part is taken from our
// prepayment ("yfk"), granted as a discount ("yh") or left owing ("qk").
class TF_Cgjh_Save_Cecl : public SettleDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Save_Cecl(QWidget *parent = nullptr);
    // The treatment chosen for payable - paid; nothing after "取消(Esc)".
    static std::optional<QString> ask(QWidget *parent, const Money &payable, const Money &paid)
    {
        return SettleDialog::ask<TF_Cgjh_Save_Cecl>(parent, [&](TF_Cgjh_Save_Cecl &d) { d.setDifference(payable, paid); });
    }
};
