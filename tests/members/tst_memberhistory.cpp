/*
 * Checks the SQL that MemberHistory builds for consumption, top-ups and introduced members, and
 * the introducer tree it returns. The cases write documents, lines and top-ups straight into the
 * tables, so the queries are tested apart from the code that posts sales. Each builder returns SQL
 * text and fills a Params list that must be bound with it. The helper list wraps that SQL in an
 * outer select, which lets a case compare just the columns it cares about.
 */
#include "memberfixture.h"
#include "testmain.h"
#include "members/memberhistory.h"

using namespace memberfixture;
using namespace Members;

// Sales and returns of the seeded members, and their top-ups, as the counter
// and the top-up windows leave them.
class TestMemberHistory : public MemberFixture {
    Q_OBJECT

    static void sale(const char *table, const char *number, const char *member, const char *when, int payKind)
    {
        // Going through QByteArray compares the text of the names; comparing the two char pointers
        // would compare addresses. The answer picks the date column, th_xsrq for returns and
        // ls_xsrq for sales.
        const bool ret = QByteArray(table) == "jxc_xsthd";
        dm().execSql(QStringLiteral("insert into %1 (gl_djh,hy_sn,%2,pos_zffs) values (?,?,?,?)")
                         .arg(table, ret ? "th_xsrq" : "ls_xsrq"),
                     {number, member, when, payKind});
    }
    static void line(bool ret, const char *number, const char *goods, double price, double qty)
    {
        // The line tables for returns and sales name their columns alike except for this prefix.
        // The amount is price * qty, so a return of -1 at 5 is stored as -5.
        const QString p = ret ? "th" : "ls";
        dm().execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,%2_dj,%2_sl,%2_dzl,%2_zje,a_name) values (?,?,?,?,1,?,'admin')")
                         .arg(ret ? "jxc_xsthsp" : "jxc_lsxssp", p),
                     {number, goods, price, qty, price * qty});
    }
    static QString list(const QString &sql, const Params &params, const QString &columns)
    {
        return rows(QStringLiteral("select %1 from (%2)").arg(columns, sql), params);
    }
    // The goods with the code 00000000 is passed over, so the lines refer to the first of the
    // others by id.
    QString goods() { return scalar("select g_sn from jxc_goods where g_sn<>'00000000' order by id limit 1"); }

private slots:
    void init() { openMembers(); }
    void cleanup() { closeMembers(); }

    // The last day counts to its last second; equal lines of two documents
    // are both listed; returns come with their own sign; payment kinds by name.
    void consumptionLines()
    {
        const QByteArray g = goods().toLatin1();
        sale("jxc_lsxsd", "LS1", "200001", "2024-03-15 10:15:00", 6);
        // The same line stands twice in LS1 and once more in LS2 at the same moment, so a query
        // that dropped duplicates would show fewer than three.
        line(false, "LS1", g, 10, 1);
        line(false, "LS1", g, 10, 1);
        sale("jxc_lsxsd", "LS2", "200001", "2024-03-15 10:15:00", 6);
        line(false, "LS2", g, 10, 1);
        // Midnight of the 16th is the first moment after the first query's range, so LS3 is
        // missing there. The second query runs to the 31st and finds it.
        sale("jxc_lsxsd", "LS3", "200002", "2024-03-16 00:00:00", 1);
        line(false, "LS3", g, 5, 2);
        sale("jxc_xsthd", "XT1", "200002", "2024-03-14 09:00:00", 1);
        line(true, "XT1", g, 5, -1);
        Params params;
        const QString sql = MemberHistory::consumptionSql(QDate(2024, 3, 14), QDate(2024, 3, 15), QString(), params);
        QCOMPARE(list(sql, params, "gl_djh,hy_bh,sl,zje,zffs"),
                 QString("LS1:8001:1:10:计次卡,LS1:8001:1:10:计次卡,LS2:8001:1:10:计次卡,XT1:8002:-1:-5:现金结账"));
        // The values bound for the first query are removed so that the second starts with an empty
        // list.
        params.clear();
        // 李会 is only the beginning of 李会员, so part of a name has to be enough.
        const QString byName = MemberHistory::consumptionSql(QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("李会"), params);
        QCOMPARE(list(byName, params, "gl_djh"), QString("LS3,XT1"));
    }

    void paymentKindNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        // The index is the payment kind. 0 and 7 lie just outside the named kinds 1 to 6 and have
        // to show as empty text.
        const char *names[] = {"", "现金结账", "储值卡结账", "信用卡结账", "代金券结账", "联合结账", "计次卡", ""};
        for (int k = 0; k <= 7; ++k)
            QTest::addRow("%d", k) << k << QString::fromUtf8(names[k]);
    }
    void paymentKindNames()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        // A date without a time sorts as the earliest moment of the day and must still fall within
        // a range of that single day.
        sale("jxc_lsxsd", "LS1", "200001", "2024-03-15", kind);
        line(false, "LS1", goods().toLatin1(), 1, 1);
        Params params;
        // list takes params by const reference, so it sees the values consumptionSql puts there
        // while the arguments are evaluated.
        QCOMPARE(list(MemberHistory::consumptionSql(QDate(2024, 3, 15), QDate(2024, 3, 15), QString(), params), params, "zffs"),
                 shown);
    }

    // A count-card top-up stored nothing on the card; a stored-value top-up
    // stored its amount and bonus.
    void topUpsWithTheStoredAmount()
    {
        // The amount on the card is xf_je plus xf_yhje for a stored-value top-up, 100 + 10 = 110,
        // and 0 for the count card. The third row lies one day before the range.
        dm().execSql("insert into jxc_hyxf (hy_sn,xf_rq,xf_je,xf_yhje,xf_zt,xf_note) values "
                     "('200001','2024-03-01 08:00:00',100,10,'储值卡续费',''),"
                     "('200001','2024-03-15 22:00:00',60,0,'计次卡续费','JC'),"
                     "('200002','2024-02-29 23:00:00',50,0,'储值卡续费','')");
        Params params;
        const QString sql = MemberHistory::topUpSql(QDate(2024, 3, 1), QDate(2024, 3, 15), QString(), params);
        QCOMPARE(list(sql, params, "hy_bh,xf_je,sjje,xf_zt"), QString("8001:60:0:计次卡续费,8001:100:110:储值卡续费"));
    }

    // Members under their introducer; one whose introducer is gone stands at
    // the top, and a circle of introducers is cut instead of walked forever.
    void introducerTree()
    {
        dm().execSql("update jxc_hyxx set hy_fsn='200001' where hy_sn='200002'");
        dm().execSql("update jxc_hyxx set hy_fsn='999999' where hy_sn='200003'");
        // 200004 and 200005 name each other as introducer, which makes the circle.
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hl_sn,hh_sn,hy_status,hy_sj,hy_qx) values "
                     "('200004','200005','8004','甲','100002','100002',1,0,0),('200005','200004','8005','乙','100002','100002',1,0,0)");
        QStringList got;
        for (const auto &r : MemberHistory::tree())
            if (r.sn != "100001")
                got << r.sn + ">" + r.parentSn;
        // The introducer 999999 does not exist, so 200003 has no parent. The circle is cut at
        // 200005, while 200004 keeps its parent. That parent is listed after it, so whoever builds
        // a tree from these rows cannot expect parents to come first.
        QCOMPARE(got, QStringList({"200001>", "200002>200001", "200003>", "200004>200005", "200005>"}));
        Params params;
        QCOMPARE(list(MemberHistory::introducedSql("200001", params), params, "hy_bh,hl_name"), QString("8002:普通会员"));
    }
};

QILAN_TEST_MAIN(TestMemberHistory)
#include "tst_memberhistory.moc"
#include "core/datamodule.h"
