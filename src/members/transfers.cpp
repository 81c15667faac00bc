/*
 * Moves stored value from one member's card to another's. transfer reads both cards, refuses a bad
 * request before any posting begins, then writes the journal rows, the balances and the debt
 * spread of both members inside one posting. passwordMatches is a separate step that transfer does
 * not run itself.
 */
#include "members/transfers.h"
#include "core/datamodule.h"

#include "core/password.h"
#include "core/textutil.h"
#include "ledger/memberbook_debt.h"
#include "ledger/memberjournal.h"

#include <QSqlQuery>

namespace Members::Transfers {

bool passwordMatches(const QString &memberSn, const QString &typed)
{
    const QString stored = dm().queryScalar(QStringLiteral("select coalesce(hy_mm,'') from jxc_hyxx where hy_sn=?"),
                                            {memberSn});
    // A card without a password accepts only a blank entry; typing anything is a mismatch.
    if (stored.isEmpty())
        return typed.trimmed().isEmpty();
    return Password::verify(stored, sanitizeInputText(typed.trimmed()));
}

namespace {

struct Card {
    bool exists = false;
    QString number;
    Money stored;
};

// exists tells a missing member from one with a zero balance, since both leave stored at zero.
Card cardOf(const QString &memberSn)
{
    Card c;
    QSqlQuery q = dm().openSelect(QStringLiteral("select hy_bh,hy_zhje from jxc_hyxx where hy_sn=?"), {memberSn});
    if (q.next()) {
        c.exists = true;
        c.number = q.value(0).toString();
        c.stored = Money::fromVariant(q.value(1));
    }
    return c;
}

}

Documents::PostingOutcome transfer(const TransferRequest &r, const Documents::PostingContext &context)
{
    using namespace Documents;
    if (r.receiverSn.isEmpty())
        return PostingOutcome::refused(QStringLiteral("请选择转入会员！"));
    const Card giver = cardOf(r.giverSn);
    const Card receiver = cardOf(r.receiverSn);
    const QString typed = r.typedCard.trimmed();
    if (!giver.exists)
        return PostingOutcome::refused(QStringLiteral("会员不存在！"));
    // Both the code and the typed number are compared, so the giver is caught even when only the
    // typed card is its own.
    if (r.receiverSn == r.giverSn || typed.compare(giver.number, Qt::CaseInsensitive) == 0)
        return PostingOutcome::refused(QStringLiteral("转入会员不能与转出会员相同，请重新输入！"));
    // The typed number must belong to the chosen receiver, apart from case; otherwise the money
    // could go to a member other than the one typed.
    if (!receiver.exists || typed.compare(receiver.number, Qt::CaseInsensitive) != 0
        || r.receiverSn == Ledger::WalkInMemberSn)
        return PostingOutcome::refused(QStringLiteral("转入会员不存在，请重新输入！"));
    if (!(r.amount > Money()))
        return PostingOutcome::refused(QStringLiteral("转账金额必须大于0！"));
    // The whole balance may go: 50 from a card holding 50 passes and leaves 0.
    if (r.amount > giver.stored)
        return PostingOutcome::refused(QStringLiteral("转账金额不能大于卡内余额！"));

    return runPosting(Kind::TopUp, context, QString(), [&](Posting &p) {
        const QString day = context.today.toString(QStringLiteral("yyyy-MM-dd"));
        const QString a = r.amount.toString();
        const QString kind = QStringLiteral("会员转帐");
        Ledger::MemberJournal journal;
        // The two rows mirror each other, so a transfer of 30 enters as -30 and +30 and nets to
        // zero. The amount stands in the cash share of the split, yet p.cash is not used, because
        // no money enters or leaves the till.
        journal.journal({r.giverSn, day, -r.amount, Money(), -r.amount, Money(), Money(), context.operatorName,
                         day + QStringLiteral(":向会员") + receiver.number + QStringLiteral("转出") + a + QStringLiteral("元"),
                         kind});
        journal.journal({r.receiverSn, day, r.amount, Money(), r.amount, Money(), Money(), context.operatorName,
                         day + QStringLiteral(":由会员") + giver.number + QStringLiteral("转入") + a + QStringLiteral("元"),
                         kind});
        // A negative credit takes the amount off: with 100 and 20 on the cards, moving 30 leaves
        // 70 and 50. The points argument is zero, so moving money earns none.
        journal.credit(r.giverSn, -r.amount, Money());
        journal.credit(r.receiverSn, r.amount, Money());
        // What the giver gave comes off its card in its place among its
        // documents; money received pays what the member owes on its sales first.
        Ledger::respreadMemberDebt(p.member, r.giverSn, Ledger::journalDocuments(r.giverSn), Ledger::UncarriedDebt::Stays);
        Ledger::respreadMemberDebt(p.member, r.receiverSn, Ledger::journalDocuments(r.receiverSn),
                                   Ledger::UncarriedDebt::Stays);
        return QString();
    });
}

}
