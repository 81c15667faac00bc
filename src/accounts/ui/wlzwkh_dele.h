#pragma once
#include "accounts/ui/wlzwghs_dele.h"

// "删除原因" for a customer's document: the supplier dialog's layout with the
// customer's captions, handing the reason to the customer-side deletion.
class TF_Wlzwkh_Dele : public TF_WlzwGhs_Dele {
    Q_OBJECT
public:
    explicit TF_Wlzwkh_Dele(QWidget *parent = nullptr);
    void setDocument(const QString &number, const QString &customerName, const QVariant &receivable,
                     const QVariant &received, const QString &note = {});
    void btnOKClick();
};
