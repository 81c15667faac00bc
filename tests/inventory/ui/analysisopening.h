#pragma once
#include "platform/ui/handoff.h"

#include <QDialog>
#include <QTabWidget>
#include <QtTest>

// Opened from the business analysis (tag "yyfx") a stock document window
// shows its query page and clears the tag; the next opening shows the entry
// page again.
inline void checkAnalysisOpensTheQueryPage(QDialog *form, QTabWidget *pages)
{
    form->hide();
    gOpenerTag = QStringLiteral("yyfx");
    form->show();
    QTRY_VERIFY(form->isVisible());
    QCOMPARE(pages->currentIndex(), 1);
    QVERIFY(gOpenerTag.isEmpty());
    form->hide();
    form->show();
    QTRY_VERIFY(form->isVisible());
    QCOMPARE(pages->currentIndex(), 0);
}
