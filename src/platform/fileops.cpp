/*
 * Replaces files so that their name holds either the old content or the whole new one. For a
 * longer write, a caller clears leftovers in the target's folder, writes into the name partOf()
 * gives, then hands both names to renameDurably(). safeCopy() stands apart from that path and lets
 * QSaveFile manage its temporary file. Failures pass through fail(), which fills the message if
 * one is wanted and gives false.
 */
#include "platform/fileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {
// partOf() builds names with this and clearLeftoverParts() matches on it, so after a change, parts
// left under the earlier suffix would stay behind.
constexpr char PartSuffix[] = ".qilan.part";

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
    // The bytes first: a rename made durable before them leaves the name on
    // an empty file after a power cut, the older file gone.
    const int file = ::open(QFile::encodeName(from).constData(), O_RDONLY);
    if (file < 0)
        return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    const bool synced = ::fsync(file) == 0;
    // Kept before close(), which may set errno itself and hide why fsync() failed.
    const int syncError = errno;
    ::close(file);
    if (!synced)
        return fail(error, QString::fromLocal8Bit(std::strerror(syncError)));
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), ec);
    if (ec)
        return fail(error, QString::fromLocal8Bit(ec.message().c_str()));
    // The new name is an entry in the folder, which needs a sync of its own. The rename has
    // already taken place here, so a folder that cannot be opened does not turn the result to
    // false.
    const int fd = ::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

QString partOf(const QString &target)
{
    const QFileInfo info(target);
    // "/data/shop.db" gives "/data/.shop.db.qilan.part". Staying in the target's folder keeps both
    // names on one file system, without which the rename could not be a single step.
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QLatin1String(PartSuffix));
}

void clearLeftoverParts(const QString &target)
{
    QDir folder = QFileInfo(target).absoluteDir();
    // The wildcard takes the parts of every target in the folder, not just this one's, so no other
    // write through a part may be under way there. QDir::Hidden is needed below because the names
    // begin with a dot.
    const QString part = QLatin1Char('.') + QLatin1String("*") + QLatin1String(PartSuffix);
    const QStringList parts = folder.entryList({part, part + QLatin1String("-journal"), part + QLatin1String("-wal"),
                                                part + QLatin1String("-shm")},
                                               QDir::Files | QDir::Hidden | QDir::System);
    // One that cannot be removed (a folder that is not ours to change)
    // stays hidden, and is tried again the next time: the write itself
    // says whether the folder takes it.
    for (const QString &name : parts)
        folder.remove(name);
}

bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    // A missing file has an empty canonical path; without the first test two missing files would
    // count as the same one.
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
            // Drops the temporary file, so the target keeps what it held.
            out.cancelWriting();
            return fail(error, QStringLiteral("写入文件失败：") + target);
        }
        copied += buf.size();
    }
    // read() gives an empty array both at the end and on an error, so the loop's end proves
    // nothing by itself: the error state and the byte count decide.
    if (in.error() != QFile::NoError || copied != in.size()) {
        out.cancelWriting();
        return fail(error, QStringLiteral("读取文件失败：") + source);
    }
    if (!out.commit())
        return fail(error, QStringLiteral("写入文件失败：") + target);
    return true;
}

}
