/*
 * Lays members, their classes and a card type over the purchase fixture's data, and builds the
 * sale and return structures that tests work with. SalesFixture::openSales opens the set, inserts
 * the rows, resets the point settings and freezes the clock. The sale helpers only fill structures
 * in memory, while wholeReturnOf reads a stored sale back from the database, so that sale must be
 * there first.
 */
#pragma once
// The seeded business plus members, the world of the sales tests: a card member
// with stored value, a referrer chain above it, member classes and a card
// type that credits stored value for consumption.
#include "core/session.h"
#include "core/settings.h"
#include "purchaseworld.h"
#include "platform/clock.h"
#include "sales/saleposting.h"
#include "sales/salesreturnposting.h"
#include "core/datamodule.h"

namespace salesfixture {

using namespace purchasefixture;

// seedMembers calls this, so a test sets its own point rules after openSales; set earlier, they
// would be overwritten.
inline void resetPointSettings()
{
    editSettings().points.rule = 1;
    editSettings().points.amountPerPoint = Money::fromInt(0);
    editSettings().points.multiLevel = false;
    editSettings().points.referrerRatio = Money::fromInt(0);
    editSettings().points.multiple = Money::fromInt(0);
    editSettings().points.multipleFrom.clear();
    editSettings().points.multipleTo.clear();
    editSettings().points.carryRemainder = false;
    editSettings().params.specialPricePoints = true;
}

inline void seedMembers()
{
    // The two classes' bounds, 1 to 99 and 100 to 499, adjoin without overlapping. All the members
    // below start in 100002, none in 100003.
    dm().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp) values ('100002','普通会员',1,1,99,0)");
    dm().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp) values ('100003','金卡会员',1,100,499,0)");
    dm().execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100002','消费返现',1,0,0,0)");
    // member, referrer, card no, name, points, stored value, class follows points
    const char *members[][7] = {
        {"200001", "200002", "8001", "王会员", "0", "50", "1"},
        {"200002", "200003", "8002", "李推荐", "10", "0", "0"},
        {"200003", "", "8003", "赵上级", "10", "0", "0"},
    };
    // The array's order must follow the placeholders: m[4] goes to hy_jf, m[5] to hy_zhje and
    // m[6], past two fixed zeros, to hy_sj. 200001 names 200002 as referrer and that one 200003,
    // so there are two levels above the card member.
    for (auto &m : members)
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj,hy_qx,hy_cs,"
                     "hy_status) values (?,?,?,?,'100002','100002',?,?,0,0,?,0,0,1)",
                     {m[0], m[1], m[2], m[3], m[4], m[5], m[6]});
    resetPointSettings();
    // The same day is written out in sale() and wholeReturnOf and inside their document numbers;
    // change them together.
    Clock::freezeAt(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
}

inline Sales::SaleLine saleLine(const QString &goods, const char *price, const char *qty)
{
    Sales::SaleLine l;
    l.goodsSn = goods;
    l.price = Money::fromString(QString::fromLatin1(price));
    l.quantity = Money::fromString(QString::fromLatin1(qty));
    // Both amounts are equal, so the line carries no discount: price "10.50" and quantity "2" give
    // 21 in each. A test of discounts changes the fields afterwards.
    l.amount = l.fullAmount = l.price * l.quantity;
    return l;
}

// `paid` is not compared with the lines' sum, so a smaller figure makes a sale paid in part. The
// number is the same at each call, and wholeReturnOf finds a sale by number alone, so a test with
// several sales gives each its own.
inline Sales::Sale sale(const QList<Sales::SaleLine> &lines, const char *paid, const QString &mode = QString(),
                        const QString &member = QStringLiteral("200001"))
{
    Sales::Sale s;
    s.number = QStringLiteral("XS240315010001");
    s.memberSn = member;
    s.warehouseSn = QStringLiteral("100001");
    s.handlerSn = QStringLiteral("100002");
    s.date = QDate(2024, 3, 15);
    s.lines = lines;
    s.paid = Money::fromString(QString::fromLatin1(paid));
    s.accountName = QStringLiteral("现金");
    s.settleMode = mode;
    s.remark = QStringLiteral("备注");
    s.operatorName = session().operatorName;
    return s;
}

// The return of a posted sale whole: its lines, its amount due and what was paid.
inline Sales::SalesReturn wholeReturnOf(const QString &saleNo)
{
    Sales::SalesReturn r;
    r.number = QStringLiteral("XT240315010001");
    QSqlQuery h = dm().openSelect("select kh_sn,ck_sn,u_sn,ls_yfje,ls_sfje from jxc_lsxsd where gl_djh=?", {saleNo});
    // For an unknown number the header fields stay at their defaults and no lines are added, yet a
    // return is still handed back.
    if (h.next()) {
        r.memberSn = h.value(0).toString();
        r.warehouseSn = h.value(1).toString();
        r.handlerSn = h.value(2).toString();
        r.due = Money::fromVariant(h.value(3));
        r.refunded = Money::fromVariant(h.value(4));
    }
    h.finish();
    QSqlQuery q = dm().openSelect("select g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje from jxc_lsxssp where gl_djh=? order by id",
                                  {saleNo});
    while (q.next()) {
        Sales::ReturnLine l;
        l.goodsSn = q.value(0).toString();
        l.price = Money::fromVariant(q.value(1));
        l.quantity = Money::fromVariant(q.value(2));
        // The stored amount is taken over rather than worked out from price and quantity, so a
        // discounted line is returned at what it was sold for.
        l.amount = Money::fromVariant(q.value(3));
        l.discountRate = Money::fromVariant(q.value(4));
        l.fullAmount = Money::fromVariant(q.value(5));
        r.lines << l;
    }
    r.date = QDate(2024, 3, 15);
    r.accountName = QStringLiteral("现金");
    r.operatorName = session().operatorName;
    r.wholeSaleNo = saleNo;
    return r;
}

// openSales needs the set open before it can insert. Clock is reached through static calls and
// outlives this object, so closeSales empties its source to keep the frozen time out of later
// tests.
class SalesFixture : public Fixture {
public:
    void openSales()
    {
        open();
        seedMembers();
    }
    void closeSales()
    {
        Clock::setSource({});
        close();
    }
};

}
