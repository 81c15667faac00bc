#include "accounts/customerstatistics.h"

#include "accounts/accountsql.h"
#include "core/datamodule.h"
#include "core/fastquery.h"
#include "core/nocase.h"
#include "core/querymodel.h"
#include "ledger/memberbook_debt.h"

#include <QHash>

namespace CustomerStatistics {

namespace {

const QStringList kCustomerFields{QStringLiteral("kh_name"), QStringLiteral("kh_jm")};

// Each arm of a union is bounded by its own date column, so the period is
// read through the date index instead of filtering the union afterwards.
QString armPeriod(const QString &dateColumn, const Filter &f, QVariantList &p)
{
    p << AccountSql::day(f.from) << AccountSql::dayEnd(f.to);
    return QStringLiteral(" and %1>=? and %1<=?").arg(dateColumn);
}

QString wrapUnion(const QString &arms, const Filter &f, QVariantList &p)
{
    return QStringLiteral("select * from (%1) where 1=1").arg(arms)
        + AccountSql::anyLike(kCustomerFields, AccountSql::searchKey(f.key), p) + QStringLiteral(" order by djh");
}

// A row's party by its own series: a member code in hy_sn names a member,
// a row without one a customer of its kh_sn. The two series share their
// codes, so a member's sale never takes a same-coded customer's name.
QString partyJoin(const QString &alias)
{
    return QStringLiteral(" left join jxc_khxx b on coalesce(%1.hy_sn,'')='' and %1.kh_sn=b.kh_sn "
                          "left join jxc_hyxx h on %1.hy_sn=h.hy_sn")
        .arg(alias);
}
const QString kPartyName = QStringLiteral("coalesce(h.hy_name,b.kh_name)");
const QString kPartyJm = QStringLiteral("coalesce(h.hy_jm,b.kh_jm)");
const QString kPartyKnown = QStringLiteral(" and coalesce(b.kh_sn,h.hy_sn) is not null");

// One arm of a union over the party's documents: the party's name, mnemonic,
// join and known-party test fill %1 to %4 of `sql`, followed by the period on
// `dateColumn`.
QString partyArm(const QString &dateColumn, const Filter &f, QVariantList &p, const QString &sql)
{
    return sql.arg(kPartyName, kPartyJm, partyJoin(QStringLiteral("a")), kPartyKnown) + armPeriod(dateColumn, f, p);
}

// A union arm over the party's sales or returns (`header` dated `date`)
// with their operator `c` and warehouse `d`: `columns`, where %1 and %2 are
// the party's name and mnemonic, of the rows meeting `condition`.
QString documentArm(const QString &header, const QString &date, const QString &columns, const QString &condition,
                    const Filter &f, QVariantList &p)
{
    return partyArm(QStringLiteral("a.") + date, f, p,
                    QStringLiteral(" union all select ") + columns + QStringLiteral(" from ") + header
                        + QStringLiteral(" a join jxc_user c on a.u_sn=c.u_sn join jxc_ckxx d on a.ck_sn=d.ck_sn%3 where ")
                        + condition + QStringLiteral("%4"));
}

void open(QueryModel &into, QString (*build)(const Filter &, QVariantList &), const Filter &f)
{
    AccountSql::openBuilt(into, [&](QVariantList &p) { return build(f, p); });
}

} // namespace

namespace {

// The period's sales, returns and vouchers in one union, each arm read
// through its own date column, summed per party once; every amount keeps its
// own column. For a party with business the account columns follow from
// these sums alone. The customer series sums by kh_sn over rows without a
// member code, the member series by hy_sn. A counter sale settles in full:
// its payable keeps the whole due beside the discount, so what it received
// counts as its receivable.
QString accountSums(const Filter &f, QVariantList &p, bool members)
{
    const QString party = members ? QStringLiteral("hy_sn") : QStringLiteral("kh_sn");
    const QString series = members ? QStringLiteral(" and coalesce(hy_sn,'')<>''") : QStringLiteral(" and coalesce(hy_sn,'')=''");
    const QString a = QStringLiteral("a");
    QString arms = QStringLiteral("select a.%1 as sn,case when a.ls_zt='qtxs' then coalesce(a.ls_sfje,0) else "
                                  "coalesce(a.ls_yfje,0) end as xs,%3 as xssf,0 as th,0 as thsf,0 as fk,%4 as cz "
                                  "from jxc_lsxsd a where 1=1%2")
                       .arg(party, series, AccountSql::saleMoney(a), AccountSql::saleCardPart(a));
    arms += armPeriod(QStringLiteral("a.ls_xsrq"), f, p);
    arms += QStringLiteral(" union all select a.%1,0,0,coalesce(a.th_yfje,0),%3,0,%4 from jxc_xsthd a where 1=1%2")
                .arg(party, series, AccountSql::returnMoney(a), AccountSql::returnCardPart(a));
    arms += armPeriod(QStringLiteral("a.th_xsrq"), f, p);
    // A voucher's money is received when paid; what a member's payment put
    // on the card stands apart as its card part, which the card's later
    // spending on a sale takes back. A customer's voucher has none.
    arms += QStringLiteral(" union all select %1,0,0,0,0,coalesce(kf_fkje,0),%3 from jxc_khfk a where 1=1%2")
                .arg(party, series, members ? Ledger::voucherCardPartSql(a) : QStringLiteral("0"));
    arms += armPeriod(QStringLiteral("kf_fkrq"), f, p);
    return QStringLiteral("select sn as kh_sn,sum(xs) as xsje,sum(xssf) as sfje,sum(th) as thje,sum(thsf) as thsfje,"
                          "sum(fk) as fkje,sum(cz) as czje from (%1) group by sn")
        .arg(arms);
}

// 我方实收金额 is money alone; the members' stored value that settled their
// documents stands apart as 储值卡 and is not open.
const QString kAccountColumns = QStringLiteral("xsje,thje,round(xsje+thje,4) as hjje,round(xsje+thje,4) as ysje,ssje,"
                                               "czje,round(xsje+thje-ssje-czje,4) as qkje");

// The customers as the list shows them, each record once (forbidden ones
// too), in the order they were entered.
QString accountCustomers(const Filter &f, QVariantList &p)
{
    return QStringLiteral("select a.kh_sn,a.kh_name,a.kh_jm from jxc_khxx a where 1=1")
        + AccountSql::anyLike({QStringLiteral("a.kh_name"), QStringLiteral("a.kh_jm")}, AccountSql::searchKey(f.key), p)
        + QStringLiteral(" order by a.id");
}

// A code as its NOCASE column compares it, as a hash key.
QByteArray codeKey(const QueryResult &r, int row)
{
    const char *text = nullptr;
    int bytes = 0;
    QByteArray key;
    if (r.textAt(row, 0, &text, &bytes))
        key = QByteArray(text, bytes);
    else if (const QVariant v = r.value(row, 0); !v.isNull())
        key = v.toString().toUtf8();
    for (char &ch : key)
        ch = NoCase::fold(ch);
    return key;
}

void copyCell(QueryResult &to, const QueryResult &from, int row, int column)
{
    const char *text = nullptr;
    int bytes = 0;
    if (from.textAt(row, column, &text, &bytes))
        return to.appendText(text, bytes);
    const QVariant v = from.value(row, column);
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return to.appendInteger(v.toLongLong());
    case QMetaType::Double:
        return to.appendReal(v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return to.appendBlob(b.constData(), int(b.size()));
    }
    default:
        return to.appendNull();
    }
}

// The members with business in the period, each once, in the order they
// were entered, with their account columns.
QString memberAccounts(const Filter &f, QVariantList &p)
{
    QString sql = QStringLiteral("select a.hy_sn as kh_sn,a.hy_name as kh_name,a.hy_jm as kh_jm,%1 from (select kh_sn,xsje,"
                                 "thje,sfje+thsfje+fkje as ssje,czje from (")
                      .arg(kAccountColumns);
    sql += accountSums(f, p, true);
    sql += QStringLiteral(")) s join jxc_hyxx a on a.hy_sn=s.kh_sn where 1=1");
    sql += AccountSql::anyLike({QStringLiteral("a.hy_name"), QStringLiteral("a.hy_jm")}, AccountSql::searchKey(f.key), p);
    return sql + QStringLiteral(" order by a.id");
}

} // namespace

QString accountsSql(const Filter &f, QVariantList &p)
{
    // A customer without business in the period gets 0 for each kind: an
    // empty sum would make the total, the receivable and the open amount
    // empty too, and the owing filter would drop the customer. The members
    // with business follow the customers.
    QString sql = QStringLiteral(
                      "select * from (select kh_sn,kh_name,kh_jm,%1 from (select a.id as sid,a.kh_sn,a.kh_name,a.kh_jm,"
                      "coalesce(s.xsje,0) as xsje,coalesce(s.thje,0) as thje,"
                      "coalesce(s.sfje,0)+coalesce(s.thsfje,0)+coalesce(s.fkje,0) as ssje,coalesce(s.czje,0) as czje "
                      "from jxc_khxx a left join (")
                      .arg(kAccountColumns);
    sql += accountSums(f, p, false);
    sql += QStringLiteral(") s on a.kh_sn=s.kh_sn where 1=1");
    sql += AccountSql::anyLike({QStringLiteral("a.kh_name"), QStringLiteral("a.kh_jm")}, AccountSql::searchKey(f.key), p);
    sql += QStringLiteral(") order by sid) union all select * from (") + memberAccounts(f, p) + QStringLiteral(")");
    return sql;
}

QueryResult readAccounts(const Filter &f)
{
    // The rows of accountsSql, read as two lists and joined here: SQLite
    // joins the sums of the period to every customer through a lookup index
    // it builds anew on each opening, which costs more than reading both.
    QVariantList cp, sp;
    const QString customersSql = accountCustomers(f, cp);
    const QString sumsSql = QStringLiteral("select kh_sn,%1 from (select kh_sn,xsje,thje,sfje+thsfje+fkje as ssje,czje "
                                           "from (")
                                .arg(kAccountColumns)
        + accountSums(f, sp, false) + QStringLiteral("))");
    const QueryResult customers = FastQuery::read(dm().db(), customersSql, cp);
    const QueryResult sums = FastQuery::read(dm().db(), sumsSql, sp);
    QHash<QByteArray, int> sumsOf;
    sumsOf.reserve(sums.rowCount());
    for (int r = 0; r < sums.rowCount(); ++r)
        if (!sums.value(r, 0).isNull())
            sumsOf.insert(codeKey(sums, r), r);

    QueryResult out;
    out.fields = customers.fields + sums.fields.mid(1);
    const int amounts = int(sums.fields.size()) - 1;
    for (int r = 0; r < customers.rowCount(); ++r) {
        for (int c = 0; c < customers.columnCount(); ++c)
            copyCell(out, customers, r, c);
        const auto found = customers.value(r, 0).isNull() ? sumsOf.cend() : sumsOf.constFind(codeKey(customers, r));
        if (found != sumsOf.cend()) {
            for (int c = 1; c <= amounts; ++c)
                copyCell(out, sums, *found, c);
        } else {
            // As SQLite gives them for no business: the bare sums 0, the
            // rounded ones 0.0.
            out.appendInteger(0);
            out.appendInteger(0);
            out.appendReal(0);
            out.appendReal(0);
            out.appendInteger(0);
            out.appendInteger(0);
            out.appendReal(0);
        }
    }
    // The members with business in the period follow the customers.
    QVariantList mp;
    const QueryResult members = FastQuery::read(dm().db(), memberAccounts(f, mp), mp);
    for (int r = 0; r < members.rowCount(); ++r)
        for (int c = 0; c < members.columnCount(); ++c)
            copyCell(out, members, r, c);
    return out;
}

void openAccounts(QueryModel &into, const Filter &f)
{
    into.setResult(readAccounts(f));
}

QString receiptsSql(const Filter &f, QVariantList &p)
{
    // Money alone: a sale paid from the member's card received none.
    const QString saleMoney = AccountSql::saleMoney(QStringLiteral("a"));
    const QString returnMoney = AccountSql::returnMoney(QStringLiteral("a"));
    // A voucher spread in full over sales shows no money: the sales' own
    // paid amounts below hold it; its note says where it went.
    const AccountSql::SpreadVoucher v = Documents::SpreadVoucher::customerReceipt(QStringLiteral("a"));
    QString arms = QStringLiteral(
        "select a.kf_sn as djh,a.kf_fkrq as rq,'收款单收款' as fktype,%5 as sfje,%6 as yfje,"
        "%7 as dnote,a.kh_sn,a.a_name,%1 as kh_name,%2 as kh_jm,c.u_name,'' as ck_name from jxc_khfk a "
        "join jxc_user c on a.u_sn=c.u_sn%3 where 1=1%4")
                       .arg(kPartyName, kPartyJm, partyJoin(QStringLiteral("a")), kPartyKnown,
                            AccountSql::unlessSpread(v, QStringLiteral("coalesce(a.kf_fkje,0)")),
                            AccountSql::unlessSpread(v, QStringLiteral("0")), AccountSql::voucherNote(v));
    arms += armPeriod(QStringLiteral("a.kf_fkrq"), f, p);
    arms += documentArm(QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_xsrq"),
                        QStringLiteral("a.gl_djh,a.ls_xsrq,case when a.ls_note='商品换货：' then '销售换货' else '商品销售' end,")
                            + saleMoney + QStringLiteral(",a.ls_yfje,a.ls_note,a.kh_sn,a.a_name,%1,%2,c.u_name,d.ck_name"),
                        saleMoney + QStringLiteral("<>0"), f, p);
    arms += documentArm(QStringLiteral("jxc_xsthd"), QStringLiteral("th_xsrq"),
                        QStringLiteral("a.gl_djh,a.th_xsrq,'顾客退货',") + returnMoney
                            + QStringLiteral(",a.th_yfje,a.th_note,a.kh_sn,a.a_name,%1,%2,c.u_name,d.ck_name"),
                        returnMoney + QStringLiteral("<>0"), f, p);
    return wrapUnion(arms, f, p);
}

void openReceipts(QueryModel &into, const Filter &f)
{
    open(into, &receiptsSql, f);
}

QString eventsSql(const Filter &f, QVariantList &p)
{
    const QString a = QStringLiteral("a");
    // A voucher's row reads what it did not put on a sale, as the documents
    // list reads it: the sales it paid hold that money in their own 实收, so
    // the trail counts it once. One spread in full shows no money, its note
    // saying where it went; a member's payment shows what it put on the card.
    const AccountSql::SpreadVoucher v = Documents::SpreadVoucher::customerReceipt(a);
    QString arms = partyArm(QStringLiteral("a.kf_fkrq"), f, p, QStringLiteral(
        "select a.kf_sn as djh,a.kf_fkrq as rq,case when a.kf_fkfs='期初应收' then '期初应付' "
        "when coalesce(a.gl_djh,'')='' then '付款自动分配' else '对单据付款' end as fktype,0 as yfje,"
        "%5 as sfje,%6 as czkje,0 as yhje,0 as wfje,%7 as dnote,a.a_name,a.kh_sn,%1 as kh_name,"
        "%2 as kh_jm,"
        "c.u_name,'' as ck_name from jxc_khfk a join jxc_user c on a.u_sn=c.u_sn%3 "
        "where (coalesce(a.kf_je,0)<>0 or a.kf_fkfs='期初应收')%4")
        .replace(QStringLiteral("%5"), AccountSql::unlessSpread(v, QStringLiteral(
                                           "case when coalesce(a.kf_je,0)<>0 then coalesce(a.kf_fkje,0) else 0 end")))
        .replace(QStringLiteral("%6"), AccountSql::unlessSpread(v, Ledger::voucherCardPartSql(a)))
        .replace(QStringLiteral("%7"), AccountSql::voucherNote(v)));
    arms += documentArm(QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_xsrq"),
                        QStringLiteral("a.gl_djh,a.ls_xsrq,'商品销售',round(coalesce(a.ls_yfje,0)+coalesce(a.ls_yhje,0),4),")
                            + AccountSql::saleMoney(a) + QLatin1Char(',') + AccountSql::saleCardPart(a)
                            + QStringLiteral(",coalesce(a.ls_yhje,0),case when a.ls_zt='qtxs' then 0 else "
                                       "round(coalesce(a.ls_yfje,0)-coalesce(a.ls_sfje,0),4) end,a.ls_note,"
                                       "a.a_name,a.kh_sn,%1,%2,c.u_name,d.ck_name"),
                        QStringLiteral("1=1"), f, p);
    arms += documentArm(QStringLiteral("jxc_xsthd"), QStringLiteral("th_xsrq"),
                        QStringLiteral("a.gl_djh,a.th_xsrq,'销售退货',coalesce(a.th_yfje,0),") + AccountSql::returnMoney(a)
                            + QLatin1Char(',') + AccountSql::returnCardPart(a)
                            + QStringLiteral(",0,round(coalesce(a.th_yfje,0)-coalesce(a.th_sfje,0),4),a.th_note,a.a_name,a.kh_sn,%1,%2,"
                                       "c.u_name,d.ck_name"),
                        QStringLiteral("1=1"), f, p);
    return wrapUnion(arms, f, p);
}

void openEvents(QueryModel &into, const Filter &f)
{
    open(into, &eventsSql, f);
}

// ---- goods bought and returned ----------------------------------------------

namespace {

// What a sale and a return differ in: their tables, columns and the sign
// their lines are shown with.
struct Side {
    const char *header, *lines, *date, *qty, *amount, *note, *flag;
    const char *sign; // "" or "-"
};

const Side &sideOf(GoodsSide side)
{
    static const Side sales{"jxc_lsxsd", "jxc_lsxssp", "ls_xsrq", "ls_sl", "ls_zje", "ls_note", "xs", ""};
    static const Side returns{"jxc_xsthd", "jxc_xsthsp", "th_xsrq", "th_sl", "th_zje", "th_note", "xt", "-"};
    return side == GoodsSide::Sales ? sales : returns;
}

// The same customer text finds the same party in every view of the tab: by
// number, by the name a movement was posted under, or by the party's record
// of its own series (a member's name on a member's rows, a customer's on
// the customer's). The records' matches are lists read once, so the rows of
// the period are tested without a join per row. `customerColumn` is empty
// where every row is a member's (the movement list).
QString customerKey(const QString &numberColumn, const QString &memberColumn, const QString &customerColumn,
                    const QString &postedName, const Filter &f, QVariantList &p)
{
    const QString key = AccountSql::searchKey(f.key);
    if (key.isEmpty())
        return QString();
    const QString pattern = QLatin1Char('%') + key + QLatin1Char('%');
    QString sql = QStringLiteral(" and (%1 like ?").arg(numberColumn);
    p << pattern;
    if (!postedName.isEmpty()) {
        sql += QStringLiteral(" or %1 like ?").arg(postedName);
        p << pattern;
    }
    sql += QStringLiteral(" or %1 in (select hy_sn from jxc_hyxx where hy_name like ? or hy_jm like ? or hy_sn like ?)")
               .arg(memberColumn);
    p << pattern << pattern << pattern;
    if (!customerColumn.isEmpty()) {
        sql += QStringLiteral(" or (coalesce(%1,'')='' and %2 in (select kh_sn from jxc_khxx where kh_name like ? or "
                              "kh_jm like ? or kh_sn like ?))")
                   .arg(memberColumn, customerColumn);
        p << pattern << pattern << pattern;
    }
    return sql + QLatin1Char(')');
}

QString movementKey(const Filter &f, QVariantList &p)
{
    return customerKey(QStringLiteral("a.gl_djh"), QStringLiteral("a.ghs_sn"), QString(), QStringLiteral("a.ghs_name"), f, p);
}

QString movementPeriod(const Filter &f, QVariantList &p)
{
    p << AccountSql::day(f.from) << AccountSql::dayEnd(f.to);
    return QStringLiteral(" and a.gl_kdrq>=? and a.gl_kdrq<=?");
}

} // namespace

QString goodsSummarySql(GoodsSide side, const Filter &f, QVariantList &p)
{
    const Side &s = sideOf(side);
    // The documents of the period come first (their date index), their
    // lines after them: grouping by goods must not read every line on file.
    QString inner = QStringLiteral("select c.g_sn,%1round(sum(c.%2),4) as sl,%1round(sum(c.%3),4) as zje from %5 d%6 "
                                   "cross join %4 c on c.gl_djh=d.gl_djh where 1=1%7")
                        .arg(QLatin1String(s.sign), QLatin1String(s.qty), QLatin1String(s.amount),
                             QLatin1String(s.lines), QLatin1String(s.header), partyJoin(QStringLiteral("d")), kPartyKnown);
    inner += armPeriod(QStringLiteral("d.") + QLatin1String(s.date), f, p);
    inner += customerKey(QStringLiteral("d.gl_djh"), QStringLiteral("d.hy_sn"), QStringLiteral("d.kh_sn"), QString(), f, p);
    inner += QStringLiteral(" group by c.g_sn");
    return QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.g_kc,a.gg_name,a.color_name,a.g_sccs,a.g_bz,a.g_jm,"
                          "b.sl,b.zje from jxc_goods a join (%1) b on a.g_sn=b.g_sn order by a.id")
        .arg(inner);
}

void openGoodsSummary(QueryModel &into, GoodsSide side, const Filter &f)
{
    AccountSql::openBuilt(into, [&](QVariantList &p) { return goodsSummarySql(side, f, p); });
}

QString goodsLinesSql(GoodsSide side, const QString &goodsSn, const Filter &f, QVariantList &p)
{
    QString sql = QStringLiteral("select a.* from jxc_goodslist a");
    if (side == GoodsSide::Sales) {
        sql += QStringLiteral(" where a.gl_flag in ('xs','xt') and a.g_sn=?");
        p << goodsSn;
        sql += movementPeriod(f, p);
    } else {
        // A return line names its member in ghs_sn.
        sql += QStringLiteral(" join jxc_hyxx b on a.ghs_sn=b.hy_sn where a.gl_flag='xt' and a.g_sn=?");
        p << goodsSn;
        sql += movementPeriod(f, p);
        sql += AccountSql::anyLike({QStringLiteral("b.hy_sn"), QStringLiteral("b.hy_name"), QStringLiteral("b.hy_jm")},
                                   f.key.trimmed(), p);
    }
    return sql + QStringLiteral(" order by a.id");
}

void openGoodsLines(QueryModel &into, GoodsSide side, const QString &goodsSn, const Filter &f)
{
    AccountSql::openBuilt(into, [&](QVariantList &p) { return goodsLinesSql(side, goodsSn, f, p); });
}

QString flowSql(GoodsSide side, const Filter &f, QVariantList &p)
{
    const Side &s = sideOf(side);
    // A line of 0 (a gift, a fully discounted line) has no rate: it shows 0
    // instead of failing the division.
    QString sql = QStringLiteral(
        "select a.id,a.gl_flag,a.gl_djh,a.gl_kdrq,a.g_sn,a.g_name,a.g_jm,a.gl_dj,a.gl_sl,a.gl_zje,"
        "round(a.gl_zje-a.gl_sl*coalesce(b.g_jj,0),4) as lr,"
        "case when coalesce(a.gl_zje,0)<>0 then round((a.gl_zje-a.gl_sl*coalesce(b.g_jj,0))/a.gl_zje*100,2) "
        "else 0 end as lrl,a.dw_name,a.gg_name,a.color_name,a.ck_name,a.u_name,a.ghs_sn,a.ghs_name,e.hy_jm as kh_jm,"
        "c.%1 as dnote from jxc_goodslist a join jxc_goods b on a.g_sn=b.g_sn join %2 c on a.gl_djh=c.gl_djh "
        "left join jxc_hyxx e on a.ghs_sn=e.hy_sn where a.gl_flag='%3'")
                      .arg(QLatin1String(s.note), QLatin1String(s.header), QLatin1String(s.flag));
    sql += movementPeriod(f, p);
    sql += movementKey(f, p);
    return sql + QStringLiteral(" order by a.id");
}

void openFlow(QueryModel &into, GoodsSide side, const Filter &f)
{
    AccountSql::openBuilt(into, [&](QVariantList &p) { return flowSql(side, f, p); });
}

QString monthlySql(const Filter &f, QVariantList &p)
{
    QString sql = QStringLiteral(
        "select round(sum(a.gl_sl),4) as xssl,round(sum(a.gl_zje),4) as xsje,round(sum(a.gl_lr),4) as xslr,"
        "substr(a.gl_kdrq,1,7) as kdrq from jxc_goodslist a join jxc_hyxx e on a.ghs_sn=e.hy_sn "
        "where a.gl_flag='xs'");
    sql += movementPeriod(f, p);
    sql += movementKey(f, p);
    return sql + QStringLiteral(" group by substr(a.gl_kdrq,1,7) order by kdrq desc");
}

void openMonthly(QueryModel &into, const Filter &f)
{
    AccountSql::openBuilt(into, [&](QVariantList &p) { return monthlySql(f, p); });
}

}
