#pragma once
#include <QMap>
#include <QString>

#include "core/settings.h"

// Writes the company row and the parameter columns the settings window shows
// in place, in one transaction; the other columns keep their values. A
// switch without a value is written off. Refuses an empty full or short name
// with "公司信息必须填写！".
bool saveSystemSettings(const Company &company, const SystemParameters &params, QString *error = nullptr);

// The backup row, written in place (created when missing).
bool saveBackupSettings(bool autoBackup, int hours, const QString &path, bool onExit, QString *error = nullptr);

// Report variables of every printed document: "comName", "comTele",
// "comAddress" and "aName".
QMap<QString, QString> companyReportVariables();
