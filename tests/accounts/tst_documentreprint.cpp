/*
 * Checks the printed copies of saved business documents against known values, kind by kind and
 * road by road. A test passes a document number to DocumentPrint, then compares the template name,
 * variables and goods lines it gets back, or the finished report and its HTML. Several tests first
 * change rows through SQL and ask for the copy again, so they also show that a copy follows what
 * is stored. The tests share nothing but the seeded account set, which is rebuilt around each run,
 * so they may run in any order.
 */
#include "businessfixture.h"
#include "testmain.h"
#include "testsupport.h"

#include "accounts/documentprint.h"
#include "accounts/ui/documentview.h"
#include "core/settings.h"
#include "core/params.h"
#include "core/textutil.h"
#include "platform/clock.h"
#include "purchasing/purchasequery.h"
#include "purchasing/ui/cgjhprint.h"
#include "sales/ui/counterreceipt.h"
#include "ui/printfake.h"
#include "ui/report.h"

#include <QtTest>

using namespace BusinessFixture;
using Vars = QMap<QString, QString>;

// Owns the temporary account set through m_set. Qt Test calls init() and cleanup() around each
// test function and around each row of a data table, so an update or delete made by one run does
// not reach the next.
class tst_DocumentReprint : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

    // Expected capitals come from amountInCapitals itself. A comparison against this helper
    // therefore pins which amount is printed, not how the capitals are worded.
    static QString capitals(const char *amount) { return amountInCapitals(QString::fromLatin1(amount)); }

private slots:
    // Builds the set before anything is read. The document seed runs after the business seed, and
    // both report success as an empty string, so a failure shows its text in the comparison. When
    // a check fails here, Qt Test skips the test body.
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        QCOMPARE(seedSalesBusiness(), QString());
        QCOMPARE(seedNineDocuments(), QString());
    }
    void cleanup() { m_set.reset(); }

    // What each kind prints: the template, the variables it must carry with
    // their values, and those it must not have at all.
    void variablesPerKind_data()
    {
        // The "expected" map need not be complete: a variable that is in neither "expected" nor
        // "absent" goes unchecked by the row. "lines" counts the goods lines, which is 0 for the
        // two vouchers.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<Vars>("expected");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<int>("lines");

        // Listed as absent for the transfer, loss and overflow rows, whose copies must not carry
        // this variable at all.
        const QString co = QStringLiteral("comName");
        QTest::newRow("XS") << Sale << "spxs"
                            << Vars{{"jhDate", "2024-05-04"},
                                    {"Note", "客户说\"加急\" & <快>"},
                                    {"uName", "李销售"},
                                    {"hybh", "8001"},
                                    {"hyname", "王批发"},
                                    // A copy states no member figures of today.
                                    {"hyjf", ""},
                                    {"hytele", "13800000001"},
                                    {"hyteleLine", "联系电话：13800000001"},
                                    {"hyzhje", ""},
                                    {"yf", capitals("118.00")},
                                    {"sf", capitals("118.00")},
                                    {"djh", Sale}}
                            << QStringList{"khName", "fen"} << 2;
        // The amounts are expected positive. Here yfje carries the ￥ sign inside the variable,
        // while the purchase return below expects its yfje as a bare "300.00".
        QTest::newRow("XT positive") << CustomerReturn << "xsth"
                                     << Vars{{"jhDate", "2024-05-05"}, {"hyname", "王批发"}, {"hybh", "8001"},
                                             {"hytele", "13800000001"}, {"yfje", "￥120.00"}, {"yf", capitals("120.00")},
                                             {"sf", capitals("120.00")}, {"Note", "退回"}}
                                     << QStringList{"khName"} << 1;
        // 1234.50 is spread over digit boxes from the right: fen 0, jiao 5, yuan 4, then 3 and 2
        // (not listed here), qian 1. The ￥ sign takes the box just above the highest digit, here
        // wan, and the boxes beyond it stay empty.
        QTest::newRow("KF") << CustomerVoucher << "khsk"
                            << Vars{{"bTitle", "{short}收款单"}, {"djh", CustomerVoucher}, {"khName", "顺达汽修"},
                                    {"khTele", "0710-55"}, {"khAddress", "襄阳长虹路8号"}, {"fkfs", "银行转账"},
                                    {"pnote", "修理费"}, {"uname", "李销售"}, {"aname", "admin"},
                                    {"sf", capitals("1234.50")}, {"fen", "0"}, {"jiao", "5"}, {"yuan", "4"},
                                    {"qian", "1"}, {"wan", "￥"}, {"shiwan", ""}}
                            << QStringList{"ckName", "yf"} << 0;
        // The amount due and the amount paid differ on purpose, 160.00 against 100.00, so a copy
        // that mixed up yf and sf would fail.
        QTest::newRow("CJ") << BusinessFixture::Receipt << "cgjh"
                            << Vars{{"jhDate", "2024-05-01"}, {"Note", "首批进货"}, {"ghsName", "东风配件"}, {"ghsLxr", "周经理"},
                                    {"yf", capitals("160.00")}, {"sf", capitals("100.00")}}
                            << QStringList{"hybh"} << 1;
        QTest::newRow("CT positive") << BusinessFixture::PurchaseReturn << "cgth"
                                     << Vars{{"jhDate", "2024-05-02"}, {"ghsName", "东风配件"}, {"yf", capitals("300.00")},
                                             {"sf", capitals("300.00")}, {"yfje", "300.00"}}
                                     << QStringList{"hybh"} << 1;
        // 80000.00 puts the 8 in wan, so ￥ moves up to shiwan and baiwan is empty. The zeros below
        // the 8 are printed as digits, not left blank.
        QTest::newRow("GF") << SupplierVoucher << "ghsfukuan"
                            << Vars{{"bTitle", "{short}付款单"}, {"ghsName", "东风配件"}, {"fkfs", "现金"},
                                    {"sf", capitals("80000.00")}, {"yuan", "0"}, {"qian", "0"}, {"wan", "8"},
                                    {"shiwan", "￥"}, {"baiwan", ""}}
                            << QStringList{"ckName"} << 0;
        QTest::newRow("DB") << Transfer << "kcdbd"
                            << Vars{{"jhDate", "2024-05-07"}, {"ckIn", "二号仓库"}, {"uName", "李销售"},
                                    {"yf", capitals("60.00")}, {"gl_djh", Transfer}}
                            << QStringList{co, "sf"} << 1;
        // Loss and overflow share the template bsby, so the title variable is what tells the two
        // apart on paper.
        QTest::newRow("BS") << Loss << "bsby"
                            << Vars{{"title", "商品报损单"}, {"jhDate", "2024-05-08"}, {"aName", "admin"}, {"dNote", "搬运损坏"},
                                    {"gl_djh", Loss}}
                            << QStringList{co, "yf"} << 1;
        QTest::newRow("BY") << Overflow << "bsby"
                            << Vars{{"title", "商品报溢单"}, {"jhDate", "2024-05-09"}, {"dNote", "盘盈"}}
                            << QStringList{co, "yf"} << 1;
    }
    // Runs once per row above, each time on a freshly seeded set.
    void variablesPerKind()
    {
        QFETCH(QString, number);
        QFETCH(QString, templateName);
        QFETCH(Vars, expected);
        QFETCH(QStringList, absent);
        QFETCH(int, lines);
        const DocumentPrint::Content c = DocumentPrint::reprint(number);
        QCOMPARE(c.templateName, templateName);
        // The template can also be asked for by number alone, without building the content. Both
        // ways must agree.
        QCOMPARE(DocumentPrint::reprintTemplate(number), templateName);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            // The table is filled before init() runs, when this class holds no account set. The
            // company's short name is therefore written there as {short} and filled in here, from
            // the settings in force during the test.
            const QString want = QString(it.value()).replace(QStringLiteral("{short}"), currentSettings().company.shortName);
            QVERIFY2(c.variables.value(it.key()) == want,
                     qPrintable(it.key() + ": " + c.variables.value(it.key()) + " != " + want));
        }
        // value() gives an empty string for a missing key as well as for a blank one, so absence
        // has to be tested with contains().
        for (const QString &name : absent)
            QVERIFY2(!c.variables.contains(name), qPrintable(name));
        QCOMPARE(c.lines.size(), lines);
        // Where a copy names a warehouse, the name must match the one stored for code 100001, read
        // straight from the table and not written out here.
        if (c.variables.contains(QStringLiteral("ckName")))
            QCOMPARE(c.variables.value(QStringLiteral("ckName")), scalar("select ck_name from jxc_ckxx where ck_sn='100001'"));
        // The company name must equal the one other reports use. The two vouchers are left out of
        // this check, as are the transfer and the loss and overflow template, whose rows demand
        // that the variable is absent.
        if (templateName != QLatin1String("khsk") && templateName != QLatin1String("ghsfukuan")
            && templateName != QLatin1String("kcdbd") && templateName != QLatin1String("bsby"))
            QCOMPARE(c.variables.value(QStringLiteral("comName")), companyReportVariables().value(QStringLiteral("comName")));
    }

    // Every road that prints a saved document states the same amounts: the
    // document query and the stock ledger (reprint), the accounts windows
    // (view), and the sale's copy from the sales query, the receipt's print
    // from its own window.
    void everyRoadPrintsTheSameAmounts()
    {
        // 118 due: 78 in money, 40 from the member's stored value.
        dm().execSql("update jxc_lsxsd set pos_xj=78,pos_czk=40 where gl_djh=?", {Sale});
        // Print jobs are recorded while the guard is in scope, so the reports can be inspected
        // here.
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        // The order of these two calls matters: job 0 is the document query's copy and job 1 the
        // accounts' copy.
        QVERIFY(DocumentPrint::viewReprint(nullptr, Sale));
        QVERIFY(DocumentPrint::view(nullptr, Sale));
        const std::optional<Report> copy = CounterReceipt::historyReport(Sale);
        QVERIFY(copy);
        QList<Report> sales = {fake.jobs.at(0).report, fake.jobs.at(1).report, *copy};
        // sfje is the money alone, 78.00, and the card's 40.00 stands apart in czkje. 78 + 40
        // covers the 118 due, so qkje must be ￥0.00; taking sfje alone as the payment would leave
        // 40 owing.
        const Vars sale = {{"yfje", "￥118.00"},    {"sfje", "￥78.00"},       {"qkje", "￥0.00"},
                           {"yf", capitals("118.00")}, {"sf", capitals("78.00")}, {"qk", "零元整"},
                           {"czkCaption", "储值卡付款："}, {"czkje", "￥40.00"},  {"czk", capitals("40.00")}};
        for (const Report &r : sales) {
            for (auto it = sale.cbegin(); it != sale.cend(); ++it)
                QVERIFY2(r.variable(it.key()) == it.value(), qPrintable(it.key() + ": " + r.variable(it.key())));
            // The stored-value part is printed from a dataset of its own, which must hold exactly
            // one row when the card paid something.
            QCOMPARE(r.dataset(QStringLiteral("storedpart")).rows.size(), 1);
            QVERIFY(r.html().contains(QStringLiteral("尚欠金额：￥0.00")));
        }

        // The receipt: 160 due, 100 paid.
        fake.jobs.clear();
        // The recorded jobs were cleared just above, so positions 0 and 1 now mean the receipt's
        // two copies.
        QVERIFY(DocumentPrint::viewReprint(nullptr, BusinessFixture::Receipt));
        QVERIFY(DocumentPrint::view(nullptr, BusinessFixture::Receipt));
        // The window's print gets its amounts as plain text, "160" and "100", and must still show
        // two decimals like the copies built from stored rows.
        CgjhPrint::Values w;
        w.number = BusinessFixture::Receipt;
        w.payable = QStringLiteral("160");
        w.paid = QStringLiteral("100");
        QList<Report> receipts = {fake.jobs.at(0).report, fake.jobs.at(1).report, CgjhPrint::receiptReport(w)};
        const Vars receipt = {{"yfje", "160.00"}, {"sfje", "100.00"}, {"yf", capitals("160.00")}, {"sf", capitals("100.00")}};
        // Reads the purchase query's variables directly, so a wrong amount can be traced to the
        // query or to the print built on it.
        const Vars stored = PurchaseQuery::documentVariables(PurchaseQuery::Kind::Receipts, BusinessFixture::Receipt);
        for (auto it = receipt.cbegin(); it != receipt.cend(); ++it) {
            QCOMPARE(stored.value(it.key()), it.value());
            for (const Report &r : receipts)
                QVERIFY2(r.variable(it.key()) == it.value(), qPrintable(r.name() + " " + it.key() + ": " + r.variable(it.key())));
        }
        for (const Report &r : receipts)
            QVERIFY(r.html().contains(QStringLiteral("应付金额：￥160.00")));
    }

    void linesOfTheKinds()
    {
        // The gift line (rate 0) is left off the sale; the others carry their
        // discounted price.
        DocumentPrint::Content sale = DocumentPrint::reprint(Sale);
        // Lines are plain lists of values, and lineFields gives the position of each column.
        // indexOf returns -1 for a missing field, so both positions are checked before they are
        // used.
        const int sj = sale.lineFields.indexOf(QStringLiteral("sj"));
        const int gsn = sale.lineFields.indexOf(QStringLiteral("g_sn"));
        QVERIFY(sj >= 0 && gsn >= 0);
        QCOMPARE(sale.lines.at(0).at(gsn), QStringLiteral("30000001"));
        QCOMPARE(sale.lines.at(1).at(gsn), QStringLiteral("30000002"));
        // Going through Money and toFixed(2) compares the amount and not its spelling: "15" and
        // "15.00" both pass.
        QCOMPARE(Money::fromString(sale.lines.at(0).at(sj)).toFixed(2), QStringLiteral("15.00"));

        // Every line given away: the header alone, its amounts still in capitals.
        dm().execSql("update jxc_lsxssp set ls_dzl=0 where gl_djh=?", {Sale});
        // A second reprint is needed because the first Content holds the values read before the
        // update.
        sale = DocumentPrint::reprint(Sale);
        QVERIFY(sale.lines.isEmpty());
        QCOMPARE(sale.variables.value(QStringLiteral("sf")), capitals("118.00"));

        // A customer return's lines carry the price after the rate, which
        // its template prints beside the list price.
        dm().execSql("update jxc_xsthsp set th_dzl=0.9 where gl_djh=?", {CustomerReturn});
        const DocumentPrint::Content xt = DocumentPrint::reprint(CustomerReturn);
        const int xtSj = xt.lineFields.indexOf(QStringLiteral("sj"));
        QVERIFY(xtSj >= 0);
        // With the rate at 0.9, 54.00 is the price after the rate: 60.00 × 0.9.
        QCOMPARE(Money::fromString(xt.lines.at(0).at(xtSj)).toFixed(2), QStringLiteral("54.00"));

        // The transfer values its lines at the retail price.
        const DocumentPrint::Content db = DocumentPrint::reprint(Transfer);
        QCOMPARE(Money::fromString(db.lines.at(0).at(db.lineFields.indexOf(QStringLiteral("zje")))).toFixed(2),
                 QStringLiteral("60.00"));
    }

    void unknownOrVanished()
    {
        // An unknown prefix and an empty number both give empty content, with no template to
        // print.
        QVERIFY(DocumentPrint::reprint(QStringLiteral("ZZ240501010001")).isEmpty());
        QVERIFY(DocumentPrint::reprint(QString()).isEmpty());
        QVERIFY(DocumentPrint::reprintTemplate(QStringLiteral("ZZ1")).isEmpty());
        // A sale whose member is gone prints with empty member fields.
        dm().execSql("delete from jxc_hyxx where hy_sn=?", {WholesaleMember});
        // The sale itself still exists, so losing the member may blank the member's fields but not
        // the handler's name.
        const DocumentPrint::Content c = DocumentPrint::reprint(Sale);
        QCOMPARE(c.variables.value(QStringLiteral("hyname")), QString());
        QCOMPARE(c.variables.value(QStringLiteral("uName")), QStringLiteral("李销售"));
        // A loss whose header is gone still gives its template with empty fields.
        dm().execSql("delete from jxc_bsd where gl_djh=?", {Loss});
        const DocumentPrint::Content bs = DocumentPrint::reprint(Loss);
        QCOMPARE(bs.templateName, QStringLiteral("bsby"));
        QCOMPARE(bs.variables.value(QStringLiteral("jhDate")), QString());
        // A vanished sale or receipt voucher: the query still gives its
        // template with blank fields, the accounts print refuses it.
        dm().execSql("delete from jxc_lsxsd where gl_djh=?", {Sale});
        dm().execSql("delete from jxc_khfk where kf_sn=?", {CustomerVoucher});
        // Pairs each vanished document with one field its template expects, so both kinds run
        // through the same checks.
        const QList<QPair<QString, QString>> blank = {{Sale, QStringLiteral("ckName")},
                                                      {CustomerVoucher, QStringLiteral("khName")}};
        for (const auto &[number, field] : blank) {
            const DocumentPrint::Content gone = DocumentPrint::reprint(number);
            QCOMPARE(gone.templateName, DocumentPrint::reprintTemplate(number));
            // The key must be present and its value empty. The comparison below would also pass
            // for a missing key, so contains() is what proves the blank field is there.
            QVERIFY(gone.variables.contains(field));
            QCOMPARE(gone.variables.value(field), QString());
            QVERIFY(DocumentPrint::content(number).isEmpty());
        }
    }

    // A split and a bundle print their header goods with the header's own
    // value and their lines with each line's warehouse; a handler who is
    // gone leaves his name empty, a vanished bundle its fields.
    void splitAndBundle()
    {
        // Handler 999999 is the one who is gone, hence the empty uName. No total is stored in the
        // header, so cfZje has to be worked out: 2.5 × 3 = 7.50.
        dm().execSql("insert into jxc_cfd (gl_djh,ck_sn,cf_cfrq,g_sn,cf_cbj,cf_sl,u_sn,a_name,cf_note) "
                     "values ('CF240510010001','100001','2024-05-10','30000001',2.5,3,'999999','admin','拆开')");
        // The two lines come from different warehouses, and the first is not the header's 100001.
        // Printing the header's warehouse on every line would fail the ck_name check below.
        dm().execSql("insert into jxc_cfsp (gl_djh,g_sn,cf_dj,cf_sl,cf_zje,ck_sn,a_name) values "
                     "('CF240510010001','30000002',1.25,4,5,'100002','admin'),"
                     "('CF240510010001','30000003',1.25,2,2.5,'100001','admin')");
        const DocumentPrint::Content cf = DocumentPrint::reprint(QStringLiteral("CF240510010001"));
        QCOMPARE(cf.templateName, QStringLiteral("cfd"));
        const Vars want{{"gl_djh", "CF240510010001"}, {"jhDate", "2024-05-10"}, {"gSn", "30000001"}, {"cfCbj", "2.50"},
                        {"cfSl", "3"}, {"cfZje", "7.50"}, {"cfNote", "拆开"}, {"aName", "admin"}, {"uName", ""}};
        for (auto it = want.cbegin(); it != want.cend(); ++it)
            QVERIFY2(cf.variables.value(it.key()) == it.value(), qPrintable(it.key() + ": " + cf.variables.value(it.key())));
        QVERIFY(!cf.variables.value(QStringLiteral("gName")).isEmpty());
        QCOMPARE(cf.lines.size(), 2);
        QCOMPARE(cf.lines.at(0).at(cf.lineFields.indexOf(QStringLiteral("ck_name"))), QStringLiteral("二号仓库"));

        // No bundle is inserted under this number. The template follows from the number alone, and
        // the copy has blank fields and no lines.
        const DocumentPrint::Content kb = DocumentPrint::reprint(QStringLiteral("KB240510019999"));
        QCOMPARE(kb.templateName, QStringLiteral("kbd"));
        QVERIFY(kb.variables.contains(QStringLiteral("gName")));
        QCOMPARE(kb.variables.value(QStringLiteral("gName")), QString());
        QVERIFY(kb.lines.isEmpty());
    }

    // One print per document: the accounts' road gives what the query's
    // does for every kind they share; an unknown kind gives nothing.
    void oneCopyOnEveryRoad()
    {
        // A braced list in a range-for needs one element type, so the two purchase numbers are
        // converted to QString explicitly.
        for (const QString &number : {Sale, CustomerReturn, CustomerVoucher, QString(BusinessFixture::Receipt),
                                      QString(BusinessFixture::PurchaseReturn), SupplierVoucher}) {
            const DocumentPrint::Content query = DocumentPrint::reprint(number);
            const DocumentPrint::Content accounts = DocumentPrint::content(number);
            QCOMPARE(accounts.templateName, query.templateName);
            // Whole maps are compared, so a variable added to or dropped from one road alone fails
            // here.
            QCOMPARE(accounts.variables, query.variables);
            QCOMPARE(accounts.lines, query.lines);
            QCOMPARE(accounts.sections, query.sections);
        }
        // A transfer can be reprinted from the document query but is not a kind the accounts' road
        // prints.
        QVERIFY(DocumentPrint::content(Transfer).isEmpty());
        QVERIFY(DocumentPrint::reprint(QStringLiteral("ZZ240501010001")).isEmpty());
    }

    // Digit boxes and capitals of a voucher amount. The sign is never put in
    // a box: the capitals carry it as "负".
    void voucherAmounts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("boxes"); // fen, jiao, yuan ... shiyi
        // Below one yuan there is no whole digit to show: yuan and everything above stay empty,
        // and no ￥ is printed.
        QTest::newRow("0.50") << "0.50" << QStringList{"0", "5", "", "", "", "", "", "", "", "", "", ""};
        QTest::newRow("1234.50") << "1234.50" << QStringList{"0", "5", "4", "3", "2", "1", "￥", "", "", "", "", ""};
        QTest::newRow("80000") << "80000.00" << QStringList{"0", "0", "0", "0", "0", "0", "8", "￥", "", "", "", ""};
        // Boxes are filled as for 12.50, with ￥ in the fifth box, where a minus sign might
        // otherwise be expected.
        QTest::newRow("-12.50") << "-12.50" << QStringList{"0", "5", "2", "1", "￥", "", "", "", "", "", "", ""};
        // Ten whole digits and two decimals fill all twelve boxes, so no box is left for ￥.
        QTest::newRow("ten digits") << "1234567890.12"
                                    << QStringList{"2", "1", "0", "9", "8", "7", "6", "5", "4", "3", "2", "1"};
    }
    void voucherAmounts()
    {
        QFETCH(QString, amount);
        QFETCH(QStringList, boxes);
        // Must keep the order of the "boxes" column, lowest unit first, since names and values are
        // matched by index.
        static const QStringList cells = {"fen", "jiao", "yuan", "shi", "bai", "qian",
                                          "wan", "shiwan", "baiwan", "qianwan", "yi", "shiyi"};
        // Changes the amount of the seeded voucher in place, so the row's value passes through the
        // same stored field and reprint as a real one.
        dm().execSql("update jxc_khfk set kf_je=? where kf_sn=?", {Money::fromString(amount).toVariant(), CustomerVoucher});
        const DocumentPrint::Content c = DocumentPrint::reprint(CustomerVoucher);
        for (int i = 0; i < cells.size(); ++i)
            QVERIFY2(c.variables.value(cells.at(i)) == boxes.at(i), qPrintable(cells.at(i)));
        QCOMPARE(c.variables.value(QStringLiteral("sf")), amountInCapitals(amount));
        // Compares two truth values, so it fails both when a negative amount lacks the sign word
        // and when a positive one has it.
        QCOMPARE(c.variables.value(QStringLiteral("sf")).startsWith(QStringLiteral("负")), amount.startsWith('-'));
    }

    // A remark with quotes and markup prints as typed (it once broke the
    // print); the customer voucher has a template of its own. A voucher's
    // copy is dated the voucher's own day, whenever it is printed.
    void printsPlainText()
    {
        const Report r = DocumentPrint::report(DocumentPrint::reprint(Sale));
        const QString html = r.html();
        // A double quote may stand in HTML text either escaped or as it is, so both spellings are
        // accepted. The ampersand and angle brackets must be escaped in either case.
        QVERIFY(html.contains(QStringLiteral("客户说&quot;加急&quot; &amp; &lt;快&gt;"))
                || html.contains(QStringLiteral("客户说\"加急\" &amp; &lt;快&gt;")));
        QVERIFY(html.contains(QStringLiteral("王批发")));
        QVERIFY(html.contains(QStringLiteral("机油滤芯")));
        QVERIFY(!html.contains(QStringLiteral("雨刮器")));

        // The day is later than both vouchers, 2024-05-06 and 2024-05-03. A copy that took its
        // date from the clock would show 2024-06-01 and fail.
        Clock::freezeAt(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
        for (const QString &number : {CustomerVoucher, SupplierVoucher}) {
            const QString html = DocumentPrint::report(DocumentPrint::reprint(number)).html();
            QVERIFY(html.contains(number == CustomerVoucher ? QStringLiteral("开票日期：2024-05-06")
                                                            : QStringLiteral("开票日期：2024-05-03")));
            QVERIFY(html.contains(number == CustomerVoucher ? QStringLiteral("顺达汽修") : QStringLiteral("东风配件")));
        }
        // The frozen clock is not part of the account set that cleanup() drops, so it has to be
        // released here or later tests would still see the frozen day.
        Clock::setSource({});
    }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a source
// file and not in a header.
QILAN_TEST_MAIN(tst_DocumentReprint)
#include "tst_documentreprint.moc"
#include "core/datamodule.h"
