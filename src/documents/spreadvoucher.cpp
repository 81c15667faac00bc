#include "documents/spreadvoucher.h"

namespace Documents {

SpreadVoucher SpreadVoucher::supplierPayment(const QString &alias)
{
    return {alias, QStringLiteral("gf"), QStringLiteral("gf_sn"), QStringLiteral("付款"), QStringLiteral("进货单"), QString()};
}

SpreadVoucher SpreadVoucher::customerReceipt(const QString &alias)
{
    return {alias, QStringLiteral("kf"), QStringLiteral("kf_sn"), QStringLiteral("收款"), QStringLiteral("销售单"),
            QStringLiteral("hy_sn")};
}

QString spreadInFull(const SpreadVoucher &v)
{
    return QStringLiteral("(coalesce(%1.%2_fkje,0)=0 and coalesce(%1.%2_je,0)<>0)").arg(v.alias, v.stem);
}

QString unlessSpread(const SpreadVoucher &v, const QString &value)
{
    return QStringLiteral("case when %1 then null else %2 end").arg(spreadInFull(v), value);
}

namespace {

// An amount as the lists read money: "￥1,234.50".
QString yuanText(const QString &value)
{
    const QString whole = QStringLiteral("round(abs(%1),2)").arg(value);
    return QStringLiteral("case when %1<0 then '-' else '' end||'￥'||printf('%,d',cast(%2 as integer))"
                          "||substr(printf('%.2f',%2),-3)")
        .arg(value, whole);
}

}

QString voucherNote(const SpreadVoucher &v)
{
    const QString amount = yuanText(QStringLiteral("%1.%2_je").arg(v.alias, v.stem));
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
    const QString spread = QStringLiteral("case when %1 then case when %4<>'' then %3||'已核销到'||%4 "
                                          "else '%2'||%3||case when %5<>'' then '；'||%5 else '' end end ")
                               .arg(spreadInFull(v), v.verb, amount, where, note);
    if (v.member.isEmpty())
        return spread + QStringLiteral("else %1.%2_note end").arg(v.alias, v.stem);
    // A member's payment: what it settled, and what it put on the card.
    const QString settled = yuanText(QStringLiteral("(coalesce(%1.%2_je,0)-coalesce(%1.%2_fkje,0))").arg(v.alias, v.stem));
    const QString onCard = yuanText(QStringLiteral("coalesce(%1.%2_fkje,0)").arg(v.alias, v.stem));
    // One whose money all went onto the card says so, before its own note.
    return spread
           + QStringLiteral("when coalesce(%1.%2,'')<>'' and %3>0 then %4||'已核销到'||%5||'，'||%6||'存入储值卡' "
                            "when coalesce(%1.%2,'')<>'' and coalesce(%1.%7_fkje,0)>0 then %6||'存入储值卡'||"
                            "case when %8<>'' then '；'||%8 else '' end "
                            "else %1.%7_note end")
                 .arg(v.alias, v.member, paid, settled, where, onCard, v.stem, note);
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
