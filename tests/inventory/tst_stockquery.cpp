#include "memberworld.h"
#include "testmain.h"
#include "statementrows.h"
#include "documents/ui/programcontext.h"
#include "inventory/stockquery.h"
#include "purchasing/purchasereturn.h"

using namespace salesfixture;

class TestStockQuery : public SalesFixture {
    Q_OBJECT

    // All rows of a statement, the named columns joined by "/".
    static QStringList rows(const StockQuery::Statement &s, const QStringList &cols)
    {
        return statementRows(s, cols);
    }
    static QStringList stock(const StockQuery::StockFilter &f)
    {
        return rows(StockQuery::stockList(f), {"g_sn", "kcsl", "cbjj", "kczje"});
    }

    void receive(const QList<Purchasing::ReceiptLine> &lines)
    {
        const Purchasing::PostingResult r = Purchasing::postReceipt(receipt(lines, "0"));
        QVERIFY2(r.ok, qPrintable(r.error));
    }

private slots:
    void init() { openSales(); }
    void cleanup() { closeSales(); }

    void stockListCostsAndFilters()
    {
        receive({line("10000001", "5", "10"), line("10000002", "50", "2")});
        // A second warehouse holds 30 of the filter at 6.
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (30,6,0,'10000001','100002')");
        dm().execSql("update jxc_goods set gc_sn='01' where g_sn='10000001'");
        dm().execSql("update jxc_goods set gc_sn='0102' where g_sn='10000002'");
        dm().execSql("update jxc_goods set gc_sn='1001' where g_sn='10000003'");
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (0,3,0,'10000003','100001')");

        StockQuery::StockFilter all;
        QCOMPARE(stock(all), QStringList({"10000001/40/5.75/230", "10000002/2/50/100", "10000003/0/20/0"}));
        StockQuery::StockFilter main = all;
        main.warehouseSn = "100001";
        QCOMPARE(stock(main), QStringList({"10000001/10/5/50", "10000002/2/50/100", "10000003/0/3/0"}));

        // The class code is a prefix: "01" takes its sub-class "0102", not "1001".
        StockQuery::StockFilter cls = all;
        cls.classSn = "01";
        QCOMPARE(stock(cls).size(), 2);
        cls.classSn = "0102";
        QCOMPARE(stock(cls), QStringList({"10000002/2/50/100"}));

        StockQuery::StockFilter f = all;
        f.hideZero = true;
        QCOMPARE(stock(f).size(), 2);
        f = all;
        f.text = QStringLiteral("刹车");
        QCOMPARE(stock(f), QStringList({"10000002/2/50/100"}));
        // Quotes and wildcards never reach the SQL as syntax.
        for (const QString &t : {QStringLiteral("' or 1=1 --"), QStringLiteral("%"), QStringLiteral("_")}) {
            f.text = t;
            QVERIFY2(stock(f).isEmpty(), qPrintable(t));
        }
        dm().execSql("update jxc_goods set g_jy=1 where g_sn='10000002'");
        QCOMPARE(stock(all).size(), 2);
        f = all;
        f.showDisabled = true;
        QCOMPARE(stock(f).size(), 3);
    }

    // The whole list read in stretches of code order at once holds the
    // statement's rows cell for cell, in its order, whatever the filter.
    void stockListReadInStretches()
    {
        // Codes of both cases (stock rows join and group their goods
        // whatever the case), two warehouses, a stock summed to 0 or below
        // (the preset price stands), costs and prices missing, a goods
        // disabled, one on file twice, and goods never stocked.
        dm().execSql("insert into jxc_ckxx (ck_sn,ck_name) values ('100002','分仓')");
        for (int i = 0; i < 40; ++i) {
            const QString code = (i % 7 == 3 ? QStringLiteral("ab%1") : QStringLiteral("2%1")).arg(i, 4, 10, QLatin1Char('0'));
            const QVariant jj = i % 9 == 4 ? QVariant() : QVariant(1.25 * i);
            dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_jy,gc_sn,g_kc,g_zdkc,dw_name) "
                         "values (?,?,?,?,?,?,?,?,?,'个')",
                         {code, QStringLiteral("配件%1").arg(i), QStringLiteral("pj%1").arg(i), jj,
                          i % 11 == 5 ? QVariant() : QVariant(3.3 * i), i % 10 == 9 ? 1 : 0,
                          i % 2 ? QStringLiteral("0102") : QStringLiteral("1001"), i, 10});
            if (i % 8 == 7)
                continue; // never stocked
            const QString stocked = i % 7 == 3 ? code.toUpper() : code;
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,?,?,'100001')",
                         {i % 5 == 2 ? -i : i, i % 6 == 1 ? QVariant() : QVariant(0.7 * i + 0.333), i / 3, stocked});
            if (i % 3 == 0)
                dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,1,?,'100002')",
                             {i % 4 ? 0 : 2 * i + 1, 1.1 * i, code});
        }
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jj,g_sj,g_jy,gc_sn) values ('20012','配件12乙',9,9,0,'1001')");
        QCOMPARE(StockQuery::stockListCuts(3).size(), 2);
        QCOMPARE(StockQuery::stockListCuts(5).size(), 4);

        StockQuery::StockFilter all;
        StockQuery::StockFilter second = all;
        second.warehouseSn = "100002";
        StockQuery::StockFilter hide = all;
        hide.hideZero = true;
        StockQuery::StockFilter hideOne = hide;
        hideOne.warehouseSn = "100001";
        StockQuery::StockFilter cls = all;
        cls.classSn = "01";
        cls.showDisabled = true;
        StockQuery::StockFilter text = all;
        text.text = "AB";
        for (const StockQuery::StockFilter &f : {all, second, hide, hideOne, cls, text}) {
            const StockQuery::Statement s = StockQuery::stockList(f);
            const QueryResult expected = dm().read(s.sql, s.params);
            QVERIFY(expected.rowCount() > 3);
            for (int parts : {1, 2, 3, 5}) {
                const QueryResult read = StockQuery::readStockList(f, parts);
                QCOMPARE(read.fields, expected.fields);
                QCOMPARE(read.rowCount(), expected.rowCount());
                for (int r = 0; r < read.rowCount(); ++r)
                    for (int c = 0; c < read.columnCount(); ++c) {
                        const QVariant got = read.value(r, c), want = expected.value(r, c);
                        QVERIFY2(got.typeId() == want.typeId() && got == want,
                                 qPrintable(QStringLiteral("%1 parts, row %2, %3: %4 for %5")
                                                .arg(parts).arg(r).arg(read.fields.at(c), got.toString(), want.toString())));
                    }
            }
        }
    }

    void ledgerOfReceiptReturnAndSale()
    {
        // Two equal lines on the receipt are two movements.
        receive({line("10000001", "5", "10"), line("10000001", "5", "10")});
        dm().execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) values ('CT240315010001','10000001',5,2,10,'admin')");
        PurchaseReturn::Doc d;
        d.number = "CT240315010001";
        d.supplierSn = "100002";
        d.supplierName = "华东配件";
        d.warehouseSn = "100001";
        d.warehouseName = "主仓库";
        d.handlerSn = "100002";
        d.handlerName = "张采购";
        d.date = QDate(2024, 3, 15);
        d.operatorName = "admin";
        const PurchaseReturn::Result pr = PurchaseReturn::post(d);
        QVERIFY2(pr.ok, qPrintable(pr.error));
        const Sales::SaleResult sr = Sales::postSale(sale({saleLine("10000001", "9", "3")}, "27"), programPostingContext());
        QVERIFY2(sr.ok, qPrintable(sr.error));
        const Sales::SalesReturnResult rr = Sales::postSalesReturn(wholeReturnOf(sr.number), programPostingContext());
        QVERIFY2(rr.ok, qPrintable(rr.error));
        // A sale dated on the last day with a time of day and a "T" separator still counts.
        dm().execSql("update jxc_lsxsd set ls_xsrq='2024-03-15T18:00:00'");

        const QStringList cols = {"xh", "djh", "dnote", "ghskh", "rksl", "cksl", "dj", "zje", "u_name"};
        const QStringList expected = {
            "1/CJ240315010001/进货入库/华东配件/10/0/5/50/张采购",
            "1/CJ240315010001/进货入库/华东配件/10/0/5/50/张采购",
            "2/CT240315010001/退货出库/华东配件/0/2/5/10/张采购",
            "3/XS240315010001/销售出库/王会员/0/3/9/27/张采购",
            "4/XT240315010001/退货入库/王会员/3/0/9/27/张采购",
        };
        QCOMPARE(rows(StockQuery::ledger("10000001", QDate(2024, 3, 1), QDate(2024, 3, 15)), cols), expected);
        QCOMPARE(rows(StockQuery::ledger("10000001", QDate(2024, 3, 1), QDate(2024, 3, 14)), cols), QStringList());
        QCOMPARE(rows(StockQuery::ledger("10000001", QDate(2024, 3, 1), QDate(2024, 3, 15), "100002"), cols), QStringList());
        QCOMPARE(rows(StockQuery::ledger("10000002", QDate(2024, 3, 1), QDate(2024, 3, 15)), cols), QStringList());
        // A movement whose employee is gone stays in the ledger.
        dm().execSql("delete from jxc_user where u_sn='100002'");
        QCOMPARE(rows(StockQuery::ledger("10000001", QDate(2024, 3, 1), QDate(2024, 3, 15)), {"xh"}).size(), 5);
        QCOMPARE(rows(StockQuery::goodsStock("10000001"), {"ck_name", "kc_sl"}), QStringList({"主仓库/18"}));

        // The period list nets receipts against returns and sales against
        // customer returns; a goods that did not move shows zeros.
        const QStringList pcols = {"g_sn", "jhsl", "jhje", "thsl", "zjhsl", "zjhje", "xssl", "xsthsl", "zxssl", "zxsje"};
        QCOMPARE(rows(StockQuery::periodList(QDate(2024, 3, 15), QDate(2024, 3, 15), ""), pcols),
                 QStringList({"10000001/20/100/2/18/90/3/3/0/0", "10000002/0/0/0/0/0/0/0/0/0",
                              "10000003/0/0/0/0/0/0/0/0/0"}));
        QCOMPARE(rows(StockQuery::periodList(QDate(2024, 3, 16), QDate(2024, 3, 31), "机油"), pcols),
                 QStringList({"10000001/0/0/0/0/0/0/0/0/0"}));
        // The first screen sums each goods as it is reached: the same rows.
        for (const auto &[from, to, text] : {std::tuple{QDate(2024, 3, 15), QDate(2024, 3, 15), QString()},
                                             std::tuple{QDate(2024, 3, 16), QDate(2024, 3, 31), QStringLiteral("机油")}})
            QCOMPARE(rows(StockQuery::periodFirstScreen(from, to, text), pcols),
                     rows(StockQuery::periodList(from, to, text), pcols));
    }
};

QILAN_TEST_GUILESS_MAIN(TestStockQuery)
#include "tst_stockquery.moc"
#include "core/datamodule.h"
