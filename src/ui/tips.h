#pragma once
#include <QDateTime>
#include <QDialog>

class QLabel;
class QTimer;

// The slide-in notice: rises from the bottom right of the screen, stays about
// three seconds and slides away. Shown without waiting (not modal).
class TF_Tips : public QDialog {
    Q_OBJECT
public:
    explicit TF_Tips(QWidget *parent = nullptr);

    // Shows the message in the notice; a notice still in view shows it
    // instead and starts again. The notice is deleted once it has slid away.
    static void notify(const QString &message);
    // The notice in view, if any.
    static TF_Tips *shown();

    QString tipMsg;
    int Step = 1;
    int speed = 2;
    QDateTime ShowBeginTime;

    QString text() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void Timer1Timer();
    void Timer2Timer();
    QRect workArea() const;
    void moveTo(int top);

    QLabel *Label1;
    QTimer *Timer1;
    QTimer *Timer2;
};
