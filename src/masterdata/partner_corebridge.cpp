// TEMPORARY until the shared core helpers land on main.
#include "masterdata/partner_corebridge.h"
#include "core/datamodule.h"
#include "platform/clock.h"

// Adds 1 to the largest value on file, so 100007 gives 100008, and an empty table starts at
// 100001. Nothing reserves the number, so the insert that uses it belongs in the same transaction.
QString nextSerial(const QString &table, const QString &column)
{
    const QString m = dm().queryScalar(QStringLiteral("select max(%1) from %2").arg(column, table));
    return m.isEmpty() ? QStringLiteral("100001") : QString::number(m.toLongLong() + 1);
}

QString nextDocumentNo(const QString &table, const QString &column, const QString &prefix)
{
    const QString d = Clock::today().toString(QStringLiteral("yyMMdd"));
    const QString m = dm().queryScalar(QStringLiteral("select max(%1) from %2 where %1 like ?").arg(column, table), {prefix + d + QLatin1Char('%')});
    // With a two-letter prefix, KF240506010007 has 14 characters: mid(9) skips prefix, date and
    // the leading 0, reads 10007, and the result is KF240506010008.
    if (m.size() == 14)
        return prefix + d + QLatin1Char('0') + QString::number(m.mid(9).toInt() + 1);
    return prefix + d + QStringLiteral("010001");
}

QString pinyinInitials(const QString &name)
{
    QString r;
    for (QChar c : name)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            r += c.toUpper();
    return r;
}

// Each replacement is one character for one, so the text keeps its length and a width tested
// beforehand still holds.
QString sanitizeInputText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QChar(0x2018)).replace(QLatin1Char('"'), QChar(0x201C)).replace(QLatin1Char(','), QChar(0xFF0C));
    return t;
}

QString sanitizeSearchText(const QString &text) { return sanitizeInputText(text); }

QString defaultEmployeeSn()
{
    // A user row without a name is preferred; only when there is none does the lowest id count.
    QString s = dm().queryScalar(QStringLiteral("select u_sn from jxc_user where u_name='' or u_name is null order by id limit 1"));
    if (s.isEmpty())
        s = dm().queryScalar(QStringLiteral("select u_sn from jxc_user order by id limit 1"));
    return s;
}

void ensureMonthStockRow(const QString &month)
{
    // One row of the month is enough to stop here; otherwise each jxc_ckxx row gets its own zero
    // row.
    if (!dm().queryScalar(QStringLiteral("select js_rq from jxc_kcjs where js_rq=? limit 1"), {month}).isEmpty())
        return;
    dm().execSql(QStringLiteral("insert into jxc_kcjs (js_rq,js_sl,js_zje,ck_sn,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,js_xscb) select ?,0,0,ck_sn,0,0,0,0,0,0 from jxc_ckxx"), {month});
}
