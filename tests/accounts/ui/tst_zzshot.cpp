/*
 * Takes two pictures of the customer accounts window, one listing a customer's documents and one
 * after a letter is typed into the name field. Finding the expected document is the only check;
 * the pictures themselves are for looking at and are compared with nothing.
 */
#include "../customerworld.h"

#include "accounts/ui/forms.h"
#include "accounts/ui/supplierpickpanel.h"
#include "accounts/ui/wlzwkh.h"
#include "masterdata/ui/forms.h"
#include "modal.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/grid.h"
#include "platform/ui/gridexport.h"
#include "platform/ui/handoff.h"
#include "platform/ui/printfake.h"
#include "platform/workbook.h"
#include "purchasing/ui/forms.h"
#include "sales/ui/forms.h"
#include "sales/ui/spxs.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace customerworld;

namespace {

QAction *item(QMenu *menu, const QString &caption)
{
    for (QAction *a : menu->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

}

class TestShot : public SalesFixture {
    Q_OBJECT
    RecordingPrintService m_print;
    PrintService *m_previous = nullptr;

    TF_WlzwKh *openWindow(const QString &key = QString())
    {
        auto *w = Forms::get<TF_WlzwKh>(QStringLiteral("TF_WlzwKh"));
        // With a key the window is asked for that customer's documents; an empty key makes no
        // request. The request is set before show().
        w->setRequest({key.isEmpty() ? TF_WlzwKh::Request::None : TF_WlzwKh::Request::Documents, key, false});
        w->show();
        return w;
    }

private slots:
    void initTestCase()
    {
        MasterdataUi::registerForms();
        PurchasingUi::registerForms();
        SalesUi::registerForms();
        AccountsUi::registerForms();
        m_previous = setPrintService(&m_print);
        QilanGrid::setExportHandler([](const QAbstractItemModel &m, const QString &path, QString *error) {
            return GridExport::toXlsx(m, path, error);
        });
    }
    void cleanupTestCase() { setPrintService(m_previous); }
    void init()
    {
        openSales();
        customerworld::seed();
        Clock::freezeAt(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        m_print.clear();
    }
    void cleanup()
    {
        // The windows came from the Forms registry, so they are destroyed here, before the sales
        // data they display is closed.
        Forms::destroyAll();
        closeSales();
    }

    void shot()
    {
        TF_WlzwKh *w = openWindow(QStringLiteral("王客户"));
        QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), PartPaid));
        // Runs the event loop for a moment so that layout and painting are done before the grab.
        QTest::qWait(200);
        // save() does not create folders, so /tmp/kh has to exist for a picture to be written.
        w->grab().save(QStringLiteral("/tmp/kh/wlzwkh1.png"));
        QTest::keyClicks(w->tKhName1, QStringLiteral("w"));
        QTest::qWait(100);
        w->grab().save(QStringLiteral("/tmp/kh/wlzwkh2.png"));
        w->close();
    }
};

QTEST_MAIN(TestShot)
#include "tst_zzshot.moc"
