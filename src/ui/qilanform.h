#pragma once
#include <QDialog>
#include <functional>

// Base of every window. It gives:
//  - FormActivate(): runs each time the window is shown (inside show()/exec(),
//    before the window appears), not again when a dialog that the window
//    opened closes. Call it directly to start afresh (next document).
//  - F5 runs confirm() (default: clicks the enabled child named "btnOK"),
//    Esc runs escape() (default: close(), so closeEvent()
//    can still refuse), F1 and F2 run the program-wide help
//    and lock handlers when installed. Enter does not press a default button:
//    boxes use Enter for their own searches.
// A window with keys of its own overrides keyPressEvent and passes the keys
// it does not use on to QilanForm::keyPressEvent.
class QilanForm : public QDialog {
    Q_OBJECT
public:
    explicit QilanForm(QWidget *parent = nullptr);

    using Handler = std::function<void(QWidget *window)>;
    // F1: the help page (installed by the main window).
    static void setHelpHandler(Handler fn);
    // F2: the screen lock (installed by the main window).
    static void setLockHandler(Handler fn);

    virtual void FormActivate() {}
    // Runs whenever the window closes, by any path (Esc, close box,
    // accept(), reject()): close the window's queries here. To refuse a
    // close asked by the operator, override closeEvent() and ignore it.
    virtual void FormClose() {}
    void done(int result) override;

protected:
    virtual void confirm();
    virtual void escape();
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
