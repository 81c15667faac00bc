#pragma once
#include <QDate>
#include <QPair>
#include <functional>

class QDateEdit;
class QMenu;
class QToolButton;
class QWidget;

// The date menu of the query windows: "今天(&T)" ... "所有时间(&A)". Each item
// sets the period's two pickers and runs the window's search.
namespace DateMenu {
enum Item { Today, Yesterday, DayBefore, LastSevenDays, LastMonth, ThisMonth, PreviousMonth, AllTime };

QPair<QDate, QDate> range(Item item, const QDate &today);
// A period picker: "yyyy-MM-dd" with a calendar drop-down, named for tests.
QDateEdit *picker(QWidget *parent, const char *objectName);
// Gives the button a drop-down menu below it with the eight items; the
// actions are named "btnT1" ... "btnAllTime".
QMenu *attach(QToolButton *button, QDateEdit *from, QDateEdit *to, std::function<void()> search);
}
