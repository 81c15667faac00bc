#pragma once
#include <QString>
#include <functional>

class QUrl;

// Opening a file or a web page with the program the desktop has for it
// (import templates, contract files, help pages).
namespace Desktop {
// False when the file does not exist or nothing could open it.
bool openFile(const QString &path);
bool openUrl(const QUrl &url);
// Tests: receive the URLs instead of the desktop (nullptr restores it).
void setOpener(std::function<bool(const QUrl &)> opener);
}
