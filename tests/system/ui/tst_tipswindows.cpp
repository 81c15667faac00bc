/*
 * Drives the tip-of-the-day, notice, skin and help windows through their real controls and checks
 * both what they show and what they store. A test prepares rows or files in a fresh frozen account
 * set, then hands whileOpen a lambda that works on the window while it is open. A failed check
 * inside such a lambda returns from the lambda alone, so the outer QVERIFY judges whileOpen's own
 * result. The style sheet and the clock are shared by the whole process, so tests depend on init
 * and cleanup running around them.
 */
#include "coretestfixture.h"
#include "openwindow.h"
#include "testmain.h"
#include "waitforwork.h"
#include "system/ui/mryt.h"
#include "shell/ui/rjbz.h"
#include "shell/ui/skin.h"
#include "ui/tips.h"
#include "platform/apppaths.h"
#include "ui/skins.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>

#include <QtTest>

namespace {
// Starting instant of the frozen clock. The notice test counts its one-hour jump from here, 09:00
// to 10:00.
const QDateTime TipswindowsMoment(QDate(2024, 5, 1), QTime(9, 0, 0));

void writeFile(const QString &path, const QByteArray &content)
{
    // QFile::open creates the file but not its folder, so the folder has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}
}

class TestTipsWindows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The tips table is emptied so that a test sees only the tips it inserts;
        // tipOfTheDayWithoutTips relies on finding none.
        m_set = std::make_unique<FrozenAccountSet>(TipswindowsMoment);
        QVERIFY(m_set->ok());
        dm().execSql("delete from jxc_mryt");
    }
    void cleanup()
    {
        // The sheet belongs to the application and would outlive the skin window. The skin test
        // expects it empty at its start, so nothing may carry over from an earlier test.
        qApp->setStyleSheet(QString());
        m_set.reset();
    }

    void tipOfTheDayPagesAndStoresTheSwitch()
    {
        for (const char *t : {"提示1", "提示2", "提示3"})
            dm().execSql("insert into jxc_mryt (mr_ts,mr_state,mr_rq) values (?,'0','2011-1-1')", {QString::fromUtf8(t)});
        QVERIFY(whileOpen<TF_Mryt>([&](TF_Mryt *w) {
            auto *lMsg = w->findChild<QLabel *>("lMsg");
            // The window opens on the second tip, not the first. Next then gives 3, Next again
            // wraps to 1, and Previous wraps back to 3.
            QCOMPARE(lMsg->text(), QString("提示2"));
            QVERIFY(w->findChild<QCheckBox *>("chkDisp")->isChecked());
            QTest::mouseClick(w->findChild<QPushButton *>("btnNext"), Qt::LeftButton);
            QCOMPARE(lMsg->text(), QString("提示3"));
            QTest::mouseClick(w->findChild<QPushButton *>("btnNext"), Qt::LeftButton);
            QCOMPARE(lMsg->text(), QString("提示1"));
            QTest::mouseClick(w->findChild<QPushButton *>("btnPrev"), Qt::LeftButton);
            QCOMPARE(lMsg->text(), QString("提示3"));
            // The mark follows the paging: after 2, 3, 1, 3 the tip stored with state '1' is the
            // one on display.
            QCOMPARE(dm().queryScalar("select mr_ts from jxc_mryt where mr_state='1'"), QString("提示3"));
            w->findChild<QCheckBox *>("chkDisp")->setChecked(false);
            QTest::mouseClick(w->findChild<QPushButton *>("btnExit"), Qt::LeftButton);
            QVERIFY(!w->isVisible());
            QCOMPARE(dm().queryScalar("select t_mryt from jxc_txdisp"), QString("0"));
        }));
    }

    void tipOfTheDayWithoutTips()
    {
        QVERIFY(whileOpen<TF_Mryt>([&](TF_Mryt *w) {
            QCOMPARE(QApplication::activeModalWidget(), w); // no error box
            QVERIFY(w->findChild<QLabel *>("lMsg")->text().isEmpty());
            QTest::mouseClick(w->findChild<QPushButton *>("btnNext"), Qt::LeftButton);
            QVERIFY(w->findChild<QLabel *>("lMsg")->text().isEmpty());
            QCOMPARE(w->tipId(), 0);
        }));
    }

    void noticeRisesStaysAndLeaves()
    {
        TF_Tips::notify("信息已成功保存！");
        // A QPointer turns null when the notice is deleted, so the waits below can detect its end
        // without touching a dead object.
        QPointer<TF_Tips> w = TF_Tips::shown();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->text(), QString("信息已成功保存！"));
        // Risen once its timer has moved it up into view, however late the
        // machine lets that timer run.
        waitForWork([&w] { return !w || w->Step == 2; });
        // The wait above also ends when the notice has gone, so the pointer is checked again
        // before Step is read.
        QVERIFY(w);
        QCOMPARE(w->Step, 2);
        QTest::qWait(50);
        QVERIFY(w->isVisible()); // the clock stands still: it stays in view
        // Real waiting does not age the notice; moving the frozen clock does.
        Clock::freezeAt(TipswindowsMoment.addSecs(3600));
        waitForWork([&w] { return !w; }); // gone once it has slid away
    }

    void skinChangesAtOnceAndIsStored()
    {
        // Written before the window opens, so the sheet is in place when Silver is chosen below.
        writeFile(AppPaths::skinDir() + "/Silver.qss", "QDialog { background: #c0c0c0; }");
        QVERIFY(whileOpen<TF_Skin>([&](TF_Skin *w) {
            auto *comSkin = w->findChild<QComboBox *>("comSkin");
            QCOMPARE(comSkin->currentText(), QString("Blue"));
            QVERIFY(qApp->styleSheet().isEmpty());
            comSkin->setCurrentText("Black"); // no file of its own: Blue in Black's colours
            QVERIFY(qApp->styleSheet().contains("QPushButton"));
            QVERIFY(qApp->styleSheet() != Skins::sheet("Blue"));
            comSkin->setCurrentText("Silver"); // the operator's own sheet
            QVERIFY(qApp->styleSheet().contains("#c0c0c0"));
            QTest::mouseClick(w->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
            QCOMPARE(dm().queryScalar("select skin_name from jxc_skin"), QString("Silver"));
        }));
    }

    // A new home without a readme of its own shows the program's.
    void helpPanelShowsTheShippedReadme()
    {
        QVERIFY(whileOpen<TF_Rjbz>([&](TF_Rjbz *w) {
            QVERIFY(!w->findChild<QTextBrowser *>("Web1")->toPlainText().contains("找不到帮助文件"));
            QVERIFY(!w->findChild<QTextBrowser *>("Web1")->toPlainText().trimmed().isEmpty());
        }));
    }

    void helpPanelShowsTheReadme()
    {
        // A readme in the home folder is shown as the help text; the test above runs without
        // writing one.
        writeFile(AppPaths::path("readme.htm"), "<html><body><h2>使用帮助</h2></body></html>");
        QVERIFY(whileOpen<TF_Rjbz>([&](TF_Rjbz *w) {
            QVERIFY(w->findChild<QTextBrowser *>("Web1")->toPlainText().contains("使用帮助"));
            auto *page = w->findChild<QTabWidget *>("cxPage");
            QCOMPARE(page->currentIndex(), 0);
            // Tabs 1 and 2 exist but stay hidden, which leaves the first page as the one shown.
            QVERIFY(!page->isTabVisible(1));
            QVERIFY(!page->isTabVisible(2));
            QVERIFY(!w->findChild<QPushButton *>("btnSyxd")->isVisible());
        }));
    }

private:
    std::unique_ptr<FrozenAccountSet> m_set;
};

QILAN_TEST_MAIN(TestTipsWindows)
#include "tst_tipswindows.moc"
#include "core/datamodule.h"
