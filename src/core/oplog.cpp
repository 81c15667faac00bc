#include "core/oplog.h"

#include "core/datamodule.h"
#include "core/session.h"
#include "platform/clock.h"

void writeLog(const QString &note)
{
    writeLog(note, session().operatorName);
}

void writeLog(const QString &note, const QString &operatorName)
{
    // The log column holds 200 characters; a longer note is cut, not lost.
    dm().execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)"),
                 {Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), operatorName, note.left(200)});
}
