/*
 * Builds on TF_WlzwGhs_GhsGh, supplying only the customer captions and a fixed window size.
 */
#include "accounts/ui/wlzwkh_cx.h"

TF_WlzwKh_Cx::TF_WlzwKh_Cx(QWidget *parent)
    : TF_WlzwGhs_GhsGh({QStringLiteral("客户消费情况高级查询"), QStringLiteral("客户名称："),
                        QStringLiteral("以下是您所选择的查询条件："), QStringLiteral("商品信息：")},
                       parent)
{
    setFixedSize(480, 250);
}
