/*
 * Stores goods reminders and builds the lists of reminders due and of goods short of stock. When a
 * reminder falls due is kept as text in tx_sj, whose shape depends on the kind in tx_fs. The
 * functions ending in Text write that text, weekdaysOf(), dayOf() and dateOf() read it back, and
 * dueSql() matches it inside the database. A change to the wording therefore touches all three and
 * the rows already stored. The two list builders fill their parameters in placeholder order, and
 * the open functions hand select and parameters on together.
 */
#include "masterdata/reminder.h"
#include "documents/smallsave.h"
#include "core/datamodule.h"

#include "core/querymodel.h"
#include "core/textutil.h"
#include "platform/clock.h"

#include <QRegularExpression>
#include <algorithm>

namespace Reminder {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// An empty key becomes "%%", which matches any text that is not NULL, so no search text means no
// restriction on such columns.
QString likeKey(const QString &key) { return QLatin1Char('%') + key + QLatin1Char('%'); }

// check() tests this cleaned form and add() and modify() store it, so a note that cleaning leaves
// empty is refused rather than saved blank.
QString cleanNote(const QString &note) { return sanitizeInputText(note.trimmed()).trimmed(); }

// The reminders with their goods and target; a reminder whose goods or
// operator is gone drops out through the joins.
const QString kReminderRows = QStringLiteral(
    "select a.id,a.tx_sj,a.tx_note,'全体人员' as txdx,a.tx_tjsj,b.g_sn,b.g_name,b.g_jm,b.dw_name,b.gg_name,"
    "b.color_name,a.tx_fs,a.tx_dx from jxc_tx a,jxc_goods b where a.g_sn=b.g_sn and a.tx_dx='-1' "
    "union all "
    "select a.id,a.tx_sj,a.tx_note,c.a_name as txdx,a.tx_tjsj,b.g_sn,b.g_name,b.g_jm,b.dw_name,b.gg_name,"
    "b.color_name,a.tx_fs,a.tx_dx from jxc_tx a,jxc_goods b,jxc_admin c where a.g_sn=b.g_sn and a.tx_dx=c.a_sn");

}

QString onceText(const QDate &date) { return date.toString(kDateFormat); }

QString dailyText() { return QStringLiteral("程序启动时"); }

// Days outside 1 to 7 and repeats are dropped and the rest sorted: 5, 1, 5, 9 gives "每周1,5".
QString weeklyText(const QList<int> &days)
{
    QList<int> sorted;
    for (int d : days)
        if (d >= 1 && d <= 7 && !sorted.contains(d))
            sorted << d;
    if (sorted.isEmpty())
        return QString();
    std::sort(sorted.begin(), sorted.end());
    QStringList digits;
    for (int d : sorted)
        digits << QString::number(d);
    return QStringLiteral("每周") + digits.join(QLatin1Char(','));
}

// The day is padded to two digits, so 5 gives "每月05日". dueSql() compares the whole text for
// equality, so a day written without the padding would not be found.
QString monthlyText(int day) { return QStringLiteral("每月%1日").arg(day, 2, 10, QLatin1Char('0')); }

// Only the argument that belongs to the kind is used; an unknown kind gives an empty text.
QString whenText(int kind, const QDate &date, const QList<int> &weekdays, int day)
{
    switch (kind) {
    case Once: return onceText(date);
    case Daily: return dailyText();
    case Weekly: return weeklyText(weekdays);
    case Monthly: return monthlyText(day);
    default: return QString();
    }
}

// Collects digits wherever they stand, in order of appearance, so it is meant for weekly texts
// only: a date such as "2024-03-15" would yield 2, 4, 3, 1, 5.
QList<int> weekdaysOf(const QString &when)
{
    QList<int> days;
    for (QChar c : when)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('7') && !days.contains(c.digitValue()))
            days << c.digitValue();
    return days;
}

int dayOf(const QString &when)
{
    // One or two digits are accepted, so "每月5日" and "每月05日" both give 5, while "每月32日" matches but
    // fails the range test and gives 0.
    static const QRegularExpression re(QStringLiteral("^每月(\\d{1,2})"));
    const auto m = re.match(when);
    const int day = m.hasMatch() ? m.captured(1).toInt() : 0;
    return day >= 1 && day <= 31 ? day : 0;
}

QDate dateOf(const QString &when) { return QDate::fromString(when.trimmed(), kDateFormat); }

// The goods is tested first, so its message is the one shown when both are missing. Target, kind
// and time are not checked here.
QString check(const Entry &entry)
{
    if (entry.goodsSn.trimmed().isEmpty())
        return QStringLiteral("提醒商品必须填写！");
    if (cleanNote(entry.note).isEmpty())
        return QStringLiteral("提醒内容必须填写！");
    return QString();
}

Documents::PostingOutcome add(const Entry &entry, const QString &operatorName)
{
    return Documents::saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("insert into jxc_tx (g_sn,tx_dx,tx_fs,a_name,tx_note,tx_lb,tx_tjsj,tx_sj) "
                                    "values (?,?,?,?,?,0,?,?)"),
                     {entry.goodsSn.trimmed(), entry.target, entry.kind, operatorName, cleanNote(entry.note),
                      Clock::today().toString(kDateFormat), entry.when});
        // Has to be read before any other insert on the connection, or it would return that row's
        // id.
        const qint64 id = dm().lastInsertId();
        return Documents::PostingOutcome::done(QString::number(id));
    });
}

Documents::PostingOutcome modify(qint64 id, const Entry &entry, const QString &operatorName)
{
    return Documents::saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("update jxc_tx set g_sn=?,tx_dx=?,tx_fs=?,a_name=?,tx_note=?,tx_sj=? where id=?"),
                     {entry.goodsSn.trimmed(), entry.target, entry.kind, operatorName, cleanNote(entry.note),
                      entry.when, id});
        return Documents::PostingOutcome::done(QString::number(id));
    });
}

Documents::PostingOutcome remove(qint64 id)
{
    return Documents::writeOneStatement(QStringLiteral("delete from jxc_tx where id=?"), {id});
}

QString dueSql(const DueFilter &f, Params *params)
{
    // Values are appended in the order their placeholders stand in the finished select: four
    // search keys, two dates, the weekday, then the days of the month. Moving a condition means
    // moving its values too.
    params->clear();
    const QString key = likeKey(sanitizeSearchText(f.key.trimmed()));
    *params << key << key << key << key << onceText(f.from) << onceText(f.to);
    // The span is one less than the number of days covered: the 1st to the 7th gives 6 and still
    // counts as one week.
    const qint64 span = f.from.daysTo(f.to);

    // A range of more than a week lists every weekly reminder, one of more
    // than a month every monthly one; otherwise they are due by today.
    QString weekly = QStringLiteral("1=1");
    // The weekday is a single digit, so a substring test is enough: on a Wednesday "3" is found in
    // "每周1,3,5".
    if (span <= 6) {
        weekly = QStringLiteral("instr(tx_sj,?)>0");
        *params << QString::number(f.today.dayOfWeek());
    }
    QString monthly = QStringLiteral("1=1");
    if (span <= 30) {
        // A reminder for a day the month does not have (the 31st in April,
        // the 30th in February) falls due on the month's last day, not never.
        QStringList days{monthlyText(f.today.day())};
        // On 30 April this adds the 31st; on 28 February of a common year it adds the 29th, 30th
        // and 31st.
        if (f.today.day() == f.today.daysInMonth())
            for (int d = f.today.day() + 1; d <= 31; ++d)
                days << monthlyText(d);
        monthly = QStringLiteral("tx_sj in (") + QStringList(days.size(), QStringLiteral("?")).join(QLatin1Char(','))
            + QLatin1Char(')');
        for (const QString &d : days)
            *params << d;
    }

    // The union is wrapped so that one filter covers both halves. Daily reminders are listed
    // whatever the key and range, and both end dates of the once-only range are included.
    return QStringLiteral("select * from (") + kReminderRows + QStringLiteral(") where ")
        + QStringLiteral("(tx_fs=1 and (g_sn like ? or g_name like ? or g_jm like ? or tx_note like ?) "
                         "and tx_sj>=? and tx_sj<=?) or tx_fs=2 ")
        + QStringLiteral("or (tx_fs=3 and ") + weekly + QStringLiteral(") or (tx_fs=4 and ") + monthly
        + QStringLiteral(") order by tx_tjsj,id");
}

QString stockAlarmSql(const QString &warehouseSn, const QString &key, Params *params)
{
    const QString k = likeKey(sanitizeSearchText(key.trimmed()));
    // A missing minimum counts as 0, so a goods without one is listed only when its stock is
    // negative. The lowest stock comes first.
    if (warehouseSn.isEmpty()) {
        // Goods without a stock figure hold nothing.
        *params = {k, k, k};
        return QStringLiteral("select g_sn,g_name,dw_name,gg_name,color_name,g_zdkc,ifnull(g_kc,0) as kc from jxc_goods "
                              "where ifnull(g_kc,0)<ifnull(g_zdkc,0) and (g_sn like ? or g_name like ? or g_jm like ?) "
                              "order by kc,g_sn");
    }
    *params = {warehouseSn, k, k, k};
    // No minimum is applied here. A goods without a jxc_kcsp row for the warehouse is not listed,
    // while a row with a NULL quantity shows 0.
    return QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_zdkc,ifnull(b.kc_sl,0) as kc "
                          "from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and b.ck_sn=? "
                          "and (a.g_sn like ? or a.g_name like ? or a.g_jm like ?) order by kc,a.g_sn");
}

bool startupSuppressed()
{
    return dm().queryScalar(QStringLiteral("select t_sjtx from jxc_txdisp")) == QLatin1String("1");
}

Documents::PostingOutcome setStartupSuppressed(bool suppressed)
{
    // There is no where clause, so the switch is common to all operators. The row must already
    // exist, because an update adds none.
    return Documents::writeOneStatement(QStringLiteral("update jxc_txdisp set t_sjtx=?"),
                             {suppressed ? QStringLiteral("1") : QStringLiteral("0")});
}

void openDue(QueryModel &into, const DueFilter &filter)
{
    // The number of placeholders varies with the range and the day of the month, so the select and
    // its parameters must come from the same dueSql() call.
    Params params;
    const QString sql = dueSql(filter, &params);
    into.open(sql, params);
}

void openStockAlarm(QueryModel &into, const QString &warehouseSn, const QString &key)
{
    Params params;
    const QString sql = stockAlarmSql(warehouseSn, key, &params);
    into.open(sql, params);
}

void openGoods(QueryModel &into)
{
    into.open(QStringLiteral("select g_sn,g_name,dw_name,gg_name,color_name,g_sccs,g_jm from jxc_goods "
                             "where g_jy=0 and g_sn<>'00000000' order by g_sn"));
}

}
