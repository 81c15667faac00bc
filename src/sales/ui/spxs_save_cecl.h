#pragma once
#include "documents/ui/settledialog.h"

// "差额处理" of a sale: the unpaid part is paid from the member's stored
// value ("qk", offered only when the card covers it) or granted as a
// discount ("yh"); the prepayment choice is never offered.
class TF_Spxs_Save_Cecl : public SettleDialog {
    Q_OBJECT
public:
    explicit TF_Spxs_Save_Cecl(QWidget *parent = nullptr);
    // Captions for payable − paid; the stored-value choice is shown and
    // preselected when `storedValueCovers`, else the discount is.
    void prepare(const Money &payable, const Money &paid, bool storedValueCovers);
    // The choice for that difference: "qk" or "yh"; nothing when cancelled.
    static std::optional<QString> ask(QWidget *parent, const Money &payable, const Money &paid, bool storedValueCovers)
    {
        return SettleDialog::ask<TF_Spxs_Save_Cecl>(
            parent, [&](TF_Spxs_Save_Cecl &w) { w.prepare(payable, paid, storedValueCovers); });
    }
};
