/*
 * Sets and clears the special and gift marks on jxc_goods and lists the goods by mark. The two
 * marking calls refuse negative points before touching the database; all four changes then pass a
 * set fragment with its values to mark, which runs a single update in a transaction.
 */
#include "members/goodsmarks.h"

#include "core/datamodule.h"
#include "core/querymodel.h"
#include "documents/smallsave.h"

namespace Members::GoodsMarks {

using Documents::PostingOutcome;

namespace {

const QString kNegative = QStringLiteral("积分不能为负数！");

// Writes `assignments` on the goods, or on every goods of its class.
PostingOutcome mark(const QString &goodsSn, bool wholeClass, const QString &assignments, const Params &values)
{
    // The fragment becomes part of the SQL text, so it must be fixed text with one ? per entry in
    // values. The goods code is appended last because the where clause follows the set list.
    return Documents::saveInOneTransaction([&] {
        if (wholeClass)
            dm().execSql(QStringLiteral("update jxc_goods set %1 where gc_sn=(select gc_sn from jxc_goods where g_sn=?)")
                             .arg(assignments),
                         values + Params{goodsSn});
        else
            dm().execSql(QStringLiteral("update jxc_goods set %1 where g_sn=?").arg(assignments), values + Params{goodsSn});
    });
}

} // namespace

QString listSql(List list)
{
    // Indexed by the enum's number, so the order must match List: Gift is 3 and picks g_iszp<>0.
    static const char *const conditions[] = {"g_tssp=0", "g_tssp<>0", "g_iszp=0", "g_iszp<>0"};
    return QStringLiteral("select * from jxc_goods where g_jy=0 and g_sn<>'00000000' and %1 order by g_sn")
        .arg(QLatin1String(conditions[int(list)]));
}

void openList(QueryModel &into, List list)
{
    into.open(listSql(list));
}

PostingOutcome markSpecial(const QString &goodsSn, int pointsPerPiece, bool wholeClass)
{
    if (pointsPerPiece < 0)
        return PostingOutcome::refused(kNegative);
    return mark(goodsSn, wholeClass, QStringLiteral("g_tsjf=?,g_tssp=1"), {pointsPerPiece});
}

// Clears this one goods only, even if the mark was set for its whole class.
PostingOutcome clearSpecial(const QString &goodsSn)
{
    return mark(goodsSn, false, QStringLiteral("g_tsjf=0,g_tssp=0"), {});
}

PostingOutcome markGift(const QString &goodsSn, int pointsNeeded, const QString &warehouseSn, bool wholeClass)
{
    if (pointsNeeded < 0)
        return PostingOutcome::refused(kNegative);
    // Values follow the ? order of the fragment: points first, then warehouse.
    return mark(goodsSn, wholeClass, QStringLiteral("g_zpjf=?,g_iszp=1,g_zpck=?"), {pointsNeeded, warehouseSn});
}

PostingOutcome clearGift(const QString &goodsSn)
{
    return mark(goodsSn, false, QStringLiteral("g_zpjf=0,g_iszp=0,g_zpck=''"), {});
}

}
