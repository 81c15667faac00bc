// The whole-file check's room for the summaries the database keeps by
// triggers (keptsummary.h): each compared with what it is derived from, and
// one that differs made again, said in the log. A summary whose rows drifted
// with its triggers intact (a row written by hand, a trigger of a build that
// erred) is otherwise read at every posting and never mended.
#include "core/filecheckparts.h"

#include "core/connections.h"
#include "core/datamodule.h"
#include "core/keptsummaries.h"

#include <QDir>
#include <QList>
#include <QThread>

namespace AccountSet {
namespace FileCheck {

namespace {

// The connection's statements wait while the windows are busy (behind the
// windows) and stop once the check is stopped.
int watchSummaries(void *state)
{
    const auto *d = static_cast<const Checker::State *>(state);
    while (d->busy && !d->stop.load() && d->busy())
        QThread::msleep(5);
    return d->stop.load() ? 1 : 0;
}

QString where(const Checker::State &d)
{
    return QDir::toNativeSeparators(d.path);
}

}

QStringList mendKeptSummaries(Checker::State &d)
{
    QStringList mended;
    TF_DataModule module{TF_DataModule::ForThisThread{}};
    QString why;
    if (!module.openDatabaseFile(d.path, &why)) {
        qCInfo(lcFileCheck, "%s", qPrintable(QStringLiteral("汇总核对未能进行：帐套数据库不能打开（%1；文件：%2）").arg(why, where(d))));
        return mended;
    }
    sqlite3 *db = Connections::handleOf(module.db());
    d.keep(db);
    sqlite3_progress_handler(db, 10000, watchSummaries, &d);
    QList<KeptSummary::Comparison> summaries;
    for (const KeptSummaries::Kept &k : KeptSummaries::all())
        summaries << k.comparisons();
    for (const KeptSummary::Comparison &c : summaries) {
        if (d.stop.load())
            break;
        qint64 differing = 0;
        try {
            // Not this build's, or filled behind the windows: the next
            // opening makes it again in any case.
            if (!c.intact(module))
                continue;
            if (!c.totalsKey.isEmpty()
                && module.queryScalar(KeptSummary::differingSql(c.totalsKey, c.keptTotals, c.derivedTotals)).toLongLong() == 0)
                continue;
            differing = module.queryScalar(KeptSummary::differingSql(c.key, c.kept, c.derived)).toLongLong();
        } catch (const DbError &e) {
            if (!d.stop.load())
                qCInfo(lcFileCheck, "%s", qPrintable(QStringLiteral("汇总%1未能核对：%2（文件：%3）").arg(c.name, e.message(), where(d))));
            continue;
        }
        if (differing == 0)
            continue;
        try {
            Transaction tx(module);
            c.rebuild(module);
            tx.commit();
            mended << c.name;
            qCWarning(lcFileCheck, "%s", qPrintable(QStringLiteral("汇总%1与其来源不符：%2 行不同，已重建（文件：%3）")
                                                       .arg(c.name).arg(differing).arg(where(d))));
        } catch (const DbError &e) {
            qCWarning(lcFileCheck, "%s", qPrintable(QStringLiteral("汇总%1与其来源不符：%2 行不同，重建未能完成，下次检查再建：%3（文件：%4）")
                                                       .arg(c.name).arg(differing).arg(e.message(), where(d))));
        }
    }
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    d.letGo(db);
    return mended;
}

}
}
