#pragma once
#include <QColor>
#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

// The product's own pictures, drawn rather than shipped: the banner of the
// log-in and lock windows and the tiles of the main window's buttons.
namespace Brand {
inline constexpr const char *ProductName = "麒澜汽车行业管理系统";

// A banner with the product name and a line under it.
QLabel *banner(QWidget *parent, const QString &objectName, const QString &subtitle, int height);
// A rounded tile with one or two characters on it.
QIcon tileIcon(const QString &glyph, const QColor &color, int size);
// The colour of each menu group (1..6); the top bar uses 0.
QColor groupColor(int group);
}
