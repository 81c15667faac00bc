#pragma once
#include <QString>

// The folder that stands for "beside the program": data/, report/, picture/,
// skinfiles/, 模板文件/, ghsht/, khht/ and readme.htm live under it.
namespace AppPaths {
// Set once at start-up (from --home or the program's own folder).
void setHome(const QString &dir);
QString home();
// home() + "/" + relative, without a trailing slash.
QString path(const QString &relative);
QString dataDir();
QString reportDir();
QString pictureDir();
QString skinDir();
QString templateDir();
}
