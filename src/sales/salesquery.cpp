#include "sales/salesquery.h"

#include "core/datamodule.h"
#include "core/pagedquerymodel.h"
#include "core/querymodel.h"
#include "core/salesdays.h"
#include "ledger/memberbook_debt.h"

#include <QStringList>

namespace Sales::SalesQuery {

namespace {

QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Conditions joined with " and " on their columns, each value bound.
class Where {
public:
    Where &range(const QString &column, const Filter &f)
    {
        m_sql += QStringLiteral(" and %1>=? and %1<=?").arg(column);
        m_params << day(f.from) << endOfDay(f.to);
        return *this;
    }
    // One OR group of "contains" over the columns; nothing for an empty text.
    Where &contains(const QString &text, const QStringList &columns)
    {
        if (text.isEmpty())
            return *this;
        QStringList parts;
        for (const QString &c : columns) {
            parts << c + QStringLiteral(" like ?");
            m_params << QStringLiteral("%") + text + QStringLiteral("%");
        }
        m_sql += QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
        return *this;
    }
    // Always bound: an empty value matches nothing.
    Where &is(const QString &column, const QString &value)
    {
        m_sql += QStringLiteral(" and %1=?").arg(column);
        m_params << value;
        return *this;
    }
    Where &equals(const QString &column, const QString &value)
    {
        if (!value.isEmpty()) {
            m_sql += QStringLiteral(" and %1=?").arg(column);
            m_params << value;
        }
        return *this;
    }
    // The members whose name or mnemonic (and card number, withCard)
    // contains the text, as a set the column is looked up in: one pass over
    // the members rather than one member read per document.
    static QString membersLike(bool withCard)
    {
        return QStringLiteral(" in (select hy_sn from jxc_hyxx where hy_name like ? or hy_jm like ?%1)")
            .arg(withCard ? QStringLiteral(" or hy_bh like ?") : QString());
    }
    void bindLike(const QString &text, int times)
    {
        for (int i = 0; i < times; ++i)
            m_params << QStringLiteral("%") + text + QStringLiteral("%");
    }
    // The key on a document: its number, or its member's name, mnemonic
    // (and card number); nothing for an empty key.
    Where &keyed(const QString &key, const QString &number, const QString &member, bool withCard)
    {
        if (key.isEmpty())
            return *this;
        m_sql += QStringLiteral(" and (%1 like ? or %2%3)").arg(number, member, membersLike(withCard));
        bindLike(key, withCard ? 4 : 3);
        return *this;
    }
    // The advanced conditions: member name, warehouse and operator.
    Where &advanced(const Filter &f, const QString &header, const QString &member)
    {
        if (!f.memberName.isEmpty()) {
            m_sql += QStringLiteral(" and ") + member + membersLike(false);
            bindLike(f.memberName, 2);
        }
        equals(header + QStringLiteral(".ck_sn"), f.warehouseSn);
        return equals(header + QStringLiteral(".a_name"), f.operatorName);
    }
    Statement statement(const QString &head, const QString &tail = QString()) const
    {
        return {head + m_sql + tail, m_params};
    }

private:
    QString m_sql;
    QVariantList m_params;
};


// The conditions of a list of documents on their header `h` (after those
// `w` holds): the period on its `date`, the key on its number or its party
// column `party` (a member's card number too, withCard), then the advanced
// conditions.
Where headerWhere(const Filter &f, const QString &h, const QString &date, const QString &party, bool withCard,
                  Where w = {})
{
    const QString partyColumn = h + QLatin1Char('.') + party;
    w.range(h + QLatin1Char('.') + date, f)
        .keyed(f.key, h + QStringLiteral(".gl_djh"), partyColumn, withCard)
        .advanced(f, h, partyColumn);
    return w;
}

// The conditions of a list of movement rows `a`: the period on their date,
// the key in their number or party name, then the advanced conditions.
Where movesWhere(const Filter &f)
{
    Where w;
    w.range(QStringLiteral("a.gl_kdrq"), f)
        .contains(f.key, {QStringLiteral("a.gl_djh"), QStringLiteral("a.ghs_name")})
        .advanced(f, QStringLiteral("a"), QStringLiteral("a.ghs_sn"));
    return w;
}

const QString Profit = QStringLiteral("iif(a.gl_zje<>0,a.gl_zje-a.gl_sl*g.g_jj,0)");

// The figures per day of the lines `a` of the documents `b` with goods `c`, as `from` joins them.
Statement perDay(const Where &w, const QString &from)
{
    return w.statement(QStringLiteral("select substr(b.ls_xsrq,1,10) as day,sum(a.ls_sl) as xssl,sum(a.ls_zje) as xsje,"
                                      "sum(a.ls_zje-a.ls_sl*c.g_jj) as xslr from ")
                           + from + QStringLiteral(" where 1=1"),
                       QStringLiteral(" group by substr(b.ls_xsrq,1,10) order by day"));
}

// A sale's or a sales return's tables and columns: its header and line
// tables, its column stem, date and party column, whether the key looks at
// the member's card number too, and the columns of its document list (of
// the header `a`, its party among the members `b`, its warehouse `c` and
// employee `d`). A sale's received amount is the money; the part the
// member's stored value paid at the sale stands beside it as czkje
// (ledger/memberbook_debt.h), so received + stored value + owed = due.
struct Kind {
    QString header, lines, p, date, party;
    bool withCard;
    QString listColumns;
};
const Kind Sale{QStringLiteral("jxc_lsxsd"), QStringLiteral("jxc_lsxssp"), QStringLiteral("ls"),
                QStringLiteral("ls_xsrq"), QStringLiteral("hy_sn"), true,
                QStringLiteral("a.gl_djh,a.ls_xsrq,a.kh_sn,a.hy_sn,a.ck_sn,a.ls_yfje,round(a.ls_sfje-%1,4) as ls_sfje,"
                               "%1 as czkje,a.ls_yhje,a.ls_yfje-a.ls_sfje as wfje,a.gl_djh2,a.a_name,a.ls_note,coalesce(a.ls_th,0) as ls_th,"
                               "a.ls_zt,b.hy_name,b.hy_bh,b.hy_jm,c.ck_name,d.u_name,'商品销售' as gtype")
                    .arg(Ledger::storedValuePartSql(QStringLiteral("a")))};
const Kind Return{QStringLiteral("jxc_xsthd"), QStringLiteral("jxc_xsthsp"), QStringLiteral("th"),
                  QStringLiteral("th_xsrq"), QStringLiteral("kh_sn"), false,
                  QStringLiteral("a.gl_djh,a.th_xsrq,a.hy_sn,a.th_note,a.a_name,b.hy_bh,b.hy_name,c.ck_name,d.u_name,"
                                 "-1*a.th_yfje as yfje,-1*a.th_sfje as sfje,(-1*a.th_yfje)-(-1*a.th_sfje) as wfje,"
                                 "0 as yhje,'销售退货' as gtype")};

// The conditions of a list of the kind's documents on their header `h`.
Where headerWhere(const Filter &f, const QString &h, const Kind &k)
{
    return headerWhere(f, h, k.date, k.party, k.withCard);
}

// The kind's documents the filter finds, newest first.
Statement headerList(const Filter &f, const Kind &k)
{
    return headerWhere(f, QStringLiteral("a"), k)
        .statement(QStringLiteral("select %1 from %2 a left join jxc_hyxx b on a.%3=b.hy_sn "
                                  "left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_user d on a.u_sn=d.u_sn "
                                  "where 1=1")
                       .arg(k.listColumns, k.header, k.party),
                   QStringLiteral(" order by a.id desc"));
}

// Per goods the quantity and amount of the documents the filter finds: the
// period's documents first (by their date index), then their lines.
Statement goodsSummary(const Filter &f, const Kind &k)
{
    return headerWhere(f, QStringLiteral("a"), k)
        .statement(QStringLiteral("select g.g_sn,g.g_name,g.dw_name,g.g_kc,g.gg_name,g.color_name,g.g_sccs,g.g_bz,s.sl,s.zje "
                                  "from jxc_goods g,(select c.g_sn,sum(c.%1_sl) as sl,sum(c.%1_zje) as zje "
                                  "from %2 c where c.gl_djh in (select a.gl_djh from %3 a where 1=1")
                       .arg(k.p, k.lines, k.header),
                   QStringLiteral(") group by c.g_sn) s where g.g_sn=s.g_sn order by g.id"));
}

}

QString endOfDay(const QDate &d) { return day(d) + QStringLiteral(" 23:59:59"); }

Statement documents(const Filter &f)
{
    return headerList(f, Sale);
}

Statement documentLines(const QString &number)
{
    return {QStringLiteral("select b.id,a.g_sn,a.g_name,a.g_jm,a.g_jj,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_kc,a.g_bz,"
                           "b.gl_djh,b.ls_sl,b.ls_dj,b.ls_zje,b.ls_dzl,b.ls_zhje,b.ls_dj*b.ls_dzl as sj,b.a_name "
                           "from jxc_goods a,jxc_lsxssp b where a.g_sn=b.g_sn and b.gl_djh=? order by b.id"),
            {number}};
}

Statement summary(const Filter &f)
{
    return goodsSummary(f, Sale);
}

Statement goodsLines(const QString &goodsSn, const Filter &f)
{
    Where w;
    w.is(QStringLiteral("a.g_sn"), goodsSn);
    return headerWhere(f, QStringLiteral("a"), QStringLiteral("gl_kdrq"), QStringLiteral("ghs_sn"), false, w)
        .statement(QStringLiteral("select a.*,b.hy_name from jxc_goodslist a left join jxc_hyxx b on a.ghs_sn=b.hy_sn "
                                  "where a.gl_flag='xs'"),
                   QStringLiteral(" order by a.id"));
}

Statement detail(const Filter &f)
{
    return movesWhere(f)
        .statement(QStringLiteral("select a.*,%1 as lr,iif(a.gl_zje<>0,(a.gl_zje-a.gl_sl*g.g_jj)*100/a.gl_zje,0) as lrl,"
                                  "c.gl_djh2 from jxc_goodslist a join jxc_goods g on a.g_sn=g.g_sn "
                                  "join jxc_lsxsd c on a.gl_djh=c.gl_djh where a.gl_flag='xs'")
                       .arg(Profit),
                   QStringLiteral(" order by a.id"));
}

Statement chart(const Filter &f)
{
    // The period's documents first, by their date index, then their lines.
    return perDay(headerWhere(f, QStringLiteral("b"), Sale),
                  QStringLiteral("jxc_lsxsd b cross join jxc_lsxssp a on a.gl_djh=b.gl_djh "
                                 "join jxc_goods c on a.g_sn=c.g_sn"));
}

void openChart(QueryModel &into, const Filter &f)
{
    const Statement whole = chart(f);
    const bool everySale = f.key.isEmpty() && f.memberName.isEmpty() && f.warehouseSn.isEmpty() && f.operatorName.isEmpty();
    if (!everySale || !SalesDays::intact(dm())) {
        open(into, whole);
        return;
    }
    // The summary's day is the header's first ten characters, as chart()
    // groups them; its figures are sums of ten-thousandths.
    readFirstPart(&into,
                  QStringLiteral("select rq as day,xs_sl/10000.0 as xssl,xs_zje/10000.0 as xsje,null as xslr from jxc_xsrhz "
                                 "where lx=0 and gc_sn='' and xs_n>0 and rq>=? and rq<=? order by rq"),
                  {day(f.from), day(f.to)}, whole.sql, whole.params);
}

Statement goodsChart(const QString &goodsSn, const Filter &f)
{
    Where w;
    w.range(QStringLiteral("b.ls_xsrq"), f).is(QStringLiteral("a.g_sn"), goodsSn);
    // The goods' lines first, by their goods index.
    return perDay(w, QStringLiteral("jxc_lsxssp a join jxc_lsxsd b on a.gl_djh=b.gl_djh join jxc_goods c on a.g_sn=c.g_sn"));
}

// ------------------------------------------------------------ returns

Statement returnDocuments(const Filter &f)
{
    return headerList(f, Return);
}

Statement returnLines(const QString &number)
{
    return {QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz "
                           "from jxc_xsthsp a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id"),
            {number}};
}

Statement returnSummary(const Filter &f)
{
    return goodsSummary(f, Return);
}

Statement returnGoodsMoves(const QString &goodsSn)
{
    return {QStringLiteral("select *,(-1*gl_sl) as sl,(-1*gl_zje) as zje from jxc_goodslist where gl_flag='xt' "
                           "and g_sn=? order by id"),
            {goodsSn}};
}

Statement returnDetail(const Filter &f)
{
    return movesWhere(f)
        .statement(QStringLiteral("select a.*,(-1*a.gl_sl) as sl,(-1*a.gl_zje) as zje from jxc_goodslist a "
                                  "where a.gl_flag='xt'"),
                   QStringLiteral(" order by a.id"));
}

Statement goodsOnSale()
{
    return {QStringLiteral("select a.g_sn,a.g_name,a.g_jm,a.g_sccs,a.g_bz,a.dw_name,a.color_name,a.gg_name,b.gc_name "
                           "from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and a.g_jy=0 order by a.id"),
            {}};
}

void open(QueryModel &into, const Statement &s)
{
    into.open(s.sql, s.params);
}

void openFirstScreen(QueryModel &into, const Statement &s)
{
    readFirstScreen(&into, s.sql, s.params);
}

QueryResult read(const Statement &s)
{
    return dm().read(s.sql, s.params);
}

}
