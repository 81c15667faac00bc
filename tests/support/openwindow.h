#pragma once
// Opening a window through its entry and reaching it while it runs.
#include "ui/windowentry.h"
#include "waitforwork.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

// Runs `entry` (a call of a window's entry) and, once the window of class T
// it opens shows, `body` on that window, inside the window's own event loop:
// what the body asserts is asserted on the running window, and the modal
// windows it brings up are answered with the helpers of modal.h. A window of
// class T the body leaves open is then closed (rejected), so the entry
// returns. Windows of other classes that come first pass by. False when no
// window of class T showed (assert on it).
// A wait of the body that gives up (QilanTest::WaitGaveUp) closes the
// window and is thrown on once the entry has returned, never through the
// window's event loop (Qt cannot unwind through it): the test then leaves
// with its own failure, its held work released on the way out.
template <class T> bool whileOpen(const std::function<void()> &entry, const std::function<void(T *)> &body)
{
    auto reached = std::make_shared<bool>(false);
    auto gaveUp = std::make_shared<bool>(false);
    auto previous = std::make_shared<Windows::OpenHook>();
    *previous = Windows::setOpenHook([reached, gaveUp, previous, body](QDialog *w) {
        if (qstrcmp(w->metaObject()->className(), T::staticMetaObject.className()) != 0) {
            if (*previous)
                (*previous)(w);
            return;
        }
        Windows::setOpenHook(*previous);
        *reached = true;
        QPointer<QDialog> guard(w);
        try {
            body(static_cast<T *>(w));
        } catch (const QilanTest::WaitGaveUp &) {
            *gaveUp = true; // recorded by the wait; thrown on below
        }
        if (guard && guard->isVisible())
            guard->reject();
    });
    entry();
    if (!*reached)
        Windows::setOpenHook(*previous);
    if (*gaveUp)
        throw QilanTest::WaitGaveUp{};
    return *reached;
}

// The same for a window whose entry takes nothing but the parent.
template <class T> bool whileOpen(const std::function<void(T *)> &body)
{
    return whileOpen<T>([] { T::open(nullptr); }, body);
}

// The same for a test that keeps the window in a member: `slot` points at
// the running window while `body` runs, and at nothing afterwards.
template <class T> bool whileOpenIn(T *&slot, const std::function<void()> &entry, const std::function<void()> &body)
{
    const bool reached = whileOpen<T>(entry, [&](T *w) {
        slot = w;
        body();
    });
    slot = nullptr;
    return reached;
}

template <class T> bool whileOpenIn(T *&slot, const std::function<void()> &body)
{
    return whileOpenIn<T>(slot, [] { T::open(nullptr); }, body);
}
