/*
 * Shared pieces for purchase dialogs: a notice for a zero quantity and a right-aligned pair of
 * confirm and cancel buttons.
 */
#include "purchasing/ui/purchaseui.h"

#include "ui/formregistry.h"
#include "ui/messages.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace PurchaseUi {

bool refuseZeroQuantity(QWidget *window, bool isZero)
{
    if (isZero)
        Msg::info(window, QStringLiteral("数量不能为0！"));
    return isZero;
}

QPushButton *addOkCancel(QDialog *form, QHBoxLayout *row, const QString &cancelCaption)
{
    auto *ok = new QPushButton(QStringLiteral("确定(F5)"), form);
    ok->setObjectName(QStringLiteral("btnOK"));
    // With auto-default off, Enter in a field of the dialog does not press this button.
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(cancelCaption, form);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::close);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    // Only cancel is connected here; confirming does nothing until the caller connects the
    // returned button.
    return ok;
}

}
