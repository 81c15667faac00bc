/*
 * Finds document numbers for purchases, creates the day and month rows, posts balance and counter
 * changes, and works out a moving average cost. Everything but the cost arithmetic goes straight
 * to the database through dm(), and no transaction is started here. The numbering only reads what
 * is stored, so a number counts as taken once its row is saved.
 */
#pragma once
// Temporary stand-ins for shared core routines that have not landed yet.
// Removed once the core provides them.
#include "core/datamodule.h"
#include "core/globals.h"
#include "core/money.h"
#include "platform/clock.h"

#include <QDate>
#include <QString>

namespace purchshim {

inline QString nextDocumentNoForDate(const QString &table, const QString &column, const QString &prefix, const QDate &date)
{
    const QString d = prefix + date.toString(QStringLiteral("yyMMdd"));
    QString m = dm().queryScalar(QStringLiteral("select max(%1) from %2 where %1 like ?").arg(column, table), {d + QLatin1Char('%')});
    // CJ numbers may also stand in jxc_shdj, so the larger of the two maxima is the one to
    // continue from.
    if (prefix == QLatin1String("CJ")) {
        const QString e = dm().queryScalar(QStringLiteral("select max(gl_djh) from jxc_shdj where gl_djh like ?"), {d + QLatin1Char('%')});
        if (!e.isEmpty() && m < e)
            m = e;
    }
    // Fourteen characters are a two-letter prefix, six date digits and six more. From
    // CJ240305010007, mid(9, 5) skips the 0 at index 8 and takes 10007, giving CJ240305010008. A
    // day without numbers starts at 010001.
    if (m.size() == 14)
        return d + QLatin1Char('0') + QString::number(m.mid(9, 5).toInt() + 1);
    return d + QStringLiteral("010001");
}

inline QString nextDocumentNo(const QString &table, const QString &column, const QString &prefix)
{
    return nextDocumentNoForDate(table, column, prefix, Clock::today());
}

inline QString takeDocumentNo(const QString &table, const QString &column, const QString &prefix, const QDate &date,
                              const QString &shown)
{
    // The number already shown is kept as long as no row carries it; otherwise the next one for
    // the date is drawn.
    if (!shown.isEmpty()
        && dm().queryScalar(QStringLiteral("select count(*) from %1 where %2=?").arg(table, column), {shown}) == QLatin1String("0"))
        return shown;
    return nextDocumentNoForDate(table, column, prefix, date);
}

inline void ensureDailyBusinessRow(const QString &day)
{
    if (!dm().queryScalar(QStringLiteral("select yy_rq from jxc_tempyyfx where yy_rq=?"), {day}).isEmpty())
        return;
    dm().execSql(QStringLiteral("insert into jxc_tempyyfx (yy_rq,yy_cgsl,yy_cgje,yy_xssl,yy_xsje,yy_xscb,yy_xslr,a_name) "
                                "values (?,0,0,0,0,0,0,?)"),
                 {day, gOperatorName});
}

inline void ensureMonthStockRow(const QString &month)
{
    if (!dm().queryScalar(QStringLiteral("select js_rq from jxc_kcjs where js_rq=?"), {month}).isEmpty())
        return;
    dm().execSql(QStringLiteral("insert into jxc_kcjs (js_rq,js_sl,js_zje,ck_sn,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,js_xscb) "
                                "select ?,0,0,ck_sn,0,0,0,0,0,0 from jxc_ckxx"),
                 {month});
    // Reached only when the month's rows were just inserted, so later calls leave these stock
    // figures alone. A warehouse without stock rows gets 0 through coalesce.
    dm().execSql(QStringLiteral("update jxc_kcjs set js_sl=coalesce((select round(sum(kc_sl),4) from jxc_kcsp s where s.ck_sn=jxc_kcjs.ck_sn),0),"
                                "js_zje=coalesce((select round(sum(kc_sl*kc_cbj),4) from jxc_kcsp s where s.ck_sn=jxc_kcjs.ck_sn),0) "
                                "where js_rq=?"),
                 {month});
}

inline void updateAccountBalance(const QString &account, Money amount, const QString &kind)
{
    if (kind == QLatin1String("cg"))
        amount = -amount;
    else if (kind != QLatin1String("xs"))
        return;
    dm().execSql(QStringLiteral("update jxc_yhzh set yh_zje=round(yh_zje+?,4) where yh_name=?"), {amount.toVariant(), account});
}

inline void addHandlerPurchaseCount(const QString &handler)
{
    dm().execSql(QStringLiteral("update jxc_user set u_cgpl=u_cgpl+1 where u_sn=?"), {handler});
}

inline void clearTempGoods()
{
    dm().execSql(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {gOperatorName});
}

// round((s*c + a)/(s + q) + 0.0005, 2), exactly; p when s + q is 0.
inline Money movingAverageCost(Money s, Money c, Money q, Money a, Money p)
{
    const __int128 den4 = __int128(s.raw()) + q.raw();
    if (den4 == 0)
        return p;
    const __int128 num8 = __int128(s.raw()) * c.raw() + __int128(a.raw()) * Money::Scale;
    // n/d is the cost in cents, with 500 raw units adding the 0.0005. For s=1, c=1, q=1, a=1.0092
    // that is 100.46 + 0.05 = 100.51, so 1.01.
    __int128 n = num8 * 100 + __int128(500) * den4;
    __int128 d = den4 * Money::Scale;
    // The rounding below, halves away from zero, needs a positive divisor; a negative stock total
    // would otherwise break it.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const __int128 cents = n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
    return Money::fromRaw(qint64(cents * 100));
}

}
