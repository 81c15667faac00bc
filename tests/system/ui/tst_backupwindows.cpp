/*
 * Drives the two backup windows as a user would: filling in paths, clicking btnOK and reading the
 * message boxes. Each test gets a frozen clock, a fresh account set and an empty folder, so file
 * names and log times can be foretold. Results are checked in the boxes and also in the settings,
 * on the disk, in the timer or in the restored tables. Message boxes block the click that opens
 * them, so their answers are arranged before or around the click.
 */
#include "coretestfixture.h"
#include "openwindow.h"
#include "testmain.h"
#include "modal.h"
#include "system/backup.h"
#include "system/ui/backup.h"
#include "system/ui/backup2.h"
#include "ui/skins.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

namespace {
// Goes into the name of the backup file, so the tests can work out which file to expect.
const QDateTime Moment(QDate(2024, 5, 1), QTime(9, 5, 7));

// Clicks the named button and returns the text of the box it brings up. A missing button comes
// back as text as well, so the failing comparison names it instead of the test crashing on a null
// pointer.
QString clickAndReadBox(QWidget *window, const char *button)
{
    auto *b = window->findChild<QPushButton *>(QLatin1String(button));
    if (!b)
        return QStringLiteral("no button %1").arg(QLatin1String(button));
    return boxTextDuring([b] { QTest::mouseClick(b, Qt::LeftButton); });
}
}

class TestBackupWindows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_set = std::make_unique<FrozenAccountSet>(Moment);
        QVERIFY(m_set->ok());
        m_dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        // The scheduler is one shared instance, and a timer armed by a test would otherwise run on
        // into the next.
        BackupScheduler::instance().stop();
        m_dir.reset();
        m_set.reset();
    }

    // A folder too long for the settings is refused before anything is
    // stored or copied; a good one is stored with the timed backup kept.
    void backup2RefusesTooLongPath()
    {
        // A timed backup every 5 hours to /old, without the backup on exit. The checks at the end
        // look for what the window changed and what it kept.
        Backup::save({true, 5, "/old", false});
        QVERIFY(whileOpen<TF_Backup2>([&](TF_Backup2 *w) {
            auto *tPath = w->findChild<QLineEdit *>("tPath");
            QCOMPARE(tPath->text(), QString("/old"));

            // The x's alone fill the limit, so with the folder and the slash in front the path is
            // too long wherever the temporary folder lies.
            QString longPath = m_dir->path() + "/" + QString(Backup::maxPathLength(), 'x');
            tPath->setText(longPath);
            QVERIFY(clickAndReadBox(w, "btnOK").contains("不能超过200个字符"));
            // Neither the setting nor the folder may have been touched by the refused attempt.
            QCOMPARE(dm().queryScalar("select back_path from jxc_backup"), QString("/old"));
            QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());

            tPath->setText(m_dir->path());
            w->findChild<QCheckBox *>("chkExit")->setChecked(true);
            QCOMPARE(clickAndReadBox(w, "btnOK"), QString("备份完成！"));
            const auto s = Backup::load();
            QCOMPARE(s->path, m_dir->path());
            QVERIFY(s->onExit);
            // These two come from the settings saved at the top: storing the new path must not
            // reset them.
            QVERIFY(s->autoBackup);
            QCOMPARE(s->hours, 5);
            // The name is made from the folder, the set's name and the frozen time, so it can be
            // computed here.
            QVERIFY(QFile::exists(Backup::fileName(m_dir->path(), "系统默认帐套", Moment)));
        }));
    }

    void backupSavesAndArmsOrStopsTheTimer()
    {
        QVERIFY(whileOpen<TF_Backup>([&](TF_Backup *w) {
            auto *chkAuto = w->findChild<QCheckBox *>("chkAuto");
            auto *tsj = w->findChild<QSpinBox *>("tsj");
            // The hours can be entered once the timed backup is ticked, and not before.
            QVERIFY(!tsj->isEnabled());
            w->findChild<QLineEdit *>("tPath")->setText(m_dir->path());
            chkAuto->setChecked(true);
            QVERIFY(tsj->isEnabled());
            tsj->setValue(3);
            QCOMPARE(clickAndReadBox(w, "btnOK"), QString("备份完成！"));
            QVERIFY(BackupScheduler::instance().isArmed());
            // 3 hours are 3 * 3600000 = 10800000 milliseconds.
            QCOMPARE(BackupScheduler::instance().intervalMs(), 3 * 3600000);

            // Saving with the box cleared stops the running timer as well as storing the switch,
            // which is kept as the text "False".
            chkAuto->setChecked(false);
            QCOMPARE(clickAndReadBox(w, "btnOK"), QString("备份完成！"));
            QVERIFY(!BackupScheduler::instance().isArmed());
            QCOMPARE(dm().queryScalar("select back_auto from jxc_backup"), QString("False"));
        }));
    }

    void failedBackupAndForeignRestoreAreReported()
    {
        QVERIFY(whileOpen<TF_Backup>([&](TF_Backup *w) {
            // This folder does not exist, so the copy cannot be written.
            w->findChild<QLineEdit *>("tPath")->setText(m_dir->path() + "/missing");
            QVERIFY(clickAndReadBox(w, "btnOK").startsWith("备份失败"));

            auto *page = w->findChild<QTabWidget *>("cxPage");
            // The same btnOK serves both pages; on the second one it restores.
            page->setCurrentIndex(1);
            QCOMPARE(clickAndReadBox(w, "btnOK"), QString("恢复路径必须填写！"));
            // Five bytes of text under the right extension: the file can be opened but is no
            // backup. It is closed before the restore so that the bytes are on the disk.
            QFile foreign(m_dir->filePath("x.DAT"));
            QVERIFY(foreign.open(QIODevice::WriteOnly));
            foreign.write("hello");
            foreign.close();
            w->findChild<QLineEdit *>("tPath1")->setText(foreign.fileName());
            QVERIFY(clickAndReadBox(w, "btnOK").startsWith("恢复失败"));
        }));
    }

    // The copy runs on a worker while the window waits with its bar; the
    // restored rows are what the data module reads afterwards.
    void restoreThroughTheWindow()
    {
        // This row is in the backup and the one added after it is not. A restore therefore has to
        // bring back 'saved' and drop 'later'.
        dm().execSql("insert into jxc_log (log_note) values ('saved')");
        const Backup::Result b = Backup::backupTo(m_dir->path());
        QVERIFY2(b.ok, qPrintable(b.error));
        dm().execSql("insert into jxc_log (log_note) values ('later')");
        Clock::freezeAt(Moment.addSecs(60));

        QVERIFY(whileOpen<TF_Backup>([&](TF_Backup *w) {
            w->findChild<QTabWidget *>("cxPage")->setCurrentIndex(1);
            w->findChild<QLineEdit *>("tPath1")->setText(b.file);
            QCOMPARE(clickAndReadBox(w, "btnOK"), QString("恢复完成！"));
            QCOMPARE(w->findChild<QProgressBar *>("ProgressBar2")->value(), 100);
            // The window must be usable again once the worker has finished.
            QVERIFY(w->isEnabled());
            QCOMPARE(dm().queryScalar("select count(*) from jxc_log where log_note='saved'"), QString("1"));
            QCOMPARE(dm().queryScalar("select count(*) from jxc_log where log_note='later'"), QString("0"));
        }));
    }

    // A file that cannot be read says so under the comparison, the whole
    // line in sight in the program's own look.
    void unreadableFileLineInSight()
    {
        // The label's height depends on style and font, so the program's own skin is applied
        // before the window opens.
        QVERIFY(Skins::apply("Blue"));
        QVERIFY(whileOpen<TF_Backup>([&](TF_Backup *w) {
            w->findChild<QTabWidget *>("cxPage")->setCurrentIndex(1);
            auto *path = w->findChild<QLineEdit *>("tPath1");
            path->setText(m_dir->path() + "/nofile.DAT");
            // Return in the path field starts the comparison without starting a restore.
            QTest::keyClick(path, Qt::Key_Return);
            // Lets the layout take up the new text before the heights are read.
            QCoreApplication::processEvents();
            auto *shown = w->findChild<QLabel *>("lblCompare");
            QVERIFY(shown->text().contains("备份文件无法读取"));
            // A label lower than its size hint would cut the line off.
            QVERIFY2(shown->height() >= shown->sizeHint().height(),
                     qPrintable(QString("%1 < %2").arg(shown->height()).arg(shown->sizeHint().height())));
        }));
    }

    // Another shop's backup: the page shows both sets, the restore asks and
    // replaces nothing on "否"; on "是" the file's data come in and the log
    // they bring gets the restore with the file's name.
    void anotherShopsBackupAsksFirst()
    {
        // The file gets one purchase and one sale, so 2 documents with 2024-05-01 as the later
        // date. The current set is then renamed and emptied, so the two sides differ in name,
        // count and date.
        dm().execSql("update jxc_company set c_name='东风汽配'");
        dm().execSql("insert into jxc_jhd (j_sn,j_jhrq) values ('CJ2404300001','2024-04-30')");
        dm().execSql("insert into jxc_lsxsd (gl_djh,ls_xsrq,ls_zt) values ('XS2405010001','2024-05-01 10:00:00','qtxs')");
        const Backup::Result b = Backup::backupTo(m_dir->path());
        QVERIFY2(b.ok, qPrintable(b.error));
        dm().execSql("update jxc_company set c_name='长城汽修'");
        dm().execSql("delete from jxc_jhd");
        dm().execSql("delete from jxc_lsxsd");
        // One minute after the backup, so the log entry of the restore can be told from the time
        // of the file.
        Clock::freezeAt(Moment.addSecs(60));

        QVERIFY(whileOpen<TF_Backup>([&](TF_Backup *w) {
            w->findChild<QTabWidget *>("cxPage")->setCurrentIndex(1);
            auto *path = w->findChild<QLineEdit *>("tPath1");
            path->setText(b.file);
            QTest::keyClick(path, Qt::Key_Return);
            const QString shown = w->findChild<QLabel *>("lblCompare")->text();
            // The first cell of a pair is the file, the second the current set; without documents
            // its date reads 无.
            for (const char *part : {"<td>东风汽配</td><td>长城汽修</td>", "<td>2</td><td>0</td>", "<td>2024-05-01</td><td>无</td>"})
                QVERIFY2(shown.contains(QString::fromUtf8(part)), qPrintable(shown));

            QStringList texts;
            // The answers are lined up before the click and used in the order in which the boxes
            // appear.
            answerBoxes(&texts, {QMessageBox::No});
            click(w, "btnOK");
            QCOMPARE(texts.size(), 1);
            QVERIFY(texts.at(0).startsWith("备份文件不是当前帐套（长城汽修）的数据！"));
            QVERIFY(texts.at(0).contains("单据数量：备份文件2张，当前帐套0张"));
            // After "否" the current set still has its own name.
            QCOMPARE(dm().queryScalar("select c_name from jxc_company"), QString("长城汽修"));

            // Emptied so that index 0 is the question and index 1 the closing message of this
            // second run.
            texts.clear();
            answerBoxes(&texts, {QMessageBox::Yes, QMessageBox::Ok});
            click(w, "btnOK");
            // value gives an empty string where the box did not appear, so the test fails with a
            // comparison instead of an index out of range.
            QCOMPARE(texts.value(1), QString("恢复完成！"));
            QCOMPARE(dm().queryScalar("select c_name from jxc_company"), QString("东风汽配"));
            // The restore replaces the log too, so its entry has to be written afterwards to be
            // found here. The time is 09:05:07 plus the 60 seconds, 09:06:07.
            QCOMPARE(dm().queryScalar("select log_note||'|'||log_time from jxc_log where log_note like '恢复数据库%'"),
                     "恢复数据库：" + QFileInfo(b.file).fileName() + "|2024-05-01 09:06:07");
        }));
    }

private:
    std::unique_ptr<FrozenAccountSet> m_set;
    std::unique_ptr<QTemporaryDir> m_dir;
};

QILAN_TEST_MAIN(TestBackupWindows)
#include "tst_backupwindows.moc"
#include "core/datamodule.h"
