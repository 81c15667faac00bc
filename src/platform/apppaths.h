#pragma once
#include <QString>
#include <QStringList>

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

// Shipped files. The report templates, skins, import templates and
// readme.htm are built into the program and read from there. A file of the
// same relative path in the home is the operator's own and is read instead,
// unless it is a default the program wrote and nobody changed since: such a
// copy gives way to the program's current file. Relative paths are plain
// paths below the home ("report/cgjh.html"); anything reaching outside it is
// refused (empty result).

// The file to read: the operator's own, else the shipped one, else the home
// path (which does not exist, for the message naming it).
QString locate(const QString &relative);
// The shipped file's resource path, or "" when nothing is shipped under it.
QString shipped(const QString &relative);
// The relative paths of every shipped file, sorted.
QStringList shippedFiles();
// A real file for programs outside this one (a spreadsheet, a browser): the
// home path, after writing the shipped default there when the file is
// missing (it still does not exist when nothing is shipped under it).
QString fileOnDisk(const QString &relative);
// Writes every shipped file that is missing from the home as a default, so a
// new home shows the operator what can be edited. Returns how many it wrote.
int writeDefaults();
}
