#pragma once
#include "ui/windowentry.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The screen lock (F2 in the main window): closes only on the current
// operator's password; Esc and the window system's close do nothing.
class TF_Xtsd : public QDialog {
    Q_OBJECT
public:
    explicit TF_Xtsd(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Xtsd>(parent); }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormActivate();
    void btnOKClick();

    QLabel *lAdmin;
    QLineEdit *tpwd;
    QPushButton *btnOK;
    bool m_unlocked = false;
};
