#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Windows are created once, on first use, and live for the rest of the run;
// each is shown modally. Windows register a factory under their class name,
// so the menu can open a window that a later library provides.
namespace Forms {
using Factory = std::function<QDialog *(QWidget *parent)>;

bool registerForm(const QString &className, Factory factory);
bool isRegistered(const QString &className);
// Every registered class name, sorted (tests walk all windows with it).
QStringList registeredNames();
// The window of that class, created on first call; nullptr when unknown.
QDialog *form(const QString &className, QWidget *parent = nullptr);
// Typed access to a registered window.
template <class T> T *get(const QString &className, QWidget *parent = nullptr)
{
    return dynamic_cast<T *>(form(className, parent));
}
// Creates (once) and shows the window modally; returns exec()'s result. When
// no library provides the class, the operator is told so with
// unavailableText(caption) and -1 is returned; without a caption the one
// declared for the class is named.
int showModal(const QString &className, QWidget *parent = nullptr, const QString &caption = QString());
// The caption a window is known by before it exists (the first one declared
// stays).
void declareCaption(const QString &className, const QString &caption);
// "该功能尚未提供：" + caption.
QString unavailableText(const QString &caption);
// Deletes every created window (end of the run, tests).
void destroyAll();
// The parent given to windows created without one (the main window).
void setDefaultParent(QWidget *parent);

// Registers a window under its own class name, as the menu and other windows
// ask for it.
template <class T> void add()
{
    static_assert(QtPrivate::HasQ_OBJECT_Macro<T>::Value, "a registered window needs Q_OBJECT for its name");
    registerForm(QString::fromLatin1(T::staticMetaObject.className()),
                 [](QWidget *parent) -> QDialog * { return new T(parent); });
}
}
