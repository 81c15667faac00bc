/*
 * Writes journal rows and changes the totals on member rows as separate steps, so a caller that
 * needs both makes both calls. A single member is addressed by code, a list of members through
 * json_each in one statement. The refusals here come after an update has been tried, so undoing an
 * out-of-range credit rests on rolling back the surrounding transaction.
 */
#include "ledger/memberjournal.h"

#include "core/datamodule.h"

#include <QSqlQuery>

namespace Ledger {

void MemberJournal::journal(const MemberJournalEntry &e)
{
    // An empty id is stored as null, which no xf_id=? test matches, so forget() leaves such a row
    // alone.
    m_journal.exec({e.memberSn, e.moment, e.amount.toVariant(), e.bonus.toVariant(), e.cash.toVariant(),
                    e.card.toVariant(), e.voucher.toVariant(), e.operatorName, e.note, e.kind,
                    e.id.isEmpty() ? QVariant() : QVariant(e.id)});
}

void MemberJournal::journalForMembers(const MemberJournalEntry &e, const QString &memberList)
{
    // The codes come from the list, not from e.memberSn. A code listed twice gets two rows here,
    // though creditMembers() credits it once.
    dm().execSql(QStringLiteral("insert into jxc_hyxf (hy_sn,xf_rq,xf_je,xf_yhje,xf_xj,xf_czk,xf_xyk,xf_djq,a_name,"
                                "xf_note,xf_zt,xf_id) select value,?,?,?,?,0,?,?,?,?,?,? from json_each(?) order by key"),
                 {e.moment, e.amount.toVariant(), e.bonus.toVariant(), e.cash.toVariant(), e.card.toVariant(),
                  e.voucher.toVariant(), e.operatorName, e.note, e.kind, e.id.isEmpty() ? QVariant() : QVariant(e.id),
                  memberList});
}

void MemberJournal::creditMembers(const QString &memberList, Money stored, Money points)
{
    // The batch's refusal checked every card's range before anything was written.
    dm().execSql(QStringLiteral("update jxc_hyxx set hy_zhje=round(coalesce(hy_zhje,0)+?,4),"
                                "hy_jf=round(coalesce(hy_jf,0)+?,4) where hy_sn in (select value from json_each(?))"),
                 {stored.toVariant(), points.toVariant(), memberList});
}

void MemberJournal::credit(const QString &memberSn, Money stored, Money points)
{
    // Updated, then read back: an update returning the balance opens a
    // statement journal on every run, which on a batch top-up of thousands of
    // cards costs far more than the update itself.
    if (dm().execSql(QStringLiteral("update jxc_hyxx set hy_zhje=round(coalesce(hy_zhje,0)+?,4),"
                                    "hy_jf=round(coalesce(hy_jf,0)+?,4) where hy_sn=?"),
                     {stored.toVariant(), points.toVariant(), memberSn})
        == 0)
        throw Refusal(QStringLiteral("会员不存在！"));
    QSqlQuery q = dm().openSelect(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn=?"), {memberSn});
    // Each row the code matches is tested after the update, and one balance out of range refuses
    // the whole credit.
    bool inRange = true;
    while (q.next())
        inRange = inRange && Money::fromVariant(q.value(0)).fitsAccountSet();
    q.finish();
    if (!inRange)
        throw Refusal(OutOfRangeMessage);
}

void MemberJournal::addUses(const QString &memberSn, qint64 uses)
{
    // A null count is taken as 0, so adding 10 gives 10; no row changed means no such member.
    if (m_uses.exec({uses, memberSn}) == 0)
        throw Refusal(QStringLiteral("会员不存在！"));
}

void MemberJournal::forget(const QString &voucherNo)
{
    dm().execSql(QStringLiteral("delete from jxc_hyxf where xf_id=?"), {voucherNo});
}

}
