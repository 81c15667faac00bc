#include "core/accountset.h"

#include "core/datamodule.h"
#include "core/schema.h"
#include "platform/apppaths.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace AccountSet {

QString dbPasswordText()
{
    static const char *const builtIn = "pwm417";
    const QString configured = qEnvironmentVariable("QILAN_ZT_DBPWD");
    return configured.isEmpty() ? QString::fromLatin1(builtIn) : configured;
}

bool hasDatabaseHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

bool validateFile(const QString &path, QString *error)
{
    if (!hasDatabaseHeader(path)) {
        if (error)
            *error = QStringLiteral("文件不是数据库");
        return false;
    }
    const QString conn = QStringLiteral("validate_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            const QStringList names = Schema::identifyingTables();
            q.prepare(QStringLiteral("select count(*) from sqlite_master where type='table' and name in (%1)")
                          .arg(QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','))));
            for (int i = 0; i < names.size(); ++i)
                q.bindValue(i, names.at(i));
            if (q.exec() && q.next())
                ok = q.value(0).toInt() == names.size();
            else if (error)
                *error = QStringLiteral("文件已损坏");
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    if (!ok && error && error->isEmpty())
        *error = QStringLiteral("文件不是帐套数据库");
    return ok;
}

static void removeDatabaseFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

bool openDefault(TF_DataModule &dm, QString *error)
{
    Schema::registerBitColumns();
    const QString dir = AppPaths::dataDir();
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(QLatin1String(DefaultFile));
    const QString listPath = QDir(dir).filePath(QLatin1String(ListFile));
    const auto fail = [&](const QString &file, const QString &why) {
        if (error)
            *error = QStringLiteral("无法打开帐套数据库“%1”：%2").arg(QDir::toNativeSeparators(file), why);
        return false;
    };

    if (QFile::exists(path)) {
        QString why;
        if (!validateFile(path, &why))
            return fail(path, why);
        if (!dm.openDatabaseFile(path, &why))
            return fail(path, why);
    } else {
        QString why;
        if (!dm.openDatabaseFile(path, &why)) {
            removeDatabaseFiles(path);
            return fail(path, why);
        }
        try {
            Schema::createAllTables(dm);
        } catch (const DbError &e) {
            dm.disconnectDatabase();
            removeDatabaseFiles(path);
            return fail(path, e.message());
        }
    }

    if (!QFile::exists(listPath)) {
        QString why;
        if (!dm.connectAccountSetList(&why)) {
            removeDatabaseFiles(listPath);
            return fail(listPath, why);
        }
        try {
            Schema::createAccountSetList(dm);
        } catch (const DbError &e) {
            dm.closeAccountSetList();
            removeDatabaseFiles(listPath);
            return fail(listPath, e.message());
        }
        dm.closeAccountSetList();
    }
    return true;
}

}
