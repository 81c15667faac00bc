#include "accounts/accountsql.h"

#include "core/textutil.h"

namespace AccountSql {

QString searchKey(const QString &typed)
{
    return sanitizeSearchText(typed.trimmed()).trimmed();
}

QString day(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString dayEnd(const QDate &d)
{
    return day(d) + QStringLiteral(" 23:59:59");
}

QString anyLike(const QStringList &fields, const QString &key, QVariantList &params)
{
    if (key.isEmpty())
        return QString();
    QStringList parts;
    for (const QString &field : fields) {
        parts << field + QStringLiteral(" like ?");
        params << QLatin1Char('%') + key + QLatin1Char('%');
    }
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString periodAndKey(const QString &dateColumn, const QDate &from, const QDate &to, const QStringList &fields,
                     const QString &key, QVariantList &params)
{
    params << day(from) << dayEnd(to);
    return QStringLiteral(" where %1>=? and %1<=?").arg(dateColumn) + anyLike(fields, key, params);
}

QString spreadInFull(const SpreadVoucher &v)
{
    return QStringLiteral("(coalesce(%1.%2_fkje,0)=0 and coalesce(%1.%2_je,0)<>0)").arg(v.alias, v.stem);
}

QString unlessSpread(const SpreadVoucher &v, const QString &value)
{
    return QStringLiteral("case when %1 then null else %2 end").arg(spreadInFull(v), value);
}

QString voucherNote(const SpreadVoucher &v)
{
    // The whole amount as the lists read money: "￥1,234.50".
    const QString whole = QStringLiteral("round(abs(%1.%2_je),2)").arg(v.alias, v.stem);
    const QString amount = QStringLiteral("case when %1.%2_je<0 then '-' else '' end||'￥'||printf('%,d',cast(%3 as integer))"
                                          "||substr(printf('%.2f',%3),-3)")
                               .arg(v.alias, v.stem, whole);
    // The documents it went to: its allocation rows, else the one document
    // it was taken for.
    const QString paid =
        QStringLiteral("(select count(distinct m.gl_djh) from jxc_fkmx m where m.fk_sn=%1.%2)").arg(v.alias, v.number);
    const QString numbers =
        QStringLiteral("replace((select group_concat(distinct m.gl_djh) from jxc_fkmx m where m.fk_sn=%1.%2),',','、')")
            .arg(v.alias, v.number);
    // The numbers name their kind ("XS…", "CJ…"), so the note says no more
    // than fits the list's note column at 1024x768.
    const QString where = QStringLiteral("case when %1 between 1 and 2 then %3 when %1>2 then %1||'张%2' "
                                         "when coalesce(%4.gl_djh,'')<>'' then %4.gl_djh else '' end")
                              .arg(paid, v.documents, numbers, v.alias);
    const QString note = QStringLiteral("coalesce(%1.%2_note,'')").arg(v.alias, v.stem);
    // The voucher's own note says the same of its documents; it stays only
    // where the documents are not known.
    return QStringLiteral("case when %1 then case when %4<>'' then %3||'已核销到'||%4 "
                          "else '%2'||%3||case when %5<>'' then '；'||%5 else '' end end else %6.%7_note end")
        .arg(spreadInFull(v), v.verb, amount, where, note, v.alias, v.stem);
}

}
