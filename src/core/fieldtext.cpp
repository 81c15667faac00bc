/*
 * Turns database values into display text and reads switches back from text; the record form of
 * text() depends on registerBitColumns() having run, since an unregistered bit column held as an
 * integer comes out as a plain number.
 */
#include "core/fieldtext.h"

#include "core/money.h"

#include <QSqlRecord>

namespace {
QSet<QString> &bitColumns()
{
    static QSet<QString> s;
    return s;
}
}

namespace FieldText {

QString text(const QVariant &value, bool isBit)
{
    if (value.isNull() || !value.isValid())
        return QString();
    // Tested before the type, so an integer 1 reads "True" in a bit column and "1" elsewhere.
    if (isBit)
        return value.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromDouble(value.toDouble()).toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

QString text(const QSqlRecord &record, const QString &field)
{
    return text(record.value(field), isBitColumn(field));
}

void registerBitColumns(const QSet<QString> &names)
{
    for (const QString &n : names)
        bitColumns().insert(n.toLower());
}

bool isBitColumn(const QString &name)
{
    return bitColumns().contains(name.toLower());
}

bool isOn(const QString &t)
{
    const QString s = t.trimmed();
    // Anything else counts as on, so " false " is off but "2" is on.
    return !(s.isEmpty() || s == QLatin1String("0") || s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0);
}

}
