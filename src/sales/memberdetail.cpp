/*
 * Reads one member's contact data, its account summed over sales and returns, and the quotes given
 * to it. memberDetail stops after the first query when no member matches, so callers must check
 * found before using the amounts.
 */
#include "sales/memberdetail.h"

#include "core/datamodule.h"
#include "core/querymodel.h"

namespace Sales {

MemberDetail memberDetail(const QString &memberSn)
{
    MemberDetail d;
    QSqlQuery m = dm().openSelect(QStringLiteral("select hy_name,hy_tele,hy_mobile,hy_address,hy_note from jxc_hyxx where hy_sn=?"),
                                  {memberSn});
    if (!m.next())
        return d;
    d.found = true;
    d.name = m.value(0).toString();
    // A member is a person: the member is its own contact.
    d.contact = d.name;
    // An empty or null phone falls back to the mobile number.
    d.tele = m.value(1).toString().isEmpty() ? m.value(2).toString() : m.value(1).toString();
    d.address = m.value(3).toString();
    d.note = m.value(4).toString();
    m.finish();
    // Four subselects without an outer table give exactly one row, even for a member with no sales
    // or returns.
    QSqlQuery sums = dm().openSelect(
        QStringLiteral("select (select sum(ls_yfje) from jxc_lsxsd where hy_sn=?),(select sum(ls_sfje) from jxc_lsxsd where hy_sn=?),"
                       "(select sum(th_yfje) from jxc_xsthd where hy_sn=?),(select sum(th_sfje) from jxc_xsthd where hy_sn=?)"),
        {memberSn, memberSn, memberSn, memberSn});
    sums.next();
    // Returns are stored with negative amounts, as the customer balance adds them.
    d.due = Money::fromVariant(sums.value(0)) + Money::fromVariant(sums.value(2));
    d.paid = Money::fromVariant(sums.value(1)) + Money::fromVariant(sums.value(3));
    return d;
}

void openMemberQuotes(QueryModel &into, const QString &memberSn)
{
    // The join leaves out quotes whose goods have no row in jxc_goods.
    into.open(QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_jj,a.g_sj,b.kb_bjrq,b.kb_bj,b.kb_note "
                             "from jxc_goods a,jxc_khbj b where a.g_sn=b.g_sn and b.kh_sn=? order by b.id"),
              {memberSn});
}

}
