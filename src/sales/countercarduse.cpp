/*
 * Spends a member's prepaid times. The list's ticks and counts are kept in jxc_hycs itself
 * (hc_sele and hc_sycs, beside the times left in hc_cs), so posting takes no lines from the caller
 * but reads back what setTicked and setCount stored. Posting checks those rows again, writes a
 * zero-priced counter sale from them, lowers the balances and clears the ticks, all inside one
 * runPosting call.
 */
#include "sales/countercarduse.h"
#include "core/querymodel.h"

#include "core/datamodule.h"
#include "core/lookup.h"
#include "documents/smallsave.h"
#include "core/oplog.h"
#include "core/textutil.h"
#include "documents/draftrows.h"
#include "documents/postingframe.h"
#include "sales/countersale.h"
#include "sales/salescommon.h"

#include <QSqlQuery>

namespace Sales::CountCardUse {

using namespace Documents;

namespace {

const QString TooMany = QStringLiteral("消费次数大于剩余次数！");

}

QString itemsSql()
{
    // Joining on the lowest id among goods rows with the same code keeps a duplicated code from
    // doubling an item, and the left join keeps an item whose goods row is gone.
    return QStringLiteral("select a.id,a.hc_sele,a.g_sn,b.g_name,b.dw_name,b.gg_name,a.hc_cs,a.hc_sycs,a.hc_note "
                          "from jxc_hycs a left join jxc_goods b on b.id=(select min(id) from jxc_goods where "
                          "g_sn=a.g_sn) where a.hc_cs>0 and a.hy_sn=? order by a.id");
}

void openItems(QueryModel &into, const QString &memberSn)
{
    into.open(itemsSql(), {memberSn});
}

PostingOutcome setTicked(const QString &memberSn, qint64 id, bool ticked)
{
    return Documents::saveInOneTransaction([&] {
        // The member is part of the condition, so an id belonging to another member changes
        // nothing.
        dm().execSql(QStringLiteral("update jxc_hycs set hc_sele=? where id=? and hy_sn=?"), {ticked ? 1 : 0, id, memberSn});
    });
}

PostingOutcome setCount(const QString &memberSn, qint64 id, qint64 count)
{
    // Set inside the transaction and read after it, because the row is saved even when the count
    // is refused.
    bool tooMany = false;
    const PostingOutcome saved = Documents::saveInOneTransaction([&] {
        const qint64 left =
            dm().queryScalar(QStringLiteral("select hc_cs from jxc_hycs where id=? and hy_sn=?"), {id, memberSn}).toLongLong();
        tooMany = count > left;
        // With 3 times left, a count of 5 is stored as 0 and refused, 2 is stored as 2, and -1
        // becomes 0 without a message.
        dm().execSql(QStringLiteral("update jxc_hycs set hc_sycs=? where id=? and hy_sn=?"),
                     {tooMany ? 0 : qMax<qint64>(count, 0), id, memberSn});
    });
    // The count is stored as 0 and the operator told why.
    return saved.ok && tooMany ? PostingOutcome::refused(TooMany) : saved;
}

PostingOutcome use(const QString &memberSn, const QString &note, const PostingContext &context)
{
    // A missing member is passed to the frame as a ready refusal.
    const QString refusal = memberSn.trimmed().isEmpty() ? QStringLiteral("请先选择会员！") : QString();
    return runPosting(Kind::CounterSale, context, refusal, [&](Posting &p) {
        DocumentLines lines;
        qint64 used = 0;
        QSqlQuery q = dm().openSelect(QStringLiteral("select g_sn,hc_sycs,hc_cs from jxc_hycs where hy_sn=? and hc_sele<>0 "
                                                     "and hc_sycs>0 order by id"),
                                      {memberSn});
        while (q.next()) {
            // A count stored earlier may have outgrown what is left since.
            if (q.value(1).toLongLong() > q.value(2).toLongLong())
                throw Refusal(TooMany);
            DocumentLine l;
            l.goodsSn = q.value(0).toString();
            l.quantity = Money::fromInt(q.value(1).toLongLong());
            // The times were paid for in advance, so the line carries a quantity but no price or
            // amount.
            l.fullAmount = l.amount = l.price = Money();
            lines << l;
            used += q.value(1).toLongLong();
        }
        // Ends the read before the queries and updates that follow. The refusals below come ahead
        // of this body's own writes.
        q.finish();
        if (lines.isEmpty())
            throw Refusal(QStringLiteral("请输入本次消费次数！"));
        const MemberRow member = p.member.read(memberSn);
        if (!member.exists)
            throw Refusal(QStringLiteral("会员不存在，请重新选择会员！"));
        const QString warehouseSn = defaultWarehouseSn();
        const QString warehouseName = Posting::nameOf(QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                                                      QStringLiteral("ck_sn"), warehouseSn);
        const QString handlerSn = defaultEmployeeSn();
        const QString handlerName =
            Posting::nameOf(QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"), handlerSn);
        const QString stamp = context.moment().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

        // Taken only after the checks, so a refused use does not ask for a sale number.
        const QString number = freeSaleNumber(context.today);
        DraftRows::Writer writer(p.kind);
        for (const DocumentLine &l : lines)
            writer.insert(number, l, context.operatorName);
        // Has to run before the reset below, which clears the very counts subtracted here. An item
        // with 10 left and a count of 3 drops to 7.
        dm().execSql(QStringLiteral("update jxc_hycs set hc_cs=hc_cs-hc_sycs where hy_sn=? and hc_sele<>0 and hc_sycs>0"),
                     {memberSn});
        // Wider than the update above: it also unticks items that were ticked without a count.
        dm().execSql(QStringLiteral("update jxc_hycs set hc_sycs=0,hc_sele=0 where hy_sn=? and hc_sele<>0"), {memberSn});
        // The member's own total falls by the sum over all lines: counts of 3 and 2 lower it by 5.
        // A null total counts as 0.
        dm().execSql(QStringLiteral("update jxc_hyxx set hy_cs=coalesce(hy_cs,0)-? where hy_sn=?"), {used, memberSn});
        // Without a default employee there is nobody to credit. The use counts as one sale,
        // however many times it consumed.
        if (!handlerSn.isEmpty())
            p.day.countSale(handlerSn);
        // The literals are the zero amounts and payment kind 6; the consumed times go into
        // pos_xfcs, and the member fills both kh_sn and hy_sn.
        dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,a_name,"
                                    "ls_note,ls_th,ls_qk,pos_zffs,hy_sn,pos_xj,pos_czk,pos_yhk,pos_djq,ls_zt,pos_sdjf,"
                                    "pos_xfcs,ls_lr) values (?,?,?,?,?,0,0,0,?,?,0,0,6,?,0,0,0,0,?,0,?,0)"),
                     {number, memberSn, warehouseSn, handlerSn, stamp, context.operatorName,
                      sanitizeSearchText(note.trimmed()), memberSn, p.kind.stateValue, used});
        // One movement row per line, whether or not a default employee exists.
        for (const DocumentLine &l : lines)
            p.movement.record({p.kind.movementFlag, number, stamp, l.goodsSn, Money(), l.quantity, Money(), false,
                               handlerName, context.operatorName, warehouseSn, warehouseName, memberSn, member.name,
                               l.quantity, QVariant()});
        writeLog(QStringLiteral("计次卡消费%1，共消费%2次").arg(number).arg(used), context.operatorName);
        return number;
    });
}

}
