#pragma once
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

    // True when the dialog closed in a way that ends the program.
    bool endsProgram() const { return m_endsProgram; }
    // Opened for a shift hand-over: its cancel keeps the program running.
    // Accepted exactly when an operator logged in.
    void setHandOver(bool on) { m_handOver = on; }

signals:
    // A successful log-in; the main window updates its status bar and arms
    // its start-up prompts.
    void loggedIn(const QString &operatorName);
    // The dialog closed without a log-in outside a hand-over.
    void programEnding();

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
};
