#include "documents/spreadvoucher.h"

namespace Documents {

SpreadVoucher SpreadVoucher::supplierPayment(const QString &alias)
{
    return {alias, QStringLiteral("gf"), QStringLiteral("gf_sn"), QStringLiteral("付款"), QStringLiteral("进货单")};
}

SpreadVoucher SpreadVoucher::customerReceipt(const QString &alias)
{
    return {alias, QStringLiteral("kf"), QStringLiteral("kf_sn"), QStringLiteral("收款"), QStringLiteral("销售单")};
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

QString returnedMoney(const SpreadVoucher &v)
{
    return unlessSpread(v, QStringLiteral("case when %1.%2_fkje<0 then -%1.%2_fkje else 0 end").arg(v.alias, v.stem));
}

QString paidMoney(const SpreadVoucher &v)
{
    return unlessSpread(v, QStringLiteral("case when %1.%2_fkje>0 then %1.%2_fkje else 0 end").arg(v.alias, v.stem));
}

}
