/*
 * Checks the data behind label printing: looking up a typed goods code, the print list in jxc_tm,
 * the two SQL statements offered to the window, and the layout kept in jxc_tmdy. Each test opens
 * the fixture afresh and relies on its goods, where 10000001 has barcode 6901, 10000002 has 6902
 * and 10000003 has none. Most checks change something through Labels and then read it back, either
 * through Labels again or directly from the table.
 */
#include "purchaseworld.h"
#include "testmain.h"

#include "system/labels.h"

using namespace purchasefixture;

class TestLabels : public Fixture {
    Q_OBJECT
private slots:
    void init() { open(); }
    void cleanup() { close(); }

    void typedCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty") << "   " << "" << "请输入商品编号！";
        QTest::newRow("unknown") << "99999999" << "" << "系统中没有所查询的商品，请核对后输入！";
        QTest::newRow("trimmed") << " 10000002 " << "10000002" << "";
        QTest::newRow("goods without a barcode") << "10000003" << "10000003" << "";
        QTest::newRow("quote stays text") << "10000001' or '1'='1" << "" << "系统中没有所查询的商品，请核对后输入！";
    }
    void typedCode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        // Starting from "unset" proves that a successful lookup clears the refusal: the "trimmed"
        // row expects an empty text, which an untouched variable would not give.
        QString r = "unset";
        QCOMPARE(Labels::goodsCodeOf(typed, &r), code);
        QCOMPARE(r, refusal);
    }

    void listCopies()
    {
        QCOMPARE(Labels::add("10000001", 2).error, QString());
        QVERIFY(Labels::isListed("10000001"));
        QVERIFY(!Labels::isListed("10000002"));
        // Adding goods that are already listed raises the copies instead of making a second row: 2
        // + 3 gives 5 in one row.
        QCOMPARE(Labels::add("10000001", 3).error, QString());
        QCOMPARE(Labels::add("10000003", 1).error, QString());
        QCOMPARE(scalar("select count(*) from jxc_tm where g_sn='10000001'"), QString("1"));
        QCOMPARE(scalar("select tm_sl from jxc_tm where g_sn='10000001'"), QString("5"));

        QCOMPARE(Labels::add("10000002", 0).error, QString("数量必须大于0！"));
        QCOMPARE(Labels::setCopies("10000001", 0).error, QString("数量必须大于0！"));
        // setCopies() replaces the number where add() sums it, so 5 becomes 7. The next call is
        // refused because the earlier add of 10000002 with 0 copies left no row.
        QCOMPARE(Labels::setCopies("10000001", 7).error, QString());
        QCOMPARE(Labels::setCopies("10000002", 7).error, QString("该商品已经不在条码打印清单中！"));

        const QList<Labels::Item> items = Labels::items();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].goodsSn, QString("10000001"));
        QCOMPARE(items[0].barcode, QString("6901"));
        QCOMPARE(items[0].copies, 7);
        QCOMPARE(items[1].name, QString("雨刮器"));
        QVERIFY(items[1].barcode.isEmpty());

        QCOMPARE(Labels::remove("10000001").error, QString());
        QCOMPARE(scalar("select group_concat(g_sn) from jxc_tm"), QString("10000003"));
    }

    // The drop-down offers enabled goods with a barcode; the list shows names and prices.
    void statements()
    {
        dm().execSql("update jxc_goods set g_sj=12.5 where g_sn='10000002'");
        // g_jy=1 takes 10000001 out of the drop-down and 10000003 has no barcode, which leaves
        // 10000002 alone.
        dm().execSql("update jxc_goods set g_jy=1 where g_sn='10000001'");
        QCOMPARE(scalar("select group_concat(g_sn) from (" + Labels::goodsWithBarcodeSql() + ")"), QString("10000002"));
        QCOMPARE(Labels::add("10000002", 2).error, QString());
        // Swapping a.* for two named columns keeps the expected text short. It relies on the
        // statement containing exactly that piece of text.
        QCOMPARE(row(Labels::listSql().replace("a.*", "a.g_sn,a.tm_sl")), QString("10000002/2/刹车片/6902/12.5"));
    }

    void layoutSavedAndRead()
    {
        // With the table emptied, load() has to report that there is no layout. The first save
        // then creates the row and the second changes it, so the count stays at 1.
        dm().execSql("delete from jxc_tmdy");
        Labels::Layout l;
        QVERIFY(!Labels::load(&l));
        l.perRow = 3;
        // The quote and the line break have to come back unchanged.
        l.title = "O'Neil 配件\n第二行";
        l.codeType = 6;
        l.showFoot = false;
        l.footAlign = Labels::Right;
        QCOMPARE(Labels::save(l).error, QString());
        QCOMPARE(scalar("select count(*) from jxc_tmdy"), QString("1"));
        l.codeTop = 40;
        QCOMPARE(Labels::save(l).error, QString());
        QCOMPARE(scalar("select count(*) from jxc_tmdy"), QString("1"));

        Labels::Layout back;
        QVERIFY(Labels::load(&back));
        QCOMPARE(back.perRow, 3);
        QCOMPARE(back.title, QString("O'Neil 配件\n第二行"));
        QCOMPARE(back.codeType, 6);
        QCOMPARE(back.codeTop, 40);
        QVERIFY(!back.showFoot);
        // The test did not touch showTitle, so its default has to survive the round trip next to
        // the changed showFoot.
        QVERIFY(back.showTitle);
        QCOMPARE(back.footAlign, int(Labels::Right));
        QCOMPARE(Labels::codeTypeNames().value(back.codeType), QString("bcCode128B"));
    }

    // The shipped row reads as the defaults.
    void shippedLayoutIsTheDefault()
    {
        Labels::Layout stored;
        QVERIFY(Labels::load(&stored));
        // A default-constructed layout is the yardstick, so a change to a default in the code
        // needs the same change in the shipped row.
        const Labels::Layout d;
        QCOMPARE(stored.width, d.width);
        QCOMPARE(stored.padding, d.padding);
        QCOMPARE(stored.title, d.title);
        QCOMPARE(stored.codeType, 14);
        QCOMPARE(stored.footTop, d.footTop);
        QCOMPARE(stored.showCodeText, true);
    }
};

QILAN_TEST_GUILESS_MAIN(TestLabels)
#include "tst_labels.moc"
#include "core/datamodule.h"
