// What the purchase windows read through their services beside the
// documents: the goods a return may pick, the handler lists, a party's card,
// the recent suppliers, a goods' quotes and history and a saved receipt's
// print lines.
#include "purchaseworld.h"
#include "testmain.h"

#include "core/lookup.h"
#include "core/querymodel.h"
#include "documents/choices.h"
#include "documents/documentline.h"
#include "documents/goodslist.h"
#include "purchasing/purchaselookups.h"

using namespace purchasefixture;
using namespace Documents;

namespace {

QStringList column(const QueryModel &m, const QString &field)
{
    QStringList values;
    for (int r = 0; r < m.rowCount(); ++r)
        values << m.value(r, field).toString();
    return values;
}

}

class TestPurchaseLookups : public Fixture {
    Q_OBJECT
private slots:
    void init()
    {
        open();
        // A receipt of the oil filter from 华东配件 (100002); a third supplier
        // delivered nothing.
        const auto res = Purchasing::postReceipt(receipt({line("10000001", "8", "5")}, "0"));
        QVERIFY2(res.ok, qPrintable(res.error));
        dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_note,ghs_lwje,ghs_default,"
                     "ghs_pl,ghs_forbid,ghs_lwje2) values ('100003','西南车件','XNCJ','李四','023-1','重庆','月结',0,0,0,0,0)");
        dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lwje,ghs_default,ghs_pl,ghs_forbid,ghs_lwje2) "
                     "values ('100004','停用车件','TYCJ',0,0,0,1,0)");
    }
    void cleanup() { close(); }

    // The goods tabs of a picker: a return that takes only what the
    // supplier delivered lists the goods of its receipts; the discount
    // goods and goods out of use never show.
    void goodsListNarrows_data()
    {
        QTest::addColumn<bool>("onlySupplied");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<bool>("asEntered");
        QTest::addColumn<QStringList>("goods");
        const QStringList all{"10000001", "10000002", "10000003"};
        QTest::newRow("every goods, most purchased first")
            << false << "100002" << false << all;
        QTest::newRow("delivered by the supplier") << true << "100002" << true << QStringList{"10000001"};
        QTest::newRow("a supplier that delivered nothing") << true << "100003" << true << QStringList();
    }
    void goodsListNarrows()
    {
        QFETCH(bool, onlySupplied);
        QFETCH(QString, supplier);
        QFETCH(bool, asEntered);
        GoodsList::Query q;
        q.excludedGoods = DiscountGoodsSn;
        q.onlySupplied = onlySupplied;
        q.supplierSn = supplier;
        q.order = asEntered ? GoodsList::Order::AsEntered : GoodsList::Order::PurchasedFirst;
        QueryModel m;
        GoodsList::open(m, q);
        m.waitComplete();
        QStringList got = column(m, "g_sn");
        if (!onlySupplied)
            got.sort();
        QTEST(got, "goods");
        // The receipt made the oil filter the most purchased.
        if (!onlySupplied)
            QCOMPARE(m.value(0, "g_sn").toString(), QString("10000001"));
    }

    // Neither the discount goods nor a goods out of use is offered.
    void goodsOutOfUseAreNotListed()
    {
        dm().execSql("update jxc_goods set g_jy=1 where g_sn='10000003'");
        QueryModel m;
        GoodsList::open(m, GoodsList::Query());
        QCOMPARE(column(m, "g_sn"), (QStringList{"10000001", "10000002"}));
    }

    // Each kind of document lists the employees of its own role.
    void handlersByRole_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("listsBuyer");
        QTest::newRow("purchasing") << int(HandlerRole::Purchasing) << true;
        QTest::newRow("sales") << int(HandlerRole::Sales) << false;
        QTest::newRow("stock") << int(HandlerRole::Stock) << false;
        QTest::newRow("any") << int(HandlerRole::Any) << true;
    }
    void handlersByRole()
    {
        QFETCH(int, role);
        dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100003','',1,1,1,0,0,0)");
        QStringList names;
        for (const ComboItem &i : comboItems(Choices::handlers(HandlerRole(role))))
            names << i.text;
        QTEST(names.contains(QStringLiteral("张采购")), "listsBuyer");
        // An employee without a name handles nothing.
        QVERIFY(!names.contains(QString()));
    }

    void partiesOfTheChooser()
    {
        QueryModel all, recent;
        Choices::openParties(all, PartyKind::Supplier);
        const QStringList suppliers = column(all, "ghs_sn");
        QVERIFY(suppliers.contains("100003"));
        QVERIFY2(!suppliers.contains("100004"), "a supplier out of use is not offered");
        QVERIFY(Choices::hasRecentParties(PartyKind::Supplier));
        QVERIFY(!Choices::hasRecentParties(PartyKind::Member));
        Choices::openRecentParties(recent, PartyKind::Supplier);
        QCOMPARE(column(recent, "ghs_sn"), QStringList{"100002"});

        QCOMPARE(Choices::partyCard(PartyKind::Supplier, "100003"),
                 (QStringList{"西南车件", "李四", "023-1", "重庆", "月结"}));
        QCOMPARE(Choices::partyCard(PartyKind::Supplier, "999999"), QStringList(5));
    }

    // A goods' quotes name the party they were given to, supplier or
    // customer, and its history lists the saved receipts that hold it.
    void goodsQuotesAndHistory()
    {
        dm().execSql("insert into jxc_ghsbj (g_sn,gb_bj,ghs_sn,gb_bjrq,gb_note,u_sn) values "
                     "('10000001',7.5,'100002','2024-03-01','老价','100002'),"
                     "('10000001',9,'100003','2024-03-02','','100002'),"
                     "('10000002',4,'100002','2024-03-03','','100002')");
        dm().execSql("insert into jxc_khbj (g_sn,kb_bj,kh_sn,kb_bjrq,kb_note,u_sn) values "
                     "('10000001',12,'100002','2024-03-04','客户价','100002')");
        QueryModel quotes;
        PurchaseLookups::openQuotesOfGoods(quotes, "10000001", "100002");
        QCOMPARE(column(quotes, "gb_bj"), QStringList{"7.5"});
        QCOMPARE(column(quotes, "gb_note"), QStringList{"老价"});
        QCOMPARE(column(quotes, "u_name"), QStringList{"张采购"});
        GoodsList::openQuotes(quotes, GoodsList::QuoteParty::Customer, "10000001", "100002");
        QCOMPARE(column(quotes, "kb_bj"), QStringList{"12"});
        QCOMPARE(column(quotes, "kb_note"), QStringList{"客户价"});

        QueryModel history;
        PurchaseLookups::openReceiptHistory(history, "10000001");
        QCOMPARE(column(history, "j_sn"), QStringList{"CJ240315010001"});
        QCOMPARE(column(history, "jh_sl"), QStringList{"5"});
        PurchaseLookups::openReceiptHistory(history, "10000002");
        QCOMPARE(history.rowCount(), 0);
    }

    void savedReceiptPrintsItsLines()
    {
        QueryModel lines;
        PurchaseLookups::openReceiptPrintLines(lines, "CJ240315010001");
        QCOMPARE(column(lines, "g_name"), QStringList{"机油滤芯"});
        QCOMPARE(lines.value(0, "g_sptm").toString(), QString("6901"));
        QCOMPARE(PurchaseLookups::receiptOperator("CJ240315010001"), QString("admin"));
        QCOMPARE(PurchaseLookups::receiptOperator("CJ000000000000"), QString());
    }
};

QILAN_TEST_GUILESS_MAIN(TestPurchaseLookups)
#include "tst_purchaselookups.moc"
#include "core/datamodule.h"
