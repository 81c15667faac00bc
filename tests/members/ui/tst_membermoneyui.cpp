/*
 * Tests taking money from a member at three depths: the payment window alone, the top-up window
 * that opens it, and a top-up on a card type first created in its own dialog. The static take and
 * open calls block until their window closes, so the handler that plays the operator is queued
 * beforehand. Results are then checked in the returned value, the database and the recorded print
 * jobs.
 */
#include "../memberfixture.h"
#include "core/session.h"
#include "core/settings.h"
#include "testmain.h"
#include "widgethelpers.h"
#include "members/ui/hygl_sf.h"
#include "members/ui/hyksz_dialogs.h"
#include "members/ui/hyxf.h"
#include "ui/printfake.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QCheckBox>
#include <QLineEdit>

using namespace memberfixture;

class TestMemberMoneyUi : public MemberFixture {
    Q_OBJECT
private slots:
    void init()
    {
        openMembers();
        editSession().operatorName = QStringLiteral("admin");
        // Set in memory only, after the members are open. One point per 30 is what the top-up
        // test's point count rests on.
        editSettings().points.rule = 0;
        editSettings().points.amountPerPoint = Money::fromInt(30);
    }
    void cleanup() { closeMembers(); }

    // The bill is 100. Paying 80 shows -20 and is refused with the window still open; paying 120
    // shows 20 in change and is accepted.
    void paymentRefusesShortThenTakesChange()
    {
        QString message;
        onNextModal([&message](QWidget *w) {
            auto *paid = w->findChild<QDoubleSpinBox *>("tfkje");
            QCOMPARE(paid->value(), 100.0);
            paid->setValue(80);
            QCOMPARE(w->findChild<QLineEdit *>("tzlje")->text(), QString("-￥20.00"));
            // Has to be queued before the click, since the message box blocks btnSave until it is
            // answered.
            answerNextBox(&message);
            click(w, "btnSave");
            QVERIFY(w->isVisible());
            paid->setValue(120);
            QCOMPARE(w->findChild<QLineEdit *>("tzlje")->text(), QString("￥20.00"));
            if (!qEnvironmentVariableIsEmpty("QILAN_SHOTS"))
                w->grab().save(qEnvironmentVariable("QILAN_SHOTS") + "/hygl_sf.png");
            click(w, "btnSave");
        });
        const auto p = TF_Hygl_Sf::take(nullptr, Money::fromInt(100));
        QCOMPARE(message, QString("付款金额不足，不能保存！"));
        QVERIFY(p);
        QCOMPARE(p->change().toString(), QString("20"));
        // The split holds what goes to the bill, not what was handed over: 120 less 20 change is
        // 100.
        QCOMPARE(p->appliedSplit().cash.toString(), QString("100"));
    }

    void escapeReturnsNoPayment()
    {
        onNextModal([](QWidget *w) {
            QVERIFY(!w->findChild<QWidget *>("rCzk")->isEnabled());
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // Leaving with Escape gives an empty result, which a caller must tell apart from a
        // payment.
        QVERIFY(!TF_Hygl_Sf::take(nullptr, Money::fromInt(100)));
    }

    // 100 typed on a card type of factor 1.1, paid with 120 in cash.
    void topUpThroughTheWindows()
    {
        onNextModal([](QWidget *w) {
            auto *tje = w->findChild<QDoubleSpinBox *>("tje");
            tje->setValue(100);
            QCOMPARE(w->findChild<QDoubleSpinBox *>("tsjje")->value(), 110.0);
            // Queued inside the outer handler, just before the save that opens the payment window.
            // Queued any earlier, it would compete with the top-up window's own handler.
            onNextModal([](QWidget *pay) {
                pay->findChild<QDoubleSpinBox *>("tfkje")->setValue(120);
                click(pay, "btnSave");
            });
            click(w, "btnSave");
        });
        QVERIFY(TF_Hyxf::open(nullptr, "200001"));
        // Credit is 100 x 1.1 = 110. Points are 100 / 30, kept as the whole number 3; counting the
        // 120 handed over would give 4.
        QCOMPARE(row("select hy_zhje,hy_jf from jxc_hyxx where hy_sn='200001'"), QString("110/3"));
        // The journal keeps the 120 handed over; the till takes the 100 paid.
        QCOMPARE(row("select xf_je,xf_yhje,xf_xj from jxc_hyxf"), QString("100/10/120"));
        QCOMPARE(row("select xj_je from jxc_xjyh"), QString("100"));
    }

    // A card type that turns spending into cash, made in the card settings
    // as an operator makes it, credits a top-up as paid; the ticked slip
    // goes to the printer with the balance after the top-up.
    void spendingCardTopsUpAsPaidAndPrintsTheSlip()
    {
        onNextModal([](QWidget *w) {
            w->findChild<QLineEdit *>("tname")->setText(QStringLiteral("消费返现"));
            auto *kind = w->findChild<QComboBox *>("comZl");
            kind->setCurrentIndex(1);
            // The dialog reacts to activated, which setCurrentIndex doesn't emit, so the user's
            // choice is signalled by hand.
            emit kind->activated(1);
            w->findChild<QLineEdit *>("tyh2")->setText(QStringLiteral("100"));
            w->findChild<QLineEdit *>("tyh3")->setText(QStringLiteral("5"));
            click(w, "btnSave");
        });
        const std::optional<QString> type = TF_Hyyh_Add::open(nullptr);
        QVERIFY(type);
        // open returns the number of the new card type; linking the member to it makes the top-ups
        // below follow that type.
        dm().execSql("update jxc_hyxx set hh_sn=? where hy_sn='200002'", {*type});
        RecordingPrintService printer;
        // Declared after the printer, so it is destroyed first and never outlives the service it
        // points to.
        PrintServiceGuard guard(&printer);
        // The first round leaves the slip unticked and must print nothing; the second ticks it and
        // must add exactly one job.
        for (const bool slip : {false, true}) {
            onNextModal([slip](QWidget *w) {
                w->findChild<QDoubleSpinBox *>("tje")->setValue(100);
                // Nothing is added for this kind: 100 typed is 100 credited, where the factor card
                // above gave 110.
                QCOMPARE(w->findChild<QDoubleSpinBox *>("tsjje")->value(), 100.0);
                w->findChild<QCheckBox *>("chkXp")->setChecked(slip);
                // QILAN_SHOTS=<folder> keeps a picture of the window for a look by eye.
                if (!qEnvironmentVariable("QILAN_SHOTS").isEmpty())
                    w->grab().save(qEnvironmentVariable("QILAN_SHOTS") + QStringLiteral("/hyxf.png"));
                onNextModal([](QWidget *pay) { click(pay, "btnSave"); });
                click(w, "btnSave");
            });
            QVERIFY(TF_Hyxf::open(nullptr, "200002"));
            QCOMPARE(printer.jobs.size(), slip ? 1 : 0);
        }
        // Two top-ups of 100 on the 100 the card already held.
        QCOMPARE(row("select hy_zhje from jxc_hyxx where hy_sn='200002'"), QString("300"));
        QCOMPARE(printer.jobs.first().action, QString("direct"));
        if (!qEnvironmentVariable("QILAN_SHOTS").isEmpty())
            printer.jobs.first().report.exportPdf(qEnvironmentVariable("QILAN_SHOTS") + QStringLiteral("/hyxf-slip.pdf"));
        const QString html = printer.jobs.first().report.html();
        // Label and amount are matched as one piece of markup, so each figure must stand beside
        // its own label. The 300 shows the slip is made after the credit; before it the balance
        // was 200.
        for (const char *text : {"储值续费", "8002", "李会员", "续费金额：</td><td align=\"right\">￥100.00",
                                 "卡内余额：</td><td align=\"right\">￥300.00"})
            QVERIFY2(html.contains(QString::fromUtf8(text)), text);
    }
};

QILAN_TEST_MAIN(TestMemberMoneyUi)
#include "tst_membermoneyui.moc"
