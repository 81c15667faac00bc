#include "ledger/memberjournal.h"

#include "core/datamodule.h"

#include <QSqlQuery>

namespace Ledger {

void MemberJournal::journal(const MemberJournalEntry &e)
{
    m_journal.exec({e.memberSn, e.moment, e.amount.toVariant(), e.bonus.toVariant(), e.cash.toVariant(),
                    e.card.toVariant(), e.voucher.toVariant(), e.operatorName, e.note, e.kind,
                    e.id.isEmpty() ? QVariant() : QVariant(e.id)});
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
        throw DbError(QStringLiteral("会员不存在！"));
    QSqlQuery q = dm().openSelect(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn=?"), {memberSn});
    bool inRange = true;
    while (q.next())
        inRange = inRange && Money::fromVariant(q.value(0)).fitsAccountSet();
    q.finish();
    if (!inRange)
        throw DbError(OutOfRangeMessage);
}

void MemberJournal::addUses(const QString &memberSn, qint64 uses)
{
    if (m_uses.exec({uses, memberSn}) == 0)
        throw DbError(QStringLiteral("会员不存在！"));
}

}
