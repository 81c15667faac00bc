#include "../customerworld.h"

#include "accounts/customerdocumentdeletion.h"
#include "accounts/ui/forms.h"
#include "accounts/ui/wlzwkh.h"
#include "masterdata/ui/forms.h"
#include "modal.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/grid.h"
#include "platform/ui/tips.h"
#include "purchasing/ui/forms.h"
#include "sales/ui/forms.h"

#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace customerworld;

class TestWlzwKhDele : public SalesFixture {
    Q_OBJECT

    TF_WlzwKh *openWindow()
    {
        auto *w = Forms::get<TF_WlzwKh>(QStringLiteral("TF_WlzwKh"));
        w->setRequest({TF_WlzwKh::Request::None, QString(), false});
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
    }
    void init()
    {
        openSales();
        customerworld::seed();
        Clock::freezeAt(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
    }
    void cleanup()
    {
        Forms::destroyAll();
        closeSales();
    }

    // "删除单据" on a sale: a sale a voucher pays is refused; another one
    // asks for the reason, is deleted and leaves the list.
    void deleteASaleFromTheWindow()
    {
        TF_WlzwKh *w = openWindow();
        QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), PartPaid));
        QString refused;
        ModalSteps refusal;
        refusal.answer(QMessageBox::Ok, &refused);
        refusal.start();
        QTest::mouseClick(w->btn_Dele, Qt::LeftButton);
        QCOMPARE(refused, CustomerDocumentDeletion::PaidByVoucherMessage);
        QCOMPARE(scalar("select count(*) from jxc_lsxsd where gl_djh=?", {PartPaid}), QStringLiteral("1"));

        QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), MemberOnly));
        const int rows = w->cxGrid11->rowCount();
        QString title, note, customer, empty;
        ModalSteps steps;
        steps.then("TF_Wlzwkh_Dele", [&](QWidget *d) {
                 title = d->findChild<QLabel *>("lTitle")->text() + d->findChild<QLabel *>("ldjh")->text();
                 note = d->findChild<QLabel *>("lsm")->text();
                 customer = d->findChild<QLabel *>("lghs")->text();
                 if (qEnvironmentVariableIsSet("QILAN_SHOTS"))
                     d->grab().save(qEnvironmentVariable("QILAN_SHOTS") + "/wlzwkh_dele.png");
                 QTest::keyClick(d, Qt::Key_F5);
             })
            .answer(QMessageBox::Ok, &empty)
            .then("TF_Wlzwkh_Dele", [&](QWidget *d) {
                d->findChild<QPlainTextEdit *>("tnote")->setPlainText(QStringLiteral("客户取消"));
                QTest::keyClick(d, Qt::Key_F5);
            });
        steps.start();
        QTest::mouseClick(w->btn_Dele, Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("即将删除零售销售单：") + MemberOnly);
        QCOMPARE(note, QStringLiteral("(说明：删除该单后，库存将增加，原销售业务将撤销！)"));
        QVERIFY(!customer.isEmpty());
        QCOMPARE(empty, CustomerDocumentDeletion::ReasonRequiredMessage);
        QCOMPARE(scalar("select count(*) from jxc_lsxsd where gl_djh=?", {MemberOnly}), QStringLiteral("0"));
        QCOMPARE(scalar("select log_note from jxc_log order by id desc limit 1"),
                 CustomerDocumentDeletion::logPrefix(MemberOnly) + QStringLiteral("客户取消"));
        QCOMPARE(w->cxGrid11->rowCount(), rows - 1);
        QVERIFY(!w->cxGrid11->locate(QStringLiteral("djh"), MemberOnly));
        QCOMPARE(Forms::get<TF_Tips>(QStringLiteral("TF_Tips"))->text(), QStringLiteral("信息删除成功！"));
        w->close();
    }
};

QTEST_MAIN(TestWlzwKhDele)
#include "tst_wlzwkh_dele.moc"
