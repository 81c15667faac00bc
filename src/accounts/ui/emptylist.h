#pragma once
#include <QString>

class QWidget;
class QilanGrid;

// What an action on an empty list says: a button that does nothing reads as
// broken to the operator.
inline const QString EmptyListMessage = QStringLiteral("列表中没有数据！");

// True when the grid has rows to act on; otherwise tells the operator so.
bool listHasRows(QilanGrid *grid, QWidget *parent);
