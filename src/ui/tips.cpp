/*
 * Slides one notice up from the lower edge of the work area, holds it, slides it down and closes
 * it. notify() sets the message before showing the window, because showEvent() leads to
 * FormActivate(), which copies it to the label and starts the climb. Timer1 drives the climb and
 * the wait, then hands over to Timer2 for the descent. Both work through the same Step, so they
 * must not run together.
 */
#include "ui/tips.h"

#include "platform/clock.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TF_Tips::TF_Tips(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("系统提示"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(260, 120);
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &TF_Tips::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1);
    connect(Timer2, &QTimer::timeout, this, &TF_Tips::Timer2Timer);
}

namespace {
QPointer<TF_Tips> &inView()
{
    static QPointer<TF_Tips> tips;
    return tips;
}
}

void TF_Tips::notify(const QString &message)
{
    // Any window may raise a notice; it belongs to none of them.
    QPointer<TF_Tips> &tips = inView();
    // The pointer clears itself when the closed notice is deleted, so the next message builds a
    // new one.
    if (!tips) {
        tips = new TF_Tips;
        tips->setAttribute(Qt::WA_DeleteOnClose);
    }
    tips->tipMsg = message;
    if (tips->isVisible())
        tips->FormActivate();
    else
        tips->show();
}

TF_Tips *TF_Tips::shown()
{
    return inView();
}

QString TF_Tips::text() const { return Label1->text(); }

void TF_Tips::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

QRect TF_Tips::workArea() const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The right edge stays one pixel inside the work area's right edge.
void TF_Tips::moveTo(int top)
{
    move(workArea().right() - width(), top);
}

void TF_Tips::FormActivate()
{
    // A message can arrive during the descent; with Timer2 still running, the two timers would
    // pull the window opposite ways and both change Step.
    Timer2->stop();
    setWindowOpacity(1.0);
    moveTo(workArea().bottom() + 1);
    raise();
    Label1->setText(tipMsg);
    Step = 1;
    speed = 2;
    Timer1->start();
}

void TF_Tips::Timer1Timer()
{
    const QRect area = workArea();
    if (Step == 1) {
        moveTo(y() - speed);
        // With the work area's bottom at 1039 the window starts at 1040 and stops at 940, after 50
        // ticks of 2 pixels.
        if (y() <= area.bottom() + 1 - 100) {
            ShowBeginTime = Clock::now();
            Step = 2;
        }
    } else if (Step == 2) {
        // secsTo() drops fractions: 2.9 seconds count as 2, so the wait ends at 3 full seconds.
        if (ShowBeginTime.secsTo(Clock::now()) > 2)
            Step = 3;
    } else {
        Timer1->stop();
        Timer2->start();
        Step = 1;
    }
}

void TF_Tips::Timer2Timer()
{
    if (Step == 1) {
        moveTo(y() + speed);
        if (y() >= workArea().bottom() + 1)
            Step = 2;
    } else if (Step == 2) {
        Step = 3;
    } else {
        Timer2->stop();
        close();
    }
}
