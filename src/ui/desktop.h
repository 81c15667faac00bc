#pragma once
#include <QString>
#include <functional>

class QUrl;
class QWidget;

// Opening a file or a web page with the program the desktop has for it
// (import templates, contract files, help pages).
namespace Desktop {
// False when the file does not exist or nothing could open it.
bool openFile(const QString &path);
bool openUrl(const QUrl &url);
// An import window's Excel template: opened, or the operator told (and the
// log) that it could not be, with where it should be.
void openTemplate(QWidget *parent, const QString &path);
// Tests: receive the URLs instead of the desktop (nullptr restores it).
void setOpener(std::function<bool(const QUrl &)> opener);
}
