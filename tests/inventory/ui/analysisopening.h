#pragma once
#include "openwindow.h"

#include <QTabWidget>
#include <QtTest>

// Opened from the business analysis (on its query page) a stock document
// window shows its query page; the next opening shows the entry page again.
template <class Form>
void checkAnalysisOpensTheQueryPage()
{
    QVERIFY(whileOpen<Form>([] { Form::open(nullptr, true); }, [](Form *form) { QCOMPARE(form->cxPage->currentIndex(), 1); }));
    QVERIFY(whileOpen<Form>([](Form *form) { QCOMPARE(form->cxPage->currentIndex(), 0); }));
}
