#include "core/datamodule.h"
#include "testmain.h"
#include "waitforwork.h"
#include "documents/ui/goodspicker.h"
#include "ui/classtree.h"
#include "ui/grid.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// The least a document kind gives: picking stages the goods at once (as
// 2 x 3), without a line dialog.
class Picker : public GoodsPicker {
public:
    static Setup setup()
    {
        Setup s;
        s.objectName = QStringLiteral("Picker");
        s.caption = QStringLiteral("增加商品");
        return s;
    }
    Picker() : GoodsPicker(setup()) {}
    QStringList picked;

protected:
    void pickGoods(const QString &goodsSn, const QilanGrid *) override
    {
        picked << goodsSn;
        QVERIFY(staged().stage(goodsSn, Money::fromInt(2), Money::fromInt(3)).ok);
    }
    void editStaged(qint64, const QString &, const Money &, const Money &) override {}
};

}

class TestGoodsPicker : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        // Class 1 has a sub-class 2; goods sit in the sub-class and in class 3.
        dm().execSql("insert into jxc_goodsclass (gc_cid,gc_pid,gc_name,gc_sn) values (1,0,'全部','')");
        dm().execSql("insert into jxc_goodsclass (gc_cid,gc_pid,gc_name,gc_sn) values (11,1,'发动机','01')");
        dm().execSql("insert into jxc_goodsclass (gc_cid,gc_pid,gc_name,gc_sn) values (12,11,'点火','0101')");
        dm().execSql("insert into jxc_goodsclass (gc_cid,gc_pid,gc_name,gc_sn) values (13,1,'底盘','02')");
        const char *goods[][3] = {{"10000001", "火花塞", "0101"}, {"10000002", "刹车片", "02"},
                                  {"10000003", "停用件", "02"}, {"00000000", "折扣", ""}};
        for (auto &g : goods)
            dm().execSql("insert into jxc_goods (g_sn,g_name,gc_sn,g_jy,g_kc,g_cgpl) values (?,?,?,0,1,0)", {g[0], g[1], g[2]});
        dm().execSql("update jxc_goods set g_jy=1 where g_sn='10000003'");
        // Another operator's row, left behind.
        dm().execSql("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name) values ('10000002',1,1,1,1,'other')");
        for (int i = 0; i < 3; ++i)
            dm().execSql("insert into jxc_goodslist (g_sn,g_name,gl_flag,gl_sl,gl_dj) values ('10000002','刹车片','cj',1,5)");
        dm().execSql("insert into jxc_goodslist (g_sn,g_name,gl_flag,gl_sl,gl_dj) values ('10000001','火花塞','cj',1,5)");
        dm().execSql("insert into jxc_goodslist (g_sn,g_name,gl_flag,gl_sl,gl_dj) values ('10000001','火花塞','xs',1,5)");
    }
    void cleanup() { m_set.reset(); }

    // The list offers the enabled goods but the excluded one; the class tab
    // is read when shown, for the first class without sub-classes, and
    // lists only goods of exactly the chosen class.
    void tabsListTheirGoods()
    {
        Picker p;
        p.open({"JH1", "100001", "", "admin"});
        p.show();
        QCOMPARE(p.goodsGrid->rowCount(), 2);
        QCOMPARE(p.classGoodsGrid->model()->sourceModel()->rowCount(), 0);
        p.tabs->setCurrentIndex(GoodsPicker::ClassTab);
        QCOMPARE(p.classTree->currentCode(), QString("0101"));
        QVERIFY(p.classTree->currentItem()->font(0).bold()); // drawn as the chosen one
        QCOMPARE(p.classGoodsGrid->rowCount(), 1);
        QCOMPARE(p.classGoodsGrid->value(0, "g_name").toString(), QString("火花塞"));
        p.classTree->select(11); // its goods are all in the sub-class
        QCOMPARE(p.classGoodsGrid->rowCount(), 0);

        p.tabs->setCurrentIndex(GoodsPicker::RecentTab);
        QCOMPARE(p.recentGrid->rowCount(), 2);
        QCOMPARE(p.recentGrid->value(0, "g_sn").toString(), QString("10000002")); // purchased most often
        QCOMPARE(p.recentGrid->value(0, "cgpl").toInt(), 3);
        p.tkey->setText(QStringLiteral("火花"));
        QCOMPARE(p.recentGrid->rowCount(), 1);
    }

    // A long list shows its first screen at once and the rest right after;
    // a listing changed before the rest arrives is not overwritten by it.
    void longListFollowsItsFirstScreen()
    {
        dm().execSql("insert into jxc_goods (g_sn,g_name,gc_sn,g_jy,g_kc,g_cgpl) "
                     "with recursive n(i) as (select 1 union all select i+1 from n where i<300) "
                     "select printf('2%07d',i),'机油'||i,'02',0,1,i from n");
        dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values ('20000007','100001',4)");
        Picker p;
        p.open({"JH1", "100001", "", "admin"});
        p.show();
        QCOMPARE(p.goodsGrid->rowCount(), 200);
        QCOMPARE(p.goodsGrid->value(0, "g_sn").toString(), QString("20000300")); // most purchased first
        waitForWork([grid = p.goodsGrid] { return grid->model()->sourceComplete(); });
        QCOMPARE(p.goodsGrid->rowCount(), 302);

        p.close();
        p.show();
        QCOMPARE(p.goodsGrid->rowCount(), 200);
        p.chkCk->click();
        QCOMPARE(p.goodsGrid->rowCount(), 1);
        QTest::qWait(50);
        QCOMPARE(p.goodsGrid->rowCount(), 1);
        QCOMPARE(p.goodsGrid->value(0, "kc_sl").toString(), QString("4"));
    }

    // While the rest of a long list is read the window takes keys: a search
    // typed meanwhile and the row chosen on the first screen hold for the
    // whole list once it is in.
    void keysWhileTheListFills()
    {
        dm().execSql("insert into jxc_goods (g_sn,g_name,gc_sn,g_jy,g_kc,g_cgpl) "
                     "with recursive n(i) as (select 1 union all select i+1 from n where i<300) "
                     "select printf('2%07d',i),'机油'||i,'02',0,1,i from n");
        Picker p;
        p.open({"JH1", "100001", "", "admin"});
        p.show();
        QCOMPARE(p.goodsGrid->rowCount(), 200);
        p.goodsGrid->setCurrentRow(5);
        QCOMPARE(p.goodsGrid->value("g_sn").toString(), QString("20000295"));
        waitForWork([grid = p.goodsGrid] { return grid->model()->sourceComplete(); });
        QCOMPARE(p.goodsGrid->rowCount(), 302);
        QCOMPARE(p.goodsGrid->value("g_sn").toString(), QString("20000295"));

        p.close();
        p.show();
        p.tkey->setText("机油1");
        // "机油1", "机油10".."机油19", "机油100".."机油199" among 300: the first screen
        // (300 down to 101) holds 99 of them, the whole list 111.
        QCOMPARE(p.goodsGrid->rowCount(), 99);
        waitForWork([grid = p.goodsGrid] { return grid->model()->sourceComplete(); });
        QCOMPARE(p.goodsGrid->rowCount(), 111);
        QCOMPARE(p.goodsGrid->value(110, "g_sn").toString(), QString("20000001"));
    }

    // The staged list is the operator's own: picking twice gives two rows,
    // taking takes those two, and another operator's row stays as it was.
    void stagedRowsAreTheOperators()
    {
        Picker p;
        p.open({"JH1", "100001", "", "admin"});
        p.show();
        QCOMPARE(p.stagedGrid->rowCount(), 0);
        QVERIFY(p.goodsGrid->locate("g_sn", "10000002"));
        p.stageCurrent();
        QTest::keyClick(&p, Qt::Key_F8);
        QCOMPARE(p.picked, (QStringList{"10000002", "10000002"}));
        QCOMPARE(p.stagedGrid->rowCount(), 2);
        QCOMPARE(p.stagedGrid->footerText("ts_zje"), QString("￥12.00"));
        p.btnOK->click();
        QVERIFY(p.taken() && !p.isVisible());
        QCOMPARE(dm().queryScalar("select group_concat(g_sn||'/'||a_name) from jxc_jhsp where j_sn='JH1'"),
                 QString("10000002/admin,10000002/admin"));
        QCOMPARE(dm().queryScalar("select a_name from jxc_tempspxf"), QString("other"));
    }
};

QILAN_TEST_MAIN(TestGoodsPicker)
#include "tst_goodspicker.moc"
