#pragma once
#include "sales/ui/queryshow.h"

// The saved customer returns of a period in three views: documents (with
// the lines of the current one), goods summed (with the movement rows of the
// current goods) and every movement row. Amounts show turned positive. The
// key matches the number, the member's name or mnemonic ("明细表": the
// number or the name); members, warehouses and handlers are joined loosely,
// so a return whose member was deleted is still listed.
class XsthQueryPanel : public SalesDocsPanel {
    Q_OBJECT
public:
    explicit XsthQueryPanel(QWidget *parent = nullptr);
};
