#include "accounts/documentprint.h"

#include "accounts/partyledger.h"
#include "core/datamodule.h"
#include "core/globals.h"
#include "core/params.h"
#include "core/textutil.h"
#include "purchasing/purchasequery.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace DocumentPrint {

namespace {

QString capitals(const Money &m)
{
    return amountInCapitals(m.toFixed(2));
}

void readLines(Content &c, const QString &sql, const QString &number)
{
    QSqlQuery q = dm().openSelect(sql, {number});
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        c.lineFields << rec.fieldName(i);
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < rec.count(); ++i) {
            const QVariant v = q.value(i);
            row << (v.isNull() ? QString() : v.toString());
        }
        c.lines << row;
    }
}

// Receipt or return: header, supplier and lines. Returns store their
// amounts negated; the print says what was due and refunded, so positive.
bool goodsDocument(Content &c, const QString &number, bool receipt)
{
    const QString header =
        receipt ? QStringLiteral("select b.ck_name,a.j_jhrq,a.j_note,c.u_name,a.j_yfje,a.j_sfje,a.ghs_sn,a.a_name from jxc_jhd a "
                                 "left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user c on a.u_sn=c.u_sn where a.j_sn=?")
                : QStringLiteral("select b.ck_name,a.th_thrq,a.th_note,c.u_name,a.th_yfje,a.th_sfje,a.ghs_sn,a.a_name from jxc_thd a "
                                 "left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=?");
    QSqlQuery q = dm().openSelect(header, {number});
    if (!q.next())
        return false;
    const Money sign = Money::fromInt(receipt ? 1 : -1);
    auto &v = c.variables;
    const QMap<QString, QString> supplier = PurchaseQuery::supplierVariables(q.value(6).toString());
    for (auto it = supplier.begin(); it != supplier.end(); ++it)
        v[it.key()] = it.value();
    v[QStringLiteral("ckName")] = q.value(0).toString();
    v[QStringLiteral("jhDate")] = q.value(1).toString();
    v[QStringLiteral("Note")] = q.value(2).toString();
    v[QStringLiteral("uName")] = q.value(3).toString();
    v[QStringLiteral("yf")] = capitals(Money::fromVariant(q.value(4)) * sign);
    v[QStringLiteral("sf")] = capitals(Money::fromVariant(q.value(5)) * sign);
    v[receipt ? QStringLiteral("j_sn") : QStringLiteral("gl_djh")] = number;
    v[receipt ? QStringLiteral("a_name") : QStringLiteral("aName")] = q.value(7).toString();
    q.finish();
    c.templateName = receipt ? QStringLiteral("cgjh") : QStringLiteral("cgth");
    readLines(c,
              receipt ? QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sptm from jxc_jhsp a,"
                                       "jxc_goods b where a.g_sn=b.g_sn and a.g_sn<>'' and a.j_sn=? order by a.id")
                      : QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sptm from jxc_thsp a,"
                                       "jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id"),
              number);
    return true;
}

bool voucher(Content &c, const QString &number)
{
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select a.ghs_sn,a.a_name,c.u_name,a.gf_fkfs,a.gf_note,a.gf_fkje from jxc_ghsfk a "
                       "left join jxc_user c on a.u_sn=c.u_sn where a.gf_sn=? order by a.id limit 1"),
        {number});
    if (!q.next())
        return false;
    auto &v = c.variables;
    const QMap<QString, QString> supplier = PurchaseQuery::supplierVariables(q.value(0).toString());
    for (const char *k : {"ghsName", "ghsTele", "ghsAddress"})
        v[QString::fromLatin1(k)] = supplier.value(QString::fromLatin1(k));
    v[QStringLiteral("bTitle")] = gCompanyShortName + QStringLiteral("付款单");
    v[QStringLiteral("aname")] = q.value(1).toString();
    v[QStringLiteral("uname")] = q.value(2).toString();
    v[QStringLiteral("djh")] = number;
    v[QStringLiteral("fkfs")] = q.value(3).toString();
    v[QStringLiteral("pnote")] = q.value(4).toString();
    // As the document list shows a voucher: its unallocated amount when positive.
    const Money unallocated = Money::fromVariant(q.value(5));
    const QMap<QString, QString> amount = voucherAmountVariables(unallocated.isNegative() ? Money() : unallocated);
    for (auto it = amount.begin(); it != amount.end(); ++it)
        v[it.key()] = it.value();
    c.templateName = QStringLiteral("ghsfukuan");
    return true;
}

} // namespace

QMap<QString, QString> voucherAmountVariables(const Money &amount)
{
    QMap<QString, QString> v = voucherDigits(amount);
    v[QStringLiteral("sf")] = capitals(amount);
    return v;
}

Content content(const QString &number, const QMap<QString, QString> &overrides)
{
    Content c;
    bool found = false;
    switch (PartyLedger::kindOf(number)) {
    case PartyLedger::DocKind::Receipt:
        found = goodsDocument(c, number, true);
        break;
    case PartyLedger::DocKind::Return:
        found = goodsDocument(c, number, false);
        break;
    case PartyLedger::DocKind::Voucher:
        found = voucher(c, number);
        break;
    case PartyLedger::DocKind::Other:
        break;
    }
    if (!found)
        return {};
    const QMap<QString, QString> company = companyReportVariables();
    for (const char *k : {"comName", "comTele", "comAddress"})
        c.variables[QString::fromLatin1(k)] = company.value(QString::fromLatin1(k));
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        if (it.key() == QLatin1String("amount")) {
            const QMap<QString, QString> amount = voucherAmountVariables(Money::fromString(it.value()));
            for (auto a = amount.begin(); a != amount.end(); ++a)
                c.variables[a.key()] = a.value();
        } else {
            c.variables[it.key()] = it.value();
        }
    }
    return c;
}

}
