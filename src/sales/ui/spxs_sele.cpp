/*
 * Names the two sales line windows; SaleLineEntry, their shared base, does the rest.
 */
#include "sales/ui/spxs_sele.h"


TF_Spxs_Sele::TF_Spxs_Sele(QWidget *parent)
    : SaleLineEntry(QStringLiteral("TF_Spxs_Sele"), QStringLiteral("商品信息(商品销售)"), parent, true)
{
}

TF_Spxs_Modi::TF_Spxs_Modi(QWidget *parent)
    : SaleLineEntry(QStringLiteral("TF_Spxs_Modi"), QStringLiteral("商品信息"), parent, true)
{
}
