/*
 * Exercises CustomerReceiptService by posting receipts for one customer and reading back the
 * sales, allocations, vouchers, cash journal, balance and log. A test seeds open documents and a
 * balance with seedOpen, builds a receipt with customerreceiptReceipt, posts it through
 * customerreceiptReceive and compares table contents flattened to text. The tests share the
 * account set that init opens, a clock frozen at 2012-10-09 and a cash account starting at 10000.
 * Expected strings depend on these values, so changing one of them means changing the data rows
 * too.
 */
#include "purchaseworld.h"
#include "testmain.h"

#include "accounts/customerdocumentdeletion.h"
#include "accounts/customerreceipt.h"
#include "platform/clock.h"

using namespace purchasefixture;

namespace {

// seedOpen only updates this customer's balance and inserts no customer, so the record must
// already be in the account set that open() prepares.
const QString CustomerreceiptCustomer = QStringLiteral("100001");

Money customerreceiptM(const QString &s) { return Money::fromString(s); }

// "XS…:payable:paid" sales of the customer, "XT…:payable:paid" returns,
// "KF…:unallocated" vouchers, separated by ";"; the balance set apart.
void seedOpen(const QString &rows, const QString &balance)
{
    // An empty string seeds no documents, which is how a row describes a customer who owes money
    // with no sale open.
    for (const QString &row : rows.split(';', Qt::SkipEmptyParts)) {
        // Sales and returns need three parts, vouchers only two; a missing part would index past
        // the end of the list.
        const QStringList f = row.split(':');
        // The prefix picks the table, and whatever is neither XS nor XT becomes a voucher. A
        // voucher gets the same sum as unallocated and whole amount and names no sale, so
        // "KF120901010001:50" is 50 still free to use.
        if (f[0].startsWith("XS"))
            dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_yhje,"
                         "ls_th,ls_qk) values (?,?,'100001','2012-09-10',?,?,'100002','原备注','admin',0,0,0)",
                         {f[0], CustomerreceiptCustomer, customerreceiptM(f[1]).toVariant(), customerreceiptM(f[2]).toVariant()});
        else if (f[0].startsWith("XT"))
            dm().execSql("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,a_name) "
                         "values (?,?,'100001','2012-09-11',?,?,'100002','admin')",
                         {f[0], CustomerreceiptCustomer, customerreceiptM(f[1]).toVariant(), customerreceiptM(f[2]).toVariant()});
        else
            dm().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_je,gl_djh,u_sn,a_name,kh_sn) "
                         "values (?,'2012-09-01','现金',?,?,'','100002','admin',?)",
                         {f[0], customerreceiptM(f[1]).toVariant(), customerreceiptM(f[1]).toVariant(), CustomerreceiptCustomer});
    }
    // The balance is not derived from the rows above, so a test can set the two at odds, such as
    // 1300 open on sales with a balance of 0.
    dm().execSql("update jxc_khxx set kh_lwje=? where kh_sn=?", {customerreceiptM(balance).toVariant(), CustomerreceiptCustomer});
}

// Builds a complete receipt whose number follows from its date: the default 2012-10-08 gives
// KF121008010001, the number the data rows expect. An empty sale makes it an automatic receipt
// spread over the open sales. The mode says what happens to a shortfall: qk leaves it owed, yfk
// takes it from the advance and yh writes it off.
CustomerReceiptService::Receipt customerreceiptReceipt(const QString &sale, const QString &amount, const QString &mode, const QDate &date = QDate(2012, 10, 8))
{
    CustomerReceiptService::Receipt r;
    r.customerSn = CustomerreceiptCustomer;
    r.saleNo = sale;
    r.amount = customerreceiptM(amount);
    r.method = QStringLiteral("现金");
    r.accountName = QStringLiteral("现金");
    r.handlerSn = QStringLiteral("100002");
    // The apostrophe shows that a note with a quote reaches the cash journal unchanged;
    // settlements compares it there.
    r.note = QStringLiteral("收款'备注");
    r.warehouseName = QStringLiteral("主仓库");
    r.date = date;
    r.number = QStringLiteral("KF") + date.toString("yyMMdd") + QStringLiteral("010001");
    r.settleMode = mode;
    return r;
}

CustomerReceiptService::Result customerreceiptReceive(const CustomerReceiptService::Receipt &r)
{
    return CustomerReceiptService::receive(r, Documents::PostingContext::forOperator(QStringLiteral("admin")));
}

// Passing the scalar through Money gives both sides of a comparison the same notation, however the
// database returns the number.
QString customerreceiptMoney(const QString &sql, const Params &params = {}) { return customerreceiptM(scalar(sql, params)).toString(); }

// Flattens a result to one string, cells joined by colons and rows by spaces, with doubles written
// as Money writes them. An empty result gives an empty string, which is what rows without
// allocations expect. Queries that can return several rows need an order by, since the comparison
// depends on row order.
QString customerreceiptColumn(const QString &sql)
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

// Qt Test runs the private slots as tests, with init and cleanup around each data row, so each row
// starts from a newly opened account set. checkCash stands outside the slots section and is
// therefore a helper, not a test.
class TestCustomerReceipt : public Fixture {
    Q_OBJECT

    // The cash account moved by exactly its journal.
    void checkCash()
    {
        // The 10000 is the opening balance that init sets and must change together with it. The
        // coalesce lets an empty journal count as 0.
        QCOMPARE(customerreceiptMoney("select yh_zje-10000 from jxc_yhzh where yh_name='现金'"),
                 customerreceiptMoney("select coalesce(sum(xj_je),0) from jxc_xjyh where xj_kmmc='现金'"));
    }

private slots:
    void init()
    {
        open();
        // The clock stands one day after the default receipt date of 2012-10-08, so the expected
        // values show which dates come from the receipt and which from the clock.
        Clock::freezeAt(QDateTime(QDate(2012, 10, 9), QTime(9, 0)));
        dm().execSql("update jxc_yhzh set yh_zje=10000 where yh_name='现金'");
    }
    void cleanup()
    {
        // The frozen time is set through static calls and not held by the fixture, so it has to be
        // cleared here or it would outlast the test.
        Clock::setSource({});
        close();
    }

    void settlements_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("sales");       // number:payable:received:discount after
        // Voucher, sale and amount in the order written, with 核销 appended to the voucher number of
        // a write-off row.
        QTest::addColumn<QString>("allocations");
        QTest::addColumn<QString>("vouchers");    // number:unallocated:whole:sale:note
        QTest::addColumn<QString>("balanceAfter");
        const QString two = "XS120910010001:600:0;XS120911010001:700:0";
        // The first sale takes its full 600 and the second the remaining 400 of its 700. The 300
        // still open is also the new balance, 1300 - 1000.
        QTest::newRow("automatic 1300 <- 1000 qk")
            << two << "1300" << "" << "1000" << "qk" << "XS120910010001:600:600:0 XS120911010001:700:400:0"
            << "KF121008010001:XS120910010001:600 KF121008010001:XS120911010001:400"
            << "KF121008010001:0:1000::销售单合计收款1000元" << "300";
        // 1500 closes both sales with 600 + 700 and leaves 200 unallocated on the voucher, which
        // turns the balance to -200. Nothing falls short, so no mode is needed.
        QTest::newRow("automatic above everything")
            << two << "1300" << "" << "1500" << "" << "XS120910010001:600:600:0 XS120911010001:700:700:0"
            << "KF121008010001:XS120910010001:600 KF121008010001:XS120911010001:700"
            << "KF121008010001:200:1500::销售单合计收款1500元" << "-200";
        // The balance decides before the sales do: at 0 or below, the sales stay untouched even
        // though they are open, and the whole 300 remains on the voucher.
        QTest::newRow("kh_lwje 0: an advance, no note")
            << two << "0" << "" << "300" << "" << "XS120910010001:600:0:0 XS120911010001:700:0:0" << ""
            << "KF121008010001:300:300::" << "-300";
        QTest::newRow("kh_lwje below 0: an advance")
            << "XS120910010001:600:0" << "-50" << "" << "300" << "" << "XS120910010001:600:0:0" << ""
            << "KF121008010001:300:300::" << "-350";
        QTest::newRow("owed but no sale open: an advance")
            << "" << "400" << "" << "100" << "qk" << "" << "" << "KF121008010001:100:100::" << "300";
        // The sale takes 500 and 300 stays unallocated, so the balance goes from 500 to -300. The
        // 10 in the discount column is the earlier discount that settlements sets before posting.
        QTest::newRow("one sale 500 <- 800")
            << "XS120910010001:500:0" << "500" << "XS120910010001" << "800" << "" << "XS120910010001:500:500:10"
            << "KF121008010001:XS120910010001:500"
            << "KF121008010001:300:800:XS120910010001:为销售单XS120910010001收款500元" << "-300";
        QTest::newRow("one sale 500 <- 300 qk")
            << "XS120910010001:500:0" << "500" << "XS120910010001" << "300" << "qk" << "XS120910010001:500:300:10"
            << "KF121008010001:XS120910010001:300"
            << "KF121008010001:0:300:XS120910010001:为销售单XS120910010001收款300元" << "200";
        // The missing 200 comes from a second voucher with -200 unallocated and a whole amount of
        // 0, numbered by the clock's day, 121009, and not by the receipt's. Drawing on the advance
        // leaves the balance alone, so it falls only by the 300 received, from 500 to 200. The
        // first voucher's whole amount and note read 500 while its own allocation is 300.
        QTest::newRow("one sale 500 <- 300 yfk")
            << "XS120910010001:500:0" << "500" << "XS120910010001" << "300" << "yfk" << "XS120910010001:500:500:10"
            << "KF121008010001:XS120910010001:300 KF121009010001:XS120910010001:200"
            << "KF121008010001:0:500:XS120910010001:为销售单XS120910010001收款500元 "
               "KF121009010001:-200:0:XS120910010001:XS120910010001从预付款中支付200元"
            << "200";
        // The write-off lowers the payable from 500 to 300 and raises the discount from 10 to 210.
        // Its 200 is recorded as an allocation row of its own, ahead of the 300 received, and the
        // balance ends at 500 - 300 - 200 = 0.
        QTest::newRow("one sale 500 <- 300 yh, discount added to the earlier one")
            << "XS120910010001:500:0" << "500" << "XS120910010001" << "300" << "yh" << "XS120910010001:300:300:210"
            << "KF121008010001核销:XS120910010001:200 KF121008010001:XS120910010001:300"
            << "KF121008010001:0:300:XS120910010001:为销售单XS120910010001收款300元" << "0";
    }
    void settlements()
    {
        QFETCH(QString, open);
        QFETCH(QString, balance);
        QFETCH(QString, sale);
        QFETCH(QString, amount);
        QFETCH(QString, mode);
        QFETCH(QString, sales);
        QFETCH(QString, allocations);
        QFETCH(QString, vouchers);
        QFETCH(QString, balanceAfter);
        seedOpen(open, balance);
        // A one-sale receipt's sale had an earlier discount of 10: a write-off adds to it.
        dm().execSql("update jxc_lsxsd set ls_yhje=10 where gl_djh='XS120910010001' and ls_yfje=500");
        const auto res = customerreceiptReceive(customerreceiptReceipt(sale, amount, mode));
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(res.number, QString("KF121008010001"));
        QCOMPARE(customerreceiptColumn("select gl_djh,ls_yfje,ls_sfje,ls_yhje from jxc_lsxsd order by gl_djh"), sales);
        // A write-off row (fk_lx 0) is marked, so that a deletion can take it back.
        QCOMPARE(customerreceiptColumn("select fk_sn||case when fk_lx=0 then '核销' else '' end,gl_djh,fk_je from jxc_fkmx order by id"),
                 allocations);
        QCOMPARE(customerreceiptColumn("select kf_sn,kf_fkje,kf_je,gl_djh,kf_note from jxc_khfk order by kf_sn"), vouchers);
        QCOMPARE(customerreceiptMoney("select kh_lwje from jxc_khxx where kh_sn=?", {CustomerreceiptCustomer}), balanceAfter);
        // The account grows by the amount handed over in every mode; a write-off or a draw from
        // the advance moves no cash.
        QCOMPARE(customerreceiptMoney("select yh_zje from jxc_yhzh where yh_name='现金'"), (customerreceiptM("10000") + customerreceiptM(amount)).toString());
        // Expects a single journal row, also where yfk writes a second voucher. It carries the
        // receipt's date, and the warehouse name only when the receipt is for one sale.
        QCOMPARE(customerreceiptColumn("select xj_rq,gl_djh,xj_dlx,xj_je,ghs_sn,ck_name,xj_note from jxc_xjyh"),
                 QString("2012-10-08:KF121008010001:收款单收款:%1:100001:%2:收款'备注")
                     .arg(customerreceiptM(amount).toString(), sale.isEmpty() ? QString() : QString("主仓库")));
        // The voucher is dated by the clock, 2012-10-09, although its number and journal row carry
        // the receipt's 2012-10-08.
        QCOMPARE(scalar("select kf_fkrq from jxc_khfk where kf_sn='KF121008010001'"), QString("2012-10-09"));
        checkCash();
    }

    // An automatic write-off of 1000 owed with 600 received on 2012-09-20:
    // every sale closed, the day's profit 400 lower, whether the day had its
    // row or not.
    void automaticWriteOff_data()
    {
        QTest::addColumn<bool>("dayRow");
        QTest::newRow("day row present") << true;
        QTest::newRow("no day row") << false;
    }
    void automaticWriteOff()
    {
        QFETCH(bool, dayRow);
        seedOpen("XS120910010001:400:0;XS120911010001:600:0", "1000");
        if (dayRow)
            dm().execSql("insert into jxc_tempyyfx (yy_rq,yy_cgsl,yy_cgje,yy_xssl,yy_xsje,yy_xscb,yy_xslr,a_name) "
                         "values ('2012-09-20',0,0,3,900,500,400,'admin')");
        const auto res = customerreceiptReceive(customerreceiptReceipt(QString(), "600", "yh", QDate(2012, 9, 20)));
        QVERIFY2(res.ok, qPrintable(res.error));
        // The first sale takes 400 of the 600 and the second the other 200. The 400 still missing
        // on the second is written off: its payable drops from 600 to 200 and its discount becomes
        // 400.
        QCOMPARE(customerreceiptColumn("select gl_djh,ls_yfje,ls_sfje,ls_yhje from jxc_lsxsd order by gl_djh"),
                 QString("XS120910010001:400:400:0 XS120911010001:200:200:400"));
        // Only the profit moves, on the receipt's day and not the clock's: 400 - 400 = 0 on the
        // existing row, or a new row with -400 and no quantity or sales.
        QCOMPARE(customerreceiptColumn("select yy_xssl,yy_xsje,yy_xslr from jxc_tempyyfx where yy_rq='2012-09-20'"),
                 dayRow ? QString("3:900:0") : QString("0:0:-400"));
        QCOMPARE(customerreceiptMoney("select kh_lwje from jxc_khxx where kh_sn=?", {CustomerreceiptCustomer}), QString("0"));
        checkCash();
        // Deleting the voucher takes all of it back: the money, the
        // write-off on the sales, the customer's balance and the day's profit.
        const auto gone = CustomerDocumentDeletion::deleteDocument(res.number, QStringLiteral("录错了"),
                                                                   Documents::PostingContext::forOperator("admin"));
        QVERIFY2(gone.ok, qPrintable(gone.error));
        QCOMPARE(customerreceiptColumn("select gl_djh,ls_yfje,ls_sfje,ls_yhje from jxc_lsxsd order by gl_djh"),
                 QString("XS120910010001:400:0:0 XS120911010001:600:0:0"));
        // A day row that the write-off created is not removed by the deletion; it stays with its
        // profit back at 0.
        QCOMPARE(customerreceiptColumn("select yy_xssl,yy_xsje,yy_xslr from jxc_tempyyfx where yy_rq='2012-09-20'"),
                 dayRow ? QString("3:900:400") : QString("0:0:0"));
        QCOMPARE(customerreceiptMoney("select kh_lwje from jxc_khxx where kh_sn=?", {CustomerreceiptCustomer}), QString("1000"));
        QCOMPARE(scalar("select count(*) from jxc_fkmx"), QString("0"));
        checkCash();
    }

    // Without the choice a difference needs, nothing is written and the
    // allowed choices come back; a return or voucher rules the write-off out;
    // a negative amount is refused.
    void choicesAndRefusals_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("choices");
        QTest::addColumn<QString>("error");
        const QString choose = QStringLiteral("请选择差额的处理方式！");
        QTest::newRow("automatic, no choice") << "XS120910010001:500:0" << "" << "300" << "" << "yh,qk" << choose;
        // A choice that is not allowed is answered like a missing one: the same message, with the
        // choices that remain.
        QTest::newRow("write-off ruled out by a return")
            << "XS120910010001:500:0;XT120911010001:-10:0" << "" << "300" << "yh" << "qk" << choose;
        QTest::newRow("write-off ruled out by a voucher")
            << "XS120910010001:500:0;KF120901010001:50" << "" << "300" << "yh" << "qk" << choose;
        // A receipt for one sale can also draw on the advance, so yfk joins the choices that an
        // automatic receipt offers.
        QTest::newRow("one sale, no choice") << "XS120910010001:500:0" << "XS120910010001" << "300" << ""
                                             << "yfk,yh,qk" << choose;
        QTest::newRow("negative") << "XS120910010001:500:0" << "" << "-5" << "qk" << ""
                                  << CustomerReceiptService::NegativeMessage;
        // 600 is more than the 500 owed, so there is no shortfall to choose for and the missing
        // handler is the only reason to refuse.
        QTest::newRow("no handler") << "XS120910010001:500:0" << "" << "600" << "" << ""
                                    << CustomerReceiptService::NoHandlerMessage;
    }
    void choicesAndRefusals()
    {
        QFETCH(QString, open);
        QFETCH(QString, sale);
        QFETCH(QString, amount);
        QFETCH(QString, mode);
        QFETCH(QString, choices);
        QFETCH(QString, error);
        seedOpen(open, "500");
        // The log is among the tables, so a refused receipt must not leave even a log entry.
        const QStringList tables{"jxc_lsxsd", "jxc_khfk", "jxc_fkmx", "jxc_xjyh", "jxc_yhzh", "jxc_khxx", "jxc_log"};
        QMap<QString, QStringList> before;
        // The copy is taken after seeding, so the later comparison shows only what the refused
        // receipt changed.
        for (const QString &t : tables)
            before[t] = dump(t);
        CustomerReceiptService::Receipt r = customerreceiptReceipt(sale, amount, mode);
        // The handler is cleared by matching the row's tag, so renaming that row without changing
        // this text would let the receipt through and fail the test.
        if (QByteArray(QTest::currentDataTag()) == "no handler")
            r.handlerSn.clear();
        const auto res = customerreceiptReceive(r);
        QVERIFY(!res.ok);
        QCOMPARE(res.error, error);
        QCOMPARE(res.choices.join(','), choices);
        for (const QString &t : tables)
            QVERIFY2(dump(t) == before[t], qPrintable(t));
    }

    // The sale's note names what this receipt put on it; the log names the voucher.
    void notesAndLog()
    {
        seedOpen("XS120910010001:500:0", "500");
        QVERIFY(customerreceiptReceive(customerreceiptReceipt("XS120910010001", "800", "")).ok);
        // The sale's note is extended, not replaced, and states the 500 that went to the sale
        // under the receipt's date. The log below states the whole 800 received.
        QCOMPARE(scalar("select ls_note from jxc_lsxsd"), QString("原备注2012-10-08:KF121008010001收款500元"));
        QCOMPARE(scalar("select log_note from jxc_log order by id desc limit 1"),
                 QString("客户付款单KF121008010001，付款金额：800元"));
    }

    // A failure at any statement leaves the account set as it was.
    void failureAtEachStatement_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("mode");
        // These two modes write more than the plain receipt does, a second voucher or a write-off.
        // With the one combination skipped below, they give 15 rows: 7 for yfk and 8 for yh.
        for (const char *mode : {"yfk", "yh"}) {
            for (auto [table, event] : {std::pair{"jxc_khxx", "update"}, std::pair{"jxc_xjyh", "insert"},
                                        std::pair{"jxc_yhzh", "update"}, std::pair{"jxc_lsxsd", "update"},
                                        std::pair{"jxc_fkmx", "insert"}, std::pair{"jxc_khfk", "insert"},
                                        std::pair{"jxc_tempyyfx", "insert"}, std::pair{"jxc_log", "insert"}}) {
                const bool dayFigure = QByteArray(table) == "jxc_tempyyfx";
                if (dayFigure && QByteArray(mode) == "yfk")
                    continue; // only an automatic write-off moves it
                // The day figure row leaves the sale empty to make the receipt automatic; the
                // others name the sale, so that the statements of a one-sale receipt are reached.
                QTest::addRow("%s %s %s", mode, event, table)
                    << table << event << (dayFigure ? "" : "XS120910010001") << mode;
            }
        }
    }
    void failureAtEachStatement()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        QFETCH(QString, sale);
        QFETCH(QString, mode);
        // 500 owed against 300 received leaves a shortfall of 200, without which neither mode
        // would come into play and its statements would not run.
        seedOpen("XS120910010001:500:0", "500");
        expectFailureLeavesNothing(table, event,
                                   {"jxc_lsxsd", "jxc_khfk", "jxc_fkmx", "jxc_xjyh", "jxc_yhzh", "jxc_khxx",
                                    "jxc_tempyyfx", "jxc_log"},
                                   [&] { return customerreceiptReceive(customerreceiptReceipt(sale, "300", mode)); });
    }
};

QILAN_TEST_GUILESS_MAIN(TestCustomerReceipt)
#include "tst_customerreceipt.moc"
#include "core/datamodule.h"
