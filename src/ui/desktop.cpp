/*
 * Files and templates both end in openUrl(), the one place that chooses between an installed
 * opener and the desktop, so a replaced opener receives them too.
 */
#include "ui/desktop.h"
#include "ui/messages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

namespace {
Q_LOGGING_CATEGORY(lcDesktop, "qilan.desktop")

std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> fn;
    return fn;
}
}

namespace Desktop {

bool openFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    // Made absolute because a program started by the desktop need not share this working
    // directory.
    return openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void openTemplate(QWidget *parent, const QString &path)
{
    if (openFile(path))
        return;
    // The file is looked up again just to tell a missing file from one nothing would open.
    qCWarning(lcDesktop).noquote() << "import template not opened:" << path
                                   << (QFileInfo::exists(path) ? "no program opens it" : "file missing");
    Msg::info(parent, QStringLiteral("无法打开Excel模板文件：") + QDir::toNativeSeparators(path));
}

bool openUrl(const QUrl &url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setOpener(std::function<bool(const QUrl &)> fn)
{
    opener() = std::move(fn);
}

}
