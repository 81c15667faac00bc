#include "sales/salesreturnposting.h"

#include "core/datamodule.h"
#include "documents/smallsave.h"
#include "core/textutil.h"
#include "documents/postingframe.h"
#include "documents/wholereturn.h"
#include "ledger/memberbook_debt.h"
#include "ledger/pointsrules.h"
#include "platform/clock.h"
#include "sales/memberfigures.h"
#include "sales/salesbook.h"
#include "sales/salescommon.h"
#include "core/readrow.h"

#include <QSqlQuery>

namespace Sales {

using namespace Documents;

namespace {

// The member, warehouse and handler of the return. A sale returned whole
// whose member was deleted since still takes its goods back: the member's
// name stays empty and no member figures move.
Parties returnParties(Posting &p, const SalesReturn &r)
{
    if (!r.wholeSaleNo.isEmpty() && !p.member.read(r.memberSn).exists
        && dm().queryScalar(QStringLiteral("select kh_sn from jxc_lsxsd where gl_djh=?"), {r.wholeSaleNo}) == r.memberSn) {
        Parties parties = readParties(p, WalkInMemberSn, r.warehouseSn, r.handlerSn, r.lines);
        parties.member = MemberRow();
        return parties;
    }
    return readParties(p, r.memberSn, r.warehouseSn, r.handlerSn, r.lines);
}

// The multiple a sale's points were given at: kept with them, or for a sale
// kept before that was, the one in force on its own day.
Money multipleOfSale(Posting &p, const QString &saleNo)
{
    const Ledger::PointsRecord sold = p.member.recordedPoints(saleNo);
    if (sold.multiple)
        return *sold.multiple;
    const QString day =
        dm().queryScalar(QStringLiteral("select substr(ls_xsrq,1,10) from jxc_lsxsd where gl_djh=?"), {saleNo});
    return Ledger::PointsRules::multipleOn(p.context.points, QDate::fromString(day, Qt::ISODate));
}

}

Money returnDueOf(const QList<ReturnLine> &lines)
{
    Money due;
    for (const ReturnLine &l : lines)
        due += l.amount;
    return due;
}

Money returnOntoCard(bool memberExists, const QString &memberSn, const Money &due, const Money &refunded)
{
    return memberExists && memberSn != WalkInMemberSn ? due - refunded : Money();
}

SalesReturnResult postSalesReturn(const SalesReturn &r, const PostingContext &context)
{
    QString refusal = checkDocument(r, QStringLiteral("请选择退货日期！"));
    // The amount due comes from the lines handed in, never from a label.
    const Money due = returnDueOf(r.lines);
    if (refusal.isEmpty() && r.refunded.isNegative())
        refusal = QStringLiteral("实收金额不能为负数！");
    if (refusal.isEmpty())
        refusal = outOfRangeError({due, r.refunded, due - r.refunded});
    const QString day = r.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString month = day.left(7);

    return runPosting(Kind::SaleReturn, context, refusal, [&](Posting &p) {
        const Parties parties = returnParties(p, r);
        if (!r.wholeSaleNo.isEmpty()
            && dm().queryScalar(QStringLiteral("select ls_th from jxc_lsxsd where gl_djh=?"), {r.wholeSaleNo})
                   == QLatin1String("1"))
            throw Refusal(ReturnedWholeMessage);
        p.stock.prepareMonth(month);

        // What is not paid back goes onto the member's balance, where it
        // pays off what the member owes first; the walk-in member keeps no
        // balance and is paid back in full.
        const bool onAccount = parties.member.exists && r.memberSn != WalkInMemberSn;
        if (r.memberSn == WalkInMemberSn && r.refunded != due)
            throw Refusal(Ledger::WalkInPartRefundMessage);
        if (onAccount && r.refunded > due)
            throw Refusal(Ledger::RefundAboveDueMessage);
        const Money toCard = returnOntoCard(parties.member.exists, r.memberSn, due, r.refunded);
        const Money received = onAccount ? due : r.refunded;

        const QString number = p.takeNumberWithLines(r.date, r.number, r.lines, r.operatorName);
        p.day.countSale(r.handlerSn);
        const Money cost = referenceCostOf(r.lines, p.goods);
        const Money pointsFigure = Ledger::PointsRules::figureOf(context.points, r.refunded);
        // The picked day at the moment's time: a back-dated return is listed,
        // and later reversed, on the day its cash and figures were booked.
        const QString postedAt = day + Clock::now().toString(QStringLiteral(" hh:mm:ss"));
        dm().execSql(QStringLiteral("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,u_sn,th_xsrq,th_yfje,th_sfje,a_name,th_note,"
                                    "th_qk,pos_zffs,hy_sn,pos_xj,pos_czk,pos_yhk,pos_djq,th_zt,pos_sdjf,th_lr) "
                                    "values (?,?,?,?,?,?,?,?,?,0,1,?,?,?,0,0,?,?,?)"),
                     {number, r.memberSn, r.warehouseSn, r.handlerSn, postedAt, (-due).toVariant(),
                      (-received).toVariant(), r.operatorName, sanitizeSearchText(r.remark.trimmed()), r.memberSn,
                      (-r.refunded).toVariant(), (-toCard).toVariant(), p.kind.stateValue, -(pointsFigure.raw() / Money::Scale),
                      (cost - due).toVariant()});

        if (!r.accountName.isEmpty())
            p.cash.moveAccount(r.accountName, -r.refunded);
        p.cash.journal({day, number, QStringLiteral("顾客退货"), -r.refunded, parties.handlerName, parties.member.name,
                        r.memberSn, parties.warehouseName, r.accountName, r.remark, r.operatorName});

        SalesBook sales(p);
        // The movement carries the header's posting time as its date.
        const SalesLinesOf of{number, day, postedAt, r.warehouseSn, parties.warehouseName, parties.handlerName,
                              r.memberSn, parties.member.name, r.operatorName, -1};
        sales.moveFigures(of, {quantityOf(r.lines), cost, due});
        // A whole return copies the sale's discount line: it has no stock.
        sales.postLines(of, r.lines);

        p.log(number, r.lines.size(), r.operatorName);
        if (parties.member.exists) {
            MemberChange change{r.memberSn, -1, -r.refunded, due, r.lines, due, toCard, true, number};
            // A sale's points go back at the multiple they were given at (one
            // kept before that was, at the one of its own day), whether the
            // sale comes back whole or by its lines, so a sale and its return
            // leave none. Lines of a sale of another member's count at today's.
            if (!r.wholeSaleNo.isEmpty())
                change.multiple = multipleOfSale(p, r.wholeSaleNo);
            else if (!r.lineSaleNo.isEmpty()
                     && dm().queryScalar(QStringLiteral("select hy_sn from jxc_lsxsd where gl_djh=?"), {r.lineSaleNo})
                            == r.memberSn)
                change.multiple = multipleOfSale(p, r.lineSaleNo);
            MemberFigures(p).post(change);
        }
        if (!r.wholeSaleNo.isEmpty()) {
            dm().execSql(QStringLiteral("update jxc_lsxsd set ls_th='1' where gl_djh=?"), {r.wholeSaleNo});
            WholeReturn::tie(number, r.wholeSaleNo);
        }
        return number;
    });
}

// ------------------------------------------------------------ hand-over

namespace {

// The sale's header with the names of its member, warehouse and handler;
// a party deleted since leaves its name empty. Throws DbError.
SaleHandover readSale(const QString &saleNo, bool *returnedWhole)
{
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select a.kh_sn,coalesce(b.hy_name,''),a.ck_sn,coalesce(c.ck_name,''),a.u_sn,coalesce(d.u_name,''),"
                       // The money a wholesale sale took (pos_xj) is what its
                       // return pays back: the part the member's balance
                       // covered goes back onto that balance.
                       "a.ls_note,a.ls_yfje,case when a.ls_zt='pf' then coalesce(a.pos_xj,a.ls_sfje) else a.ls_sfje end,"
                       "coalesce(a.ls_th,0) from jxc_lsxsd a "
                       "left join jxc_hyxx b on a.kh_sn=b.hy_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn "
                       "left join jxc_user d on a.u_sn=d.u_sn where a.gl_djh=?"),
        {saleNo});
    if (!q.next())
        throw Refusal(QStringLiteral("没有找到该销售单据！"));
    SaleHandover h;
    h.saleNo = saleNo;
    readRow(q, h.memberSn, h.memberName, h.warehouseSn, h.warehouseName, h.handlerSn, h.handlerName, h.remark, h.due,
            h.refunded);
    *returnedWhole = q.value(9).toString() == QLatin1String("1");
    return h;
}

const QString CopyLines = QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,th_dzl,th_zhje,a_name) "
                                         "select ?,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,? from jxc_lsxssp ");

}

Documents::PostingOutcome copySaleIntoReturn(const QString &saleNo, const QString &returnNo,
                                             const QString &operatorName, SaleHandover *out)
{
    SaleHandover h;
    const Documents::PostingOutcome copied = Documents::saveInOneTransaction([&] {
        if (dm().queryScalar(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=?"), {returnNo})
            != QLatin1String("0"))
            throw Refusal(SaveReturnFirstMessage);
        bool returnedWhole = false;
        h = readSale(saleNo, &returnedWhole);
        if (returnedWhole)
            throw Refusal(ReturnedWholeMessage);
        dm().execSql(CopyLines + QStringLiteral("where gl_djh=? order by id"), {returnNo, operatorName, saleNo});
    });
    if (!copied.ok)
        return copied;
    h.returnNo = returnNo;
    h.whole = true;
    if (out)
        *out = h;
    return copied;
}

Documents::PostingOutcome copySaleLineIntoReturn(qint64 saleLineId, const QString &returnNo,
                                                 const QString &operatorName, SaleHandover *out)
{
    SaleHandover h;
    const Documents::PostingOutcome copied = Documents::saveInOneTransaction([&] {
        QSqlQuery line = dm().openSelect(QStringLiteral("select gl_djh,ls_zje from jxc_lsxssp where id=?"), {saleLineId});
        if (!line.next())
            throw Refusal(QStringLiteral("没有找到该销售单据！"));
        const QString saleNo = line.value(0).toString();
        const Money amount = Money::fromVariant(line.value(1));
        line.finish();
        bool returnedWhole = false;
        h = readSale(saleNo, &returnedWhole);
        h.due = h.refunded = amount;
        dm().execSql(CopyLines + QStringLiteral("where id=?"), {returnNo, operatorName, saleLineId});
    });
    if (!copied.ok)
        return copied;
    h.returnNo = returnNo;
    if (out)
        *out = h;
    return copied;
}

}
