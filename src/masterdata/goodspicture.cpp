#include "masterdata/goodspicture.h"

#include "platform/apppaths.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

namespace GoodsPicture {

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

QString prepareTarget(const QString &code, QString *error)
{
    const QString p = path(code);
    if (p.isEmpty()) {
        if (error)
            *error = QStringLiteral("商品编号不能作为照片文件名，请修改商品编号！");
        return QString();
    }
    if (!QDir().mkpath(AppPaths::pictureDir())) {
        if (error)
            *error = QStringLiteral("照片文件夹无法建立！");
        return QString();
    }
    return p;
}

Documents::PostingOutcome copyJpeg(const QString &source, const QString &code)
{
    QString error;
    const QString target = prepareTarget(code, &error);
    if (target.isEmpty())
        return Documents::PostingOutcome::refused(error);
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return Documents::PostingOutcome::done(code);
    // Written beside the target first, so a failed copy keeps the old picture.
    const QString temp = target + QStringLiteral(".part");
    QFile::remove(temp);
    if (!QFile::copy(source, temp) || (QFile::exists(target) && !QFile::remove(target)) || !QFile::rename(temp, target)) {
        QFile::remove(temp);
        return Documents::PostingOutcome::refused(QStringLiteral("照片保存失败！"));
    }
    return Documents::PostingOutcome::done(code);
}

bool remove(const QString &code)
{
    const QString p = path(code);
    return p.isEmpty() || !QFile::exists(p) || QFile::remove(p);
}

} // namespace GoodsPicture
