#pragma once
#include "masterdata/reminder.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;

// Fills a keyed list: the extra item (key "-1") first, then the rows of the
// source; a failure is shown. The first item is selected.
void fillKeyedList(QComboBox *combo, ComboSource source, const QString &extraItem);

// The "提醒设置" inputs both reminder dialogs share: "提醒方式：" `comTxfs`,
// "提醒对象：" `comAdmin`, and by kind the date box `tdate`, the weekday
// boxes `chk1`..`chk7` or the day list `comYue`.
class ReminderTiming : public QWidget {
    Q_OBJECT
public:
    explicit ReminderTiming(QWidget *parent = nullptr);

    // Refills the target list ("全体人员" first, then the operators).
    void fillTargets();
    // Kind "提醒一次" dated today, target "全体人员"; the weekday boxes and the
    // day list keep what they hold.
    void reset();
    // Shows a stored reminder.
    void load(int kind, const QString &when, const QString &target);

    int kind() const;
    QString when() const;
    QString target() const;

    QComboBox *comTxfs, *comAdmin, *comYue;
    QDateEdit *tdate;
    QCheckBox *chk[7];

private:
    void showKind();
    QLabel *m_timeLabel;
    QWidget *m_week, *m_month;
};
