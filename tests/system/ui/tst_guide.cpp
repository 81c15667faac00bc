/*
 * Checks the start-up guide on three levels: the names in the form registry, the Guide functions
 * that save the company and clear data, and the TF_Guide window clicked from page 1 to page 5. All
 * forms are registered once, while each test gets its own temporary account set and an emptied
 * TF_Guide::kept(). Where a click opens another modal window, the handler for that window is
 * registered before the click, since the click does not return until the window has gone. The
 * handler notes what it saw through a pointer or reference, and the test compares it afterwards.
 */
#include "app/forms.h"
#include "testmain.h"
#include "core/datamodule.h"
#include "core/settings.h"
#include "system/guide.h"
#include "system/ui/guide.h"
#include "ui/formregistry.h"
#include "modal.h"
#include "openwindow.h"
#include "testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

namespace {
// Notes the class of the next modal window, then closes it.
void expectWindow(QString *seen)
{
    // The class name comes from the meta object, so it is the real class of the window and can be
    // compared with names such as TF_Backup2. The string behind seen has to live until the handler
    // has run.
    onNextModal([seen](QWidget *w) {
        *seen = QString::fromLatin1(w->metaObject()->className());
        // Without this the click that opened the window would stay blocked.
        w->close();
    });
}
}

class TestGuide : public QObject {
    Q_OBJECT
private slots:
    // The whole program's windows, as the shell registers them at start.
    void initTestCase() { registerAllForms(); }
    // The new account set keeps rows written by one test out of the next one.
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        // Each test is a fresh run: nothing kept from an earlier opening.
        TF_Guide::kept() = {};
    }
    // QtTest runs this after a failed test as well, so the account set is dropped in either case.
    void cleanup() { m_set.reset(); }

    void everyWindowOfTheGuideExists()
    {
        // These are the guide itself, the windows behind btnSet1 to btnSet7 and the backup link,
        // and the two that the last page can lead to. The name is also the failure message, which
        // tells which one is not registered.
        for (const char *name : {"TF_Guide", "TF_Admin", "TF_Ghsgl", "TF_Khgl", "TF_Ckgl", "TF_User", "TF_Spxxgl",
                                 "TF_Xtcs", "TF_Backup2", "TF_Qcjz", "TF_Cgjh"})
            QVERIFY2(Forms::listedNames().contains(QString::fromLatin1(name)), name);
    }

    // The company row, then the clearing options: what each keeps.
    void clearingKeepsWhatEachOptionSays_data()
    {
        // The option travels as an int and is cast back to Guide::Clearing in the test, so the
        // enum needs no metatype declaration. The other columns are strings because queryScalar
        // results are compared as text.
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("stockRows");
        QTest::addColumn<QString>("suppliers");
        // The company name falls back to the one a new account set has, and the goods, stock and
        // supplier figures all come to 0.
        QTest::newRow("all") << int(Guide::Clearing::All) << "麒澜信息技术有限公司" << "0" << "0" << "0";
        // The goods keep their own stock figure of 8 in jxc_goods, although the stock rows in
        // jxc_kcsp and the supplier are gone.
        QTest::newRow("keep goods") << int(Guide::Clearing::KeepGoods) << "宏达汽配" << "8" << "0" << "0";
        QTest::newRow("keep partners") << int(Guide::Clearing::KeepPartners) << "宏达汽配" << "8" << "1" << "1";
        // These figures equal those of the row above. What tells the two options apart is the
        // receipt in jxc_jhd, checked at the end of the test.
        QTest::newRow("nothing") << int(Guide::Clearing::Nothing) << "宏达汽配" << "8" << "1" << "1";
    }
    void clearingKeepsWhatEachOptionSays()
    {
        QFETCH(int, option);
        // A full name of blanks is refused with ok false and an empty error, so a caller can tell
        // a name not filled in from a failure that has a message.
        const Documents::PostingOutcome unnamed = Guide::saveCompany({"  ", "x", "y", "z"});
        QVERIFY(!unnamed.ok);
        QVERIFY(unnamed.error.isEmpty());
        // The blanks around the name are cut off before it is stored, and currentSettings gives
        // the new name straight away.
        QVERIFY(Guide::saveCompany({" 宏达汽配 ", "宏达", "0571-8888", "长江路8号"}).ok);
        QCOMPARE(currentSettings().company.name, QString("宏达汽配"));
        // Goods and suppliers are emptied first, then one goods with a stock of 8, one stock row,
        // one supplier and one receipt are put in for the clearing to keep or remove.
        dm().execSql("delete from jxc_goods");
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_kc) values ('T9001','机油滤清器',8)");
        dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values ('T9001','001',8)");
        dm().execSql("delete from jxc_ghsxx");
        dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name) values ('G901','长城配件')");
        dm().execSql("insert into jxc_jhd (j_sn) values ('JH001')");

        QCOMPARE(Guide::clear(Guide::Clearing(option)).error, QString());
        QTEST(dm().queryScalar("select c_name from jxc_company"), "company");
        // A sum over no rows is null in SQL. The coalesce turns it into 0, so removed goods read
        // as "0".
        QTEST(dm().queryScalar("select coalesce(sum(g_kc),0) from jxc_goods where g_sn='T9001'"), "goods");
        QTEST(dm().queryScalar("select count(*) from jxc_kcsp"), "stockRows");
        QTEST(dm().queryScalar("select count(*) from jxc_ghsxx where ghs_sn='G901'"), "suppliers");
        // Receipts go with every option except Nothing, so the expected count is worked out here
        // and not given as a column.
        const QString documents = option == int(Guide::Clearing::Nothing) ? "1" : "0";
        QCOMPARE(dm().queryScalar("select count(*) from jxc_jhd"), documents);
    }

    void clickingThroughTheSteps()
    {
        // One long walk through the pages, where each step relies on the page and the data the
        // step before it left.
        QVERIFY(whileOpen<TF_Guide>([&](TF_Guide *guide) {
            QCOMPARE(guide->currentPage(), 1);
            QCOMPARE(child<QLabel>(guide, "lTitle3")->text(), QString("欢迎使用麒澜进销存管理系统"));
            // The button's text follows the choice on page 1: with rUse it leads on to page 2,
            // while with rData, checked in the second opening below, it closes the guide.
            auto *btnOK1 = child<QPushButton>(guide, "btnOK1");
            QCOMPARE(btnOK1->text(), QString("确定"));
            child<QRadioButton>(guide, "rUse")->click();
            QCOMPARE(btnOK1->text(), QString("下一步"));
            btnOK1->click();
            QCOMPARE(guide->currentPage(), 2);
            auto *tname = child<QLineEdit>(guide, "tname");
            QCOMPARE(tname->text(), QString("麒澜信息技术有限公司"));

            // An empty full name writes nothing and stays.
            tname->setText("   ");
            child<QPushButton>(guide, "btnNext2")->click();
            QCOMPARE(guide->currentPage(), 2);
            QCOMPARE(dm().queryScalar("select c_name from jxc_company"), QString("麒澜信息技术有限公司"));
            tname->setText("宏达汽配");
            child<QPushButton>(guide, "btnNext2")->click();
            QCOMPARE(guide->currentPage(), 3);
            QCOMPARE(dm().queryScalar("select c_name from jxc_company"), QString("宏达汽配"));

            // The backup link opens the backup settings.
            QString seen;
            // Registered before the click because the click blocks while the backup window is
            // open.
            expectWindow(&seen);
            child<QPushButton>(guide, "btnUrl")->click();
            QCOMPARE(seen, QString("TF_Backup2"));

            // No to the question: nothing cleared, still page 3.
            dm().execSql("insert into jxc_jhd (j_sn) values ('JH001')");
            QVERIFY(child<QRadioButton>(guide, "rClear1")->isChecked());
            QString asked;
            answerNextBox(&asked, QMessageBox::No);
            child<QPushButton>(guide, "btnNext3")->click();
            QCOMPARE(asked, QString("您确定要进行数据清理操做吗？"));
            QCOMPARE(guide->currentPage(), 3);
            QCOMPARE(dm().queryScalar("select count(*) from jxc_jhd"), QString("1"));
            // The same button with another option and Yes: the receipt count falls from 1 to 0,
            // the company name stays and the guide moves on.
            child<QRadioButton>(guide, "rClear3")->click();
            answerNextBox(&asked, QMessageBox::Yes);
            child<QPushButton>(guide, "btnNext3")->click();
            QCOMPARE(guide->currentPage(), 4);
            QCOMPARE(dm().queryScalar("select count(*) from jxc_jhd"), QString("0"));
            QCOMPARE(dm().queryScalar("select c_name from jxc_company"), QString("宏达汽配"));

            // Each base-record button opens its window and comes back to page 4.
            const QStringList windows{"TF_Admin", "TF_Ghsgl", "TF_Khgl", "TF_Ckgl", "TF_User", "TF_Spxxgl", "TF_Xtcs"};
            // The buttons are numbered from 1 and the list from 0, so btnSet1 must open TF_Admin
            // and btnSet7 TF_Xtcs. The order of the list is therefore part of the check.
            for (int i = 0; i < windows.size(); ++i) {
                // Emptied so that a button which opens nothing cannot leave the name from the
                // round before.
                seen.clear();
                expectWindow(&seen);
                child<QPushButton>(guide, qPrintable(QString("btnSet%1").arg(i + 1)))->click();
                QCOMPARE(seen, windows[i]);
                QCOMPARE(guide->currentPage(), 4);
            }
            child<QPushButton>(guide, "btnPrev4")->click();
            QCOMPARE(guide->currentPage(), 3);
            // Clearing nothing still asks, but with a different question, and Yes leads to page 4
            // again.
            child<QRadioButton>(guide, "rClear4")->click();
            answerNextBox(&asked, QMessageBox::Yes);
            child<QPushButton>(guide, "btnNext3")->click();
            QCOMPARE(asked, QString("您确定不清除任何数据，准备进行下一步吗？"));
            QCOMPARE(guide->currentPage(), 4);
            child<QPushButton>(guide, "btnNext4")->click();
            QCOMPARE(guide->currentPage(), 5);

            // rSele52 is the choice a fresh guide starts with. Its way, to TF_Cgjh, is covered by
            // firstPurchaseOffersEmployeesFirst, so the other one is taken here.
            QVERIFY(child<QRadioButton>(guide, "rSele52")->isChecked());
            child<QRadioButton>(guide, "rSele51")->click();
            expectWindow(&seen);
            child<QPushButton>(guide, "btnNext5")->click();
            QCOMPARE(seen, QString("TF_Qcjz"));
            QVERIFY(!guide->isVisible());
        }));

        // Opened again: page 1 with rData, the later choices kept.
        QVERIFY(whileOpen<TF_Guide>([&](TF_Guide *guide) {
            auto *btnOK1 = child<QPushButton>(guide, "btnOK1");
            QCOMPARE(guide->currentPage(), 1);
            QVERIFY(child<QRadioButton>(guide, "rData")->isChecked());
            QCOMPARE(btnOK1->text(), QString("确定"));
            QVERIFY(child<QRadioButton>(guide, "rSele51")->isChecked());
            QVERIFY(child<QRadioButton>(guide, "rClear4")->isChecked());
            btnOK1->click();
            QVERIFY(!guide->isVisible());
        }));
    }

    // With no purchasing employee the first receipt could not be saved: the
    // guide offers the employee window before it.
    void firstPurchaseOffersEmployeesFirst()
    {
        // Takes the purchasing mark from every employee, which is the state that makes the guide
        // ask.
        dm().execSql("update jxc_user set u_cg=0");
        QString asked, first, second;
        QVERIFY(whileOpen<TF_Guide>([&](TF_Guide *guide) {
            // Goes straight to the last page, so none of the clearing steps touch the employees.
            guide->showPage(5);
            QVERIFY(child<QRadioButton>(guide, "rSele52")->isChecked());
            // The question, then each window as the one before it closes.
            onNextModal([&](QWidget *box) {
                asked = static_cast<QMessageBox *>(box)->text();
                // Yes sends the guide on to the employee window.
                static_cast<QMessageBox *>(box)->button(QMessageBox::Yes)->click();
                // Each handler serves one modal window, so the next is registered from inside the
                // one before. The strings they fill are declared outside the window body and
                // outlive them.
                onNextModal([&](QWidget *w) {
                    first = QString::fromLatin1(w->metaObject()->className());
                    w->close();
                    expectWindow(&second);
                });
            });
            child<QPushButton>(guide, "btnNext5")->click();
            QCOMPARE(asked, QString("还没有可以做经办人的采购员工，进货单需要经办人。现在到“员工设置”中添加吗？"));
            QCOMPARE(first, QString("TF_User"));
            QCOMPARE(second, QString("TF_Cgjh"));
        }));

        // Once there is one, the receipt opens straight away.
        dm().execSql("insert into jxc_user (u_sn,u_name,u_cg) values ('100009','李采购',1)");
        QVERIFY(whileOpen<TF_Guide>([&](TF_Guide *guide) {
            guide->showPage(5);
            first.clear();
            // Should the question come up again, this would note QMessageBox instead of TF_Cgjh
            // and the comparison would fail.
            expectWindow(&first);
            child<QPushButton>(guide, "btnNext5")->click();
            QCOMPARE(first, QString("TF_Cgjh"));
        }));
    }

private:
    // A missing child ends the whole program with its name in the message, so the callers can use
    // the result without a null check.
    template <class W> static W *child(QWidget *w, const char *name)
    {
        W *c = w->findChild<W *>(QString::fromLatin1(name));
        if (!c)
            qFatal("no child %s", name);
        return c;
    }
    // Owned from init to cleanup, one account set for each test.
    std::unique_ptr<TempAccountSet> m_set;
};

QILAN_TEST_MAIN(TestGuide)
#include "tst_guide.moc"
