#include "statistics/salesmanstats.h"

#include "documents/documentkind.h"
#include "documents/spreadvoucher.h"
#include "ledger/memberbook_debt.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace {

const QString Day = QStringLiteral("yyyy-MM-dd");

// A customer return's stored-value part over its header %1 (negative: put
// onto the member's card), as the accounts read it.
const QString ReturnCard = QStringLiteral("coalesce(%1.pos_czk,0)");

// A signed stored-value part (positive: the card paid; negative: value put
// on the card) as the two columns that show it apart, the card's spending
// (czzf) and what was put on it (czcr), each positive: a sum of the signed
// part nets a deposit against spending and reads as neither. `aggregate`
// sums each over a group.
QString cardColumns(const QString &part, const QString &aggregate = QString())
{
    return QStringLiteral("%2(max(%1,0)) as czzf,%2(max(-(%1),0)) as czcr").arg(part, aggregate);
}

// round(profit/amount*100,2), 0 when the amount is 0.
QString rate(const QString &amount, const QString &profit)
{
    return QStringLiteral("case when %1<>0 then round(%2*100.0/%1,2) else 0 end").arg(amount, profit);
}

// The period of one branch, tested on its own date column before anything is
// grouped, so a month reads only that month's rows.
QString period(const QString &column, const QDate &from, const QDate &to, Params &params)
{
    params << from.toString(Day) << GoodsStatistics::dayEnd(to);
    return QStringLiteral("%1>=? and %1<=?").arg(column);
}

// A voucher branch of a document list over the period of its date: `head`
// with %1 the money that came back (yfje), %2 the money paid (sfje) and %3
// the note, then `tail`.
Statement voucherBranch(const Documents::SpreadVoucher &v, const QString &head, const QString &tail, const QDate &from,
                        const QDate &to)
{
    Statement s;
    s.sql = head.arg(Documents::returnedMoney(v), Documents::paidMoney(v), Documents::voucherNote(v)) + tail;
    s.sql += period(QStringLiteral("%1.%2_fkrq").arg(v.alias, v.stem), from, to, s.params);
    return s;
}

// Adds " and column=?" for a value that is present.
void equal(QString &where, Params &params, const QString &column, const QString &value)
{
    if (value.isEmpty())
        return;
    where += QStringLiteral(" and %1=?").arg(column);
    params << value;
}

// The branches of a document list joined with UNION ALL (a branch's rows are
// never merged with another's), filtered and ordered outside.
Statement unionOf(const QList<Statement> &branches, const QString &outerWhere, const Params &outerParams)
{
    Statement s;
    QStringList parts;
    for (const Statement &b : branches) {
        parts << b.sql;
        s.params << b.params;
    }
    s.sql = QStringLiteral("select * from (") + parts.join(QStringLiteral(" union all ")) + QStringLiteral(") where 1=1")
            + outerWhere + QStringLiteral(" order by rq desc,djh desc");
    s.params << outerParams;
    return s;
}

// The goods lines of a document from its line table, in entry order; a line
// whose goods was deleted since still lists.
Statement linesOf(const QString &table, const QString &key, const QString &prefix, const QString &number)
{
    Statement s;
    s.sql = QStringLiteral("select a.g_sn,b.g_name,b.dw_name,a.%2dj as dj,a.%2sl as sl,a.%2zje as zje,"
                           "b.gg_name,b.color_name from %1 a left join jxc_goods b on a.g_sn=b.g_sn "
                           "where a.%3=? order by a.id")
                .arg(table, prefix, key);
    s.params << number;
    return s;
}

// The goods lines of a document, from the line table of the kind whose
// number prefix it has; empty sql for any other number.
Statement linesByPrefix(const QString &number, std::initializer_list<Documents::Kind> kinds)
{
    for (const Documents::Kind kind : kinds) {
        const Documents::DocumentKind &k = Documents::documentKind(kind);
        if (number.startsWith(k.prefix, Qt::CaseInsensitive))
            return linesOf(k.lineTable, k.lineNumberColumn, k.linePrefix + QLatin1Char('_'), number);
    }
    return {};
}

// One kind of document of a list: its name in the kind filter, its branch.
struct DocumentBranch {
    QString kind;
    std::function<Statement()> make;
};

// A salesman's document list: the kinds the filter lets through and the
// vouchers ("付款单"; they have no warehouse, so any warehouse filter drops
// them), narrowed by the outer columns' values (empty ones left out).
Statement documentList(const QString &kind, const QString &warehouse, const QList<DocumentBranch> &documents,
                       const std::function<Statement()> &vouchers,
                       const QList<std::pair<QString, QString>> &outerFilters)
{
    QList<Statement> branches;
    for (const DocumentBranch &d : documents)
        if (kind.isEmpty() || kind == d.kind)
            branches << d.make();
    if ((kind.isEmpty() || kind == QStringLiteral("付款单")) && warehouse.isEmpty())
        branches << vouchers();
    if (branches.isEmpty())
        return {};
    QString where;
    Params params;
    for (const auto &[column, value] : outerFilters)
        equal(where, params, column, value);
    return unionOf(branches, where, params);
}

}

namespace SalesmanSalesStats {

namespace {

// Sales and returns, one row per document that has journal lines in the
// period; customer, date, salesman, operator and warehouse from its lines.
// The money received (sfje) and the member's stored-value part (czkje)
// stand apart, as the sales document query reads them.
Statement journalDocuments(const Criteria &c, const QString &flag, const QString &header, const QString &due,
                           const QString &paid, const QString &card, const QString &note, const QString &kindText)
{
    Statement s;
    s.sql = QStringLiteral("select a.gl_djh as djh,max(a.ghs_sn) as khsn,max(a.ghs_name) as khname,"
                           "max(a.gl_kdrq) as rq,max(%1) as yfje,max(round(%2-%8,4)) as sfje,max(%8) as czkje,"
                           "sum(a.gl_lr) as lr,%3 as lrl,"
                           "'%4' as fktype,max(a.u_name) as uname,max(b.%5) as dnote,max(a.a_name) as aname,"
                           "max(a.ck_name) as ckname,%9 from jxc_goodslist a join %6 b on b.gl_djh=a.gl_djh "
                           "where a.gl_flag='%7' and ")
                .arg(due, paid, rate(QStringLiteral("max(%1)").arg(due), QStringLiteral("sum(a.gl_lr)")), kindText,
                     note, header, flag, card, cardColumns(card, QStringLiteral("max")));
    s.sql += period(QStringLiteral("a.gl_kdrq"), c.from, c.to, s.params) + QStringLiteral(" group by a.gl_djh");
    return s;
}

Statement receipts(const Criteria &c)
{
    // A voucher naming a member (hy_sn) is that member's, else the customer's
    // of its code; one whose party is in neither table is not listed.
    // One spread in full over sales shows no money, its note saying where it went.
    return voucherBranch(Documents::SpreadVoucher::customerReceipt(QStringLiteral("a")),
                         QStringLiteral("select a.kf_sn as djh,a.kh_sn as khsn,coalesce(h.hy_name,b.kh_name) as khname,"
                                        "a.kf_fkrq as rq,%1 as yfje,%2 as sfje,")
                             + Ledger::voucherCardPartSql(QStringLiteral("a"))
                             + QStringLiteral(" as czkje,0 as lr,0 as lrl,a.kf_fkfs as fktype,c.u_name as uname,%3 as dnote,"
                                              "a.a_name as aname,'' as ckname,")
                             + cardColumns(Ledger::voucherCardPartSql(QStringLiteral("a")))
                             + QStringLiteral(" from jxc_khfk a "),
                         QStringLiteral("left join jxc_khxx b on coalesce(a.hy_sn,'')='' and a.kh_sn=b.kh_sn "
                                        "left join jxc_hyxx h on a.hy_sn=h.hy_sn "
                                        "join jxc_user c on a.u_sn=c.u_sn where coalesce(b.kh_sn,h.hy_sn) is not null and "),
                         c.from, c.to);
}

// The sales of the period as a subquery: per `keys` (grouped by `group`),
// yfje what was due, sfje the money received and czkje the member's stored
// value that paid, apart from that money. `narrow` comes before the period
// (its values already in `params`).
QString salesSums(const QString &keys, const QString &group, const QString &narrow, const QDate &from, const QDate &to,
                  Params &params)
{
    const QString card = Ledger::storedValuePartSql(QStringLiteral("x"));
    return QStringLiteral("(select %1,sum(ls_yfje) as yfje,sum(round(coalesce(ls_sfje,0)-%2,4)) as sfje,sum(%2) as czkje,"
                          "%4 from jxc_lsxsd x where %3")
               .arg(keys, card, narrow, cardColumns(card, QStringLiteral("sum")))
           + period(QStringLiteral("ls_xsrq"), from, to, params) + QStringLiteral(" group by %1)").arg(group);
}

// The salesman's lines of the period.
GoodsStatistics::SalesCriteria salesmanCriteria(const Criteria &c)
{
    GoodsStatistics::SalesCriteria g;
    g.from = c.from;
    g.to = c.to;
    g.employee = c.salesman;
    return g;
}

// The same narrowed by the filter dialog's customer, warehouse and kind.
GoodsStatistics::SalesCriteria lineCriteria(const Criteria &c)
{
    GoodsStatistics::SalesCriteria g = salesmanCriteria(c);
    g.party = c.customer;
    g.filterWarehouse = c.warehouse;
    g.kind = c.kind;
    return g;
}

}

Statement documents(const Criteria &c)
{
    return documentList(
        c.kind, c.warehouse,
        {{QStringLiteral("销售单"),
          [&] {
              return journalDocuments(c, QStringLiteral("xs"), QStringLiteral("jxc_lsxsd"),
                                      QStringLiteral("b.ls_yfje+coalesce(b.ls_yhje,0)"), QStringLiteral("coalesce(b.ls_sfje,0)"),
                                      Ledger::storedValuePartSql(QStringLiteral("b")), QStringLiteral("ls_note"),
                                      QStringLiteral("销售付款"));
          }},
         {QStringLiteral("退货单"),
          [&] {
              return journalDocuments(c, QStringLiteral("xt"), QStringLiteral("jxc_xsthd"), QStringLiteral("b.th_yfje"),
                                      QStringLiteral("coalesce(b.th_sfje,0)"), ReturnCard.arg(QStringLiteral("b")),
                                      QStringLiteral("th_note"), QStringLiteral("退货支出"));
          }}},
        [&] { return receipts(c); },
        {{QStringLiteral("uname"), c.salesman}, {QStringLiteral("khsn"), c.customer},
         {QStringLiteral("ckname"), c.warehouse}});
}

Statement documentLines(const QString &number)
{
    return linesByPrefix(number, {Documents::Kind::Sale, Documents::Kind::SaleReturn});
}

Statement goods(const Criteria &c)
{
    const GoodsStatistics::SalesCriteria g = salesmanCriteria(c);
    Statement s;
    s.sql = QStringLiteral("select g.g_sn,g.g_name,g.dw_name,g.gg_name,g.color_name,g.g_sccs,g.g_bz,g.g_kc,"
                           "s.sl,s.zje,s.lr from (select a.g_sn,sum(a.gl_sl) as sl,sum(a.gl_zje) as zje,"
                           "sum(a.gl_lr) as lr from jxc_goodslist a where")
            + GoodsStatistics::salesConditions(g, s.params)
            + QStringLiteral(" group by a.g_sn) s join jxc_goods g on g.g_sn=s.g_sn order by g.g_sn");
    return s;
}

Statement goodsLines(const QString &goodsSn)
{
    Statement s;
    s.sql = QStringLiteral("select gl_djh,gl_kdrq,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,gg_name,color_name,ghs_name "
                           "from jxc_goodslist where g_sn=? and (gl_flag='xs' or gl_flag='xt') order by gl_djh,id");
    s.params << goodsSn;
    return s;
}

Statement lines(const Criteria &c)
{
    Statement s;
    s.sql = QStringLiteral("select a.g_sn,a.g_name,a.gl_djh,a.gl_kdrq,a.dw_name,a.gl_dj,a.gl_sl,a.gl_zje,a.gl_lr,"
                           "a.gg_name,a.color_name,a.ghs_name,%1 as lrl from jxc_goodslist a where")
                .arg(rate(QStringLiteral("a.gl_zje"), QStringLiteral("a.gl_lr")));
    s.sql += GoodsStatistics::salesConditions(lineCriteria(c), s.params)
             + QStringLiteral(" order by a.gl_kdrq desc,a.gl_djh,a.id");
    return s;
}

Statement performance(const QDate &from, const QDate &to, const QString &salesmanSn)
{
    Statement s;
    // Each level names what the one inside computed, so no select list
    // refers to an alias of its own.
    s.sql = QStringLiteral(
        "select u_sn,u_name,yfje,thje,xssfje,thsfje,khfkje,sfje,czkje,czzf,czcr,hjje,hjje-sfje-czkje as wfje,u_tc,"
        "(sfje+czkje)*u_tc*0.01 as tcje from ("
        "select u_sn,u_name,yfje,thje,xssfje,thsfje,khfkje,xssfje+thsfje+khfkje as sfje,czkje,czzf,czcr,"
        "yfje-thje as hjje,u_tc from ("
        "select a.u_sn,a.u_name,coalesce(b.yfje,0) as yfje,-coalesce(c.thje,0) as thje,"
        "coalesce(b.sfje,0) as xssfje,coalesce(c.thsfje,0) as thsfje,coalesce(d.fkje,0) as khfkje,"
        "coalesce(b.czkje,0)+coalesce(c.czkje,0)+coalesce(d.czkje,0) as czkje,"
        "coalesce(b.czzf,0)+coalesce(c.czzf,0)+coalesce(d.czzf,0) as czzf,"
        "coalesce(b.czcr,0)+coalesce(c.czcr,0)+coalesce(d.czcr,0) as czcr,coalesce(a.u_tc,0) as u_tc "
        "from jxc_user a left join ");
    s.sql += salesSums(QStringLiteral("u_sn"), QStringLiteral("u_sn"), QString(), from, to, s.params);
    s.sql += QStringLiteral(" b on b.u_sn=a.u_sn "
                            "left join (select u_sn,sum(th_yfje) as thje,sum(round(coalesce(th_sfje,0)-%1,4)) as thsfje,"
                            "sum(%1) as czkje,%2 from jxc_xsthd x where ")
                 .arg(ReturnCard.arg(QStringLiteral("x")),
                      cardColumns(ReturnCard.arg(QStringLiteral("x")), QStringLiteral("sum")));
    s.sql += period(QStringLiteral("th_xsrq"), from, to, s.params);
    // A voucher's money is collected when paid; what a member's payment put
    // on the card is its card part, so the card's later spending on a sale
    // adds nothing to what was collected.
    s.sql += QStringLiteral(" group by u_sn) c on c.u_sn=a.u_sn "
                            "left join (select u_sn,sum(kf_fkje) as fkje,sum(%1) as czkje,%2 from jxc_khfk x where ")
                 .arg(Ledger::voucherCardPartSql(QStringLiteral("x")),
                      cardColumns(Ledger::voucherCardPartSql(QStringLiteral("x")), QStringLiteral("sum")));
    s.sql += period(QStringLiteral("kf_fkrq"), from, to, s.params);
    s.sql += QStringLiteral(" group by u_sn) d on d.u_sn=a.u_sn where a.u_name<>''");
    equal(s.sql, s.params, QStringLiteral("a.u_sn"), salesmanSn);
    s.sql += QStringLiteral(")) order by u_sn");
    return s;
}

Statement customers(const QDate &from, const QDate &to, const QString &salesmanSn)
{
    // Every party of the salesman's sales, returns and receipts in the
    // period, grouped by its series and code: a document naming a member
    // (hy_sn) is that member's, one without the customer's of its code, so a
    // member and a customer sharing a code stay two rows. Each column is the
    // sum of the same figures as the salesman's own line, so the rows add up
    // to it. Customers come first, each series in the order of its records.
    Statement s;
    s.sql = QStringLiteral(
        "select kh_sn,kh_name,yfje,thje,sfje,czkje,czzf,czcr,yfje-thje as hjje,yfje-thje-sfje-czkje as wfje from ("
        "select case when b.hy='' then 0 else 1 end as kh_order,coalesce(k.id,h.id) as kh_id,b.kh_sn,"
        "coalesce(h.hy_name,k.kh_name) as kh_name,b.yfje,b.thje,b.sfje,b.czkje,b.czzf,b.czcr from ("
        "select hy,kh_sn,sum(yfje) as yfje,sum(thje) as thje,sum(sfje) as sfje,sum(czkje) as czkje,"
        "sum(max(czkje,0)) as czzf,sum(max(-czkje,0)) as czcr from ("
        "select coalesce(hy_sn,'') as hy,kh_sn,coalesce(ls_yfje,0) as yfje,0 as thje,"
        "round(coalesce(ls_sfje,0)-%1,4) as sfje,%1 as czkje from jxc_lsxsd x where u_sn=? and ")
                .arg(Ledger::storedValuePartSql(QStringLiteral("x")));
    s.params << salesmanSn;
    s.sql += period(QStringLiteral("ls_xsrq"), from, to, s.params);
    s.sql += QStringLiteral(" union all select coalesce(hy_sn,''),kh_sn,0,-coalesce(th_yfje,0),"
                            "round(coalesce(th_sfje,0)-%1,4),%1 from jxc_xsthd x where u_sn=? and ")
                 .arg(ReturnCard.arg(QStringLiteral("x")));
    s.params << salesmanSn;
    s.sql += period(QStringLiteral("th_xsrq"), from, to, s.params);
    s.sql += QStringLiteral(" union all select coalesce(hy_sn,''),kh_sn,0,0,coalesce(kf_fkje,0),%1 from jxc_khfk x "
                            "where u_sn=? and ")
                 .arg(Ledger::voucherCardPartSql(QStringLiteral("x")));
    s.params << salesmanSn;
    s.sql += period(QStringLiteral("kf_fkrq"), from, to, s.params);
    s.sql += QStringLiteral(") group by hy,kh_sn) b "
                            "left join jxc_khxx k on b.hy='' and k.kh_sn=b.kh_sn "
                            "left join jxc_hyxx h on b.hy<>'' and h.hy_sn=b.hy "
                            "where coalesce(k.kh_sn,h.hy_sn) is not null) order by kh_order,kh_id");
    return s;
}

}

namespace SalesmanPurchaseStats {

namespace {

Statement header(const Criteria &c, const QString &table, const QString &number, const QString &date,
                 const QString &prefix, const QString &note, const QString &kindText)
{
    Statement s;
    s.sql = QStringLiteral("select a.%2 as djh,a.ghs_sn,a.ck_sn,a.%3 as rq,a.%4yfje as yfje,a.%4sfje as sfje,"
                           "'%6' as zflx,a.u_sn,a.%5 as dnote,a.a_name,b.ghs_name,b.ghs_jm,c.u_name,d.ck_name "
                           "from %1 a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn join jxc_user c on a.u_sn=c.u_sn "
                           "join jxc_ckxx d on a.ck_sn=d.ck_sn where ")
                .arg(table, number, date, prefix, note, kindText);
    s.sql += period(QStringLiteral("a.") + date, c.from, c.to, s.params);
    return s;
}

Statement payments(const Criteria &c)
{
    // One spread in full over receipts is listed too, with no money and a
    // note saying where it went.
    const Documents::SpreadVoucher v = Documents::SpreadVoucher::supplierPayment(QStringLiteral("a"));
    return voucherBranch(v,
                         QStringLiteral("select a.gf_sn as djh,a.ghs_sn,'' as ck_sn,a.gf_fkrq as rq,%1 as yfje,%2 as sfje,"
                                        "a.gf_fkfs as zflx,a.u_sn,%3 as dnote,a.a_name,b.ghs_name,b.ghs_jm,c.u_name,"
                                        "'' as ck_name from jxc_ghsfk a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn "
                                        "join jxc_user c on a.u_sn=c.u_sn where (a.gf_fkje<>0 or "),
                         Documents::spreadInFull(v) + QStringLiteral(") and "), c.from, c.to);
}

// The lines of the period that carry a document number, with the filters.
QString lineConditions(const Criteria &c, Params &params)
{
    QString where = QStringLiteral(" (a.gl_flag='cj' or a.gl_flag='ct') and a.gl_djh<>'' and ")
                    + period(QStringLiteral("a.gl_kdrq"), c.from, c.to, params);
    equal(where, params, QStringLiteral("a.u_name"), c.salesman);
    equal(where, params, QStringLiteral("a.ghs_sn"), c.supplier);
    if (c.kind == QStringLiteral("进货单"))
        where += QStringLiteral(" and a.gl_flag='cj'");
    else if (c.kind == QStringLiteral("退货单"))
        where += QStringLiteral(" and a.gl_flag='ct'");
    equal(where, params, QStringLiteral("a.ck_sn"), c.warehouse);
    return where;
}

}

Statement documents(const Criteria &c)
{
    return documentList(
        c.kind, c.warehouse,
        {{QStringLiteral("进货单"),
          [&] {
              return header(c, QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"), QStringLiteral("j_jhrq"),
                            QStringLiteral("j_"), QStringLiteral("j_note"), QStringLiteral("采购进货"));
          }},
         {QStringLiteral("退货单"),
          [&] {
              return header(c, QStringLiteral("jxc_thd"), QStringLiteral("gl_djh"), QStringLiteral("th_thrq"),
                            QStringLiteral("th_"), QStringLiteral("th_note"), QStringLiteral("采购退货"));
          }}},
        [&] { return payments(c); },
        {{QStringLiteral("u_name"), c.salesman}, {QStringLiteral("ghs_sn"), c.supplier},
         {QStringLiteral("ck_sn"), c.warehouse}});
}

Statement documentLines(const QString &number)
{
    return linesByPrefix(number, {Documents::Kind::PurchaseReceipt, Documents::Kind::PurchaseReturn});
}

Statement lines(const Criteria &c)
{
    Statement s;
    s.sql = QStringLiteral("select a.gl_djh,a.gl_kdrq,a.g_sn,a.g_name,a.ck_name,a.ck_sn,a.dw_name,a.gg_name,"
                           "a.color_name,a.u_name,a.gl_sl,a.gl_dj,a.gl_zje,a.ghs_name from jxc_goodslist a where");
    s.sql += lineConditions(c, s.params) + QStringLiteral(" order by a.gl_kdrq,a.id");
    return s;
}

Statement goods(const Criteria &c)
{
    Statement s;
    s.sql = QStringLiteral("select a.g_sn,max(a.g_name) as gname,max(a.dw_name) as dwname,max(a.gg_name) as ggname,"
                           "max(a.color_name) as colorname,max(a.ghs_name) as ghsname,sum(a.gl_sl) as sl,"
                           "sum(a.gl_zje) as zje from jxc_goodslist a where");
    s.sql += lineConditions(c, s.params) + QStringLiteral(" group by a.g_sn order by a.g_sn");
    return s;
}

}
