#pragma once
#include "ui/windowentry.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The operator log-in, at start-up and after a shift hand-over. Closing it
// without a log-in ends the program, except the cancel of a hand-over.
class TF_Login : public QDialog {
    Q_OBJECT
public:
    explicit TF_Login(QWidget *parent = nullptr);

    // At start-up, or for a shift hand-over, whose cancel keeps the program
    // running.
    enum class Occasion { StartUp, HandOver };
    struct Outcome {
        // Who logged in; empty when nobody did.
        QString operatorName;
        // The dialog closed in a way that ends the program.
        bool endsProgram = false;
        bool loggedIn() const { return !operatorName.isEmpty(); }
    };
    static Outcome open(QWidget *parent, Occasion occasion);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void FormActivate();
    void btnOKClick();
    void btnCancelClick();

    QWidget *RzPanel_Zt1;
    QWidget *RzPanel_Zt2;
    QComboBox *comAdmin;
    QLineEdit *tpwd;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    bool m_keepRunning = false;
    bool m_handOver = false;
    bool m_endsProgram = false;
    QString m_loggedIn;
};
