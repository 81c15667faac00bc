#include "platform/fileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}
}

namespace FileOps {

bool renameDurably(const QString &from, const QString &to, QString *error)
{
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), ec);
    if (ec)
        return fail(error, QString::fromLocal8Bit(ec.message().c_str()));
    const int fd = ::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool safeCopy(const QString &source, const QString &target, QString *error, bool overwrite)
{
    QFileInfo src(source);
    if (!src.exists() || !src.isFile())
        return fail(error, QStringLiteral("源文件不存在：") + source);
    if (target.isEmpty())
        return fail(error, QStringLiteral("目标文件名为空！"));
    if (sameFile(source, target))
        return fail(error, QStringLiteral("源文件与目标文件相同，不能复制！"));
    QFileInfo dst(target);
    if (dst.exists() && !overwrite)
        return fail(error, QStringLiteral("目标文件已存在：") + target);
    if (dst.exists() && dst.isDir())
        return fail(error, QStringLiteral("目标是一个文件夹：") + target);
    if (!QDir().mkpath(dst.absolutePath()))
        return fail(error, QStringLiteral("无法创建文件夹：") + dst.absolutePath());

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("无法读取文件：") + source);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("无法写入文件：") + target);
    QByteArray buf;
    qint64 copied = 0;
    while (!(buf = in.read(1 << 20)).isEmpty()) {
        if (out.write(buf) != buf.size()) {
            out.cancelWriting();
            return fail(error, QStringLiteral("写入文件失败：") + target);
        }
        copied += buf.size();
    }
    if (in.error() != QFile::NoError || copied != in.size()) {
        out.cancelWriting();
        return fail(error, QStringLiteral("读取文件失败：") + source);
    }
    if (!out.commit())
        return fail(error, QStringLiteral("写入文件失败：") + target);
    return true;
}

}
