/*
 * Builds the main window from a fixed title, a starting size and one centred label, without
 * database access.
 */
#include "core/ui/mainform.h"

#include <QLabel>

TF_MainForm::TF_MainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TF_MainForm"));
    setWindowTitle(QStringLiteral("麒澜汽车行业管理系统"));
    resize(1024, 700);
    auto *label = new QLabel(QStringLiteral("麒澜汽车行业管理系统"), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
}
