/*
 * Each picker packs its arguments into a Request and hands it to run(), which records it and then
 * asks either the installed provider or a real dialog. The provider and the last request live in
 * one shared state, so a provider stays in force for all windows until it is replaced.
 */
#include "ui/filedialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {
struct State {
    std::function<QString(const FileDialogs::Request &)> provider;
    // Before the first picker runs, lastRequest() returns this Open request with empty texts.
    FileDialogs::Request last{FileDialogs::Kind::Open, {}, {}, {}, {}};
};
State &state()
{
    static State s;
    return s;
}

QString run(QWidget *parent, const FileDialogs::Request &req)
{
    // Recorded before the answer is sought, so a cancelled request is kept too and a provider can
    // already read it.
    state().last = req;
    if (state().provider)
        return state().provider(req);
    QFileDialog dlg(parent, req.caption, req.dir, req.filter);
    switch (req.kind) {
    case FileDialogs::Kind::Open:
        dlg.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogs::Kind::Save:
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setDefaultSuffix(req.defaultSuffix);
        break;
    case FileDialogs::Kind::Folder:
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    // exec() blocks until the dialog closes; the selection counts only after it was accepted.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}
}

namespace FileDialogs {

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return run(parent, {Kind::Open, caption, dir, filter, {}});
}

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                        const QString &defaultSuffix)
{
    // With suffix "xlsx", "report" becomes "report.xlsx" while "report.xls" stays, since an
    // existing extension wins. A cancelled, empty path must stay empty or it would turn into
    // ".xlsx" and look like a choice.
    QString path = run(parent, {Kind::Save, caption, dir, filter, defaultSuffix});
    // A provider (or a platform dialog) may hand back a bare name.
    if (!path.isEmpty() && !defaultSuffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + defaultSuffix;
    return path;
}

QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    return run(parent, {Kind::Folder, caption, dir, {}, {}});
}

void setProvider(std::function<QString(const Request &)> provider)
{
    state().provider = std::move(provider);
}

Request lastRequest()
{
    return state().last;
}

}
