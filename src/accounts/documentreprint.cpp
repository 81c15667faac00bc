/*
 * Rebuilds the printable content of a saved document from its number alone. The first two letters
 * pick the template, and reprint passes the number to the filler for that kind. A filler reads its
 * header rows through readRow, which puts columns into the content's variables by position, and
 * the goods kinds then add their rows with appendLines. Purchases, purchase returns and supplier
 * vouchers are filled by content() first, and the latter two get their amounts set afterwards. The
 * fillers share no state beyond the Content they are given.
 */
#include "accounts/documentprint.h"

#include "core/datamodule.h"
#include "core/globals.h"
#include "core/params.h"
#include "core/textutil.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace DocumentPrint {

namespace {

// Fixes the amount at two decimals before it is worded, so 12.5 is handed over as "12.50".
QString capitals(const Money &m)
{
    return amountInCapitals(m.toFixed(2));
}

// A key the shop's variables lack is still set, to an empty text, so the template finds all three
// names.
void setCompany(Content &c)
{
    const QMap<QString, QString> company = companyReportVariables();
    for (const char *k : {"comName", "comTele", "comAddress"})
        c.variables[QString::fromLatin1(k)] = company.value(QString::fromLatin1(k));
}

// Reads one row and hands each column's text to the variable of the same
// position; a missing row leaves every variable empty, as the template
// then shows its own text with blank fields. Returns the row's values.
QStringList readRow(Content &c, const QString &sql, const QVariantList &params, const QStringList &names)
{
    QSqlQuery q = dm().openSelect(sql, params);
    const bool found = q.next();
    QStringList values;
    // The column count comes from the statement, not from a row, so a missing row still yields one
    // empty text per column and callers can index the result. Null columns become empty texts too.
    for (int i = 0; i < q.record().count(); ++i)
        values << (found && !q.value(i).isNull() ? q.value(i).toString() : QString());
    q.finish();
    // An empty name skips a column the caller wants only in the returned values. Columns past the
    // end of the names are likewise only returned, so an empty name list sets no variable at all.
    for (int i = 0; i < names.size(); ++i)
        if (!names.at(i).isEmpty())
            c.variables[names.at(i)] = values.value(i);
    return values;
}

// Keeps an absent value blank instead of printing it as zero: an empty text stays empty, while "5"
// becomes "5.00".
QString money(const QString &stored)
{
    return stored.isEmpty() ? QString() : Money::fromString(stored).toFixed(2);
}

// A sale or a customer return: warehouse, date, note, handler, the member
// and the amounts. A return stores its amounts negated; its print shows
// what was refunded, so they are turned positive.
void saleDocument(Content &c, const QString &number, bool sale)
{
    // Both statements list their columns in the same order, so index 4 is the member and 5 and 6
    // are the two amounts for either kind. A column added to one must be added to the other at the
    // same place.
    const QString header =
        sale ? QStringLiteral("select b.ck_name,a.ls_xsrq,a.ls_note,c.u_name,a.kh_sn,a.ls_yfje,a.ls_sfje from jxc_lsxsd a ")
             : QStringLiteral("select b.ck_name,a.th_xsrq,a.th_note,c.u_name,a.kh_sn,a.th_yfje,a.th_sfje from jxc_xsthd a ");
    // Only the first four columns become variables; the last three are used from h. The left joins
    // keep the header when its warehouse or user row is gone, with just that name blank.
    const QStringList h = readRow(c,
                                  header + QStringLiteral("left join jxc_ckxx b on a.ck_sn=b.ck_sn "
                                                          "left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=?"),
                                  {number}, {QStringLiteral("ckName"), QStringLiteral("jhDate"), QStringLiteral("Note"),
                                             QStringLiteral("uName")});
    // The two unnamed places are the stored balances, which are set below once money() has given
    // them two decimals. For a return, the last two columns are read but set no variable.
    QStringList member = {QStringLiteral("hybh"), QStringLiteral("hyname"), QString(), QString()};
    if (sale)
        member << QStringLiteral("hyjf") << QStringLiteral("hytele");
    const QStringList m = readRow(
        c, QStringLiteral("select hy_bh,hy_name,hy_zje,hy_zhje,hy_jf,hy_tele from jxc_hyxx where hy_sn=?"), {h.value(4)}, member);
    c.variables[QStringLiteral("hyzje")] = money(m.value(2));
    c.variables[QStringLiteral("hyzhje")] = money(m.value(3));
    // A return stored as -35.50 is worded as 35.50, while a sale is multiplied by 1 and keeps
    // whatever sign it has.
    const Money sign = Money::fromInt(sale ? 1 : -1);
    c.variables[QStringLiteral("yf")] = capitals(Money::fromString(h.value(5)) * sign);
    c.variables[QStringLiteral("sf")] = capitals(Money::fromString(h.value(6)) * sign);
    c.variables[QStringLiteral("djh")] = number;
    // Lines given away (rate 0) are not printed on a sale.
    appendLines(c,
                sale ? QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,a.ls_dj*a.ls_dzl as sj,b.g_sptm "
                                      "from jxc_lsxssp a,jxc_goods b where a.ls_dzl>0 and a.g_sn=b.g_sn and a.gl_djh=? "
                                      "order by a.id")
                     : QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sptm from jxc_xsthsp a,"
                                      "jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id"),
                number);
}

// Reads the receipt first, because the customer's name, telephone and address are looked up by the
// kh_sn found in it.
void customerVoucher(Content &c, const QString &number)
{
    c.variables[QStringLiteral("bTitle")] = gCompanyShortName + QStringLiteral("收款单");
    c.variables[QStringLiteral("djh")] = number;
    c.variables[QStringLiteral("kpDate")] = printDay();
    // Should a number have several rows, the one with the lowest id stands for the voucher.
    // Columns 4 and 5, the customer and the amount, have no variable and are taken from v.
    const QStringList v = readRow(c,
                                  QStringLiteral("select a.a_name,c.u_name,a.kf_fkfs,a.kf_note,a.kh_sn,a.kf_je from jxc_khfk a "
                                                 "left join jxc_user c on a.u_sn=c.u_sn where a.kf_sn=? order by a.id limit 1"),
                                  {number},
                                  {QStringLiteral("aname"), QStringLiteral("uname"), QStringLiteral("fkfs"),
                                   QStringLiteral("pnote")});
    readRow(c, QStringLiteral("select kh_name,kh_tele,kh_address from jxc_khxx where kh_sn=?"), {v.value(4)},
            {QStringLiteral("khName"), QStringLiteral("khTele"), QStringLiteral("khAddress")});
    // Merged key by key, so that the variables already set stay in place.
    const QMap<QString, QString> amount = voucherAmountVariables(Money::fromString(v.value(5)));
    for (auto it = amount.begin(); it != amount.end(); ++it)
        c.variables[it.key()] = it.value();
}

void transfer(Content &c, const QString &number)
{
    // The warehouse table is joined twice: b is where the goods leave and d where they arrive.
    // Swapping the two columns would print the transfer the wrong way round.
    readRow(c,
            QStringLiteral("select b.ck_name,d.ck_name,c.u_name,a.db_dbrq from jxc_kcdbd a "
                           "left join jxc_ckxx b on a.ck_out=b.ck_sn left join jxc_ckxx d on a.ck_in=d.ck_sn "
                           "left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=?"),
            {number}, {QStringLiteral("ckOut"), QStringLiteral("ckIn"), QStringLiteral("uName"), QStringLiteral("jhDate")});
    // The value at today's retail prices, as the transfer's own print shows it.
    const QStringList total = readRow(
        c, QStringLiteral("select sum(a.db_sl*b.g_sj) from jxc_dbsp a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=?"),
        {number}, {});
    // Three pieces at 20 and two at 15 are worded as 90.00. The sum over a transfer without lines
    // is null, which readRow returns as an empty text.
    c.variables[QStringLiteral("yf")] = capitals(Money::fromString(total.value(0)));
    // Each line's zje is its quantity times the same g_sj as in the total, so the lines add up to
    // the worded amount.
    appendLines(c,
                QStringLiteral("select b.*,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_sj,b.db_sl*a.g_sj as zje "
                               "from jxc_goods a,jxc_dbsp b where a.g_sn=b.g_sn and b.gl_djh=? order by b.id"),
                number);
}

// Both kinds print with the "bsby" template, so the title variable is what tells them apart on
// paper.
void lossOrOverflow(Content &c, const QString &number, bool loss)
{
    c.variables[QStringLiteral("title")] = loss ? QStringLiteral("商品报损单") : QStringLiteral("商品报溢单");
    // Table and column names are constants of the two kinds.
    const QString p = loss ? QStringLiteral("bs") : QStringLiteral("by");
    const QString header = loss ? QStringLiteral("jxc_bsd") : QStringLiteral("jxc_byd");
    const QString lines = loss ? QStringLiteral("jxc_bssp") : QStringLiteral("jxc_bysp");
    // The kind's prefix completes the column names: "a.%1_%1rq" becomes a.bs_bsrq for a loss and
    // a.by_byrq for an overflow. The document number is still bound as a parameter and not put
    // into the text.
    readRow(c,
            QStringLiteral("select a.%1_%1rq,a.a_name,b.ck_name,c.u_name,a.%1_note from %2 a "
                           "left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=?")
                .arg(p, header),
            {number},
            {QStringLiteral("jhDate"), QStringLiteral("aName"), QStringLiteral("ckName"), QStringLiteral("uName"),
             QStringLiteral("dNote")});
    // The aliases drop the prefix, so one template line dataset serves both kinds. The goods table
    // is joined by equality, so a line whose goods row is gone is left out.
    appendLines(c,
                QStringLiteral("select a.%1_sl as sl,a.%1_dj as dj,a.%1_zje as zje,a.%1_note as dnote,a.gl_djh,b.g_name,"
                               "b.dw_name,b.gg_name,b.color_name,a.g_sn from %2 a,jxc_goods b "
                               "where a.g_sn=b.g_sn and a.gl_djh=? order by a.id")
                    .arg(p, lines),
                number);
}

} // namespace

// The prefix is compared in capitals, so "cj" finds the same template as "CJ".
QString reprintTemplate(const QString &number)
{
    static const QMap<QString, QString> templates = {
        {QStringLiteral("XS"), QStringLiteral("spxs")},  {QStringLiteral("XT"), QStringLiteral("xsth")},
        {QStringLiteral("KF"), QStringLiteral("khsk")},  {QStringLiteral("CJ"), QStringLiteral("cgjh")},
        {QStringLiteral("CT"), QStringLiteral("cgth")},  {QStringLiteral("GF"), QStringLiteral("ghsfukuan")},
        {QStringLiteral("DB"), QStringLiteral("kcdbd")}, {QStringLiteral("BS"), QStringLiteral("bsby")},
        {QStringLiteral("BY"), QStringLiteral("bsby")},
    };
    return templates.value(number.left(2).toUpper());
}

Content reprint(const QString &number)
{
    const QString name = reprintTemplate(number);
    if (name.isEmpty())
        return {};
    const QString prefix = number.left(2).toUpper();
    Content c;
    if (prefix == QLatin1String("CJ") || prefix == QLatin1String("CT") || prefix == QLatin1String("GF")) {
        // content() chooses the template itself for these three kinds. If it comes back empty the
        // result is empty too, unlike the kinds below, which keep their template even with no
        // header row.
        c = content(number);
        if (c.isEmpty())
            return {};
        if (prefix == QLatin1String("CT")) {
            // Stored negated; printed as stored, so with the leading "负".
            const QStringList a = readRow(c, QStringLiteral("select th_yfje,th_sfje from jxc_thd where gl_djh=?"), {number}, {});
            c.variables[QStringLiteral("yf")] = capitals(Money::fromString(a.value(0)));
            c.variables[QStringLiteral("sf")] = capitals(Money::fromString(a.value(1)));
        } else if (prefix == QLatin1String("GF")) {
            // No names are given, so the amount sets no variable directly; it reaches the content
            // as the worded and digit variables, replacing any of the same name.
            const QStringList a =
                readRow(c, QStringLiteral("select gf_je from jxc_ghsfk where gf_sn=? order by id limit 1"), {number}, {});
            const QMap<QString, QString> amount = voucherAmountVariables(Money::fromString(a.value(0)));
            for (auto it = amount.begin(); it != amount.end(); ++it)
                c.variables[it.key()] = it.value();
        }
        return c;
    }
    // Set before a filler runs, so the content counts as printable whatever the statements find.
    c.templateName = name;
    if (prefix == QLatin1String("XS") || prefix == QLatin1String("XT")) {
        setCompany(c);
        saleDocument(c, number, prefix == QLatin1String("XS"));
    } else if (prefix == QLatin1String("KF")) {
        setCompany(c);
        customerVoucher(c, number);
    } else if (prefix == QLatin1String("DB")) {
        // Transfers, losses and overflows do not get the shop's variables.
        transfer(c, number);
    } else {
        // Only "BS" and "BY" can arrive here: reprintTemplate has turned away unknown prefixes and
        // the other kinds are handled above. A new prefix in its table needs a branch of its own,
        // or it would be read as an overflow.
        lossOrOverflow(c, number, prefix == QLatin1String("BS"));
    }
    return c;
}

}
