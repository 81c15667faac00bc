#pragma once
#include "documents/ui/linedialog.h"

// "商品信息": changes price and quantity of a staged purchase line, a staged
// return line or a line of the return in entry (the opener's request says
// which caption, stock and check apply).
class TF_Cgjh_Modi : public LineDialogEntry<TF_Cgjh_Modi> {
    Q_OBJECT
public:
    explicit TF_Cgjh_Modi(QWidget *parent = nullptr);
};

// "商品信息": changes one line of the purchase receipt in entry.
class TF_Cgjh_Modi2 : public LineDialogEntry<TF_Cgjh_Modi2> {
    Q_OBJECT
public:
    explicit TF_Cgjh_Modi2(QWidget *parent = nullptr);
};
