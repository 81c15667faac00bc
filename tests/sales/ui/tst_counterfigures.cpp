/*
 * Drives the sales console through real dialogs and checks after each action that its header
 * labels agree with the member's database row. A test opens the console, queues steps that will
 * work the next dialog, then presses the console button that opens it. Once the dialog has closed,
 * headerAgainstFile reads the row afresh and compares it with the labels. One test follows a card
 * member through sale, return, gift and count-card use, each stage building on the figures left by
 * the one before; the other follows the walk-in customer through two sales.
 */
#include "memberworld.h"
#include "core/settings.h"
#include "testmain.h"
#include "modal.h"
#include "openwindow.h"
#include "typing.h"

#include "platform/figures.h"
#include "ui/grid.h"
#include "sales/ui/qtxs.h"
#include "sales/ui/qtxs_add.h"
#include "sales/ui/qtxs_jc.h"
#include "sales/ui/qtxs_th.h"
#include "sales/ui/qtxs_zp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace salesfixture;

namespace {

// A picture of the window for a look at it, when QILAN_SHOTS names a folder.
void counterShot(QWidget *w, const char *name)
{
    // The result of save() is ignored, so a folder that can't be written to doesn't fail a test.
    if (!qEnvironmentVariableIsEmpty("QILAN_SHOTS"))
        w->grab().save(qEnvironmentVariable("QILAN_SHOTS") + QLatin1Char('/') + QLatin1String(name) + ".png");
}

// What the console's header says of the member against what its row holds:
// "" when they agree, else the first label that differs.
QString headerAgainstFile(TF_Qtxs *console)
{
    // The number of sales is counted from jxc_lsxsd instead of being read from the member row, so
    // hy_xfcs is checked against the sales themselves.
    QSqlQuery q = dm().openSelect("select hy_jf,hy_zje,hy_zhje,hy_cs,(select count(*) from jxc_lsxsd s where "
                                  "s.hy_sn=m.hy_sn) from jxc_hyxx m where hy_sn=?",
                                  {console->member()});
    if (!q.next())
        return QStringLiteral("no member row");
    // The indexes follow the column order of the select above, so a column added there must go
    // last or shift these. Each value is formatted the way its label shows it: 165 in hy_zhje must
    // read ￥165.00, while 3 in hy_cs must read plain 3.
    const QList<QPair<QString, QString>> expected = {
        {"hy_jf", Money::fromVariant(q.value(0)).toString()},
        {"hy_zje", DisplayFormat::money(q.value(1).toDouble())},
        {"hy_zhje", DisplayFormat::money(q.value(2).toDouble())},
        {"hy_cs", Money::fromVariant(q.value(3)).toString()},
        {"hy_xfcs", q.value(4).toString()}};
    for (const auto &[label, value] : expected) {
        const QString shown = console->labels.value(label)->text();
        if (shown != value)
            return label + ": " + shown + " shown, " + value + " in the file";
    }
    return QString();
}

// The checkout for the console's member: one goods from the quick panel,
// paid by the chosen kind.
void checkoutStep(ModalSteps &steps, const QString &goods, const char *payBy)
{
    // The step runs after this function has returned, so both arguments are captured by value. For
    // payBy that copies only the pointer, so callers must pass a string that outlives the step,
    // such as a literal.
    steps.then("TF_Qtxs_Add", [goods, payBy](QWidget *w) {
        auto *add = static_cast<TF_Qtxs_Add *>(w);
        add->tKey->setText(goods);
        add->showQuickGoods();
        counterShot(add, "counter_quickgoods");
        add->btnOk2->click();
        add->findChild<QRadioButton *>(payBy)->setChecked(true);
        // A failing QVERIFY here leaves only the lambda: the failure is recorded, but the calling
        // test goes on to its next line.
        QVERIFY(add->checkout());
    });
}

}

class TestCounterFigures : public Fixture {
    Q_OBJECT
private slots:
    // Runs before each test, so both start from the same balance of 200 and the same stock,
    // whatever the other one sold.
    void init()
    {
        open();
        seedMembers();
        dm().execSql("update jxc_hyxx set hy_zhje=200,hy_jf=16,hy_zje=68.4 where hy_sn='200001'");
        // One price for all goods keeps the sums simple: a single piece takes the card from 200 to
        // 165.
        dm().execSql("update jxc_goods set g_sj=35");
        for (const char *g : {"10000001", "10000002", "10000003"})
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (20,8,0,?,'100001')", {g});
        editSettings().points.rule = 0;
        editSettings().points.amountPerPoint = Money::fromInt(10);
    }
    void cleanup()
    {
        Clock::setSource({});
        close();
    }

    // A card member's stored-value checkout, its counter return onto the card,
    // a gift for points and a count-card use, each started from the console:
    // the header reads what the file holds after each.
    void headerAfterEachCounterAction()
    {
        // The count card and the member's own hy_cs are both set to 5, so that the two agree
        // before any use is booked.
        dm().execSql("insert into jxc_hycs (hy_sn,g_sn,hc_cs,hc_sycs,hc_sele,hc_je) values ('200001','10000003',5,0,0,0)");
        dm().execSql("update jxc_hyxx set hy_cs=5 where hy_sn='200001'");
        dm().execSql("update jxc_goods set g_iszp=1,g_zpjf=5,g_zpck='100001' where g_sn='10000003'");
        QVERIFY(whileOpen<TF_Qtxs>([](TF_Qtxs *console) {
            console->tbh->setText("8001");
            QVERIFY(console->lookUp());
            QCOMPARE(console->labels.value("hy_zhje")->text(), QString("￥200.00"));

            // The steps must be started before the click, because the dialog is worked while the
            // click is still being handled.
            ModalSteps sale;
            checkoutStep(sale, "10000001", "rCzk");
            sale.start();
            console->btn_Add->click();
            QCOMPARE(sale.seen, QStringList{"TF_Qtxs_Add"});
            // The file is checked against a fixed figure first, 200 - 35 = 165. headerAgainstFile
            // alone would also pass if label and row were wrong in the same way.
            QCOMPARE(scalar("select hy_zhje from jxc_hyxx where hy_sn='200001'"), QString("165"));
            QCOMPARE(console->labels.value("hy_zhje")->text(), QString("￥165.00"));
            QCOMPARE(headerAgainstFile(console), QString());
            console->resize(1024, 768);
            counterShot(console, "counter_aftercheckout");

            ModalSteps back;
            back.then("TF_Qtxs_Th", [](QWidget *w) {
                auto *th = static_cast<TF_Qtxs_Th *>(w);
                th->tKey->setText("10000001");
                th->showQuickGoods();
                th->btnOk2->click();
                th->rCzk->setChecked(true);
                QVERIFY(th->checkout());
            });
            back.start();
            console->btn_Qtth->click();
            QCOMPARE(back.seen, QStringList{"TF_Qtxs_Th"});
            QCOMPARE(console->labels.value("hy_zhje")->text(), QString("￥200.00"));
            QCOMPARE(headerAgainstFile(console), QString());

            console->cxPageControl->setCurrentIndex(1);
            ModalSteps gift;
            // The gift window shows twice: its add button opens the picker, and after the picker's
            // OK the third step closes the window that is still open underneath.
            gift.then("TF_Qtxs_ZpAdd", [](QWidget *w) { static_cast<TF_Qtxs_ZpAdd *>(w)->btnZpAdd->click(); })
                .then("TF_Qtxs_ZpSele", [](QWidget *w) {
                    auto *sele = static_cast<TF_Qtxs_ZpSele *>(w);
                    sele->tsl->setText("2");
                    sele->btnOK->click();
                })
                .then("TF_Qtxs_ZpAdd", [](QWidget *w) { static_cast<TF_Qtxs_ZpAdd *>(w)->btnExit->click(); });
            gift.start();
            // Read here instead of assuming the 16 from init, since the sale and the return came
            // in between.
            const QString pointsBefore = console->labels.value("hy_jf")->text();
            console->btn_Add2->click();
            QVERIFY(console->labels.value("hy_jf")->text() != pointsBefore);
            QCOMPARE(headerAgainstFile(console), QString());

            console->cxPageControl->setCurrentIndex(0);
            ModalSteps use;
            use.then("TF_Qtxs_Jc", [](QWidget *w) {
                auto *jc = static_cast<TF_Qtxs_Jc *>(w);
                // The column is looked up by field name, so reordering the grid doesn't break the
                // step. Row 0 is the count-card row inserted at the start of the test.
                const QModelIndex cell = jc->cxGrid2View->model()->index(0, jc->cxGrid2View->model()->columnOf("hc_sele"));
                QVERIFY(jc->cxGrid2View->model()->setData(cell, Qt::Checked, Qt::CheckStateRole));
                jc->tsycs->setText("2");
                QVERIFY(jc->confirmUse());
            });
            use.start();
            console->btn_Jcxf->click();
            QCOMPARE(use.seen, QStringList{"TF_Qtxs_Jc"});
            // Two of the five uses are gone: 5 - 2 = 3.
            QCOMPARE(console->labels.value("hy_cs")->text(), QString("3"));
            QCOMPARE(headerAgainstFile(console), QString());
        }));
    }

    // The walk-in customer's spend and number of sales after two checkouts
    // agree with the history the console lists under them.
    void walkInAgreesWithItsHistory()
    {
        QVERIFY(whileOpen<TF_Qtxs>([](TF_Qtxs *console) {
            QTest::keyClick(console->tbh, Qt::Key_Home);
            QCOMPARE(console->member(), QString("100001"));
            for (const char *goods : {"10000001", "10000002"}) {
                // A fresh object for each sale keeps seen down to that sale's single dialog.
                ModalSteps sale;
                checkoutStep(sale, goods, "rYhk");
                sale.start();
                console->btn_Add->click();
                QCOMPARE(sale.seen, QStringList{"TF_Qtxs_Add"});
            }
            QCOMPARE(console->cxGrid2View->rowCount(), 2);
            double total = 0;
            for (int r = 0; r < console->cxGrid2View->rowCount(); ++r)
                total += console->cxGrid2View->value(r, "sfje").toDouble();
            // The label is a running total while the sum covers the listed rows, so they match
            // only if the customer starts with no spend.
            QCOMPARE(console->labels.value("hy_zje")->text(), DisplayFormat::money(total));
            QCOMPARE(console->labels.value("hy_xfcs")->text(), QString("2"));
            QCOMPARE(headerAgainstFile(console), QString());
        }));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the .moc include below has to stay for
// its meta-object code to be built in.
QILAN_TEST_MAIN(TestCounterFigures)
#include "tst_counterfigures.moc"
