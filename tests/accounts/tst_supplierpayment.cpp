/*
 * Pays a supplier through SupplierPaymentService and compares the resulting rows of receipts,
 * vouchers, allocations, cash book and balance with expected text. A test seeds open documents by
 * plain SQL, builds a payment from receipt number, amount and mode, and pays it. An empty receipt
 * number lets the service spread the amount over the open receipts; a given one pays that receipt
 * alone. The mode settles a shortfall: qk leaves it owed on the receipt, yfk moves it to a second
 * voucher, yh writes it off. Seeding must come before paying, because the supplier's balance is
 * computed from the seeded rows.
 */
#include "purchaseworld.h"
#include "testmain.h"
#include "supplierbooks.h"

#include "accounts/supplierpayment.h"
#include "accounts/voucherallocation.h"
#include "platform/clock.h"

using namespace purchasefixture;
using SupplierPaymentService::Payment;

namespace {

const QString SupplierpaymentSupplier = QStringLiteral("100002");

Money supplierpaymentM(const QString &s) { return Money::fromString(s); }

// "number:payable:paid[:day]" rows of the supplier's receipts, separated by
// ";"; extra rows: "CT…:payable:paid" returns, "GF…:unallocated" vouchers.
// The supplier's balance is set from them, as the postings would have left it.
void supplierpaymentSeedOpen(const QString &rows)
{
    // An empty string yields no rows, so the supplier then starts with nothing open and a balance
    // of 0.
    for (const QString &row : rows.split(';', Qt::SkipEmptyParts)) {
        const QStringList f = row.split(':');
        // The prefix picks the table, and a prefix other than CJ or CT is stored as a voucher. CJ
        // and CT rows need both payable and paid; only the day may be left out, and it then
        // becomes 2012-09-20, which the purchase figure tests rely on.
        if (f[0].startsWith("CJ"))
            dm().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_yhje,j_th,j_qk) "
                         "values (?,?,'100001',?,?,?,'100002','原备注','admin',0,0,0)",
                         {f[0], SupplierpaymentSupplier, f.value(3, "2012-09-20"), supplierpaymentM(f[1]).toVariant(), supplierpaymentM(f[2]).toVariant()});
        else if (f[0].startsWith("CT"))
            dm().execSql("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,u_sn,a_name) "
                         "values (?,?,'100001','2012-09-21',?,?,'100002','admin')",
                         {f[0], SupplierpaymentSupplier, supplierpaymentM(f[1]).toVariant(), supplierpaymentM(f[2]).toVariant()});
        else
            dm().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_je,gl_djh,u_sn,a_name,ghs_sn) "
                         "values (?,'2012-09-01','期初应付',?,0,'','100002','admin',?)",
                         {f[0], supplierpaymentM(f[1]).toVariant(), SupplierpaymentSupplier});
    }
    // A negative balance means the supplier is owed: receipts of 600 and 700 with nothing paid
    // give 0 - 1300 - 0 = -1300. The coalesce calls matter because a sum over no rows is null and
    // would turn the whole balance null.
    dm().execSql("update jxc_ghsxx set ghs_lwje=(select coalesce(sum(gf_fkje),0) from jxc_ghsfk where ghs_sn=?)"
                 "-(select coalesce(sum(j_yfje-j_sfje),0) from jxc_jhd where ghs_sn=?)"
                 "-(select coalesce(sum(th_yfje-th_sfje),0) from jxc_thd where ghs_sn=?) where ghs_sn=?",
                 {SupplierpaymentSupplier, SupplierpaymentSupplier, SupplierpaymentSupplier, SupplierpaymentSupplier});
}

// The payment is dated 2012-10-08 and brings its own voucher number, so expected rows can name
// GF121008010001. The apostrophe in the note shows whether quotes reach the cash book unchanged.
Payment supplierpaymentPayment(const QString &receipt, const QString &amount, const QString &mode)
{
    Payment p = supplierbooks::payment(receipt, supplierpaymentM(amount), mode, QDate(2012, 10, 8), QStringLiteral("GF121008010001"));
    p.note = QStringLiteral("付款'备注");
    return p;
}

SupplierPaymentService::Result supplierpaymentPay(const Payment &p)
{
    return SupplierPaymentService::pay(p, Documents::PostingContext::forOperator(QStringLiteral("admin")));
}

// Passing the value through Money gives amounts one text form, so expectations can be written as
// "-300" however the database returns the number.
QString supplierpaymentMoney(const QString &sql, const Params &params = {}) { return supplierpaymentM(scalar(sql, params)).toString(); }

// Flattens a result into one string, cells joined by ':' and rows by ' ', so a whole table is
// checked in one comparison. Doubles go through Money, nulls become empty cells and no rows give
// an empty string. Queries returning several rows need an order by to be comparable.
QString supplierpaymentColumn(const QString &sql)
{
    QSqlQuery q = dm().openSelect(sql);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.value(i).typeId() == QMetaType::Double ? Money::fromVariant(q.value(i)).toString()
                                                                 : q.value(i).toString());
        out << cells.join(':');
    }
    return out.join(' ');
}

}

// Qt Test runs each private slot as a test, feeding it the rows of the slot with the same name
// plus _data; init and cleanup run around every single row.
class TestSupplierPayment : public Fixture {
    Q_OBJECT

    void checkInvariants() { supplierbooks::checkInvariants(); }

private slots:
    void init()
    {
        open();
        // The clock stands one day after the payment's own date, so the checks can tell which of
        // the two days a column received.
        Clock::freezeAt(QDateTime(QDate(2012, 10, 9), QTime(9, 0)));
        // A known opening amount lets settlements check the cash account as 10000 minus the amount
        // paid.
        dm().execSql("update jxc_yhzh set yh_zje=10000 where yh_name='现金'");
    }
    void cleanup()
    {
        Clock::setSource({});
        close();
    }

    void settlements_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("receipts"); // number:payable:paid:discount after
        QTest::addColumn<QString>("allocations");
        QTest::addColumn<QString>("vouchers"); // number:unallocated:whole:receipt
        QTest::addColumn<QString>("balance");  // supplier balance after
        const QString two = "CJ120920010001:600:0;CJ120921010001:700:0";
        // The first receipt takes 600 and the remaining 400 goes to the second, leaving 300 of its
        // 700 open; the balance moves from -1300 to -300.
        QTest::newRow("automatic qk 600/700 <- 1000")
            << two << "" << "1000" << "qk" << "CJ120920010001:600:600:0 CJ120921010001:700:400:0"
            << "GF121008010001:CJ120920010001:600 GF121008010001:CJ120921010001:400" << "GF121008010001:0:1000:" << "-300";
        // With 1300 owed and 1500 paid there is no shortfall, so no mode is needed; the surplus of
        // 200 stays unallocated on the voucher.
        QTest::newRow("automatic above everything")
            << two << "" << "1500" << "" << "CJ120920010001:600:600:0 CJ120921010001:700:700:0"
            << "GF121008010001:CJ120920010001:600 GF121008010001:CJ120921010001:700" << "GF121008010001:200:1500:" << "200";
        // The 600 covers the first receipt, and the second is written off whole: its payable drops
        // to 0 and the 400 appears as discount, with an allocation row of its own.
        QTest::newRow("automatic yh 600 on 600+400")
            << "CJ120920010001:600:0;CJ120921010001:400:0" << "" << "600" << "yh"
            << "CJ120920010001:600:600:0 CJ120921010001:0:0:400"
            << "GF121008010001:CJ120920010001:600 GF121008010001核销:CJ120921010001:400"
            << "GF121008010001:0:600:" << "0";
        // The first receipt is overpaid by 50, which returns as a -50 allocation and adds to the
        // 500, so the second receives 550. The balance goes from 50 - 700 = -650 to -150.
        QTest::newRow("receipt paid too much gives its surplus back")
            << "CJ120920010001:100:150;CJ120921010001:700:0" << "" << "500" << "qk"
            << "CJ120920010001:100:100:0 CJ120921010001:700:550:0"
            << "GF121008010001:CJ120920010001:-50 GF121008010001:CJ120921010001:550" << "GF121008010001:0:500:" << "-150";
        QTest::newRow("nothing owed: an advance") << "" << "" << "300" << "" << "" << "" << "GF121008010001:300:300:"
                                                  << "300";
        QTest::newRow("nothing owed: 0 passes") << "" << "" << "0" << "" << "" << "" << "GF121008010001:0:0:" << "0";
        // Returns and older vouchers are not settled by a payment: the 300 stays unallocated and
        // no allocation is written. Only the balance evens out, from -350 + 50 = -300 to 0.
        QTest::newRow("only returns and vouchers open")
            << "CT120921010001:-50:0;GF120901010001:-350" << "" << "300" << "" << "" << ""
            << "GF120901010001:-350:0: GF121008010001:300:300:" << "0";
        QTest::newRow("one receipt 500 <- 800")
            << "CJ120920010001:500:0" << "CJ120920010001" << "800" << "" << "CJ120920010001:500:500:0"
            << "GF121008010001:CJ120920010001:500" << "GF121008010001:300:800:CJ120920010001" << "300";
        QTest::newRow("one receipt 500 <- 300 qk")
            << "CJ120920010001:500:0" << "CJ120920010001" << "300" << "qk" << "CJ120920010001:500:300:0"
            << "GF121008010001:CJ120920010001:300" << "GF121008010001:0:300:CJ120920010001" << "-200";
        // The receipt counts as fully paid, and the missing 200 becomes a second voucher of -200,
        // numbered by the clock's day. The first voucher's whole amount reads 500, though only 300
        // leaves the cash account.
        QTest::newRow("one receipt 500 <- 300 yfk")
            << "CJ120920010001:500:0" << "CJ120920010001" << "300" << "yfk" << "CJ120920010001:500:500:0"
            << "GF121008010001:CJ120920010001:300 GF121009010001:CJ120920010001:200"
            << "GF121008010001:0:500:CJ120920010001 GF121009010001:-200:0:CJ120920010001" << "-200";
        // The payable falls from 500 to 300 and the 200 becomes discount, so nothing stays owed.
        // Here the write-off row is stored before the payment row, and the id order makes that
        // visible.
        QTest::newRow("one receipt 500 <- 300 yh")
            << "CJ120920010001:500:0" << "CJ120920010001" << "300" << "yh" << "CJ120920010001:300:300:200"
            << "GF121008010001核销:CJ120920010001:200 GF121008010001:CJ120920010001:300" << "GF121008010001:0:300:CJ120920010001" << "0";
    }
    void settlements()
    {
        QFETCH(QString, open);
        QFETCH(QString, receipt);
        QFETCH(QString, amount);
        QFETCH(QString, mode);
        QFETCH(QString, receipts);
        QFETCH(QString, allocations);
        QFETCH(QString, vouchers);
        QFETCH(QString, balance);
        supplierpaymentSeedOpen(open);
        // Checking the seed first means that a failure after the payment points to the payment and
        // not to the test data.
        checkInvariants();
        const auto res = supplierpaymentPay(supplierpaymentPayment(receipt, amount, mode));
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(supplierpaymentColumn("select j_sn,j_yfje,j_sfje,j_yhje from jxc_jhd order by j_sn"), receipts);
        // A write-off row (fk_lx 0) is marked, so that a deletion can take it back.
        QCOMPARE(supplierpaymentColumn("select fk_sn||case when fk_lx=0 then '核销' else '' end,gl_djh,fk_je from jxc_fkmx order by id"),
                 allocations);
        QCOMPARE(supplierpaymentColumn("select gf_sn,gf_fkje,gf_je,gl_djh from jxc_ghsfk order by gf_sn"), vouchers);
        QCOMPARE(supplierpaymentMoney("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {SupplierpaymentSupplier}), balance);
        // Cash falls by exactly the amount handed over, whatever the mode did with the difference.
        QCOMPARE(supplierpaymentMoney("select yh_zje from jxc_yhzh where yh_name='现金'"), (supplierpaymentM("10000") - supplierpaymentM(amount)).toString());
        // The cash book carries the payment's own date, while the voucher below carries the
        // clock's day. A payment of 0 must leave a cash book row too, since this check runs for
        // that case as well.
        QCOMPARE(scalar("select xj_rq||'/'||gl_djh||'/'||xj_note from jxc_xjyh"),
                 QString("2012-10-08/GF121008010001/付款'备注"));
        QCOMPARE(scalar("select gf_fkrq from jxc_ghsfk where gf_sn='GF121008010001'"), QString("2012-10-09"));
        checkInvariants();
    }

    // The receipt's note names what this payment put on it; the notes of a
    // receipt paid many times stay within the column, newest last.
    void notes()
    {
        supplierpaymentSeedOpen("CJ120920010001:500:0");
        // Of the 800 paid only 500 lands on the receipt, so both notes must say 500.
        QVERIFY(supplierpaymentPay(supplierpaymentPayment("CJ120920010001", "800", "")).ok);
        QCOMPARE(scalar("select j_note from jxc_jhd"), QString("原备注2012-10-08:GF121008010001付款500元"));
        QCOMPARE(scalar("select gf_note from jxc_ghsfk"), QString("为采购单CJ120920010001付款500元"));
        // 190 characters plus the 31 appended make 221, over the limit of 200. The result must be
        // cut at the front, marked by the ellipsis, with the new entry intact.
        const QString longNote = VoucherAllocation::appendNote(QString(190, QChar(u'甲')), "2012-10-08:GF121008010001付款500元");
        QCOMPARE(longNote.size(), 200);
        QVERIFY(longNote.startsWith(QStringLiteral("…")) && longNote.endsWith(QStringLiteral("付款500元")));
    }

    // A write-off in either mode takes the written-off part out of the
    // receipt's day and month of purchases, in its warehouse.
    void writeOffLeavesThePurchaseFigures_data()
    {
        QTest::addColumn<QString>("receipt");
        QTest::newRow("one receipt") << "CJ120920010001";
        QTest::newRow("automatic") << "";
    }
    void writeOffLeavesThePurchaseFigures()
    {
        QFETCH(QString, receipt);
        supplierpaymentSeedOpen("CJ120920010001:500:0");
        QVERIFY(supplierpaymentPay(supplierpaymentPayment(receipt, "300", "yh")).ok);
        // The seed writes the receipt without posting purchase figures, so writing off 500 - 300 =
        // 200 shows as -200. It belongs to the receipt's day and month in September, not to the
        // payment's in October.
        QCOMPARE(supplierpaymentMoney("select yy_cgje from jxc_tempyyfx where yy_rq='2012-09-20'"), QString("-200"));
        QCOMPARE(supplierpaymentMoney("select js_cgje from jxc_kcjs where js_rq='2012-09' and ck_sn='100001'"), QString("-200"));
        QCOMPARE(supplierpaymentMoney("select js_zje from jxc_kcjs where js_rq='2012-09' and ck_sn='100001'"), QString("-200"));
        checkInvariants();
    }

    // Without the choice a difference needs, nothing is written and the
    // allowed choices come back; a return or voucher rules the write-off out;
    // amounts not above 0 are refused where something is owed.
    void choicesAndRefusals_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("choices");
        QTest::addColumn<QString>("error");
        const QString choose = QStringLiteral("请选择差额的处理方式！");
        // Moving the rest to a voucher (yfk) is offered only when a single receipt is paid, so the
        // automatic case lists just yh and qk.
        QTest::newRow("automatic, no choice") << "CJ120920010001:500:0" << "" << "300" << "" << "yh,qk" << choose;
        QTest::newRow("write-off ruled out by a return")
            << "CJ120920010001:500:0;CT120921010001:-10:0" << "" << "300" << "yh" << "qk" << choose;
        QTest::newRow("write-off ruled out by a voucher")
            << "CJ120920010001:500:0;GF120901010001:50" << "" << "300" << "yh" << "qk" << choose;
        QTest::newRow("one receipt, no choice") << "CJ120920010001:500:0" << "CJ120920010001" << "300" << ""
                                                << "yfk,yh,qk" << choose;
        // A valid mode does not rescue an amount of 0 while the receipt is open, and no choices
        // come back with this refusal. With nothing owed, 0 is accepted, as settlements shows.
        QTest::newRow("one receipt, 0") << "CJ120920010001:500:0" << "CJ120920010001" << "0" << "qk" << ""
                                        << SupplierPaymentService::NegativeMessage;
        QTest::newRow("automatic, negative while owed")
            << "CJ120920010001:500:0" << "" << "-5" << "qk" << "" << SupplierPaymentService::NegativeMessage;
    }
    void choicesAndRefusals()
    {
        QFETCH(QString, open);
        QFETCH(QString, receipt);
        QFETCH(QString, amount);
        QFETCH(QString, mode);
        QFETCH(QString, choices);
        QFETCH(QString, error);
        supplierpaymentSeedOpen(open);
        const QStringList tables{"jxc_jhd", "jxc_ghsfk", "jxc_fkmx", "jxc_xjyh", "jxc_yhzh", "jxc_ghsxx", "jxc_log"};
        // Full dumps taken before the call, log included, prove that a refusal writes nothing at
        // all, not merely that the balances agree.
        QMap<QString, QStringList> before;
        for (const QString &t : tables)
            before[t] = dump(t);
        const auto res = supplierpaymentPay(supplierpaymentPayment(receipt, amount, mode));
        QVERIFY(!res.ok);
        QCOMPARE(res.error, error);
        QCOMPARE(res.choices.join(','), choices);
        for (const QString &t : tables)
            QVERIFY2(dump(t) == before[t], qPrintable(t));
    }

    // A failure at any statement leaves the account set as it was.
    void failureAtEachStatement_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("mode");
        for (const char *mode : {"yfk", "yh"}) {
            for (auto [table, event] : {std::pair{"jxc_ghsxx", "update"}, std::pair{"jxc_xjyh", "insert"},
                                        std::pair{"jxc_yhzh", "update"}, std::pair{"jxc_jhd", "update"},
                                        std::pair{"jxc_fkmx", "insert"}, std::pair{"jxc_ghsfk", "insert"},
                                        std::pair{"jxc_tempyyfx", "update"}, std::pair{"jxc_kcjs", "update"},
                                        std::pair{"jxc_log", "insert"}}) {
                // The names are char pointers, and == on those would compare addresses, so
                // QByteArray is used to compare the text.
                const bool purchaseFigure = QByteArray(table) == "jxc_tempyyfx" || QByteArray(table) == "jxc_kcjs";
                if (purchaseFigure && QByteArray(mode) == "yfk")
                    continue; // only a write-off moves them
                // This one case leaves the receipt empty, so the automatic path is tried for
                // rollback too; the others name the receipt.
                const bool automatic = QByteArray(mode) == "yh" && QByteArray(table) == "jxc_kcjs";
                QTest::addRow("%s %s %s", mode, event, table)
                    << table << event << (automatic ? "" : "CJ120920010001") << mode;
            }
        }
    }
    void failureAtEachStatement()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        QFETCH(QString, receipt);
        QFETCH(QString, mode);
        supplierpaymentSeedOpen("CJ120920010001:500:0");
        // The receipt's day and month get existing figures of 500, so that the write-off has rows
        // to update when the cases ask for a failing update on these two tables.
        dm().execSql("insert into jxc_tempyyfx (yy_rq,yy_cgsl,yy_cgje,yy_xssl,yy_xsje,yy_xscb,yy_xslr,a_name) "
                     "values ('2012-09-20',0,500,0,0,0,0,'admin')");
        dm().execSql("insert into jxc_kcjs (js_rq,js_sl,js_zje,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,js_xscb,ck_sn) "
                     "values ('2012-09',0,500,0,0,0,500,0,0,'100001')");
        // Paying 300 on 500 leaves a difference of 200, so the mode under test really has work to
        // do before or after the failing statement.
        expectFailureLeavesNothing(table, event,
                                   {"jxc_jhd", "jxc_ghsfk", "jxc_fkmx", "jxc_xjyh", "jxc_yhzh", "jxc_ghsxx",
                                    "jxc_tempyyfx", "jxc_kcjs", "jxc_log"},
                                   [&] { return supplierpaymentPay(supplierpaymentPayment(receipt, "300", mode)); });
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it;
// otherwise its meta-object would be missing when linking.
QILAN_TEST_GUILESS_MAIN(TestSupplierPayment)
#include "tst_supplierpayment.moc"
#include "core/datamodule.h"
