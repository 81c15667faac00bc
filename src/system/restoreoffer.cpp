#include "system/backup.h"

#include "core/datamodule.h"
#include "documents/documentkind.h"
#include "platform/apppaths.h"
#include "system/backupcopy.h"

#include <QDir>
#include <QLoggingCategory>
#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcRestoreOffer, "qilan.backup")

// What a restore shows and asks before it replaces a set: what a file holds
// beside the open set, the question, the offer after a damaged start, the
// newest backup of a company.
namespace Backup {

using BackupCopy::Connection;

SetSummary summarize(const QString &path)
{
    SetSummary s;
    Connection c;
    if (!QFileInfo(path).isFile() || !c.open(path, SQLITE_OPEN_READONLY)) {
        s.error = QStringLiteral("无法读取文件");
        return s;
    }
    // One statement per row it reads; the first column of its first row.
    const auto first = [&c](const QByteArray &sql, QString *text, qint64 *number) {
        sqlite3_stmt *st = nullptr;
        bool ok = sqlite3_prepare_v2(c.db, sql.constData(), -1, &st, nullptr) == SQLITE_OK;
        const int step = ok ? sqlite3_step(st) : SQLITE_ERROR;
        ok = step == SQLITE_ROW || step == SQLITE_DONE;
        if (step == SQLITE_ROW) {
            if (text && sqlite3_column_type(st, 0) != SQLITE_NULL)
                *text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            if (number)
                *number = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
        return ok;
    };
    if (!first("select c_name from jxc_company limit 1", &s.company, nullptr)) {
        s.error = c.error();
        return s;
    }
    QStringList tables;
    for (const Documents::DocumentKind &k : Documents::documentKinds()) {
        if (!k.isNumbered() || tables.contains(k.headerTable))
            continue;
        tables << k.headerTable;
        qint64 count = 0;
        QString last;
        // Table and column names come from the kinds table, never from the file.
        if (!first(QStringLiteral("select count(*) from %1").arg(k.headerTable).toUtf8(), nullptr, &count)
            || !first(QStringLiteral("select max(substr(%1,1,10)) from %2").arg(k.dateColumn, k.headerTable).toUtf8(), &last,
                      nullptr)) {
            s.error = c.error();
            return s;
        }
        s.documents += int(count);
        s.lastDate = qMax(s.lastDate, last);
    }
    s.ok = true;
    return s;
}

SetSummary summarizeCurrent()
{
    return summarize(dm().databasePath());
}

namespace {
QString shownValue(const QString &v)
{
    return v.isEmpty() ? QStringLiteral("无") : v;
}

// What the file holds beside the open set, a line each; the open set's
// counts only when it could be read (a damaged set may not be).
QString summaryLines(const SetSummary &file, const SetSummary &current)
{
    QString text = QStringLiteral("公司名称：备份文件“%1”，当前帐套“%2”\n").arg(shownValue(file.company), shownValue(current.company));
    if (current.ok) {
        text += QStringLiteral("单据数量：备份文件%1张，当前帐套%2张\n").arg(file.documents).arg(current.documents);
        text += QStringLiteral("最后单据日期：备份文件%1，当前帐套%2\n").arg(shownValue(file.lastDate), shownValue(current.lastDate));
    } else {
        text += QStringLiteral("单据数量：备份文件%1张\n").arg(file.documents);
        text += QStringLiteral("最后单据日期：备份文件%1\n").arg(shownValue(file.lastDate));
    }
    return text;
}

QString otherCompanyWarning(const SetSummary &current)
{
    return QStringLiteral("备份文件不是当前帐套（%1）的数据！\n\n").arg(shownValue(current.company));
}

const QString kReplaced = QStringLiteral("恢复后，当前帐套的单据、操作员和密码都将被备份文件中的数据替换。");
}

QString restoreQuestion(const SetSummary &file, const SetSummary &current)
{
    if (!file.ok || !current.ok)
        return QString();
    const bool otherCompany = file.company != current.company;
    if (!otherCompany && file.documents == current.documents && file.lastDate == current.lastDate)
        return QString();
    QString text = otherCompany ? otherCompanyWarning(current) : QStringLiteral("备份文件中的数据与当前帐套不同！\n\n");
    text += summaryLines(file, current);
    text += QStringLiteral("\n") + kReplaced + QStringLiteral("是否继续恢复？");
    return text;
}

QString damageRestoreOffer(const QString &file, const SetSummary &backup, const SetSummary &current)
{
    QString text = QStringLiteral("最近的备份是“%1”（%2）。\n\n")
                       .arg(QDir::toNativeSeparators(file),
                            QFileInfo(file).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    if (backup.ok) {
        if (!current.company.isEmpty() && backup.company != current.company)
            text.prepend(otherCompanyWarning(current));
        text += summaryLines(backup, current);
    } else {
        text += QStringLiteral("备份文件无法读取（%1）。\n").arg(backup.error);
    }
    text += QStringLiteral("\n") + kReplaced + QStringLiteral("是否现在用它恢复？");
    return text;
}

QString companyOf(const QString &path)
{
    Connection c;
    if (!QFileInfo(path).isFile() || !c.open(path, SQLITE_OPEN_READONLY))
        return QString();
    QString company;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(c.db, "select c_name from jxc_company limit 1", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
        company = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return company;
}

QString lastBackup(const QString &company)
{
    QStringList folders{AppPaths::home()};
    try {
        if (const auto s = load(); s && !s->path.trimmed().isEmpty())
            folders.prepend(s->path.trimmed());
    } catch (const DbError &e) {
        // Looked for after a damaged start, when the set may not be read:
        // the program's own folder is still searched and the offer goes on;
        // the log keeps why the backup folder was not.
        qCWarning(lcRestoreOffer, "%s",
                  qPrintable(QStringLiteral("备份路径未能读取，只在程序目录中查找备份：%1").arg(e.message())));
    }
    QFileInfoList found;
    for (const QString &folder : std::as_const(folders))
        // Name filters ignore case: ".DAT" and ".Dat" alike.
        found += QDir(folder).entryInfoList({QStringLiteral("*.dat")}, QDir::Files);
    std::stable_sort(found.begin(), found.end(),
                     [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() > b.lastModified(); });
    if (found.isEmpty())
        return QString();
    // Another shop's copy beside this set's own is never the first offered.
    if (!company.isEmpty())
        for (const QFileInfo &f : std::as_const(found))
            if (companyOf(f.absoluteFilePath()) == company)
                return f.absoluteFilePath();
    return found.first().absoluteFilePath();
}

}
