#include "sales/ui/memberchooser.h"

#include "documents/ui/partychooser.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "platform/ui/grid.h"

namespace MemberChooser {

void setup(PartyChooser *chooser)
{
    chooser->cxGridGhs->setObjectName(QStringLiteral("cxGridHyView"));
    const QString &money = DisplayFormat::MoneyPattern;
    chooser->setColumns({{QStringLiteral("hy_bh"), QStringLiteral("会员卡号"), 90},
                         {QStringLiteral("hy_name"), QStringLiteral("会员姓名"), 110},
                         {QStringLiteral("hl_name"), QStringLiteral("会员等级"), 80},
                         {QStringLiteral("hh_name"), QStringLiteral("优惠方式"), 80},
                         {QStringLiteral("hy_zje"), QStringLiteral("累计消费"), 90, money},
                         {QStringLiteral("hy_zhje"), QStringLiteral("卡内金额"), 90, money},
                         {QStringLiteral("hl_zk"), QStringLiteral("会员折扣"), 70},
                         {QStringLiteral("hy_sn"), {}, 0, {}, true},
                         {QStringLiteral("hy_tele"), {}, 0, {}, true},
                         {QStringLiteral("hy_jf"), {}, 0, {}, true},
                         {QStringLiteral("hy_jm"), {}, 0, {}, true},
                         {QStringLiteral("hy_mobile"), {}, 0, {}, true},
                         {QStringLiteral("hy_address"), {}, 0, {}, true}},
                        QStringLiteral("hy_name"));
}

void offer(PartyChooser *chooser, bool wholesaleOnly)
{
    chooser->setStatement(
        QStringLiteral("select a.hy_sn,a.hy_bh,a.hy_name,a.hy_tele,a.hy_jf,a.hy_jm,b.hl_name,b.hl_zk,c.hh_name,a.hy_mobile,"
                       "a.hy_address,a.hy_zje,a.hy_zhje from jxc_hyxx a,jxc_hyfl b,jxc_hyyh c where a.hl_sn=b.hl_sn "
                       "and a.hh_sn=c.hh_sn and a.hy_status<>0 and (a.hy_dqrq='' or a.hy_dqrq is null or a.hy_dqrq>=?)")
            + (wholesaleOnly ? QStringLiteral(" and b.hl_pfsp<>0") : QString()) + QStringLiteral(" order by a.hy_sn"),
        {Clock::today().toString(QStringLiteral("yyyy-MM-dd"))});
    chooser->markStale();
}

}
