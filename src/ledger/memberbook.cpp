#include "ledger/memberbook.h"

#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "ledger/pointsrules.h"

#include <QSet>
#include <QSqlQuery>

namespace Ledger {

namespace {

QString levelFor(const Money &points)
{
    return dm().queryScalar(QStringLiteral("select hl_sn from jxc_hyfl where hl_jfxx<=? and hl_jfsx>=? order by id"),
                            {points.toVariant(), points.toVariant()});
}

}

Money wholePart(Money m)
{
    return Money::fromInt(m.raw() / Money::Scale);
}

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

PointsAward MemberBook::award(const QString &memberSn, const MemberRow &m, const EarnedPoints &earned, int sign)
{
    PointsAward a;
    a.level = m.level;
    if (!earned.given)
        return a;
    a.points = earned.points;
    a.remainder = earned.remainder;
    if (earned.toReferrers) {
        a.shared = sign < 0 ? -earned.beforeMultiple : earned.beforeMultiple;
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

void MemberBook::recordPoints(const QString &number, const QString &memberSn, const PointsRecord &r)
{
    dm().execSql(QStringLiteral("insert into jxc_djjf (gl_djh,hy_sn,jf_jf,jf_fx,jf_ye,jf_fxje) values (?,?,?,?,?,?)"),
                 {number, memberSn, r.points.toVariant(), r.shared.toVariant(), r.remainder.toVariant(),
                  r.bonus.value_or(Money()).toVariant()});
}

PointsRecord MemberBook::recordedPoints(const QString &number)
{
    PointsRecord r;
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select coalesce(jf_jf,0),coalesce(jf_fx,0),coalesce(jf_ye,0),jf_fxje from jxc_djjf "
                       "where gl_djh=? order by id limit 1"),
        {number});
    if (q.next()) {
        r.exists = true;
        r.points = Money::fromVariant(q.value(0));
        r.shared = Money::fromVariant(q.value(1));
        r.remainder = Money::fromVariant(q.value(2));
        if (!q.value(3).isNull())
            r.bonus = Money::fromVariant(q.value(3));
    }
    return r;
}

void MemberBook::forgetPoints(const QString &number)
{
    dm().execSql(QStringLiteral("delete from jxc_djjf where gl_djh=?"), {number});
}

PointsAward MemberBook::takeBack(const QString &memberSn, const MemberRow &m, const PointsRecord &r)
{
    PointsAward a;
    a.points = r.points;
    a.remainder = m.remainder - r.remainder;
    a.level = m.level;
    if (!r.shared.isZero() && m_settings.referrerRatio.raw() > 0) {
        a.shared = -r.shared;
        shareWithReferrers(memberSn, a.shared, m_settings.referrerRatio);
    }
    if (m.followsPoints) {
        const QString level = levelFor(m.points - r.points);
        if (!level.isEmpty())
            a.level = level;
    }
    return a;
}

void MemberBook::addSpend(const QString &memberSn, Money amount)
{
    dm().execSql(QStringLiteral("update jxc_hyxx set hy_zje=round(coalesce(hy_zje,0)+?,4) where hy_sn=?"),
                 {amount.toVariant(), memberSn});
}

void MemberBook::settle(const QString &memberSn, const PointsAward &award, Money storedChange, int sign)
{
    const Money points = sign < 0 ? -award.points : award.points;
    dm().execSql(QStringLiteral("update jxc_hyxx set hy_jf=round(coalesce(hy_jf,0)+?,4),hy_ye=?,hl_sn=?,"
                                "hy_zhje=round(coalesce(hy_zhje,0)+?,4) where hy_sn=?"),
                 {points.toVariant(), award.remainder.toVariant(), award.level, storedChange.toVariant(), memberSn});
}

}
