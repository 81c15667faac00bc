#pragma once
#include <QString>
#include <functional>

class QWidget;

// File-open, file-save and folder pickers. Windows call these instead of
// QFileDialog so that tests can answer them without a dialog ever showing.
namespace FileDialogs {
enum class Kind { Open, Save, Folder };

struct Request {
    Kind kind;
    QString caption;
    QString dir;
    QString filter;        // "Excel 文件 (*.xlsx)"; empty for folders
    QString defaultSuffix; // added to a typed save name without extension
};

// Empty result = cancelled.
QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir = QString(),
                        const QString &filter = QString());
QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir = QString(),
                        const QString &filter = QString(), const QString &defaultSuffix = QString());
QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir = QString());

// Tests: answer every request with this function (nullptr restores the
// real dialogs). The last request is kept for inspection.
void setProvider(std::function<QString(const Request &)> provider);
Request lastRequest();
}
