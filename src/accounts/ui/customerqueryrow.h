#pragma once
#include "ui/datemenuui.h"

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// The query row of a customer statistics page: "客户：" and the box with its
// "..." button, "日期：" from "至" to with the period menu, and "查询(F2)".
// The button, Enter in the box and a pick from the menu run `search`; a key
// typed in the box and the "..." button run `pick` (typed true for a key).
struct CustomerQueryRow {
    struct Names {
        const char *box, *pick, *from, *to, *menu, *search;
    };
    CustomerQueryRow(QWidget *page, const Names &names, const std::function<void()> &search,
                     const std::function<void(QLineEdit *box, bool typed)> &pick);

    QLineEdit *box;
    QToolButton *pickButton;
    PeriodPickers period;
    QPushButton *searchButton;
    QHBoxLayout *layout;
};
