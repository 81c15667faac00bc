/*
 * Writes cash journal rows and moves the balances of accounts, suppliers and customers that go
 * with them. Journal and balances are separate calls: journal() moves no balance, so a posting has
 * to make both. Each balance is changed by an update relative to its stored value, then read back
 * and checked against the account set's range. A refusal is thrown after the update has run, so it
 * relies on the surrounding transaction being rolled back. reverseJournal undoes a document from
 * its journal rows alone.
 */
#include "ledger/cashbook.h"

#include "core/datamodule.h"
#include "ledger/accountmessages.h"

#include <QList>
#include <QPair>
#include <QSqlQuery>

namespace Ledger {

void CashBook::journal(const CashEntry &e)
{
    // The values are bound by position and must keep the column order of m_journal's insert.
    m_journal.exec({e.day, e.number, e.kind, e.amount.toVariant(), e.handlerName, e.partyName, e.partySn, e.warehouseName,
                    e.accountName, e.note, e.operatorName});
}

void CashBook::journalForMembers(const CashEntry &e, const QString &memberList)
{
    // json_each yields one row per list element, its key being the array index, so ["A","B"]
    // inserts A's row before B's and a repeated code gets a row each time. A code without a member
    // row is still journalled, with a null name. The list is bound last because its placeholder
    // stands in the from clause, after those of the select.
    dm().execSql(QStringLiteral("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,"
                                "xj_note,a_name) select ?,?,?,?,?,(select hy_name from jxc_hyxx where hy_sn=j.value),"
                                "j.value,?,?,?,? from json_each(?) j order by j.key"),
                 {e.day, e.number, e.kind, e.amount.toVariant(), e.handlerName, e.warehouseName, e.accountName, e.note,
                  e.operatorName, memberList});
}

namespace {

// Reads the balances of the rows a statement changed; false when there are
// none. A balance beyond the account set's range fails the posting.
bool refuseBeyondRange(QSqlQuery &changed)
{
    bool any = false;
    while (changed.next()) {
        any = true;
        if (!Money::fromVariant(changed.value(0)).fitsAccountSet()) {
            // The select is closed before throwing, so that it is no longer open when the caller
            // rolls back.
            changed.finish();
            throw Refusal(OutOfRangeMessage);
        }
    }
    changed.finish();
    return any;
}

}

void CashBook::moveAccount(const QString &accountName, Money change)
{
    // Updated, then read back (see MemberJournal::credit).
    if (dm().execSql(QStringLiteral("update jxc_yhzh set yh_zje=round(coalesce(yh_zje,0)+?,4) where yh_name=?"),
                     {change.toVariant(), accountName})
        == 0)
        throw Refusal(unknownAccountMessage(accountName));
    QSqlQuery balance = dm().openSelect(QStringLiteral("select yh_zje from jxc_yhzh where yh_name=?"), {accountName});
    refuseBeyondRange(balance);
}

void CashBook::moveAccountRepeated(const QString &accountName, Money change, qsizetype times)
{
    // With nothing to repeat the account is not looked up, so an unknown name is not refused here.
    if (times <= 0)
        return;
    Statement move{QStringLiteral("update jxc_yhzh set yh_zje=round(coalesce(yh_zje,0)+?,4) where yh_name=?")};
    for (qsizetype i = 0; i < times; ++i)
        if (move.exec({change.toVariant(), accountName}) == 0)
            throw Refusal(unknownAccountMessage(accountName));
    // The steps all go the same way, so the last balance is the furthest one reached and a single
    // range check after the loop is enough.
    QSqlQuery balance = dm().openSelect(QStringLiteral("select yh_zje from jxc_yhzh where yh_name=?"), {accountName});
    refuseBeyondRange(balance);
}

// Updated, then read back (see MemberJournal::credit): an update returning
// the balance opens a statement journal on every run, which cost a posting
// more than all its other single rows together.
void CashBook::moveBalance(Statement &update, Statement &balance, Money change, const QString &code)
{
    // Unlike with the accounts, a code without a row is not refused: the update changes nothing
    // and the read finds no balance to check.
    update.exec({change.toVariant(), code});
    refuseBeyondRange(balance.select({code}));
}

void CashBook::moveSupplier(const QString &supplierSn, Money balanceChange)
{
    moveBalance(m_supplier, m_supplierRead, balanceChange, supplierSn);
}

void CashBook::countSupplier(const QString &supplierSn)
{
    // A zero change still goes through m_supplier, whose update adds 1 to ghs_pl whatever the
    // amount.
    moveSupplier(supplierSn, Money());
}

void CashBook::moveSupplierBalance(const QString &supplierSn, Money balanceChange)
{
    moveBalance(m_supplierBalance, m_supplierRead, balanceChange, supplierSn);
}

void CashBook::moveCustomerBalance(const QString &customerSn, Money balanceChange)
{
    moveBalance(m_customerBalance, m_customerRead, balanceChange, customerSn);
}

QString CashBook::journalDay(const QString &number) const
{
    // The lowest id is the row entered first. Cutting to ten characters drops a time of day:
    // "2024-03-05 10:20:00" gives "2024-03-05".
    return dm().queryScalar(QStringLiteral("select xj_rq from jxc_xjyh where gl_djh=? order by id limit 1"), {number})
        .left(10);
}

Money CashBook::reverseJournal(const QString &number)
{
    // The movements are copied out first, and the inner block closes the query before the accounts
    // are updated and the same journal rows deleted.
    QList<QPair<QString, Money>> moves;
    {
        QSqlQuery q = dm().openSelect(QStringLiteral("select coalesce(xj_kmmc,''),coalesce(xj_je,0) from jxc_xjyh "
                                                     "where gl_djh=? order by id"),
                                      {number});
        while (q.next())
            moves << qMakePair(q.value(0).toString(), Money::fromVariant(q.value(1)));
    }
    // For movements of +100 and -30 the accounts get -100 and +30, and 70 is returned. An account
    // that no longer exists under its journalled name makes moveAccount refuse the whole reversal.
    Money moved;
    for (const auto &[account, amount] : moves) {
        // A movement that named no account moved no balance when posted.
        if (!account.isEmpty() && !amount.isZero())
            moveAccount(account, -amount);
        moved += amount;
    }
    // Deleting the rows keeps the document from being reversed twice: a second call finds no
    // movements and returns zero.
    dm().execSql(QStringLiteral("delete from jxc_xjyh where gl_djh=?"), {number});
    return moved;
}

}
