#pragma once
#include "core/datemenu.h"
#include "core/sqlparams.h"
#include "core/lookup.h"
#include "documents/postingoutcome.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class QueryModel;

// Goods reminders (jxc_tx) and the daily reminder lists: which reminders are
// due, which goods are short of stock, and the start-up switch of the
// reminders window. Every write is one transaction; every value is bound.
namespace Reminder {

enum Kind { Once = 1, Daily = 2, Weekly = 3, Monthly = 4 };

// Target of a reminder meant for every operator.
inline const QString kEveryone = QStringLiteral("-1");

struct Entry {
    QString goodsSn;
    QString target = kEveryone; // "-1" or the operator's a_sn
    int kind = Once;
    QString when;               // tx_sj, built by the *Text functions below
    QString note;
};

// tx_sj of each kind. Dates are always "yyyy-MM-dd" so that they compare
// correctly as text.
QString onceText(const QDate &date);
QString dailyText();                        // "程序启动时"
QString weeklyText(const QList<int> &days); // "每周1,3,5" (1 Monday .. 7 Sunday); "" for none
QString monthlyText(int day);               // "每月05日"
QString whenText(int kind, const QDate &date, const QList<int> &weekdays, int day);
// Back from tx_sj: the weekday digits of a weekly reminder, the day of a
// monthly one (0 when unreadable), the date of a once-only one.
QList<int> weekdaysOf(const QString &when);
int dayOf(const QString &when);
QDate dateOf(const QString &when);

// The refusal of the reminder dialogs ("提醒商品必须填写！", "提醒内容必须填写！"),
// or "" when the entry may be saved.
QString check(const Entry &entry);
// Adds a row stamped with today (the program clock) and the operator; the
// note is trimmed and made safe. No check: callers that need one call check().
Documents::PostingOutcome add(const Entry &entry, const QString &operatorName);
// Rewrites goods, target, kind, time, note and operator; keeps the day added.
Documents::PostingOutcome modify(qint64 id, const Entry &entry, const QString &operatorName);
Documents::PostingOutcome remove(qint64 id);

// What the reminders window lists on a given day.
struct DueFilter {
    QString key;   // typed search text; restricts only the once-only reminders
    QDate from, to;
    QDate today;   // the program clock's today; weekly and monthly reminders are due by it
};
// The select of the reminder list (columns id, tx_sj, tx_note, txdx,
// tx_tjsj, g_sn, g_name, g_jm, dw_name, gg_name, color_name, tx_fs, tx_dx).
QString dueSql(const DueFilter &filter, Params *params);
// Goods short of stock: with an empty warehouse code the goods whose total
// stock is below their minimum; for one warehouse every goods stocked there.
// Columns g_sn, g_name, dw_name, gg_name, color_name, g_zdkc, kc.
QString stockAlarmSql(const QString &warehouseSn, const QString &key, Params *params);
// Open the two lists.
void openDue(QueryModel &into, const DueFilter &filter);
void openStockAlarm(QueryModel &into, const QString &warehouseSn, const QString &key);
// Opens the goods a reminder can name: those in use, by code, without the
// discount line (g_sn, g_name, dw_name, gg_name, color_name, g_sccs, g_jm).
void openGoods(QueryModel &into);

// The period menu of the reminder page.
using Period = DateMenu::Item;
inline QPair<QDate, QDate> periodRange(Period period, const QDate &today) { return DateMenu::range(period, today); }

// The start-up switch t_sjtx: true when the window is not to open at start-up.
bool startupSuppressed();
Documents::PostingOutcome setStartupSuppressed(bool suppressed);

}
