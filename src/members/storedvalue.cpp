#include "members/storedvalue.h"
#include "core/datamodule.h"

#include "ledger/accountmessages.h"
#include "ledger/memberbook_debt.h"
#include "ledger/memberjournal.h"
#include "ledger/pointsrules.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlQuery>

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
    journal.journal({memberSn, StoredValue::nowText(p.context), paid, credited - paid, split.cash, split.card, split.voucher,
                     p.context.operatorName, note, TopUpKind});
    p.cash.moveAccount(CashAccount, paid);
    p.cash.journal({p.context.today.toString(QStringLiteral("yyyy-MM-dd")), QString(), TopUpKind, paid, QString(),
                    name, memberSn, QString(), CashAccount, note, p.context.operatorName});
    journal.credit(memberSn, credited, points.pointsFor(credited));
    // Money put on the card pays what the member owes on its sales first.
    Ledger::respreadMemberDebt(p.member, memberSn, Ledger::journalDocuments(memberSn), Ledger::UncarriedDebt::Stays);
}

// Codes compare without case in the account set, and so do these keys.
QString topUpCardKey(const QString &sn)
{
    return sn.toLower();
}

// A list of texts as one bound value, read back in SQL through json_each.
QString topUpCardList(const QStringList &values)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
}

// What a batch would meet topping the cards up one after another in list
// order: for each card the till first (no "现金" account, or its balance
// beyond range), then the card (no such member, or its balance beyond
// range); "" when every card goes through.
QString batchTopUpRefusal(const QStringList &memberSns, const QString &list, Money paid, Money credited)
{
    QList<Money> till;
    QSqlQuery t = dm().openSelect(QStringLiteral("select yh_zje from jxc_yhzh where yh_name=?"), {CashAccount});
    while (t.next())
        till << Money::fromVariant(t.value(0));
    t.finish();
    if (till.isEmpty())
        return Ledger::unknownAccountMessage(CashAccount);
    // Every row of a code is credited, as the single top-up credits them.
    QHash<QString, QList<Money>> cards;
    QSqlQuery c = dm().openSelect(
        QStringLiteral("select hy_sn,hy_zhje from jxc_hyxx where hy_sn in (select value from json_each(?))"), {list});
    while (c.next())
        cards[topUpCardKey(c.value(0).toString())] << Money::fromVariant(c.value(1));
    c.finish();
    const auto creditAll = [](QList<Money> &balances, Money change) {
        bool inRange = true;
        for (Money &m : balances) {
            m += change;
            inRange = inRange && m.fitsAccountSet();
        }
        return inRange;
    };
    for (const QString &sn : memberSns) {
        if (!creditAll(till, paid))
            return OutOfRangeMessage;
        const auto card = cards.find(topUpCardKey(sn));
        if (card == cards.end())
            return QStringLiteral("会员不存在！");
        if (!creditAll(*card, credited))
            return OutOfRangeMessage;
    }
    return QString();
}

// The batch's rows set by set: the same rows the cards topped up one after
// another would leave, written with a few statements over all cards.
void writeBatchTopUp(Documents::Posting &p, const QStringList &memberSns, Money paid, Money credited, const QString &note,
                const TopUpPoints &points)
{
    const QString list = topUpCardList(memberSns);
    if (const QString refusal = batchTopUpRefusal(memberSns, list, paid, credited); !refusal.isEmpty())
        throw Refusal(refusal);
    const QString &op = p.context.operatorName;
    // One journal row per card of the list, in list order.
    Ledger::MemberJournal members;
    members.journalForMembers({QString(), StoredValue::nowText(p.context), paid, credited - paid, paid, Money(), Money(), op, note,
                               TopUpKind, QString()},
                              list);
    p.cash.journalForMembers({p.context.today.toString(QStringLiteral("yyyy-MM-dd")), QString(), TopUpKind, paid,
                              QString(), QString(), QString(), QString(), CashAccount, note, op},
                             list);
    // The till takes each card's money in turn, rounded as each top-up rounds it.
    p.cash.moveAccountRepeated(CashAccount, paid, memberSns.size());
    // A card listed twice is credited twice: round n credits the cards listed
    // at least n times.
    QList<QStringList> rounds;
    QHash<QString, int> times;
    for (const QString &sn : memberSns) {
        int &n = times[topUpCardKey(sn)];
        if (rounds.size() <= n)
            rounds.append(QStringList());
        rounds[n] << sn;
        ++n;
    }
    for (const QStringList &round : std::as_const(rounds))
        members.creditMembers(topUpCardList(round), credited, points.pointsFor(credited));
    // Money put on a card pays what the member owes on its sales first; only
    // a member with wholesale sales has any to re-spread, once for all the
    // credits of its card in the list.
    QStringList owing;
    QSqlQuery q = dm().openSelect(QStringLiteral("select j.value from json_each(?) j where exists (select 1 from "
                                                 "jxc_lsxsd s where s.hy_sn=j.value and s.ls_zt='pf') order by j.key"),
                                  {list});
    while (q.next())
        owing << q.value(0).toString();
    q.finish();
    QSet<QString> spread;
    for (const QString &sn : std::as_const(owing))
        if (!spread.contains(topUpCardKey(sn))) {
            spread.insert(topUpCardKey(sn));
            Ledger::respreadMemberDebt(p.member, sn, Ledger::journalDocuments(sn, times.value(topUpCardKey(sn))),
                                       Ledger::UncarriedDebt::Stays);
        }
}

}

TopUpPoints TopUpPoints::under(const Ledger::PointsSettings &settings)
{
    return {settings.pointsOnTopUp, settings.amountPerPoint};
}

Money TopUpPoints::pointsFor(Money credited) const
{
    Ledger::PointsSettings settings;
    settings.pointsOnTopUp = onTopUp;
    settings.amountPerPoint = amountPerPoint;
    return Ledger::PointsRules::forTopUp(settings, credited);
}

namespace StoredValue {

QString nowText(const Documents::PostingContext &context)
{
    return context.moment().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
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
    static_cast<Documents::PostingOutcome &>(b) = Documents::runPosting(Documents::Kind::TopUp, context, refusal, [&](Documents::Posting &p) {
        if (!memberSns.isEmpty())
            writeBatchTopUp(p, memberSns, paid, credited, note.trimmed(), points);
        return QString();
    });
    b.count = b.ok ? int(memberSns.size()) : 0;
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
