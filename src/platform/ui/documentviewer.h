#pragma once
#include <QString>
#include <functional>

class QWidget;

// Shows a saved document by its number as it prints. Windows of the lower
// libraries (the salesman view) cannot link the library that knows every
// kind's print, so that library installs the viewer when it registers its
// windows, and they call it here.
namespace DocumentViewer {
using Viewer = std::function<bool(QWidget *parent, const QString &number)>;
void install(Viewer viewer);
// False when nothing was shown (no viewer, unknown kind, a failure).
bool show(QWidget *parent, const QString &number);
}
