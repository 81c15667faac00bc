/*
 * Moves members' points, carried remainder, class and stored value, and keeps a record per
 * document from which the move can be undone. A document's path is read, then award, then settle,
 * with recordPoints keeping what was done; deletion goes through recordedPoints, takeBack and
 * settle with sign −1. award and takeBack work out the member's new state without writing it, yet
 * they write the referrers' rows at once, so each result is to be settled exactly once. earnAgain
 * runs both paths in a row for one sale.
 */
#include "ledger/memberbook.h"

#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "ledger/pointsrules.h"

#include <QSet>
#include <QSqlQuery>

namespace Ledger {

namespace {

// Both ends of a class's range count as inside it, and where ranges overlap the lowest id wins.
// Points outside every range give an empty string, on which the callers keep the class the member
// has.
QString levelFor(const Money &points)
{
    return dm().queryScalar(QStringLiteral("select hl_sn from jxc_hyfl where hl_jfxx<=? and hl_jfsx>=? order by id"),
                            {points.toVariant(), points.toVariant()});
}

}

// Integer division drops the fraction on either side of zero: 12.9 gives 12 and −12.9 gives −12.
Money wholePart(Money m)
{
    return Money::fromInt(m.raw() / Money::Scale);
}

// The book holds its own copy of the settings, so everything it counts, takes back or earns again
// goes by the same rules.
MemberBook::MemberBook(const PointsSettings &settings, const QDate &today)
    : m_settings(settings)
    , m_today(today)
{
}

MemberRow MemberBook::read(const QString &memberSn)
{
    MemberRow m;
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select hy_name,hy_sj,hy_jf,hy_ye,hl_sn,hh_sn,hy_zhje from jxc_hyxx where hy_sn=?"), {memberSn});
    if (q.next()) {
        m.exists = true;
        m.name = q.value(0).toString();
        m.followsPoints = FieldText::isOn(FieldText::text(q.value(1), true));
        m.points = Money::fromVariant(q.value(2));
        m.remainder = Money::fromVariant(q.value(3));
        m.level = q.value(4).toString();
        m.cardType = q.value(5).toString();
        m.stored = Money::fromVariant(q.value(6));
    }
    return m;
}

// Needs the member's row as it stands before the document. points stays unsigned for settle to
// apply the sign, while shared already carries it. The class is looked up for the total that
// settle will reach: 100 points less a return's 30 give the class for 70.
PointsAward MemberBook::award(const QString &memberSn, const MemberRow &m, const EarnedPoints &earned, int sign)
{
    PointsAward a;
    a.level = m.level;
    if (!earned.given)
        return a;
    a.points = earned.points;
    a.remainder = earned.remainder;
    if (earned.toReferrers) {
        a.shared = sign < 0 ? -earned.forReferrers : earned.forReferrers;
        shareWithReferrers(memberSn, a.shared, m_settings.referrerRatio);
    }
    const Money total = sign < 0 ? m.points - a.points : m.points + a.points;
    if (m.followsPoints) {
        const QString level = levelFor(total);
        if (!level.isEmpty())
            a.level = level;
    }
    return a;
}

// Credits in proportion and cuts only the result: with 10 credited per 100, a base of 255 gives
// 25.5 and so 25. A card type without a row leaves both figures at 0, and the test for 0 also
// keeps the division from a zero divisor.
Money MemberBook::cardBonus(const QString &cardType, Money base)
{
    QSqlQuery q = dm().openSelect(QStringLiteral("select hh_yh2,hh_yh3 from jxc_hyyh where hh_sn=?"), {cardType});
    Money per, credit;
    if (q.next()) {
        per = Money::fromVariant(q.value(0));
        credit = Money::fromVariant(q.value(1));
    }
    if (per.isZero() || credit.isZero())
        return Money();
    return wholePart(Money::mulDiv(base, credit, per));
}

// Each share is counted from the one before it, not from the member's points: 100 points at a
// ratio of 10 give the first referrer 10 and the next 1. Negative points take shares back along
// the same chain. visited starts with the member, so a chain leading back there ends before the
// member gets a share.
void MemberBook::shareWithReferrers(const QString &memberSn, const Money &points, const Money &referrerRatio)
{
    if (referrerRatio.raw() <= 0)
        return;
    QSet<QString> visited{memberSn.toLower()};
    QString current = memberSn;
    Money share = points;
    for (;;) {
        const QString referrer = dm().queryScalar(QStringLiteral("select hy_fsn from jxc_hyxx where hy_sn=?"), {current});
        if (referrer.isEmpty() || visited.contains(referrer.toLower()))
            return;
        visited.insert(referrer.toLower());
        QSqlQuery q = dm().openSelect(QStringLiteral("select hy_sj,hy_jf,hl_sn from jxc_hyxx where hy_sn=?"), {referrer});
        if (!q.next())
            return;
        const bool followsPoints = FieldText::isOn(FieldText::text(q.value(0), true));
        const Money before = Money::fromVariant(q.value(1));
        QString level = q.value(2).toString();
        // Closes the select before the update below writes to the same table.
        q.finish();

        share = PointsRules::referrerShare(share, referrerRatio);
        const Money total = before + share;
        if (followsPoints) {
            const QString newLevel = levelFor(total);
            if (!newLevel.isEmpty())
                level = newLevel;
        }
        dm().execSql(QStringLiteral("update jxc_hyxx set hy_jf=?,hl_sn=? where hy_sn=?"), {total.toVariant(), level, referrer});
        if (!PointsRules::sharePassesOn(share, referrerRatio))
            return;
        current = referrer;
    }
}

// An optional that is empty is written as null, so that recordedPoints can tell "not kept" from a
// real 0. The bonus is the exception: without one, 0 is written.
void MemberBook::recordPoints(const QString &number, const QString &memberSn, const PointsRecord &r)
{
    auto kept = [](const std::optional<Money> &m) { return m ? m->toVariant() : QVariant(); };
    auto way = [&](const std::optional<Earning> &e, bool bonus) {
        return e ? (bonus ? e->bonus : e->amount).toVariant() : QVariant();
    };
    dm().execSql(QStringLiteral("insert into jxc_djjf (gl_djh,hy_sn,jf_jf,jf_fx,jf_ye,jf_fxje,jf_je,jf_kje,jf_kfx,jf_pje,"
                                "jf_pfx,jf_bs) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
                 {number, memberSn, r.points.toVariant(), r.shared.toVariant(), r.remainder.toVariant(),
                  r.bonus.value_or(Money()).toVariant(), kept(r.amount), way(r.ifCardPaid, false),
                  way(r.ifCardPaid, true), way(r.ifNot, false), way(r.ifNot, true), kept(r.multiple)});
}

PointsRecord MemberBook::recordedPoints(const QString &number)
{
    PointsRecord r;
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select coalesce(jf_jf,0),coalesce(jf_fx,0),coalesce(jf_ye,0),jf_fxje,jf_je,jf_kje,jf_kfx,jf_pje,"
                       "jf_pfx,jf_bs from jxc_djjf where gl_djh=? order by id limit 1"),
        {number});
    if (q.next()) {
        r.exists = true;
        r.points = Money::fromVariant(q.value(0));
        r.shared = Money::fromVariant(q.value(1));
        r.remainder = Money::fromVariant(q.value(2));
        if (!q.value(3).isNull())
            r.bonus = Money::fromVariant(q.value(3));
        if (!q.value(4).isNull())
            r.amount = Money::fromVariant(q.value(4));
        // The two ways count only as a pair: unless both amounts are there, neither is set and
        // earnAgain leaves the sale alone.
        if (!q.value(5).isNull() && !q.value(7).isNull()) {
            r.ifCardPaid = Earning{Money::fromVariant(q.value(5)), Money::fromVariant(q.value(6))};
            r.ifNot = Earning{Money::fromVariant(q.value(7)), Money::fromVariant(q.value(8))};
        }
        if (!q.value(9).isNull())
            r.multiple = Money::fromVariant(q.value(9));
    }
    return r;
}

void MemberBook::forgetPoints(const QString &number)
{
    dm().execSql(QStringLiteral("delete from jxc_djjf where gl_djh=?"), {number});
}

// The result is meant for settle with sign −1, hence points is the negated change. Say a point
// costs 10, the member carries 3, and the document gave 5 points and raised the remainder by 6:
// the remainder falls to −3, which carrying turns into one point less and 7 left. The change is
// then −6 and points is 6.
PointsAward MemberBook::takeBack(const QString &memberSn, const MemberRow &m, const PointsRecord &r)
{
    PointsAward a;
    a.level = m.level;
    // The points it gave go back and the remainder by its change; carrying
    // on, a remainder that falls below 0 or reaches a point is made whole
    // again, so the points stand as if the document had never counted.
    Money change = -r.points;
    a.remainder = m.remainder - r.remainder;
    const Money perPoint = m_settings.amountPerPoint;
    if (m_settings.carryRemainder && perPoint > Money()) {
        const PointsRules::Carried whole = PointsRules::carry(perPoint, Money(), a.remainder);
        change += whole.points;
        a.remainder = whole.remainder;
    }
    a.points = -change;
    if (!r.shared.isZero() && m_settings.referrerRatio.raw() > 0) {
        a.shared = -r.shared;
        shareWithReferrers(memberSn, a.shared, m_settings.referrerRatio);
    }
    if (m.followsPoints) {
        const QString level = levelFor(m.points + change);
        if (!level.isEmpty())
            a.level = level;
    }
    return a;
}

// Does nothing and returns 0 when the sale has no record, has no two ways, or already earned the
// way asked for. Otherwise a bonus going from 20 to 35 moves the stored value by −20 and then +35,
// and 15 is returned. The stored value is already written by then, so the caller must not add the
// result to it again.
Money MemberBook::earnAgain(const QString &memberSn, const QString &saleNo, bool cardPaid, const QDate &day)
{
    const PointsRecord r = recordedPoints(saleNo);
    if (!r.exists || !r.ifCardPaid || !r.ifNot)
        return Money();
    const Earning to = cardPaid ? *r.ifCardPaid : *r.ifNot;
    const Earning was{r.amount.value_or(Money()), r.bonus.value_or(Money())};
    if (was == to)
        return Money();
    MemberRow m = read(memberSn);
    settle(memberSn, takeBack(memberSn, m, r), -was.bonus, -1);
    // Read again because settle has just changed the points, remainder and class; the award and
    // the recorded remainder change both start from these new values.
    m = read(memberSn);
    // At the multiple in force when it was posted; a sale kept before the
    // multiple was, at the one in force on its own day.
    const Money multiple = r.multiple ? *r.multiple : PointsRules::multipleOn(m_settings, day);
    const PointsAward given = award(memberSn, m, PointsRules::forSaleAt(m_settings, to.amount, m.remainder, multiple), +1);
    settle(memberSn, given, to.bonus, +1);
    dm().execSql(QStringLiteral("update jxc_djjf set jf_jf=?,jf_fx=?,jf_ye=?,jf_fxje=?,jf_je=? where gl_djh=?"),
                 {given.points.toVariant(), given.shared.toVariant(), (given.remainder - m.remainder).toVariant(),
                  to.bonus.toVariant(), to.amount.toVariant(), saleNo});
    // The points figure the sale shows: of its payable when the card paid
    // its rest, else of the money taken with it.
    const Money base = Money::fromString(dm().queryScalar(
        QStringLiteral("select case when ? then ls_yfje else pos_xj end from jxc_lsxsd where gl_djh=?"),
        {int(cardPaid), saleNo}));
    // The division cuts the figure to whole points, so 12.7 is stored as 12.
    dm().execSql(QStringLiteral("update jxc_lsxsd set pos_sdjf=? where gl_djh=?"),
                 {PointsRules::figureOf(m_settings, base).raw() / Money::Scale, saleNo});
    return to.bonus - was.bonus;
}

// Adds to the total, so a negative amount lowers it; a total still null counts as 0.
void MemberBook::addSpend(const QString &memberSn, Money amount)
{
    dm().execSql(QStringLiteral("update jxc_hyxx set hy_zje=round(coalesce(hy_zje,0)+?,4) where hy_sn=?"),
                 {amount.toVariant(), memberSn});
}

// Points and stored value are added to what the row holds, but the remainder and class replace it.
// The award must therefore come from the member's latest row, or a change made in between is
// overwritten. sign turns only the points: storedChange is added as given, so a caller taking a
// bonus of 20 back passes −20 along with sign −1.
void MemberBook::settle(const QString &memberSn, const PointsAward &award, Money storedChange, int sign)
{
    const Money points = sign < 0 ? -award.points : award.points;
    dm().execSql(QStringLiteral("update jxc_hyxx set hy_jf=round(coalesce(hy_jf,0)+?,4),hy_ye=?,hl_sn=?,"
                                "hy_zhje=round(coalesce(hy_zhje,0)+?,4) where hy_sn=?"),
                 {points.toVariant(), award.remainder.toVariant(), award.level, storedChange.toVariant(), memberSn});
}

}
