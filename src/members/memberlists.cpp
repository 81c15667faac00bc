/*
 * Fills the caller's models with the member, count-card item and goods lists, and keeps the batch
 * marks in the member table. setTicked and tickAll write hy_chk, and tickedMembers later reads the
 * marked codes back, so the marks live in the database rather than in a window.
 */
#include "members/memberlists.h"

#include "core/datamodule.h"

namespace Members::Lists {

namespace {
// The inner joins drop a member whose level or card type has no row. tickedMembers repeats these
// joins and this order, so its codes follow the rows shown.
const QString PickList = QStringLiteral(
    "select a.id,a.hy_sn,a.hy_bh,a.hy_name,a.hy_jf,a.hy_zje,a.hy_zhje,a.hy_chk,b.hl_name,c.hh_name "
    "from jxc_hyxx a join jxc_hyfl b on a.hl_sn=b.hl_sn join jxc_hyyh c on a.hh_sn=c.hh_sn "
    "where a.hy_sn<>'100001' and a.hy_bh<>? order by a.id desc");
// Written for the items table as a and jxc_goods as b; the trailing space lets the from clause
// follow directly.
const QString ItemColumns = QStringLiteral("a.id,a.hy_sn,a.g_sn,b.g_name,a.hc_rq,a.hc_je,a.hc_cs,a.a_name,a.hc_note ");
}

void openPickList(QueryModel &into, const QString &exceptCard)
{
    // With no card to leave out, a control character is bound instead, so one statement with one
    // placeholder serves both cases.
    into.open(PickList, {exceptCard.isEmpty() ? QStringLiteral("\x01") : exceptCard});
}

void openIntroducerList(QueryModel &into)
{
    into.open(QStringLiteral(
        "select a.hy_sn,a.hy_bh,a.hy_name,a.hy_tele,a.hy_jf,a.hy_jm,b.hl_name,c.hh_name from jxc_hyxx a "
        "join jxc_hyfl b on a.hl_sn=b.hl_sn join jxc_hyyh c on a.hh_sn=c.hh_sn where a.hy_sn<>'100001' order by a.hy_sn"));
}

void setTicked(const QString &memberSn, bool on)
{
    dm().execSql(QStringLiteral("update jxc_hyxx set hy_chk=? where hy_sn=?"), {on ? 1 : 0, memberSn});
}

void tickAll(bool on)
{
    // Without a where clause this marks the walk-in member too; tickedMembers filters it out
    // again.
    dm().execSql(QStringLiteral("update jxc_hyxx set hy_chk=?"), {on ? 1 : 0});
}

QStringList tickedMembers()
{
    QStringList codes;
    QSqlQuery q = dm().openSelect(QStringLiteral("select a.hy_sn from jxc_hyxx a join jxc_hyfl b on a.hl_sn=b.hl_sn "
                                                 "join jxc_hyyh c on a.hh_sn=c.hh_sn where a.hy_sn<>'100001' "
                                                 "and a.hy_chk<>0 order by a.id desc"));
    while (q.next())
        codes << q.value(0).toString();
    return codes;
}

void openCountItems(QueryModel &into, const QString &memberSn)
{
    into.open(QStringLiteral("select ") + ItemColumns +
                              QStringLiteral("from jxc_hycs a join jxc_goods b on a.g_sn=b.g_sn where a.hy_sn=? order by a.id desc"),
                          {memberSn});
}

void openStagedItems(QueryModel &into, const QString &operatorName)
{
    into.open(QStringLiteral("select ") + ItemColumns +
                              QStringLiteral("from jxc_hycstmp a join jxc_goods b on a.g_sn=b.g_sn where a.a_name=? order by a.id"),
                          {operatorName});
}

void openCountGoods(QueryModel &into)
{
    into.open(QStringLiteral("select id,g_sn,g_name,dw_name,gg_name,g_jm from jxc_goods "
                                                    "where g_jy=0 and g_sn<>'00000000' order by id"));
}

}
