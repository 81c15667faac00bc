/*
 * Drives the TF_Sjql and TF_Nzjs windows by the names of their child widgets, with the answers to
 * the message boxes queued before the click or key that raises them. Each test then compares the
 * texts those boxes showed with the expected ones, and looks at the data left behind, either by
 * single queries or by comparing two snapshots. The fixture is opened before and closed after each
 * test, so the deletions of one test are not carried to the next by this class. A check that fails
 * inside a window body leaves only that lambda, not the whole test function.
 */
#include "openwindow.h"
#include "widgethelpers.h"
#include "core/session.h"
#include "testmain.h"
#include "cleanupfixture.h"

#include "system/ui/nzjs.h"
#include "system/ui/sjql.h"
#include "ui/grid.h"

#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QRadioButton>
#include <QSpinBox>

using namespace cleanupfixture;

namespace {

// Searches all descendants, not just direct children, and gives null when none has both this name
// and this type. The callers use the result at once, so a renamed widget has to be renamed here
// too.
template <class T> T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QString::fromLatin1(name));
}

// Runs body on the clean-up window, opened on its page of options.
bool onSjqlOptions(const QString &backupFolder, const std::function<void(TF_Sjql *)> &body)
{
    // The first lambda opens the window with the given backup folder, the second works on it while
    // it is open. The result of whileOpen is handed back so that the caller can put it in QVERIFY.
    return whileOpen<TF_Sjql>([&] { TF_Sjql::open(nullptr, backupFolder); }, [&](TF_Sjql *w) {
        // The body expects RzPanel2. This choice followed by btnOk is the way there from RzPanel1,
        // as sjqlOpensOnTheFirstPage checks.
        child<QRadioButton>(w, "rSele11")->click();
        click(w, "btnOk");
        body(w);
    });
}

} // namespace

class TestCleanupWindows : public TwoYears {
    Q_OBJECT
private slots:
    // QtTest calls init and cleanup around each test function, so every test starts on a newly
    // opened fixture.
    void init() { open(); }
    void cleanup() { close(); }

    void sjqlOpensOnTheFirstPage()
    {
        QVERIFY(whileOpen<TF_Sjql>([&](TF_Sjql *w) {
            QVERIFY(child<QFrame>(w, "RzPanel1")->isVisible());
            QVERIFY(!child<QFrame>(w, "RzPanel2")->isVisible());
            QVERIFY(child<QRadioButton>(w, "rSele12")->isChecked());
            QVERIFY(child<QRadioButton>(w, "rSele21")->isChecked());
            QCOMPARE(child<QDateEdit>(w, "tdate1")->date(), QDate(2024, 12, 31));
            QVERIFY(!child<QDateEdit>(w, "tdate1")->isEnabled());
            child<QRadioButton>(w, "rSele11")->click();
            click(w, "btnOk");
            QVERIFY(!child<QFrame>(w, "RzPanel1")->isVisible());
            QVERIFY(child<QFrame>(w, "RzPanel2")->isVisible());
            // rSele24 is the choice that works with dates, so it frees tdate2, and going over to
            // rSele23 locks it again.
            child<QRadioButton>(w, "rSele24")->click();
            QVERIFY(child<QDateEdit>(w, "tdate2")->isEnabled());
            child<QRadioButton>(w, "rSele23")->click();
            QVERIFY(!child<QDateEdit>(w, "tdate2")->isEnabled());
        }));
    }

    void periodDeletedAfterTheBackup()
    {
        // The folder must exist before the window is used, because
        // failedBackupStopsBeforeAnyDeletion shows that a missing one makes the backup fail.
        const QString folder = home() + "/copies";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(onSjqlOptions(folder, [&](TF_Sjql *w) {
            child<QRadioButton>(w, "rSele24")->click();
            child<QDateEdit>(w, "tdate1")->setDate(QDate(2023, 1, 1));
            child<QDateEdit>(w, "tdate2")->setDate(QDate(2023, 12, 31));
            QStringList texts;
            // The answers are used in the order of the boxes: backup offered, backup done,
            // deletion asked, deletion done. A box added or moved in the window shifts the answers
            // after it.
            answerBoxes(&texts, {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Ok});
            click(w, "btnOK2");
            QCOMPARE(texts.size(), 4);
            QCOMPARE(texts[0], QString("系统初始化之前建议先备份数据库，现在是否备份数据库？"));
            QVERIFY2(texts[1].startsWith("备份成功！备份文件保存在"), qPrintable(texts[1]));
            QCOMPARE(texts[2], QString("是否要删除指定时间的营业数据？"));
            QCOMPARE(texts[3], QString("删除完成！"));
            QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
            // The period was the whole of 2023, so the receipt CJ240315010001 has to be there
            // still.
            QCOMPARE(scalar("select j_sn from jxc_jhd"), QString("CJ240315010001"));
            QVERIFY(!w->isVisible());
        }));
    }

    void failedBackupStopsBeforeAnyDeletion()
    {
        // This folder is never created, which is what makes the backup fail.
        QVERIFY(onSjqlOptions(home() + "/missing", [&](TF_Sjql *w) {
            child<QRadioButton>(w, "rSele23")->click();
            const auto before = snapshot();
            QStringList texts;
            answerBoxes(&texts, {QMessageBox::Yes, QMessageBox::Ok});
            click(w, "btnOK2");
            // Two boxes mean that the question about deleting never came. The equal snapshots and
            // the window still showing confirm that the run stopped there.
            QCOMPARE(texts.size(), 2);
            QVERIFY2(texts[1].startsWith("备份失败"), qPrintable(texts[1]));
            QCOMPARE(snapshot(), before);
            QVERIFY(w->isVisible());
        }));
    }

    void answeringNoDeletesNothing()
    {
        QVERIFY(onSjqlOptions(QString(), [&](TF_Sjql *w) {
            child<QRadioButton>(w, "rSele22")->click();
            const auto before = snapshot();
            QStringList texts;
            // The first No declines the backup, which does not end the run: the deletion question
            // still follows, and the second No answers that.
            answerBoxes(&texts, {QMessageBox::No, QMessageBox::No});
            click(w, "btnOK2");
            // The wording depends on the option, here rSele22. Using value(1) gives an empty
            // string when there were fewer boxes, so the comparison fails instead of the index
            // being out of range.
            QCOMPARE(texts.value(1), QString("是否要删除所有营业数据，并把库存转为期初建账？"));
            QCOMPARE(snapshot(), before);
            QVERIFY(!w->isVisible());
        }));
    }

    void nonAdministratorIsRefused()
    {
        // The role is changed before the window opens, so the window lives wholly under the
        // refused role.
        editSession().operatorRole = QStringLiteral("100002");
        QVERIFY(whileOpen<TF_Sjql>([&](TF_Sjql *w) {
            const auto before = snapshot();
            QStringList texts;
            answerBoxes(&texts, {QMessageBox::Ok});
            QTest::keyClick(w, Qt::Key_F6);
            QCOMPARE(texts, QStringList{"只有系统管理员才能使用此功能！"});
            QCOMPARE(snapshot(), before);
        }));
    }

    void nzjsClosesAYearOnce()
    {
        QVERIFY(whileOpen<TF_Nzjs>([&](TF_Nzjs *w) {
            auto *year = child<QSpinBox>(w, "tyear");
            // The year box starts on its upper limit, 2024. The test goes down to 2023, and ldate
            // has to follow with the first and last day of that year.
            QCOMPARE(year->value(), 2024);
            QCOMPARE(year->maximum(), 2024);
            year->setValue(2023);
            QCOMPARE(child<QLabel>(w, "ldate")->text(), QString("2023-01-01至2023-12-31"));
            QStringList texts;
            answerBoxes(&texts, {QMessageBox::Yes, QMessageBox::Ok});
            QTest::keyClick(w, Qt::Key_F5);
            QCOMPARE(texts, (QStringList{"您确定要进行年终结算吗！", "结算完成！"}));
            QCOMPARE(w->grid()->rowCount(), 1);
            QCOMPARE(w->grid()->value("nj_year").toString(), QString("2023"));
            QCOMPARE(w->grid()->value("cgje").toDouble(), 172.0);
            QCOMPARE(scalar("select count(*) from jxc_lsxsd"), QString("1"));

            // Emptied so that index 1 below means the second box of this run and not one from the
            // first.
            texts.clear();
            // The same year is tried again, this time by the button instead of F5. The refusal
            // comes after the confirmation, so two answers are needed, and the grid must still
            // hold one row.
            answerBoxes(&texts, {QMessageBox::Yes, QMessageBox::Ok});
            click(w, "btnOK");
            QCOMPARE(texts.value(1), QString("2023年已经结算过了，不能重复结算！"));
            QCOMPARE(w->grid()->rowCount(), 1);
        }));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included below for the
// program to link.
QILAN_TEST_MAIN(TestCleanupWindows)
#include "tst_cleanupwindows.moc"
