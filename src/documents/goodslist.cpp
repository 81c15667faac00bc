#include "documents/goodslist.h"

#include "core/pagedquerymodel.h"
#include "core/querymodel.h"
#include "core/sortedreads.h"

#include <QThread>

#include <algorithm>

namespace Documents::GoodsList {

namespace {

// The count a frequency order puts the goods by, most first; none for the
// order of entry.
QString frequencyKey(Order order)
{
    switch (order) {
    case Order::SoldFirst: return QStringLiteral("a.g_xspl");
    case Order::AsEntered: return QString();
    case Order::PurchasedFirst: break;
    }
    return QStringLiteral("a.g_cgpl");
}

// Goods a stretch of the whole list holds at the least: fewer are read at
// once faster than a thread and a connection are set up for them.
constexpr qint64 StretchGoods = 25000;
constexpr int MostStretches = 4;

// The goods statement `head` (its where clause last) read in entry order, in
// stretches of the goods' ids to be read at once: one per core the program
// may use, of StretchGoods ids at the least. The first and the last are
// open at their ends, so a goods added meanwhile is in one of them.
std::vector<SortedReads::SortedPart> stretches(sqlite3 *connection, const QString &head, const QVariantList &params)
{
    qint64 first = 0, last = 0;
    {
        Cursors::Cursor ends(connection, QStringLiteral("select min(id),max(id) from jxc_goods"));
        if (ends.next() && !ends.isNull(0)) {
            first = ends.whole(0);
            last = ends.whole(1);
        }
    }
    const qint64 count = std::min<qint64>(std::clamp(QThread::idealThreadCount(), 1, MostStretches),
                                          std::max<qint64>((last - first + 1) / StretchGoods, 1));
    const QString order = QStringLiteral(" order by a.id");
    std::vector<SortedReads::SortedPart> parts;
    for (qint64 i = 0; i < count; ++i) {
        SortedReads::SortedPart part{head, params};
        const qint64 from = first + (last - first + 1) * i / count;
        const qint64 to = first + (last - first + 1) * (i + 1) / count;
        if (i > 0) {
            part.sql += QStringLiteral(" and a.id>=?");
            part.params << from;
        }
        if (i + 1 < count) {
            part.sql += QStringLiteral(" and a.id<?");
            part.params << to;
        }
        part.sql += order;
        parts.push_back(std::move(part));
    }
    return parts;
}

}

void open(QueryModel &into, const Query &q)
{
    QString columns = QStringLiteral("select a.g_sn,a.g_name,a.g_jm,a.g_sptm,a.dw_name,a.gg_name,a.color_name,a.g_jj,a.g_cgpl,");
    if (q.priceField != QLatin1String("g_jj"))
        columns += QStringLiteral("a.") + q.priceField + QLatin1Char(',');
    if (q.salePrice && q.priceField != QLatin1String("g_sj"))
        columns += QStringLiteral("a.g_sj,");
    QString from;
    QVariantList params;
    if (q.byWarehouse) {
        // The goods in the list's order, each looked up in the warehouse: the
        // first screen stops after its rows instead of sorting all the
        // warehouse holds.
        columns += QStringLiteral("b.kc_sl");
        from = QStringLiteral(" from jxc_goods a cross join jxc_kcsp b where a.g_sn=b.g_sn and b.ck_sn=? and ");
        params << q.warehouseSn;
    } else {
        columns += QStringLiteral("a.g_kc as kc_sl");
        from = QStringLiteral(" from jxc_goods a where ");
    }
    from += QStringLiteral("a.g_jy=0 and a.g_sn<>?");
    params << q.excludedGoods;
    if (q.byClass) {
        from += QStringLiteral(" and a.gc_sn=?");
        params << q.classSn;
    }
    if (q.bySupplier) {
        from += QStringLiteral(" and a.ghs_sn=?");
        params << q.supplierSn;
    }
    if (q.onlySupplied) {
        from += QStringLiteral(" and exists (select 1 from jxc_jhsp b,jxc_jhd c where b.g_sn=a.g_sn and b.j_sn=c.j_sn "
                               "and c.ghs_sn=?)");
        params << q.supplierSn;
    }
    from += q.narrowing;
    params += q.narrowingParams;
    const QString key = frequencyKey(q.order);
    const QString sql =
        columns + from + QStringLiteral(" order by ") + (key.isEmpty() ? QString() : key + QStringLiteral(" desc,")) + QStringLiteral("a.id");
    // A code or barcode typed while the rest is read is found at once.
    into.setDatabaseSearch({QStringLiteral("g_sn"), QStringLiteral("g_sptm")});
    if (!key.isEmpty()) {
        // Walking the frequency index costs every goods a look-up of its own
        // in the goods table, whose pages come back again and again; the
        // whole list is read once through in entry order instead, with the
        // count beside each goods, and sorted in memory into the very rows
        // and order of the statement (the first screen still comes from the
        // index). One pass needs only a small page cache.
        into.setWorkerCache(Connections::FileConnection::SmallCacheKiB);
        into.setWholeReader(sql, params,
                            [head = columns + QLatin1Char(',') + key + from, params](
                                sqlite3 *connection, const std::atomic<bool> *cancel) {
                                return SortedReads::readSortedOn(connection, stretches(connection, head, params),
                                                               SortedReads::KeyOrder::Descending, cancel);
                            });
    }
    readFirstScreen(&into, sql, params);
}

void openRecentPurchases(QueryModel &into)
{
    // "+gl_flag" keeps SQLite off the flag index: walking the movement list
    // from its newest row finds the last purchases at once, where the index
    // would sort every purchase row to keep a hundred.
    into.open(QStringLiteral(
        "select g_sn,max(g_name) as name,max(g_jm) as jm,max(dw_name) as dwname,max(gg_name) as ggname,"
        "max(color_name) as colorname,max(gl_kdrq) as kdrq,max(gl_dj) as dj,max(gl_sl) as sl,count(*) as cgpl from "
        "(select g_sn,g_name,g_jm,dw_name,gg_name,color_name,gl_kdrq,gl_dj,gl_sl from jxc_goodslist "
        "where +gl_flag='cj' order by id desc limit 100) group by g_sn order by count(*) desc"));
}

void openHistory(QueryModel &into, Kind kind, const QString &columns, const QString &goodsSn)
{
    const DocumentKind &k = documentKind(kind);
    into.open(QStringLiteral("select %1 from %2 a,%3 b where a.%4=b.%5 and a.g_sn=? order by a.id desc")
                  .arg(columns, k.lineTable, k.headerTable, k.lineNumberColumn, k.numberColumn),
              {goodsSn});
}

void openQuotes(QueryModel &into, QuoteParty party, const QString &goodsSn, const QString &partySn)
{
    const bool supplier = party == QuoteParty::Supplier;
    into.open(QStringLiteral("select a.g_jj,a.g_sj,b.%1_bjrq,b.%1_bj,b.%1_note,c.u_name from jxc_goods a,%2 b,"
                             "jxc_user c where a.g_sn=b.g_sn and b.u_sn=c.u_sn and b.g_sn=? and b.%3=? order by b.id")
                  .arg(supplier ? QStringLiteral("gb") : QStringLiteral("kb"),
                       supplier ? QStringLiteral("jxc_ghsbj") : QStringLiteral("jxc_khbj"),
                       supplier ? QStringLiteral("ghs_sn") : QStringLiteral("kh_sn")),
              {goodsSn, partySn});
}

void openStaged(QueryModel &into, const QString &operatorName, StagedRows rows)
{
    const QString condition = rows == StagedRows::WithoutMember ? QStringLiteral(" and coalesce(a.hy_sn,'')=''") : QString();
    into.open(QStringLiteral("select a.id,a.g_sn,b.g_name,b.dw_name,a.ts_dj,a.ts_dzl,a.ts_sl,a.ts_zje,a.ts_note "
                             "from jxc_tempspxf a,jxc_goods b where a.g_sn=b.g_sn and a.a_name=? and a.ts_dzl>0%1 "
                             "order by a.id desc")
                  .arg(condition),
              {operatorName});
}

}
