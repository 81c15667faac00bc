/*
 * Checks what adding and removing a warehouse does to the warehouse table, to the monthly rows in
 * jxc_kcjs and to the two flags of which only one warehouse may hold each. The tests act through
 * WarehouseRegister and then read the tables with plain SQL. A new account set already holds
 * warehouse 100001, so the first one added gets 100002. The clock is frozen in September 2012,
 * which is why the month is 2012-09 throughout.
 */
#include "masterdata/ckglregister.h"
#include "documents/choices.h"
#include "testmain.h"

#include "partner_fixture.h"
#include "platform/clock.h"


class TestWarehouseRegister : public MasterDataTest {
    Q_OBJECT

    static WarehouseInput named(const QString &name)
    {
        WarehouseInput in;
        in.name = name;
        // searchesBindTheirKeys looks for the first character of this keeper.
        in.keeper = QStringLiteral("李四");
        return in;
    }

private slots:
    void init()
    {
        QVERIFY(openSet());
        // Has to come before the first add, since the month of the new rows follows the clock.
        Clock::freezeAt(QDateTime(QDate(2012, 9, 3), QTime(9, 0)));
    }
    void cleanup()
    {
        m_set.reset();
        // Takes the frozen time away again, so it does not carry over to later code in the same
        // process.
        Clock::setSource({});
    }

    void newWarehouseGetsItsMonthRow()
    {
        // Gives the month a row beforehand, so that add has only the new warehouse to complete.
        exec("insert into jxc_kcjs (js_rq,js_sl,js_zje,ck_sn) values ('2012-09',5,50,'100001')");
        const Documents::PostingOutcome r = WarehouseRegister::add(named(QStringLiteral(" 二号库 ")));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.number, QStringLiteral("100002"));
        QCOMPARE(scalar("select ck_name from jxc_ckxx where ck_sn=?", {r.number}), QStringLiteral("二号库"));
        QCOMPARE(scalar("select count(*) from jxc_kcjs where ck_sn=? and js_rq='2012-09'", {r.number}), QStringLiteral("1"));
        // The sum also proves that none of the eight columns is null: one null would make the
        // whole sum null instead of 0.
        QCOMPARE(scalar("select js_sl+js_zje+js_xssl+js_xsje+js_cgsl+js_cgje+js_xslr+js_xscb from jxc_kcjs where ck_sn=?", {r.number}), QStringLiteral("0"));
    }

    void monthWithoutRowsGetsThemForEveryWarehouse()
    {
        const Documents::PostingOutcome r = WarehouseRegister::add(named(QStringLiteral("新库")));
        QVERIFY(r.ok);
        // The month had no rows at all, so adding one warehouse also creates the row of 100001.
        // The inner query sorts the codes before they are joined.
        QCOMPARE(scalar("select group_concat(ck_sn) from (select ck_sn from jxc_kcjs where js_rq='2012-09' order by ck_sn)"),
                 QStringLiteral("100001,100002"));
    }

    void reusedCodeDoesNotDoubleTheMonth()
    {
        const QString first = WarehouseRegister::add(named(QStringLiteral("甲库"))).number;
        // Marks the month row. Removing the warehouse keeps that row, and the next warehouse gets
        // the same code. One row and a sum of 300 show that the old row was taken over, neither
        // doubled nor reset to zero.
        exec("update jxc_kcjs set js_cgje=300 where ck_sn=?", {first});
        QVERIFY(WarehouseRegister::remove(first).ok);
        const QString again = WarehouseRegister::add(named(QStringLiteral("乙库"))).number;
        QCOMPARE(again, first);
        QCOMPARE(scalar("select count(*) from jxc_kcjs where js_rq='2012-09' and ck_sn=?", {again}), QStringLiteral("1"));
        QCOMPARE(scalar("select sum(js_cgje) from jxc_kcjs where js_rq='2012-09'"), QStringLiteral("300"));
    }

    void deleteRefusals()
    {
        const QString code = WarehouseRegister::add(named(QStringLiteral("售空库"))).number;
        // A stock row blocks the deletion even at quantity 0; what counts is that the row exists.
        exec("insert into jxc_kcsp (kc_sl,kc_cbj,g_sn,ck_sn) values (0,1,'10000001',?)", {code});
        QCOMPARE(WarehouseRegister::remove(code).error, QStringLiteral("该仓库中有商品，不能删除！"));
        QCOMPARE(WarehouseRegister::remove("100001").error, QStringLiteral("该该仓库为系统内置仓库，不能删除！"));
        exec("delete from jxc_kcsp");
        QVERIFY(WarehouseRegister::remove(code).ok);
        QCOMPARE(scalar("select count(*) from jxc_ckxx where ck_sn=?", {code}), QStringLiteral("0"));
        // The month row outlives its warehouse, so the figures of the month stay complete.
        QCOMPARE(scalar("select count(*) from jxc_kcjs where ck_sn=?", {code}), QStringLiteral("1"));
    }

    void eachFlagStaysOnOneRowIndependently()
    {
        WarehouseInput pos = named(QStringLiteral("门店库"));
        pos.isPos = true;
        const QString a = WarehouseRegister::add(pos).number;
        WarehouseInput def = named(QStringLiteral("总库"));
        def.isDefault = true;
        const QString b = WarehouseRegister::add(def).number;
        // group_concat equals a single code only if exactly one row has the flag, so this checks
        // both the holder and that there is no second one.
        QCOMPARE(scalar("select group_concat(ck_sn) from jxc_ckxx where ck_default<>0"), b);
        QCOMPARE(scalar("select group_concat(ck_sn) from jxc_ckxx where ck_pos<>0"), a);
        pos.name = QStringLiteral("门店库二");
        // The third warehouse takes the POS flag from the first, while the default flag stays with
        // the second.
        const QString c = WarehouseRegister::add(pos).number;
        QCOMPARE(scalar("select group_concat(ck_sn) from jxc_ckxx where ck_pos<>0"), c);
        QCOMPARE(scalar("select group_concat(ck_sn) from jxc_ckxx where ck_default<>0"), b);
        QCOMPARE(WarehouseRegister::add(named(" ")).error, QStringLiteral("仓库名称必须填写！"));
    }

    // Every drop-down lists the warehouses as entered, the default one in its place.
    void warehouseChoicesKeepTheOrderEntered()
    {
        WarehouseInput def = named(QStringLiteral("总库"));
        def.isDefault = true;
        const QString a = WarehouseRegister::add(def).number;
        const QString b = WarehouseRegister::add(named(QStringLiteral("二库"))).number;
        QStringList items;
        for (const ComboItem &item : comboItems(Documents::Choices::warehouses()))
            items << item.text + QLatin1Char('=') + item.key;
        // The first entry is the built-in warehouse, whose name is left open here; the next line
        // checks only its code. The default warehouse stays second, in the order of entry.
        QCOMPARE(items.mid(1), (QStringList{QStringLiteral("总库=") + a, QStringLiteral("二库=") + b}));
        QCOMPARE(items.first().section(QLatin1Char('='), 1), QStringLiteral("100001"));
        QCOMPARE(defaultWarehouseSn(), a);
        QVERIFY(WarehouseRegister::any());
    }

    void searchesBindTheirKeys()
    {
        WarehouseRegister::add(named(QStringLiteral("O'Neil库")));
        Params p;
        QSqlQuery q = m_set->dm().openSelect(WarehouseRegister::keywordSql(QStringLiteral("O'Neil"), &p), p);
        QVERIFY(!q.next()); // names keep the ASCII quote; keys are changed to the safe form
        q = m_set->dm().openSelect(WarehouseRegister::searchSql(QString(), QStringLiteral("李"), QString(), QString(), &p), p);
        QVERIFY(q.next());
        QCOMPARE(q.value("ck_name").toString(), QStringLiteral("O'Neil库"));
        // An empty keyword does not filter, so both the built-in warehouse and the new one are
        // found.
        q = m_set->dm().openSelect(WarehouseRegister::keywordSql(QString(), &p), p);
        int n = 0;
        while (q.next())
            ++n;
        QCOMPARE(n, 2);
    }
};

QILAN_TEST_GUILESS_MAIN(TestWarehouseRegister)
#include "tst_warehouseregister.moc"
#include "core/datamodule.h"
