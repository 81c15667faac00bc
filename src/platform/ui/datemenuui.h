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
