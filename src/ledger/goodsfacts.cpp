/*
 * Loads goods rows by code into a cache, so that find answers without going to the database. read
 * asks only for codes not yet cached and has to come before find. Entries and lookups both go
 * through key, so codes that differ only in the case of A to Z share one entry.
 */
#include "ledger/goodsfacts.h"

#include "core/datamodule.h"
#include "core/fastquery.h"
#include "core/nocase.h"

#include <QSet>

namespace Ledger {

namespace {

// Columns are taken by position: the first seven are copied, and g_tjsp, g_kc and g_pjjj follow at
// 7, 8 and 9. A column moved or added in GoodsFactsRead shifts these indexes.
constexpr int GoodsFactsColumns = 7; // g_sn .. color_name
constexpr int GoodsFactsReference = 4; // g_jj
const QString GoodsFactsRead = QStringLiteral(
    "select g_sn,g_name,g_jm,dw_name,g_jj,gg_name,color_name,coalesce(g_tjsp,0),g_kc,g_pjjj from jxc_goods "
    "where g_sn in (%1) order by id");

}

QString GoodsFacts::key(const QString &code)
{
    return NoCase::key(code);
}

void GoodsFacts::read(const QStringList &codes, StockRead *stock)
{
    QStringList wanted;
    QSet<QString> seen;
    for (const QString &c : codes) {
        const QString k = key(c);
        if (m_read.contains(k) || seen.contains(k))
            continue;
        seen.insert(k);
        wanted << c;
    }
    // In slices, well below the statement's limit of bound values.
    for (qsizetype from = 0; from < wanted.size(); from += 400) {
        const QStringList slice = wanted.mid(from, 400);
        Params params;
        params.reserve(slice.size());
        for (const QString &c : slice)
            params << c;
        // For three codes the repeated text is "?,?,?," and chopped(1) drops the last comma.
        const QueryResult q = dm().read(GoodsFactsRead.arg(QStringLiteral("?,").repeated(slice.size()).chopped(1)), params);
        for (int row = 0; row < q.rowCount(); ++row) {
            const QString k = key(q.value(row, 0).toString());
            // Rows come by id, so of several rows with one code the lowest id stays and the rest
            // are passed over.
            if (m_read.contains(k))
                continue;
            Goods g;
            g.columns.reserve(GoodsFactsColumns);
            for (int i = 0; i < GoodsFactsColumns; ++i)
                g.columns << q.value(row, i);
            g.reference = Money::fromVariant(g.columns.at(GoodsFactsReference));
            g.special = q.value(row, GoodsFactsColumns).toInt() != 0;
            m_read.insert(k, std::move(g));
            if (stock)
                stock->insert(k, {Money::fromVariant(q.value(row, GoodsFactsColumns + 1)),
                                  Money::fromVariant(q.value(row, GoodsFactsColumns + 2))});
        }
        // A code without a row is kept as nullopt: isRead is then true, find gives nullptr, and a
        // later read does not ask for it again.
        for (const QString &c : slice)
            if (!m_read.contains(key(c)))
                m_read.insert(key(c), std::nullopt);
    }
}

// The pointer leads into m_read. A later read may insert and move the entries, so look the goods
// up again after one.
const GoodsFacts::Goods *GoodsFacts::find(const QString &code) const
{
    const auto it = m_read.constFind(key(code));
    return it == m_read.constEnd() || !*it ? nullptr : &**it;
}

}
