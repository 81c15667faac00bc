/*
 * Works out the next free code for a table, a goods class or a goods from the largest one in use,
 * and also cleans typed text and opens a month's stock rows. The code functions only read: nothing
 * is reserved, so a number counts as taken only once the caller has inserted its row, and a second
 * call before that gives the same answer.
 */
#pragma once
// Temporary stand-ins for shared core routines that have not landed yet.
// Removed once the core provides them.
#include "core/datamodule.h"

#include <QString>

namespace goodsshim {

// The table and column names become part of the statement itself, since SQL cannot bind names, so
// they must be fixed names from the program and not typed text.
inline QString nextSerial(const QString &table, const QString &column)
{
    const QString m = dm().queryScalar(QStringLiteral("select max(%1) from %2").arg(column, table));
    return m.isEmpty() ? QStringLiteral("100001") : QString::number(m.toLongLong() + 1);
}

// Gives the code for a new class beside `cid`, under the same parent. Directly under class 1 the
// codes have four digits and start at 1000. Deeper down the parent's code gets three more digits:
// under 1002 the first is 1002100, and after 1002104 comes 1002105.
inline QString nextGoodsClassSn(const QString &cid)
{
    const QString pid = dm().queryScalar(QStringLiteral("select gc_pid from jxc_goodsclass where gc_cid=?"), {cid.toInt()});
    if (pid == QLatin1String("1")) {
        const QString m = dm().queryScalar(QStringLiteral("select max(gc_sn) from jxc_goodsclass where length(gc_sn)=4"));
        return m.isEmpty() ? QStringLiteral("1000") : QString::number(m.toInt() + 1);
    }
    const QString q = dm().queryScalar(QStringLiteral("select gc_sn from jxc_goodsclass where gc_cid=?"), {pid.toInt()});
    // The pattern alone would also match the parent itself and the classes further down; the
    // length keeps only the direct children.
    const QString m = dm().queryScalar(QStringLiteral("select max(gc_sn) from jxc_goodsclass where gc_sn like ? and length(gc_sn)=?"),
                                       {q + QLatin1Char('%'), int(q.size() + 3)});
    if (m.isEmpty())
        return q + QStringLiteral("100");
    return m.left(m.size() - 3) + QString::number(m.right(3).toInt() + 1);
}

// Eight-digit codes that begin with the class number. An empty maximum fails the conversion and
// leads to the first code: class 12 gives 12000000, cut to 1200000, then "1" is added, so
// 12000001.
inline QString nextGoodsSn(const QString &cid)
{
    const QString m = dm().queryScalar(QStringLiteral("select max(g_sn) from jxc_goods where length(g_sn)=8 and g_sn like ?"),
                                       {cid + QLatin1Char('%')});
    bool ok = false;
    const qlonglong n = m.toLongLong(&ok);
    if (ok)
        return QString::number(n + 1);
    return QString::number(qint64(cid.toInt()) * 1000000).left(7) + QLatin1Char('1');
}

// Keeps digits and ASCII letters in upper case and drops the rest, Chinese characters included:
// "Cola可乐 330ml" gives "COLA330ML".
inline QString pinyinInitials(const QString &name)
{
    QString out;
    for (QChar c : name)
        if (c.isDigit() || (c.unicode() < 128 && c.isLetter()))
            out += c.toUpper();
    return out;
}

inline QString sanitizeInputText(QString s)
{
    s.replace(QLatin1Char('\''), QChar(0x2018));
    s.replace(QLatin1Char('%'), QChar(0xFF05));
    return s;
}

inline QString sanitizeSearchText(QString s)
{
    s = sanitizeInputText(s);
    s.replace(QLatin1Char('('), QChar(0xFF08));
    s.replace(QLatin1Char(')'), QChar(0xFF09));
    return s;
}

// Does nothing when the month has a row already. Otherwise it inserts one zero row for each row of
// jxc_ckxx, then fills the quantity and value from jxc_kcsp: 3 at cost 10 and 2 at cost 5 give 5
// and 40. A ck_sn without stock gets 0 through coalesce, not NULL.
inline void ensureMonthStockRow(const QString &month)
{
    if (!dm().queryScalar(QStringLiteral("select js_rq from jxc_kcjs where js_rq=? limit 1"), {month}).isEmpty())
        return;
    dm().execSql(QStringLiteral("insert into jxc_kcjs (js_rq,js_sl,js_zje,ck_sn,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,js_xscb) "
                                "select ?,0,0,ck_sn,0,0,0,0,0,0 from jxc_ckxx"), {month});
    dm().execSql(QStringLiteral("update jxc_kcjs set js_sl=(select coalesce(sum(kc_sl),0) from jxc_kcsp s where s.ck_sn=jxc_kcjs.ck_sn),"
                                "js_zje=(select coalesce(sum(kc_sl*kc_cbj),0) from jxc_kcsp s where s.ck_sn=jxc_kcjs.ck_sn) where js_rq=?"),
                 {month});
}

inline QString gCompanyShortName;
inline QString gParamAutoGoodsCode = QStringLiteral("1");
inline QString gParamAutoBarcode = QStringLiteral("0");
inline QString gParamBarcodeMethod = QStringLiteral("0");

} // namespace goodsshim
