#pragma once
#include <QDialog>

class QRadioButton;

// "差额处理": how the unpaid part of a purchase receipt is settled.
class TF_Cgjh_Save_Cecl : public QDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Save_Cecl(QWidget *parent = nullptr);

    // Writes the three captions for payable - paid (an empty payable is 0),
    // proposes leaving it owing and returns the difference as text.
    QString setDifference(const QString &payable, const QString &paid);
    // "yfk", "yh" or "qk" after "确定(F5)"; "" after "取消(Esc)"; unchanged
    // when the window is closed by its frame.
    QString mode() const { return m_mode; }
    void setMode(const QString &mode) { m_mode = mode; }

    QRadioButton *rYfk;
    QRadioButton *rYh;
    QRadioButton *rQk;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void confirm();
    void cancel();
    QString m_mode;
};
