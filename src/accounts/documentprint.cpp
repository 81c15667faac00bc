#include "accounts/documentprint.h"

#include "accounts/partyledger.h"
#include "core/datamodule.h"
#include "core/globals.h"
#include "core/params.h"
#include "core/textutil.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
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

// The header values every goods document prints, read from columns 0 to 5
// (warehouse, date, note, handler, payable, paid); `sign` turns a return's
// stored negative amounts positive.
void headerVariables(QMap<QString, QString> &v, const QSqlQuery &q, const Money &sign)
{
    v[QStringLiteral("ckName")] = q.value(0).toString();
    v[QStringLiteral("jhDate")] = q.value(1).toString();
    v[QStringLiteral("Note")] = q.value(2).toString();
    v[QStringLiteral("uName")] = q.value(3).toString();
    v[QStringLiteral("yf")] = capitals(Money::fromVariant(q.value(4)) * sign);
    v[QStringLiteral("sf")] = capitals(Money::fromVariant(q.value(5)) * sign);
}

// The values every voucher prints, read from columns 1 to 4 (operator,
// handler, method, note).
void voucherRowVariables(QMap<QString, QString> &v, const QSqlQuery &q, const QString &number)
{
    v[QStringLiteral("aname")] = q.value(1).toString();
    v[QStringLiteral("uname")] = q.value(2).toString();
    v[QStringLiteral("djh")] = number;
    v[QStringLiteral("kpDate")] = printDay();
    v[QStringLiteral("fkfs")] = q.value(3).toString();
    v[QStringLiteral("pnote")] = q.value(4).toString();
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
    headerVariables(v, q, sign);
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
    voucherRowVariables(v, q, number);
    // As the document list shows a voucher: its unallocated amount when positive.
    const Money unallocated = Money::fromVariant(q.value(5));
    const QMap<QString, QString> amount = voucherAmountVariables(unallocated.isNegative() ? Money() : unallocated);
    for (auto it = amount.begin(); it != amount.end(); ++it)
        v[it.key()] = it.value();
    c.templateName = QStringLiteral("ghsfukuan");
    return true;
}

// The customer's name, telephone and address under the names the customer
// prints use, and under the member names the shipped sales templates read.
void customerVariables(QMap<QString, QString> &v, const QString &customerSn, bool withContact)
{
    // A sale's code is a member's: the customer record of it, else the member.
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select kh_name,kh_tele,kh_address,kh_lxr from (select kh_name,kh_tele,kh_address,kh_lxr,0 as o "
                       "from jxc_khxx where kh_sn=? union all select hy_name,hy_tele,'','',1 from jxc_hyxx where hy_sn=?) "
                       "order by o limit 1"),
        {customerSn, customerSn});
    const bool found = q.next();
    auto at = [&](int i) { return found ? q.value(i).toString() : QString(); };
    v[QStringLiteral("khName")] = at(0);
    v[QStringLiteral("khTele")] = at(1);
    v[QStringLiteral("khAddress")] = at(2);
    if (withContact) {
        v[QStringLiteral("khLxr")] = at(3);
        v[QStringLiteral("hybh")] = customerSn;
        v[QStringLiteral("hyname")] = at(0);
        v[QStringLiteral("hytele")] = at(1);
    }
}

// A sale or customer return: header, customer and lines. Returns are stored
// negated; their print says what was due and refunded, so positive. Sale
// lines at a discount rate of 0 are left out.
bool saleDocument(Content &c, const QString &number, bool sale)
{
    const QString header =
        sale ? QStringLiteral("select b.ck_name,a.ls_xsrq,a.ls_note,c.u_name,round(coalesce(a.ls_yfje,0)+coalesce(a.ls_yhje,0),4),"
                              "a.ls_sfje,a.kh_sn from jxc_lsxsd a left join jxc_ckxx b on a.ck_sn=b.ck_sn "
                              "left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=?")
             : QStringLiteral("select b.ck_name,a.th_xsrq,a.th_note,c.u_name,a.th_yfje,a.th_sfje,a.kh_sn from jxc_xsthd a "
                              "left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=?");
    QSqlQuery q = dm().openSelect(header, {number});
    if (!q.next())
        return false;
    const Money sign = Money::fromInt(sale ? 1 : -1);
    auto &v = c.variables;
    customerVariables(v, q.value(6).toString(), true);
    headerVariables(v, q, sign);
    v[QStringLiteral("djh")] = number;
    q.finish();
    c.templateName = sale ? QStringLiteral("spxs") : QStringLiteral("xsth");
    readLines(c,
              sale ? QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,a.ls_dj*a.ls_dzl as sj,b.g_sptm "
                                    "from jxc_lsxssp a,jxc_goods b where a.ls_dzl>0 and a.g_sn=b.g_sn and a.gl_djh=? "
                                    "order by a.id")
                   : QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sptm from jxc_xsthsp a,"
                                    "jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id"),
              number);
    return true;
}

// A receipt voucher prints, unless the caller's row says otherwise, the
// amount still unallocated when the voucher has a whole amount (as the
// document list shows it).
bool receiptVoucher(Content &c, const QString &number)
{
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select a.kh_sn,a.a_name,c.u_name,a.kf_fkfs,a.kf_note,a.kf_fkje,a.kf_je from jxc_khfk a "
                       "left join jxc_user c on a.u_sn=c.u_sn where a.kf_sn=? order by a.id limit 1"),
        {number});
    if (!q.next())
        return false;
    auto &v = c.variables;
    customerVariables(v, q.value(0).toString(), false);
    v[QStringLiteral("bTitle")] = gCompanyShortName + QStringLiteral("收款单");
    voucherRowVariables(v, q, number);
    const bool whole = Money::fromVariant(q.value(6)) != Money();
    const QMap<QString, QString> amount = voucherAmountVariables(whole ? Money::fromVariant(q.value(5)) : Money());
    for (auto it = amount.begin(); it != amount.end(); ++it)
        v[it.key()] = it.value();
    c.templateName = QStringLiteral("khsk");
    return true;
}

} // namespace

void appendLines(Content &c, const QString &sql, const QString &number)
{
    readLines(c, sql, number);
}

QString printDay()
{
    return Clock::today().toString(DisplayFormat::DayFormat);
}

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
    case PartyLedger::DocKind::Sale:
        found = saleDocument(c, number, true);
        break;
    case PartyLedger::DocKind::SaleReturn:
        found = saleDocument(c, number, false);
        break;
    case PartyLedger::DocKind::ReceiptVoucher:
        found = receiptVoucher(c, number);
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
