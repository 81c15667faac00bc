/*
 * Checks, stores and reads goods in jxc_goods and opens the goods lists. A record from a dialog is
 * trimmed and checked before a write starts, and each write runs in one transaction, so a goods
 * and its opening stock are stored together or not at all. Opening stock is passed on to
 * Ledger::StockBook in a fixed order of calls. Long lists are described by ListWithClass, which
 * yields the same rows in two ways: as one joined statement for the first screen and as two
 * separate reads for the worker.
 */
#include "masterdata/goods.h"

#include "core/datamodule.h"
#include "masterdata/goodsclass.h"
#include "core/codes.h"
#include "ledger/stockbook.h"
#include "core/textutil.h"
#include "documents/smallsave.h"
#include "core/pagedquerymodel.h"
#include "core/readrow.h"
#include "platform/clock.h"

#include <functional>

namespace Goods {

using Documents::PostingOutcome;

namespace {

PostingOutcome failed(const QString &message)
{
    return PostingOutcome::refused(message);
}

PostingOutcome write(const std::function<void()> &work)
{
    return Documents::saveInOneTransaction(work);
}

// Works on a copy, so the caller's record stays as typed. Unit, spec, colour, class code and
// warehouse pass through unchanged. addGoods() trims before it calls checkNew(), which trims again
// because it can also be called directly with raw dialog values.
Record trimmed(Record r)
{
    r.code = r.code.trimmed();
    // Stored as every typed name is, so the goods list's search finds it.
    r.name = storedText(r.name);
    r.barcode = r.barcode.trimmed();
    r.className = r.className.trimmed();
    r.manufacturer = storedText(r.manufacturer);
    r.remark = storedText(r.remark);
    return r;
}

// Checks shared by add and modify, in the order the dialogs report them.
QString checkCommon(const Record &r, bool withCode)
{
    if (r.className.isEmpty())
        return QStringLiteral("类别名称必须填写！");
    // Only new goods need a code here: the update in modifyGoods() does not write g_sn.
    if (withCode && r.code.isEmpty())
        return QStringLiteral("商品编号必须填写！");
    if (r.name.isEmpty())
        return QStringLiteral("商品名称必须填写！");
    if (r.unit.isEmpty())
        return QStringLiteral("商品单位必须填写！");
    // With kind 0 the commission is not looked at, since commissionValue() stores 0 in its place.
    if (r.commissionKind != 0 && r.commission.isNegative())
        return QStringLiteral("提成数据不能为负数！");
    return QString();
}

// The where text is pasted into the statement, so it must be fixed text using the aliases a and b,
// with values passed in params. The left join still finds a goods whose class code has no class
// row.
bool readRecord(const QString &where, const Params &params, Record *r)
{
    QSqlQuery q = dm().openSelect(QStringLiteral("select a.id,a.g_sn,a.g_name,a.g_sptm,a.gc_cid,a.gc_sn,b.gc_name,a.dw_name,"
                                                 "a.gg_name,a.color_name,a.g_zdkc,a.g_jj,a.g_sj,a.g_sccs,a.g_bz,a.g_tclb,a.g_tc,a.g_kc "
                                                 "from jxc_goods a left join jxc_goodsclass b on a.gc_sn=b.gc_sn ")
                                      + where + QStringLiteral(" limit 1"),
                                  params);
    if (!q.next())
        return false;
    // Filled in the order of the select's columns, so the two lists must change together. *r is
    // assigned only after the whole row has been read.
    Record out;
    // Imported goods may carry NULL prices; they read as 0, not as an error.
    readRow(q, out.id, out.code, out.name, out.barcode, out.classCid, out.classSn, out.className, out.unit, out.spec,
            out.colour, out.minStock, out.purchasePrice, out.salePrice, out.manufacturer, out.remark,
            out.commissionKind, out.commission, out.openingStock);
    *r = out;
    return true;
}

Money commissionValue(const Record &r)
{
    return r.commissionKind == 0 ? Money() : r.commission;
}

} // namespace

QString checkNew(const Record &input)
{
    // The name is compared in the form in which it will be stored; comparing the raw text could
    // miss an existing duplicate.
    const Record r = trimmed(input);
    QString message = checkCommon(r, true);
    if (!message.isEmpty())
        return message;
    try {
        if (!dm().queryScalar(QStringLiteral("select g_name from jxc_goods where g_name=? limit 1"), {r.name}).isEmpty())
            return QStringLiteral("商品名称已经存在，请重新输入！");
        if (!dm().queryScalar(QStringLiteral("select g_sn from jxc_goods where g_sn=? limit 1"), {r.code}).isEmpty())
            return QStringLiteral("商品编号已经存在，请重新输入！");
    } catch (const DbError &e) {
        return e.message();
    }
    if (r.openingStock.isNegative())
        return QStringLiteral("期初库存不能为负数！");
    // An opening stock of 0 needs no warehouse, because addGoods() then writes no stock rows.
    if (!r.openingStock.isZero() && r.warehouseSn.isEmpty())
        return QStringLiteral("请添加仓库信息！");
    return QString();
}

QString checkModified(const Record &input)
{
    return checkCommon(trimmed(input), false);
}

bool needsZeroPriceConfirmation(const Record &r)
{
    // A price of 0 with 10 pieces in stock gives true, a price of 0 with no stock gives false.
    // addGoods() does not ask this itself, so the caller has to put the question before saving.
    return r.purchasePrice.isZero() && r.openingStock > Money();
}

PostingOutcome addGoods(const Record &input, bool noteInSavedList)
{
    const Record r = trimmed(input);
    const QString message = checkNew(r);
    if (!message.isEmpty())
        return failed(message);
    return write([&] {
        // The one purchase price starts four columns: g_jj, g_scjj, g_cbj and g_pjjj. The 21 bound
        // values fill g_sn to g_tc in column order, g_dzll starts at 1 and the last twelve columns
        // at 0. Among those is g_jy, and 0 there puts the goods in the list of goods in use.
        // Columns, markers and values must be changed together.
        const QVariant price = r.purchasePrice.toVariant();
        dm().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_scjj,g_cbj,g_pjjj,g_sj,g_zdkc,g_kc,"
                                    "g_sccs,g_bz,g_sptm,ghs_sn,gc_cid,gc_sn,dw_name,gg_name,color_name,g_tclb,g_tc,g_dzll,"
                                    "g_tjsp,g_cgpl,g_xspl,g_jy,g_tjqx,g_iszp,g_hyj,g_tj,g_zpjf,g_dxdz,g_tssp,g_tsjf) "
                                    "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,1,0,0,0,0,0,0,0,0,0,0,0,0)"),
                     {r.code, r.name, pinyinInitials(r.name), price, price, price, price, r.salePrice.toVariant(),
                      r.minStock, r.openingStock.toVariant(), r.manufacturer, r.remark, r.barcode, defaultSupplierSn(),
                      r.classCid, r.classSn, r.unit, r.spec, r.colour, r.commissionKind, commissionValue(r).toVariant()});
        if (r.openingStock > Money()) {
            // The month's rows are made first: made afterwards they would be
            // summed from a stock that already holds the opening stock, and
            // the update below would add it a second time.
            const QString month = Clock::today().toString(QStringLiteral("yyyy-MM"));
            Ledger::StockBook stock;
            stock.prepareMonth(month);
            stock.openRow(r.warehouseSn, r.code, r.openingStock, r.purchasePrice);
            // For example, 10 pieces at 2.50 give an amount of 25, and moveMonth() receives 10,
            // 25, 10, 25.
            const Money amount = r.purchasePrice * r.openingStock;
            stock.moveMonth(month, r.warehouseSn, {r.openingStock, amount, r.openingStock, amount});
        }
        // Noted inside the transaction, so the list does not name a goods whose insert was rolled
        // back.
        if (noteInSavedList)
            dm().execSql(QStringLiteral("insert into jxc_goodstmp (g_sn,g_name) values (?,?)"), {r.code, r.name});
    });
}

PostingOutcome modifyGoods(const Record &input)
{
    const Record r = trimmed(input);
    const QString message = checkModified(r);
    if (!message.isEmpty())
        return failed(message);
    // The row is addressed by id. The code, the stock and the other cost columns g_scjj, g_cbj and
    // g_pjjj keep their values. The mnemonic is derived from the name again, so one set through
    // setMnemonic() is replaced by this save.
    return write([&] {
        dm().execSql(QStringLiteral("update jxc_goods set gc_cid=?,gc_sn=?,g_name=?,g_jm=?,g_sptm=?,gg_name=?,dw_name=?,"
                                    "color_name=?,g_zdkc=?,g_jj=?,g_sj=?,g_sccs=?,g_bz=?,g_tclb=?,g_tc=? where id=?"),
                     {r.classCid, r.classSn, r.name, pinyinInitials(r.name), r.barcode, r.spec, r.unit, r.colour,
                      r.minStock, r.purchasePrice.toVariant(), r.salePrice.toVariant(), r.manufacturer, r.remark,
                      r.commissionKind, commissionValue(r).toVariant(), r.id});
    });
}

bool load(qint64 id, Record *r)
{
    try {
        return readRecord(QStringLiteral("where a.id=?"), {id}, r);
    } catch (const DbError &) {
        // A failed read answers the same as a goods that does not exist, and *r stays as it was.
        return false;
    }
}

bool loadByCode(const QString &code, Record *r)
{
    try {
        return readRecord(QStringLiteral("where a.g_sn=?"), {code}, r);
    } catch (const DbError &) {
        return false;
    }
}

bool copyForPaste(qint64 id, Record *r)
{
    Record src;
    if (!load(id, &src))
        return false;
    // The copy becomes a new goods: no id, a fresh code and no commission. The code is empty when
    // the class node is unknown or the root, and checkNew() refuses it then. The warehouse is not
    // read from the database, so the caller must fill it in before a copy with stock can be saved.
    src.id = 0;
    src.code = nextCode(src.classCid);
    src.commissionKind = 0;
    src.commission = Money();
    *r = src;
    return true;
}

QString nextCode(int classCid)
{
    GoodsClass::Node n;
    if (!GoodsClass::find(classCid, &n) || n.isRoot())
        return QString();
    try {
        // The class number is handed over as text. A database error gives the same empty code as
        // an unknown class.
        return nextGoodsSn(QString::number(classCid));
    } catch (const DbError &) {
        return QString();
    }
}

QString barcodeFor(const QString &method, const QString &classCid, const QString &code, const QString &current)
{
    // With class "12" and code " 12003 ", method "0" gives "12003" and method "1" gives "1212003";
    // method "2" leaves the current barcode.
    const QString c = code.trimmed();
    if (c.isEmpty())
        return current;
    if (method == QLatin1String("0"))
        return c;
    if (method == QLatin1String("1"))
        return classCid + c;
    return current;
}

bool codeLocked(const QString &code)
{
    try {
        return !dm().queryScalar(QStringLiteral("select g_sn from jxc_jhsp where g_sn=? limit 1"), {code}).isEmpty();
    } catch (const DbError &) {
        // When the lookup fails, use of the code cannot be ruled out, so it stays locked.
        return true;
    }
}

PostingOutcome setMnemonic(qint64 id, const QString &jm)
{
    return write([&] {
        dm().execSql(QStringLiteral("update jxc_goods set g_jm=? where id=?"), {sanitizeInputText(jm.trimmed().toUpper()), id});
    });
}

PostingOutcome setDisabled(qint64 id, bool disabled)
{
    return write([&] { dm().execSql(QStringLiteral("update jxc_goods set g_jy=? where id=?"), {disabled ? 1 : 0, id}); });
}

QString deleteBlocker(const QString &code)
{
    try {
        // The union asks three tables at once, so the code is bound three times, and one hit in
        // any of them blocks the delete. An error blocks it too, with the database's message as
        // the reason.
        const QString used = dm().queryScalar(QStringLiteral("select g_sn from jxc_jhsp where g_sn=? union "
                                                             "select g_sn from jxc_lsxssp where g_sn=? union "
                                                             "select g_sn from jxc_kcsp where g_sn=?"),
                                              {code, code, code});
        if (!used.isEmpty())
            return QStringLiteral("该商品已发生过业务，不能删除！");
    } catch (const DbError &e) {
        return e.message();
    }
    return QString();
}

PostingOutcome remove(const QString &code)
{
    const QString blocker = deleteBlocker(code);
    if (!blocker.isEmpty())
        return failed(blocker);
    return write([&] { dm().execSql(QStringLiteral("delete from jxc_goods where g_sn=?"), {code}); });
}

void clearSavedList()
{
    try {
        dm().execSql(QStringLiteral("delete from jxc_goodstmp"));
    } catch (const DbError &) {
        // The list only mirrors what was saved; a stale list harms nothing.
    }
}

QString defaultSupplierSn()
{
    // If several suppliers are marked, the one with the lowest id is taken. A DbError is not
    // caught here; during addGoods() it leaves the work that saveInOneTransaction runs.
    return dm().queryScalar(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_default<>0 order by id limit 1"));
}

void openSavedList(QueryModel &into)
{
    into.open(QStringLiteral("select * from jxc_goodstmp order by id desc"));
}

QString ListWithClass::sql() const
{
    // The condition is joined on with "and", so one containing "or" must bring its own
    // parentheses. For the goods in use the tail reads: where a.gc_sn=b.gc_sn and a.g_jy=0 order
    // by a.id.
    return QStringLiteral("select ") + columns.join(QLatin1Char(','))
        + QStringLiteral(" from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn ")
        + (where.isEmpty() ? QString() : QStringLiteral("and ") + where + QLatin1Char(' ')) + QStringLiteral("order by a.id");
}

QueryResult ListWithClass::read(sqlite3 *connection) const
{
    const QString className = QStringLiteral("b.gc_name");
    QStringList own = columns;
    FastQuery::JoinedColumn joined;
    // The class name is taken out of the goods' own select and its position kept for putting it
    // back. The columns must contain b.gc_name in exactly this spelling, since a missing entry
    // would give position -1.
    joined.at = int(own.indexOf(className));
    own.removeAt(joined.at);
    // Looked up after the removal, so it counts within the goods-only select: in goodsList() the
    // class name stands at 3, and a.gc_sn moves from 16 to 15.
    joined.keyColumn = int(own.indexOf(QStringLiteral("a.gc_sn")));
    joined.field = QStringLiteral("gc_name");
    // In the order of their ids, as the join meets the classes of one code.
    joined.sql = QStringLiteral("select gc_sn,gc_name from jxc_goodsclass order by id");
    const QString goods = QStringLiteral("select ") + own.join(QLatin1Char(',')) + QStringLiteral(" from jxc_goods a ")
        + (where.isEmpty() ? QString() : QStringLiteral("where ") + where + QLatin1Char(' ')) + QStringLiteral("order by a.id");
    return FastQuery::readJoinedOn(connection, goods, {}, joined);
}

void ListWithClass::open(QueryModel &into) const
{
    // A code typed while the rest is read is found at once.
    into.setDatabaseSearch({QStringLiteral("g_sn")});
    // The goods are read once through in entry order.
    into.setWorkerCache(Connections::FileConnection::SmallCacheKiB);
    const QString statement = sql();
    // The reader captures a copy of this object because it may run after the original is gone:
    // openList() calls this on a temporary. sql() and read() must keep giving the same columns,
    // rows and order, as they fill one list.
    into.setWholeReader(statement, {}, [list = *this](sqlite3 *connection, const std::atomic<bool> *) { return list.read(connection); });
    readFirstScreen(&into, statement);
}

namespace {

// Every column read costs time on a list of a hundred thousand goods;
// the dialogs read the goods they work on themselves.
ListWithClass goodsList(bool withDisabled)
{
    // The text is split at every comma, so a column here cannot be an expression with a comma in
    // it: coalesce(a.g_sj,0) would become two broken columns.
    return {QStringLiteral("a.id,a.g_sn,a.g_name,b.gc_name,a.g_jm,a.g_jy,a.dw_name,a.gg_name,a.color_name,a.g_sptm,"
                           "a.g_zdkc,a.g_jj,a.g_sj,a.g_sccs,a.g_bz,a.g_kc,a.gc_sn")
                .split(QLatin1Char(',')),
            withDisabled ? QString() : QStringLiteral("a.g_jy=0")};
}

}

QString listSql(bool withDisabled)
{
    return goodsList(withDisabled).sql();
}

void openList(QueryModel &into, bool withDisabled)
{
    goodsList(withDisabled).open(into);
}

void openPriceTags(QueryModel &into, const QString &company, qint64 id)
{
    // A sale price left NULL (imported goods) prints as 0.
    const QString sql = QStringLiteral("select a.g_sn,a.g_name,a.gg_name,a.dw_name,coalesce(a.g_sj,0) as g_sj,"
                                       "b.gc_name,? as company from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn ");
    // The company marker stands in the select list, before the id marker, so the company is bound
    // first. Any id of 0 or below opens all goods that have a class.
    if (id > 0)
        into.open(sql + QStringLiteral("and a.id=?"), {company, id});
    else
        into.open(sql + QStringLiteral("order by a.id"), {company});
}

} // namespace Goods
