#include "ledger/movementbook.h"

#include "core/datamodule.h"
#include "core/nocase.h"

#include <QSet>
#include <QSqlQuery>

namespace Ledger {

namespace {

const QString RecordSql = QStringLiteral(
    "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,u_name,a_name,"
    "ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_dzl) "
    "values (?,?,?,?,?,?,?,?,?,?,case when ? then round(?-?*coalesce(?,0),4) else 0 end,?,?,?,?,?,?,?,?,?,'',0,?)");
const QString DaySql = QStringLiteral("insert into jxc_tempspbd (t_rq,g_sn,g_name,t_cg,t_ct,t_cj,t_xs,t_xt,t_xj,a_name) "
                                      "values (?,?,?,?,?,0,?,?,0,?)");
const QString GoodsColumnsRead = QStringLiteral("g_sn,g_name,g_jm,dw_name,g_jj,gg_name,color_name");
constexpr int GoodsColumnCount = 7;
const QString DiscountGoodsCode = QStringLiteral("00000000");

// Codes compare as the code columns do: only A to Z folded.
QString codeKey(const QString &code)
{
    return NoCase::key(code);
}

}

MovementBook::MovementBook()
    : m_record(RecordSql)
    , m_dayValues(DaySql)
{
}

Params MovementBook::recordValues(const MovementRow &r, const QList<QVariant> &g)
{
    const QVariant amount = r.amount.toVariant();
    const QVariant qty = r.qty.toVariant();
    return {r.flag, r.number, r.day, g[0], g[1], g[2], g[3], r.price.toVariant(), qty, amount,
            r.profitAtReference ? 1 : 0, amount, qty, g[4], r.handlerName, r.operatorName, r.warehouseSn,
            r.warehouseName, r.partySn, r.partyName, g[5], g[6], r.shownQty.toVariant(), r.multiplier};
}

Params MovementBook::dayValues(const QString &day, DayColumn column, Money qty, const QString &operatorName,
                               const QList<QVariant> &g)
{
    const QVariant q = qty.toVariant();
    const QVariant zero = 0;
    return {day, g[0], g[1], column == DayColumn::Purchase ? q : zero, column == DayColumn::PurchaseReturn ? q : zero,
            column == DayColumn::Sale ? q : zero, column == DayColumn::SaleReturn ? q : zero, operatorName};
}

void MovementBook::record(const MovementRow &r)
{
    QSqlQuery &goods = m_goods.select({r.goodsSn});
    if (!goods.next())
        return;
    QList<QVariant> g;
    g.reserve(GoodsColumnCount);
    for (int i = 0; i < GoodsColumnCount; ++i)
        g << goods.value(i);
    goods.finish();
    m_record.exec(recordValues(r, g));
}

void MovementBook::readGoods(const QStringList &goodsSns)
{
    QStringList wanted;
    QSet<QString> seen;
    for (const QString &g : goodsSns) {
        const QString key = codeKey(g);
        if (m_goodsRead.contains(key) || seen.contains(key))
            continue;
        seen.insert(key);
        wanted << g;
    }
    // In slices, well below the statement's limit of bound values.
    for (qsizetype from = 0; from < wanted.size(); from += 400) {
        const QStringList slice = wanted.mid(from, 400);
        Params params;
        for (const QString &g : slice)
            params << g;
        // The goods' first row of each code, as the single read takes it;
        // straight through SQLite, the values as Qt's driver gives them.
        const QueryResult q = dm().read(QStringLiteral("select %1 from jxc_goods where g_sn in (%2) order by id")
                                            .arg(GoodsColumnsRead, QStringLiteral("?,").repeated(slice.size()).chopped(1)),
                                        params);
        for (int row = 0; row < q.rowCount(); ++row) {
            const QString key = codeKey(q.value(row, 0).toString());
            if (m_goodsRead.contains(key))
                continue;
            QList<QVariant> g;
            g.reserve(GoodsColumnCount);
            for (int i = 0; i < GoodsColumnCount; ++i)
                g << q.value(row, i);
            m_goodsRead.insert(key, g);
        }
        for (const QString &g : slice)
            if (!m_goodsRead.contains(codeKey(g)))
                m_goodsRead.insert(codeKey(g), std::nullopt);
    }
}

const MovementBook::GoodsColumns &MovementBook::goodsRead(const QString &goodsSn) const
{
    static const GoodsColumns none;
    const auto it = m_goodsRead.constFind(codeKey(goodsSn));
    return it == m_goodsRead.constEnd() ? none : *it;
}

void MovementBook::recordAll(const QList<MovementRow> &rows)
{
    QStringList codes;
    for (const MovementRow &r : rows)
        codes << r.goodsSn;
    readGoods(codes);
    for (const MovementRow &r : rows)
        if (const GoodsColumns &g = goodsRead(r.goodsSn))
            m_record.exec(recordValues(r, *g));
}

void MovementBook::dayGoods(const QString &day, const QString &goodsSn, DayColumn column, Money qty,
                            const QString &operatorName)
{
    if (goodsSn == DiscountGoodsCode)
        return;
    const QVariant q = qty.toVariant();
    const QVariant zero = 0;
    m_day.exec({day, column == DayColumn::Purchase ? q : zero, column == DayColumn::PurchaseReturn ? q : zero,
                column == DayColumn::Sale ? q : zero, column == DayColumn::SaleReturn ? q : zero, operatorName, goodsSn});
}

void MovementBook::dayGoodsAll(const QString &day, DayColumn column, const GoodsChanges &changes,
                               const QString &operatorName)
{
    QStringList codes;
    for (const auto &c : changes)
        codes << c.first;
    readGoods(codes);
    for (const auto &[goodsSn, qty] : changes)
        if (const GoodsColumns &g = goodsRead(goodsSn); g && goodsSn != DiscountGoodsCode)
            m_dayValues.exec(dayValues(day, column, qty, operatorName, *g));
}

void MovementBook::forget(const QString &number)
{
    dm().execSql(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {number});
}

void MovementBook::rewriteOpening(const QString &goodsSn, const QString &warehouseSn, Money price, Money qty,
                                  const QString &partyName)
{
    dm().execSql(QStringLiteral("update jxc_goodslist set gl_dj=?,gl_sl=?,gl_zje=? where g_sn=? and ck_sn=? "
                                "and gl_flag='cj' and ghs_name=?"),
                 {price.toVariant(), qty.toVariant(), (qty * price).toVariant(), goodsSn, warehouseSn, partyName});
}

}
