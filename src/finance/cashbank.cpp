/*
 * Posts payments, receipts and transfers on cash and bank accounts, and opens the lists that show
 * them. Input is checked first, and the resulting refusal text, empty when nothing is wrong, goes
 * into runPosting together with the work to do. Inside the posting each change of a balance is
 * paired with a journal entry of the same signed amount, so an account's journal explains how its
 * balance moved.
 */
#include "finance/cashbank.h"

#include "core/datamodule.h"
#include "core/lookup.h"
#include "core/querymodel.h"
#include "core/textutil.h"
#include "documents/choices.h"
#include "documents/postingframe.h"

namespace Finance::CashBank {

namespace {

using Documents::Kind;
using Documents::Posting;

QString day(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

Ledger::CashEntry entry(const Movement &m, const QString &account, Money amount, const QString &kind,
                        const QString &note)
{
    Ledger::CashEntry e;
    e.day = day(m.day);
    e.kind = kind;
    e.amount = amount;
    e.handlerName = m.handlerName;
    e.accountName = account;
    e.note = note;
    e.operatorName = m.operatorName;
    return e;
}

// Only a zero amount is refused here, not a negative one, so a payment or receipt can be entered
// the other way round.
QString checkOneWay(const Movement &m)
{
    if (m.amount.isZero())
        return QStringLiteral("金额必须填写！");
    if (m.handlerName.trimmed().isEmpty())
        return QStringLiteral("请选择经办人！");
    if (!m.amount.fitsAccountSet())
        return OutOfRangeMessage;
    return {};
}

Documents::PostingOutcome oneWay(const Movement &m, const Documents::PostingContext &context, int sign,
                                 const QString &kind)
{
    return Documents::runPosting(Kind::CashMovement, context, checkOneWay(m), [&](Posting &p) {
        // The sign gives the direction: paying out 50 changes the account by -50, while paying out
        // -50 changes it by +50. The balance and the journal both take this one value.
        const Money change = sign < 0 ? -m.amount : m.amount;
        p.cash.moveAccount(m.accountName, change);
        p.cash.journal(entry(m, m.accountName, change, kind, sanitizeInputText(m.note.trimmed())));
        return QString();
    });
}

}

Documents::PostingOutcome payOut(const Movement &m, const Documents::PostingContext &context)
{
    return oneWay(m, context, -1, QStringLiteral("现金银行付款"));
}

Documents::PostingOutcome payIn(const Movement &m, const Documents::PostingContext &context)
{
    return oneWay(m, context, 1, QStringLiteral("现金银行收款"));
}

// Checks what can be known from the input alone before the posting starts. Unlike the one-way
// movements, a negative amount is refused, because it would move money from the receiving account
// to the paying one.
Documents::PostingOutcome transfer(const Movement &m, const Documents::PostingContext &context)
{
    QString refusal;
    if (m.accountName == m.toAccountName)
        refusal = QStringLiteral("出款、入款不能为同一个账户！");
    else if (m.amount <= Money())
        refusal = QStringLiteral("金额必须大于0！");
    else if (m.handlerName.trimmed().isEmpty())
        refusal = QStringLiteral("请选择经办人！");
    else if (!m.amount.fitsAccountSet())
        refusal = OutOfRangeMessage;
    return Documents::runPosting(Kind::CashMovement, context, refusal, [&](Posting &p) {
        // The balance is read inside the posting, so it is the current one and not what a window
        // showed earlier. The check stands before the first move, so a refusal comes before either
        // account is touched. Moving the whole balance is allowed: 100 out of 100 passes, 100.01
        // does not.
        const QString held = dm().queryScalar(QStringLiteral("select yh_zje from jxc_yhzh where yh_name=?"), {m.accountName});
        if (m.amount > Money::fromString(held))
            throw Refusal(QStringLiteral("转出的金额不能大于出款账户中的金额！"));
        const QString kind = QStringLiteral("现金银行转账");
        p.cash.moveAccount(m.accountName, -m.amount);
        p.cash.moveAccount(m.toAccountName, m.amount);
        // A transfer of 200 leaves two rows, -200 on the paying account and 200 on the receiving
        // one, so each account's journal can be read alone.
        p.cash.journal(entry(m, m.accountName, -m.amount, kind, sanitizeInputText(m.note.trimmed())));
        // The receiving row keeps the remark as typed.
        p.cash.journal(entry(m, m.toAccountName, m.amount, kind, m.note));
        return QString();
    });
}

void openAccounts(QueryModel &into)
{
    into.open(QStringLiteral("select * from jxc_yhzh order by id"));
}

void openJournal(QueryModel &into, const QString &accountName, const QDate &from, const QDate &to,
                 const QString &handlerName)
{
    // Both end days are included. The yyyy-MM-dd form puts dates in calendar order even when they
    // are compared as text.
    QString sql = QStringLiteral("select * from jxc_xjyh where xj_kmmc=? and xj_rq>=? and xj_rq<=?");
    Params params{accountName, day(from), day(to)};
    if (!handlerName.isEmpty()) {
        // The extra condition comes after the first three, so its parameter has to be appended
        // last to match the order of the placeholders.
        sql += QStringLiteral(" and u_name=?");
        params << handlerName;
    }
    into.open(sql + QStringLiteral(" order by id"), params);
}

ComboSource accountChoices()
{
    return Documents::Choices::paymentAccounts();
}

ComboSource handlerChoices(bool allItem)
{
    ComboSource source = Documents::Choices::handlers(Documents::HandlerRole::Any);
    if (allItem)
        source.extraItem = QStringLiteral("所有员工");
    return source;
}

}
