/*
 * Gives the shared settlement dialog its texts and three choices for an underpaid receipt; the
 * last string of a choice, such as "yfk", is the key of that treatment.
 */
#include "purchasing/ui/cgjh_save_cecl.h"


TF_Cgjh_Save_Cecl::TF_Cgjh_Save_Cecl(QWidget *parent)
    : SettleDialog({QStringLiteral("TF_Cgjh_Save_Cecl"), QStringLiteral("采购进货的实付金额小于应付金额，"),
                    {{QStringLiteral("rYfk"), QStringLiteral("从我方的预付款中扣除"), QStringLiteral("yfk")},
                     {QStringLiteral("rYh"), QStringLiteral("该单据对我方优惠"), QStringLiteral("yh")},
                     {QStringLiteral("rQk"), QStringLiteral("该单据我方欠款"), QStringLiteral("qk")}},
                    QStringLiteral("qk")},
                   parent)
{
}
