#include "purchasing/ui/cgjh_modi.h"

#include "core/globals.h"
#include "platform/ui/handoff.h"
#include "core/lookup.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/messages.h"
#include "purchasing/receiptdraft.h"
#include "purchasing/ui/purchaselinepanel.h"
#include "purchasing/ui/purchaseui.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

QILAN_REGISTER_FORM(TF_Cgjh_Modi);
QILAN_REGISTER_FORM(TF_Cgjh_Modi2);

namespace {

// The panel over the two buttons; "确定(F5)" runs save.
template <class Form>
PurchaseLinePanel *buildLineDialog(Form *form, void (Form::*save)())
{
    form->setWindowTitle(QStringLiteral("商品信息"));
    auto *panel = new PurchaseLinePanel(form);
    auto *buttons = new QHBoxLayout;
    QObject::connect(PurchaseUi::addOkCancel(form, buttons), &QPushButton::clicked, form, save);
    auto *layout = new QVBoxLayout(form);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    return panel;
}

}

TF_Cgjh_Modi::TF_Cgjh_Modi(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Cgjh_Modi"));
    panel = buildLineDialog(this, &TF_Cgjh_Modi::save);
}

void TF_Cgjh_Modi::FormActivate()
{
    panel->setPriceCaption(QStringLiteral("参考进价："));
    panel->showGoods(goodsSn);
    panel->setPrice(price);
    panel->setQuantity(quantity);
    panel->setStock(stockInWarehouse(warehouseSn, goodsSn));
    panel->focusQuantity();
}

void TF_Cgjh_Modi::save()
{
    if (PurchaseUi::refuseZeroQuantity(this, panel->quantity().isZero()))
        return;
    const QString error = Purchasing::modifyStagedLine(stagedId, panel->price(), panel->quantity());
    if (!error.isEmpty()) {
        Msg::warn(this, error);
        return;
    }
    accept();
}

TF_Cgjh_Modi2::TF_Cgjh_Modi2(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Cgjh_Modi2"));
    panel = buildLineDialog(this, &TF_Cgjh_Modi2::save);
}

void TF_Cgjh_Modi2::FormActivate()
{
    QString goods;
    Money price, quantity;
    for (const Purchasing::DraftLine &l : Purchasing::draftLines(receiptNo))
        if (QString::number(l.draftId) == gEditDocNo) {
            goods = l.goodsSn;
            price = l.price;
            quantity = l.quantity;
        }
    panel->showGoods(goods);
    panel->setPrice(price);
    panel->setQuantity(quantity);
    panel->setStock(stockInWarehouse(warehouseSn, goods));
    panel->focusQuantity();
}

void TF_Cgjh_Modi2::save()
{
    if (PurchaseUi::refuseZeroQuantity(this, panel->quantity().isZero()))
        return;
    const QString error = Purchasing::modifyDraftLine(receiptNo, gEditDocNo.toLongLong(), panel->price(), panel->quantity());
    if (!error.isEmpty()) {
        Msg::warn(this, error);
        return;
    }
    accept();
}
