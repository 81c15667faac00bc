/*
 * Finds the style sheets in the skin folder and lays a chosen one over the whole application,
 * remembering its name while the program runs.
 */
#include "platform/ui/skins.h"

#include "platform/apppaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyleFactory>

namespace {
QString &currentName()
{
    static QString name;
    return name;
}
}

namespace Skins {

bool apply(const QString &name)
{
    // A skin is a bare name, not a path, so both kinds of slash are refused.
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    QFile f(QDir(AppPaths::skinDir()).filePath(name.trimmed() + QStringLiteral(".qss")));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString sheet = QString::fromUtf8(f.readAll());
    static bool fusion = false;
    if (!fusion) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        fusion = true;
    }
    qApp->setStyleSheet(sheet);
    // Reached only after the sheet was read, so a failed call keeps the old name.
    currentName() = name.trimmed();
    return true;
}

QStringList available()
{
    QStringList names;
    const QFileInfoList files = QDir(AppPaths::skinDir()).entryInfoList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name);
    // Drops the last suffix only: "a.b.qss" is listed as "a.b", which apply() completes again.
    for (const QFileInfo &fi : files)
        names << fi.completeBaseName();
    return names;
}

QString current()
{
    return currentName();
}

}
