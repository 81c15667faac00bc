#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The catalogue of every window the linked libraries provide, read only by
// the tests that walk every window (captions, figures and sizes in the skin
// at 1024×768). The program never opens a window through it: a window is
// opened through its entry (ui/windowentry.h) and the menu's table maps its
// items to entries. Each window library lists its windows in its
// registerForms().
namespace Forms {
using Factory = std::function<QDialog *(QWidget *parent)>;

// A window of the catalogue: its class name, and a function that builds a
// fresh one (the caller owns it) known by its class name.
struct Listed {
    QString className;
    Factory build;
};

// Lists a window (a class listed again keeps one place).
void addToCatalogue(const QString &className, Factory build);
// Every listed window, sorted by class name.
QList<Listed> catalogue();
// The class names of catalogue().
QStringList listedNames();

// Lists a window under its own class name.
template <class T> void add()
{
    static_assert(QtPrivate::HasQ_OBJECT_Macro<T>::Value, "a listed window needs Q_OBJECT for its name");
    addToCatalogue(QString::fromLatin1(T::staticMetaObject.className()),
                   [](QWidget *parent) -> QDialog * { return new T(parent); });
}
}
