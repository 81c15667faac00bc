/*
 * Picks the tip of the day, steps through the tips by id and keeps the start-up switches of
 * jxc_txdisp. opening() sorts by mr_state and looks at mr_rq, the two columns markShown() writes,
 * so what it picks depends on the last tip marked.
 */
#include "system/tips.h"

#include "core/datamodule.h"
#include "platform/clock.h"

namespace TipOfDay {

namespace {
QString today()
{
    return Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
}

// The statement must select the id first and the text second; no row gives a tip with id 0.
Tip first(const QString &sql, const Params &params = {})
{
    QSqlQuery q = dm().openSelect(sql, params);
    Tip t;
    if (q.next()) {
        t.id = q.value(0).toLongLong();
        t.text = q.value(1).toString();
    }
    return t;
}
}

Tip opening()
{
    // The tips not shown last come first, by id; the one shown last closes the list.
    QSqlQuery q = dm().openSelect(QStringLiteral("select id,mr_ts,mr_rq from jxc_mryt order by mr_state,id limit 2"));
    if (!q.next())
        return {};
    Tip r1{q.value(0).toLongLong(), q.value(1).toString()};
    const QString r1Date = q.value(2).toString();
    if (r1Date.isEmpty() || r1Date == today())
        return r1;
    if (q.next())
        return Tip{q.value(0).toLongLong(), q.value(1).toString()};
    // Reached when the table holds a single tip with an earlier date: there is no second row, so
    // that tip is shown again.
    return first(QStringLiteral("select id,mr_ts from jxc_mryt order by id limit 1"));
}

Tip next(qint64 currentId)
{
    // Gaps between ids do no harm. With ids 3, 5 and 9, next(5) gives 9 and next(9) finds nothing
    // higher and wraps to 3.
    Tip t = first(QStringLiteral("select id,mr_ts from jxc_mryt where id>? order by id limit 1"), {currentId});
    return t.isValid() ? t : first(QStringLiteral("select id,mr_ts from jxc_mryt order by id limit 1"));
}

Tip previous(qint64 currentId)
{
    Tip t = first(QStringLiteral("select id,mr_ts from jxc_mryt where id<? order by id desc limit 1"), {currentId});
    return t.isValid() ? t : first(QStringLiteral("select id,mr_ts from jxc_mryt order by id desc limit 1"));
}

void markShown(const Tip &tip)
{
    if (!tip.isValid())
        return;
    // Both updates share a transaction, so the mark moves as one step and is not left on no tip.
    // The other tips keep their mr_rq.
    Transaction tx;
    dm().execSql(QStringLiteral("update jxc_mryt set mr_state='0'"));
    dm().execSql(QStringLiteral("update jxc_mryt set mr_state='1',mr_rq=? where id=?"), {today(), tip.id});
    tx.commit();
}

bool showAtStart()
{
    return dm().queryScalar(QStringLiteral("select t_mryt from jxc_txdisp")) == QLatin1String("1");
}

void setShowAtStart(bool on)
{
    dm().execSql(QStringLiteral("update jxc_txdisp set t_mryt=?"), {on ? QStringLiteral("1") : QStringLiteral("0")});
}

}

StartUpWindows startUpWindows()
{
    StartUpWindows w;
    // The value is tested in the where clause, so one matching row is enough, whereas
    // showAtStart() compares the value it reads. The reminder switch works the other way round:
    // "0" opens the window.
    w.tipOfDay = !dm().queryScalar(QStringLiteral("select t_mryt from jxc_txdisp where t_mryt='1'")).isEmpty();
    w.reminders = !dm().queryScalar(QStringLiteral("select t_sjtx from jxc_txdisp where t_sjtx='0'")).isEmpty();
    return w;
}
