#include "sales/salescommon.h"

#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "core/globals.h"
#include "core/posting.h"
#include "platform/clock.h"

#include <QSqlQuery>

namespace Sales {

Money dueOf(const QList<DocumentLine> &lines)
{
    Money due;
    for (const DocumentLine &l : lines)
        if (l.goodsSn != DiscountGoodsSn)
            due += l.amount;
    return due;
}

Money quantityOf(const QList<DocumentLine> &lines)
{
    Money q;
    for (const DocumentLine &l : lines)
        q += l.quantity;
    return q;
}

QString checkDocument(const QList<DocumentLine> &lines, const QString &memberSn, const QString &handlerSn,
                      const QString &warehouseSn, const QDate &date, const QString &noDateMessage)
{
    if (lines.isEmpty())
        return QStringLiteral("单据中没有业务发生，不能保存！");
    if (memberSn.trimmed().isEmpty())
        return QStringLiteral("请选择会员！");
    if (handlerSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (warehouseSn.isEmpty())
        return QStringLiteral("请选择仓库！");
    if (!date.isValid())
        return noDateMessage;
    return QString();
}

namespace {
bool exists(const QString &table, const QString &column, const QString &code)
{
    return dm().queryScalar(QStringLiteral("select count(*) from %1 where %2=?").arg(table, column), {code})
           != QLatin1String("0");
}
}

Parties readParties(const QString &memberSn, const QString &warehouseSn, const QString &handlerSn,
                    const QList<DocumentLine> &lines)
{
    Parties p;
    p.member = readMember(memberSn);
    if (!p.member.exists)
        throw DbError(QStringLiteral("会员不存在，请重新选择会员！"));
    p.warehouseName = nameOf(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), warehouseSn);
    if (p.warehouseName.isEmpty())
        throw DbError(QStringLiteral("请选择仓库！"));
    // Without these rows the movement list, which joins them, would stay empty.
    if (!exists(QStringLiteral("jxc_user"), QStringLiteral("u_sn"), handlerSn))
        throw DbError(QStringLiteral("请选择经办人！"));
    p.handlerName = nameOf(QStringLiteral("select u_name from jxc_user where u_sn=?"), handlerSn);
    for (const DocumentLine &l : lines)
        if (!exists(QStringLiteral("jxc_goods"), QStringLiteral("g_sn"), l.goodsSn))
            throw DbError(QStringLiteral("商品不存在：") + l.goodsSn);
    return p;
}

void replaceLines(const QString &table, const QString &prefix, const QString &number, const QString &shown,
                  const QList<DocumentLine> &lines, const QString &operatorName)
{
    dm().execSql(QStringLiteral("delete from %1 where gl_djh=?").arg(table), {number});
    if (number != shown)
        for (const DocumentLine &l : lines)
            if (l.draftId)
                dm().execSql(QStringLiteral("delete from %1 where gl_djh=? and id=?").arg(table), {shown, l.draftId});
    const QString insert = QStringLiteral("insert into %1 (gl_djh,g_sn,a_name,%2_dj,%2_sl,%2_zje,%2_dzl,%2_zhje) "
                                          "values (?,?,?,?,?,?,?,?)")
                               .arg(table, prefix);
    for (const DocumentLine &l : lines)
        dm().execSql(insert, {number, l.goodsSn, l.operatorName.isEmpty() ? operatorName : l.operatorName,
                              l.price.toVariant(), l.quantity.toVariant(), l.amount.toVariant(),
                              l.discountRate.toVariant(), l.fullAmount.toVariant()});
}

Money wholePart(Money m)
{
    return Money::fromInt(m.raw() / Money::Scale);
}

Money pointsFigureOf(Money amount)
{
    const Money perPoint = Money::fromString(gPointsAmountPerPoint);
    if (perPoint.isZero())
        return Money();
    return Money::fromInt(amount.raw() / perPoint.raw());
}

MemberRow readMember(const QString &memberSn)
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
    q.finish();
    return m;
}

PointsAward awardPoints(const QString &memberSn, const MemberRow &m, Money amount, int sign)
{
    PointsAward a;
    a.level = m.level;
    const Money perPoint = Money::fromString(gPointsAmountPerPoint);
    if (perPoint.isZero())
        return a;
    const bool carry = FieldText::isOn(gPointsCarryRemainder);
    if (carry)
        amount += m.remainder;
    amount = wholePart(amount);
    a.points = Money::fromInt(amount.raw() / perPoint.raw());
    if (carry)
        a.remainder = amount - a.points * perPoint;

    const Money ratio = Money::fromString(gPointsReferrerRatio);
    if (FieldText::isOn(gPointsMultiLevel) && !ratio.isZero())
        addMemberPoints(memberSn, sign < 0 ? -a.points : a.points, ratio);

    const Money multiple = wholePart(Money::fromString(gPointsMultiple));
    const QString today = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    if (!multiple.isZero() && today >= gPointsMultipleFrom && today <= gPointsMultipleTo)
        a.points = a.points * multiple;

    const Money total = sign < 0 ? m.points - a.points : m.points + a.points;
    if (m.followsPoints) {
        const QString level = dm().queryScalar(
            QStringLiteral("select hl_sn from jxc_hyfl where hl_jfxx<=? and hl_jfsx>=? order by id"),
            {total.toVariant(), total.toVariant()});
        if (!level.isEmpty())
            a.level = level;
    }
    return a;
}

Money cardBonus(const QString &cardType, Money base)
{
    QSqlQuery q = dm().openSelect(QStringLiteral("select hh_yh2,hh_yh3 from jxc_hyyh where hh_sn=?"), {cardType});
    Money per, credit;
    if (q.next()) {
        per = Money::fromVariant(q.value(0));
        credit = Money::fromVariant(q.value(1));
    }
    q.finish();
    if (per.isZero() || credit.isZero())
        return Money();
    return wholePart(Money::mulDiv(base, credit, per));
}

Money referenceCostOf(const QString &lineTable, const QString &qtyColumn, const QString &number)
{
    // Summed line by line in exact decimals rather than in the database's floats.
    QSqlQuery q = dm().openSelect(QStringLiteral("select a.%2,b.g_jj from %1 a,jxc_goods b where a.g_sn=b.g_sn and "
                                                 "a.gl_djh=?")
                                      .arg(lineTable, qtyColumn),
                                  {number});
    Money cost;
    while (q.next())
        cost += Money::fromVariant(q.value(0)) * Money::fromVariant(q.value(1));
    q.finish();
    return cost;
}

void postSalesSummaries(const QString &day, const QString &warehouseSn, Money qty, Money cost, Money amount, int sign,
                        const QString &operatorName)
{
    if (sign < 0) {
        qty = -qty;
        cost = -cost;
        amount = -amount;
    }
    const Money profit = amount - cost;
    ensureDailyBusinessRow(day, operatorName);
    dm().execSql(QStringLiteral("update jxc_tempyyfx set yy_xssl=round(yy_xssl+?,4),yy_xscb=round(yy_xscb+?,4),"
                                "yy_xsje=round(yy_xsje+?,4),yy_xslr=round(yy_xslr+?,4) where yy_rq=?"),
                 {qty.toVariant(), cost.toVariant(), amount.toVariant(), profit.toVariant(), day});
    const QString month = day.left(7);
    ensureMonthStockRow(month);
    dm().execSql(QStringLiteral("update jxc_kcjs set js_sl=round(js_sl-?,4),js_zje=round(js_zje-?,4),"
                                "js_xssl=round(js_xssl+?,4),js_xsje=round(js_xsje+?,4),js_xslr=round(js_xslr+?,4),"
                                "js_xscb=round(js_xscb+?,4) where js_rq=? and ck_sn=?"),
                 {qty.toVariant(), cost.toVariant(), qty.toVariant(), amount.toVariant(), profit.toVariant(),
                  cost.toVariant(), month, warehouseSn});
}

void moveSoldStock(const QString &warehouseSn, const QString &goodsSn, Money delta)
{
    // A row whose quantity is NULL still counts as the goods' row.
    const bool hasRow = dm().queryScalar(QStringLiteral("select count(*) from jxc_kcsp where ck_sn=? and g_sn=?"),
                                         {warehouseSn, goodsSn})
                        != QLatin1String("0");
    if (hasRow) {
        dm().execSql(QStringLiteral("update jxc_kcsp set kc_sl=round(coalesce(kc_sl,0)+?,4),"
                                    "kc_xssl=round(coalesce(kc_xssl,0)-?,4) where ck_sn=? and g_sn=?"),
                     {delta.toVariant(), delta.toVariant(), warehouseSn, goodsSn});
    } else {
        const Money price = Money::fromString(
            dm().queryScalar(QStringLiteral("select g_jj from jxc_goods where g_sn=?"), {goodsSn}));
        dm().execSql(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,?,?,?)"),
                     {delta.toVariant(), price.toVariant(), (-delta).toVariant(), goodsSn, warehouseSn});
    }
    dm().execSql(QStringLiteral("update jxc_goods set g_kc=round(coalesce(g_kc,0)+?,4),g_xspl=coalesce(g_xspl,0)+1 "
                                "where g_sn=?"),
                 {delta.toVariant(), goodsSn});
}

QString nameOf(const QString &sql, const QString &code)
{
    return dm().queryScalar(sql, {code});
}

}
