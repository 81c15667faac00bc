/*
 * Keeps the account-set table jxc_xtzt and the database files its rows name in step. An operation
 * usually starts from a set code: find() turns it into an Entry, setFilePath() turns the entry's
 * file name into a path inside the data directory, and refusals are made before any file is
 * touched. Changes to the table run in a ListTransaction, with the file work placed before the
 * commit so that a failure on either side can undo the other. Backup and restore pass through a
 * Copy, which carries either two paths or the reason for refusal. The operations that return a
 * Result or a Copy turn DbError into its message, while the plain readers let it through.
 */
#include "system/accountsets.h"

#include "core/accountset.h"
#include "system/backup.h"
#include "core/codes.h"
#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "core/schema.h"
#include "core/textutil.h"
#include "platform/apppaths.h"
#include "platform/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// entryOf() reads these columns by position, so a change of order here needs the same change
// there.
const QString kColumns = QStringLiteral("id,zt_sn,zt_name,zt_default,zt_forbid,zt_note,zt_dbname");

// One unit of work on the list file; rolled back unless committed.
class ListTransaction {
public:
    // An immediate transaction takes SQLite's write lock at once, so what is read inside it, such
    // as the next code in add(), cannot be changed by another writer before the commit.
    ListTransaction() { dm().execSqlZT(QStringLiteral("begin immediate")); }
    ~ListTransaction()
    {
        if (m_done)
            return;
        // The destructor often runs while another DbError is unwinding the stack, and an exception
        // leaving it would end the program, so a failed rollback is swallowed.
        try {
            dm().execSqlZT(QStringLiteral("rollback"));
        } catch (const DbError &) {
        }
    }
    void commit()
    {
        dm().execSqlZT(QStringLiteral("commit"));
        // Set only after the statement has succeeded: when the commit throws, the destructor still
        // rolls back.
        m_done = true;
    }

private:
    bool m_done = false;
};

AccountSets::Result failure(const QString &message)
{
    AccountSets::Result r;
    r.error = message;
    return r;
}

AccountSets::Result success()
{
    AccountSets::Result r;
    r.ok = true;
    return r;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool sameFile(const QString &a, const QString &b)
{
    // canonicalFilePath() resolves links and is empty for a file that does not exist, so a missing
    // file is never the same as another. In add() the new target usually does not exist yet and
    // therefore passes this test.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The typed text as the list stores it.
QString storedText(const QString &typed, const QString &column)
{
    // The cut to the column width comes last, so the result fits whatever the cleaning did to the
    // length.
    return sanitizeInputText(typed.trimmed()).left(Schema::columnWidth(QStringLiteral("jxc_xtzt"), column));
}

AccountSets::Entry entryOf(const QSqlQuery &q)
{
    // The positions follow kColumns; a query with another column list must not be passed in.
    AccountSets::Entry e;
    e.id = q.value(0).toLongLong();
    e.sn = q.value(1).toString();
    e.name = q.value(2).toString();
    e.isDefault = FieldText::isOn(FieldText::text(q.value(3), true));
    e.forbidden = FieldText::isOn(FieldText::text(q.value(4), true));
    e.note = q.value(5).toString();
    e.dbName = q.value(6).toString();
    return e;
}

// Runs a query on the list's connection and hands it back before its first row. A closed list, a
// failed prepare and a failed execution each throw DbError; an empty result is no error and shows
// up as next() returning false.
QSqlQuery selectZT(const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q(dm().dbZT());
    // Has to be set before the query is executed. The caller can then walk the rows only once,
    // from first to last.
    q.setForwardOnly(true);
    if (!dm().dbZT().isOpen())
        throw DbError(QStringLiteral("帐套列表没有打开"));
    if (!q.prepare(sql))
        throw DbError(q.lastError().text());
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec())
        throw DbError(q.lastError().text());
    return q;
}

// The built-in set becomes default when no set is.
void ensureDefault()
{
    // Called inside the caller's transaction, after its own change, so the list is not committed
    // in between without a default. If the built-in row is missing, the update matches nothing and
    // no error is raised.
    if (dm().queryScalarZT(QStringLiteral("select zt_sn from jxc_xtzt where zt_default<>0")).isEmpty())
        dm().execSqlZT(QStringLiteral("update jxc_xtzt set zt_default=1 where zt_sn=?"),
                       {QLatin1String(AccountSets::BuiltInCode)});
}

void removeSideFiles(const QString &path)
{
    // SQLite looks for these files by the database's name, so leftovers could be taken for the log
    // of a later file with the same name.
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile::remove(path + QStringLiteral("-journal"));
}

QString nameForFile(const QString &name)
{
    QString s = name;
    // Control characters and the nine listed signs are replaced one for one, so "A/B:1" becomes
    // "A_B_1". Without this a slash in a set's name would point the backup into another folder.
    for (QChar &c : s)
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    return s;
}

}

namespace AccountSets {

void openList()
{
    QString why;
    if (!dm().connectAccountSetList(&why))
        throw DbError(why);
}

void closeList()
{
    dm().closeAccountSetList();
}

void readList(QueryModel &into)
{
    into.setResult(FastQuery::read(dm().dbZT(), listSql()));
}

QString listSql()
{
    // The flags are numbers in the table, and any value other than 0 reads as 'True'. A null flag
    // falls to the else branch and reads as 'False'.
    return QStringLiteral("select id,zt_sn,zt_name,"
                          "case when zt_default<>0 then 'True' else 'False' end as zt_default,"
                          "case when zt_forbid<>0 then 'True' else 'False' end as zt_forbid,"
                          "zt_note,zt_dbname from jxc_xtzt order by id");
}

QList<Entry> entries()
{
    QList<Entry> list;
    QSqlQuery q = selectZT(QStringLiteral("select ") + kColumns + QStringLiteral(" from jxc_xtzt order by id"));
    while (q.next())
        list << entryOf(q);
    return list;
}

std::optional<Entry> find(const QString &sn)
{
    // Should a code occur twice, the row with the lowest id is the one found. Inside a
    // ListTransaction the query sees the uncommitted changes too, as it uses the same connection.
    QSqlQuery q = selectZT(QStringLiteral("select ") + kColumns + QStringLiteral(" from jxc_xtzt where zt_sn=? order by id"),
                           {sn});
    if (!q.next())
        return std::nullopt;
    return entryOf(q);
}

QString setFilePath(const QString &dbName)
{
    // The name is tested first, then the finished path. "jxc_100002.mdb" yields a path directly in
    // the data directory, while "../x.mdb" fails on its slash and yields "". The file need not
    // exist, so callers that read it test for that themselves. The list's own name is compared
    // without regard to case, because some file systems ignore case.
    const QString name = dbName.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QLatin1String(".") || name == QLatin1String("..")
        || name.compare(QLatin1String(AccountSet::ListFile), Qt::CaseInsensitive) == 0)
        return QString();
    const QString dir = QDir::cleanPath(QDir(AppPaths::dataDir()).absolutePath());
    const QString path = QDir::cleanPath(dir + QLatin1Char('/') + name);
    // absolutePath() is the folder part alone and must equal the data directory exactly; a
    // subfolder is refused as well.
    if (QFileInfo(path).absolutePath() != dir)
        return QString();
    return path;
}

bool isOpenSet(const Entry &entry)
{
    const QString path = setFilePath(entry.dbName);
    return !path.isEmpty() && sameFile(path, dm().databasePath());
}

QString openSetRestoreRefusal()
{
    return QStringLiteral("该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\n\n"
                          "打开“备份恢复数据”窗口进行恢复操作！");
}

Result add(const Draft &draft)
{
    if (draft.name.trimmed().isEmpty())
        return failure(QStringLiteral("帐套名称必须填写！"));
    const QString source = setFilePath(QLatin1String(AccountSet::DefaultFile));
    if (!QFileInfo(source).isFile())
        return failure(QStringLiteral("建立帐套失败：找不到默认帐套文件“%1”！").arg(native(source)));
    QString target;
    try {
        // The transaction starts before the code is drawn, so two programs adding at the same time
        // do not work from the same state of the list.
        ListTransaction tx;
        Result r;
        r.sn = nextSerialZT(QStringLiteral("jxc_xtzt"), QStringLiteral("zt_sn"));
        const QString dbName = QStringLiteral("jxc_") + r.sn + QStringLiteral(".mdb");
        target = setFilePath(dbName);
        // The copy below replaces its target, so the target must be neither the open database nor
        // the default file that serves as the source.
        if (target.isEmpty() || sameFile(target, dm().databasePath()) || sameFile(target, source))
            return failure(QStringLiteral("建立帐套失败：帐套文件名“%1”不能使用！").arg(dbName));
        // The other rows lose the flag before the new row is inserted with it, which leaves one
        // default.
        if (draft.isDefault)
            dm().execSqlZT(QStringLiteral("update jxc_xtzt set zt_default=0"));
        dm().execSqlZT(QStringLiteral("insert into jxc_xtzt (zt_sn,zt_name,zt_default,zt_forbid,zt_note,zt_dbname,zt_dbpwd) "
                                      "values (?,?,?,?,?,?,?)"),
                       {r.sn, storedText(draft.name, QStringLiteral("zt_name")), draft.isDefault ? 1 : 0,
                        draft.forbidden ? 1 : 0, storedText(draft.note, QStringLiteral("zt_note")), dbName,
                        AccountSet::dbPasswordText()});
        // The copy is made while the row is still uncommitted: returning here destroys tx, which
        // rolls the row back.
        if (const Documents::PostingOutcome copied = Backup::copyDatabaseFile(source, target); !copied)
            return failure(QStringLiteral("建立帐套失败：无法复制数据库到“%1”（%2），帐套未建立！").arg(native(target), copied.error));
        try {
            tx.commit();
        } catch (const DbError &) {
            // Without its row the new file would belong to no set. The rethrown error reaches the
            // outer catch, which makes the message, and tx rolls back on the way.
            QFile::remove(target);
            throw;
        }
        r.ok = true;
        r.file = target;
        return r;
    } catch (const DbError &e) {
        return failure(QStringLiteral("建立帐套失败：%1").arg(e.message()));
    }
}

Result modify(const QString &sn, const Draft &draft)
{
    if (draft.name.trimmed().isEmpty())
        return failure(QStringLiteral("帐套名称必须填写！"));
    try {
        ListTransaction tx;
        const std::optional<Entry> old = find(sn);
        if (!old)
            return failure(QStringLiteral("该帐套已不存在！"));
        // For the built-in set only the default flag of the draft takes effect; the other values
        // are written back as they were read. The draft's name must still not be blank, since that
        // test comes first.
        const bool builtIn = sn == QLatin1String(BuiltInCode);
        const QString name = builtIn ? old->name : storedText(draft.name, QStringLiteral("zt_name"));
        const QString note = builtIn ? old->note : storedText(draft.note, QStringLiteral("zt_note"));
        const bool forbidden = builtIn ? old->forbidden : draft.forbidden;
        // The order matters: clear the flag everywhere, write this row, then let ensureDefault()
        // look. If set 100002 is the only default and the draft drops the flag, its row gets 0, no
        // default is found, and set 100001 gets 1.
        if (draft.isDefault)
            dm().execSqlZT(QStringLiteral("update jxc_xtzt set zt_default=0"));
        dm().execSqlZT(QStringLiteral("update jxc_xtzt set zt_name=?,zt_note=?,zt_default=?,zt_forbid=? where id=?"),
                       {name, note, draft.isDefault ? 1 : 0, forbidden ? 1 : 0, old->id});
        ensureDefault();
        tx.commit();
        return success();
    } catch (const DbError &e) {
        return failure(QStringLiteral("修改帐套失败：%1").arg(e.message()));
    }
}

QString deleteRefusal(const Entry &e)
{
    // Tested first, so a built-in set that is also the default is refused with the message about
    // the default.
    if (e.isDefault)
        return QStringLiteral("默认帐套不能删除！");
    if (e.sn == QLatin1String(BuiltInCode))
        return QStringLiteral("系统内置帐套不能删除！");
    return QString();
}

Result remove(const QString &sn)
{
    try {
        const std::optional<Entry> e = find(sn);
        if (!e)
            return failure(QStringLiteral("该帐套已不存在！"));
        if (const QString refusal = deleteRefusal(*e); !refusal.isEmpty())
            return failure(refusal);
        const QString path = setFilePath(e->dbName);
        if (path.isEmpty())
            return failure(QStringLiteral("帐套文件名“%1”不在数据目录中，帐套未删除！").arg(e->dbName));
        // The default file is refused as well as the open one, because add() copies each new set
        // from it.
        if (sameFile(path, dm().databasePath()) || sameFile(path, setFilePath(QLatin1String(AccountSet::DefaultFile))))
            return failure(QStringLiteral("帐套文件“%1”是正在使用的数据库，不能删除！").arg(native(path)));

        ListTransaction tx;
        dm().execSqlZT(QStringLiteral("delete from jxc_xtzt where id=?"), {e->id});
        ensureDefault();
        // The file is first moved aside, so that the row and the file go
        // together: a failed commit puts the file back.
        const QString aside = path + QStringLiteral(".deleting");
        const bool hadFile = QFileInfo::exists(path);
        if (hadFile) {
            // QFile::rename() does not overwrite, so a file left under this name by an earlier run
            // would block the move.
            QFile::remove(aside);
            // Returning here rolls the deleted row back, so the set stays listed with its file in
            // place. A set whose file was already missing skips this step and just loses its row.
            if (!QFile::rename(path, aside))
                return failure(QStringLiteral("无法删除帐套文件“%1”（文件正在使用或没有权限），帐套未删除！").arg(native(path)));
        }
        try {
            tx.commit();
        } catch (const DbError &) {
            if (hadFile)
                QFile::rename(aside, path);
            throw;
        }
        Result r = success();
        if (hadFile) {
            // Done only after the commit: had it failed, the file would be back under its name and
            // might still need its log.
            removeSideFiles(path);
            // The row is already gone for good, so a file that cannot be removed only adds a
            // warning, and ok stays true.
            if (!QFile::remove(aside))
                r.error = QStringLiteral("帐套已删除，但文件“%1”未能删除，请手动删除该文件！").arg(native(aside));
        }
        return r;
    } catch (const DbError &e) {
        return failure(QStringLiteral("删除帐套失败：%1").arg(e.message()));
    }
}

QString backupFileName(const QString &folder, const QString &setName, const QDateTime &at)
{
    // Only the set's name is cleaned, not the folder, whose separators must survive. The time
    // follows the name directly: a backup at 14:07:09 has "_14_07_09" before its extension.
    return Backup::fileName(folder, nameForFile(setName), at);
}

Copy prepareBackup(const QString &sn, const QString &folder)
{
    Copy copy;
    const QString dir = folder.trimmed();
    if (dir.isEmpty()) {
        copy.error = QStringLiteral("备份路径必须填写！");
        return copy;
    }
    if (!QFileInfo(dir).isDir()) {
        copy.error = QStringLiteral("备份失败：备份目录“%1”不存在！").arg(native(dir));
        return copy;
    }
    try {
        const std::optional<Entry> e = find(sn);
        if (!e) {
            copy.error = QStringLiteral("该帐套已不存在！");
            return copy;
        }
        // The source is filled in before it is tested, so a refused Copy can hold a path; error
        // alone tells whether the copy may run.
        copy.source = setFilePath(e->dbName);
        if (copy.source.isEmpty() || !QFileInfo(copy.source).isFile()) {
            copy.error = QStringLiteral("备份失败：帐套文件“%1”不存在！").arg(e->dbName);
            return copy;
        }
        // The time is taken here, not in runBackup(), so the file name is settled before the
        // copying starts.
        copy.target = backupFileName(dir, e->name, Clock::now());
    } catch (const DbError &e) {
        copy.error = QStringLiteral("备份失败：%1").arg(e.message());
    }
    return copy;
}

Result runBackup(const Copy &copy, const Backup::Progress &progress)
{
    if (!copy.error.isEmpty())
        return failure(copy.error);
    Result r;
    r.file = copy.target;
    // failure() builds a new Result, so a failed backup does not hand out the target's path.
    if (const Documents::PostingOutcome copied = Backup::copyDatabaseFile(copy.source, r.file, progress); !copied)
        return failure(QStringLiteral("备份失败：无法写入备份文件“%1”（%2）！").arg(native(r.file), copied.error));
    r.ok = true;
    return r;
}

Result backup(const QString &sn, const QString &folder)
{
    return runBackup(prepareBackup(sn, folder));
}

Copy prepareRestore(const QString &sn, const QString &file)
{
    Copy copy;
    const QString path = file.trimmed();
    if (path.isEmpty()) {
        copy.error = QStringLiteral("恢复路径必须填写！");
        return copy;
    }
    try {
        const std::optional<Entry> e = find(sn);
        // The tests stop at the first reason that applies. The open set is turned away early,
        // since runRestore() replaces the file as that of a closed set and does not reopen any
        // connection.
        if (!e)
            copy.error = QStringLiteral("该帐套已不存在！");
        else if (isOpenSet(*e))
            copy.error = openSetRestoreRefusal();
        else if (setFilePath(e->dbName).isEmpty())
            copy.error = QStringLiteral("帐套文件名“%1”不在数据目录中，不能恢复！").arg(e->dbName);
        else if (!QFileInfo(path).isFile())
            copy.error = QStringLiteral("恢复失败：文件“%1”不存在！").arg(native(path));
        else if (sameFile(path, setFilePath(e->dbName)))
            copy.error = QStringLiteral("恢复失败：不能用帐套自身的数据库文件进行恢复！");
        // Both paths are filled in only when nothing was refused.
        if (copy.error.isEmpty()) {
            copy.source = path;
            copy.target = setFilePath(e->dbName);
        }
    } catch (const DbError &e) {
        copy.error = QStringLiteral("恢复失败：%1").arg(e.message());
    }
    return copy;
}

Result runRestore(const Copy &copy, const Backup::Progress &progress)
{
    if (!copy.error.isEmpty())
        return failure(copy.error);
    const Backup::ClosedRestore restored = Backup::restoreClosedSet(copy.source, copy.target, progress);
    // An unsound backup is told apart from a failed read or replacement, so the user learns
    // whether to choose another file or to look for the cause on the disk.
    if (restored.unsound)
        return failure(QStringLiteral("恢复失败：“%1”不是本系统的帐套备份文件（%2），帐套数据未作改动！").arg(native(copy.source), restored.why));
    if (!restored.ok)
        return failure(QStringLiteral("恢复失败：%1，帐套数据未作改动！").arg(restored.why));
    Result r = success();
    r.file = copy.target;
    return r;
}

Result restore(const QString &sn, const QString &file)
{
    return runRestore(prepareRestore(sn, file));
}

}
