/*
 * Builds the SQL and the rows behind the supplier accounts, the operating statement, the balance
 * sheet and the charts. The functions whose names end in Sql return text and append the bound
 * values in the order of its question marks; the open functions hand both to a QueryModel. The
 * statements and charts are read at once through dm() by small helpers that return Money sums or
 * labelled points. The item and name put into an operating statement row are what
 * statementDetailSql later uses to pick the documents behind it. No results are kept between
 * calls, so each call reads the database again.
 */
#include "statistics/financialstatements.h"

#include "core/datamodule.h"
#include "core/textutil.h"

#include <QSqlQuery>

namespace FinancialStatements {

namespace {

// These texts are compared with stored values, the first two with fy_sc and the third with
// xj_kmmc, so changing one here cuts the queries off from the rows on file.
const QString Income = QStringLiteral("收入");
const QString Expense = QStringLiteral("费用");
const QString CashAccount = QStringLiteral("现金");

// The typed key as the start of a value, its wildcards taken literally.
QString prefixPattern(const QString &typed)
{
    // The backslash must be doubled before the other two replacements, or the backslashes they add
    // would be doubled as well. A sanitized key 5%_a becomes 5\%\_a%, and an empty key becomes a
    // lone %, which matches any value that is not NULL.
    QString escaped = sanitizeSearchText(typed.trimmed());
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return escaped + QLatin1Char('%');
}

// All-time and period amounts of one line of the statement.
struct Amounts {
    Money total, period;
};

// Reads the all-time and the period sum of a statement.
Amounts sums(const QString &sql, const QVariantList &p)
{
    // The SQL must select the all-time sum first and the period sum second. Without a group by it
    // yields one row even when no line matches, with NULL in both columns.
    QSqlQuery q = dm().openSelect(sql, p);
    Amounts out;
    if (q.next())
        out = {Money::fromVariant(q.value(0)), Money::fromVariant(q.value(1))};
    q.finish();
    return out;
}

// Both sums of an amount column; the period test binds start and end.
QString bothSums(const QString &amount, const QString &day)
{
    // Each use adds two question marks to the select list, so start and end must be bound before
    // any value of the where clause. The first sum ignores the dates; a line outside the period
    // adds 0 to the second.
    return QStringLiteral("sum(%1),sum(case when %2>=? and %2<=? then %1 else 0 end)").arg(amount, day);
}

// Sales and returns lie in two tables, so each is summed by its own query and the results are
// added: sales of 1000 and returns of -100 give 900.
Amounts salesRevenue(const Period &p)
{
    // Returns are stored negative: the two sums are the net.
    const Amounts sales = sums(QStringLiteral("select ") + bothSums(QStringLiteral("ls_yfje"), QStringLiteral("ls_xsrq"))
                                   + QStringLiteral(" from jxc_lsxsd"),
                               {p.start, p.end});
    const Amounts returns = sums(QStringLiteral("select ") + bothSums(QStringLiteral("th_yfje"), QStringLiteral("th_xsrq"))
                                     + QStringLiteral(" from jxc_xsthd"),
                                 {p.start, p.end});
    return {sales.total + returns.total, sales.period + returns.period};
}

// Cost is not read from a column but worked out as the line amount less its profit: a line of 100
// with a profit of 30 counts as 70.
Amounts salesCost(const Period &p)
{
    return sums(QStringLiteral("select ") + bothSums(QStringLiteral("gl_zje-gl_lr"), QStringLiteral("gl_kdrq"))
                    + QStringLiteral(" from jxc_goodslist where gl_flag in ('xs','xt')"),
                {p.start, p.end});
}

struct TypeAmounts {
    QString type;
    Amounts amounts;
};

// Each income or expense type by name with both sums, expenses made
// positive. Income and expense types are kept apart even when named alike.
QList<TypeAmounts> typeAmounts(const QString &kind, const Period &p)
{
    // Expenses are stored negative, so a stored -50 comes out as 50. Any kind other than Income
    // takes the negated branch.
    const QString amount = kind == Income ? QStringLiteral("fy_je") : QStringLiteral("-fy_je");
    // The dates come first in the bound list because their question marks stand in the select
    // list, ahead of fy_sc. The where clause does not test the date, so a type with no entry in
    // the period is still listed, with 0 for the period.
    QSqlQuery q = dm().openSelect(QStringLiteral("select fy_lx,") + bothSums(amount, QStringLiteral("fy_rq"))
                                      + QStringLiteral(" from jxc_yyfy where fy_sc=? group by fy_lx order by fy_lx"),
                                  {p.start, p.end, kind});
    QList<TypeAmounts> out;
    while (q.next())
        out.append({q.value(0).toString(), {Money::fromVariant(q.value(1)), Money::fromVariant(q.value(2))}});
    return out;
}

// The caption is a narrow literal with Chinese text, so it has to be decoded as UTF-8.
QString item(const char *caption)
{
    return QStringLiteral("  ") + QString::fromUtf8(caption);
}

QString account(const QString &name)
{
    return QStringLiteral("    ") + name;
}

// Appends a type or account row after its group's rows, numbered from `first`.
void appendNumbered(QList<Row> &rows, int first, int index, Item kind, const QString &name, Money total,
                    Money period = {})
{
    // The third income type, first 1021 and index 2, gets the code 1023. The name goes in twice:
    // indented for display, and bare because statementDetailSql binds it against fy_lx.
    rows.append({QString::number(first + index), account(name), kind, name, total, period});
}

// Gives the first column of the first row, or a default Money when the query returns no row.
Money single(const QString &sql, const QVariantList &p)
{
    QSqlQuery q = dm().openSelect(sql, p);
    const Money m = q.next() ? Money::fromVariant(q.value(0)) : Money();
    q.finish();
    return m;
}

// The query must select the label first and the amount second; the points keep the order of its
// rows.
QList<Point> points(const QString &sql, const QVariantList &p)
{
    QSqlQuery q = dm().openSelect(sql, p);
    QList<Point> out;
    while (q.next())
        out.append({q.value(0).toString(), Money::fromVariant(q.value(1))});
    return out;
}

// The pie of one side: the sales figure first, then the side's types.
QList<Point> pie(const char *first, Amounts firstAmount, const QString &kind)
{
    // Only the totals are used, and those do not depend on the dates, which is why the callers and
    // the loop below can pass an empty Period.
    QList<Point> out{{QString::fromUtf8(first), firstAmount.total}};
    for (const TypeAmounts &t : typeAmounts(kind, Period{}))
        out.append({t.type, t.amounts.total});
    return out;
}

} // namespace

// Splits one signed balance into two columns that are never negative: 120 gives ysje 120 and yfje
// 0, -80 gives 0 and 80. A NULL balance fails the test >0 and ends as 0 in both. The pattern is
// bound three times, once for each column searched. As dwlx is the same on every row, the order is
// in effect by code.
QString supplierBalancesSql(const QString &key, QVariantList &params)
{
    const QString pattern = prefixPattern(key);
    params << pattern << pattern << pattern;
    return QStringLiteral("select ghs_sn as dwsn,ghs_name as dwname,ghs_jm as jm,"
                          "case when ghs_lwje>0 then ghs_lwje else 0 end as ysje,"
                          "case when ghs_lwje>0 then 0 else -coalesce(ghs_lwje,0) end as yfje,"
                          "'供货商' as dwlx from jxc_ghsxx "
                          "where ghs_sn like ? escape '\\' or ghs_name like ? escape '\\' or ghs_jm like ? escape '\\' "
                          "order by dwlx,dwsn");
}

QString supplierDetailSql(const QString &supplierSn, const Period &period, OpenFilter filter, QVariantList &params)
{
    // Each branch is narrowed to the supplier and the period before the union,
    // so the supplier's index does the work.
    const QString branch = QStringLiteral(" and a.ghs_sn=? and %1>=? and %1<=?");
    // One round for each branch of the union, since each has its own question marks for supplier,
    // start and end, in that order.
    for (int i = 0; i < 3; ++i)
        params << supplierSn << period.start << period.end;
    // The first branch names the columns for the whole union, so the outer filter can test wfje.
    // The rounding removes floating-point residue that would keep a settled document from
    // equalling 0. The bare "where 1" lets the shared condition begin with "and". A voucher has no
    // due and paid pair, so its sign decides: a gf_fkje of 50 shows sfje 50 and wfje -50, while
    // -50 shows yfje 50 and wfje 50.
    QString sql =
        QStringLiteral("select * from ("
                       "select a.j_jhrq as rq,a.j_sn as djh,'进货支付' as zflx,a.j_yfje as yfje,a.j_sfje as sfje,"
                       "round(a.j_yfje-a.j_sfje,4) as wfje,a.a_name,c.u_name,a.j_note as dnote "
                       "from jxc_jhd a join jxc_user c on a.u_sn=c.u_sn where 1")
        + branch.arg(QStringLiteral("a.j_jhrq"))
        + QStringLiteral(" union all "
                         "select a.th_thrq,a.gl_djh,'退货返还',a.th_yfje,a.th_sfje,round(a.th_yfje-a.th_sfje,4),"
                         "a.a_name,c.u_name,a.th_note from jxc_thd a join jxc_user c on a.u_sn=c.u_sn where 1")
        + branch.arg(QStringLiteral("a.th_thrq"))
        + QStringLiteral(" union all "
                         "select a.gf_fkrq,a.gf_sn,a.gf_fkfs,case when a.gf_fkje<0 then -a.gf_fkje else 0 end,"
                         "case when a.gf_fkje>0 then a.gf_fkje else 0 end,-a.gf_fkje,a.a_name,c.u_name,a.gf_note "
                         "from jxc_ghsfk a join jxc_user c on a.u_sn=c.u_sn where 1")
        + branch.arg(QStringLiteral("a.gf_fkrq")) + QStringLiteral(")");
    // Tested outside the union because wfje is computed in each branch; OpenFilter::All adds no
    // condition.
    if (filter == OpenFilter::Owing)
        sql += QStringLiteral(" where wfje<>0");
    else if (filter == OpenFilter::Settled)
        sql += QStringLiteral(" where wfje=0");
    return sql + QStringLiteral(" order by rq desc");
}

QList<Row> operatingStatement(const Period &period)
{
    const Amounts sales = salesRevenue(period);
    const Amounts cost = salesCost(period);
    const QList<TypeAmounts> income = typeAmounts(Income, period);
    const QList<TypeAmounts> expense = typeAmounts(Expense, period);
    // The group figures are added up from the same lists that fill the type rows, so a group row
    // and the rows below it agree.
    Amounts other, spent;
    for (const TypeAmounts &t : income) {
        other.total += t.amounts.total;
        other.period += t.amounts.period;
    }
    for (const TypeAmounts &t : expense) {
        spent.total += t.amounts.total;
        spent.period += t.amounts.period;
    }
    // With sales of 1000, other income of 50, a cost of 700 and expenses of 120, income is 1050,
    // expenditure 820 and the profit row 230. Expenses are already positive here, so they are
    // added to the cost and subtracted only once, in the profit.
    const Amounts in{sales.total + other.total, sales.period + other.period};
    const Amounts out{cost.total + spent.total, cost.period + spent.period};

    QList<Row> rows;
    rows.append({QStringLiteral("100"), QStringLiteral("[收入类]"), Item::IncomeTotal, {}, in.total, in.period});
    rows.append({QStringLiteral("101"), item("销售收入"), Item::Sales, {}, sales.total, sales.period});
    rows.append({QStringLiteral("102"), item("其他收入"), Item::OtherIncome, {}, other.total, other.period});
    for (int i = 0; i < income.size(); ++i)
        appendNumbered(rows, 1021, i, Item::IncomeType, income[i].type, income[i].amounts.total, income[i].amounts.period);
    rows.append({QStringLiteral("200"), QStringLiteral("[支出类]"), Item::ExpenseTotal, {}, out.total, out.period});
    rows.append({QStringLiteral("201"), item("销售成本"), Item::SalesCost, {}, cost.total, cost.period});
    rows.append({QStringLiteral("202"), item("其他费用"), Item::OtherExpense, {}, spent.total, spent.period});
    for (int i = 0; i < expense.size(); ++i)
        appendNumbered(rows, 2021, i, Item::ExpenseType, expense[i].type, expense[i].amounts.total,
                       expense[i].amounts.period);
    rows.append({QStringLiteral("300"), QStringLiteral("[总利润]"), Item::Profit, {}, in.total - out.total,
                 in.period - out.period});
    return rows;
}

void openSupplierBalances(QueryModel &into, const QString &key)
{
    QVariantList params;
    // The text is built in a statement of its own so that params is filled before it is passed on;
    // C++ does not fix the order in which arguments of one call are evaluated.
    const QString sql = supplierBalancesSql(key, params);
    into.open(sql, params);
}

void openSupplierDetail(QueryModel &into, const QString &supplierSn, const Period &period, OpenFilter filter)
{
    QVariantList params;
    const QString sql = supplierDetailSql(supplierSn, period, filter, params);
    into.open(sql, params);
}

bool openStatementDetail(QueryModel &into, const Row &row, const Period &period)
{
    QVariantList params;
    const QString sql = statementDetailSql(row, period, params);
    // An empty text marks a row with no documents, which includes the rows of the balance sheet;
    // returning before open leaves the model untouched.
    if (sql.isEmpty())
        return false;
    into.open(sql, params);
    return true;
}

QString statementDetailSql(const Row &row, const Period &period, QVariantList &params)
{
    // Binds kind, start and end in this order; the type rows add a fourth question mark at the
    // end. The amount is listed as stored, so an expense shown as 50 in the statement appears here
    // as -50.
    const QString entries = QStringLiteral("select a.fy_rq as rq,a.fy_lx as lx,a.fy_je as je,b.u_name,a.fy_note as dnote "
                                           "from jxc_yyfy a join jxc_user b on a.u_sn=b.u_sn "
                                           "where a.fy_sc=? and a.fy_rq>=? and a.fy_rq<=?");
    switch (row.item) {
    // Both rows list the same sale and return documents, and je is the document's amount, not its
    // cost. The period is bound twice, once for each half of the union.
    case Item::Sales:
    case Item::SalesCost:
        params << period.start << period.end << period.start << period.end;
        return QStringLiteral("select * from ("
                              "select a.id,a.ls_xsrq as rq,'商品销售' as lx,a.ls_yfje as je,b.u_name,a.ls_note as dnote "
                              "from jxc_lsxsd a join jxc_user b on a.u_sn=b.u_sn where a.ls_xsrq>=? and a.ls_xsrq<=? "
                              "union all "
                              "select a.id,a.th_xsrq,'销售退货',a.th_yfje,b.u_name,a.th_note "
                              "from jxc_xsthd a join jxc_user b on a.u_sn=b.u_sn where a.th_xsrq>=? and a.th_xsrq<=?) "
                              "order by rq desc");
    case Item::OtherIncome:
    case Item::OtherExpense:
        params << (row.item == Item::OtherIncome ? Income : Expense) << period.start << period.end;
        return entries + QStringLiteral(" order by a.fy_rq desc");
    case Item::IncomeType:
    case Item::ExpenseType:
        // Binds the bare name, not the caption, whose leading blanks would match no stored type.
        // The kind is bound too, so an income type does not bring in the entries of an expense
        // type of the same name.
        params << (row.item == Item::IncomeType ? Income : Expense) << period.start << period.end << row.name;
        return entries + QStringLiteral(" and a.fy_lx=? order by a.fy_rq desc");
    default:
        return {};
    }
}

QList<Row> balanceSheet(const QDate &day)
{
    // Dates are compared as text, so the time is needed: without it a document stamped 18:30 on
    // the day would sort after the bare date and be left out.
    const QString end = day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
    const Money stock = single(QStringLiteral("select sum(kc_sl*kc_cbj) from jxc_kcsp"), {});
    const Money fixed = single(QStringLiteral("select sum(zc_je) from jxc_zcmx where zc_rq<=?"), {end});
    const Money cash = single(QStringLiteral("select sum(xj_je) from jxc_xjyh where xj_kmmc=? and xj_rq<=?"), {CashAccount, end});
    // Every named account other than the cash account counts as a bank, one row for each name.
    const QList<Point> banks = points(QStringLiteral("select xj_kmmc,sum(xj_je) from jxc_xjyh where xj_kmmc<>? and xj_rq<=? "
                                                     "group by xj_kmmc order by xj_kmmc"),
                                      {CashAccount, end});
    Money bankTotal;
    for (const Point &b : banks)
        bankTotal += b.value;
    // What is still open on sales and returns, less what customers paid separately. A sale of 500
    // with 200 paid leaves 300, a return of -100 with nothing paid lowers it to 200, and a later
    // payment of 150 leaves 50.
    const Money receivable =
        // A counter sale settles in full: what it took off the due is a
        // discount (ls_yhje), not an amount owed.
        single(QStringLiteral("select sum(case when ls_zt='qtxs' then 0 else ls_yfje-ls_sfje end) from jxc_lsxsd "
                              "where ls_xsrq<=?"),
               {end})
        + single(QStringLiteral("select sum(th_yfje-th_sfje) from jxc_xsthd where th_xsrq<=?"), {end})
        // A member's money on its card is stored value, as a top-up's is, not
        // a customer's advance against what it owes.
        - single(QStringLiteral("select sum(kf_fkje) from jxc_khfk where kf_fkrq<=? and coalesce(hy_sn,'')=''"), {end});
    // Uses the same documents and signs as wfje in supplierDetailSql, over all suppliers up to the
    // end of the day. A receipt of 800 with 300 paid, followed by a voucher of 200, leaves 300.
    const Money payable = single(QStringLiteral("select sum(j_yfje-j_sfje) from jxc_jhd where j_jhrq<=?"), {end})
                          + single(QStringLiteral("select sum(th_yfje-th_sfje) from jxc_thd where th_thrq<=?"), {end})
                          - single(QStringLiteral("select sum(gf_fkje) from jxc_ghsfk where gf_fkrq<=?"), {end});

    QList<Row> rows;
    rows.append({QStringLiteral("100"), QStringLiteral("[资产合计]"), Item::Assets, {},
                 stock + fixed + cash + bankTotal + receivable, {}});
    rows.append({QStringLiteral("101"), item("库存商品总值"), Item::Stock, {}, stock, {}});
    rows.append({QStringLiteral("102"), item("固定资产总值"), Item::FixedAssets, {}, fixed, {}});
    rows.append({QStringLiteral("103"), item("现金"), Item::Cash, {}, cash, {}});
    rows.append({QStringLiteral("104"), item("全部银行合计"), Item::Banks, {}, bankTotal, {}});
    for (int i = 0; i < banks.size(); ++i)
        appendNumbered(rows, 1041, i, Item::Bank, banks[i].label, banks[i].value);
    rows.append({QStringLiteral("105"), item("应收款合计"), Item::Receivable, {}, receivable, {}});
    // Payables are the only liability, so both rows carry the same figure; another liability would
    // have to be added into this total as well.
    rows.append({QStringLiteral("200"), QStringLiteral("[负债合计]"), Item::Liabilities, {}, payable, {}});
    rows.append({QStringLiteral("201"), item("应付款合计"), Item::Payable, {}, payable, {}});
    return rows;
}

QList<Point> incomePie()
{
    return pie("销售收入", salesRevenue(Period{}), Income);
}

QList<Point> expensePie()
{
    return pie("销售成本", salesCost(Period{}), Expense);
}

// The bounds are inclusive and compared as text, which follows the calendar because yyyy-MM has a
// fixed width. A month without rows gives no point, not a zero.
QList<Point> monthlyProfit(const QString &fromKey, const QString &toKey)
{
    return points(QStringLiteral("select js_rq,sum(js_xsje-js_xscb) from jxc_kcjs where js_rq>=? and js_rq<=? "
                                 "group by js_rq order by js_rq"),
                  {fromKey, toKey});
}

// The first seven characters of fy_rq are its month. The sign is turned as in typeAmounts, so
// entries of -30 and -20 in a month give 50.
QList<Point> monthlyExpenses(const QString &fromKey, const QString &toKey)
{
    return points(QStringLiteral("select substr(fy_rq,1,7) as m,sum(-fy_je) from jxc_yyfy "
                                 "where fy_sc=? and substr(fy_rq,1,7)>=? and substr(fy_rq,1,7)<=? group by m order by m"),
                  {Expense, fromKey, toKey});
}

}
