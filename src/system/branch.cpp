/*
 * Keeps the branch's code and name in jxc_fd and writes the goods, stock, sales and returns of a
 * period to a workbook. The export is driven by a list of sheet specs: each statement is run and
 * its rows are streamed into a sheet of its own, so a new sheet needs only a new entry there. The
 * workbook is written and closed first, and only then is the export date stored, in a transaction
 * of its own. Until the workbook is closed, a failure removes the partial file; afterwards the
 * file stays even when the date cannot be stored.
 */
#include "system/branch.h"

#include "core/datamodule.h"
#include "core/dberror.h"
#include "core/onetransaction.h"
#include "documents/smallsave.h"
#include "core/textutil.h"
#include "platform/clock.h"
#include "platform/workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Branch {

Info load()
{
    Info info;
    QSqlQuery q = dm().openSelect(QStringLiteral("select fd_sn,fd_name,fd_dcrq from jxc_fd"));
    if (q.next()) {
        info.exists = true;
        info.sn = q.value(0).toString();
        info.name = q.value(1).toString();
        info.lastExport = q.value(2).toString();
    }
    return info;
}

Documents::PostingOutcome save(const QString &sn, const QString &name)
{
    // The empty checks below look at the sanitised text, so input that sanitising leaves with
    // nothing is refused as well.
    const QString code = sanitizeSearchText(sn.trimmed());
    const QString title = sanitizeSearchText(name.trimmed());
    if (code.isEmpty())
        return Documents::PostingOutcome::refused(QStringLiteral("分店编号不能为空，请重新输入！"));
    if (title.isEmpty())
        return Documents::PostingOutcome::refused(QStringLiteral("分店名称不能为空，请重新输入！"));
    return Documents::saveInOneTransaction([&] {
        // The update has no where clause, so the count only decides whether there is a row to
        // change. It leaves fd_dcrq alone, and saving a new name therefore keeps the date of the
        // last export.
        if (dm().queryScalar(QStringLiteral("select count(*) from jxc_fd")).toInt() > 0)
            dm().execSql(QStringLiteral("update jxc_fd set fd_sn=?,fd_name=?"), {code, title});
        else
            dm().execSql(QStringLiteral("insert into jxc_fd (fd_sn,fd_name,fd_dcrq) values (?,?,'')"), {code, title});
    });
}

QString exportFileName(const QString &folder, const QDateTime &at)
{
    const QDir dir(folder);
    const QString base = QStringLiteral("系统数据库") + at.toString(QStringLiteral("yy_MM_dd_hh_mm_ss"));
    QString file = dir.filePath(base + QStringLiteral(".xlsx"));
    // Counting starts at 2 because the plain name is the first: if "X.xlsx" and "X_2.xlsx" exist,
    // the loop ends at "X_3.xlsx".
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = dir.filePath(base + QStringLiteral("_%1.xlsx").arg(n));
    return file;
}

// The progress shares add up to 100 (20+15+35+25+5); a changed or added sheet must keep that sum
// for the last report to read 100. A statement marked as period needs exactly two placeholders,
// first day then last.
QList<SheetSpec> exportSheets()
{
    // Document dates may carry a time after the day; the period compares days.
    return {
        {QStringLiteral("1"), QStringLiteral("select * from jxc_goods"), false, 20},
        {QStringLiteral("2"), QStringLiteral("select g_sn,kc_sl,kc_cbj from jxc_kcsp"), false, 15},
        {QStringLiteral("3"),
         QStringLiteral("select a.gl_djh,a.ls_dj,a.ls_sl,a.a_name,a.ls_zhje,b.ls_xsrq from jxc_lsxssp a,jxc_lsxsd b "
                        "where a.gl_djh=b.gl_djh and substr(b.ls_xsrq,1,10)>=? and substr(b.ls_xsrq,1,10)<=?"),
         true, 35},
        {QStringLiteral("4"),
         QStringLiteral("select a.gl_djh,a.th_dj,a.th_sl,a.a_name,a.th_zhje,b.th_xsrq from jxc_xsthsp a,jxc_xsthd b "
                        "where a.gl_djh=b.gl_djh and substr(b.th_xsrq,1,10)>=? and substr(b.th_xsrq,1,10)<=?"),
         true, 25},
        {QStringLiteral("5"), QStringLiteral("select fd_sn,fd_name from jxc_fd"), false, 5},
    };
}

namespace {
// Streams one statement's rows into a new sheet headed by its column names.
bool writeSheet(WorkbookStream &out, const SheetSpec &s, const Params &params, QString *error)
{
    QSqlQuery q = dm().openSelect(s.sql, s.period ? params : Params{});
    // The column names come from the statement, not from a row, so a sheet without rows still gets
    // its headings.
    const QSqlRecord rec = q.record();
    QStringList headers;
    for (int i = 0; i < rec.count(); ++i)
        headers << rec.fieldName(i);
    if (!out.addSheet(s.name, headers, error))
        return false;
    while (q.next()) {
        QVariantList cells;
        cells.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            cells << q.value(i);
        out.addRow(cells);
    }
    return true;
}

QString failed(const QString &why)
{
    return QStringLiteral("数据导出失败：") + why;
}
}

ExportResult exportWorkbook(const QString &folder, const QDate &from, const QDate &to,
                            const std::function<void(int)> &progress)
{
    ExportResult result;
    const QString path = folder.trimmed();
    if (path.isEmpty()) {
        result.error = QStringLiteral("导出路径不能为空，请重新输入！");
        return result;
    }
    if (!QFileInfo(path).isDir()) {
        result.error = QStringLiteral("导出路径不存在，请重新选择！");
        return result;
    }
    const QString file = exportFileName(path, Clock::now());
    // The bounds have the same ten-character form that substr(...,1,10) cuts from the document
    // dates, so comparing them as text compares days: "2024-05-31 18:20:00" is cut to "2024-05-31"
    // and still falls within a period ending that day.
    const Params period{from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd"))};
    QString why;
    try {
        WorkbookStream out;
        if (!out.open(file, &why)) {
            result.error = failed(why);
            return result;
        }
        int done = 0;
        for (const SheetSpec &s : exportSheets()) {
            if (!writeSheet(out, s, period, &why)) {
                // Closed before the removal, since Windows does not delete a file that is still
                // open. In the catch block below, leaving the try has already destroyed the
                // stream.
                out.close();
                QFile::remove(file);
                result.error = failed(why);
                return result;
            }
            done += s.progress;
            if (progress)
                progress(done);
        }
        // Closing can still fail, so the workbook counts as written only after this succeeds.
        if (!out.close(&why)) {
            QFile::remove(file);
            result.error = failed(why);
            return result;
        }
    } catch (const DbError &e) {
        QFile::remove(file);
        result.error = failed(e.message());
        return result;
    }
    const QString stored = inOneTransaction([] {
        dm().execSql(QStringLiteral("update jxc_fd set fd_dcrq=?"),
                     {Clock::today().toString(QStringLiteral("yyyy-MM-dd"))});
    });
    if (!stored.isEmpty()) {
        // The error names the workbook because result.file stays empty here, though the file is
        // complete and usable.
        result.error = QStringLiteral("数据已导出到 %1，但导出日期未能保存：%2").arg(QDir::toNativeSeparators(file), stored);
        return result;
    }
    result.file = file;
    return result;
}
}
