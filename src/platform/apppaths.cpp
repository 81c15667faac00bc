/*
 * Resolves paths below one home folder and decides, for a file built into the program, whether the
 * home's copy or the built-in one is read. The choice rests on a list kept in the home that pairs
 * each default written there with its SHA-256 digest: locate() checks the copy on disk against it,
 * while writeDefaults() and fileOnDisk() create copies and enter them. The home folder is unlocked
 * static state, so setHome() belongs before the first path is asked for.
 */
#include "platform/apppaths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace {
QString &homeDir()
{
    static QString dir;
    return dir;
}

const QString ShippedRoot = QStringLiteral(":/shipped/");
// The defaults written into the home, one "digest<TAB>relative path" a line:
// a home file still carrying its digest was never edited.
const QString DefaultsList = QStringLiteral("data/shipped-defaults.txt");

// Accepts only text that is already in its cleaned form: "report/cgjh.html" passes, "report/../x",
// "./x" and "a//b" change when cleaned and are refused, and "../x" falls to the prefix test.
bool plainRelative(const QString &relative)
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(QLatin1Char('\\')))
        return false;
    const QString clean = QDir::cleanPath(relative);
    return clean == relative && clean != QLatin1String("..") && !clean.startsWith(QLatin1String("../"));
}

// A file that cannot be opened gives an empty digest, which never equals a listed one because
// locate() ignores empty entries.
QByteArray digestOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

QHash<QString, QByteArray> writtenDefaults()
{
    QHash<QString, QByteArray> out;
    QFile f(AppPaths::path(DefaultsList));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const int tab = line.indexOf('\t');
        // Skips the empty piece after the last newline and any line without a digest before its
        // tab.
        if (tab > 0)
            out.insert(QString::fromUtf8(line.mid(tab + 1)), line.left(tab));
    }
    return out;
}

bool noteDefaults(const QHash<QString, QByteArray> &defaults)
{
    QDir().mkpath(QFileInfo(AppPaths::path(DefaultsList)).absolutePath());
    // The list is replaced only by commit(), so a failed write leaves the former one in place.
    QSaveFile f(AppPaths::path(DefaultsList));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QStringList names = defaults.keys();
    // QHash has no fixed order; sorting keeps the list the same for the same entries.
    names.sort();
    for (const QString &n : names)
        f.write(defaults.value(n) + '\t' + n.toUtf8() + '\n');
    return f.commit();
}

// Copies the shipped file into the home and notes it as an unedited default.
bool writeDefault(const QString &relative, QHash<QString, QByteArray> &defaults)
{
    const QString target = AppPaths::path(relative);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    QFile source(ShippedRoot + relative);
    QSaveFile out(target);
    if (!source.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    out.write(source.readAll());
    if (!out.commit())
        return false;
    defaults.insert(relative, digestOf(target));
    return true;
}
}

namespace AppPaths {

void setHome(const QString &dir)
{
    homeDir() = QDir(dir).absolutePath();
}

QString home()
{
    // Without setHome() the first call settles on the program's folder, which Qt knows only once
    // the application object exists.
    if (homeDir().isEmpty())
        homeDir() = QCoreApplication::applicationDirPath();
    return homeDir();
}

QString path(const QString &relative)
{
    return QDir(home()).filePath(relative);
}

QString dataDir() { return path(QStringLiteral("data")); }
QString reportDir() { return path(QStringLiteral("report")); }
QString pictureDir() { return path(QStringLiteral("picture")); }
QString skinDir() { return path(QStringLiteral("skinfiles")); }
QString templateDir() { return path(QStringLiteral("模板文件")); }

QString shipped(const QString &relative)
{
    if (!plainRelative(relative))
        return QString();
    const QString p = ShippedRoot + relative;
    return QFileInfo(p).isFile() ? p : QString();
}

QStringList shippedFiles()
{
    QStringList out;
    QDirIterator it(ShippedRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next().mid(ShippedRoot.size());
    out.sort();
    return out;
}

QString locate(const QString &relative)
{
    if (!plainRelative(relative))
        return QString();
    const QString own = path(relative);
    const QString ours = shipped(relative);
    if (!QFileInfo(own).isFile())
        return ours.isEmpty() ? own : ours;
    if (!ours.isEmpty()) {
        // A copy with no entry, or whose digest differs after an edit, counts as the operator's
        // own; only an exact match yields to the built-in file.
        const QByteArray written = writtenDefaults().value(relative);
        if (!written.isEmpty() && written == digestOf(own))
            return ours;
    }
    return own;
}

QString fileOnDisk(const QString &relative)
{
    if (!plainRelative(relative))
        return QString();
    const QString own = path(relative);
    if (QFileInfo(own).isFile() || shipped(relative).isEmpty())
        return own;
    // noteDefaults() rewrites the whole list, so the existing entries must be loaded first;
    // otherwise the other untouched defaults would from then on pass for the operator's own files.
    QHash<QString, QByteArray> defaults = writtenDefaults();
    if (writeDefault(relative, defaults))
        noteDefaults(defaults);
    return own;
}

int writeDefaults()
{
    // Only a new home: what an operator removed from an older one stays removed.
    if (QFileInfo::exists(path(DefaultsList)))
        return 0;
    QHash<QString, QByteArray> defaults;
    int written = 0;
    // A file already present is neither overwritten nor listed, so locate() keeps reading it as
    // the operator's own.
    for (const QString &relative : shippedFiles())
        if (!QFileInfo::exists(path(relative)) && writeDefault(relative, defaults))
            ++written;
    // Written even when nothing was copied, since the list's presence is what marks the home as no
    // longer new.
    noteDefaults(defaults);
    return written;
}

}
