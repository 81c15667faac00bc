/*
 * Fills a Content, that is the template name, header variables and line rows of a print, from the
 * saved data of one document. The first two letters of the number choose both the template and the
 * reader: purchases, vouchers, sales, transfers, losses and overflows, splits and bundles. The
 * readers work on one Content, and a variable set later replaces an earlier one of the same name,
 * so the order of the calls matters. The two entry points for a saved number differ in what they
 * return when the document is gone.
 */
#include "accounts/documentprint.h"

#include "accounts/partyledger.h"
#include "accounts/partypayment.h"
#include "core/datamodule.h"
#include "core/settings.h"
#include "core/params.h"
#include "core/textutil.h"
#include "purchasing/purchaselookups.h"
#include "purchasing/purchasequery.h"
#include "core/querymodel.h"
#include "sales/salesprints.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace DocumentPrint {

namespace {

QString capitals(const Money &m)
{
    return amountInCapitals(m.toFixed(2));
}

// Appends the field names and then the rows as text, each cell at the position of its field.
// Nothing is cleared first, so a second call on the same Content would list the field names twice.
void takeLines(Content &c, const QueryResult &lines)
{
    for (int col = 0; col < lines.columnCount(); ++col)
        c.lineFields << lines.fields.at(col);
    for (int r = 0; r < lines.rowCount(); ++r) {
        QStringList row;
        for (int col = 0; col < lines.columnCount(); ++col) {
            // A null becomes empty text instead of being skipped, so the row keeps one cell per
            // field and later cells do not shift.
            const QVariant v = lines.value(r, col);
            row << (v.isNull() ? QString() : v.toString());
        }
        c.lines << row;
    }
}

void readLines(Content &c, const QString &sql, const QString &number)
{
    takeLines(c, dm().read(sql, {number}));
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
    // The record describes the columns even when no row came, so the list holds one text per
    // column either way and callers can index it without asking whether the row exists.
    QStringList values;
    for (int i = 0; i < q.record().count(); ++i)
        values << (found && !q.value(i).isNull() ? q.value(i).toString() : QString());
    q.finish();
    // There may be fewer names than columns: what lies past the last name reaches only the caller
    // through the returned list, and an empty name skips its column.
    for (int i = 0; i < names.size(); ++i)
        if (!names.at(i).isEmpty())
            c.variables[names.at(i)] = values.value(i);
    return values;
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

// Receipt or return: the one print of its window's query page
// (PurchaseQuery::documentVariables) and its lines.
bool goodsDocument(Content &c, const QString &number, bool receipt)
{
    const QMap<QString, QString> v = PurchaseQuery::documentVariables(
        receipt ? PurchaseQuery::Kind::Receipts : PurchaseQuery::Kind::Returns, number);
    // An empty map stands for a document that is not there; no variables or lines are added then.
    if (v.isEmpty())
        return false;
    setVariables(c, v);
    c.templateName = receipt ? QStringLiteral("cgjh") : QStringLiteral("cgth");
    QueryModel lines;
    if (receipt)
        PurchaseLookups::openReceiptPrintLines(lines, number);
    else
        PurchaseLookups::openReturnPrintLines(lines, number);
    lines.waitComplete();
    takeLines(c, lines.result());
    return true;
}

// A saved voucher, supplier's (GF) or customer's or member's (KF), through
// the filler the voucher window prints with before saving. A customer
// voucher naming a member (hy_sn) is that member's. A vanished voucher gives
// the template with blank fields.
bool savedVoucher(Content &c, const QString &number, bool supplier)
{
    // Both statements return nine columns in the same order, so one set of positions reads either.
    // The supplier one fills the two it has no use for, the member at 1 and the unallocated amount
    // at 7, with '' and 0.
    const QString sql = supplier
        ? QStringLiteral("select a.ghs_sn,'',a.a_name,c.u_name,a.gf_fkfs,a.gf_note,a.gf_je,0,a.gf_fkrq from jxc_ghsfk a "
                         "left join jxc_user c on a.u_sn=c.u_sn where a.gf_sn=? order by a.id limit 1")
        : QStringLiteral("select a.kh_sn,coalesce(a.hy_sn,''),a.a_name,c.u_name,a.kf_fkfs,a.kf_note,a.kf_je,"
                         "a.kf_fkje,a.kf_fkrq from jxc_khfk a left join jxc_user c on a.u_sn=c.u_sn where a.kf_sn=? "
                         "order by a.id limit 1");
    QSqlQuery q = dm().openSelect(sql, {number});
    VoucherFill f;
    f.party = supplier ? PartyPayment::Party::Supplier : PartyPayment::Party::Customer;
    f.number = number;
    if (!q.next()) {
        // The assignment replaces the whole Content, so whatever the caller had put in it is gone;
        // voucherPrint sets the template and the company values itself. With no party number in f,
        // the name, phone and address stay blank.
        c = voucherPrint(f);
        return false;
    }
    // Never null text to tell apart: the customer statement turns a null hy_sn into '' and the
    // supplier one always gives ''. Text here therefore means a member, whose number is then used
    // instead of the customer's.
    const QString memberSn = q.value(1).toString();
    f.party = supplier ? PartyPayment::Party::Supplier
                       : memberSn.isEmpty() ? PartyPayment::Party::Customer : PartyPayment::Party::Member;
    f.partySn = memberSn.isEmpty() ? q.value(0).toString() : memberSn;
    f.operatorName = q.value(2).toString();
    f.handlerName = q.value(3).toString();
    f.method = q.value(4).toString();
    f.note = q.value(5).toString();
    f.amount = Money::fromVariant(q.value(6));
    f.day = q.value(8).toString();
    // What a member's payment put on the card is its unallocated amount.
    if (f.party == PartyPayment::Party::Member)
        f.onCard = Money::fromVariant(q.value(7));
    q.finish();
    c = voucherPrint(f);
    return true;
}

// A sale or customer return: its one copy, as the sales windows print it
// (Sales::SalesPrints::copyOf). A vanished document gives the template with
// blank fields.
bool saleDocument(Content &c, const QString &number)
{
    const Sales::SalesPrints::Copy copy = Sales::SalesPrints::copyOf(number);
    c.templateName = copy.templateName;
    setVariables(c, copy.fill.variables);
    c.sections = copy.fill.sections;
    takeLines(c, copy.lines);
    // The variables, sections and lines are taken whether or not the header was found; the result
    // only lets the caller decide what to do with them.
    return copy.header.found;
}

// The warehouse table is joined twice, as b for ck_out and as d for ck_in. The left joins keep the
// header when a warehouse or user has no record; only that name is blank then.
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
    // The sum was read with no names, so it set no variable and is picked up here as the first
    // value, to be printed in words.
    c.variables[QStringLiteral("yf")] = capitals(Money::fromString(total.value(0)));
    appendLines(c,
                QStringLiteral("select b.*,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_sj,b.db_sl*a.g_sj as zje "
                               "from jxc_goods a,jxc_dbsp b where a.g_sn=b.g_sn and b.gl_djh=? order by b.id"),
                number);
}

// Both kinds fill the same variables and the same line fields (sl, dj, zje, dnote), so one
// template serves them and the title tells them apart. With p as "bs", a.%1_%1rq becomes
// a.bs_bsrq; the document number is bound as a parameter, not pasted into the text.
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
    // Thirteen columns but eleven names: cost and quantity, at positions 11 and 12, set no
    // variable here and are taken from h below. Adding a column before them means moving those
    // positions too. The goods are joined with an inner join, so a header without its goods record
    // reads as a missing row.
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

// The statement must have exactly one placeholder, which takes the number. Its columns become the
// line fields, so their names have to be those the template uses.
void appendLines(Content &c, const QString &sql, const QString &number)
{
    readLines(c, sql, number);
}

// Everything about the payment comes from f, and the statement looks up only the party's name,
// phone and address, so no voucher row has to exist yet. A member prints on the customer template
// under the same kh variables, with an empty address.
Content voucherPrint(const VoucherFill &f)
{
    using PartyPayment::Party;
    const bool supplier = f.party == Party::Supplier;
    Content c;
    c.templateName = supplier ? QStringLiteral("ghsfukuan") : QStringLiteral("khsk");
    setCompany(c);
    const QString p = supplier ? QStringLiteral("ghs") : QStringLiteral("kh");
    // A member's phone is hy_tele, or hy_mobile when that is null or empty: nullif turns '' into
    // null, and coalesce then moves on to the next value.
    const QString sql =
        f.party == Party::Member
            ? QStringLiteral("select hy_name,coalesce(nullif(hy_tele,''),hy_mobile),'' from jxc_hyxx where hy_sn=?")
        : supplier ? QStringLiteral("select ghs_name,ghs_tele,ghs_address from jxc_ghsxx where ghs_sn=?")
                   : QStringLiteral("select kh_name,kh_tele,kh_address from jxc_khxx where kh_sn=?");
    readRow(c, sql, {f.partySn}, {p + QStringLiteral("Name"), p + QStringLiteral("Tele"), p + QStringLiteral("Address")});
    auto &v = c.variables;
    v[QStringLiteral("bTitle")] =
        currentSettings().company.shortName + (supplier ? QStringLiteral("付款单") : QStringLiteral("收款单"));
    v[QStringLiteral("aname")] = f.operatorName;
    v[QStringLiteral("uname")] = f.handlerName;
    v[QStringLiteral("djh")] = f.number;
    // Ten characters are the length of a yyyy-MM-dd date, so a time behind it is dropped.
    v[QStringLiteral("kpDate")] = f.day.left(10);
    v[QStringLiteral("fkfs")] = f.method;
    v[QStringLiteral("pnote")] = f.note;
    // The amount put on the card is added behind the note, with a comma only when there is a note
    // to separate it from. An amount of zero or less adds nothing.
    if (f.party == Party::Member && f.onCard > Money())
        v[QStringLiteral("pnote")] += (f.note.isEmpty() ? QString() : QStringLiteral("，")) + QStringLiteral("存入储值卡")
                                      + f.onCard.toString() + QStringLiteral("元");
    setVariables(c, voucherAmountVariables(f.amount));
    return c;
}

// The digits and the words (sf) are made from the one amount, so they agree on the printed
// voucher.
QMap<QString, QString> voucherAmountVariables(const Money &amount)
{
    QMap<QString, QString> v = voucherDigits(amount);
    v[QStringLiteral("sf")] = capitals(amount);
    return v;
}

// The first two letters are compared in upper case, so "xs" and "XS" give the same template. A
// prefix outside the map gives an empty name, which readCopy takes as nothing to print.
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

// The one print of the document, whichever window asks for it; `found`
// says whether its header (or voucher row) stands.
Content readCopy(const QString &number, bool *found)
{
    *found = false;
    const QString name = reprintTemplate(number);
    if (name.isEmpty())
        return {};
    const QString prefix = number.left(2).toUpper();
    Content c;
    // Set before a reader runs, because goodsDocument returns without naming a template when it
    // finds nothing.
    c.templateName = name;
    if (prefix == QLatin1String("CJ") || prefix == QLatin1String("CT")) {
        *found = goodsDocument(c, number, prefix == QLatin1String("CJ"));
        // Called after the reader here, so the company values replace variables of the same name
        // from the document. The sales branch calls it first, and there the document's values win.
        setCompany(c);
    } else if (prefix == QLatin1String("GF") || prefix == QLatin1String("KF")) {
        setCompany(c);
        *found = savedVoucher(c, number, prefix == QLatin1String("GF"));
    } else if (prefix == QLatin1String("XS") || prefix == QLatin1String("XT")) {
        setCompany(c);
        *found = saleDocument(c, number);
    } else if (prefix == QLatin1String("DB")) {
        // transfer() does not report whether its header row was there, so found is set regardless;
        // the same holds for the two branches below.
        transfer(c, number);
        *found = true;
    } else if (prefix == QLatin1String("CF") || prefix == QLatin1String("KB")) {
        splitOrBundle(c, number, prefix == QLatin1String("KB"));
        *found = true;
    } else {
        // Only BS and BY get this far, since other prefixes either have a branch above or no
        // template. A prefix newly added to the template map needs its own branch, or it would be
        // read as an overflow.
        lossOrOverflow(c, number, prefix == QLatin1String("BS"));
        *found = true;
    }
    return c;
}

} // namespace

// Ignores whether the document was found: a vanished one still gives its template, with blank
// fields. Only a number of unknown prefix gives an empty Content.
Content reprint(const QString &number)
{
    bool found = false;
    return readCopy(number, &found);
}

// The stricter entry: a number of kind Other is turned away before any read, and a document
// reported as not found gives an empty Content instead of a blank form.
Content content(const QString &number)
{
    if (PartyLedger::kindOf(number) == PartyLedger::DocKind::Other)
        return {};
    bool found = false;
    Content c = readCopy(number, &found);
    return found ? c : Content();
}

}
