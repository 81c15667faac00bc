#pragma once
#include "ui/qilanform.h"
#include "ui/unsavedchanges.h"
#include "ui/windowentry.h"
#include "system/backup.h"

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace Backup {
// Runs the copy of a backup or restore as a long job behind the progress
// window `title` (on a worker, so the windows keep answering), its percent
// also shown in `bar` when given; "" or why it could not start (another
// long job is under way).
QString copyInWindow(QWidget *window, const QString &title, QProgressBar *bar,
                     const std::function<void(const Progress &)> &copy);
// A prepared backup taken as a long job behind the progress window; its
// percent also shown in `bar` when given.
Result backupInWindow(QWidget *window, const Job &job, QProgressBar *bar = nullptr);
// The restore of `file` the same way: prepared, run on the worker, and the
// set opened again.
Result restoreInWindow(QWidget *window, const QString &file, QProgressBar *bar = nullptr);
// The closing backup (into the stored folder) the same way; ok with no file
// when no folder is stored.
Result exitBackupInWindow(QWidget *window);
}

// What both backup windows show: the page "备份数据" with the folder, the
// closing backup and the progress, the help panel, "确定(F5)" and "退出(Esc)".
class BackupFormBase : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    explicit BackupFormBase(QWidget *parent = nullptr);

    void FormActivate() override;

protected:
    // Esc first closes the help panel.
    void escape() override;
    virtual void btnOKClick() = 0;

    // The trimmed folder when it may be stored; otherwise tells the operator why not.
    bool takePath(QString *path);
    // Backs up into the folder and reports the outcome in words.
    void runBackup(const QString &path);

    QTabWidget *cxPage;
    QWidget *pageBackup;
    QVBoxLayout *backupOptions; // further settings of the page go here
    QLineEdit *tPath;
    QPushButton *btnBack;
    QCheckBox *chkExit;
    QProgressBar *ProgressBar1;
    QToolButton *Image1;
    QFrame *RzPanel_Msg;
    QPushButton *btnClose;
    QPushButton *btnOK;
    QPushButton *btnExit;

private:
    void btnBackClick();
};

// "备份/恢复数据库": the backup settings with a backup, and the restore.
class TF_Backup : public BackupFormBase {
    Q_OBJECT
public:
    explicit TF_Backup(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Backup>(parent); }

    void FormActivate() override;

protected:
    void btnOKClick() override;

private:
    void saveAndBackup();
    void restore();
    void btnRestoreClick();
    void cxPageChange(int index);
    // Shows what the chosen file holds beside the open set.
    void showSummaries();
    // The two sets side by side, and why the file could not be read.
    static QString comparison(const Backup::SetSummary &file, const Backup::SetSummary &current);

    QCheckBox *chkAuto;
    QSpinBox *tsj;
    QWidget *pageRestore;
    QLineEdit *tPath1;
    QPushButton *btnRestore;
    QProgressBar *ProgressBar2;
    QLabel *lblCompare;
};
