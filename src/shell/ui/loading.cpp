/*
 * Shows a borderless start-up window that steps through three messages on a timer and then accepts
 * itself. Showing the window sets step 1 and starts the timer; each tick changes the message or,
 * at the last step, closes the dialog. m_step is the only record of progress.
 */
#include "shell/ui/loading.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

TF_Loading::TF_Loading(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("TF_Loading"));
    setFixedSize(420, 200);
    setStyleSheet(QStringLiteral(
        "TF_Loading { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1f4e79, stop:1 #2e75b6);"
        " border: 1px solid #16365c; }"
        "QLabel { color: white; }"));
    auto *layout = new QVBoxLayout(this);
    auto *Image1 = new QLabel(QStringLiteral("麒澜汽车行业管理系统"), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    QFont f = Image1->font();
    f.setPointSize(20);
    f.setBold(true);
    Image1->setFont(f);
    Image1->setAlignment(Qt::AlignCenter);
    lMsg = new QLabel(this);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    lMsg->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(Image1);
    layout->addStretch();
    layout->addWidget(lMsg);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TF_Loading::Timer1Timer);
}

QString TF_Loading::message() const { return lMsg->text(); }

// Sets the length of each step, not of the whole run: 10 ms closes the window after about 30 ms.
void TF_Loading::setInterval(int ms) { Timer1->setInterval(ms); }

// Each show restarts the sequence from step 1, so the same window can be run again.
void TF_Loading::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Loading::FormActivate()
{
    lMsg->setText(QStringLiteral("正在装载系统......"));
    m_step = 1;
    Timer1->start();
}

// At the default interval, the first tick moves step 1 to 2, the second moves 2 to 3, and the
// third closes the window about three seconds after it was shown.
void TF_Loading::Timer1Timer()
{
    // Checked from the last step back, so each tick advances exactly one step.
    if (m_step == 3) {
        // Stopped before closing, since the timer repeats and would go on ticking behind the
        // hidden window.
        Timer1->stop();
        accept();
    } else if (m_step == 2) {
        lMsg->setText(QStringLiteral("系统即将启动......"));
        m_step = 3;
    } else if (m_step == 1) {
        lMsg->setText(QStringLiteral("正在设置环境参数......"));
        m_step = 2;
    }
}
