#pragma once
#include "core/rights.h"
#include "ui/windowentry.h"

#include <QDialog>

#include <optional>

class LongJob;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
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
    // With `preparing` (the account set's job at start-up that brings it up
    // to date), its progress shows under the fields, and a log-in asked for
    // while it works is made once it has ended.
    static Outcome open(QWidget *parent, Occasion occasion, LongJob *preparing = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void FormActivate();
    void btnOKClick();
    void btnCancelClick();
    void watch(LongJob *preparing);
    void setTypingEnabled(bool on);
    void preparationEnded();
    void showPreparation();

    QWidget *RzPanel_Zt1;
    QWidget *RzPanel_Zt2;
    QComboBox *comAdmin;
    QLineEdit *tpwd;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QLabel *lPrepare;
    QProgressBar *pbPrepare;
    LongJob *m_preparing = nullptr;
    bool m_waitingForSet = false;
    // The password checked while the set was being prepared (the check takes
    // a moment of its own, which the wait then holds): the name and the text
    // it was checked for, and whom it found.
    struct Checked {
        QString name, typed;
        Credentials::Operator who;
    };
    std::optional<Checked> m_checked;
    bool m_keepRunning = false;
    bool m_handOver = false;
    bool m_endsProgram = false;
    QString m_loggedIn;
};
