/*
 * Holds the count-card items an operator has typed in jxc_hycstmp, then writes them onto a member
 * as part of a posting. Staged rows are shared state keyed by operator name: stage adds them,
 * change and remove reach one by id, and totals and saveStep take whatever the operator has there.
 * save runs saveStep inside its own posting, while a posting already under way can call saveStep
 * directly. saveStep only reads the staged rows; clear is the call that empties them.
 */
#include "members/countcards.h"
#include "core/datamodule.h"

#include "core/codes.h"
#include "core/oplog.h"
#include "ledger/memberjournal.h"
#include "members/storedvalue.h"
#include "platform/clock.h"

namespace Members::CountCards {

// Checks run in this order and the first failure is returned, so a blank code is reported before
// an unresolved name. Uses is only tested for being filled in, not for its value.
QString checkItem(const QString &goodsSn, const QString &goodsName, const QString &uses)
{
    if (goodsSn.trimmed().isEmpty())
        return QStringLiteral("商品编号必须填写！");
    if (goodsName.isEmpty())
        return QStringLiteral("商品编号不正确，请重新填写！");
    if (uses.trimmed().isEmpty())
        return QStringLiteral("可用次数必须填写！");
    return QString();
}

// The moment of staging goes into hc_rq, and saveStep later copies it to jxc_hycs unchanged.
// item.id is not used, since the row gets its own.
void stage(const QString &operatorName, const StagedItem &item)
{
    dm().execSql(QStringLiteral("insert into jxc_hycstmp (g_sn,hc_rq,hc_je,hc_cs,hc_sycs,hc_note,a_name) values (?,?,?,?,0,?,?)"),
                 {item.goodsSn.trimmed(), Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), item.amount.toVariant(), item.uses, item.note.trimmed(),
                  operatorName});
}

// Finds the row by item.id alone. The goods code, staging time and operator stay as they were, so
// a different goods needs remove and a new stage.
void change(const StagedItem &item)
{
    dm().execSql(QStringLiteral("update jxc_hycstmp set hc_je=?,hc_cs=?,hc_note=? where id=?"),
                 {item.amount.toVariant(), item.uses, item.note.trimmed(), item.id});
}

void remove(qint64 id)
{
    dm().execSql(QStringLiteral("delete from jxc_hycstmp where id=?"), {id});
}

void clear(const QString &operatorName)
{
    dm().execSql(QStringLiteral("delete from jxc_hycstmp where a_name=?"), {operatorName});
}

StagedTotals totals(const QString &operatorName)
{
    StagedTotals t;
    // Without a group by, the aggregate yields one row even when nothing is staged; coalesce then
    // turns the null sums into 0.
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select coalesce(sum(hc_cs),0),coalesce(sum(hc_je),0),count(*) from jxc_hycstmp where a_name=?"),
        {operatorName});
    if (q.next()) {
        t.uses = q.value(0).toLongLong();
        t.amount = Money::fromVariant(q.value(1));
        t.rows = q.value(2).toInt();
    }
    return t;
}

QString saveStep(Documents::Posting &p, const QString &memberSn, const PaymentSplit &split, bool withUses)
{
    const QString op = p.context.operatorName;
    const StagedTotals t = totals(op);
    // The row count decides, not the amount, so items costing 0 are still saved. With no rows the
    // step ends before a document number is taken.
    if (t.rows == 0)
        return QString();
    const QString kind = QStringLiteral("计次卡续费");
    const QString today = p.context.today.toString(QStringLiteral("yyyy-MM-dd"));
    const QString name = Documents::Posting::nameOf(QStringLiteral("jxc_hyxx"), QStringLiteral("hy_name"),
                                                    QStringLiteral("hy_sn"), memberSn);
    Ledger::MemberJournal journal;
    // One journal row covers all items: two staged at 100 and 50 give a single row of 150, while
    // the item rows below keep their own amounts.
    journal.journal({memberSn, StoredValue::nowText(p.context), t.amount, Money(), split.cash, split.card, split.voucher, op,
                     QString(), kind});
    p.cash.journal({today, QString(), kind, t.amount, QString(), name, memberSn, QString(),
                    QStringLiteral("现金"), QString(), op});
    p.cash.moveAccount(QStringLiteral("现金"), t.amount);
    // The number is the count card's even when the items come with another posting (a new member).
    const Documents::DocumentKind &jc = Documents::documentKind(Documents::Kind::CountCard);
    const QString number = takeDocumentNo(jc.headerTable, jc.numberColumn, jc.prefix, p.context.today, QString());
    // Returning the empty number would look like "nothing staged" to the caller, so the step
    // throws, which also keeps the item inserts below from running.
    if (number.isEmpty())
        throw DbError(QStringLiteral("单据编号生成失败，请重试！"));
    // The first ? sits in the select list and the second in the where clause, hence member before
    // operator. Ordering by id keeps the items in the order they were staged.
    dm().execSql(QStringLiteral("insert into jxc_hycs (hy_sn,g_sn,hc_rq,hc_cs,hc_je,hc_note,a_name,hc_sycs) "
                                "select ?,g_sn,hc_rq,hc_cs,hc_je,hc_note,a_name,0 from jxc_hycstmp where a_name=? order by id"),
                 {memberSn, op});
    // Adds the sum over all items at once, e.g. 10 and 5 uses add 15. A caller passing false gets
    // the item rows without this change to the member's uses.
    if (withUses)
        journal.addUses(memberSn, t.uses);
    // Unlike jxc_hycs, these rows carry the posting's day instead of the staging time, and the
    // document number in gl_djh ties them together.
    dm().execSql(QStringLiteral("insert into jxc_hycsjl (hy_sn,g_sn,hc_rq,hc_cs,hc_je,hc_zt,gl_djh) "
                                "select ?,g_sn,?,hc_cs,hc_je,0,? from jxc_hycstmp where a_name=? order by id"),
                 {memberSn, today, number, op});
    return number;
}

Documents::PostingOutcome save(const QString &memberSn, const MemberPayment &payment,
                               const Documents::PostingContext &context)
{
    const QString refusal = payment.enough() ? QString() : QStringLiteral("付款金额不足，不能保存！");
    return Documents::runPosting(Documents::Kind::CountCard, context, refusal, [&](Documents::Posting &p) {
        const QString number = saveStep(p, memberSn, payment.appliedSplit(), true);
        const QString card = Documents::Posting::nameOf(QStringLiteral("jxc_hyxx"), QStringLiteral("hy_bh"),
                                                        QStringLiteral("hy_sn"), memberSn);
        writeLog(QStringLiteral("会员计次续费：") + card, context.operatorName);
        return number;
    });
}

}
