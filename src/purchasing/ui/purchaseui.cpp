#include "purchasing/ui/purchaseui.h"

#include "core/globals.h"
#include "platform/ui/messages.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace PurchaseUi {

bool allowCloseWithUnsaved(QWidget *window, bool hasUnsaved, const std::function<bool()> &save,
                           const std::function<void()> &discard)
{
    gAllowClose = true;
    if (!hasUnsaved)
        return gAllowClose;
    switch (Msg::askYesNoCancel(window, QStringLiteral("当前单据还未保存，是否保存？"))) {
    case Msg::Answer::Yes:
        gAllowClose = save();
        break;
    case Msg::Answer::No:
        discard();
        break;
    case Msg::Answer::Cancel:
        gAllowClose = false;
        break;
    }
    return gAllowClose;
}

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
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(cancelCaption, form);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::close);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return ok;
}

}
