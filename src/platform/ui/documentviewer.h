#pragma once
#include <QString>
#include <functional>

class QWidget;

// Shows a saved document by its number as it prints. The platform's windows
// cannot link the reader that knows every kind's print, so the documents'
// dialogs install the viewer when they register, and windows call it here.
namespace DocumentViewer {
using Viewer = std::function<bool(QWidget *parent, const QString &number)>;
void install(Viewer viewer);
// False when nothing was shown (no viewer, unknown kind, a failure).
bool show(QWidget *parent, const QString &number);
}
