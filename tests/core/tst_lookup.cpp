/*
 * Checks the lookup functions against rows written straight into a temporary account set: combo
 * box lists, default choices, stock figures, shared lists and party balances. Before each test a
 * new set is made and two warehouses are added; the test then writes its own rows through dm(),
 * calls a lookup and compares the text it returns. The expected values also count the rows a new
 * set already holds, such as 主仓库 under 100001, so a change to those rows changes the results here.
 */
#include "core/datamodule.h"
#include "testmain.h"
#include "core/lookup.h"
#include "testsupport.h"

#include <QSqlQueryModel>
#include <QtTest>

namespace {
// Joins the items with bars, as text=key, or as the text alone where the key is empty. A blank
// item therefore shows as nothing before or between bars: "|所有仓库=-1" is a blank followed by the
// extra item.
QString lookupShown(const QList<ComboItem> &items)
{
    QStringList out;
    for (const ComboItem &i : items)
        out << (i.key.isEmpty() ? i.text : i.text + "=" + i.key);
    return out.join('|');
}
}

class TestLookup : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before every test function and every data row, so no row written by one
    // test reaches the next.
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        dm().execSql("insert into jxc_ckxx (ck_sn,ck_name) values ('100002','二号库'),('100003','三号库')");
    }
    // Without this reset, the next init would build its new set while the old one was still alive.
    void cleanup() { m_set.reset(); }

    void comboOrders_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("extraAt");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("blankAfterExtra");
        QTest::addColumn<QString>("items");
        const int first = int(ComboSource::ExtraAt::First), last = int(ComboSource::ExtraAt::Last);
        // With no key column the warehouses carry no key, but the extra item still has -1.
        QTest::newRow("plain: blank before the first item")
            << "" << "所有仓库" << "" << first << true << false << "|所有仓库=-1|主仓库|二号库|三号库";
        QTest::newRow("editor: first item before the blank")
            << "" << "所有仓库" << "" << first << true << true << "所有仓库=-1||主仓库|二号库|三号库";
        QTest::newRow("keyed, extra first")
            << "ck_sn" << "所有仓库" << "" << first << false << false << "所有仓库=-1|主仓库=100001|二号库=100002|三号库=100003";
        // The condition's ? is bound to 100002, which drops 二号库 from the list.
        QTest::newRow("keyed, condition") << "ck_sn" << "" << "where ck_sn<>?" << first << false << false
                                          << "主仓库=100001|三号库=100003";
        QTest::newRow("extra last with a condition") << "ck_sn" << "新增....." << "where ck_sn<>?" << last << false << false
                                                     << "主仓库=100001|三号库=100003|新增.....=-1";
        // An extra item placed last appears only together with a condition; the same item without
        // one is left out.
        QTest::newRow("extra last without a condition: none")
            << "ck_sn" << "新增....." << "" << last << false << false << "主仓库=100001|二号库=100002|三号库=100003";
    }
    void comboOrders()
    {
        QFETCH(QString, key);
        QFETCH(QString, extra);
        QFETCH(QString, condition);
        QFETCH(int, extraAt);
        QFETCH(bool, blank);
        QFETCH(bool, blankAfterExtra);
        QFETCH(QString, items);
        ComboSource s;
        s.table = "jxc_ckxx";
        s.shownColumn = "ck_name";
        s.keyColumn = key;
        s.extraItem = extra;
        s.condition = condition;
        if (!condition.isEmpty())
            s.params = {"100002"};
        // The enum travels through the data table as an int and is turned back here.
        s.extraAt = ComboSource::ExtraAt(extraAt);
        s.blankItem = blank;
        s.blankAfterExtra = blankAfterExtra;
        QCOMPARE(lookupShown(comboItems(s)), items);
    }

    void comboNamesAreChecked()
    {
        ComboSource s;
        s.table = "jxc_ckxx";
        s.shownColumn = "ck_name";
        // The order is text that becomes part of the statement, so anything other than columns
        // with a direction has to throw. The count of 3 at the end shows that the delete never
        // ran.
        s.order = "id; delete from jxc_ckxx";
        QVERIFY_THROWS_EXCEPTION(DbError, comboItems(s));
        // Descending numbers put 100003 first.
        s.order = "ck_sn desc, id";
        QCOMPARE(comboItems(s).first().text, QString("三号库"));
        QCOMPARE(dm().queryScalar("select count(*) from jxc_ckxx"), QString("3"));
    }

    void rowExistsAndDefaults()
    {
        QVERIFY(rowExists("jxc_ckxx", "ck_sn", "where ck_name=?", {"二号库"}));
        QVERIFY(!rowExists("jxc_ckxx", "ck_sn", "where ck_name=?", {"无此库"}));
        dm().execSql("update jxc_ckxx set ck_note='' where ck_sn='100002'");
        // The row is there, but rowExists also wants a value in the named column.
        QVERIFY(!rowExists("jxc_ckxx", "ck_note", "where ck_sn=?", {"100002"})); // empty value
        QCOMPARE(defaultWarehouseSn(), QString("100001"));
        // All flags are cleared first, so that 100003 is the only default.
        dm().execSql("update jxc_ckxx set ck_default=0");
        dm().execSql("update jxc_ckxx set ck_default=1 where ck_sn='100003'");
        QCOMPARE(defaultWarehouseName(), QString("三号库"));
        // With no warehouse flagged, the answer is 100001 again.
        dm().execSql("update jxc_ckxx set ck_default=0");
        QCOMPARE(defaultWarehouseSn(), QString("100001"));

        QCOMPARE(defaultSupplierSn(), QString("100001"));
        dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_default) values ('100002','宏达',1)");
        dm().execSql("update jxc_ghsxx set ghs_default=0 where ghs_sn='100001'");
        QCOMPARE(defaultSupplierName(), QString("宏达"));
        // 宏达 keeps its default flag but is now forbidden, so it is passed over for 普通供货商, whose
        // own flag was cleared above.
        dm().execSql("update jxc_ghsxx set ghs_forbid=1 where ghs_sn='100002'");
        QCOMPARE(defaultSupplierName(), QString("普通供货商"));

        QCOMPARE(defaultEmployeeSn(), QString("100001")); // the row that stands for no employee
        dm().execSql("delete from jxc_user");
        // The insert sets no default, yet the only employee left is chosen.
        dm().execSql("insert into jxc_user (u_sn,u_name) values ('100005','李')");
        QCOMPARE(defaultEmployeeName(), QString("李"));
        QCOMPARE(defaultMemberSn(), QString("100001"));
    }

    void wholesaleMember()
    {
        QCOMPARE(firstWholesaleMemberSn(), QString("100001")); // the built-in level is a wholesale level
        dm().execSql("update jxc_hyfl set hl_pfsp=0");
        QCOMPARE(firstWholesaleMemberSn(), QString());
        dm().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_pfsp) values ('100002','批发',1)");
        // 100009 goes in before 100008, so getting 甲 shows that the order of insertion does not
        // decide.
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_name,hl_sn) values ('100009','乙','100002'),('100008','甲','100002')");
        QCOMPARE(firstWholesaleMemberName(), QString("甲"));
    }

    void stockFigures()
    {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_kc) values ('20000001','机油',12)");
        dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('20000001','100002',12,1)");
        QCOMPARE(stockInWarehouse("100002", "20000001"), QString("12"));
        QCOMPARE(stockInWarehouse("100001", "20000001"), QString("12")); // only elsewhere: the total
        // Unlike stockInWarehouse, stockQty with "ck" does not fall back to the total: a warehouse
        // without the goods gives 0.
        QCOMPARE(stockQty("100001", "20000001", "ck"), QString("0"));
        QCOMPARE(stockQty("100001", "20000001", "all"), QString("12"));
        QCOMPARE(stockInWarehouse("100001", "nope"), QString("0"));
        // Of the two sale lines the later one, 6, is the last price. Goods never sold give an
        // empty text, not 0.
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj) values ('XS1','20000001',5.5),('XS2','20000001',6)");
        QCOMPARE(lastRetailPrice("20000001"), QString("6"));
        QCOMPARE(lastRetailPrice("nope"), QString());
        QCOMPARE(importFieldId("供货商名称", "jxc_ghsxx"), QString("ghs_name"));
    }

    void sharedListsOpenOnce()
    {
        reopenSupplierList();
        QCOMPARE(dm().query("Q_Ghsxx")->rowCount(), 1);
        dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name) values ('100002','宏达')");
        reopenSupplierList(); // open already: left as it is
        QCOMPARE(dm().query("Q_Ghsxx")->rowCount(), 1);
        // Only closing the query lets the next reopen read the table again and see the second
        // supplier.
        dm().closeQuery("Q_Ghsxx");
        reopenSupplierList();
        QCOMPARE(dm().query("Q_Ghsxx")->rowCount(), 2);
        reopenCustomerList();
        QCOMPARE(dm().query("Q_Khxx")->rowCount(), 1);
    }

    void supplierBalanceFigures()
    {
        // A supplier's opening balance comes back with its sign turned, -50 as 50; a customer's
        // keeps its sign.
        dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_lwje) values ('100002','宏达',-50)");
        PartyBalance b = supplierBalance("100002");
        QVERIFY(b.found);
        // A known supplier without documents has zeros, while an unknown one has empty texts.
        QCOMPARE(QStringList({b.due, b.paid, b.opening}), QStringList({"0", "0", "50"}));

        dm().execSql("insert into jxc_jhd (j_sn,ghs_sn,j_yfje,j_sfje) values ('CJ1','100002',100.0046,60),('CJ2','100002',20.5,20.5)");
        dm().execSql("insert into jxc_thd (gl_djh,ghs_sn,th_yfje,th_sfje) values ('CT1','100002',-10,-10)");
        // Paid is 60 + 20.5 - 10 from the documents plus 30 from GF1, which is 100.5. GF2 adds
        // nothing: its gf_je is 0, and its -7 in gf_fkje does not lower the sum to 93.5.
        dm().execSql("insert into jxc_ghsfk (gf_sn,ghs_sn,gf_fkje,gf_je) values ('GF1','100002',30,30),('GF2','100002',-7,0)");
        b = supplierBalance("100002");
        QVERIFY(b.found);
        // Due is 100.0046 + 20.5 - 10 = 110.5046, expected as 110.51; plain rounding to two places
        // would give 110.50.
        QCOMPARE(QStringList({b.due, b.paid, b.opening}), QStringList({"110.51", "100.5", "50"}));

        // A supplier that does not exist leaves nothing of the one before.
        b = supplierBalance("999999");
        QVERIFY(!b.found);
        QCOMPARE(QStringList({b.due, b.paid, b.opening}), QStringList({"", "", ""}));
    }

    void customerBalanceFigures()
    {
        dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_lwje) values ('100002','东方',8)");
        dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ls_yfje,ls_sfje) values ('XS1','100002',30,10)");
        dm().execSql("insert into jxc_khfk (kf_sn,kh_sn,kf_fkje,kf_je) values ('KF1','100002',5,5)");
        PartyBalance b = customerBalance("100002");
        QVERIFY(b.found);
        // Paid joins the 10 received on the sale with the later payment of 5.
        QCOMPARE(QStringList({b.due, b.paid, b.opening}), QStringList({"30", "15", "8"}));
        b = customerBalance("nope");
        QVERIFY(!b.found);
        QCOMPARE(b.due, QString());
    }

    // Members reuse PartyBalance with other meanings: due holds hy_zje, paid holds hy_zhje, and
    // opening holds the hl_zk of the member's level.
    void memberAccountFigures()
    {
        dm().execSql("update jxc_hyxx set hy_zje=120, hy_zhje=30.5 where hy_sn='100001'");
        dm().execSql("update jxc_hyfl set hl_zk=0.95 where hl_sn='100001'");
        PartyBalance b = memberAccount("100001");
        QVERIFY(b.found);
        QCOMPARE(QStringList({b.due, b.paid, b.opening}), QStringList({"120", "30.5", "0.95"}));
        b = memberAccount("nope");
        QVERIFY(!b.found);
        QCOMPARE(b.paid, QString());
    }

private:
    std::unique_ptr<TempAccountSet> m_set;
};

QILAN_TEST_GUILESS_MAIN(TestLookup)
#include "tst_lookup.moc"
