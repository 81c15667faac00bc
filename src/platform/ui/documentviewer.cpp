/*
 * Keeps one process-wide callback for show(); install() replaces it, and while it is empty show()
 * gives false.
 */
#include "platform/ui/documentviewer.h"

namespace DocumentViewer {

namespace {
Viewer &current()
{
    static Viewer v;
    return v;
}
}

void install(Viewer viewer)
{
    current() = std::move(viewer);
}

bool show(QWidget *parent, const QString &number)
{
    return current() ? current()(parent, number) : false;
}

}
