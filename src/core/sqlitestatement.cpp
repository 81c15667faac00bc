/*
 * Turns SQL text and a list of QVariants into a SQLite statement ready to step. prepareOne
 * compiles the text, checks that it holds a single statement with as many parameters as there are
 * values, and binds them one by one through bindOne. The caller's Statement owns the handle from
 * the moment it is prepared, so a throw during the later checks still finalizes it.
 */
#include "core/sqlitestatement.h"

#include "core/dberror.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

// The Qt driver binds a null string, byte array, date or time as NULL, not as
// an empty value; services rely on that, so this path does the same.
bool boundAsNull(const QVariant &v)
{
    if (v.isNull())
        return true;
    // A QVariant holding a null QString is not null itself, so the held value is asked too. An
    // empty string that is not null still binds as empty text.
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDate: return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime: return static_cast<const QTime *>(v.constData())->isNull();
    case QMetaType::QDateTime: return static_cast<const QDateTime *>(v.constData())->isNull();
    default: return false;
    }
}

int bindText(sqlite3_stmt *st, int i, const QString &text)
{
    // The length is in bytes, two per QChar: "abc" gives 6. SQLITE_TRANSIENT makes SQLite take its
    // own copy, needed because bindOne passes temporaries that are gone before the statement is
    // stepped.
    return sqlite3_bind_text16(st, i, text.constData(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

}

namespace SqliteStatements {

[[noreturn]] void fail(sqlite3 *db)
{
    throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
}

int bindOne(sqlite3_stmt *st, int i, const QVariant &v)
{
    if (boundAsNull(v))
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray *b = static_cast<const QByteArray *>(v.constData());
        return sqlite3_bind_blob(st, i, b->constData(), int(b->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(st, i, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(st, i, v.toDouble());
    // An unsigned value above 2147483647 does not fit an int, so it takes the 64-bit call.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::QDateTime:
        return bindText(st, i, v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return bindText(st, i, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    case QMetaType::QString:
        return bindText(st, i, *static_cast<const QString *>(v.constData()));
    default:
        return bindText(st, i, v.toString());
    }
}

// Prepares the one statement of sql on the connection and binds its values
// as the Qt driver binds them.
void prepareOne(sqlite3 *h, const QString &sql, const QVariantList &params, Statement &s)
{
    // s must come in empty: preparing overwrites its handle without finalizing an earlier one. The
    // length counts the closing null, which also ends the text that tail points into.
    const void *tail = nullptr;
    if (sqlite3_prepare16_v2(h, sql.constData(), int((sql.size() + 1) * sizeof(QChar)), &s.st, &tail) != SQLITE_OK)
        fail(h);
    if (!s.st) // nothing but blanks or comments
        throw DbError(QStringLiteral("没有要执行的语句"));
    // A closing ";" with blanks after it passes; "select 1; select 2" throws.
    if (tail && !QString(static_cast<const QChar *>(tail)).trimmed().isEmpty())
        throw DbError(QStringLiteral("Unable to execute multiple statements at a time"));
    // SQLite reads an unbound parameter as NULL, so a list too short would run and give wrong rows
    // instead of an error.
    if (sqlite3_bind_parameter_count(s.st) != params.size())
        throw DbError(QStringLiteral("Parameter count mismatch"));
    for (int i = 0; i < params.size(); ++i)
        if (bindOne(s.st, i + 1, params.at(i)) != SQLITE_OK)
            fail(h);
}

QStringList fieldsOf(sqlite3_stmt *st)
{
    QStringList fields;
    const int columns = sqlite3_column_count(st);
    fields.reserve(columns);
    for (int c = 0; c < columns; ++c)
        fields << QString::fromUtf8(sqlite3_column_name(st, c)).remove(QLatin1Char('"'));
    return fields;
}

}
