#pragma once
#include "documents/ui/settledialog.h"

// "差额处理" of a purchase receipt: the unpaid part is taken from our
// prepayment ("yfk"), granted as a discount ("yh") or left owing ("qk").
class TF_Cgjh_Save_Cecl : public SettleDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Save_Cecl(QWidget *parent = nullptr);
};
