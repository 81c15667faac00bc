#pragma once
#include <QDialog>
#include <QTabWidget>
#include <QtTest>

// Opened from the business analysis (on its query page) a stock document
// window shows its query page; the next opening shows the entry page again.
template <class Form>
void checkAnalysisOpensTheQueryPage(Form *form, QTabWidget *pages)
{
    form->hide();
    form->setOpening(true);
    form->show();
    QTRY_VERIFY(form->isVisible());
    QCOMPARE(pages->currentIndex(), 1);
    form->hide();
    form->show();
    QTRY_VERIFY(form->isVisible());
    QCOMPARE(pages->currentIndex(), 0);
}
