#include "members/storedvalue.h"
#include "core/datamodule.h"

#include "ledger/memberbook_debt.h"
#include "ledger/memberjournal.h"
#include "platform/clock.h"

namespace Members {

namespace {

const QString TopUpKind = QStringLiteral("储值卡续费");
const QString CashAccount = QStringLiteral("现金");

// One card's top-up: member journal, till, cash journal, card balance.
// The books of a run of top-ups, each statement prepared once for all cards.
struct TopUpBooks {
    Ledger::MemberJournal journal;
    Ledger::Statement name{QStringLiteral("select hy_name from jxc_hyxx where hy_sn=?")};
};

void writeTopUp(Documents::Posting &p, TopUpBooks &books, const QString &memberSn, Money paid, Money credited,
                const QString &note, const PaymentSplit &split, const TopUpPoints &points)
{
    Ledger::MemberJournal &journal = books.journal;
    const QString name = books.name.scalar({memberSn});
    journal.journal({memberSn, StoredValue::nowText(), paid, credited - paid, split.cash, split.card, split.voucher,
                     p.context.operatorName, note, TopUpKind});
    p.cash.moveAccount(CashAccount, paid);
    p.cash.journal({p.context.today.toString(QStringLiteral("yyyy-MM-dd")), QString(), TopUpKind, paid, QString(),
                    name, memberSn, QString(), CashAccount, note, p.context.operatorName});
    journal.credit(memberSn, credited, points.pointsFor(credited));
    // Money put on the card pays what the member owes on its sales first.
    Ledger::respreadMemberDebt(memberSn);
}

}

Money TopUpPoints::pointsFor(Money credited) const
{
    if (!onTopUp || !(amountPerPoint > Money()))
        return Money();
    return Money::fromInt(credited.raw() / amountPerPoint.raw());
}

namespace StoredValue {

QString nowText()
{
    return Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

Money factorOf(const QString &memberSn)
{
    return Money::fromString(dm().queryScalar(
        QStringLiteral("select b.hh_yh1 from jxc_hyxx a join jxc_hyyh b on a.hh_sn=b.hh_sn where a.hy_sn=?"), {memberSn}));
}

QString checkTopUp(Money paid, Money credited)
{
    if (!(paid > Money()))
        return QStringLiteral("储值金额不能为零或负数！");
    if (!(credited > Money()))
        return QStringLiteral("实际金额不能为负数！");
    if (!paid.fitsAccountSet() || !credited.fitsAccountSet())
        return OutOfRangeMessage;
    return QString();
}

Documents::PostingOutcome topUp(const TopUp &t, const Documents::PostingContext &context, const TopUpPoints &points)
{
    QString refusal = checkTopUp(t.paid, t.credited);
    if (refusal.isEmpty() && !t.payment.enough())
        refusal = QStringLiteral("付款金额不足，不能保存！");
    return Documents::runPosting(Documents::Kind::TopUp, context, refusal, [&](Documents::Posting &p) {
        TopUpBooks books;
        // The journal row keeps what was handed over (120 for 100 due gives
        // 20 back); the till and the cash journal take the amount paid.
        writeTopUp(p, books, t.memberSn, t.paid, t.credited, t.note.trimmed(), t.payment.tenderedSplit(), points);
        return QString();
    });
}

BatchOutcome batchTopUp(const QStringList &memberSns, Money paid, Money credited, const QString &note,
                        const Documents::PostingContext &context, const TopUpPoints &points)
{
    QString refusal;
    if (paid.isNegative())
        refusal = QStringLiteral("储值金额不能为负数！");
    else if (credited.isNegative())
        refusal = QStringLiteral("实际金额不能为负数！");
    else if (!paid.fitsAccountSet() || !credited.fitsAccountSet())
        refusal = OutOfRangeMessage;
    BatchOutcome b;
    b.outcome = Documents::runPosting(Documents::Kind::TopUp, context, refusal, [&](Documents::Posting &p) {
        TopUpBooks books;
        const PaymentSplit split{paid, Money(), Money()};
        for (const QString &sn : memberSns)
            writeTopUp(p, books, sn, paid, credited, note.trimmed(), split, points);
        return QString();
    });
    b.count = b.outcome.ok ? int(memberSns.size()) : 0;
    return b;
}

void openingTopUp(Documents::Posting &p, const QString &memberSn, const QString &partyText, Money amount,
                  const PaymentSplit &split)
{
    const QString kind = QStringLiteral("会员开户时充值");
    const QString today = p.context.today.toString(QStringLiteral("yyyy-MM-dd"));
    // Dated by the day alone, as the top-up page and the statistics read it.
    Ledger::MemberJournal journal;
    journal.journal({memberSn, today, amount, Money(), split.cash, split.card, split.voucher,
                     p.context.operatorName, kind, TopUpKind});
    p.cash.journal({today, QString(), kind, amount, QString(),
                    partyText, memberSn, QString(), CashAccount, QString(), p.context.operatorName});
    p.cash.moveAccount(CashAccount, amount);
}

}
}
