#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The menu's table opens windows by class name: each library registers its
// windows under their class names, so the menu can open a window that a later
// library provides. A window with an entry of its own (ui/
// windowentry.h) is registered with addEntry<T>(): the menu then opens it
// through that entry, built for the opening and gone when it closes. The
// others are still created once, on first use, and live for the rest of the
// run; each is shown modally.
namespace Forms {
using Factory = std::function<QDialog *(QWidget *parent)>;
using Entry = std::function<void(QWidget *parent)>;

bool registerForm(const QString &className, Factory factory);
// The entry the menu opens the class through (its factory stays for the
// tests that walk every window).
bool registerEntry(const QString &className, Entry entry);
bool hasEntry(const QString &className);
bool isRegistered(const QString &className);
// Every registered class name, sorted.
QStringList registeredNames();
// The catalogue of every window the linked libraries provide, for the tests
// that walk every window: its class name and a function that builds a fresh
// one (the caller owns it), known by its class name. Sorted by class name.
struct Listed {
    QString className;
    Factory build;
};
QList<Listed> catalogue();
// The window of that class, created on first call; nullptr when unknown.
QDialog *form(const QString &className, QWidget *parent = nullptr);
// Access by a name string, for the windows not yet opened through
// instance<T>() below.
template <class T> T *get(const QString &className, QWidget *parent = nullptr)
{
    return dynamic_cast<T *>(form(className, parent));
}
// Creates (once) and shows the window modally; returns exec()'s result. A
// class with an entry is opened through it instead (QDialog::Rejected is
// returned: such a window answers through its entry). When no library
// provides the class, the operator is told so with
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

// The name the registry keeps a window class under: its own class name.
template <class T> QString nameOf()
{
    static_assert(QtPrivate::HasQ_OBJECT_Macro<T>::Value, "a registered window needs Q_OBJECT for its name");
    return QString::fromLatin1(T::staticMetaObject.className());
}

// Registers a window under its own class name, as the menu's table asks for
// it.
template <class T> void add()
{
    registerForm(nameOf<T>(), [](QWidget *parent) -> QDialog * { return new T(parent); });
}

// Registers a window that opens through its entry `static void
// T::open(QWidget *parent)`: the menu's table calls it for the class name.
template <class T> void addEntry()
{
    add<T>();
    registerEntry(nameOf<T>(), [](QWidget *parent) { T::open(parent); });
}

// The one window of class T, created on first call: how the folders not yet
// moved to entries still open each other (never by a name string: the
// caller includes T's header, so the compiler checks the tie). A class no
// library registered yet is registered here, since the caller's link already
// provides it.
template <class T> T *instance(QWidget *parent = nullptr)
{
    if (!isRegistered(nameOf<T>()))
        add<T>();
    return dynamic_cast<T *>(form(nameOf<T>(), parent));
}

// Shows the one window of class T modally; returns exec()'s result.
template <class T> int showModal(QWidget *parent = nullptr)
{
    T *window = instance<T>(parent);
    return window ? window->exec() : -1;
}
}
