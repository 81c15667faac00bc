#pragma once
// Helpers of the register window tests.
#include "platform/ui/grid.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QLabel>
#include <QPushButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>

// Runs fn on the modal window that the next action opens, once it shows.
inline void onNextModal(std::function<void(QWidget *)> fn)
{
    QTimer::singleShot(0, [fn] {
        QWidget *w = QApplication::activeModalWidget();
        QVERIFY(w);
        fn(w);
    });
}

inline void click(QWidget *w, const char *name)
{
    auto *b = w->findChild<QPushButton *>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

// Answers the next message box with its default button and keeps its text.
inline void answerNextBox(QString *text, QMessageBox::StandardButton answer = QMessageBox::Ok)
{
    onNextModal([text, answer](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        *text = box->text();
        if (QAbstractButton *b = box->button(answer))
            b->click();
        else
            box->close();
    });
}

// The entry of a grid's right-click menu with that caption, or nullptr.
inline QAction *menuAction(QilanGrid *grid, const QString &caption)
{
    for (QAction *a : grid->menu()->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

#include "platform/ui/formregistry.h"
#include "testsupport.h"
#include <memory>

// Base of the window tests: a fresh account set per test function, every
// window created anew.
class WindowTest : public QObject {
protected:
    std::unique_ptr<TempAccountSet> m_set;
    QString scalar(const QString &sql, const Params &p = {}) { return m_set->dm().queryScalar(sql, p); }
    bool openSet()
    {
        m_set = std::make_unique<TempAccountSet>();
        return m_set->ok();
    }
    void closeSet()
    {
        Forms::destroyAll();
        m_set.reset();
    }
};
