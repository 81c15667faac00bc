/*
 * Keeps count sheets as rows sharing a number and turns the chosen ones into stock corrections.
 * Lines are added and changed while their status is 0, and the update and delete statements test
 * that status themselves. For a reconciliation, listCandidates rebuilds the scratch table,
 * setTicked marks sheets in it, and the chosen, uncounted and difference lists as well as correct
 * read the ticks from there. So listing must come before ticking, and ticking before correcting.
 * The scratch table is shared state: listing again or clearing it loses the ticks.
 */
#include "inventory/stockcount.h"

#include "core/datamodule.h"
#include "core/querymodel.h"
#include "documents/choices.h"
#include "documents/documentline.h"
#include "documents/postingframe.h"
#include "ledger/statement.h"

#include <QSet>
#include <QSqlQuery>

namespace Inventory::StockCount {

namespace {

using Documents::DiscountGoodsSn;

// The lines of the sheets ticked in the scratch list.
const QString Chosen = QStringLiteral("a.gl_djh in (select gl_djh from jxc_kcpdtemp where pd_status<>0)");

QString day(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The optional clauses of a list, each with its bound value.
void addFilter(QString &sql, Params &params, const Filter &f)
{
    if (f.from.isValid()) {
        sql += QStringLiteral(" and a.pd_rq>=?");
        params << day(f.from);
    }
    if (f.to.isValid()) {
        sql += QStringLiteral(" and a.pd_rq<=?");
        params << day(f.to);
    }
    if (!f.warehouseSn.isEmpty()) {
        sql += QStringLiteral(" and a.ck_sn=?");
        params << f.warehouseSn;
    }
    if (!f.operatorName.isEmpty()) {
        sql += QStringLiteral(" and a.a_name=?");
        params << f.operatorName;
    }
}

// Opens the list `head` followed by the filter's clauses and `tail`.
void openFiltered(QueryModel &into, const QString &head, const Filter &f, const QString &tail)
{
    QString sql = head;
    Params params;
    addFilter(sql, params, f);
    into.open(sql + tail, params);
}

// The open sheets the filter finds, one row per sheet: `columns` over their
// lines `a` and warehouse `b`.
QString openSheetsSql(const QString &columns, const Filter &f, Params &params)
{
    // Grouping is by number alone, so callers wrap the other columns in an aggregate. The filter
    // works on lines before grouping, so counts and sums cover only the lines that match it.
    QString sql = QStringLiteral("select %1 from jxc_kcpd a left join jxc_ckxx b on a.ck_sn=b.ck_sn where a.pd_status=0")
                      .arg(columns);
    addFilter(sql, params, f);
    return sql + QStringLiteral(" group by a.gl_djh");
}

// Changes one open line; a line already corrected is history.
void changeOpenLine(const QString &sql, const Params &params)
{
    // The statement must itself carry the pd_status=0 test, since nothing is read beforehand. Zero
    // changed rows then means the line is corrected or gone, and the throw leaves before the
    // commit.
    Transaction tx;
    if (dm().execSql(sql, params) == 0)
        throw Refusal(QStringLiteral("该盘点商品已修正库存或已被删除，不能修改！"));
    tx.commit();
}

QSet<QString> &numbersGiven()
{
    // Lives as long as the program. A number given out has no row in the table until its first
    // line is saved, so the table alone could not tell that it is taken.
    static QSet<QString> given;
    return given;
}

}

QString newSheetNumber(const QDateTime &now)
{
    QDateTime t = now;
    // If PD240305102030 is taken, the next try is PD240305102031, and so on until a number is free
    // in both the set and the table. The number is recorded before it is returned, so a sheet
    // given up without lines still uses it up for this run.
    for (;;) {
        const QString number = QStringLiteral("PD") + t.toString(QStringLiteral("yyMMddHHmmss"));
        if (!numbersGiven().contains(number)
            && dm().queryScalar(QStringLiteral("select 1 from jxc_kcpd where gl_djh=? limit 1"), {number}).isEmpty()) {
            numbersGiven().insert(number);
            return number;
        }
        t = t.addSecs(1);
    }
}

qint64 addLine(const Line &l)
{
    Transaction tx;
    // The status is not tested, so a corrected line of the same goods on this sheet also blocks a
    // second one. Check and insert share one transaction. The stock lists rely on one row per
    // goods and sheet: a duplicate would repeat the goods there.
    if (!dm().queryScalar(QStringLiteral("select 1 from jxc_kcpd where gl_djh=? and g_sn=? limit 1"), {l.number, l.goodsSn})
             .isEmpty())
        throw Refusal(QStringLiteral("该商品已经在盘点单中！"));
    dm().execSql(QStringLiteral("insert into jxc_kcpd (gl_djh,g_sn,kc_sl,ck_sn,pd_sl,pd_rq,pd_status,pd_note,a_name) "
                                "values (?,?,?,?,?,?,0,?,?)"),
                 {l.number, l.goodsSn, l.bookQty.toVariant(), l.warehouseSn, l.counted.toVariant(), day(l.date),
                  l.note.trimmed(), l.operatorName});
    const qint64 id = dm().lastInsertId();
    tx.commit();
    return id;
}

void changeCount(qint64 id, Money counted, const QString &note)
{
    changeOpenLine(QStringLiteral("update jxc_kcpd set pd_sl=?,pd_note=? where id=? and pd_status=0"),
                   {counted.toVariant(), note.trimmed(), id});
}

void changeCount(qint64 id, Money counted)
{
    changeOpenLine(QStringLiteral("update jxc_kcpd set pd_sl=? where id=? and pd_status=0"), {counted.toVariant(), id});
}

void deleteLine(qint64 id)
{
    changeOpenLine(QStringLiteral("delete from jxc_kcpd where id=? and pd_status=0"), {id});
}

void deleteSheet(const QString &number)
{
    Transaction tx;
    // Unlike deleteLine, a sheet with no open lines is no error here; the delete simply removes
    // nothing.
    dm().execSql(QStringLiteral("delete from jxc_kcpd where gl_djh=? and pd_status=0"), {number});
    tx.commit();
}

void openSheets(QueryModel &into, const Filter &filter)
{
    Params params;
    const QString sql =
        openSheetsSql(QStringLiteral("a.gl_djh,max(a.pd_rq) as rq,max(b.ck_name) as ckname,max(a.a_name) as aname,"
                                     "max(a.ck_sn) as cksn,count(*) as djsl,round(sum(a.pd_sl),4) as pdsl,"
                                     "max(a.pd_note) as dnote"),
                      filter, params);
    into.open(sql + QStringLiteral(" order by a.gl_djh"), params);
}

static QString sheetLinesSql()
{
    // The comparison yields 0 or 1, so binding 0 picks the open lines and 1 those with any other
    // status. Screen and print share this text and therefore show the same columns in the same
    // order.
    return QStringLiteral(
        "select a.id,a.pd_sl,a.kc_sl,a.g_sn,a.gl_djh,b.g_name,b.dw_name,b.gg_name,b.g_sccs,c.gc_name "
        "from jxc_kcpd a left join jxc_goods b on a.g_sn=b.g_sn left join jxc_goodsclass c on b.gc_sn=c.gc_sn "
        "where a.gl_djh=? and (a.pd_status<>0)=? order by a.id");
}

void openSheetLines(QueryModel &into, const QString &number)
{
    into.open(sheetLinesSql(), {number, 0});
}

void readSheetPrint(QueryModel &into, const QString &number, bool corrected)
{
    const Params params{number, corrected ? 1 : 0};
    const QString path = dm().fileForOwnConnections();
    if (path.isEmpty()) {
        into.open(sheetLinesSql(), params);
        return;
    }
    // Empties the model first, so rows of a sheet shown earlier do not stand beside the ones the
    // worker brings in.
    into.setResult(QueryResult());
    into.readRest(path, sheetLinesSql(), params);
}

int sheetLineCount(const QString &number, int atMost)
{
    // The limit sits inside the subquery, so counting stops early: with atMost 200, a sheet of
    // 5000 lines gives 200, which means "200 or more".
    return dm().queryScalar(QStringLiteral("select count(*) from (select 1 from jxc_kcpd where gl_djh=? limit ?)"),
                            {number, atMost})
        .toInt();
}

QStringList operatorNames()
{
    QStringList names;
    for (const ComboItem &item : comboItems(Documents::Choices::operators()))
        names << item.text;
    return names;
}

void openHistory(QueryModel &into, const Filter &filter)
{
    // The difference uses the book quantity saved when the line was entered: counted 12 against
    // book 10 shows 2. Since correct works from the stock at its own moment and does not rewrite
    // kc_sl, this can differ from the amount it moved.
    const QString sql = QStringLiteral(
        "select a.*,b.g_name,b.dw_name,b.gg_name,c.ck_name,d.gc_name,round(a.pd_sl-a.kc_sl,4) as cysl "
        "from jxc_kcpd a left join jxc_goods b on a.g_sn=b.g_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn "
        "left join jxc_goodsclass d on b.gc_sn=d.gc_sn where a.pd_status<>0");
    openFiltered(into, sql, filter, QStringLiteral(" order by a.gl_djh,a.id"));
}

void openEntryLines(QueryModel &into, const QString &number)
{
    // The inner join and the g_jy test hide lines whose goods are missing or disabled; the rows
    // themselves stay on the sheet.
    into.open(QStringLiteral("select a.id,a.g_sn,a.kc_sl,a.pd_sl,a.pd_note,b.g_name,b.dw_name from jxc_kcpd a "
                             "join jxc_goods b on a.g_sn=b.g_sn where b.g_jy=0 and b.g_sn<>? and a.gl_djh=? "
                             "order by a.id"),
              {DiscountGoodsSn, number});
}

namespace {
// A null classSn means every class, while an empty string still filters, on goods whose class is
// empty. The sheet is joined on the left, so goods not yet on it stay in the list with gsn null.
void openStock(QueryModel &into, const QString &number, const QString &warehouseSn, const QString *classSn)
{
    QString sql = QStringLiteral(
        "select b.kc_sl,a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,d.g_sn as gsn from jxc_kcsp b "
        "join jxc_goods a on a.g_sn=b.g_sn left join jxc_kcpd d on d.gl_djh=? and d.g_sn=a.g_sn "
        "where a.g_jy=0 and a.g_sn<>? and b.ck_sn=?");
    Params params{number, DiscountGoodsSn, warehouseSn};
    if (classSn) {
        sql += QStringLiteral(" and a.gc_sn=?");
        params << *classSn;
    }
    sql += QStringLiteral(" order by b.g_sn");
    into.open(sql, params);
}
}

void openStockList(QueryModel &into, const QString &number, const QString &warehouseSn)
{
    openStock(into, number, warehouseSn, nullptr);
}

void openClassStockList(QueryModel &into, const QString &number, const QString &warehouseSn, const QString &classSn)
{
    openStock(into, number, warehouseSn, &classSn);
}

void releaseLeftovers()
{
    Transaction tx;
    dm().execSql(QStringLiteral("update jxc_kcpd set pd_status=0,pd_note='' where pd_note='temp'"));
    tx.commit();
}

void listCandidates(QueryModel &into, const Filter &filter)
{
    Transaction tx;
    // The scratch table is emptied and refilled in one transaction, so a failed refill does not
    // leave it half built. The insert matches columns by position: the trailing 0 in the select is
    // the unticked pd_status, and any new column must be added to both lists at the same place.
    dm().execSql(QStringLiteral("delete from jxc_kcpdtemp"));
    Params params;
    const QString sheets = openSheetsSql(
        QStringLiteral("a.gl_djh,max(a.pd_rq),max(b.ck_name),max(a.a_name),count(*),round(sum(a.pd_sl),4),0"), filter,
        params);
    dm().execSql(QStringLiteral("insert into jxc_kcpdtemp (gl_djh,pd_rq,ck_name,a_name,sp_sl,pd_sl,pd_status) ") + sheets,
                 params);
    tx.commit();
    into.open(QStringLiteral("select * from jxc_kcpdtemp order by gl_djh"));
}

void setTicked(const QString &number, bool ticked)
{
    dm().execSql(QStringLiteral("update jxc_kcpdtemp set pd_status=? where gl_djh=?"), {ticked ? 1 : 0, number});
}

int tickedCount()
{
    return dm().queryScalar(QStringLiteral("select count(*) from jxc_kcpdtemp where pd_status<>0")).toInt();
}

void clearCandidates()
{
    dm().execSql(QStringLiteral("delete from jxc_kcpdtemp"));
}

void openChosenLines(QueryModel &into)
{
    into.open(QStringLiteral("select a.id,a.pd_sl,a.g_sn,a.gl_djh,b.g_name,b.dw_name,b.gg_name,c.ck_name "
                             "from jxc_kcpd a left join jxc_goods b on a.g_sn=b.g_sn left join jxc_ckxx c on "
                             "a.ck_sn=c.ck_sn where a.pd_status=0 and ")
                  + Chosen + QStringLiteral(" order by a.id"));
}

void openUncounted(QueryModel &into)
{
    // A stock row is counted when a line names its goods in its warehouse:
    // the pair decides, not the goods and the warehouse each on any line.
    into.open(QStringLiteral("select b.g_sn,a.g_name,a.dw_name,a.gg_name,b.kc_sl,c.ck_name from jxc_kcsp b "
                             "join jxc_goods a on a.g_sn=b.g_sn left join jxc_ckxx c on b.ck_sn=c.ck_sn "
                             "where a.g_jy=0 and a.g_sn<>? and not exists (select 1 from jxc_kcpd a "
                             "where a.g_sn=b.g_sn and a.ck_sn=b.ck_sn and (a.pd_status<>0 or ")
                  + Chosen + QStringLiteral(")) order by b.g_sn,b.ck_sn"),
              {DiscountGoodsSn});
}

void openDifferences(QueryModel &into)
{
    // The stock is read now, not taken from the line. A null stock counts as 0 in the difference,
    // so 5 counted gives 5.
    into.open(QStringLiteral("select a.g_sn,b.g_name,b.dw_name,b.gg_name,a.pd_sl,d.kc_sl,"
                             "round(a.pd_sl-coalesce(d.kc_sl,0),4) as cysl,c.ck_name,a.ck_sn,a.id,a.gl_djh,a.pd_rq "
                             "from jxc_kcpd a join jxc_kcsp d on a.g_sn=d.g_sn and a.ck_sn=d.ck_sn "
                             "left join jxc_goods b on a.g_sn=b.g_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn "
                             "where ")
                  + Chosen + QStringLiteral(" order by a.g_sn,a.id"));
}

Documents::PostingOutcome correct(const Documents::PostingContext &context)
{
    const QString refusal = tickedCount() == 0 ? QStringLiteral("请选择盘点单！") : QString();
    return Documents::runPosting(Documents::Kind::StockCount, context, refusal, [&](Documents::Posting &p) {
        // Two sheets counting one goods in one warehouse would each set the
        // stock while both differences moved the totals.
        QSqlQuery twice = dm().openSelect(
            QStringLiteral("select max(g.g_name),max(c.ck_name) from jxc_kcpd a join jxc_kcsp d on a.g_sn=d.g_sn and "
                           "a.ck_sn=d.ck_sn left join jxc_goods g on g.g_sn=a.g_sn left join jxc_ckxx c on "
                           "c.ck_sn=a.ck_sn where a.pd_status=0 and ")
            + Chosen + QStringLiteral(" group by a.g_sn,a.ck_sn having count(*)>1 limit 1"));
        if (twice.next())
            throw Refusal(QStringLiteral("商品[") + twice.value(0).toString() + QStringLiteral("]在仓库[")
                          + twice.value(1).toString() + QStringLiteral("]中被多张盘点单盘点，请只选择其中一张！"));
        // Releases the cursor before the writes below; the second query is likewise read whole
        // into a list and finished first.
        twice.finish();

        struct Counted {
            qint64 id;
            QString goods, warehouse, month;
            Money counted, stock, cost;
        };
        QList<Counted> lines;
        QSqlQuery q = dm().openSelect(
            QStringLiteral("select a.id,a.g_sn,a.ck_sn,a.pd_sl,substr(a.pd_rq,1,7),d.kc_sl,d.kc_cbj,g.g_jj "
                           "from jxc_kcpd a join jxc_kcsp d on a.g_sn=d.g_sn and a.ck_sn=d.ck_sn "
                           "left join jxc_goods g on g.g_sn=a.g_sn where a.pd_status=0 and ")
            + Chosen + QStringLiteral(" order by substr(a.pd_rq,1,7),a.g_sn,a.id"));
        while (q.next()) {
            const QVariant rowCost = q.value(6);
            const QVariant preset = q.value(7);
            // The row's cost wins whenever it is not null, even when it is 0; only a null falls
            // back to the preset price, and then to 0. A line without a stock row is not selected
            // by the join, so it stays open.
            lines.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(4).toString(),
                          Money::fromVariant(q.value(3)), Money::fromVariant(q.value(5)),
                          Money::fromVariant(!rowCost.isNull() ? rowCost : !preset.isNull() ? preset : QVariant(0))});
        }
        q.finish();

        // Every month's rows first: made after a move they would hold it too.
        QSet<QString> months;
        for (const Counted &l : std::as_const(lines)) {
            // A missing or cut-off date gives fewer than seven characters and would name no month
            // in the stock account.
            if (l.month.size() != 7)
                throw Refusal(QStringLiteral("盘点日期不正确，不能修正库存！"));
            if (!months.contains(l.month)) {
                p.stock.prepareMonth(l.month);
                months.insert(l.month);
            }
        }

        Ledger::Statement final{QStringLiteral("update jxc_kcpd set pd_status=1 where id=? and pd_status=0")};
        for (const Counted &l : std::as_const(lines)) {
            // With 12 counted, 15 in stock and a cost of 2.50, the difference is -3 and the value
            // -7.50. Count, difference and value must all fit the range, and a product that
            // overflows arrives empty; either case refuses the whole posting.
            const Money difference = l.counted - l.stock;
            const auto value = Money::checkedMul(difference, l.cost);
            if (!l.counted.fitsAccountSet() || !difference.fitsAccountSet() || !value || !value->fitsAccountSet())
                throw Refusal(OutOfRangeMessage);
            // The status test in the update catches a line that is no longer open. It runs before
            // the zero check, so a line whose count equals the stock also becomes final, without
            // any movement.
            if (final.exec({l.id}) == 0)
                throw Refusal(QStringLiteral("盘点单已被修改，请重新查询！"));
            if (difference.isZero())
                continue;
            // The warehouse row is set to the counted 12, while total and month are moved by -3:
            // they also hold other warehouses' or documents' quantities, which must remain.
            p.stock.setQuantity(l.warehouse, l.goods, l.counted);
            p.stock.moveTotal(l.goods, difference);
            p.stock.moveMonth(l.month, l.warehouse, {difference, *value});
        }
        return QString();
    });
}

}
