/*
 * Checks the supplier accounts service on an open account set: the payable and paid totals with
 * their label, then the documents, goods lines and remark. The clock stands at 2024-03-20 09:00
 * while a test runs, and init and cleanup give each data row of totals its own opening and
 * closing. Receipts, vouchers and returns are posted through their own services first, so the
 * totals are read from what those services wrote.
 */
#include "purchaseworld.h"
#include "testmain.h"
#include "supplierbooks.h"

#include "accounts/supplierworkbench.h"
#include "core/querymodel.h"
#include "masterdata/partnerregister.h"
#include "platform/clock.h"

using namespace purchasefixture;
namespace Wb = SupplierWorkbenchService;

class TestSupplierWorkbench : public Fixture {
    Q_OBJECT

    static Money m(const char *s) { return Money::fromString(QString::fromLatin1(s)); }
    // The voucher number is fixed, because linesAndRemark later opens the voucher's lines by that
    // same number.
    static bool pay(const char *amount)
    {
        const auto p = supplierbooks::payment(QString(), m(amount), QStringLiteral("qk"), QDate(2024, 3, 16),
                                              QStringLiteral("GF240316010001"));
        return PartyPayment::post(PartyPayment::Party::Supplier, p, Documents::PostingContext::forOperator(QStringLiteral("admin"))).ok;
    }

private slots:
    void init()
    {
        open();
        Clock::freezeAt(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
    }
    void cleanup()
    {
        Clock::setSource({});
        close();
    }

    // What the shop owes the supplier, or has paid it in advance.
    void totals_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("payable");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        // 600 paid with the receipt and 300 by voucher make 900, so 100 of the 1000 is still owed.
        QTest::newRow("receipt 1000 paid 600, voucher 300") << "owing" << "1000" << "900" << "未付金额" << "100";
        // 1000 with the receipt plus 200 by voucher is 200 too much; it is shown as a positive
        // figure under the advance label.
        QTest::newRow("paid 1200 against 1000") << "advance" << "1000" << "1200" << "我方预支" << "200";
        QTest::newRow("no documents") << "none" << "0" << "0" << "未付金额" << "0";
        QTest::newRow("opening payable counts as payable") << "opening" << "300" << "0" << "未付金额" << "300";
        // Returning 2 at 50 lowers the payable from 1000 to 900 while paid stays at 1000, which
        // leaves 100 in advance.
        QTest::newRow("return of a paid receipt") << "return" << "900" << "1000" << "我方预支" << "100";
    }
    void totals()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, payable);
        QFETCH(QString, paid);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        const auto receipt1000 = [](const char *paid) {
            QVERIFY(Purchasing::postReceipt(receipt({line("10000002", "50", "20")}, paid)).ok);
        };
        if (scenario == "owing") {
            receipt1000("600");
            QVERIFY(pay("300"));
        } else if (scenario == "advance") {
            receipt1000("1000");
            QVERIFY(pay("200"));
        } else if (scenario == "opening") {
            // The opening balance is given with the sign reversed: -300 here has to come out as a
            // payable of 300.
            PartnerRegister::saveSupplierOpeningPayable(supplierbooks::SupplierSn, m("-300"), QStringLiteral("期初"));
        } else if (scenario == "return") {
            receipt1000("1000");
            // The goods line goes in under the return's number before the return itself is posted.
            dm().execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) values "
                         "('CT240315010001','10000002',50,2,100,'admin')");
            QVERIFY(PurchaseReturn::post(supplierbooks::returnDoc(QStringLiteral("CT240315010001"), Money())).ok);
        }
        const Wb::Totals t = Wb::totals(supplierbooks::SupplierSn);
        QCOMPARE(t.payable.toString(), payable);
        QCOMPARE(t.paid.toString(), paid);
        QCOMPARE(t.label(), label);
        QCOMPARE(t.shown().toString(), shown);
        // Another supplier's documents never count.
        QCOMPARE(Wb::totals(QStringLiteral("100001")).payable.toString(), QStringLiteral("0"));
    }

    // A receipt lists its goods; a voucher lists none. The remark is kept
    // trimmed, with its quote.
    void linesAndRemark()
    {
        QVERIFY(Purchasing::postReceipt(receipt({line("10000002", "50", "2"), line("10000003", "20", "1")}, "0")).ok);
        QVERIFY(pay("30"));
        QueryModel documents, lines;
        QueryModel *docs = &documents;
        Wb::openDocuments(documents, supplierbooks::SupplierSn);
        // The rows may still be arriving after openDocuments, so the count waits for the last of
        // them.
        docs->waitComplete();
        QCOMPARE(docs->rowCount(), 2);
        Wb::openLines(lines, QStringLiteral("CJ240315010001"));
        QCOMPARE(lines.rowCount(), 2);
        // The same model is opened again, so 0 rows also shows that the receipt's two lines are
        // gone.
        Wb::openLines(lines, QStringLiteral("GF240316010001"));
        QCOMPARE(lines.rowCount(), 0);
        QVERIFY(Wb::saveRemark(supplierbooks::SupplierSn, QStringLiteral("  月结'30天  ")).ok);
        QCOMPARE(Wb::remark(supplierbooks::SupplierSn), QStringLiteral("月结'30天"));
    }
};

QILAN_TEST_MAIN(TestSupplierWorkbench)
#include "tst_supplierworkbench.moc"
#include "core/datamodule.h"
