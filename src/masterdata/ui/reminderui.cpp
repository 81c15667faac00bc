/*
 * Turns a reminder's kind, time and target into input widgets and back. The kind is the position
 * in comTxfs plus one, and showKind() uses it to decide which time inputs are visible. load()
 * spreads stored values over the widgets; kind(), when() and target() read them back.
 * fillTargets() has to run before load(), which looks the target up among the filled items.
 */
#include "masterdata/ui/reminderui.h"

#include "documents/choices.h"
#include "ui/combofill.h"
#include "ui/datemenuui.h"
#include "ui/named.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

ReminderTiming::ReminderTiming(QWidget *parent) : QWidget(parent)
{
    comTxfs = named(new QComboBox(this), "comTxfs");
    // The order is fixed by kind(): the third entry, index 2, is kind 3.
    comTxfs->addItems({QStringLiteral("提醒一次"), QStringLiteral("每日提醒"), QStringLiteral("每周提醒"), QStringLiteral("每月提醒")});
    comAdmin = named(new QComboBox(this), "comAdmin");
    comAdmin->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    tdate = dayPicker(this, "tdate");
    m_timeLabel = new QLabel(QStringLiteral("提醒时间："), this);

    m_week = new QWidget(this);
    auto *week = new QHBoxLayout(m_week);
    week->setContentsMargins(0, 0, 0, 0);
    const QStringList days{QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"), QStringLiteral("周四"),
                           QStringLiteral("周五"), QStringLiteral("周六"), QStringLiteral("周日")};
    for (int i = 0; i < 7; ++i) {
        chk[i] = new QCheckBox(days[i], m_week);
        // The names run from 1 while the array runs from 0: chk[0] is "chk1", Monday.
        chk[i]->setObjectName(QStringLiteral("chk%1").arg(i + 1));
        week->addWidget(chk[i]);
    }

    m_month = new QWidget(this);
    auto *month = new QHBoxLayout(m_month);
    month->setContentsMargins(0, 0, 0, 0);
    comYue = named(new QComboBox(m_month), "comYue");
    // Days are padded to "01".."31", and the index is always the day minus one.
    for (int d = 1; d <= 31; ++d)
        comYue->addItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    month->addWidget(comYue);
    month->addWidget(new QLabel(QStringLiteral("日"), m_month));
    month->addStretch();

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("提醒方式："), this), 0, 0);
    grid->addWidget(comTxfs, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("提醒对象："), this), 0, 2);
    grid->addWidget(comAdmin, 0, 3);
    auto *when = new QHBoxLayout;
    when->addWidget(m_timeLabel);
    when->addWidget(tdate);
    when->addWidget(m_week);
    when->addWidget(m_month);
    when->addStretch();
    // All time inputs share this one line across the four columns; hidden ones take no room.
    grid->addLayout(when, 1, 0, 1, 4);

    connect(comTxfs, &QComboBox::currentIndexChanged, this, &ReminderTiming::showKind);
    // The items were added before the connection, so the first state must be set by hand.
    showKind();
}

// The source is taken by value, so setting the extra item leaves the caller's copy unchanged.
void fillKeyedList(QComboBox *combo, ComboSource source, const QString &extraItem)
{
    source.extraItem = extraItem;
    QString error;
    if (!fillCombo(combo, source, &error))
        Msg::info(combo, error);
    combo->setCurrentIndex(0);
}

void ReminderTiming::fillTargets()
{
    fillKeyedList(comAdmin, Documents::Choices::operators(), QStringLiteral("全体人员"));
    // Filled after the first layout: without a floor the grid cut
    // "全体人员" in the skin's font.
    comAdmin->setMinimumWidth(comAdmin->sizeHint().width());
}

void ReminderTiming::reset()
{
    comTxfs->setCurrentIndex(0);
    tdate->setDate(Clock::today());
    comAdmin->setCurrentIndex(0);
    showKind();
}

void ReminderTiming::load(int kind, const QString &when, const QString &target)
{
    // Kind 3 gives index 2; a number outside 1 to 4 is held to the nearest entry.
    comTxfs->setCurrentIndex(qBound(0, kind - 1, 3));
    // Today goes in first, so a reminder without a valid date does not keep the date of the one
    // loaded before.
    tdate->setDate(Clock::today());
    if (kind == Reminder::Once && Reminder::dateOf(when).isValid())
        tdate->setDate(Reminder::dateOf(when));
    // Other kinds leave the weekday boxes as they were.
    if (kind == Reminder::Weekly) {
        const QList<int> days = Reminder::weekdaysOf(when);
        for (int i = 0; i < 7; ++i)
            chk[i]->setChecked(days.contains(i + 1));
    }
    // Day 15 selects index 14; a day of 0 or less leaves the list alone.
    if (kind == Reminder::Monthly && Reminder::dayOf(when) > 0)
        comYue->setCurrentIndex(Reminder::dayOf(when) - 1);
    // A target that is no longer in the list falls back to the first item.
    const int at = comAdmin->findData(target);
    comAdmin->setCurrentIndex(at < 0 ? 0 : at);
    showKind();
}

int ReminderTiming::kind() const { return comTxfs->currentIndex() + 1; }

// Hands over the date, weekdays and day whatever the kind, hidden inputs included; whenText() gets
// the kind along with them. Ticking Monday and Wednesday gives the days 1 and 3.
QString ReminderTiming::when() const
{
    QList<int> days;
    for (int i = 0; i < 7; ++i)
        if (chk[i]->isChecked())
            days << i + 1;
    return Reminder::whenText(kind(), tdate->date(), days, comYue->currentIndex() + 1);
}

QString ReminderTiming::target() const
{
    const QString key = comboKey(comAdmin);
    // An empty key counts as everyone, so the result is not left blank.
    return key.isEmpty() ? Reminder::kEveryone : key;
}

// The label goes with the date box and the day list; the weekday boxes stand without it. A kind
// matching none of the three tests hides the whole line.
void ReminderTiming::showKind()
{
    const int k = kind();
    m_timeLabel->setVisible(k == Reminder::Once || k == Reminder::Monthly);
    tdate->setVisible(k == Reminder::Once);
    m_week->setVisible(k == Reminder::Weekly);
    m_month->setVisible(k == Reminder::Monthly);
}
