#include "purchasing/ui/cgjh_modi.h"

#include "platform/ui/formregistry.h"

QILAN_REGISTER_FORM(TF_Cgjh_Modi);
QILAN_REGISTER_FORM(TF_Cgjh_Modi2);

TF_Cgjh_Modi::TF_Cgjh_Modi(QWidget *parent)
    : LineDialog({QStringLiteral("TF_Cgjh_Modi"), QStringLiteral("商品信息")}, parent)
{
}

TF_Cgjh_Modi2::TF_Cgjh_Modi2(QWidget *parent)
    : LineDialog({QStringLiteral("TF_Cgjh_Modi2"), QStringLiteral("商品信息")}, parent)
{
}
