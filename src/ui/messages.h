#pragma once
#include <QString>

class QWidget;

// The only ways to inform or ask: modal boxes titled "系统提示" (information,
// OK) and "信息提醒" (question), with Chinese button texts.
namespace Msg {
void info(QWidget *parent, const QString &text);
// "系统提示" titled warning-style information (same box, other icon).
void warn(QWidget *parent, const QString &text);
// Yes/No question titled "信息提醒"; true on Yes.
bool ask(QWidget *parent, const QString &text);
// Yes/No question with the "系统提示" title, as a few delete questions use.
bool askSystem(QWidget *parent, const QString &text);
enum class Answer { Yes, No, Cancel };
// Yes/No/Cancel question titled "信息提醒".
Answer askYesNoCancel(QWidget *parent, const QString &text);
}
