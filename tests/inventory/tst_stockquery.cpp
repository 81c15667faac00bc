#include "memberworld.h"
#include "testmain.h"
#include "statementrows.h"
#include "documents/ui/programcontext.h"
#include "inventory/stockquery.h"
#include "purchasing/purchasereturn.h"
#include "core/fastquery.h"

#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <cstring>

using namespace salesfixture;

namespace {

// Once armed, the first stretch of the stock list to end on a connection
// opened meanwhile moves five of the first goods into the last on a
// connection of its own, while the other stretches may still be read.
struct MoveMeanwhile {
    QByteArray path;
    std::atomic<bool> armed{false};
    std::atomic<int> wrote{-1};
};
MoveMeanwhile g_move;

int afterStatement(unsigned, void *, void *statement, void *)
{
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    if (!sql || !std::strstr(sql, "cross join jxc_goods") || !g_move.armed.exchange(false))
        return 0;
    sqlite3 *other = nullptr;
    if (sqlite3_open_v2(g_move.path.constData(), &other, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(other, 5000);
        g_move.wrote = sqlite3_exec(other,
                                    "begin immediate;"
                                    "update jxc_kcsp set kc_sl=kc_sl-5 where g_sn='20000' and ck_sn='100001';"
                                    "update jxc_kcsp set kc_sl=kc_sl+5 where g_sn='ab0038' and ck_sn='100001';"
                                    "commit;",
                                    nullptr, nullptr, nullptr);
    }
    sqlite3_close(other);
    return 0;
}

int traceStretches(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, afterStatement, nullptr);
    return SQLITE_OK;
}

}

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

    // Codes of both cases (stock rows join and group their goods whatever
    // the case), two warehouses, a stock summed to 0 or below (the preset
    // price stands), costs and prices missing, a goods disabled, one on file
    // twice, and goods never stocked.
    static void stockFixture()
    {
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
    }

    // Empty when the two lists hold the same rows cell for cell, each cell
    // of the same type; else where they first differ.
    static QString difference(const QueryResult &read, const QueryResult &expected)
    {
        if (read.fields != expected.fields)
            return QStringLiteral("columns ") + read.fields.join(',');
        if (read.rowCount() != expected.rowCount())
            return QStringLiteral("%1 rows for %2").arg(read.rowCount()).arg(expected.rowCount());
        for (int r = 0; r < read.rowCount(); ++r)
            for (int c = 0; c < read.columnCount(); ++c) {
                const QVariant got = read.value(r, c), want = expected.value(r, c);
                if (got.typeId() != want.typeId() || got != want)
                    return QStringLiteral("row %1, %2: %3 for %4").arg(r).arg(read.fields.at(c), got.toString(), want.toString());
            }
        return {};
    }

    static QueryResult byStatement(const StockQuery::StockFilter &f)
    {
        const StockQuery::Statement s = StockQuery::stockList(f);
        return dm().read(s.sql, s.params);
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
        stockFixture();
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
            const QueryResult expected = byStatement(f);
            QVERIFY(expected.rowCount() > 3);
            for (int parts : {1, 2, 3, 5}) {
                const QString diff = difference(StockQuery::readStockList(f, parts), expected);
                QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("%1 parts: %2").arg(parts).arg(diff)));
            }
        }
    }

    // A stock the list does not sum or round as it is kept (a text where a
    // quantity is) still reads as the statement reads it.
    void stockListOfUnplainCells()
    {
        stockFixture();
        dm().execSql("update jxc_kcsp set kc_sl='几个' where g_sn='20011'");
        dm().execSql("update jxc_goods set g_jj='未定' where g_sn='20004'");
        dm().execSql("update jxc_kcsp set kc_sl=0 where g_sn='20004'");
        for (const QString &warehouse : {QString(), QStringLiteral("100001")}) {
            StockQuery::StockFilter f;
            f.warehouseSn = warehouse;
            const QueryResult expected = byStatement(f);
            for (int parts : {1, 3}) {
                const QString diff = difference(StockQuery::readStockList(f, parts), expected);
                QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("%1 parts: %2").arg(parts).arg(diff)));
            }
        }
    }

    // A commit made while the stretches are read (once the first of them has
    // ended) leaves the list as it stands after it, not some stretches before
    // it and the rest after.
    void stockListIsOfOneMoment()
    {
        stockFixture();
        const StockQuery::StockFilter all;
        const QueryResult before = byStatement(all);
        g_move.path = dm().databasePath().toUtf8();
        g_move.armed = true;
        const auto trace = reinterpret_cast<void (*)(void)>(traceStretches);
        QCOMPARE(sqlite3_auto_extension(trace), SQLITE_OK);
        QueryResult read;
        QString failure;
        try {
            read = StockQuery::readStockList(all, 3);
        } catch (const DbError &e) {
            failure = e.message();
        }
        sqlite3_cancel_auto_extension(trace);
        QCOMPARE(failure, QString());
        QCOMPARE(g_move.wrote.load(), SQLITE_OK);
        const QueryResult after = byStatement(all);
        QVERIFY(!difference(after, before).isEmpty());
        const QString diff = difference(read, after);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // Nothing committed meanwhile: the stretches stand as read.
        QVERIFY(difference(StockQuery::readStockList(all, 3), after).isEmpty());
    }

    // The list's rounding is SQL's round(): half away from zero at the
    // place, also for values printed a hair below the half, negatives, the
    // smallest and large values.
    void roundingAsSql()
    {
        sqlite3 *db = Connections::handleOf(dm().db());
        QVERIFY(db);
        QList<double> values = {0.0, 2.675, 1.005, 0.125, 1.115, 8.345, 0.285, 1.0049999, 2.5, -2.675, -1.005, -0.125,
                                -0.001, -0.00005, 0.00005, 0.000049999, 0.00015, 1.00005, 12.34545, -12.34545, 0.3333,
                                123456789.125, 99999999999.995, 1e11 + 0.005, 1e12 + 0.5, 4503599627370497.0, -1e15 - 0.5,
                                1e-300, 5e-5, 7.0000000000000001e-4};
        // Averages as the list works them out: a summed value over a quantity, half a tenth of a cent added.
        for (int i = 1; i < 4000; ++i)
            values << (0.7 * i + 0.333) * (i % 7 + 1) / (i % 7 + 2) + 0.0005 << i / 1000.0 + 0.005
                   << -i / 100.0 - 0.00005 << i * 0.01 * 1.1 << i * 1.1 * 0.01 * (i % 13);
        for (int places : {2, 4}) {
            for (double x : values) {
                const QueryResult expected = dm().read(QStringLiteral("select round(?,?)"), {x, places});
                const double want = expected.value(0, 0).toDouble();
                const double got = StockQuery::roundedLikeSql(x, places, db);
                if (got != want || std::signbit(got) != std::signbit(want))
                    QFAIL(qPrintable(QStringLiteral("round(%1,%2): %3 for %4")
                                         .arg(x, 0, 'g', 17).arg(places).arg(got, 0, 'g', 17).arg(want, 0, 'g', 17)));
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
