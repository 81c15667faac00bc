/*
 * Asks how the unpaid rest of a sale is settled: as a concession ("yh") or from the stored-value
 * card ("qk"); the "yfk" choice is hidden on construction.
 */
#include "sales/ui/spxs_save_cecl.h"


#include <QRadioButton>

TF_Spxs_Save_Cecl::TF_Spxs_Save_Cecl(QWidget *parent)
    : SettleDialog({QStringLiteral("TF_Spxs_Save_Cecl"), QStringLiteral("商品销售的实收金额小于应收金额，"),
                    {{QStringLiteral("rYfk"), QStringLiteral("从客户预付款中扣除"), QStringLiteral("yfk")},
                     {QStringLiteral("rYh"), QStringLiteral("该单据对用户优惠"), QStringLiteral("yh")},
                     {QStringLiteral("rQk"), QStringLiteral("该单据储值卡付款"), QStringLiteral("qk")}},
                    QStringLiteral("yh")},
                   parent)
{
    choice(QStringLiteral("yfk"))->hide();
}

void TF_Spxs_Save_Cecl::prepare(const Money &payable, const Money &paid, bool storedValueCovers)
{
    setDifference(payable, paid);
    setMode(QString());
    QRadioButton *card = choice(QStringLiteral("qk"));
    // The preselected choice must be a visible one, so "yh" is checked whenever the card cannot
    // cover the rest.
    card->setVisible(storedValueCovers);
    (storedValueCovers ? card : choice(QStringLiteral("yh")))->setChecked(true);
}
