// The road of a purchase as a new user walks it: a receipt of two goods part
// paid with the discount choice, a return of one of its lines, then a return
// of the whole receipt chosen from the query. Stock, balances and movement
// list are checked after each step.
#include "purchaseworld.h"
#include "testmain.h"

#include "purchasing/purchasereturn.h"
#include "purchasing/zdth.h"

using namespace purchasefixture;

class TestPurchaseScenario : public Fixture {
    Q_OBJECT

    static PurchaseReturn::Doc returnDoc(const QString &number, const PurchaseReturn::SourceReceipt &s)
    {
        PurchaseReturn::Doc d;
        d.number = number;
        d.supplierSn = s.supplierSn;
        d.supplierName = s.supplierName;
        d.warehouseSn = s.warehouseSn;
        d.warehouseName = s.warehouseName;
        d.handlerSn = s.handlerSn;
        d.handlerName = s.handlerName;
        d.date = QDate(2024, 3, 16);
        d.refund = s.refund;
        d.accountName = QStringLiteral("现金");
        d.operatorName = QStringLiteral("admin");
        return d;
    }
    // Every row's cells as the windows show them, "/" between cells, ", " between rows.
    static QString rows(const QString &sql, const Params &params = {})
    {
        QStringList out;
        QSqlQuery q = dm().openSelect(sql, params);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << FieldText::text(q.value(i), false);
            out << cells.join(QLatin1Char('/'));
        }
        return out.join(QStringLiteral(", "));
    }
    static QString stock() { return rows("select g_sn,kc_sl,kc_cbj from jxc_kcsp order by g_sn"); }
    static QString cash() { return scalar("select yh_zje from jxc_yhzh where yh_name='现金'"); }
    static QString movements(const QString &number)
    {
        return rows("select g_sn,gl_sl,gl_zje,gl_lr from jxc_goodslist where gl_djh=? order by id", {number});
    }

private slots:
    void init() { open(); }
    void cleanup() { close(); }

    void receiptLineReturnAndWholeReturn()
    {
        const QString cashBefore = cash();
        QCOMPARE(cashBefore, QString("0"));

        // 10 filters at 10 and 2 brake sets at 50: 200 payable, 150 paid, 50 as discount.
        const auto received = Purchasing::postReceipt(
            receipt({line("10000001", "10", "10"), line("10000002", "50", "2")}, "150", "yh"));
        QVERIFY2(received.ok, qPrintable(received.error));
        QCOMPARE(row("select j_yfje,j_sfje,j_yhje from jxc_jhd"), QString("150/150/50"));
        QCOMPARE(stock(), QString("10000001/10/10, 10000002/2/50"));
        QCOMPARE(row("select ghs_lwje,ghs_pl from jxc_ghsxx where ghs_sn='100002'"), QString("0/1"));
        QCOMPARE(cash(), QString("-150"));
        QCOMPARE(movements(received.number), QString("10000001/10/100/20, 10000002/2/100/0, 00000000/0/-50/-50"));
        QCOMPARE(row("select yy_cgsl,yy_cgje from jxc_tempyyfx where yy_rq='2024-03-15'"), QString("12/150"));

        // The filters' line goes back: 100 refunded, stock of the filters to 0.
        const qint64 filters = scalar("select id from jxc_jhsp where g_sn='10000001'").toLongLong();
        const QString first = PurchaseReturn::nextNumber(QDate(2024, 3, 16));
        const auto copied = PurchaseReturn::copyReceiptLine(filters, first, "admin");
        QVERIFY2(copied.ok, qPrintable(copied.error));
        const auto lineBack = PurchaseReturn::post(returnDoc(first, copied.source));
        QVERIFY2(lineBack.ok, qPrintable(lineBack.error));
        QCOMPARE(stock(), QString("10000001/0/10, 10000002/2/50"));
        QCOMPARE(cash(), QString("-50"));
        QCOMPARE(row("select ghs_lwje,ghs_pl from jxc_ghsxx where ghs_sn='100002'"), QString("0/2"));
        QCOMPARE(movements(lineBack.number), QString("10000001/-10/-100/0"));
        QCOMPARE(row("select th_yfje,th_sfje from jxc_thd where gl_djh=?", {lineBack.number}), QString("-100/-100"));
        QVERIFY(!PurchaseReturn::isReturnedWhole(received.number));

        // The whole receipt from the query: every line, the discount line
        // included, and what was paid comes back.
        const QString second = PurchaseReturn::nextNumber(QDate(2024, 3, 16));
        const auto whole = PurchaseReturn::copyWholeReceipt(received.number, second, "admin");
        QVERIFY2(whole.ok, qPrintable(whole.error));
        QCOMPARE(whole.source.refund, Money::fromInt(150));
        PurchaseReturn::Doc d = returnDoc(second, whole.source);
        d.wholeReturnOf = received.number;
        const auto wholeBack = PurchaseReturn::post(d);
        QVERIFY2(wholeBack.ok, qPrintable(wholeBack.error));
        QCOMPARE(stock(), QString("10000001/-10/10, 10000002/0/50"));
        QCOMPARE(row("select g_kc from jxc_goods where g_sn='10000001'"), QString("-10"));
        QCOMPARE(cash(), QString("100"));
        QCOMPARE(row("select ghs_lwje,ghs_pl from jxc_ghsxx where ghs_sn='100002'"), QString("0/3"));
        QCOMPARE(movements(wholeBack.number), QString("10000001/-10/-100/0, 10000002/-2/-100/0, 00000000/0/50/0"));
        QCOMPARE(row("select th_yfje,th_sfje from jxc_thd where gl_djh=?", {wholeBack.number}), QString("-150/-150"));
        QVERIFY(PurchaseReturn::isReturnedWhole(received.number));
        QCOMPARE(row("select yy_cgsl,yy_cgje from jxc_tempyyfx where yy_rq='2024-03-16'"), QString("-22/-250"));
        QCOMPARE(row("select js_sl,js_zje,js_cgsl,js_cgje from jxc_kcjs where js_rq='2024-03' and ck_sn='100001'"),
                 QString("-10/-50/-10/-100"));

        // A second whole return of the same receipt is refused.
        const QString third = PurchaseReturn::nextNumber(QDate(2024, 3, 16));
        QCOMPARE(PurchaseReturn::copyWholeReceipt(received.number, third, "admin").error,
                 PurchaseReturn::AlreadyReturnedMessage);
    }
};

QILAN_TEST_GUILESS_MAIN(TestPurchaseScenario)
#include "tst_purchasescenario.moc"
#include "core/datamodule.h"
