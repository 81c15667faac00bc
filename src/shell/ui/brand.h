#pragma once
#include <QColor>
#include <QIcon>
#include <QString>

class QKeyEvent;
class QLabel;
class QLineEdit;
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

// What the log-in and the lock share: the password box (`tpwd`), the keys
// that confirm (F5, Return, Enter), and a password refused (the message,
// then the box emptied for the next try).
QLineEdit *passwordBox(QWidget *parent);
bool confirms(const QKeyEvent *event);
void refusePassword(QWidget *dialog, QLineEdit *box, const QString &message);
}
