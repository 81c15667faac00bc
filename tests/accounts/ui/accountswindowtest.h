#pragma once
// The base of the supplier account window tests: the clock at 2024-03-20,
// prints recorded instead of shown, and a fresh account set seeded with
// the supplier accounts world for every test function.
#include "../accountsworld.h"

#include "masterdata/ui/forms.h"
#include "platform/clock.h"
#include "ui/printfake.h"
#include "widgethelpers.h"

class AccountsWindowTest : public WindowTest {
protected:
    RecordingPrintService m_print;
    PrintService *m_previous = nullptr;

    void startCase()
    {
        Clock::freezeAt(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        MasterdataUi::registerForms();
        m_previous = setPrintService(&m_print);
    }
    void endCase()
    {
        setPrintService(m_previous);
        Clock::setSource({});
    }
    void openWorld()
    {
        QVERIFY(openSet());
        purchasefixture::seed();
        accountsworld::seed();
        m_print.clear();
    }
};
