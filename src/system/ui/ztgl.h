#pragma once
#include "system/backup.h"
#include "ui/listform.h"
#include "ui/unsavedchanges.h"
#include "ui/windowentry.h"

#include <functional>
#include <optional>

namespace AccountSets {
struct Entry;
struct Result;
}

class QButtonGroup;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QueryModel;
class QToolButton;
class QilanGrid;

// "帐套管理": the list of account sets with adding, changing, deleting,
// backing up and restoring. The list file is open while the window shows.
class TF_Ztgl : public ListForm {
    Q_OBJECT
public:
    explicit TF_Ztgl(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Ztgl>(parent); }

    void FormActivate() override;
    void FormClose() override;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnBackUpClick();
    void btnRestoreClick();

private:
    void reopen(const QString &selectSn = QString());
    QString currentSn() const;
    // The set the list stands on, read again into `sn` and `entry` (no
    // entry when it is gone); false when the list stands on none or the
    // read failed (shown).
    bool readCurrent(QString &sn, std::optional<AccountSets::Entry> &entry);

    QueryModel *QueryXtzt;
    QilanGrid *cxGrid1;
    QPushButton *btnAdd;
    QPushButton *btnModi;
    QToolButton *btnBackRestore;
    QPushButton *btnDele;
    QPushButton *btnExit;
};

// Name, note and the default/disabled choice of a set.
class ZtEditForm : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    explicit ZtEditForm(QWidget *parent = nullptr);

protected:
    virtual void saveValue() = 0;
    void clearChoice();

    QLineEdit *tname;
    QLineEdit *tnote;
    QButtonGroup *choice;
    QRadioButton *chkDefault;
    QRadioButton *chkForbid;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};

class TF_Ztgl_Add : public ZtEditForm {
    Q_OBJECT
public:
    explicit TF_Ztgl_Add(QWidget *parent = nullptr);
    // The code of the set made; nothing when the operator left without one.
    static std::optional<QString> open(QWidget *parent);
    void FormActivate() override;

protected:
    void saveValue() override;

private:
    QString m_added;
};

class TF_Ztgl_Modi : public ZtEditForm {
    Q_OBJECT
public:
    explicit TF_Ztgl_Modi(QWidget *parent = nullptr);
    // Changes the set `sn`; true when it saved.
    static bool open(QWidget *parent, const QString &sn);
    void FormActivate() override;

protected:
    void saveValue() override;

private:
    // The code of the set changed.
    QString ztSn;
};

// The set's name and note, a path chosen with the browse button and the
// progress of the copy.
class ZtFileForm : public QilanForm {
    Q_OBJECT
public:
    explicit ZtFileForm(QWidget *parent = nullptr);
    void FormActivate() override;

protected:
    // The code of the set the dialog works on.
    QString ztSn;
    virtual void btnBackClick() = 0;
    virtual void btnOKClick() = 0;
    // Shows the refusal of a copy prepared on this thread, or runs the copy
    // behind the progress window (on a worker, its percent also in the
    // window's bar) and tells its outcome; closes after a success.
    void run(const QString &refusal, const std::function<AccountSets::Result(const Backup::Progress &)> &copy,
             const QString &done);

    QLabel *ztname;
    QLabel *ztnote;
    QLineEdit *tPath;
    QPushButton *btnBack;
    QProgressBar *ProgressBar1;
    QPushButton *btnOK;
    QPushButton *btnExit;
};

class TF_Ztgl_BackUp : public ZtFileForm {
    Q_OBJECT
public:
    explicit TF_Ztgl_BackUp(QWidget *parent = nullptr);
    // Copies the set `sn` to a backup file.
    static void open(QWidget *parent, const QString &sn);

protected:
    void btnBackClick() override;
    void btnOKClick() override;
};

class TF_Ztgl_Restore : public ZtFileForm {
    Q_OBJECT
public:
    explicit TF_Ztgl_Restore(QWidget *parent = nullptr);
    // Copies a backup file over the set `sn`.
    static void open(QWidget *parent, const QString &sn);

protected:
    void btnBackClick() override;
    void btnOKClick() override;
};
