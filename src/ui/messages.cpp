/*
 * Builds the program's message boxes: the functions in Msg choose icon, title and buttons, and
 * run() shows the box and waits for the answer. run() returns the standard button pressed, which
 * the asking functions turn into a bool or an Answer.
 */
#include "ui/messages.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
QString titleInfo() { return QStringLiteral("系统提示"); }
QString titleAsk() { return QStringLiteral("信息提醒"); }

// button() gives null for a button the box does not have, so one function serves every set of
// buttons.
void setTexts(QMessageBox &box)
{
    if (auto *b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("确定"));
    if (auto *b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("是(&Y)"));
    if (auto *b = box.button(QMessageBox::No)) b->setText(QStringLiteral("否(&N)"));
    if (auto *b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("取消"));
}

int run(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(def);
    setTexts(box);
    return box.exec();
}
}

namespace Msg {

void info(QWidget *parent, const QString &text)
{
    run(parent, QMessageBox::Information, titleInfo(), text, QMessageBox::Ok, QMessageBox::Ok);
}

void warn(QWidget *parent, const QString &text)
{
    run(parent, QMessageBox::Warning, titleInfo(), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool ask(QWidget *parent, const QString &text)
{
    // Enter answers Yes, the default button. Escape counts as No, the box's one button of that
    // role, so it gives false.
    return run(parent, QMessageBox::Question, titleAsk(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

bool askSystem(QWidget *parent, const QString &text)
{
    return run(parent, QMessageBox::Question, titleInfo(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

Answer askYesNoCancel(QWidget *parent, const QString &text)
{
    int r = run(parent, QMessageBox::Question, titleAsk(), text,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // Whatever is neither Yes nor No, Escape included, becomes Cancel.
    return r == QMessageBox::Yes ? Answer::Yes : r == QMessageBox::No ? Answer::No : Answer::Cancel;
}

}
