#pragma once
// Types text into a widget as an input method commits it: QTest::keyClicks
// cannot type Chinese (it stops at characters outside Latin-1).
#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>

inline void typeText(QWidget *w, const QString &text)
{
    w->setFocus();
    QInputMethodEvent ev;
    ev.setCommitString(text);
    QApplication::sendEvent(w, &ev);
}
