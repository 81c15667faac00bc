#include "sales/salesreturnposting.h"

#include "core/datamodule.h"
#include "core/textutil.h"
#include "documents/postingframe.h"
#include "platform/clock.h"
#include "sales/memberfigures.h"
#include "sales/salesbook.h"
#include "sales/salescommon.h"

namespace Sales {

using namespace Documents;

SalesReturnResult postSalesReturn(const SalesReturn &r, const PostingContext &context)
{
    QString refusal = checkDocument(r.lines, r.memberSn, r.handlerSn, r.warehouseSn, r.date,
                                    QStringLiteral("请选择退货日期！"));
    if (refusal.isEmpty())
        refusal = outOfRangeError({r.due, r.refunded, r.due - r.refunded});
    const QString day = r.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString month = day.left(7);

    return runPosting(Kind::SaleReturn, context, refusal, [&](Posting &p) {
        const Parties parties = readParties(p.member, r.memberSn, r.warehouseSn, r.handlerSn, r.lines);
        if (!r.wholeSaleNo.isEmpty()
            && dm().queryScalar(QStringLiteral("select ls_th from jxc_lsxsd where gl_djh=?"), {r.wholeSaleNo})
                   == QLatin1String("1"))
            throw DbError(QStringLiteral("该销售单已经整单退货，不能再次退货！"));
        p.stock.prepareMonth(month);

        const QString number = p.takeNumberWithLines(r.date, r.number, r.lines, r.operatorName);
        p.day.countSale(r.handlerSn);
        const Money cost = referenceCostOf(r.lines);
        const Money pointsFigure = p.member.pointsFigureOf(r.refunded);
        const QString postedAt = Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        dm().execSql(QStringLiteral("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,u_sn,th_xsrq,th_yfje,th_sfje,a_name,th_note,"
                                    "th_qk,pos_zffs,hy_sn,pos_xj,pos_czk,pos_yhk,pos_djq,th_zt,pos_sdjf,th_lr) "
                                    "values (?,?,?,?,?,?,?,?,?,0,1,?,?,0,0,0,?,?,?)"),
                     {number, r.memberSn, r.warehouseSn, r.handlerSn, postedAt, (-r.due).toVariant(),
                      (-r.refunded).toVariant(), r.operatorName, sanitizeSearchText(r.remark.trimmed()), r.memberSn,
                      (-r.refunded).toVariant(), p.kind.stateValue, -(pointsFigure.raw() / Money::Scale),
                      (cost - r.due).toVariant()});

        if (!r.accountName.isEmpty())
            p.cash.moveAccount(r.accountName, -r.refunded);
        p.cash.journal({day, number, QStringLiteral("顾客退货"), -r.refunded, parties.handlerName, parties.member.name,
                        r.memberSn, parties.warehouseName, r.accountName, r.remark, r.operatorName});

        SalesBook sales(p);
        // The movement carries the header's posting time as its date.
        const SalesLinesOf of{number, day, postedAt, r.warehouseSn, parties.warehouseName, parties.handlerName,
                              r.memberSn, parties.member.name, r.operatorName, -1};
        sales.moveFigures(of, {quantityOf(r.lines), cost, r.due});
        // A whole return copies the sale's discount line: it has no stock.
        sales.postLines(of, r.lines);

        p.log(number, r.lines.size(), r.operatorName);
        MemberFigures(p).post({r.memberSn, -1, -r.refunded, r.due, r.lines, r.due, Money()});
        if (!r.wholeSaleNo.isEmpty())
            dm().execSql(QStringLiteral("update jxc_lsxsd set ls_th='1' where gl_djh=?"), {r.wholeSaleNo});
        return number;
    });
}

}
