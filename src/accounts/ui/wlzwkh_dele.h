#pragma once
#include "accounts/ui/wlzwghs_dele.h"

// "删除原因" for a customer's document: the supplier dialog's layout with the
// customer's captions, handing the reason to the customer-side deletion.
class TF_Wlzwkh_Dele : public TF_WlzwGhs_Dele {
    Q_OBJECT
public:
    explicit TF_Wlzwkh_Dele(QWidget *parent = nullptr);
    // Opened on the document (its party the customer, its amounts the
    // receivable and received); true once it was deleted.
    static bool open(QWidget *parent, const Request &request);
    void btnOKClick();

private:
    void setDocument(const Request &request);
};
