#include "ledger/memberjournal.h"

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
    QSqlQuery &q = m_credit.select({stored.toVariant(), points.toVariant(), memberSn});
    bool any = false;
    bool inRange = true;
    while (q.next()) {
        any = true;
        inRange = inRange && Money::fromVariant(q.value(0)).fitsAccountSet();
    }
    q.finish();
    if (!any)
        throw DbError(QStringLiteral("会员不存在！"));
    if (!inRange)
        throw DbError(OutOfRangeMessage);
}

void MemberJournal::addUses(const QString &memberSn, qint64 uses)
{
    if (m_uses.exec({uses, memberSn}) == 0)
        throw DbError(QStringLiteral("会员不存在！"));
}

}
