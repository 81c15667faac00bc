#pragma once
#include <QDate>
#include <QStringList>
#include <functional>

class QMenu;
class QWidget;

// Builds the date menu of a query window; picking an item hands its range
// (ending today by the program's clock) to onPick. objectNames, when given,
// name the eight actions in order so tests can find them.
QMenu *buildDateMenu(QWidget *parent, std::function<void(const QDate &from, const QDate &to)> onPick,
                     const QStringList &objectNames = {});

class QDateEdit;
class QHBoxLayout;
class QToolButton;

// A day picker: the program's day format, with its calendar.
QDateEdit *dayPicker(QWidget *parent, const char *name);

// The two day pickers of a period and the menu button beside them; a pick
// from the menu sets both pickers and then runs onPick (the page's search).
struct PeriodPickers {
    QDateEdit *from = nullptr;
    QDateEdit *to = nullptr;
    QToolButton *menu = nullptr;
    // label ("查询日期：" unless given) from "至" to and the menu button,
    // appended to a row.
    void addTo(QHBoxLayout *row, QWidget *labelParent, const QString &label = QString()) const;
};
// Sets the pickers to this month so far: its first day to today (by the
// program's clock).
void setThisMonth(QDateEdit *from, QDateEdit *to);

// menuItemNames name the menu's actions as buildDateMenu's objectNames do.
PeriodPickers buildPeriodPickers(QWidget *parent, const char *fromName, const char *toName, const char *menuName,
                                 std::function<void()> onPick, const QStringList &menuItemNames = {});
