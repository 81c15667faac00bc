#include "platform/apppaths.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &homeDir()
{
    static QString dir;
    return dir;
}
}

namespace AppPaths {

void setHome(const QString &dir)
{
    homeDir() = QDir(dir).absolutePath();
}

QString home()
{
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

}
