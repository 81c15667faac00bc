/*
 * Two line dialogs with the same caption and different object names; the base constructor runs
 * first, so inputLayout() is there to take the line total.
 */
#include "purchasing/ui/cgjh_modi.h"
#include "purchasing/ui/purchaselines.h"


TF_Cgjh_Modi::TF_Cgjh_Modi(QWidget *parent)
    : LineDialogEntry({QStringLiteral("TF_Cgjh_Modi"), QStringLiteral("商品信息")}, parent)
{
    PurchaseLines::addLineTotal(this, inputLayout());
}

TF_Cgjh_Modi2::TF_Cgjh_Modi2(QWidget *parent)
    : LineDialogEntry({QStringLiteral("TF_Cgjh_Modi2"), QStringLiteral("商品信息")}, parent)
{
    PurchaseLines::addLineTotal(this, inputLayout());
}
