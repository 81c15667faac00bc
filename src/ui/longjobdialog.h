#pragma once
#include "core/longjob.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The one progress window of every long job: the stage over a bar and
// "取消". It is modal to the whole program while the job runs, so no second
// long job starts and the set cannot be closed, yet the event loop keeps
// every window painted. Closing it asks the job to stop.
class TF_LongJobDialog : public QDialog {
    Q_OBJECT
public:
    TF_LongJobDialog(const QString &title, LongJob &job, QWidget *parent = nullptr);

    // Runs the work behind this window and returns when it has ended. While
    // another job runs it refuses at once with LongJob::busyMessage().
    static LongJob::Outcome run(QWidget *parent, const QString &title, LongJob::Work work);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void askToStop();

    LongJob &m_job;
    QLabel *m_stage;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
};
