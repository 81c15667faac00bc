/*
 * Keeps the contract rows of jxc_htgl in step with the files copied into each supplier's folder. A
 * file operation cannot be rolled back with the database, so the order of steps does that work:
 * add and modify copy first, then write the row, and drop the copy if the row fails; remove
 * deletes the row first and the file last. Every copy goes through copyIn, which reduces the
 * source to a plain name, finds a free target and checks that it lies inside the folder.
 */
#include "masterdata/contract.h"
#include "documents/smallsave.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/textutil.h"
#include "platform/apppaths.h"
#include "platform/fileops.h"

#include <QDir>
#include <algorithm>
#include <functional>
#include <QFile>
#include <QFileInfo>

namespace SupplierContracts {

namespace {

const QString kGone = QStringLiteral("该合同已不存在！");

// Accepts only what can name a direct child of a folder. The colon is barred because of drive
// prefixes such as "C:". Used for supplier codes as well as file names.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'))
        && !name.contains(QChar(0));
}

// The last part of a path typed or picked on any system, so a name such as
// "..\\..\\x.doc" cannot lead the copy elsewhere.
QString baseName(const QString &path)
{
    const QString p = path.trimmed();
    // lastIndexOf gives -1 when a separator is missing, so a bare name is kept whole from position
    // 0. For "C:\docs\a.doc" the cut is 7 and "a.doc" remains; a path ending in a separator leaves
    // "", which isPlainName refuses.
    const int cut = std::max(p.lastIndexOf(QLatin1Char('/')), p.lastIndexOf(QLatin1Char('\\')));
    return p.mid(cut + 1);
}

// The added slash keeps a sibling with the same beginning out: ".../10" is no prefix match for
// ".../101/a.doc" once it reads ".../10/". cleanPath resolves ".." in the text only and does not
// follow links. The folder itself does not count as inside.
bool isInside(const QString &path, const QString &folder)
{
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

// The first free name in the folder: "a.doc", "a(2).doc", "a(3).doc"...
QString freeTarget(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    QString candidate = dir.filePath(fileName);
    const QFileInfo info(fileName);
    // suffix() is the part after the last dot, so "a.tar.gz" becomes "a.tar(2).gz". A name without
    // a suffix gets the number at its end.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString stem = suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size());
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = dir.filePath(QStringLiteral("%1(%2)%3").arg(stem).arg(n).arg(suffix));
    return candidate;
}

QString refusal(const Contract &c)
{
    if (c.name.trimmed().isEmpty())
        return QStringLiteral("合同名称必须填写！");
    if (c.sourcePath.trimmed().isEmpty())
        return QStringLiteral("合同位置不能为空！");
    if (c.userSn.trimmed().isEmpty())
        return QStringLiteral("请选择经办人！");
    return QString();
}

// Copies the contract file into the supplier's folder; the target path or
// "" with the reason in *why.
QString copyIn(const QString &supplierSn, const QString &source, QString *why)
{
    // Each return of "" below sets *why first; add and modify show that text as the refusal.
    const QString folder = folderFor(supplierSn);
    if (folder.isEmpty()) {
        *why = QStringLiteral("供货商编号不正确，不能保存合同文件！");
        return QString();
    }
    const QString fileName = baseName(source);
    if (!isPlainName(fileName)) {
        *why = QStringLiteral("合同文件名不正确！");
        return QString();
    }
    const QString target = freeTarget(folder, fileName);
    if (!isInside(target, folder)) {
        *why = QStringLiteral("合同文件名不正确！");
        return QString();
    }
    QString error;
    if (!FileOps::safeCopy(source.trimmed(), target, &error, false)) {
        *why = QStringLiteral("合同文件复制失败：") + error;
        return QString();
    }
    return target;
}

// Writes the row; a copy made for it is removed again when that fails.
Documents::PostingOutcome writeRow(const QString &copied, const std::function<Documents::PostingOutcome()> &write)
{
    // `copied` is empty when no new file was made. A failed write then touches no file, which
    // protects a stored contract that modify was keeping.
    Documents::PostingOutcome result = Documents::saveInOneTransaction(write);
    if (!result.ok && !copied.isEmpty())
        QFile::remove(copied);
    return result;
}

// The stored contract into *row; refused when it is gone or cannot be read.
Documents::PostingOutcome readStored(const QString &htSn, Row *row)
{
    // load() throws on a database error; caught here, modify and remove can return it as a refusal
    // before they have changed anything.
    try {
        const std::optional<Row> stored = load(htSn);
        if (!stored)
            return Documents::PostingOutcome::refused(kGone);
        *row = *stored;
        return Documents::PostingOutcome::done(htSn);
    } catch (const DbError &e) {
        return Documents::PostingOutcome::refused(e.message());
    }
}

// The order is ht_rq, ht_name, ht_path, u_sn, ht_jm, as in both statements; add puts the new code
// before these and the supplier after. The initials come from the trimmed name before the input
// text change.
Params fields(const Contract &c, const QString &path)
{
    const QString name = c.name.trimmed();
    return {c.date, sanitizeInputText(name), path, c.userSn, pinyinInitials(name)};
}

} // namespace

QString folderFor(const QString &supplierSn)
{
    // A code with blanks around it is refused, not trimmed, so two different codes cannot end up
    // sharing one folder.
    if (!isPlainName(supplierSn) || supplierSn != supplierSn.trimmed())
        return QString();
    const QString root = AppPaths::path(QStringLiteral("ghsht"));
    const QString folder = QDir(root).filePath(supplierSn);
    return isInside(folder, root) ? QDir::cleanPath(folder) : QString();
}

Documents::PostingOutcome add(const Contract &contract)
{
    if (const QString why = refusal(contract); !why.isEmpty())
        return Documents::PostingOutcome::refused(why);
    QString why;
    // Done before the transaction opens; from here on writeRow answers for the copy.
    const QString target = copyIn(contract.supplierSn, contract.sourcePath, &why);
    if (target.isEmpty())
        return Documents::PostingOutcome::refused(why);
    return writeRow(target, [&] {
        const QString code = nextSerial(QStringLiteral("jxc_htgl"), QStringLiteral("ht_sn"));
        dm().execSql(QStringLiteral("insert into jxc_htgl (ht_sn,ht_rq,ht_name,ht_path,u_sn,ht_jm,ghs_sn) "
                                    "values (?,?,?,?,?,?,?)"),
                     Params{code} + fields(contract, target) + Params{contract.supplierSn});
        return Documents::PostingOutcome::done(code);
    });
}

Documents::PostingOutcome modify(const QString &htSn, const Contract &contract)
{
    if (const QString why = refusal(contract); !why.isEmpty())
        return Documents::PostingOutcome::refused(why);
    Row row;
    if (Documents::PostingOutcome read = readStored(htSn, &row); !read)
        return read;
    // The path box still holding the stored path means "keep the file".
    const QString source = contract.sourcePath.trimmed();
    // Either test keeps the file: the same text, which needs no file on disk, or a differently
    // written path that leads to the same file.
    const bool keep = source == row.path || FileOps::sameFile(source, row.path);
    QString target = row.path;
    if (!keep) {
        QString why;
        // The supplier is taken from the stored row, not from the input, because the update leaves
        // ghs_sn alone.
        target = copyIn(row.supplierSn, source, &why);
        if (target.isEmpty())
            return Documents::PostingOutcome::refused(why);
    }
    // Passing the target while keeping the file would let a failed update delete the stored
    // contract file. An update that matches no row is refused as well, so a new copy is then
    // removed.
    return writeRow(keep ? QString() : target, [&] {
        if (dm().execSql(QStringLiteral("update jxc_htgl set ht_rq=?,ht_name=?,ht_path=?,u_sn=?,ht_jm=? where ht_sn=?"),
                         fields(contract, target) + Params{htSn})
            == 0)
            return Documents::PostingOutcome::refused(kGone);
        return Documents::PostingOutcome::done(htSn);
    });
}

Documents::PostingOutcome remove(const QString &htSn)
{
    Row row;
    if (Documents::PostingOutcome read = readStored(htSn, &row); !read)
        return read;
    // The row goes first: if this fails, the file is still there for the contract that remains.
    Documents::PostingOutcome result = Documents::saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("delete from jxc_htgl where ht_sn=?"), {htSn});
        return Documents::PostingOutcome::done(htSn);
    });
    if (!result.ok || row.path.isEmpty())
        return result;
    // Only a file this program copied, and only when no other contract
    // still points at it.
    const QString folder = folderFor(row.supplierSn);
    if (folder.isEmpty() || !isInside(row.path, folder))
        return result;
    try {
        // This contract's row is already gone, so a hit can only be another contract. Asked before
        // the delete, it would find the contract itself and the file would stay.
        if (!dm().queryScalar(QStringLiteral("select ht_sn from jxc_htgl where ht_path=?"), {row.path}).isEmpty())
            return result;
    } catch (const DbError &) {
        return result; // unsure: keep the file
    }
    // The outcome stays ok, because the row is deleted; the error text only tells the operator
    // which file was left. A file that is already missing is no error.
    if (QFileInfo::exists(row.path) && !QFile::remove(row.path))
        result.error = QStringLiteral("合同已删除，但合同文件未能删除：") + row.path;
    return result;
}

std::optional<Row> load(const QString &htSn)
{
    // The left join lets a contract load even when its handler has no row in jxc_user, with
    // userName empty. modify and remove depend on this to reach such contracts.
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select a.ht_sn,a.ht_rq,a.ht_name,a.ht_path,a.u_sn,b.u_name,a.ghs_sn from jxc_htgl a "
                       "left join jxc_user b on a.u_sn=b.u_sn where a.ht_sn=?"),
        {htSn});
    if (!q.next())
        return std::nullopt;
    return Row{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
               q.value(4).toString(), q.value(5).toString(), q.value(6).toString()};
}

}
