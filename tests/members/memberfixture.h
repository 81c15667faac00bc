#pragma once
// Members for the member tests, on top of the purchasing goods: two levels,
// a card type that credits 1.1 per unit paid, three card members (one with a
// password, one with stored value) and the clock held at a known moment.
#include "purchaseworld.h"
#include "core/password.h"
#include "documents/postingcontext.h"
#include "members/storedvalue.h"
#include "platform/clock.h"
#include "core/datamodule.h"

namespace memberfixture {

using namespace purchasefixture;

inline void seedMembers()
{
    dm().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp) values ('100002','普通会员',1,0,99,0)");
    dm().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp) values ('100003','金卡会员',1,100,499,0)");
    dm().execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100002','储值优惠',0,1.1,0,0)");
    // code, card, name, stored value, password
    const char *members[][5] = {
        {"200001", "8001", "王会员", "0", ""},
        {"200002", "8002", "李会员", "100", "123"},
        {"200003", "8003", "赵会员", "0", ""},
    };
    static const QString hashed = Password::hash(QStringLiteral("123"));
    for (auto &m : members)
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hy_jm,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj,"
                     "hy_qx,hy_cs,hy_status,hy_mm,hy_mobile,hy_jrrq) values (?,'',?,?,'','100002','100002',0,?,0,0,0,0,0,1,?,"
                     "'13800000000','2024-01-02')",
                     {m[0], m[1], m[2], m[3], *m[4] ? hashed : QString()});
    dm().execSql("update jxc_yhzh set yh_zje=0 where yh_name='现金'");
    Clock::freezeAt(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
}

inline Documents::PostingContext context()
{
    Documents::PostingContext c;
    c.operatorName = QStringLiteral("admin");
    c.today = QDate(2024, 3, 15);
    return c;
}

inline Members::TopUpPoints points(bool onTopUp = true, const char *perPoint = "30")
{
    return {onTopUp, Money::fromString(QString::fromLatin1(perPoint))};
}

inline Money money(const QString &text)
{
    return Money::fromString(text);
}

// Every row of a select as the windows show it: cells joined by ":", rows by ",".
inline QString rows(const QString &sql, const Params &params = {})
{
    QSqlQuery q = dm().openSelect(sql, params);
    QStringList all;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << FieldText::text(q.value(i), false);
        all << cells.join(QLatin1Char(':'));
    }
    return all.join(QLatin1Char(','));
}

// The tables a member posting may touch, for before/after comparisons.
inline QStringList memberTables()
{
    return {"jxc_hyxf", "jxc_xjyh", "jxc_yhzh", "jxc_hyxx", "jxc_hycs", "jxc_hycsjl", "jxc_hycstmp", "jxc_log"};
}

inline QStringList dumpAll()
{
    QStringList all;
    for (const QString &t : memberTables())
        all << t << dump(t);
    return all;
}

class MemberFixture : public Fixture {
public:
    void openMembers()
    {
        open();
        seedMembers();
    }
    void closeMembers()
    {
        Clock::setSource({});
        close();
    }
};

}
