#include "accounts/documentprint.h"

#include "accounts/partyledger.h"
#include "core/datamodule.h"
#include "core/settings.h"
#include "core/params.h"
#include "core/textutil.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "purchasing/purchasequery.h"
#include "sales/salesprints.h"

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

// Reads one row and hands each column's text to the variable of the same
// position; a missing row leaves every variable empty, as the template
// then shows its own text with blank fields. Returns the row's values.
QStringList readRow(Content &c, const QString &sql, const QVariantList &params, const QStringList &names,
                    bool *exists = nullptr)
{
    QSqlQuery q = dm().openSelect(sql, params);
    const bool found = q.next();
    if (exists)
        *exists = found;
    QStringList values;
    for (int i = 0; i < q.record().count(); ++i)
        values << (found && !q.value(i).isNull() ? q.value(i).toString() : QString());
    q.finish();
    for (int i = 0; i < names.size(); ++i)
        if (!names.at(i).isEmpty())
            c.variables[names.at(i)] = values.value(i);
    return values;
}

QString money(const QString &stored)
{
    return stored.isEmpty() ? QString() : Money::fromString(stored).toFixed(2);
}

void setVariables(Content &c, const QMap<QString, QString> &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        c.variables[it.key()] = it.value();
}

void setCompany(Content &c)
{
    const QMap<QString, QString> company = companyReportVariables();
    for (const char *k : {"comName", "comTele", "comAddress"})
        c.variables[QString::fromLatin1(k)] = company.value(QString::fromLatin1(k));
}

// Who a customer document prints for. The accounts windows print the
// customer record; the document query prints the sale's member figures.
enum class Party { Customer, Member };

// The header values every goods document prints, read from columns 0 to 5
// (warehouse, date, note, handler, payable, paid); `sign` turns a return's
// stored negative amounts positive.
void headerVariables(QMap<QString, QString> &v, const QSqlQuery &q, const Money &sign)
{
    v[QStringLiteral("ckName")] = q.value(0).toString();
    v[QStringLiteral("jhDate")] = q.value(1).toString();
    v[QStringLiteral("Note")] = q.value(2).toString();
    v[QStringLiteral("uName")] = q.value(3).toString();
    v.insert(PurchaseQuery::amountVariables(Money::fromVariant(q.value(4)) * sign, Money::fromVariant(q.value(5)) * sign));
}

// The values every voucher prints, read from columns 1 to 4 (operator,
// handler, method, note).
void voucherRowVariables(QMap<QString, QString> &v, const QStringList &row, const QString &number)
{
    v[QStringLiteral("aname")] = row.value(1);
    v[QStringLiteral("uname")] = row.value(2);
    v[QStringLiteral("djh")] = number;
    v[QStringLiteral("kpDate")] = printDay();
    v[QStringLiteral("fkfs")] = row.value(3);
    v[QStringLiteral("pnote")] = row.value(4);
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
    setVariables(c, PurchaseQuery::supplierVariables(q.value(6).toString()));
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
    bool found = false;
    const QStringList r = readRow(c,
                                  QStringLiteral("select a.ghs_sn,a.a_name,c.u_name,a.gf_fkfs,a.gf_note,a.gf_fkje from jxc_ghsfk a "
                                                 "left join jxc_user c on a.u_sn=c.u_sn where a.gf_sn=? order by a.id limit 1"),
                                  {number}, {}, &found);
    if (!found)
        return false;
    auto &v = c.variables;
    const QMap<QString, QString> supplier = PurchaseQuery::supplierVariables(r.value(0));
    for (const char *k : {"ghsName", "ghsTele", "ghsAddress"})
        v[QString::fromLatin1(k)] = supplier.value(QString::fromLatin1(k));
    v[QStringLiteral("bTitle")] = currentSettings().company.shortName + QStringLiteral("付款单");
    voucherRowVariables(v, r, number);
    // As the document list shows a voucher: its unallocated amount when positive.
    const Money unallocated = Money::fromString(r.value(5));
    setVariables(c, voucherAmountVariables(unallocated.isNegative() ? Money() : unallocated));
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

// The member a sale was made to, with the figures the sales templates show.
void memberVariables(Content &c, const QString &memberSn, bool sale)
{
    QStringList names = {QStringLiteral("hybh"), QStringLiteral("hyname"), QString(), QString()};
    if (sale)
        names << QStringLiteral("hyjf") << QStringLiteral("hytele");
    const QStringList m = readRow(
        c, QStringLiteral("select hy_bh,hy_name,hy_zje,hy_zhje,hy_jf,hy_tele from jxc_hyxx where hy_sn=?"), {memberSn}, names);
    c.variables[QStringLiteral("hyzje")] = money(m.value(2));
    c.variables[QStringLiteral("hyzhje")] = money(m.value(3));
}

// A sale or customer return: header, party and lines. Its amounts are
// those every print of the document states (a return's positive). Sale
// lines at a discount rate of 0 are left out. The accounts windows refuse
// a vanished document; the query prints one with blank fields.
bool saleDocument(Content &c, const QString &number, bool sale, Party party)
{
    const QString header =
        sale ? QStringLiteral("select b.ck_name,a.ls_xsrq,a.ls_note,c.u_name,a.kh_sn from jxc_lsxsd a ")
             : QStringLiteral("select b.ck_name,a.th_xsrq,a.th_note,c.u_name,a.kh_sn from jxc_xsthd a ");
    bool found = false;
    const QStringList h = readRow(c,
                                  header + QStringLiteral("left join jxc_ckxx b on a.ck_sn=b.ck_sn "
                                                          "left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=?"),
                                  {number}, {}, &found);
    if (!found && party == Party::Customer)
        return false;
    auto &v = c.variables;
    v[QStringLiteral("ckName")] = h.value(0);
    v[QStringLiteral("jhDate")] = h.value(1);
    v[QStringLiteral("Note")] = h.value(2);
    v[QStringLiteral("uName")] = h.value(3);
    if (party == Party::Customer)
        customerVariables(v, h.value(4), true);
    else
        memberVariables(c, h.value(4), sale);
    if (found) {
        Sales::SalePrintValues amounts;
        Sales::SalesPrints::takeHeader(sale ? Sales::SalesPrints::saleHeader(number)
                                            : Sales::SalesPrints::returnHeader(number),
                                       amounts);
        const Sales::SalesPrints::Amounts a = Sales::SalesPrints::amounts(amounts.due, amounts.paid, amounts.stored);
        setVariables(c, a.variables);
        if (a.storedPart)
            c.sections << QStringLiteral("storedpart");
    }
    v[QStringLiteral("djh")] = number;
    c.templateName = sale ? QStringLiteral("spxs") : QStringLiteral("xsth");
    readLines(c,
              sale ? QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,a.ls_dj*a.ls_dzl as sj,b.g_sptm "
                                    "from jxc_lsxssp a,jxc_goods b where a.ls_dzl>0 and a.g_sn=b.g_sn and a.gl_djh=? "
                                    "order by a.id")
                   : QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,a.th_dj*a.th_dzl as sj,b.g_sptm "
                                    "from jxc_xsthsp a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id"),
              number);
    return true;
}

// A receipt voucher. The accounts windows print, unless the caller's row
// says otherwise, the amount still unallocated when the voucher has a whole
// amount (as the document list shows it), and refuse a vanished voucher;
// the query prints the amount as entered, and a vanished one blank.
bool receiptVoucher(Content &c, const QString &number, Party party)
{
    bool found = false;
    const QStringList r = readRow(c,
                                  QStringLiteral("select a.kh_sn,a.a_name,c.u_name,a.kf_fkfs,a.kf_note,a.kf_fkje,a.kf_je,"
                                                 "coalesce(a.hy_sn,'') from jxc_khfk a left join jxc_user c on a.u_sn=c.u_sn "
                                                 "where a.kf_sn=? order by a.id limit 1"),
                                  {number}, {}, &found);
    if (!found && party == Party::Customer)
        return false;
    auto &v = c.variables;
    const QStringList partyNames = {QStringLiteral("khName"), QStringLiteral("khTele"), QStringLiteral("khAddress")};
    // A voucher naming a member (hy_sn) is that member's, never the
    // customer's that shares its code.
    if (!r.value(7).isEmpty())
        readRow(c, QStringLiteral("select hy_name,hy_tele,'' from jxc_hyxx where hy_sn=?"), {r.value(7)}, partyNames);
    else if (party == Party::Customer)
        customerVariables(v, r.value(0), false);
    else
        readRow(c, QStringLiteral("select kh_name,kh_tele,kh_address from jxc_khxx where kh_sn=?"), {r.value(0)}, partyNames);
    v[QStringLiteral("bTitle")] = currentSettings().company.shortName + QStringLiteral("收款单");
    voucherRowVariables(v, r, number);
    const Money whole = Money::fromString(r.value(6));
    Money amount = whole;
    if (party == Party::Customer)
        amount = whole != Money() ? Money::fromString(r.value(5)) : Money();
    setVariables(c, voucherAmountVariables(amount));
    c.templateName = QStringLiteral("khsk");
    return true;
}

void transfer(Content &c, const QString &number)
{
    readRow(c,
            QStringLiteral("select b.ck_name,d.ck_name,c.u_name,a.db_dbrq from jxc_kcdbd a "
                           "left join jxc_ckxx b on a.ck_out=b.ck_sn left join jxc_ckxx d on a.ck_in=d.ck_sn "
                           "left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=?"),
            {number}, {QStringLiteral("ckOut"), QStringLiteral("ckIn"), QStringLiteral("uName"), QStringLiteral("jhDate")});
    c.variables[QStringLiteral("gl_djh")] = number;
    // The value at today's retail prices, as the transfer's own print shows it.
    const QStringList total = readRow(
        c, QStringLiteral("select sum(a.db_sl*b.g_sj) from jxc_dbsp a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=?"),
        {number}, {});
    c.variables[QStringLiteral("yf")] = capitals(Money::fromString(total.value(0)));
    appendLines(c,
                QStringLiteral("select b.*,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_sj,b.db_sl*a.g_sj as zje "
                               "from jxc_goods a,jxc_dbsp b where a.g_sn=b.g_sn and b.gl_djh=? order by b.id"),
                number);
}

void lossOrOverflow(Content &c, const QString &number, bool loss)
{
    c.variables[QStringLiteral("title")] = loss ? QStringLiteral("商品报损单") : QStringLiteral("商品报溢单");
    c.variables[QStringLiteral("gl_djh")] = number;
    // Table and column names are constants of the two kinds.
    const QString p = loss ? QStringLiteral("bs") : QStringLiteral("by");
    const QString header = loss ? QStringLiteral("jxc_bsd") : QStringLiteral("jxc_byd");
    const QString lines = loss ? QStringLiteral("jxc_bssp") : QStringLiteral("jxc_bysp");
    readRow(c,
            QStringLiteral("select a.%1_%1rq,a.a_name,b.ck_name,c.u_name,a.%1_note from %2 a "
                           "left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=?")
                .arg(p, header),
            {number},
            {QStringLiteral("jhDate"), QStringLiteral("aName"), QStringLiteral("ckName"), QStringLiteral("uName"),
             QStringLiteral("dNote")});
    appendLines(c,
                QStringLiteral("select a.%1_sl as sl,a.%1_dj as dj,a.%1_zje as zje,a.%1_note as dnote,a.gl_djh,b.g_name,"
                               "b.dw_name,b.gg_name,b.color_name,a.g_sn from %2 a,jxc_goods b "
                               "where a.g_sn=b.g_sn and a.gl_djh=? order by a.id")
                    .arg(p, lines),
                number);
}

// A split or bundle: the header with the goods it takes apart or puts
// together, and its lines with the warehouse of each. Both kinds print
// under the same variable names.
void splitOrBundle(Content &c, const QString &number, bool bundle)
{
    // Table and column names are constants of the two kinds.
    const QString p = bundle ? QStringLiteral("kb") : QStringLiteral("cf");
    const QString header = bundle ? QStringLiteral("jxc_kbd") : QStringLiteral("jxc_cfd");
    const QString lines = bundle ? QStringLiteral("jxc_kbsp") : QStringLiteral("jxc_cfsp");
    appendLines(c,
                QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,c.ck_name from %1 a "
                               "join jxc_goods b on a.g_sn=b.g_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn "
                               "where a.gl_djh=? order by a.id")
                    .arg(lines),
                number);
    const QStringList h = readRow(
        c,
        QStringLiteral("select a.gl_djh,a.%1_%1rq,a.a_name,c.ck_name,d.u_name,b.g_name,a.g_sn,b.dw_name,b.gg_name,"
                       "b.color_name,a.%1_note,a.%1_cbj,a.%1_sl from %2 a join jxc_goods b on a.g_sn=b.g_sn "
                       "left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_user d on a.u_sn=d.u_sn where a.gl_djh=?")
            .arg(p, header),
        {number},
        {QStringLiteral("gl_djh"), QStringLiteral("jhDate"), QStringLiteral("aName"), QStringLiteral("ckName"),
         QStringLiteral("uName"), QStringLiteral("gName"), QStringLiteral("gSn"), QStringLiteral("dwName"),
         QStringLiteral("ggName"), QStringLiteral("colorName"), QStringLiteral("cfNote")});
    const Money cost = Money::fromString(h.value(11));
    const Money qty = Money::fromString(h.value(12));
    c.variables[QStringLiteral("cfCbj")] = cost.toFixed(2);
    c.variables[QStringLiteral("cfSl")] = qty.toString();
    // The header's own value, not the sum of its lines, and never cut to a
    // whole number: a split of 3 at 2.50 is worth 7.50.
    c.variables[QStringLiteral("cfZje")] = (qty * cost).toFixed(2);
    c.variables[QStringLiteral("comName")] = currentSettings().company.name;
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
        found = saleDocument(c, number, true, Party::Customer);
        break;
    case PartyLedger::DocKind::SaleReturn:
        found = saleDocument(c, number, false, Party::Customer);
        break;
    case PartyLedger::DocKind::ReceiptVoucher:
        found = receiptVoucher(c, number, Party::Customer);
        break;
    case PartyLedger::DocKind::Other:
        break;
    }
    if (!found)
        return {};
    setCompany(c);
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        if (it.key() == QLatin1String("amount")) {
            setVariables(c, voucherAmountVariables(Money::fromString(it.value())));
        } else {
            c.variables[it.key()] = it.value();
        }
    }
    return c;
}

QString reprintTemplate(const QString &number)
{
    static const QMap<QString, QString> templates = {
        {QStringLiteral("XS"), QStringLiteral("spxs")},  {QStringLiteral("XT"), QStringLiteral("xsth")},
        {QStringLiteral("KF"), QStringLiteral("khsk")},  {QStringLiteral("CJ"), QStringLiteral("cgjh")},
        {QStringLiteral("CT"), QStringLiteral("cgth")},  {QStringLiteral("GF"), QStringLiteral("ghsfukuan")},
        {QStringLiteral("DB"), QStringLiteral("kcdbd")}, {QStringLiteral("BS"), QStringLiteral("bsby")},
        {QStringLiteral("BY"), QStringLiteral("bsby")},  {QStringLiteral("CF"), QStringLiteral("cfd")},
        {QStringLiteral("KB"), QStringLiteral("kbd")},
    };
    return templates.value(number.left(2).toUpper());
}

namespace {

Content readReprint(const QString &number)
{
    const QString name = reprintTemplate(number);
    if (name.isEmpty())
        return {};
    const QString prefix = number.left(2).toUpper();
    Content c;
    if (prefix == QLatin1String("CJ") || prefix == QLatin1String("CT") || prefix == QLatin1String("GF")) {
        c = content(number);
        if (c.isEmpty())
            return {};
        if (prefix == QLatin1String("CT")) {
            // Stored negated; printed as stored, so with the leading "负".
            const QStringList a = readRow(c, QStringLiteral("select th_yfje,th_sfje from jxc_thd where gl_djh=?"), {number}, {});
            setVariables(c, PurchaseQuery::amountVariables(Money::fromString(a.value(0)), Money::fromString(a.value(1))));
        } else if (prefix == QLatin1String("GF")) {
            const QStringList a =
                readRow(c, QStringLiteral("select gf_je from jxc_ghsfk where gf_sn=? order by id limit 1"), {number}, {});
            setVariables(c, voucherAmountVariables(Money::fromString(a.value(0))));
        }
        return c;
    }
    c.templateName = name;
    if (prefix == QLatin1String("XS") || prefix == QLatin1String("XT")) {
        setCompany(c);
        saleDocument(c, number, prefix == QLatin1String("XS"), Party::Member);
    } else if (prefix == QLatin1String("KF")) {
        setCompany(c);
        receiptVoucher(c, number, Party::Member);
    } else if (prefix == QLatin1String("DB")) {
        transfer(c, number);
    } else if (prefix == QLatin1String("CF") || prefix == QLatin1String("KB")) {
        splitOrBundle(c, number, prefix == QLatin1String("KB"));
    } else {
        lossOrOverflow(c, number, prefix == QLatin1String("BS"));
    }
    return c;
}

} // namespace

Content reprint(const QString &number, const QMap<QString, QString> &overrides)
{
    Content c = readReprint(number);
    if (!c.isEmpty())
        setVariables(c, overrides);
    return c;
}

}
