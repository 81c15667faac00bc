#pragma once
#include <QDialog>

class QLabel;
class QTimer;

// The borderless loading window shown for about three seconds at start-up.
class TF_Loading : public QDialog {
    Q_OBJECT
public:
    explicit TF_Loading(QWidget *parent = nullptr);
    QString message() const;
    int step() const { return m_step; }
    void setInterval(int ms);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void Timer1Timer();

    QLabel *lMsg;
    QTimer *Timer1;
    int m_step = 1;
};
