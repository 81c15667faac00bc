/*
 * Closes a year: writes its totals as one row of jxc_nj, deletes its documents and compacts the
 * file. closeYearJob() checks the conditions and gathers its values first, then returns a function
 * for LongJob to run. Within that function the check for an earlier closing, the summary row and
 * the deletions share one transaction, so the year is closed whole or not at all. The totals must
 * be read before the deletions, because they come from the rows that are removed. closeYear() runs
 * the same job and waits for it.
 */
#include "system/yearend.h"

#include "system/cleanup.h"
#include "core/datamodule.h"
#include "core/goodstotals.h"
#include "core/money.h"
#include "core/onetransaction.h"
#include "core/session.h"
#include "ledger/memberbook_carry.h"
#include "platform/clock.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <iterator>

namespace YearEnd {

namespace {

// One document kind: header table, its date column, line table and the
// column joining them. A document belongs to a year by the first four
// characters of its date.
struct Document {
    const char *header;
    const char *date;
    const char *lines;
    // Must have the same name in the header and the line table: the deletion uses it on both
    // sides.
    const char *key;
};

// Purchases are joined by j_sn, the other kinds by gl_djh. These names are pasted into SQL text,
// so they must stay constants of the program.
const Document kDocuments[] = {
    {"jxc_jhd", "j_jhrq", "jxc_jhsp", "j_sn"},        {"jxc_thd", "th_thrq", "jxc_thsp", "gl_djh"},
    {"jxc_lsxsd", "ls_xsrq", "jxc_lsxssp", "gl_djh"}, {"jxc_xsthd", "th_xsrq", "jxc_xsthsp", "gl_djh"},
    {"jxc_kcdbd", "db_dbrq", "jxc_dbsp", "gl_djh"},   {"jxc_bsd", "bs_bsrq", "jxc_bssp", "gl_djh"},
    {"jxc_byd", "by_byrq", "jxc_bysp", "gl_djh"},
};

// The figures of the summary row: column, then the statement reading it
// (a count, or the rows whose first column is summed).
struct Figure {
    const char *column;
    // Takes the year as its single parameter. The text must begin exactly with "select count(*)"
    // to be read as a count; anything else is summed row by row.
    const char *sql;
};

// Amounts of the two return kinds are turned in sign: a stored -50 becomes 50, and
// closedYearsSql() then subtracts it, so purchases of 200 give a net 150.
const Figure kFigures[] = {
    {"nj_cgds", "select count(*) from jxc_jhd where substr(j_jhrq,1,4)=?"},
    {"nj_cgje", "select j_yfje from jxc_jhd where substr(j_jhrq,1,4)=?"},
    {"nj_cgsl", "select a.jh_sl from jxc_jhsp a,jxc_jhd b where a.j_sn=b.j_sn and substr(b.j_jhrq,1,4)=?"},
    {"nj_cgthds", "select count(*) from jxc_thd where substr(th_thrq,1,4)=?"},
    {"nj_cgthje", "select -1*th_yfje from jxc_thd where substr(th_thrq,1,4)=?"},
    {"nj_cgthsl", "select a.th_sl from jxc_thsp a,jxc_thd b where a.gl_djh=b.gl_djh and substr(b.th_thrq,1,4)=?"},
    {"nj_xsds", "select count(*) from jxc_lsxsd where substr(ls_xsrq,1,4)=?"},
    {"nj_xsje", "select ls_yfje from jxc_lsxsd where substr(ls_xsrq,1,4)=?"},
    {"nj_xssl", "select a.ls_sl from jxc_lsxssp a,jxc_lsxsd b where a.gl_djh=b.gl_djh and substr(b.ls_xsrq,1,4)=?"},
    {"nj_xsthds", "select count(*) from jxc_xsthd where substr(th_xsrq,1,4)=?"},
    {"nj_xsthje", "select -1*th_yfje from jxc_xsthd where substr(th_xsrq,1,4)=?"},
    {"nj_xsthsl", "select a.th_sl from jxc_xsthsp a,jxc_xsthd b where a.gl_djh=b.gl_djh and substr(b.th_xsrq,1,4)=?"},
    {"nj_dbds", "select count(*) from jxc_kcdbd where substr(db_dbrq,1,4)=?"},
    {"nj_dbsl", "select a.db_sl from jxc_dbsp a,jxc_kcdbd b where a.gl_djh=b.gl_djh and substr(b.db_dbrq,1,4)=?"},
    {"nj_bsds", "select count(*) from jxc_bsd where substr(bs_bsrq,1,4)=?"},
    {"nj_bssl", "select a.bs_sl from jxc_bssp a,jxc_bsd b where a.gl_djh=b.gl_djh and substr(b.bs_bsrq,1,4)=?"},
    {"nj_bsje", "select a.bs_zje from jxc_bssp a,jxc_bsd b where a.gl_djh=b.gl_djh and substr(b.bs_bsrq,1,4)=?"},
    {"nj_byds", "select count(*) from jxc_byd where substr(by_byrq,1,4)=?"},
    {"nj_bysl", "select a.by_sl from jxc_bysp a,jxc_byd b where a.gl_djh=b.gl_djh and substr(b.by_byrq,1,4)=?"},
    {"nj_byje", "select a.by_zje from jxc_bysp a,jxc_byd b where a.gl_djh=b.gl_djh and substr(b.by_byrq,1,4)=?"},
};

// Summed here, not by the database: an empty value counts as 0 and the sum
// stays exact to the ten-thousandth.
Money sumOf(const QString &sql, const QString &year)
{
    Money total;
    QSqlQuery q = dm().openSelect(sql, {year});
    while (q.next())
        total += Money::fromVariant(q.value(0));
    return total;
}

} // namespace

// Adds net quantity and amount, purchases or sales less returns, to each stored row; the latest
// closing comes first.
QString closedYearsSql()
{
    return QStringLiteral("select *,nj_cgsl-nj_cgthsl as cgsl,nj_cgje-nj_cgthje as cgje,nj_xssl-nj_xsthsl "
                          "as xssl,nj_xsje-nj_xsthje as xsje from jxc_nj order by id desc");
}

void openClosedYears(QueryModel &into)
{
    into.open(closedYearsSql());
}

// A refusal found here is not reported at once but wrapped in a job that only returns its text, so
// the caller handles both cases the same way.
LongJob::Work closeYearJob(int year)
{
    QString refused = Cleanup::adminError();
    // The job needs a transaction of its own, so one already under way is refused; this is looked
    // at only once the administrator test has passed.
    if (refused.isEmpty() && dm().inTransaction())
        refused = Cleanup::busyError();
    if (!refused.isEmpty())
        return [refused](LongJob::Context &) { return refused; };
    // Reading statements of the windows would keep the rows' pages.
    dm().closeAllQueries();
    // Taken now and captured by value: the job runs after this function has returned.
    const QString path = dm().databasePath();
    const QString today = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    // Dates are compared by their first four characters as text, so the year needs four digits:
    // 987 becomes "0987".
    const QString y = QString::number(year).rightJustified(4, QLatin1Char('0'));
    const QString operatorName = session().operatorName;
    return [path, today, y, operatorName](LongJob::Context &job) {
        job.stage(QStringLiteral("正在进行%1年的年终结算，请稍候……").arg(y));
        job.openAccountSet(path);
        job.useLargeCache();
        // One step for each figure, two for each document kind and one for jxc_goodslist: 20 + 2 *
        // 7 + 1 = 35, so each step moves the bar by 20 of its 700. A deletion added below needs
        // its step counted here.
        const int steps = int(std::size(kFigures) + 2 * std::size(kDocuments) + 1);
        int step = 0;
        // The figures and deletions take the first part of the bar, the
        // file's compaction the rest.
        const auto done = [&] {
            // The throw leaves the transaction from within, so cancelling also undoes the summary
            // row and the deletions made so far.
            if (job.cancelled())
                throw Refusal(QStringLiteral("已取消"));
            job.progressIn(0, 700, ++step, steps);
        };
        // Both are filled inside the transaction and read after it, hence declared outside.
        QString refusal;
        qint64 deleted = 0;
        const QString error = inOneTransaction([&] {
            // An empty answer means no row for this year. The early return ends the transaction
            // with nothing written and leaves the reason in `refusal`.
            if (!dm().queryScalar(QStringLiteral("select nj_year from jxc_nj where nj_year=?"), {y}).isEmpty()) {
                refusal = y + QStringLiteral("年已经结算过了，不能重复结算！");
                return;
            }
            // Columns and values grow in step, one of each per figure, so their positions always
            // match.
            QStringList columns = {QStringLiteral("nj_year"), QStringLiteral("nj_jsrq")};
            Params values = {y, today};
            for (const Figure &f : kFigures) {
                const QString sql = QString::fromLatin1(f.sql);
                columns << QString::fromLatin1(f.column);
                if (sql.startsWith(QLatin1String("select count(*)")))
                    values << dm().queryScalar(sql, {y}).toLongLong();
                else
                    values << sumOf(sql, y).toVariant();
                done();
            }
            // The placeholders are made from the number of columns: 2 + 20 = 22 question marks for
            // 22 values.
            dm().execSql(QStringLiteral("insert into jxc_nj (%1) values (%2)")
                             .arg(columns.join(QLatin1Char(',')), QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                         values);
            // The members' balances stay, and what the year's documents moved
            // them by stays at the year's end (today's, for this year) in the
            // order, as after a period's deletion.
            Ledger::deleteKeepingMembersMoved(dm(), y + QStringLiteral("-01-01"), y + QStringLiteral("-12-31"), today,
                                              operatorName, [&] {
                // The year's movement lines go: its totals are summed again
                // once, not kept line by line.
                GoodsTotals::withYearsSummedAfter(dm(), y.toInt(), y.toInt(), [&] {
                    // Lines go before their header, because the year of a line is known only
                    // through the header's date; with the header gone its lines would no longer be
                    // found.
                    for (const Document &d : kDocuments) {
                        const QString header = QString::fromLatin1(d.header), date = QString::fromLatin1(d.date);
                        // For the first kind this reads: delete from jxc_jhsp where j_sn in
                        // (select j_sn from jxc_jhd where substr(j_jhrq,1,4)=?).
                        deleted += dm().execSql(QStringLiteral("delete from %1 where %2 in (select %2 from %3 where substr(%4,1,4)=?)")
                                                    .arg(QString::fromLatin1(d.lines), QString::fromLatin1(d.key), header, date),
                                                {y});
                        done();
                        deleted += dm().execSql(QStringLiteral("delete from %1 where substr(%2,1,4)=?").arg(header, date), {y});
                        done();
                    }
                    // These rows carry their own date, so no header is needed to find the year.
                    // This is the last of the counted steps.
                    deleted += dm().execSql(QStringLiteral("delete from jxc_goodslist where substr(gl_kdrq,1,4)=?"), {y});
                    done();
                });
            });
        });
        // Error covers a failed or cancelled transaction, `refusal` a year closed before; either
        // ends the job ahead of the compaction.
        if (!error.isEmpty())
            return error;
        if (!refusal.isEmpty())
            return refusal;
        // Runs after the transaction, on the remaining 300 of the bar, and only when rows were
        // deleted; a year without documents has freed nothing to compact.
        return deleted > 0 ? Cleanup::compactionNote(job.compactAccountSet(700, 300)) : QString();
    };
}

// Blocks until the job has ended and translates its outcome; the job's message is passed on only
// when it was not ok.
Documents::PostingOutcome closeYear(int year)
{
    const LongJob::Outcome o = LongJob::runAndWait(closeYearJob(year));
    return o.ok() ? Documents::PostingOutcome::done(QString()) : Documents::PostingOutcome::refused(o.message);
}

}
