#pragma once
#include "ui/named.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

// The "保存(F5)" / "退出(Esc)" row of the small goods edit dialogs; "退出"
// closes without saving, "保存" is the caller's to connect.
inline QHBoxLayout *saveExitRow(QDialog *dialog, QPushButton **save, const char *saveName = "btnOK")
{
    *save = named(new QPushButton(QStringLiteral("保存(F5)"), dialog), saveName);
    auto *exit = named(new QPushButton(QStringLiteral("退出(Esc)"), dialog), "btnExit");
    QObject::connect(exit, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(*save);
    row->addWidget(exit);
    return row;
}
