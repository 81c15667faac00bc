#include "accounts/customerdocumentdeletion.h"

#include "core/datamodule.h"
#include "core/oplog.h"
#include "core/textutil.h"
#include "documents/documentline.h"
#include "documents/postingframe.h"
#include "sales/memberfigures.h"
#include "sales/salesbook.h"

#include <QSqlQuery>

namespace CustomerDocumentDeletion {

namespace {

using Documents::Posting;
using Documents::PostingContext;
using Documents::PostingOutcome;

const QString kDay = QStringLiteral("yyyy-MM-dd");
const int kLogNoteLength = 200;

struct SaleHeader {
    QString memberSn, warehouseSn, day;
    Money payable, paid, profit, fromCard;
};

QString checkReason(const QString &number, const QString &reason)
{
    const QString r = sanitizeInputText(reason.trimmed());
    if (r.isEmpty())
        return ReasonRequiredMessage;
    if (r.size() > reasonLimit(number))
        return QStringLiteral("删除原因不能超过%1个字！").arg(reasonLimit(number));
    return QString();
}

bool readSale(const QString &number, SaleHeader &h)
{
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select coalesce(hy_sn,kh_sn),ck_sn,ls_xsrq,coalesce(ls_yfje,0),coalesce(ls_sfje,0),"
                       "coalesce(ls_lr,0),coalesce(pos_czk,0) from jxc_lsxsd where gl_djh=?"),
        {number});
    if (!q.next())
        return false;
    h.memberSn = q.value(0).toString();
    h.warehouseSn = q.value(1).toString();
    // A counter sale's date carries its time: the figures were booked on the day.
    h.day = q.value(2).toString().left(10);
    h.payable = Money::fromVariant(q.value(3));
    h.paid = Money::fromVariant(q.value(4));
    h.profit = Money::fromVariant(q.value(5));
    h.fromCard = Money::fromVariant(q.value(6));
    return true;
}

// The lines as the posting recorded them in the movement list, the discount
// line included (the member's points were earned on all of them).
Documents::DocumentLines postedLines(const QString &number)
{
    Documents::DocumentLines out;
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select g_sn,coalesce(gl_dj,0),coalesce(gl_sl,0),coalesce(gl_zje,0) from jxc_goodslist "
                       "where gl_djh=? order by id"),
        {number});
    while (q.next()) {
        Documents::DocumentLine l;
        l.goodsSn = q.value(0).toString();
        l.price = Money::fromVariant(q.value(1));
        l.quantity = Money::fromVariant(q.value(2));
        l.amount = l.fullAmount = Money::fromVariant(q.value(3));
        out << l;
    }
    return out;
}

} // namespace

QString logPrefix(const QString &number)
{
    return QStringLiteral("删除销售单") + number + QStringLiteral(",删除原因为：");
}

int reasonLimit(const QString &number)
{
    return kLogNoteLength - int(logPrefix(number).size());
}

QString refusal(const QString &number)
{
    const QString paid = dm().queryScalar(
        QStringLiteral("select 1 from jxc_fkmx f join jxc_khfk k on k.kf_sn=f.fk_sn where f.gl_djh=? "
                       "union all select 1 from jxc_khfk where gl_djh=? limit 1"),
        {number, number});
    return paid.isEmpty() ? QString() : PaidByVoucherMessage;
}

PostingOutcome deleteSale(const QString &number, const QString &reason, const PostingContext &context)
{
    return Documents::runPosting(Documents::Kind::Sale, context, checkReason(number, reason), [&](Posting &p) {
        if (const QString held = refusal(number); !held.isEmpty())
            throw DbError(held);
        SaleHeader h;
        if (!readSale(number, h))
            throw DbError(GoneMessage);
        writeLog(logPrefix(number) + sanitizeInputText(reason.trimmed()), context.operatorName);

        const Documents::DocumentLines lines = postedLines(number);
        Money qty, amount, goodsAmount;
        for (const auto &l : lines) {
            if (!l.isDiscount()) {
                qty += l.quantity;
                goodsAmount += l.amount;
            }
            amount += l.amount;
        }
        p.stock.prepareMonth(h.day.left(7));
        p.cash.reverseJournal(number);

        // Counted lines go back into the warehouse; the day's goods changes
        // are answered by counter-rows of today.
        const QString today = context.today.toString(kDay);
        const Sales::SalesLinesOf back{number, h.day, QString(), h.warehouseSn, QString(), QString(),
                                       h.memberSn, QString(), context.operatorName, -1};
        Sales::SalesBook sales(p);
        for (const auto &l : lines) {
            if (l.isDiscount())
                continue;
            sales.moveStock(back, l);
            // Moving stock counts a sale on the goods; the deletion takes back
            // both that count and the one the sale's own posting added.
            dm().execSql(QStringLiteral("update jxc_goods set g_xspl=coalesce(g_xspl,0)-2 where g_sn=?"), {l.goodsSn});
            if (l.quantity > Money())
                p.movement.dayGoods(today, l.goodsSn, Ledger::DayColumn::Sale, -l.quantity, context.operatorName);
        }
        // The movement rows hold what the day counted as sold; the header's
        // profit was taken on the goods lines, which gives the cost booked.
        sales.moveFigures(back, {qty, goodsAmount - h.profit, amount});

        // The member: spend, points and stored value as the posting moved them.
        const bool fromCard = h.fromCard > Money();
        const Money pointsBase = fromCard && context.points.pointsOnStoredValue ? h.payable : h.paid;
        Sales::MemberFigures(p).post({h.memberSn, -1, -h.payable, pointsBase, lines, pointsBase, h.payable - h.paid});

        dm().execSql(QStringLiteral("delete from jxc_lsxsd where gl_djh=?"), {number});
        dm().execSql(QStringLiteral("delete from jxc_lsxssp where gl_djh=?"), {number});
        p.movement.forget(number);
        return number;
    });
}

}
