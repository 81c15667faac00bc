/*
 * Lists the log rows of a period that match a key, and empties the whole table for an operator who
 * passes the rights check.
 */
#include "system/logclear.h"

#include "core/datamodule.h"
#include "core/rights.h"
#include "core/textutil.h"

namespace OperationLog {

void search(QueryModel &into, const QDate &from, const QDate &to, const QString &key)
{
    // log_time is text "yyyy-MM-dd hh:mm:ss", so a period compares as text.
    const QString like = QLatin1Char('%') + sanitizeSearchText(key.trimmed()) + QLatin1Char('%');
    // The brackets hold operator matches to the period too, since "and" binds tighter than "or". A
    // bare day sorts before the times on it, so the first day counts from midnight.
    into.open(QStringLiteral("select * from jxc_log where log_time>=? and log_time<=? "
                             "and (log_note like ? or a_name like ?) order by id desc"),
              {from.toString(QStringLiteral("yyyy-MM-dd")),
               to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59"), like, like});
}

ClearResult clearAll()
{
    ClearResult r;
    if (!hasRight(QStringLiteral("qtcz"), 12)) {
        r.outcome = Cleared::NoRight;
        return r;
    }
    try {
        Transaction tx;
        r.removed = dm().execSql(QStringLiteral("delete from jxc_log"));
        tx.commit();
        r.outcome = Cleared::Done;
        r.ok = true;
    } catch (const DbError &e) {
        // The count may already be set when the commit fails, so it goes back to 0; the outcome
        // still has its initial Failed.
        r.removed = 0;
        r.error = e.message();
    }
    return r;
}

}
