/*
 * Reads saved sales and returns back from the database and turns them into the named texts and
 * optional sections a print template fills in. For a copy, the number's prefix picks the tables,
 * the header is loaded into the print values, and the fill and the lines are made from there. A
 * document still in entry can go through the same fill with values its caller set. Sales and
 * returns share one header query and one line query, which differ by table name, column prefix and
 * sign. The till slip has its own queries over the sale tables.
 */
#include "sales/salesprints.h"

#include "core/datamodule.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "sales/memberfigures.h"
#include "platform/displayformat.h"
#include "ledger/memberbook_debt.h"

#include <QSqlQuery>

namespace Sales::SalesPrints {

namespace {

// The header of either series; table and prefix are constants of this file.
Header readHeader(const QString &table, const QString &prefix, bool negated, const QString &number)
{
    Header h;
    // Table and column names cannot be bound, so they are put into the text, while the number is
    // bound. The left joins keep the header when its warehouse or handler is no longer on file;
    // the name is then empty.
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select a.%2_xsrq,a.%2_note,a.%2_yfje,a.%2_sfje,b.ck_name,c.u_name,a.kh_sn,%3 from %1 a "
                       "left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user c on a.u_sn=c.u_sn "
                       "where a.gl_djh=?")
            .arg(table, prefix, negated ? QStringLiteral("a.pos_czk") : Ledger::storedValuePartSql(QStringLiteral("a"))),
        {number});
    if (!q.next())
        return h;
    h.found = true;
    // Only the first ten characters count, so a stamp such as "2024-05-01 10:20:30" still gives
    // its date.
    h.date = QDate::fromString(q.value(0).toString().left(10), QStringLiteral("yyyy-MM-dd"));
    h.note = q.value(1).toString();
    h.due = Money::fromVariant(q.value(2));
    h.paid = Money::fromVariant(q.value(3));
    // A sale's stored-value part as every window reads it; a return's is
    // what it put on the card (kept negative, as its refund), which its
    // settled amount holds beside the money paid back.
    h.stored = Money::fromVariant(q.value(7));
    // A return saved with a due of −100, of which −30 went on the card, leaves here as 100 and 30,
    // so the code after this needs no sign of its own for returns.
    if (negated) {
        h.due = -h.due;
        h.paid = -h.paid;
        h.stored = -h.stored;
    }
    h.warehouseName = q.value(4).toString();
    h.handlerName = q.value(5).toString();
    h.customerSn = q.value(6).toString();
    return h;
}

QueryResult readLines(const QString &table, const QString &prefix, const QString &number, bool skipZeroRate)
{
    // The plain join drops a line whose goods are not on file. The rate condition gets its prefix
    // in an arg call of its own: the three-value arg fills its places in one pass and would leave
    // a %1 inside an inserted text standing.
    return dm().read(QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,a.%1_dj*a.%1_dzl as sj,b.g_sptm "
                                    "from %2 a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=?%3 order by a.id")
                         .arg(prefix, table, skipZeroRate ? QStringLiteral(" and a.%1_dzl<>0").arg(prefix) : QString()),
                     {number});
}

}

Header saleHeader(const QString &number)
{
    return readHeader(QStringLiteral("jxc_lsxsd"), QStringLiteral("ls"), false, number);
}

Header returnHeader(const QString &number)
{
    return readHeader(QStringLiteral("jxc_xsthd"), QStringLiteral("th"), true, number);
}

void takeHeader(const Header &h, SalePrintValues &v)
{
    // The values keep what the caller had already put in them.
    if (!h.found)
        return;
    v.date = h.date;
    v.note = h.note;
    v.due = h.due;
    // The header's paid amount includes the card's part, the print's does not: 100 with 30 from
    // the card becomes 70. With −20, an overpayment put on the card, it becomes 120, the money
    // handed over.
    v.paid = h.paid - h.stored;
    v.stored = h.stored;
    v.warehouseName = h.warehouseName;
    v.handlerName = h.handlerName;
}

Amounts amounts(const Money &due, const Money &paid, const Money &stored, bool refund)
{
    Amounts a;
    auto &v = a.variables;
    auto figure = [](const Money &m) { return DisplayFormat::money(m.toDouble()); };
    // Each figure has its capitals beside it, a zero too, so no "大写："
    // stands over nothing.
    auto capitals = [](const Money &m) {
        return m == Money() ? QStringLiteral("零元整") : amountInCapitals(m.toFixed(2));
    };
    // Due 100, paid 70 and 30 from the card leave 0; due 100, paid 120 and −20 leave 0 as well. A
    // caller that passes paid with the card's part still in it would count that part twice.
    const Money owed = due - paid - stored;
    v[QStringLiteral("yfje")] = figure(due);
    v[QStringLiteral("sfje")] = figure(paid);
    v[QStringLiteral("qkje")] = figure(owed);
    v[QStringLiteral("yf")] = capitals(due);
    v[QStringLiteral("sf")] = capitals(paid);
    v[QStringLiteral("qk")] = capitals(owed);
    // At zero the three card variables are not set at all, and the flag stays false so that the
    // section is left out.
    if (stored != Money()) {
        const Money part = stored.isNegative() ? -stored : stored;
        // The sign and the direction decide together: −20 on a sale and 20 on a return both put
        // money on the card, while 20 on a sale is a payment from it. The caption carries the
        // direction, so the figure is printed without a sign.
        v[QStringLiteral("czkCaption")] =
            stored.isNegative() != refund ? QStringLiteral("存入储值卡：") : QStringLiteral("储值卡付款：");
        v[QStringLiteral("czkje")] = figure(part);
        v[QStringLiteral("czk")] = capitals(part);
        a.storedPart = true;
    }
    return a;
}

PrintFill printFill(const SalePrintValues &v, const QString &number)
{
    PrintFill f;
    auto &vars = f.variables;
    vars = salePrintVariables(v);
    vars[QStringLiteral("djh")] = number;
    const Amounts a = amounts(v.due, v.paid, v.stored, v.refund);
    // Laid over the variables already there, so "yf" and "sf" from here replace those of
    // salePrintVariables().
    for (auto it = a.variables.begin(); it != a.variables.end(); ++it)
        vars[it.key()] = it.value();
    if (a.storedPart)
        f.sections << QStringLiteral("storedpart");
    if (v.unsettled > Money()) {
        vars[QStringLiteral("csje")] = DisplayFormat::money(v.unsettled.toDouble());
        f.sections << QStringLiteral("unsettled");
    }
    // The member's figures as they stand are the document's own only while
    // it is in entry or just posted: a copy prints no row of them.
    if (!v.copy) {
        vars[QStringLiteral("hyzje")] = DisplayFormat::money(v.member.spend.toDouble());
        vars[QStringLiteral("hyzhje")] = DisplayFormat::money(v.member.stored.toDouble());
        f.sections << QStringLiteral("memberfigures");
        // Where the card's payment comes from: the balance before the sale,
        // what the sale puts on it, what it pays, and what is left.
        if (v.member.exists && v.cardBonus && (!v.stored.isZero() || !v.cardBonus->isZero())) {
            auto yuan = [](const Money &m) { return DisplayFormat::money(m.toDouble()); };
            // For example 50 before, a bonus of 5, a payment of 30 and 25 after. A part that is
            // zero is left out of the line.
            QString flow = QStringLiteral("本单前卡内金额%1").arg(yuan(v.member.stored));
            if (!v.cardBonus->isZero())
                flow += QStringLiteral("　＋本单返现%1").arg(yuan(*v.cardBonus));
            if (v.stored > Money())
                flow += QStringLiteral("　－储值卡付款%1").arg(yuan(v.stored));
            else if (v.stored.isNegative())
                flow += QStringLiteral("　＋存入储值卡%1").arg(yuan(-v.stored));
            // The closing balance is printed as the caller gave it, not added up here, so it has
            // to agree with the parts before it.
            flow += QStringLiteral("　＝本单后卡内金额%1").arg(yuan(v.storedAfter));
            vars[QStringLiteral("cardFlowLine")] = flow;
            f.sections << QStringLiteral("cardflow");
        }
    }
    // Caption and value become one text, so an empty value leaves no caption standing alone.
    auto line = [](const QString &caption, const QString &value) {
        return value.trimmed().isEmpty() ? QString() : caption + value.trimmed();
    };
    vars[QStringLiteral("hyteleLine")] = line(QStringLiteral("联系电话："), v.member.phone);
    vars[QStringLiteral("comAddressLine")] = line(QStringLiteral("地址："), v.companyAddress);
    vars[QStringLiteral("comTeleLine")] = line(QStringLiteral("电话："), v.companyTel);
    return f;
}

const QStringList &printSections()
{
    // Has to list each name printFill() can append: a section added there and not here would not
    // be known to a print that hides the unused ones.
    static const QStringList names{QStringLiteral("storedpart"), QStringLiteral("memberfigures"),
                                   QStringLiteral("unsettled"), QStringLiteral("cardflow")};
    return names;
}

SalePrintValues companyValues()
{
    SalePrintValues v;
    const Settings &s = currentSettings();
    v.companyName = s.company.name;
    v.companyTel = s.company.tel;
    v.companyAddress = s.company.address;
    return v;
}

Copy copyOf(const QString &number)
{
    Copy c;
    // Only a number starting with XT, in either case, is a return; any other is looked up as a
    // sale.
    const bool sale = number.left(2).compare(QLatin1String("XT"), Qt::CaseInsensitive) != 0;
    c.header = sale ? saleHeader(number) : returnHeader(number);
    const Header &h = c.header;
    c.templateName = sale ? QStringLiteral("spxs") : QStringLiteral("xsth");
    SalePrintValues v = companyValues();
    // Without a header there is no customer code, so the snapshot is asked for with an empty one.
    v.member = memberSnapshot(h.found ? h.customerSn : QString());
    // The copy and refund marks and the header's amounts must be in place before printFill(),
    // which chooses sections and captions by them.
    v.copy = true;
    v.refund = !sale;
    takeHeader(h, v);
    c.fill = printFill(v, number);
    // A sale's lines at a rate of 0 are its discount line: not on its copy.
    c.lines = sale ? saleLines(number, true) : returnLines(number);
    return c;
}

QueryResult saleLines(const QString &number, bool skipZeroRate)
{
    return readLines(QStringLiteral("jxc_lsxssp"), QStringLiteral("ls"), number, skipZeroRate);
}

QueryResult returnLines(const QString &number)
{
    return readLines(QStringLiteral("jxc_xsthsp"), QStringLiteral("th"), number, false);
}

std::optional<TillHeader> tillHeader(const QString &number)
{
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select a.ls_xsrq,a.ls_note,a.ls_yfje,a.ls_sfje,a.ls_yhje,a.pos_zffs,a.pos_xj,a.pos_czk,"
                       "a.pos_yhk,a.pos_djq,a.hy_sn,c.u_name,a.kh_sn,a.a_name from jxc_lsxsd a "
                       "left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=?"),
        {number});
    if (!q.next())
        return std::nullopt;
    TillHeader h;
    h.stamp = q.value(0).toString();
    h.note = q.value(1).toString().trimmed();
    h.due = Money::fromVariant(q.value(2));
    h.charged = Money::fromVariant(q.value(3));
    h.discount = Money::fromVariant(q.value(4));
    h.payKind = q.value(5).toInt();
    h.cash = Money::fromVariant(q.value(6));
    h.stored = Money::fromVariant(q.value(7));
    h.card = Money::fromVariant(q.value(8));
    h.voucher = Money::fromVariant(q.value(9));
    h.memberSn = q.value(10).toString();
    // The customer code stands in where the member column is empty.
    if (h.memberSn.isEmpty())
        h.memberSn = q.value(12).toString();
    h.handlerName = q.value(11).toString();
    h.operatorName = q.value(13).toString();
    return h;
}

QList<TillLine> tillLines(const QString &number, bool everyLine)
{
    // Joining on the smallest id keeps a line from appearing twice when a goods code is on file
    // more than once, and the left join keeps it when the goods are gone. A bound 1 makes the rate
    // condition true for every line. The third column is the net price: 10 at a rate of 0.9 gives
    // 9.
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select b.g_name,a.ls_sl,a.ls_dj*a.ls_dzl,a.ls_zje,a.g_sn,b.dw_name from jxc_lsxssp a "
                       "left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn) "
                       "where a.gl_djh=? and (a.ls_dzl>0 or ?) order by a.id"),
        {number, everyLine ? 1 : 0});
    QList<TillLine> lines;
    while (q.next())
        lines.append({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(),
                      q.value(4).toString(), q.value(5).toString()});
    return lines;
}

double countCardUsesLeft(const QString &memberSn, const QString &goodsSn)
{
    // The sum over no rows is null, which comes out as 0 uses.
    return dm().queryScalar(QStringLiteral("select sum(hc_cs) from jxc_hycs where hy_sn=? and g_sn=?"), {memberSn, goodsSn})
        .toDouble();
}

std::optional<Money> documentPoints(const QString &number)
{
    // A row whose points are null gives 0, which stays distinct from no row at all; of several
    // rows the one with the lowest id counts.
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select coalesce(jf_jf,0) from jxc_djjf where gl_djh=? order by id limit 1"), {number});
    if (!q.next())
        return std::nullopt;
    return Money::fromVariant(q.value(0));
}

QString tillFontSize()
{
    return dm().queryScalar(QStringLiteral("select font_size from jxc_posfont limit 1"));
}

}
