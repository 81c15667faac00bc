/*
 * Turns a goods code into a picture file and replaces, finds or deletes that file. The functions
 * that work on the picture take its name from path(), where "" stands for a code that cannot be a
 * file name. Both ways of saving go through replacePicture and differ only in how they fill the
 * temporary file.
 */
#include "masterdata/goodspicture.h"

#include "platform/apppaths.h"
#include "platform/fileops.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

namespace GoodsPicture {

using Documents::PostingOutcome;

// Dots and slashes fail the test, so a code cannot lead to another folder: "A-01" passes, "../x"
// does not. Letters of any script pass, Chinese ones too.
bool isSafeCode(const QString &code)
{
    if (code.isEmpty() || code.size() > 64)
        return false;
    for (QChar c : code)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
            return false;
    return true;
}

QString path(const QString &code)
{
    if (!isSafeCode(code))
        return QString();
    return QDir(AppPaths::pictureDir()).filePath(code + QStringLiteral(".jpg"));
}

bool exists(const QString &code)
{
    const QString p = path(code);
    return !p.isEmpty() && QFile::exists(p);
}

namespace {

// Puts the file `write` makes in place of the goods' picture, the picture
// folder made when missing. The file is written beside the picture first, so
// a failed write keeps the old picture.
template <class Write>
PostingOutcome replacePicture(const QString &code, Write &&write)
{
    const QString target = path(code);
    if (target.isEmpty())
        return PostingOutcome::refused(QStringLiteral("商品编号不能作为照片文件名，请修改商品编号！"));
    if (!QDir().mkpath(AppPaths::pictureDir()))
        return PostingOutcome::refused(QStringLiteral("照片文件夹无法建立！"));
    FileOps::clearLeftoverParts(target);
    const QString temp = FileOps::partOf(target);
    // The rename is reached only after a complete write. Whichever of the two fails, the temporary
    // file is removed.
    if (!write(temp) || !FileOps::renameDurably(temp, target)) {
        QFile::remove(temp);
        return PostingOutcome::refused(QStringLiteral("照片保存失败！"));
    }
    return PostingOutcome::done(code);
}

} // namespace

PostingOutcome copyJpeg(const QString &source, const QString &code)
{
    // The picture itself chosen again: nothing to copy.
    const QString same = QFileInfo(source).canonicalFilePath();
    // A missing file has an empty canonical path, so without the first test a missing source would
    // match a goods that has no picture yet.
    if (!same.isEmpty() && same == QFileInfo(path(code)).canonicalFilePath())
        return PostingOutcome::done(code);
    // QFile::copy does not overwrite, so it needs a temporary name that is still free.
    return replacePicture(code, [&](const QString &temp) { return QFile::copy(source, temp); });
}

PostingOutcome writeJpeg(const QByteArray &jpeg, const QString &code)
{
    return replacePicture(code, [&](const QString &temp) {
        // The file is closed when the lambda returns, before the rename.
        QFile f(temp);
        // Empty data fails before the file is created, and a short write counts as a failure.
        return !jpeg.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(jpeg) == jpeg.size() && f.flush();
    });
}

Documents::PostingOutcome remove(const QString &code)
{
    const QString p = path(code);
    // A code that gives no path can have no picture, so there is nothing to delete and the answer
    // is done.
    if (p.isEmpty() || !QFile::exists(p) || QFile::remove(p))
        return Documents::PostingOutcome::done(code);
    return Documents::PostingOutcome::refused(QString());
}

} // namespace GoodsPicture
