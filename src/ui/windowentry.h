#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <utility>

class QWidget;

// A window is built for each opening and gone when it closes. A window that
// another window or the menu opens offers one entry,
//
//     static std::optional<Result> open(QWidget *parent, const Request &);
//
// (or `static void open(QWidget *parent)` when it answers nothing) that
// builds it for that opening, runs it and returns what the operator chose.
// What the window keeps between openings (a tab, a filter, a period) is a
// named struct of its own that the entry hands in and takes back, never a
// widget that outlives the window.
namespace Windows {

// Called with every window an entry opens, once it shows (before the
// operator can act on it). Tests reach the running window through it; the
// program installs none. Returns the hook it replaces.
using OpenHook = std::function<void(QDialog *window)>;
OpenHook setOpenHook(OpenHook hook);
// Runs the window modally: the hook (when any) once it shows, then exec().
// QDialog::Rejected when the window went away while it ran (its parent was
// deleted).
int exec(QDialog *window);

// The window of one opening: built by the constructor, deleted by the
// destructor unless its parent took it with it first.
template <class T> class Opening {
public:
    template <class... Args> explicit Opening(QWidget *parent, Args &&...args)
        : m_window(new T(parent, std::forward<Args>(args)...))
    {
        // Known by its class name, as the windows the menu keeps are.
        if (m_window->objectName().isEmpty())
            m_window->setObjectName(QString::fromLatin1(T::staticMetaObject.className()));
    }
    ~Opening() { delete m_window.data(); }
    Opening(const Opening &) = delete;
    Opening &operator=(const Opening &) = delete;

    T *operator->() const { return m_window.data(); }
    T *window() const { return m_window.data(); }
    // Shows the window modally; true when it closed accepted and is still
    // there to be read.
    bool run() { return m_window && Windows::exec(m_window) == QDialog::Accepted && m_window; }

private:
    QPointer<T> m_window;
};

// What the operator is told when a window's library is not in the build:
// "该功能尚未提供：" + caption.
QString unavailableText(const QString &caption);

// The main menu's refusal of an item the operator's role does not grant:
// "您没有权限进行" + item + "！".
QString refusalText(const QString &item);
// One right of the role table: its group column ("cggl") and position (from 1).
struct MenuRight {
    const char *group;
    int position;
};
// Another window's door into a window the main menu guards: true when the
// role grants any of the rights the menu asks for that window (it may offer
// it in two groups); else the menu's refusal for `item`, told the operator.
bool mayEnter(QWidget *parent, const QString &item, std::initializer_list<MenuRight> rights);

// The whole opening of a window that answers nothing: build, run, delete.
template <class T> void run(QWidget *parent)
{
    Opening<T> w(parent);
    w.run();
}

// The whole opening of a window that answers a value: build, run, and what
// `read` takes from the window (a member or a function of it) when it closed
// accepted; nothing when it did not.
template <class T, class Read>
auto answer(QWidget *parent, Read read) -> std::optional<std::decay_t<std::invoke_result_t<Read, T &>>>
{
    Opening<T> w(parent);
    if (!w.run())
        return std::nullopt;
    return std::invoke(read, *w.window());
}

}
