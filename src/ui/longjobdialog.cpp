/*
 * Shows the stage and progress of a running job in a modal window that closes when the job ends.
 * run() starts the job first and opens the dialog over it; from then on the job's signals move the
 * bar, the text and the cancel button. The button, Escape and the window's close box all lead to
 * askToStop(), which asks the job to stop and leaves the window open until the job reports its
 * end.
 */
#include "ui/longjobdialog.h"

#include "ui/named.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TF_LongJobDialog::TF_LongJobDialog(const QString &title, LongJob &job, QWidget *parent)
    : QDialog(parent)
    , m_job(job)
{
    setObjectName(QStringLiteral("LongJobDialog"));
    setWindowTitle(title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowModality(Qt::ApplicationModal);
    m_stage = named(new QLabel(QStringLiteral("正在处理，请稍候……"), this), "lblStage");
    m_stage->setMinimumWidth(360);
    m_bar = named(new QProgressBar(this), "ProgressBar");
    // The bar counts in thousandths, as permille() does: 255 shows as 25%.
    m_bar->setRange(0, 1000);
    m_bar->setValue(0);
    m_bar->setFormat(QStringLiteral("%p%"));
    m_cancel = named(new QPushButton(QStringLiteral("取消"), this), "btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_stage);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);

    // Connected before the job's state is read below, so a report arriving between the two is not
    // lost.
    connect(m_cancel, &QPushButton::clicked, this, &TF_LongJobDialog::askToStop);
    connect(&job, &LongJob::progressed, m_bar, &QProgressBar::setValue);
    connect(&job, &LongJob::stageChanged, m_stage, &QLabel::setText);
    connect(&job, &LongJob::cancellableChanged, m_cancel, &QWidget::setEnabled);
    connect(&job, &LongJob::finished, this, &QDialog::accept);
    // The work starts before this window: what it reported until now went
    // to no one.
    if (job.permille() >= 0)
        m_bar->setValue(job.permille());
    if (const QString stage = job.stageText(); !stage.isEmpty())
        m_stage->setText(stage);
    m_cancel->setEnabled(job.isCancellable());
}

void TF_LongJobDialog::askToStop()
{
    // Escape and the close box come here even while the button is disabled.
    if (!m_job.isCancellable())
        return;
    m_job.cancel();
    m_cancel->setEnabled(false);
    m_stage->setText(QStringLiteral("正在取消，请稍候……"));
}

void TF_LongJobDialog::closeEvent(QCloseEvent *event)
{
    // The window goes only with its job; closing it asks the job to stop.
    if (m_job.isRunning()) {
        askToStop();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TF_LongJobDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // QDialog would reject on Escape and leave the job running without its window.
        askToStop();
        return;
    }
    QDialog::keyPressEvent(event);
}

LongJob::Outcome TF_LongJobDialog::run(QWidget *parent, const QString &title, LongJob::Work work)
{
    LongJob job(std::move(work));
    if (!job.start()) {
        LongJob::Outcome busy;
        busy.message = LongJob::busyMessage();
        return busy;
    }
    // Declared after the job, so it is destroyed first and its reference to the job stays valid.
    TF_LongJobDialog dialog(title, job, parent);
    // A job that is already over may have finished before the dialog was connected, and nothing
    // would then end exec().
    if (job.isRunning())
        dialog.exec();
    return job.outcome();
}
