// The branch-name and branch-export windows.
#include "system/branch.h"
#include "openwindow.h"
#include "testmain.h"
#include "core/datamodule.h"
#include "system/ui/fdexport.h"
#include "system/ui/fdsz.h"
#include "platform/clock.h"
#include "ui/filedialogs.h"
#include "platform/workbook.h"
#include "modal.h"
#include "testsupport.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
// Clicks the button and gives back the text of the message box raised meanwhile. The click is
// passed as an action because it has to happen while boxTextDuring is watching for the box.
QString guideBranchwindowsClickAndReadBox(QPushButton *b)
{
    return boxTextDuring([b] { b->click(); });
}
}

// The tests share a stopped clock, a temporary account set and, for the export, a replaced folder
// dialog. All three are put back or dropped in cleanup.
class TestBranchWindows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The export window takes its date from this clock and the exported file its name, so both
        // can be compared with fixed values.
        Clock::freezeAt(QDateTime(QDate(2026, 5, 20), QTime(14, 1, 2)));
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
    }
    void cleanup()
    {
        // The provider set by the export test refers to a local folder object of that test, so it
        // must not stay in place once the test has returned.
        FileDialogs::setProvider(nullptr);
        m_set.reset();
        Clock::setSource({});
    }

    void branchNameIsSavedAndShownAgain()
    {
        QVERIFY(whileOpen<TF_Fdsz>([&](TF_Fdsz *w) {
            auto *tsn = w->findChild<QLineEdit *>("tsn");
            auto *tname = w->findChild<QLineEdit *>("tname");
            QCOMPARE(tsn->text(), QString("100001"));
            QCOMPARE(tname->text(), QString("麒澜旗舰店"));
            tname->clear();
            // An empty name is refused and leaves the window open, so the same window can go on to
            // the successful save, which closes it.
            QCOMPARE(guideBranchwindowsClickAndReadBox(w->findChild<QPushButton *>("btnOK2")), QString("分店名称不能为空，请重新输入！"));
            QVERIFY(w->isVisible());
            tsn->setText("200001");
            tname->setText("东城店");
            QCOMPARE(guideBranchwindowsClickAndReadBox(w->findChild<QPushButton *>("btnOK2")), QString("保存成功！"));
            QVERIFY(!w->isVisible());
        }));
        // Read back twice, through Branch::load for the name and through a newly opened window for
        // the number, so the values cannot come from the old window's fields.
        QCOMPARE(Branch::load().name, QString("东城店"));
        QVERIFY(whileOpen<TF_Fdsz>([&](TF_Fdsz *w) {
            QCOMPARE(w->findChild<QLineEdit *>("tsn")->text(), QString("200001"));
        }));
    }

    void exportWritesIntoTheChosenFolder()
    {
        QTemporaryDir out;
        // Answers any request with the temporary folder, so no real dialog opens. The request
        // itself can be read afterwards through lastRequest.
        FileDialogs::setProvider([&out](const FileDialogs::Request &) { return out.path(); });
        QVERIFY(whileOpen<TF_FdExport>([&](TF_FdExport *w) {
            QCOMPARE(w->windowTitle(), QString("数据导出(分店编号:100001分店名称:麒澜旗舰店)"));
            // Before the first export nothing follows the colon. After it the second opening shows
            // 2026-05-20 there.
            QCOMPARE(w->findChild<QLabel *>("Ldcrq")->text(), QString("最后一次导出时间为："));
            QCOMPARE(w->findChild<QDateEdit *>("tdate1")->date(), QDate(2026, 5, 20));
            w->findChild<QPushButton *>("btnBrowse")->click();
            QCOMPARE(FileDialogs::lastRequest().caption, QString("选择导出路径"));
            // The field may hold the path with the platform's own separators, while QTemporaryDir
            // uses forward slashes.
            QCOMPARE(QDir::fromNativeSeparators(w->findChild<QLineEdit *>("tpath")->text()), out.path());
            QCOMPARE(guideBranchwindowsClickAndReadBox(w->findChild<QPushButton *>("btnOK2")), QString("备份完成！"));
            QVERIFY(!w->isVisible());
        }));
        // The name carries the stopped time with a two-digit year: 2026-05-20 14:01:02 gives
        // 26_05_20_14_01_02.
        const QString file = QDir(out.path()).filePath("系统数据库26_05_20_14_01_02.xlsx");
        QCOMPARE(WorkbookReader::sheetNames(file), (QStringList{"1", "2", "3", "4", "5"}));
        QVERIFY(whileOpen<TF_FdExport>([&](TF_FdExport *w) {
            QCOMPARE(w->findChild<QLabel *>("Ldcrq")->text(), QString("最后一次导出时间为：2026-05-20"));
            QCOMPARE(w->findChild<QProgressBar *>("ProgressBar1")->value(), 0);

            // A folder that is gone: the failure is said, the window stays.
            w->findChild<QLineEdit *>("tpath")->setText(out.path() + "/gone");
            QCOMPARE(guideBranchwindowsClickAndReadBox(w->findChild<QPushButton *>("btnOK2")), QString("导出路径不存在，请重新选择！"));
            QVERIFY(w->isVisible());
            // The failed export leaves the window open, so the test has to close it.
            w->close();
        }));
    }

    void exportWithoutBranchRowIsRefused()
    {
        // The row must be gone before the window is made, as the refusal comes while it is being
        // shown.
        dm().execSql("delete from jxc_fd");
        // The refusal comes while the window shows, before it runs: the
        // window is looked at shown on its own.
        TF_FdExport w;
        QCOMPARE(boxTextDuring([&w] { w.show(); }), QString("分店信息不存在，不能导出！"));
        // After the refusal both buttons are off, so neither an export nor the choice of a folder
        // can be started.
        QVERIFY(!w.findChild<QPushButton *>("btnOK2")->isEnabled());
        QVERIFY(!w.findChild<QPushButton *>("btnBrowse")->isEnabled());
        w.close();
    }

private:
    std::unique_ptr<TempAccountSet> m_set;
};

QILAN_TEST_MAIN(TestBranchWindows)
#include "tst_guide_branchwindows.moc"
