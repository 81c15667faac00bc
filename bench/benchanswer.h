#pragma once
// A benchmark running the program's own start, as an operator meets it.
#include <QAbstractButton>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>

// Answers the message box `modal` is, if it is one, noting its text: Yes to
// leaving the program, No to any other question, OK where it asks none.
inline bool benchAnswerBox(QWidget *modal, QStringList &boxes)
{
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (!box)
        return false;
    boxes << box->text();
    const bool quit = box->text().contains(QStringLiteral("是否要退出系统"));
    if (QAbstractButton *b = box->button(quit ? QMessageBox::Yes : QMessageBox::No))
        b->click();
    else
        box->accept();
    return true;
}
