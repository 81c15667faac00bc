#pragma once
#include "ui/qilanform.h"
#include "ui/unsavedchanges.h"
#include "ui/windowentry.h"

#include <QDate>

class MemberEditor;
class QLabel;
class QLineEdit;

// The three dialogs that change one existing member, each opened with the
// member's code: "修改会员信息", "会员换卡" and "修改会员密码". Each one's
// entry `open(parent, memberSn)` answers true when it saved.
class MemberDialog : public QilanForm {
    Q_OBJECT
public:
    using QilanForm::QilanForm;
    void setMember(const QString &memberSn) { m_memberSn = memberSn; }
    QString member() const { return m_memberSn; }

protected:
    // Shows a failed outcome; on success the message (when any) and accept().
    bool finish(const QString &error, const QString &success = QString());

    QString m_memberSn;
};

class TF_Hygl_Modi : public MemberDialog, public UnsavedChanges {
    Q_OBJECT
public:
    explicit TF_Hygl_Modi(QWidget *parent = nullptr);
    static bool open(QWidget *parent, const QString &memberSn);

    // What the dialog keeps from one opening to the next: the birthday
    // picker's last date, shown again for a member whose birthday is empty
    // or no date.
    struct Kept {
        QDate birthday;
    };
    void FormActivate() override;
    bool save();

    MemberEditor *editor;

protected:
    void confirm() override { save(); }

private:
    // Stored date texts that the pickers cannot show.
    bool m_keepBirthday = false;
    QString m_badJoined;
    QDate m_shownBirthday;
    Kept m_kept;
};

class TF_Hygl_Hk : public MemberDialog, public UnsavedChanges {
    Q_OBJECT
public:
    explicit TF_Hygl_Hk(QWidget *parent = nullptr);
    static bool open(QWidget *parent, const QString &memberSn);
    void FormActivate() override;
    bool save();

    QLabel *hy_bh, *hy_name, *hy_zhje, *hh_name, *hl_name, *hy_jf;
    QLineEdit *tbh, *toldmm, *tmm, *tmm1;

protected:
    void confirm() override { save(); }
};

class TF_Hygl_Pwd : public MemberDialog, public UnsavedChanges {
    Q_OBJECT
public:
    explicit TF_Hygl_Pwd(QWidget *parent = nullptr);
    static bool open(QWidget *parent, const QString &memberSn);
    void FormActivate() override;
    bool save();

    QLabel *hy_bh, *hy_name, *hh_name, *hl_name;
    QLineEdit *hy_mm, *hy_mm1;

protected:
    void confirm() override { save(); }
};
