#pragma once
// TEMPORARY until the shared core helpers land on main.
#include <QString>
QString nextSerial(const QString &table, const QString &column);
QString nextDocumentNo(const QString &table, const QString &column, const QString &prefix);
QString pinyinInitials(const QString &name);
QString sanitizeInputText(const QString &text);
QString sanitizeSearchText(const QString &text);
QString defaultEmployeeSn();
void ensureMonthStockRow(const QString &month);
