/*
 * Reads one member's card in a single query, keeping a member without a matching card type; an
 * unknown member leaves exists false.
 */
#include "members/membercard.h"

#include "core/datamodule.h"
#include "core/readrow.h"

namespace Members {

MemberCard readCard(const QString &memberSn)
{
    MemberCard c;
    QSqlQuery q = dm().openSelect(QStringLiteral("select a.hy_sn,a.hy_bh,a.hy_name,coalesce(b.hh_name,''),a.hy_zhje,a.hy_zje "
                                                 "from jxc_hyxx a left join jxc_hyyh b on a.hh_sn=b.hh_sn where a.hy_sn=?"),
                                  {memberSn});
    if (q.next()) {
        c.exists = true;
        // The targets must stay in the order of the select list.
        readRow(q, c.sn, c.card, c.name, c.cardTypeName, c.stored, c.spent);
    }
    return c;
}

}
