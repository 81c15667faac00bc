/*
 * Measures each member's balance movement twice, around a deletion the caller supplies, and turns
 * the difference into one journal row per member. The two sums come from the same reading of the
 * documents, so whatever stands in both cancels out. The final settlement reads the new rows along
 * with the remaining documents.
 */
#include "ledger/memberbook_carry.h"

#include "core/datamodule.h"
#include "core/membersettlement.h"
#include "core/money.h"
#include "ledger/memberbook.h"
#include "ledger/memberbook_bringup.h"
#include "ledger/memberdocuments.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace Ledger {

namespace {

// Each member's documents' whole move of the balance.
QHash<QString, Money> membersMoved(TF_DataModule &dm)
{
    QHash<QString, Money> moved;
    const Settlement::Ordered docs = Settlement::readDocuments(dm, QString(), false);
    for (const Settlement::Read &r : docs.read)
        moved[r.member] += r.e.balanceChange();
    return moved;
}

} // namespace

void deleteKeepingMembersMoved(TF_DataModule &dm, const QString &firstDay, const QString &lastDay,
                               const QString &today, const QString &operatorName,
                               const std::function<void()> &deletion)
{
    const QHash<QString, Money> before = membersMoved(dm);
    deletion();
    const QHash<QString, Money> after = membersMoved(dm);
    // A member whose documents all went is only in the first sum; value() then gives zero for the
    // second.
    QStringList members = before.keys() + after.keys();
    members.sort();
    members.removeDuplicates();
    const QString note = QStringLiteral("删除%1至%2的营业信息").arg(firstDay, lastDay);
    // Text comparison orders yyyy-MM-dd days correctly. For 2023-01-01 to 2023-12-31, a today of
    // 2024-03-05 gives 2023-12-31.
    const QString at = std::max(firstDay, std::min(lastDay, today)) + QStringLiteral(" 23:59:59");
    for (const QString &member : std::as_const(members)) {
        // The sign is kept: if a deleted sale moved -30, 70 before and 100 after carry -30, a
        // debit.
        const Money carried = before.value(member) - after.value(member);
        if (carried.isZero() || member == WalkInMemberSn)
            continue;
        dm.execSql(QStringLiteral("insert into jxc_hyxf (hy_sn,xf_rq,xf_je,xf_yhje,xf_xj,xf_czk,xf_xyk,xf_djq,xf_note,"
                                  "xf_zt,a_name) values (?,?,?,0,0,0,0,0,?,?,?)"),
                   {member, at, carried.toVariant(), note, Settlement::CarriedKind, operatorName});
    }
    // Must come after the inserts, or the settlement would miss the carried amounts.
    settleMembersAfresh(dm);
}

}
