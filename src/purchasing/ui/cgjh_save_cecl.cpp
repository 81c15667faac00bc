#include "purchasing/ui/cgjh_save_cecl.h"

#include "core/money.h"
#include "purchasing/ui/purchaseui.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TF_Cgjh_Save_Cecl::TF_Cgjh_Save_Cecl(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_Cgjh_Save_Cecl"));
    setWindowTitle(QStringLiteral("差额处理"));
    auto *group = new QGroupBox(QStringLiteral("差额处理选项"), this);
    auto *g = new QVBoxLayout(group);
    g->addWidget(new QLabel(QStringLiteral("采购进货的实付金额小于应付金额，"), group));
    g->addWidget(new QLabel(QStringLiteral("请在下面选项中对差额的处理做出选择："), group));
    rYfk = new QRadioButton(group);
    rYfk->setObjectName(QStringLiteral("rYfk"));
    rYh = new QRadioButton(group);
    rYh->setObjectName(QStringLiteral("rYh"));
    rQk = new QRadioButton(group);
    rQk->setObjectName(QStringLiteral("rQk"));
    g->addWidget(rYfk);
    g->addWidget(rYh);
    g->addWidget(rQk);

    auto *buttons = new QHBoxLayout;
    connect(PurchaseUi::addOkCancel(this, buttons, QStringLiteral("取消(Esc)")), &QPushButton::clicked, this,
            &TF_Cgjh_Save_Cecl::confirm);
    auto *btnCancel = findChild<QPushButton *>(QStringLiteral("btnCancel"));
    btnCancel->disconnect();
    connect(btnCancel, &QPushButton::clicked, this, &TF_Cgjh_Save_Cecl::cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

QString TF_Cgjh_Save_Cecl::setDifference(const QString &payable, const QString &paid)
{
    const QString d = (Money::fromString(payable.trimmed()) - Money::fromString(paid.trimmed())).toString();
    rYfk->setText(QStringLiteral("从我方的预付款中扣除") + d + QStringLiteral("元"));
    rYh->setText(QStringLiteral("该单据对我方优惠") + d + QStringLiteral("元"));
    rQk->setText(QStringLiteral("该单据我方欠款") + d + QStringLiteral("元"));
    rQk->setChecked(true);
    return d;
}

void TF_Cgjh_Save_Cecl::confirm()
{
    m_mode = rYfk->isChecked() ? QStringLiteral("yfk") : rYh->isChecked() ? QStringLiteral("yh") : QStringLiteral("qk");
    accept();
}

void TF_Cgjh_Save_Cecl::cancel()
{
    m_mode.clear();
    reject();
}

void TF_Cgjh_Save_Cecl::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5)
        confirm();
    else if (event->key() == Qt::Key_Escape)
        cancel();
    else
        QDialog::keyPressEvent(event);
}
