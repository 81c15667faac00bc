#pragma once
#include <QSet>
#include <QString>
#include <QVariant>

class QSqlRecord;

// Values cross between windows and services as text: a bit reads
// "True"/"False", a number its decimal text without float noise, NULL "".
namespace FieldText {
QString text(const QVariant &value, bool isBit = false);
// Uses the registered bit columns to choose the bit form.
QString text(const QSqlRecord &record, const QString &field);
// Column names that hold bits (filled from the schema registry).
void registerBitColumns(const QSet<QString> &names);
bool isBitColumn(const QString &name);
// A switch counts as off when it reads "0", "False" or is empty.
bool isOn(const QString &text);
}
