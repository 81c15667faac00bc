/*
 * Asks for the reason a customer's document is deleted and passes it, with the document's number,
 * to CustomerDocumentDeletion. The constructor rewords the base dialog's labels and takes over its
 * OK button; open() loads the document before running the dialog. The window accepts only after a
 * successful deletion, which is what makes the result of open() mean deleted.
 */
#include "accounts/ui/wlzwkh_dele.h"

#include "accounts/customerdocumentdeletion.h"
#include "accounts/partyledger.h"
#include "documents/ui/programcontext.h"
#include "ui/messages.h"
#include "ui/windowentry.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TF_Wlzwkh_Dele::TF_Wlzwkh_Dele(QWidget *parent)
    : TF_WlzwGhs_Dele(parent)
{
    const QList<QPair<QString, QString>> captions{{QStringLiteral("供货商名称："), QStringLiteral("客户名称：")},
                                                  {QStringLiteral("应付金额："), QStringLiteral("应收金额：")},
                                                  {QStringLiteral("实付金额："), QStringLiteral("实收金额：")}};
    // Labels are matched by their whole text, so any label worded otherwise keeps the base's
    // caption.
    for (QLabel *l : findChildren<QLabel *>())
        for (const auto &[from, to] : captions)
            if (l->text() == from)
                l->setText(to);
    // The confirmation goes to the customer side's deletion.
    auto *ok = findChild<QPushButton *>(QStringLiteral("btnOK"));
    // Cuts every connection from the button to this dialog; a base handler left connected would
    // run on the same click.
    ok->disconnect(this);
    connect(ok, &QPushButton::clicked, this, &TF_Wlzwkh_Dele::btnOKClick);
}

bool TF_Wlzwkh_Dele::open(QWidget *parent, const Request &request)
{
    Windows::Opening<TF_Wlzwkh_Dele> w(parent);
    w->setDocument(request);
    return w.run();
}

void TF_Wlzwkh_Dele::setDocument(const Request &request)
{
    TF_WlzwGhs_Dele::setDocument(request);
    const QString &number = request.number;
    setReasonLimit(CustomerDocumentDeletion::reasonLimit(number));
    // Any number that is neither a sale return nor a receipt voucher is worded as a retail sale.
    switch (PartyLedger::kindOf(number)) {
    case PartyLedger::DocKind::SaleReturn:
        lTitle->setText(QStringLiteral("即将删除销售退货单："));
        lsm->setText(QStringLiteral("(说明：删除该单后库存将减少，原退货业务将撤销！)"));
        break;
    case PartyLedger::DocKind::ReceiptVoucher:
        lTitle->setText(QStringLiteral("即将删除销售收款单："));
        lsm->setText(QStringLiteral("(说明：删除该单后与该客户的往来账务将发生变化！)"));
        break;
    default:
        lTitle->setText(QStringLiteral("即将删除零售销售单："));
        lsm->setText(QStringLiteral("(说明：删除该单后，库存将增加，原销售业务将撤销！)"));
        break;
    }
}

void TF_Wlzwkh_Dele::btnOKClick()
{
    const QString reason = tnote->toPlainText().trimmed();
    if (reason.isEmpty()) {
        Msg::info(this, CustomerDocumentDeletion::ReasonRequiredMessage);
        return;
    }
    const auto res = CustomerDocumentDeletion::deleteDocument(number(), reason, programPostingContext());
    // On failure the dialog stays open with the typed reason.
    if (!res.ok) {
        Msg::info(this, res.error);
        return;
    }
    accept();
}
