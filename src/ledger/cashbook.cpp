#include "ledger/cashbook.h"

namespace Ledger {

void CashBook::journal(const CashEntry &e)
{
    m_journal.exec({e.day, e.number, e.kind, e.amount.toVariant(), e.handlerName, e.partyName, e.partySn, e.warehouseName,
                    e.accountName, e.note, e.operatorName});
}

void CashBook::moveAccount(const QString &accountName, Money change)
{
    if (m_account.exec({change.toVariant(), accountName}) == 0)
        throw DbError(QStringLiteral("现金银行账户“%1”不存在！").arg(accountName));
}

void CashBook::moveSupplier(const QString &supplierSn, Money balanceChange)
{
    m_supplier.exec({balanceChange.toVariant(), supplierSn});
}

void CashBook::countSupplier(const QString &supplierSn)
{
    moveSupplier(supplierSn, Money());
}

}
