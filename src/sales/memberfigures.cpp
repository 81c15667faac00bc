#include "sales/memberfigures.h"

#include "core/datamodule.h"
#include "ledger/memberbook_bringup.h"
#include "ledger/memberbook_debt.h"
#include "ledger/pointsrules.h"
#include "sales/salescommon.h"
#include "core/readrow.h"

#include <QSqlQuery>

namespace Sales {

MemberFigures::MemberFigures(Documents::Posting &posting)
    : m_posting(posting)
{
}

MemberSnapshot MemberFigures::snapshot(const QString &memberSn)
{
    return memberSnapshot(memberSn);
}

namespace {

// The amount of `base` the lines let earn points.
Money countedAmount(const MemberChange &c, Money base, bool specialPriceEarns, Ledger::GoodsFacts &goods)
{
    return Ledger::PointsRules::saleLinesAmount(specialPriceEarns, base,
                                                [&] { return amountAtNoSpecialPrice(c.lines, goods); });
}

}

namespace {

// The multiple a change's points count at.
Money multipleOf(const MemberChange &c, const Ledger::MemberBook &book)
{
    return c.multiple ? *c.multiple : Ledger::PointsRules::multipleOn(book.settings(), book.today());
}

}

Ledger::EarnedPoints pointsOf(const MemberChange &c, const Ledger::MemberRow &m, const Ledger::MemberBook &book,
                              bool specialPriceEarns, Ledger::GoodsFacts &goods)
{
    if (!c.earnsPoints)
        return {};
    return Ledger::PointsRules::forSaleAt(book.settings(), countedAmount(c, c.pointsBase, specialPriceEarns, goods),
                                          m.remainder, multipleOf(c, book), c.direction);
}

namespace {

// The points a change moves and the sign they are settled with.
struct PointsMove {
    Ledger::PointsAward award;
    int sign = 1;
    std::optional<Money> counted; // the amount they were counted on, signed as the change
};

// A document deleted takes back the points it recorded (`kept`); one posted
// before points were recorded is counted again the other way.
PointsMove movePoints(Ledger::MemberBook &book, const MemberChange &c, const MemberRow &m,
                      const Ledger::PointsRecord &kept, bool specialPriceEarns, Ledger::GoodsFacts &goods)
{
    PointsMove move;
    move.award.level = m.level;
    move.sign = c.direction;
    if (kept.exists) {
        move.award = book.takeBack(c.memberSn, m, kept);
        move.sign = -1;
    } else if (c.earnsPoints) {
        const Ledger::EarnedPoints earned = pointsOf(c, m, book, specialPriceEarns, goods);
        move.award = book.award(c.memberSn, m, earned, c.direction);
        if (earned.given)
            move.counted = c.direction < 0 ? -earned.counted : earned.counted;
    }
    return move;
}

// A deleted document takes back the bonus its record says it gave: one
// posted before bonuses were recorded gave none the records know of (the
// settlement reads none, and the balance an older build left holds what it
// did), so it takes back none.
Money bonusOf(Ledger::MemberBook &book, const MemberChange &c, const MemberRow &m,
              const Ledger::PointsRecord &kept)
{
    if (c.deleting)
        return kept.bonus ? -*kept.bonus : Money();
    const Money bonus = book.cardBonus(m.cardType, c.bonusBase);
    return c.direction < 0 ? -bonus : bonus;
}

// What the document moved, kept beside it for its deletion or its return.
void recordMove(Ledger::MemberBook &book, const MemberChange &c, const MemberRow &m, const Ledger::PointsRecord &kept,
                const PointsMove &move, Money bonus, bool specialPriceEarns, Ledger::GoodsFacts &goods)
{
    const Ledger::PointsAward &award = move.award;
    Ledger::PointsRecord record{true, move.sign < 0 ? -award.points : award.points, award.shared,
                                award.remainder - m.remainder, bonus, move.counted, {}, {}, {}};
    // The multiple it counted at, for its return and its earning again.
    if (move.counted)
        record.multiple = multipleOf(c, book);
    // A sale that earns one way if the card pays its rest and another if
    // not keeps both; the settlement after it says which holds.
    if (c.twoWays && !kept.exists) {
        auto way = [&](Money base) {
            return Ledger::Earning{c.earnsPoints && book.settings().amountPerPoint > Money()
                                       ? countedAmount(c, base, specialPriceEarns, goods)
                                       : Money(),
                                   book.cardBonus(m.cardType, base)};
        };
        const Ledger::Earning paid = way(c.twoWays->first), unpaid = way(c.twoWays->second);
        if (!(paid == unpaid)) {
            record.ifCardPaid = paid;
            record.ifNot = unpaid;
            record.amount = move.counted.value_or(Money());
            record.multiple = multipleOf(c, book);
        }
    }
    book.recordPoints(c.number, c.memberSn, record);
}

// What the document put on the balance settles the member's wholesale
// sales; a wholesale sale of its own takes its place first and takes off the
// balance what it left unpaid, so that is no credit.
void respread(Ledger::MemberBook &book, const MemberChange &c, MemberResult &r)
{
    Ledger::respreadMemberDebt(book, c.memberSn, {c.number}, Ledger::UncarriedDebt::Stays);
    // The settlement may have made the sale earn the other way.
    if (!c.twoWays)
        return;
    const Ledger::PointsRecord now = book.recordedPoints(c.number);
    if (now.exists && (now.bonus.value_or(r.bonus) != r.bonus || now.points != r.points)) {
        const Ledger::MemberRow after = book.read(c.memberSn);
        r.bonus = now.bonus.value_or(Money());
        r.points = now.points;
        r.remainder = after.remainder;
        r.level = after.level;
    }
}

}

MemberResult MemberFigures::post(const MemberChange &c)
{
    Ledger::MemberBook &book = m_posting.member;
    MemberResult r;
    book.addSpend(c.memberSn, c.spend);
    if (c.memberSn.trimmed().isEmpty() || c.memberSn == WalkInMemberSn)
        return r;
    // A set whose bring-up could not make the settlement rows (nor the
    // points records' columns) refuses, saying why, as a payment does.
    Ledger::refuseWhileSettlementsPending();
    const MemberRow m = book.read(c.memberSn);
    const Ledger::PointsRecord kept = c.deleting ? book.recordedPoints(c.number) : Ledger::PointsRecord();
    const bool specialPriceEarns = m_posting.context.points.specialPriceEarns;
    const PointsMove move = movePoints(book, c, m, kept, specialPriceEarns, m_posting.goods);
    r.bonus = bonusOf(book, c, m, kept);
    book.settle(c.memberSn, move.award, c.storedChange + r.bonus, move.sign);
    if (c.deleting)
        book.forgetPoints(c.number);
    else if (!c.number.isEmpty() && m.exists)
        recordMove(book, c, m, kept, move, r.bonus, specialPriceEarns, m_posting.goods);
    r.points = move.award.points;
    r.remainder = move.award.remainder;
    r.level = move.award.level;
    // A deletion re-spreads once its document is gone.
    if (!c.deleting)
        respread(book, c, r);
    return r;
}

MemberSnapshot memberSnapshot(const QString &memberSn)
{
    MemberSnapshot s;
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select hy_bh,hy_name,coalesce(nullif(hy_tele,''),hy_mobile),hy_zje,hy_zhje,hy_jf from jxc_hyxx "
                       "where hy_sn=?"),
        {memberSn});
    if (q.next()) {
        s.exists = true;
        readRow(q, s.cardNumber, s.name, s.phone, s.spend, s.stored, s.points);
    }
    return s;
}

}
