#include "sales/memberfigures.h"

#include "core/datamodule.h"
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

Ledger::EarnedPoints pointsOf(const MemberChange &c, const Ledger::MemberRow &m, const Ledger::MemberBook &book,
                              bool specialPriceEarns, Ledger::GoodsFacts &goods)
{
    if (!c.earnsPoints)
        return {};
    const Money amount = Ledger::PointsRules::saleLinesAmount(specialPriceEarns, c.pointsBase,
                                                              [&] { return amountAtNoSpecialPrice(c.lines, goods); });
    return Ledger::PointsRules::forSale(book.settings(), amount, m.remainder, book.today());
}

MemberResult MemberFigures::post(const MemberChange &c)
{
    Ledger::MemberBook &book = m_posting.member;
    MemberResult r;
    book.addSpend(c.memberSn, c.spend);
    if (c.memberSn.trimmed().isEmpty() || c.memberSn == WalkInMemberSn)
        return r;
    const MemberRow m = book.read(c.memberSn);
    // A document deleted takes back the points it recorded; one posted
    // before points were recorded is counted again the other way.
    const Ledger::PointsRecord kept = c.deleting ? book.recordedPoints(c.number) : Ledger::PointsRecord();
    Ledger::PointsAward award;
    award.level = m.level;
    int pointsSign = c.direction;
    if (kept.exists) {
        award = book.takeBack(c.memberSn, m, kept);
        pointsSign = -1;
    } else if (c.earnsPoints) {
        award = book.award(c.memberSn, m, pointsOf(c, m, book, m_posting.context.points.specialPriceEarns, m_posting.goods),
                           c.direction);
    }
    // A deleted document takes back the bonus it recorded; one posted before
    // bonuses were recorded has it counted again under today's card type.
    if (kept.bonus) {
        r.bonus = -*kept.bonus;
    } else {
        const Money bonus = book.cardBonus(m.cardType, c.bonusBase);
        r.bonus = c.direction < 0 ? -bonus : bonus;
    }
    book.settle(c.memberSn, award, c.storedChange + r.bonus, pointsSign);
    if (c.deleting)
        book.forgetPoints(c.number);
    else if (!c.number.isEmpty() && m.exists)
        book.recordPoints(c.number, c.memberSn,
                          {true, pointsSign < 0 ? -award.points : award.points, award.shared, award.remainder - m.remainder,
                           r.bonus});
    // While the member owes (before or after), its open wholesale sales read
    // their open amounts from the balance again; otherwise none is open.
    if (m.stored.isNegative() || (m.stored + c.storedChange + r.bonus).isNegative())
        Ledger::respreadMemberDebt(c.memberSn);
    r.points = award.points;
    r.remainder = award.remainder;
    r.level = award.level;
    return r;
}

MemberSnapshot memberSnapshot(const QString &memberSn)
{
    MemberSnapshot s;
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select hy_bh,hy_name,hy_tele,hy_zje,hy_zhje,hy_jf from jxc_hyxx where hy_sn=?"), {memberSn});
    if (q.next()) {
        s.exists = true;
        readRow(q, s.cardNumber, s.name, s.phone, s.spend, s.stored, s.points);
    }
    return s;
}

}
