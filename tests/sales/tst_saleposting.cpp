#include "salesfixture.h"
#include "core/ui/programcontext.h"

using namespace salesfixture;

class TestSalePosting : public SalesFixture {
    Q_OBJECT
private slots:
    void init() { openSales(); }
    void cleanup() { closeSales(); }

    // Cost of sales is the reference purchase price g_jj; the warehouse's
    // average cost stays as it was; quantities are taken exactly.
    void profitAndCost_data()
    {
        QTest::addColumn<QString>("stock");  // "sl@cbj" of the warehouse row, "" for none
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("lr");     // ls_lr = due - qty * g_jj (g_jj 8)
        QTest::addColumn<QString>("kcsp");   // kc_sl/kc_cbj/kc_xssl after
        QTest::addColumn<QString>("gkc");    // g_kc/g_xspl after (g_kc 10 before)
        QTest::newRow("from stock at another average") << "10@7.5" << "12" << "3" << "12" << "7/7.5/3" << "7/1";
        QTest::newRow("no stock row: created negative at g_jj") << "" << "12" << "3" << "12" << "-3/8/3" << "7/1";
        QTest::newRow("fractional quantity kept exact") << "10@7.5" << "9.99" << "2.5" << "4.975" << "7.5/7.5/2.5" << "7.5/1";
        QTest::newRow("selling below cost") << "1@8" << "5" << "2" << "-6" << "-1/8/2" << "8/1";
    }
    void profitAndCost()
    {
        QFETCH(QString, stock);
        QFETCH(QString, price);
        QFETCH(QString, qty);
        if (!stock.isEmpty())
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,0,'10000001','100001')",
                         {stock.section('@', 0, 0), stock.section('@', 1)});
        dm().execSql("update jxc_goods set g_kc=10 where g_sn='10000001'");
        const auto l = saleLine("10000001", price.toLatin1(), qty.toLatin1());
        const auto res = Sales::postSale(sale({l}, l.amount.toString().toLatin1()), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));

        const QString cost = (Money::fromString(qty) * Money::fromInt(8)).toString();
        QTEST(scalar("select ls_lr from jxc_lsxsd"), "lr");
        QTEST(row("select kc_sl,kc_cbj,kc_xssl from jxc_kcsp where g_sn='10000001' and ck_sn='100001'"), "kcsp");
        QTEST(row("select g_kc,g_xspl from jxc_goods where g_sn='10000001'"), "gkc");
        QCOMPARE(row("select yy_xssl,yy_xscb,yy_xsje,yy_xslr from jxc_tempyyfx where yy_rq='2024-03-15'"),
                 qty + "/" + cost + "/" + l.amount.toString() + "/" + (l.amount - Money::fromString(cost)).toString());
        QCOMPARE(row("select js_xssl,js_xscb,js_xsje from jxc_kcjs where js_rq='2024-03' and ck_sn='100001'"),
                 qty + "/" + cost + "/" + l.amount.toString());
        QTEST(row("select gl_lr from jxc_goodslist where gl_flag='xs'"), "lr");
        QCOMPARE(row("select t_xs,t_rq from jxc_tempspbd"), qty + "/2024-03-15");
    }

    // Payable 100; the member holds 50 of stored value.
    void settlement_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("header"); // ls_yfje/ls_sfje/ls_yhje/pos_czk/pos_xj
        QTest::addColumn<QString>("stored"); // hy_zhje after
        QTest::addColumn<QString>("spent");  // hy_zje after
        QTest::addColumn<QString>("discount"); // ls_dj/ls_sl/ls_zje of the discount line
        QTest::newRow("yh 60") << "yh" << "60" << "60/60/40/0/60" << "50" << "60" << "-40/0/-40";
        QTest::newRow("qk 60") << "qk" << "60" << "100/60/0/40/60" << "10" << "100" << "";
        QTest::newRow("no choice 60") << "" << "60" << "100/60/0/0/60" << "10" << "100" << "";
        QTest::newRow("paid in full, stale yh") << "yh" << "100" << "100/100/0/0/100" << "50" << "100" << "";
        QTest::newRow("paid in full, stale qk") << "qk" << "100" << "100/100/0/0/100" << "50" << "100" << "";
        QTest::newRow("overpaid, stale yh") << "yh" << "120" << "100/120/0/-20/120" << "70" << "100" << "";
    }
    void settlement()
    {
        QFETCH(QString, mode);
        QFETCH(QString, paid);
        QFETCH(QString, header);
        dm().execSql("update jxc_yhzh set yh_zje=500 where yh_name='现金'");
        dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_lwje) values ('100009','某客户',7)");
        const auto res = Sales::postSale(sale({saleLine("10000001", "10", "10")}, paid.toLatin1(), mode), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(res.number, QString("XS240315010001"));

        QTEST(row("select ls_yfje,ls_sfje,ls_yhje,pos_czk,pos_xj from jxc_lsxsd"), "header");
        QCOMPARE(row("select kh_sn,hy_sn,ls_zt,pos_zffs,ls_th,ls_qk,ls_lr,ls_xsrq,ls_note"
                     " from jxc_lsxsd"), QString("200001/200001/pf/1/0/0/20/2024-03-15/备注"));
        QTEST(scalar("select hy_zhje from jxc_hyxx where hy_sn='200001'"), "stored");
        QTEST(scalar("select hy_zje from jxc_hyxx where hy_sn='200001'"), "spent");
        QTEST(row("select ls_dj,ls_sl,ls_zje from jxc_lsxssp where g_sn='00000000'"), "discount");
        const QString yfje = header.section('/', 0, 0);
        QCOMPARE(row("select xj_je,xj_kmmc,xj_dlx,ghs_name,ghs_sn,ck_name,u_name from jxc_xjyh"),
                 paid + "/现金/商品销售/王会员/200001/主仓库/张采购");
        QCOMPARE(scalar("select yh_zje from jxc_yhzh where yh_name='现金'"),
                 (Money::fromInt(500) + Money::fromString(paid)).toString());
        QCOMPARE(row("select yy_xsje,yy_xscb,yy_xslr from jxc_tempyyfx"),
                 yfje + "/80/" + (Money::fromString(yfje) - Money::fromInt(80)).toString());
        QCOMPARE(row("select js_xsje,js_sl,js_zje from jxc_kcjs where ck_sn='100001'"), yfje + "/-10/-80");
        // Sales move the member, not the customer balance.
        QCOMPARE(scalar("select kh_lwje from jxc_khxx where kh_sn='100009'"), QString("7"));
        QCOMPARE(scalar("select u_xspl from jxc_user where u_sn='100002'"), QString("1"));
        QCOMPARE(scalar("select log_note from jxc_log order by id desc limit 1"), QString("增加销售单XS240315010001，共1种商品"));
    }

    void storedValueRefused_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("message");
        QTest::newRow("card holds 30 of 40") << "200001" << "储值卡余额不足，不能用储值卡付款！";
        QTest::newRow("walk-in has no card") << "100001" << "无卡客户不能用储值卡付款！";
    }
    void storedValueRefused()
    {
        QFETCH(QString, member);
        dm().execSql("update jxc_hyxx set hy_zhje=30 where hy_sn='200001'");
        const auto res = Sales::postSale(sale({saleLine("10000001", "10", "10")}, "60", "qk", member), programPostingContext());
        QVERIFY(!res.ok);
        QTEST(res.error, "message");
        QCOMPARE(scalar("select count(*) from jxc_lsxsd"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_lsxssp"), QString("0"));
        QCOMPARE(scalar("select hy_zhje from jxc_hyxx where hy_sn='200001'"), QString("30"));
    }

    void walkInMemberOnlySpends()
    {
        gPointsAmountPerPoint = "10";
        const auto res = Sales::postSale(sale({saleLine("10000001", "10", "10")}, "60", "", "100001"), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(row("select hy_zje,hy_jf,hy_zhje,hy_ye,hl_sn from jxc_hyxx where hy_sn='100001'"), QString("100/0/0/0/100001"));
        QCOMPARE(row("select ghs_name from jxc_goodslist"), QString("无卡客户"));
    }

    // Amount per point 10; 100 sold, 40 of it a special-price goods.
    void points_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<bool>("carry");
        QTest::addColumn<bool>("special"); // special-price goods earn points
        QTest::addColumn<QString>("expect"); // hy_jf/hy_ye/pos_sdjf
        QTest::newRow("95 paid, no carry") << "95" << false << true << "9/0/9";
        QTest::newRow("95 paid, carry 7") << "95" << true << true << "10/2/9";
        QTest::newRow("special price excluded") << "100" << false << false << "6/0/10";
        QTest::newRow("special price counted") << "100" << false << true << "10/0/10";
    }
    void points()
    {
        QFETCH(QString, paid);
        QFETCH(bool, carry);
        QFETCH(bool, special);
        gPointsAmountPerPoint = "10";
        gPointsCarryRemainder = carry ? "True" : "False";
        gParamSpecialPricePoints = special ? "True" : "False";
        dm().execSql("update jxc_hyxx set hy_ye=7,hy_sj=0 where hy_sn='200001'");
        dm().execSql("update jxc_goods set g_tjsp=1 where g_sn='10000003'");
        dm().execSql("update jxc_goods set g_tjsp=0 where g_sn<>'10000003'");
        const auto res = Sales::postSale(
            sale({saleLine("10000001", "6", "10"), saleLine("10000003", "40", "1")}, paid.toLatin1(), "yh"), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QTEST(row("select hy_jf,hy_ye from jxc_hyxx where hy_sn='200001'") + "/" + scalar("select pos_sdjf from jxc_lsxsd"),
              "expect");
    }

    void pointsReferrersMultipleClassAndBonus()
    {
        gPointsAmountPerPoint = "10";
        gPointsMultiLevel = "True";
        gPointsReferrerRatio = "2";
        gPointsMultiple = "2";
        gPointsMultipleFrom = "2024-03-01";
        gPointsMultipleTo = "2024-03-15";
        dm().execSql("update jxc_hyxx set hy_jf=95 where hy_sn='200001'");
        dm().execSql("update jxc_hyyh set hh_yh2=100,hh_yh3=5 where hh_sn='100002'");
        // 110 due, 10 of it from the card (points when consuming: base 110).
        const auto res = Sales::postSale(sale({saleLine("10000002", "55", "2")}, "100", "qk"), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        // 11 points doubled; the class follows 117; bonus trunc(110/100*5)=5; card 50-10+5.
        QCOMPARE(row("select hy_jf,hl_sn,hy_zhje,hy_zje from jxc_hyxx where hy_sn='200001'"), QString("117/100003/45/110"));
        // Shares of the single points: 11/2=5 to the referrer, 5/2=2 above it.
        QCOMPARE(scalar("select hy_jf from jxc_hyxx where hy_sn='200002'"), QString("15"));
        QCOMPARE(scalar("select hy_jf from jxc_hyxx where hy_sn='200003'"), QString("12"));
        QCOMPARE(scalar("select pos_sdjf from jxc_lsxsd"), QString("11"));
    }

    void discountGoodsHasNoStock()
    {
        const auto res = Sales::postSale(sale({saleLine("10000001", "10", "10")}, "90", "yh"), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(row("select ls_dj,ls_sl,ls_zje,ls_dzl from jxc_lsxssp where g_sn='00000000'"), QString("-10/0/-10/1"));
        QCOMPARE(row("select gl_sl,gl_zje,gl_lr,gl_flag from jxc_goodslist where g_sn='00000000'"), QString("0/-10/-10/xs"));
        QCOMPARE(scalar("select count(*) from jxc_kcsp where g_sn='00000000'"), QString("0"));
        QCOMPARE(row("select g_kc,g_xspl,g_jj,g_sj from jxc_goods where g_sn='00000000'"), QString("0/0/0/0"));
        QCOMPARE(scalar("select count(*) from jxc_tempspbd where g_sn='00000000'"), QString("0"));
        // The lines add up to what was paid.
        QCOMPARE(scalar("select sum(ls_zje) from jxc_lsxssp"), QString("90"));
    }

    void takenNumberMovesToTheNextFree()
    {
        QVERIFY(Sales::postSale(sale({saleLine("10000001", "1", "1")}, "1"), programPostingContext()).ok);
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,a_name) values ('XS240315010001','10000002',2,1,2,'admin')");
        auto s = sale({saleLine("10000002", "2", "1")}, "2");
        s.lines[0].draftId = dm().lastInsertId();
        const auto res = Sales::postSale(s, programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(res.number, QString("XS240315010002"));
        QCOMPARE(scalar("select count(*) from jxc_lsxssp where gl_djh='XS240315010001'"), QString("1"));
        QCOMPARE(scalar("select count(*) from jxc_lsxssp where gl_djh='XS240315010002'"), QString("1"));
        QCOMPARE(scalar("select count(*) from jxc_goodslist where gl_djh='XS240315010002'"), QString("1"));
    }

    void refused_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("no lines") << 0 << "单据中没有业务发生，不能保存！";
        QTest::newRow("no member") << 1 << "请选择会员！";
        QTest::newRow("unknown member") << 2 << "会员不存在，请重新选择会员！";
        QTest::newRow("no handler") << 3 << "请选择经办人！";
        QTest::newRow("no warehouse") << 4 << "请选择仓库！";
        QTest::newRow("unknown goods") << 5 << "商品不存在：99999999";
        QTest::newRow("unknown account") << 6 << "";
        QTest::newRow("negative price") << 7 << "单价不能为负数！";
        QTest::newRow("negative paid") << 8 << "实收金额不能为负数！";
        QTest::newRow("line beyond the range") << 9 << "金额超出范围，请检查数量和单价！";
        QTest::newRow("cash balance beyond the range") << 10 << "金额超出范围，请检查数量和单价！";
    }
    void refused()
    {
        QFETCH(int, which);
        QFETCH(QString, message);
        auto s = sale({saleLine("10000001", "1", "1")}, "1");
        switch (which) {
        case 0: s.lines.clear(); break;
        case 1: s.memberSn = " "; break;
        case 2: s.memberSn = "999999"; break;
        case 3: s.handlerSn.clear(); break;
        case 4: s.warehouseSn.clear(); break;
        case 5: s.lines << saleLine("99999999", "1", "1"); break;
        case 6: s.accountName = "没有的账户"; break;
        case 7: s.lines = {saleLine("10000001", "-1", "1")}; break;
        case 8: s.paid = -Money::fromInt(1); break;
        case 9: s.lines = {saleLine("10000001", "99999999", "9999999")}; break;
        case 10: dm().execSql("update jxc_yhzh set yh_zje=500000000000 where yh_name='现金'"); break;
        }
        const auto res = Sales::postSale(s, programPostingContext());
        QVERIFY(!res.ok);
        if (message.isEmpty())
            QVERIFY2(res.error.contains("不存在"), qPrintable(res.error));
        else
            QCOMPARE(res.error, message);
        QCOMPARE(scalar("select count(*) from jxc_lsxsd"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_lsxssp"), QString("0"));
        QCOMPARE(scalar("select u_xspl from jxc_user where u_sn='100002'"), QString("0"));
    }

    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        const QList<QPair<const char *, const char *>> writes = {
            {"jxc_lsxssp", "delete"}, {"jxc_lsxssp", "insert"}, {"jxc_lsxsd", "insert"}, {"jxc_xjyh", "insert"},
            {"jxc_yhzh", "update"}, {"jxc_tempyyfx", "insert"}, {"jxc_tempyyfx", "update"}, {"jxc_kcjs", "insert"},
            {"jxc_kcjs", "update"}, {"jxc_goodslist", "insert"}, {"jxc_tempspbd", "insert"}, {"jxc_kcsp", "insert"},
            {"jxc_kcsp", "update"}, {"jxc_goods", "update"}, {"jxc_user", "update"}, {"jxc_log", "insert"},
            {"jxc_hyxx", "update"}};
        for (const auto &w : writes)
            QTest::newRow(qPrintable(QString("%1 %2").arg(w.first, w.second))) << QString(w.first) << QString(w.second);
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        const QStringList tables = {"jxc_lsxssp", "jxc_lsxsd", "jxc_xjyh", "jxc_yhzh", "jxc_tempyyfx", "jxc_kcjs",
                                    "jxc_goodslist", "jxc_tempspbd", "jxc_kcsp", "jxc_goods", "jxc_user", "jxc_log",
                                    "jxc_hyxx"};
        gPointsAmountPerPoint = "10";
        gPointsMultiLevel = "True";
        gPointsReferrerRatio = "2";
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (20,5,0,'10000001','100001')");
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,a_name) values ('XS240315010001','10000001',1,1,1,'admin')");
        checkFailureLeavesNothing(table, event, tables, [] {
            return Sales::postSale(sale({saleLine("10000001", "10", "10"), saleLine("10000002", "50", "1")}, "120", "qk"), programPostingContext());
        });
    }
};

QTEST_GUILESS_MAIN(TestSalePosting)
#include "tst_saleposting.moc"
