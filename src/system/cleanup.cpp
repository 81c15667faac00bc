#include "system/cleanup.h"

#include "core/datamodule.h"
#include "core/goodstotals.h"
#include "core/session.h"
#include "core/money.h"
#include "core/onetransaction.h"
#include "core/schema.h"
#include "ledger/memberbook_carry.h"
#include "platform/apppaths.h"
#include "platform/clock.h"

#include <QHash>
#include <QSqlQuery>
#include <iterator>

namespace Cleanup {

namespace {

const QString AdminRole = QStringLiteral("100001");

// One table of the period deletion: by its own date column, or, for a line
// table, by the number of its header (header table, header date column).
struct PeriodTable {
    const char *table;
    const char *dateColumn;   // the table's date column; empty for a line table
    const char *header = "";  // line tables: the header table
    const char *headerDate = "";
    const char *key = "gl_djh";
};

// Lines go before their header, so the header still names them.
const PeriodTable kPeriodTables[] = {
    {"jxc_jhsp", "", "jxc_jhd", "j_jhrq", "j_sn"},
    {"jxc_jhd", "j_jhrq"},
    {"jxc_thsp", "", "jxc_thd", "th_thrq"},
    {"jxc_thd", "th_thrq"},
    {"jxc_lsxssp", "", "jxc_lsxsd", "ls_xsrq"},
    {"jxc_lsxsd", "ls_xsrq"},
    {"jxc_xsthsp", "", "jxc_xsthd", "th_xsrq"},
    {"jxc_xsthd", "th_xsrq"},
    {"jxc_posxssp", "", "jxc_posxsd", "pos_xsrq"},
    {"jxc_posxsd", "pos_xsrq"},
    {"jxc_posthsp", "", "jxc_posthd", "pos_xsrq"},
    {"jxc_posthd", "pos_xsrq"},
    {"jxc_bssp", "", "jxc_bsd", "bs_bsrq"},
    {"jxc_bsd", "bs_bsrq"},
    {"jxc_bysp", "", "jxc_byd", "by_byrq"},
    {"jxc_byd", "by_byrq"},
    {"jxc_cfsp", "", "jxc_cfd", "cf_cfrq"},
    {"jxc_cfd", "cf_cfrq"},
    {"jxc_ckjth", "jt_rq"},
    {"jxc_dbsp", "", "jxc_kcdbd", "db_dbrq"},
    {"jxc_kcdbd", "db_dbrq"},
    {"jxc_ghsfk", "gf_fkrq"},
    {"jxc_goodslist", "gl_kdrq"},
    {"jxc_jfdh", "jf_rq"},
    {"jxc_kbsp", "", "jxc_kbd", "kb_kbrq"},
    {"jxc_kbd", "kb_kbrq"},
    {"jxc_kcjs", "js_rq"}, // month keys, see monthBounds()
    {"jxc_khfk", "kf_fkrq"},
    {"jxc_htgl", "ht_rq"},
    {"jxc_khhtgl", "ht_rq"},
    {"jxc_jhgl", "jh_rq"},
    {"jxc_ghsbj", "gb_bjrq"},
    {"jxc_khbj", "kb_bjrq"},
    {"jxc_log", "log_time"},
    {"jxc_nj", "nj_jsrq"},
    {"jxc_shsp", "", "jxc_shdj", "sh_rq"},
    {"jxc_shdj", "sh_rq"},
    {"jxc_tempspbd", "t_rq"},
    {"jxc_tempyyfx", "yy_rq"},
    {"jxc_xjyh", "xj_rq"},
    {"jxc_ywyrz", "rz_rq"},
    {"jxc_yyfy", "fy_rq"},
    {"jxc_zcmx", "zc_rq"},
};

// The monthly stock account is keyed "yyyy-MM", which sorts before the first
// day of its own month: compared with day bounds, 1 May to 30 June would keep
// May's row and delete June's. A month row goes when its whole month lies
// within the period.
QPair<QString, QString> monthBounds(const QDate &from, const QDate &to)
{
    const QDate first = from.day() == 1 ? from : QDate(from.year(), from.month(), 1).addMonths(1);
    const QDate last = to.day() == to.daysInMonth() ? to : QDate(to.year(), to.month(), 1).addDays(-1);
    return {first.toString(QStringLiteral("yyyy-MM")), last.toString(QStringLiteral("yyyy-MM"))};
}

} // namespace

QString adminError()
{
    return session().operatorRole == AdminRole ? QString() : QStringLiteral("只有系统管理员才能使用此功能！");
}

Backup::Job prepareBackup(const QString &folder)
{
    // Named apart from the hand backups, so the copy made before a clean-up is found by its name.
    return Backup::prepareBackup(folder.isEmpty() ? AppPaths::home() : folder, QStringLiteral("系统数据库"),
                                 QStringLiteral(".Dat"));
}

Backup::Result takeBackup(const QString &folder)
{
    return Backup::runBackup(prepareBackup(folder));
}

QString busyError()
{
    return QStringLiteral("数据正在保存，请稍后再试！");
}

QString compactionNote(const QString &why)
{
    return why.isEmpty() ? QString()
                         : QStringLiteral("数据已处理完毕，但数据文件未能压缩（%1），文件大小暂未减小。").arg(why);
}

qint64 deletePeriod(const QDate &from, const QDate &to, const std::function<void(int, int)> &progress)
{
    qint64 deleted = 0;
    int done = 0;
    const int total = int(std::size(kPeriodTables));
    const QString start = from.toString(QStringLiteral("yyyy-MM-dd"));
    // Dates with a time of day (the log) on the last day belong to the period.
    const QString end = to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
    const auto months = monthBounds(from, to);
    // Whole stretches of movement lines go: the totals per year of the
    // years they lie in are summed again once, not kept line by line.
    GoodsTotals::withYearsSummedAfter(dm(), from.year(), to.year(), [&] {
        for (const PeriodTable &t : kPeriodTables) {
            const QString table = QString::fromLatin1(t.table);
            if (*t.header) {
                deleted += dm().execSql(QStringLiteral("delete from %1 where %2 in (select %2 from %3 where %4>=? and %4<=?)")
                                 .arg(table, QString::fromLatin1(t.key), QString::fromLatin1(t.header),
                                      QString::fromLatin1(t.headerDate)),
                             {start, end});
            } else if (table == QLatin1String("jxc_kcjs")) {
                if (months.first <= months.second)
                    deleted += dm().execSql(QStringLiteral("delete from jxc_kcjs where js_rq>=? and js_rq<=?"),
                                 {months.first, months.second});
            } else {
                deleted += dm().execSql(QStringLiteral("delete from %1 where %2>=? and %2<=?").arg(table, QString::fromLatin1(t.dateColumn)),
                             {start, end});
            }
            if (progress)
                progress(++done, total);
        }
    });
    return deleted;
}

void turnStockIntoOpening()
{
    // Summed here so the totals stay exact to the ten-thousandth.
    QHash<QString, Money> totals;
    QStringList order;
    QSqlQuery q = dm().openSelect(QStringLiteral("select g_sn,kc_sl from jxc_kcsp"));
    while (q.next()) {
        const QString sn = q.value(0).toString();
        if (!totals.contains(sn))
            order << sn;
        totals[sn] += Money::fromVariant(q.value(1));
    }
    q.finish();
    for (const QString &sn : std::as_const(order))
        dm().execSql(QStringLiteral("update jxc_goods set g_kc=? where g_sn=?"), {totals.value(sn).toVariant(), sn});
}

LongJob::Work runJob(Mode mode, const QDate &from, const QDate &to)
{
    QString refused = adminError();
    if (refused.isEmpty() && mode == Mode::Period) {
        if (!from.isValid() || !to.isValid())
            refused = QStringLiteral("请选择删除时间！");
        else if (from > to)
            refused = QStringLiteral("开始日期不能大于结束日期！");
    }
    if (refused.isEmpty() && dm().inTransaction())
        refused = busyError();
    if (!refused.isEmpty())
        return [refused](LongJob::Context &) { return refused; };
    // Reading statements block DROP and DELETE of their tables.
    dm().closeAllQueries();
    const QString path = dm().databasePath();
    const QString operatorName = session().operatorName;
    const QString today = Clock::today().toString(Qt::ISODate);
    return [path, mode, from, to, operatorName, today](LongJob::Context &job) {
        job.stage(QStringLiteral("正在删除数据，请稍候……"));
        job.openAccountSet(path);
        job.useLargeCache();
        job.progressIn(0, 700, 1, 10);
        qint64 deleted = 0;
        const QString error = inOneTransaction([&] {
            switch (mode) {
            case Mode::KeepBasics:
                Schema::recreateBusinessTables(dm());
                deleted = 1;
                break;
            case Mode::KeepBasicsOpeningStock:
                Schema::recreateBusinessTables(dm());
                turnStockIntoOpening();
                deleted = 1;
                break;
            case Mode::DeleteAll:
                Schema::recreateAllTables(dm());
                deleted = 1;
                break;
            case Mode::Period:
                // The members' balances stay, and what the deleted documents
                // moved them by stays at the period's place in the order.
                Ledger::deleteKeepingMembersMoved(dm(), from.toString(Qt::ISODate), to.toString(Qt::ISODate), today,
                                                  operatorName, [&] {
                                                      deleted = deletePeriod(from, to, [&job](int done, int total) {
                                                          if (job.cancelled())
                                                              throw Refusal(QStringLiteral("已取消"));
                                                          job.progressIn(0, 700, done, total);
                                                      });
                                                  });
                break;
            }
            if (job.cancelled())
                throw Refusal(QStringLiteral("已取消"));
        });
        if (!error.isEmpty())
            return error;
        job.progressIn(0, 700, 1, 1);
        return deleted > 0 ? compactionNote(job.compactAccountSet(700, 300)) : QString();
    };
}

Documents::PostingOutcome run(Mode mode, const QDate &from, const QDate &to)
{
    const LongJob::Outcome o = LongJob::runAndWait(runJob(mode, from, to));
    return o.ok() ? Documents::PostingOutcome::done(QString()) : Documents::PostingOutcome::refused(o.message);
}

}
