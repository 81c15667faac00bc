#pragma once
// Helpers of the register window tests.
#include "modal.h"
#include "ui/grid.h"

#include <QAction>
#include <QMenu>
#include <QLabel>
#include <QtTest>

// The entry of a grid's right-click menu with that caption, or nullptr.
inline QAction *menuAction(QilanGrid *grid, const QString &caption)
{
    for (QAction *a : grid->menu()->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

#include "testsupport.h"
#include <memory>

// Base of the window tests: a fresh account set per test function.
class WindowTest : public QObject {
protected:
    std::unique_ptr<TempAccountSet> m_set;
    bool openSet()
    {
        m_set = std::make_unique<TempAccountSet>();
        return m_set->ok();
    }
    void closeSet() { m_set.reset(); }
};
