/*
 * Runs price changes and per-level discounts against a temporary account set and checks what
 * reaches the database. A typical test loads a goods' terms, alters them, saves through
 * PriceAdjust or ItemDiscount, and then reads the goods row and the change log back with plain
 * SQL, so the stored form is checked as well as the returned outcome. The tests share nothing but
 * the fixture, which is rebuilt around each one with a frozen clock, two goods and one extra
 * customer level. Failures injected into single statements show that a save is applied whole or
 * not at all.
 */
#include "masterdata/priceadjust.h"
#include "testmain.h"
#include "platform/clock.h"
#include "faultinject.h"
#include "testsupport.h"

#include <QSqlQuery>
#include <QtTest>

using PriceAdjust::Terms;

class TestPriceAdjust : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;

    static Money m(const char *text) { return Money::fromString(QString::fromLatin1(text)); }
    // A missing goods only prints a warning and yields default terms. The test carries on, so a
    // mistyped number shows up later as an odd comparison.
    static Terms stored(const QString &sn = "10000001")
    {
        PriceAdjust::Goods g;
        if (!PriceAdjust::load(sn, &g))
            qWarning("no goods %s", qPrintable(sn));
        return g.terms;
    }
    // Entries come oldest first. An entry without text still counts as one empty element, which
    // lets the tests tell "logged nothing" (an empty list) from "logged an empty entry".
    static QStringList log()
    {
        QSqlQuery q = dm().openSelect("select tj_nr from jxc_sptjb order by id");
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString();
        return rows;
    }
    // The column order here fixes the order in every expected string: purchase price, sale price,
    // rate, stopped, special, special price, member price, period flag, period start, period end.
    // The two period columns turn NULL into "-", so a cleared period differs visibly from an empty
    // text.
    static QString goodsRow()
    {
        QStringList values;
        for (const char *c : {"g_jj", "g_sj", "g_dzll", "g_jy", "g_tjsp", "g_tj", "g_hyj", "g_tjqx", "ifnull(g_ks,'-')",
                              "ifnull(g_js,'-')"})
            values << scalar(QString("select %1 from jxc_goods where g_sn='10000001'").arg(c));
        return values.join('|');
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        // The single-digit hour, minute and second show that the log time is zero-padded.
        Clock::freezeAt(QDateTime(QDate(2024, 5, 6), QTime(9, 5, 3)));
        // This goods starts out stopped (g_jy is 1). The flags are seeded as 1 and 0, while a save
        // writes them as True and False, so an untouched row can be told from a saved one.
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jj,g_sj,g_dzll,g_jy,g_tjsp,g_tj,g_hyj,g_tjqx) "
                     "values ('10000001','机油',10,15.5,1,1,0,0,0,0)");
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jj,g_sj,g_dzll) values ('10000002','无价商品',NULL,NULL,1)");
        dm().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp) values ('100002','金卡',0.9,0,0,0)");
    }
    void cleanup()
    {
        m_set.reset();
        Clock::setSource({});
    }

    // A successful save adds a log row even when no field differs; only its text is empty.
    void unchangedSaveStillLogsAnEmptyEntry()
    {
        QVERIFY(PriceAdjust::save("10000001", stored(), "admin").ok);
        QCOMPARE(log(), QStringList{QString()});
        QCOMPARE(scalar("select g_sn||'|'||tj_rq||'|'||a_name from jxc_sptjb"), QString("10000001|2024-05-06 09:05:03|admin"));
    }

    void pricesRateAndStoppedFlag()
    {
        Terms t = stored();
        QVERIFY(t.stopped);
        t.purchasePrice = m("12");
        t.salePrice = m("18");
        t.discountRate = m("0.95");
        t.stopped = false;
        QVERIFY(PriceAdjust::save("10000001", t, "admin").ok);
        // Only changed fields are named, each with its old and new value, and the stopped flag is
        // worded as a switch between two states.
        QCOMPARE(log(), QStringList{"\"预设进价\"由\"10\"调为\"12\";\"预设售价\"由\"15.5\"调为\"18\";\"折扣率\"由\"1\"调为\"0.95\";"
                                    "由\"停止使用\"调为\"使用\";"});
        QCOMPARE(goodsRow(), QString("12|18|0.95|False|False|0|0|False|-|-"));
        // t still equals what was just stored, so the second entry holds the flag change alone.
        t.stopped = true;
        QVERIFY(PriceAdjust::save("10000001", t, "admin").ok);
        QCOMPARE(log().last(), QString("由\"使用\"调为\"停止使用\";"));
    }

    void specialPriceLifecycle()
    {
        const QDate day(2024, 5, 6);
        Terms t = stored();
        t.special = true;
        t.specialPrice = m("9.9");
        t.memberPrice = m("8.8");
        t.period = true;
        t.periodFrom = QDateTime(day, QTime(0, 0));
        t.periodTo = QDateTime(day, QTime(23, 59));
        QVERIFY(PriceAdjust::save("10000001", t, "admin").ok);
        QCOMPARE(log().last(), QString("调为\"特价商品\";\"商品特价\"由\"0\"调为\"9.9\";\"会员价\"由\"0\"调为\"8.8\";"
                                       "调为\"有特价期限\";期限从\"2024-05-06 00:00:00\"至\"2024-05-06 23:59:00\"."));
        // The fourth value is True because the goods was seeded as stopped and this save leaves
        // that alone.
        QCOMPARE(goodsRow(), QString("10|15.5|1|True|True|9.9|8.8|True|2024-05-06 00:00:00|2024-05-06 23:59:00"));
        QCOMPARE(stored().periodTo, t.periodTo);

        // A goods that stays special still logs a new special price and period.
        t.specialPrice = m("9.5");
        // Only the end moves, yet the log repeats the whole period. The unchanged member price is
        // left out.
        t.periodTo = QDateTime(day.addDays(3), QTime(9, 30));
        QVERIFY(PriceAdjust::save("10000001", t, "admin").ok);
        QCOMPARE(log().last(), QString("\"商品特价\"由\"9.9\"调为\"9.5\";"
                                       "调为\"有特价期限\";期限从\"2024-05-06 00:00:00\"至\"2024-05-09 09:30:00\"."));

        // Unticking the group clears both prices and the period.
        t.special = false;
        // t still carries 9.5, 8.8 and the period, so it is the save that zeroes them once special
        // is off. The log names the two switches but not the cleared prices.
        QVERIFY(PriceAdjust::save("10000001", t, "admin").ok);
        QCOMPARE(log().last(), QString("调为\"非特价商品\";调为\"无特价期限\";"));
        QCOMPARE(goodsRow(), QString("10|15.5|1|True|False|0|0|False|-|-"));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("special");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero rate") << "0" << false << "0" << "商品折扣必须大于0！";
        QTest::newRow("negative rate") << "-0.5" << false << "0" << "商品折扣必须大于0！";
        QTest::newRow("special at 0") << "1" << true << "0" << "商品特价不能为0或负数！";
        QTest::newRow("special negative") << "1" << true << "-2" << "商品特价不能为0或负数！";
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, rate);
        QFETCH(bool, special);
        QFETCH(QString, price);
        QFETCH(QString, message);
        const QString before = goodsRow();
        Terms t = stored();
        // A valid change rides along with the bad one, so a partly applied save would show in the
        // goods row.
        t.salePrice = m("99");
        t.discountRate = Money::fromString(rate);
        t.special = special;
        t.specialPrice = t.memberPrice = Money::fromString(price);
        const Documents::PostingOutcome r = PriceAdjust::save("10000001", t, "admin");
        QVERIFY(!r.ok);
        QCOMPARE(r.error, message);
        QCOMPARE(goodsRow(), before);
        QCOMPARE(log(), QStringList());
    }

    // NULL and 0 count as the same price, so the log text stays empty although the save replaces
    // the stored NULL with 0.
    void nullPricesReadAsZero()
    {
        const Terms t = stored("10000002");
        QCOMPARE(t.purchasePrice, Money());
        QCOMPARE(t.salePrice, Money());
        QVERIFY(PriceAdjust::save("10000002", t, "admin").ok);
        QCOMPARE(log(), QStringList{QString()});
        QCOMPARE(scalar("select g_sj from jxc_goods where g_sn='10000002'"), QString("0"));
        // The class list prices such a goods at 0 rather than failing.
        const auto rows = ItemDiscount::classes("10000002");
        QCOMPARE(rows.first().finalPrice, Money());
    }

    // A goods written without a sales discount opens at 1, so saving it
    // unchanged is not refused and stores 1 without a change entry.
    void emptySalesDiscountReadsAsOne()
    {
        for (const char *empty : {"null", "''", "' '"}) {
            dm().execSql(QString("update jxc_goods set g_dzll=%1 where g_sn='10000002'").arg(empty));
            QCOMPARE(stored("10000002").discountRate, m("1"));
        }
        QVERIFY(PriceAdjust::save("10000002", stored("10000002"), "admin").ok);
        QCOMPARE(log(), QStringList{QString()});
        QCOMPARE(scalar("select g_dzll from jxc_goods where g_sn='10000002'"), QString("1"));
        // An explicit 0 is not taken for a missing rate: it loads as 0, a value that save refuses.
        dm().execSql("update jxc_goods set g_dzll=0 where g_sn='10000002'");
        QCOMPARE(stored("10000002").discountRate, Money());
    }

    void failureHalfWayChangesNothing()
    {
        const QString before = goodsRow();
        // The fault hits the log insert. The goods row must then keep its old price, so both
        // writes stand or fall together.
        FailingStatement full(dm(), "jxc_sptjb", "insert", "日志已满");
        Terms t = stored();
        t.salePrice = m("20");
        const Documents::PostingOutcome r = PriceAdjust::save("10000001", t, "admin");
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains("日志已满"));
        QCOMPARE(goodsRow(), before);
    }

    void classListByLevel()
    {
        auto text = [](const QList<ItemDiscount::ClassRow> &rows) {
            QStringList out;
            for (const auto &r : rows)
                out << QStringList{r.levelSn, r.levelName, r.itemRateText(), r.classRate.toString(), r.finalRate.toString(),
                                   r.finalPrice.toString()}
                           .join('|');
            return out;
        };
        // The first row has an empty level number. Without a rate of its own the goods takes the
        // class rate: 15.5 * 0.9 = 13.95.
        QCOMPARE(text(ItemDiscount::classes("10000001")),
                 (QStringList{"|普通顾客|无|1|1|15.5", "100001|无卡客户|无|1|1|15.5", "100002|金卡|无|0.9|0.9|13.95"}));

        // Rates waiting in the window show, but nothing is stored.
        const ItemDiscount::Pending pending{{"", m("0.95")}, {"100002", m("0.8")}};
        // A goods rate replaces the class rate instead of multiplying with it: 15.5 * 0.8 = 12.4.
        // The result is not rounded to two decimals, as 14.725 shows.
        QCOMPARE(text(ItemDiscount::classes("10000001", pending)),
                 (QStringList{"|普通顾客|0.95|1|0.95|14.725", "100001|无卡客户|无|1|1|15.5", "100002|金卡|0.8|0.9|0.8|12.4"}));
        QCOMPARE(scalar("select count(*) from jxc_dxdz"), QString("0"));

        // Saved: one row per goods and level, a second save replaces it.
        QVERIFY(ItemDiscount::save("10000001", pending).ok);
        // Only level 100002 is passed here, and the 0.95 saved for the empty level survives, so
        // levels left out of a save keep their rate.
        QVERIFY(ItemDiscount::save("10000001", {{"100002", m("0.7")}}).ok);
        QCOMPARE(scalar("select group_concat(hl_sn||'='||hl_dxzk,',') from (select * from jxc_dxdz order by hl_sn)"),
                 QString("=0.95,100002=0.7"));
        QCOMPARE(scalar("select g_dxdz from jxc_goods where g_sn='10000001'"), QString("True"));
        QCOMPARE(text(ItemDiscount::classes("10000001")).last(), QString("100002|金卡|0.7|0.9|0.7|10.85"));
        QCOMPARE(text(ItemDiscount::classes("10000002")).last(), QString("100002|金卡|无|0.9|0.9|0"));
    }

    void scratchRowsPerOperator()
    {
        QVERIFY(ItemDiscount::fillScratch("10000001", "小李").ok);
        QVERIFY(ItemDiscount::fillScratch("10000001", "admin", {{"100002", m("0.5")}}).ok);
        // Refilling replaces this operator's rows, so the 0.5 is gone and 15.5 * 0.6 = 9.3
        // remains. The three rows of the other operator stay.
        QVERIFY(ItemDiscount::fillScratch("10000001", "admin", {{"100002", m("0.6")}}).ok);
        QCOMPARE(scalar("select count(*) from jxc_sptjtmp where a_name='小李'"), QString("3"));
        QSqlQuery q = dm().openSelect(ItemDiscount::scratchSql(), {"admin"});
        QStringList rows;
        while (q.next())
            rows << q.value("hl_name").toString() + "|" + q.value("sp_dxdz").toString() + "|"
                    + q.value("sp_zzzk").toString() + "|" + q.value("sp_zzdj").toString();
        QCOMPARE(rows, (QStringList{"普通顾客|无|1|15.5", "无卡客户|无|1|15.5", "金卡|0.6|0.6|9.3"}));
    }

    void discountFailureHalfWayChangesNothing()
    {
        QVERIFY(ItemDiscount::save("10000001", {{"100002", m("0.8")}}).ok);
        // Installed after the first save, which needs the same table. The second save then fails
        // on the goods update, and neither its new row nor its changed rate may remain.
        FailingStatement locked(dm(), "jxc_goods", "update", "锁定");
        QVERIFY(!ItemDiscount::save("10000001", {{"", m("0.5")}, {"100002", m("0.6")}}).ok);
        QCOMPARE(scalar("select group_concat(hl_sn||'='||hl_dxzk) from jxc_dxdz"), QString("100002=0.8"));
    }
};

// The class uses Q_OBJECT inside a .cpp, so the moc include below is needed for the build.
QILAN_TEST_GUILESS_MAIN(TestPriceAdjust)
#include "tst_priceadjust.moc"
#include "core/datamodule.h"
