/*
 * Declares the password dialog, which joins the common form base with the tracking of unsaved
 * edits; its fields are filled in by the constructor and reset at each activation.
 */
#pragma once
#include "ui/qilanform.h"
#include "ui/unsavedchanges.h"
#include "ui/windowentry.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The logged-in operator changes his own password ("修改密码").
class TF_PwdModi : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    explicit TF_PwdModi(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_PwdModi>(parent); }
    void FormActivate() override;

private:
    void btnOKClick();

    QLabel *aname;
    QLineEdit *tOldPwd;
    QLineEdit *tnewpwd;
    QLineEdit *tnewpwd2;
    QPushButton *btnOK;
    QPushButton *btnExit;
};
