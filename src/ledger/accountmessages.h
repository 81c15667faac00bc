#pragma once
#include <QString>

// The refusals of the cash and bank accounts, the same from every posting.
namespace Ledger {

// A movement of a cash or bank account that is not there.
inline QString unknownAccountMessage(const QString &accountName)
{
    return QStringLiteral("现金银行账户“%1”不存在！").arg(accountName);
}

}
