#include "members/membercard.h"

#include "core/datamodule.h"

namespace Members {

MemberCard readCard(const QString &memberSn)
{
    MemberCard c;
    QSqlQuery q = dm().openSelect(QStringLiteral("select a.hy_sn,a.hy_bh,a.hy_name,coalesce(b.hh_name,''),a.hy_zhje,a.hy_zje "
                                                 "from jxc_hyxx a left join jxc_hyyh b on a.hh_sn=b.hh_sn where a.hy_sn=?"),
                                  {memberSn});
    if (q.next()) {
        c.exists = true;
        c.sn = q.value(0).toString();
        c.card = q.value(1).toString();
        c.name = q.value(2).toString();
        c.cardTypeName = q.value(3).toString();
        c.stored = Money::fromVariant(q.value(4));
        c.spent = Money::fromVariant(q.value(5));
    }
    return c;
}

}
