/*
 * Checks the functions for member levels, card types, points, card options, goods marks, per-class
 * prices, the price log and the gift query against the fixture's database. Each case changes rows
 * through those functions or by plain SQL, reads the tables back as joined text and compares that
 * with literals. Points and card options share the single row of jxc_jfsz, and loadSettings has to
 * run after a save before currentSettings or a top-up sees the new values. Refused and failing
 * calls are checked by comparing table dumps taken before and after.
 */
#include "memberfixture.h"
#include "testmain.h"
#include "core/datemenu.h"
#include "core/params.h"
#include "core/settings.h"
#include "members/cardsettings.h"
#include "members/customerclassprices.h"
#include "members/goodsmarks.h"
#include "members/pricequeries.h"
#include "members/ui/memberui.h"

using namespace memberfixture;
using namespace Members;
using namespace Members::CardSettings;

// Literals such as level 100002, member 200001 and goods 10000001 name rows the fixture provides,
// so a change to its seed means changing the expected texts here.
class TestCardSettings : public MemberFixture {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each data row too, not just around each test function,
    // so every row gets its own open and close.
    void init() { openMembers(); }
    void cleanup() { closeMembers(); }

    // Members use level 100002 and card type 100002; 100003 of each is free.
    void refusals_data()
    {
        // The sn column holds the key for the modify and delete actions but the name for addLevel
        // and addCard; the last two actions ignore it. An empty message means the action has to
        // succeed.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("sn");
        QTest::addColumn<QString>("message");
        QTest::newRow("modify built-in level") << "modiLevel" << "100001" << "该会员等级是系统默认，不能修改！";
        QTest::newRow("delete built-in level") << "deleLevel" << "100001" << "该会员等级是系统默认，不能删除！";
        QTest::newRow("delete level in use") << "deleLevel" << "100002" << "该等级已存在会员信息，不能删除！";
        QTest::newRow("delete free level") << "deleLevel" << "100003" << "";
        QTest::newRow("modify built-in card") << "modiCard" << "100001" << "该优惠选项是系统默认，不能修改！";
        QTest::newRow("delete built-in card") << "deleCard" << "100001" << "该优惠选项是系统默认，不能删除！";
        QTest::newRow("delete card in use") << "deleCard" << "100002" << "该优惠选项已存在会员信息，不能删除！";
        QTest::newRow("delete free card") << "deleCard" << "100003" << "";
        // A single blank has to count as no name, so the raw text being non-empty is not enough to
        // pass.
        QTest::newRow("level without name") << "addLevel" << " " << "分类名称必须填写！";
        QTest::newRow("card without name") << "addCard" << " " << "会员卡名称必须填写！";
        QTest::newRow("factor 0") << "addCardFactor0" << "" << "实际存款=所存金额的系数必须大于0！";
        QTest::newRow("negative threshold") << "addCardNegative" << "" << "累计消费 和 转换现金不能为负数！";
    }
    void refusals()
    {
        QFETCH(QString, action);
        QFETCH(QString, sn);
        QFETCH(QString, message);
        // Without this row "delete free card" would have nothing to remove and the row count could
        // not drop by one.
        dm().execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100003','空闲卡',0,1,0,0)");
        const QStringList tables{"jxc_hyfl", "jxc_hyyh"};
        // Both tables go into one list, so a refusal that changed the other table would show as
        // well.
        const QStringList before = dump("jxc_hyfl") + dump("jxc_hyyh");
        CardType card;
        card.name = QStringLiteral("金卡");
        Level lvl;
        lvl.sn = sn;
        lvl.name = QStringLiteral("改名");
        Documents::PostingOutcome got;
        if (action == "modiLevel")
            got = updateLevel(lvl);
        else if (action == "deleLevel")
            got = removeLevel(sn);
        else if (action == "modiCard")
            got = updateCardType({sn, "改名"});
        else if (action == "deleCard")
            got = removeCardType(sn);
        else if (action == "addLevel")
            got = addLevel({QString(), sn});
        else if (action == "addCard")
            got = addCardType({QString(), sn});
        else if (action == "addCardFactor0")
            got = addCardType({QString(), "金卡", CardKind::TopUpFactor, Money()});
        else
            got = addCardType({QString(), "金卡", CardKind::SpendingToCash, Money::fromInt(1), Money::fromInt(-1)});
        QCOMPARE(got.error, message);
        QCOMPARE(got.ok, message.isEmpty());
        const QStringList after = dump("jxc_hyfl") + dump("jxc_hyyh");
        // The rows expected to succeed are the two deletions, so the joined list loses exactly one
        // entry. A refusal must leave both tables as they were.
        if (message.isEmpty())
            QCOMPARE(after.size(), before.size() - 1);
        else
            QCOMPARE(after, before);
    }

    void levelAndCardTypesOfEachKind()
    {
        // The blanks around the name have to be trimmed before it is stored, and the new level
        // takes the number after 100003.
        Documents::PostingOutcome added =
            addLevel({QString(), " 银卡会员 ", money("0.85"), Money::fromInt(100), Money::fromInt(500), true});
        QCOMPARE(added.error, QString());
        QCOMPARE(added.number, QString("100004"));
        QCOMPARE(row("select hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp from jxc_hyfl where hl_sn='100004'"),
                 QString("银卡会员/0.85/100/500/1"));
        // A TopUpFactor card is stored as kind 0, and its note is composed from the factor: 1.1
        // gives 实际款=所付存款*1.1.
        added = addCardType({QString(), "储值卡", CardKind::TopUpFactor, money("1.1")});
        QCOMPARE(added.error, QString());
        QString sn = added.number;
        QCOMPARE(row("select hh_zl,hh_yh1,hh_zlname,hh_note from jxc_hyyh where hh_sn=?", {sn}),
                 QString("0/1.1/存款优惠/实际款=所付存款*1.1"));
        // SpendingToCash is stored as kind 1, and here the note is composed from the last two
        // amounts, 500 spent and 20 turned into cash.
        added = addCardType({QString(), "返现卡", CardKind::SpendingToCash, Money::fromInt(1), Money::fromInt(500),
                             Money::fromInt(20)});
        QCOMPARE(added.error, QString());
        sn = added.number;
        QCOMPARE(row("select hh_zl,hh_zlname,hh_note from jxc_hyyh where hh_sn=?", {sn}),
                 QString("1/消费金额转现金/累计消费 500元 转换现金20 元"));
        // Changing the kind keeps the card's number but has to rebuild the note: the text with 500
        // and 20 gives way to the factor text with 1.2.
        CardType t = cardType(sn);
        t.kind = CardKind::TopUpFactor;
        t.factor = money("1.2");
        QCOMPARE(updateCardType(t).error, QString());
        QCOMPARE(row("select hh_sn,hh_zl,hh_note from jxc_hyyh where hh_sn=?", {sn}), sn + "/0/实际款=所付存款*1.2");
    }

    void multiplePointsDates_data()
    {
        QTest::addColumn<int>("multiple");
        QTest::addColumn<QString>("stored");
        // The same two dates are handed to savePoints in both rows. With a multiple of 0 they must
        // come back empty, with 2 as given.
        QTest::newRow("no multiple: no period") << 0 << "0//";
        QTest::newRow("double points: the period") << 2 << "2/2024-03-01/2024-03-31";
    }
    void multiplePointsDates()
    {
        QFETCH(int, multiple);
        // Starting from the stored points means that only the three fields set below differ from
        // what is already in the row.
        Points p = CardSettings::points();
        p.multiple = multiple;
        p.from = QDate(2024, 3, 1);
        p.to = QDate(2024, 3, 31);
        QCOMPARE(savePoints(p).error, QString());
        QTEST(row("select jf_dbjf,jf_dbrq1,jf_dbrq2 from jxc_jfsz"), "stored");
        // Saving has to change the existing row; a second one would leave two sets of points
        // settings.
        QCOMPARE(scalar("select count(*) from jxc_jfsz"), QString("1"));
        // typeof tells an empty text from NULL, so even the row without a period must store text
        // and not NULL.
        QCOMPARE(scalar("select typeof(jf_dbrq1) from jxc_jfsz"), QString("text"));
    }

    // The saved rule and amount reach the next top-up once the parameters are reloaded.
    void topUpEarnsPointsUnderTheSavedRule()
    {
        Points p = CardSettings::points();
        // Rule 0 earns points on a top-up: 100 at 30 per point gives 3 whole points, and the
        // remaining 10 earn nothing. Rule 1 earns none. The balance is read again in each pass, so
        // the 3 points of the first do not count in the second.
        for (int rule : {0, 1}) {
            p.rule = rule;
            p.amountPerPoint = Money::fromInt(30);
            QCOMPARE(savePoints(p).error, QString());
            QVERIFY(loadSettings());
            const QString before = scalar("select hy_jf from jxc_hyxx where hy_sn='200001'");
            // The points argument comes from programTopUpPoints and not from p, so the result
            // depends on what was saved and loaded again.
            QVERIFY(StoredValue::topUp({"200001", Money::fromInt(100), Money::fromInt(100), "", MemberPayment::exact(Money::fromInt(100))},
                                       context(), MemberUi::programTopUpPoints())
                        .ok);
            const int earned = scalar("select hy_jf from jxc_hyxx where hy_sn='200001'").toInt() - before.toInt();
            QCOMPARE(earned, rule == 0 ? 3 : 0);
        }
    }

    void cardOptionsUpdateTheOneRow()
    {
        // carryRemainder is not set here and has to read back as false after the save.
        CardOptions o;
        o.cardOnly = true;
        o.icCardType = 1;
        QCOMPARE(saveCardOptions(o).error, QString());
        QVERIFY(loadSettings());
        QVERIFY(currentSettings().points.cardOnly);
        QVERIFY(!currentSettings().points.carryRemainder);
        QCOMPARE(currentSettings().points.icCardType, 1);
        QCOMPARE(scalar("select count(*) from jxc_jfsz"), QString("1"));
        // With the row gone an update would match nothing, so the save must insert one; the count
        // of 1 below shows that it did.
        dm().execSql("delete from jxc_jfsz");
        QCOMPARE(saveCardOptions(o).error, QString());
        QCOMPARE(row("select count(*),jf_hysk,jf_icktype from jxc_jfsz"), QString("1/1/1"));
    }

    // Class A01 holds 10000001 and the disabled 10000002; 10000003 sits in the sub-class A0101.
    void classWideMarks()
    {
        dm().execSql("update jxc_goods set gc_sn='A01' where g_sn in ('10000001','10000002')");
        dm().execSql("update jxc_goods set gc_sn='A0101' where g_sn='10000003'");
        dm().execSql("update jxc_goods set g_jy=1 where g_sn='10000002'");
        // The last argument spreads the mark from the named goods to its whole class. Negative
        // points are refused before anything is marked.
        QCOMPARE(GoodsMarks::markSpecial("10000001", -1, true).error, QString("积分不能为负数！"));
        QCOMPARE(GoodsMarks::markSpecial("10000001", 5, true).error, QString());
        // The disabled 10000002 is marked along with its class, while 10000003 is not. Its class
        // A0101 begins with A01, so the class has to be matched by its full code and not by
        // prefix.
        QCOMPARE(rows("select g_sn,g_tssp,coalesce(g_tsjf,0) from jxc_goods where g_sn like '1000000%' order by g_sn"),
                 QString("10000001:1:5,10000002:1:5,10000003:0:0"));
        // Gift marks have columns of their own. Setting them on both goods must leave the special
        // mark and its 5 points alone, which the check after the clearing relies on.
        QCOMPARE(GoodsMarks::markGift("10000001", 8, "100002", true).error, QString());
        QCOMPARE(rows("select g_sn,g_iszp,coalesce(g_zpjf,0),coalesce(g_zpck,'') from jxc_goods where g_sn like '1000000%' order by g_sn"),
                 QString("10000001:1:8:100002,10000002:1:8:100002,10000003:0:0:"));
        // Clearing works on the one goods named, not on its class, so each of the two loses one
        // mark and keeps the other.
        QCOMPARE(GoodsMarks::clearGift("10000002").error, QString());
        QCOMPARE(GoodsMarks::clearSpecial("10000001").error, QString());
        // A cleared special mark also sets its points to 0, and a cleared gift mark empties
        // g_zpck.
        QCOMPARE(rows("select g_sn,g_tssp,g_tsjf,g_iszp,g_zpck from jxc_goods where g_sn in ('10000001','10000002') order by g_sn"),
                 QString("10000001:0:0:1:100002,10000002:1:5:0:"));
        // Enabled goods only in the lists.
        QCOMPARE(rows(GoodsMarks::listSql(GoodsMarks::List::Special).replace("select *", "select g_sn")), QString());
        // 10000002 lost its gift mark above, so 10000001 remains. The special list is empty
        // because the one goods still marked, 10000002, is disabled.
        QCOMPARE(rows(GoodsMarks::listSql(GoodsMarks::List::Gift).replace("select *", "select g_sn")), QString("10000001"));
    }

    void classWideMarkFailureLeavesNothing()
    {
        // The fault hits only 10000002 while the mark is asked for 10000001. It can fire only if
        // the seed puts both in one class, since no class is set here.
        FailingStatement boom(dm(), "jxc_goods", "update", "boom", "new.g_sn='10000002'");
        const QStringList before = dump("jxc_goods");
        QVERIFY(!GoodsMarks::markSpecial("10000001", 5, true).error.isEmpty());
        QCOMPARE(dump("jxc_goods"), before);
    }

    // g_sj 100, g_dzll 0.9; levels 100001 (1), 100002 (0.8), 100003 (1).
    void priceTable_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("expected"); // class:是否:customer rate:item rate:final rate:final price
        // A class rate below 1 wins over the goods' own discount: 普通会员 pays 100 * 0.8 = 80. A
        // class rate of 1 falls back to the goods' 0.9, which gives 90.
        QTest::newRow("level discounts") << ""
            << "普通顾客:否:1:无:0.9:90,无卡客户:否:1:无:0.9:90,普通会员:否:0.8:无:0.8:80,金卡会员:否:1:无:0.9:90";
        // An empty hl_sn stands for the ordinary customer, so only 普通顾客 gets 100 * 0.7 = 70; 无卡客户
        // stays at 90.
        QTest::newRow("per-item 0.7 for ordinary customers") << "insert into jxc_dxdz (g_sn,hl_sn,hl_dxzk) values ('10000001','',0.7)"
            << "普通顾客:否:1:0.7:0.7:70,无卡客户:否:1:无:0.9:90,普通会员:否:0.8:无:0.8:80,金卡会员:否:1:无:0.9:90";
        // The per-item rate 1 sets aside the class rate 0.8, and being 1 it leaves the goods' 0.9
        // to apply. The member therefore pays 90 instead of 80.
        QTest::newRow("per-item 1 gives way to the goods' discount") << "insert into jxc_dxdz (g_sn,hl_sn,hl_dxzk) values ('10000001','100002',1)"
            << "普通顾客:否:1:无:0.9:90,无卡客户:否:1:无:0.9:90,普通会员:否:0.8:1:0.9:90,金卡会员:否:1:无:0.9:90";
        // Under a special the prices are fixed and every rate shows as 1. Ordinary customers pay
        // g_tj, and the other classes, 无卡客户 included, pay g_hyj.
        QTest::newRow("special 60, member 50") << "update jxc_goods set g_tjsp=1,g_tj=60,g_hyj=50 where g_sn='10000001'"
            << "普通顾客:是:1:无:1:60,无卡客户:是:1:无:1:50,普通会员:是:1:无:1:50,金卡会员:是:1:无:1:50";
        // A member price of 0 means there is none, not that the goods are free. Those classes
        // return to their usual rates, so 普通会员 pays 80 while the special price for ordinary
        // customers is 60.
        QTest::newRow("special 60, member price 0") << "update jxc_goods set g_tjsp=1,g_tj=60,g_hyj=0 where g_sn='10000001'"
            << "普通顾客:是:1:无:1:60,无卡客户:否:1:无:0.9:90,普通会员:否:0.8:无:0.8:80,金卡会员:否:1:无:0.9:90";
        QTest::newRow("prices without the special flag") << "update jxc_goods set g_tjsp=0,g_tj=60,g_hyj=50 where g_sn='10000001'"
            << "普通顾客:否:1:无:0.9:90,无卡客户:否:1:无:0.9:90,普通会员:否:0.8:无:0.8:80,金卡会员:否:1:无:0.9:90";
        // A goods written without a sales discount sells at its price, not at 0.
        for (const char *empty : {"null", "''"})
            QTest::newRow(qPrintable(QStringLiteral("sales discount %1").arg(QLatin1String(empty))))
                << QStringLiteral("update jxc_goods set g_dzll=%1 where g_sn='10000001'").arg(QLatin1String(empty))
                << "普通顾客:否:1:无:1:100,无卡客户:否:1:无:1:100,普通会员:否:0.8:无:0.8:80,金卡会员:否:1:无:1:100";
    }
    void priceTable()
    {
        QFETCH(QString, setup);
        // The base rates come first because the setup of a row may override them, as the rows on
        // g_dzll do.
        dm().execSql("update jxc_hyfl set hl_zk=0.8 where hl_sn='100002'");
        dm().execSql("update jxc_goods set g_sj=100,g_dzll=0.9 where g_sn='10000001'");
        if (!setup.isEmpty())
            dm().execSql(setup);
        // Working out the prices must leave the table jxc_sptjtmp exactly as it was found.
        const QString scratch = dump("jxc_sptjtmp").join(',');
        QStringList got;
        for (const auto &r : CustomerClassPrices::rows("10000001"))
            got << QStringList{r.levelName, r.special ? "是" : "否", r.classRate.toString(), r.itemRateText,
                               r.finalRate.toString(), r.finalPrice.toString()}
                       .join(':');
        QTEST(got.join(','), "expected");
        QCOMPARE(dump("jxc_sptjtmp").join(','), scratch);
        // An unknown goods gives an empty list, not rows with a price of 0.
        QVERIFY(CustomerClassPrices::rows("nope").isEmpty());
    }

    void priceLogToday()
    {
        // The three entries lie around the edges of 15 March: one in the evening, one in the last
        // second of the day before and one at the first moment of the day after.
        dm().execSql("insert into jxc_sptjb (g_sn,tj_rq,tj_nr,a_name) values ('10000001','2024-03-15 18:30:00','售价:0→100','admin')");
        dm().execSql("insert into jxc_sptjb (g_sn,tj_rq,tj_nr,a_name) values ('10000002','2024-03-14 23:59:59','昨天','admin')");
        dm().execSql("insert into jxc_sptjb (g_sn,tj_rq,tj_nr,a_name) values ('10000003','2024-03-16 00:00:00','明天','admin')");
        const auto today = DateMenu::range(DateMenu::Item::Today, QDate(2024, 3, 15));
        PeriodQuery q = PriceLog::query(QString(), today.first, today.second);
        // The replace narrows the column list to the two compared; if the query no longer
        // contained that exact text, all columns would come back and the comparison would fail.
        QCOMPARE(rows(q.sql.replace("a.*,b.g_name", "a.tj_rq,b.g_name"), q.params), QString("2024-03-15 18:30:00:机油滤芯"));
        // The search text must be matched as plain text, which no goods name contains. Read as
        // SQL, its "or 1=1" would let the log entries through.
        q = PriceLog::query("' or 1=1 --", QDate(2010, 1, 1), QDate(2024, 12, 31));
        QCOMPARE(rows(q.sql, q.params), QString());
        // Part of a goods name is enough: 刹车 finds 刹车片, the goods 10000002.
        q = PriceLog::query("刹车", QDate(2010, 1, 1), QDate(2024, 12, 31));
        QCOMPARE(rows(q.sql.replace("a.*,b.g_name", "a.tj_nr"), q.params), QString("昨天"));
    }

    void giftQueryOfTheMonth()
    {
        // The gift of 29 February falls on the day before the month begins and must not be listed.
        dm().execSql("insert into jxc_hyzp (hy_sn,g_sn,hz_sl,hz_rq,hz_dhjf,hz_dhje,a_name) values "
                     "('200001','10000001',1,'2024-03-02',10,0,'admin'),('200002','10000002',2,'2024-03-15',40,0,'admin'),"
                     "('200001','10000003',1,'2024-02-29',5,0,'admin')");
        const auto month = DateMenu::range(DateMenu::Item::ThisMonth, QDate(2024, 3, 15));
        PeriodQuery q = GiftQuery::query(QString(), month.first, month.second);
        // The newest gift comes first. Member number, member name, goods name and unit are joined
        // in by the query itself, after the columns put in place of a.*.
        QCOMPARE(rows(q.sql.replace("a.*,", "a.hz_rq,a.hz_sl,a.hz_dhjf,"), q.params),
                 QString("2024-03-15:2:40:8002:李会员:刹车片:套,2024-03-02:1:10:8001:王会员:机油滤芯:个"));
    }
};

// The class is declared in a .cpp file, so the generated .moc has to be included in that same file
// after the class.
QILAN_TEST_GUILESS_MAIN(TestCardSettings)
#include "tst_cardsettings.moc"
#include "core/datamodule.h"
