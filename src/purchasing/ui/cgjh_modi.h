#pragma once
#include "documents/ui/linedialog.h"

// "商品信息": changes price and quantity of a staged purchase line, a staged
// return line or a line of the return in entry (the opener's request says
// which caption, stock and check apply).
class TF_Cgjh_Modi : public LineDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Modi(QWidget *parent = nullptr);
    // True when the line was written.
    using LineDialog::open;
    static bool open(QWidget *parent, const LineRequest &request, SaveFn save)
    {
        return LineDialog::run<TF_Cgjh_Modi>(parent, request, std::move(save));
    }
};

// "商品信息": changes one line of the purchase receipt in entry.
class TF_Cgjh_Modi2 : public LineDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Modi2(QWidget *parent = nullptr);
    // True when the line was written.
    using LineDialog::open;
    static bool open(QWidget *parent, const LineRequest &request, SaveFn save)
    {
        return LineDialog::run<TF_Cgjh_Modi2>(parent, request, std::move(save));
    }
};
