/*
 * Declares a password dialog with one label, three text boxes and two buttons; it overrides
 * showing and key handling and keeps its OK handler private.
 */
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The logged-in operator changes his own password ("修改密码").
class TF_PwdModi : public QDialog {
    Q_OBJECT
public:
    explicit TF_PwdModi(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void btnOKClick();

    QLabel *aname;
    QLineEdit *tOldPwd;
    QLineEdit *tnewpwd;
    QLineEdit *tnewpwd2;
    QPushButton *btnOK;
    QPushButton *btnExit;
};
