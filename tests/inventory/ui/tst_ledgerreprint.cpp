/*
 * Saves one document of each kind the ledger can reprint and checks that a report can be rebuilt
 * from its number alone. Before each test the postings run and the remaining documents are
 * inserted as rows, so header and line values are known exactly. Some tests ask LedgerReprint for
 * a Report and inspect its template, lines and variables; others swap in a recording print service
 * and look at the jobs that reach it. The sale and its return get their numbers while posting, so
 * the tables name them by placeholders that are resolved when a row runs.
 */
#include "memberworld.h"
#include "testmain.h"
#include "core/textutil.h"
#include "documents/ui/programcontext.h"
#include "inventory/ui/kccxmx.h"
#include "accounts/documentprint.h"
#include "accounts/ui/documentview.h"
#include "inventory/ui/ledgerreprint.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "ui/report.h"
#include "widgethelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

using namespace salesfixture;

// Reprinting any document from its number: the kind's own template, its
// lines and the variables read back from the saved header.
class TestLedgerReprint : public SalesFixture {
    Q_OBJECT

    QString m_sale, m_return;

    // Order matters: the return is built from the posted sale's number, and the extra sale line is
    // added only after that return, so the return covers the sold line alone. A failed QVERIFY2
    // leaves only this helper, which is enough because init() does nothing after it.
    void postDocuments()
    {
        const Purchasing::PostingResult r = Purchasing::postReceipt(receipt({line("10000001", "5", "10")}, "0"));
        QVERIFY2(r.ok, qPrintable(r.error));
        // Header amounts are saved as -10, while the line below holds 2 × 5 = 10. The print is
        // expected to show 10 without its sign.
        dm().execSql("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,u_sn,th_thrq,th_yfje,th_sfje,a_name,th_note) "
                     "values ('CT240315010001','100002','100001','100002','2024-03-15',-10,-10,'admin','退回')");
        dm().execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) "
                     "values ('CT240315010001','10000001',5,2,10,'admin')");
        const Sales::SaleResult sr = Sales::postSale(sale({saleLine("10000001", "9", "3")}, "27"), programPostingContext());
        QVERIFY2(sr.ok, qPrintable(sr.error));
        m_sale = sr.number;
        const Sales::SalesReturnResult rr = Sales::postSalesReturn(wholeReturnOf(sr.number), programPostingContext());
        QVERIFY2(rr.ok, qPrintable(rr.error));
        m_return = rr.number;
        // A line at rate 0 stays off the sale's print.
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl) values (?,'10000002',50,1,0,0)",
                     {m_sale});
        // The transfer line below stores a quantity but no price, so its printed total rests on
        // this one: 2 × 12 = 24.00.
        dm().execSql("update jxc_goods set g_sj=12 where g_sn='10000001'");
        dm().execSql("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,u_sn,db_note,a_name) "
                     "values ('DB240315010001','100001','100002','2024-03-15','100002','','admin')");
        dm().execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,a_name) values ('DB240315010001','10000001',2,'admin')");
        dm().execSql("insert into jxc_bsd (gl_djh,ck_sn,bs_bsrq,u_sn,bs_note,a_name) "
                     "values ('BS240315010001','100001','2024-03-15','100002','破损','admin')");
        dm().execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,a_name) "
                     "values ('BS240315010001','10000001',1,5,5,'admin')");
        dm().execSql("insert into jxc_byd (gl_djh,ck_sn,by_byrq,u_sn,by_note,a_name) "
                     "values ('BY240315010001','100001','2024-03-15','100002','盘盈','admin')");
        dm().execSql("insert into jxc_bysp (gl_djh,g_sn,by_sl,by_dj,by_zje,a_name) "
                     "values ('BY240315010001','10000001',1,5,5,'admin')");
        // The header takes 3 of goods 10000001 at 2.5, which is 7.5. The line gives 6 of goods
        // 10000002 at 1.25, also 7.5, so both sides of the split agree.
        dm().execSql("insert into jxc_cfd (gl_djh,ck_sn,cf_cfrq,g_sn,cf_cbj,cf_sl,u_sn,a_name,cf_note) "
                     "values ('CF240315010001','100001','2024-03-15','10000001',2.5,3,'100002','admin','拆开')");
        dm().execSql("insert into jxc_cfsp (gl_djh,g_sn,cf_dj,cf_sl,cf_zje,ck_sn,a_name) "
                     "values ('CF240315010001','10000002',1.25,6,7.5,'100001','admin')");
        // Here the header names the bundle, goods 10000003 at 4, and the line names what went into
        // it: 2 × 2 = 4.
        dm().execSql("insert into jxc_kbd (gl_djh,ck_sn,kb_kbrq,g_sn,kb_cbj,kb_sl,u_sn,a_name,kb_note) "
                     "values ('KB240315010001','100001','2024-03-15','10000003',4,1,'100002','admin','')");
        dm().execSql("insert into jxc_kbsp (gl_djh,g_sn,kb_dj,kb_sl,kb_zje,ck_sn,a_name) "
                     "values ('KB240315010001','10000001',2,2,4,'100001','admin')");
    }

    // The numbers the postings gave the sale and its return, for the table rows naming them.
    QString posted(const QString &number) const
    {
        // Qt Test builds the data tables before init() runs, so a table cannot hold a number that
        // a posting hands out. Anything other than the two placeholders passes through unchanged.
        return number == "SALE" ? m_sale : number == "RETURN" ? m_return : number;
    }

private slots:
    void init()
    {
        openSales();
        postDocuments();
    }
    void cleanup() { closeSales(); }

    // Each row gives a number, the template expected for its kind, the size of the dataset and a
    // choice of variables. Variables not listed are still checked for a minus word by the test.
    void variablesPerKind_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("variables"); // name=value pairs
        // The amount is the receipt's 5 × 10 = 50, written out in words.
        QTest::newRow("receipt") << "CJ240315010001" << "cgjh" << 1
                                 << QStringList{"ghsName=华东配件", "uName=张采购", "ckName=主仓库",
                                                "yf=" + amountInCapitals("50")};
        QTest::newRow("purchase return") << "CT240315010001" << "cgth" << 1
                                         << QStringList{"ghsName=华东配件", "Note=退回", "sf=" + amountInCapitals("10")};
        // Two lines are saved under this number, but one is expected: the line at rate 0 must not
        // reach the dataset.
        QTest::newRow("sale") << "SALE" << "spxs" << 1
                              << QStringList{"hyname=王会员", "uName=张采购", "yf=" + amountInCapitals("27"),
                                             "sf=" + amountInCapitals("27.00")};
        // Stored negative, printed as what was refunded.
        QTest::newRow("customer return") << "RETURN" << "xsth" << 1
                                         << QStringList{"hyname=王会员", "yf=" + amountInCapitals("27"),
                                                        "sf=" + amountInCapitals("27.00")};
        // A transfer names two warehouses, so it is checked on ckOut and ckIn instead of ckName.
        QTest::newRow("transfer") << "DB240315010001" << "kcdbd" << 1
                                  << QStringList{"ckOut=主仓库", "ckIn=二号仓库", "uName=张采购",
                                                 "yf=" + amountInCapitals("24.00")};
        // Loss and overflow share the template bsby; the title variable is what tells the two
        // prints apart.
        QTest::newRow("loss") << "BS240315010001" << "bsby" << 1
                              << QStringList{"title=商品报损单", "dNote=破损", "aName=admin"};
        QTest::newRow("overflow") << "BY240315010001" << "bsby" << 1
                                  << QStringList{"title=商品报溢单", "dNote=盘盈"};
        // The total is quantity times cost, 3 × 2.50 = 7.50. The goods name belongs to the
        // header's goods, the one being split, and not to the goods on the line.
        QTest::newRow("split") << "CF240315010001" << "cfd" << 1
                               << QStringList{"cfZje=7.50", "cfSl=3", "cfCbj=2.50", "gName=机油滤芯", "cfNote=拆开"};
        QTest::newRow("bundle") << "KB240315010001" << "kbd" << 1
                                << QStringList{"gName=雨刮器", "cfZje=4.00", "uName=张采购"};
    }

    void variablesPerKind()
    {
        QFETCH(QString, number);
        QFETCH(QString, templateName);
        QFETCH(int, lines);
        QFETCH(QStringList, variables);
        Report r;
        QVERIFY(LedgerReprint::report(posted(number), &r));
        QCOMPARE(r.name(), templateName);
        // A missing template is reported through this message, so it is also used as the failure
        // text.
        QVERIFY2(r.missingTemplateMessage().isEmpty(), qPrintable(r.missingTemplateMessage()));
        QCOMPARE(r.dataset().rows.size(), lines);
        for (const QString &pair : variables) {
            // The pair is cut at the first "=" only, so a value may itself contain that character:
            // "cfZje=7.50" gives "cfZje" and "7.50".
            const QString name = pair.section('=', 0, 0);
            QCOMPARE(r.variable(name), pair.section('=', 1));
        }
        // 负 is the word for minus. Both returns are saved with negative amounts, so a sign that
        // slipped through would show up in the amounts in words.
        for (const QString &v : r.variableNames())
            QVERIFY2(!r.variable(v).contains(QStringLiteral("负")), qPrintable(v));
    }

    // The ledger prints the document as every window does: its own header,
    // whatever the ledger line shows.
    void ledgerPrintsTheDocumentsOwnCopy_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("receipt") << "CJ240315010001";
        QTest::newRow("purchase return") << "CT240315010001";
        QTest::newRow("sale") << "SALE";
        QTest::newRow("customer return") << "RETURN";
        QTest::newRow("transfer") << "DB240315010001";
        QTest::newRow("loss") << "BS240315010001";
        QTest::newRow("split") << "CF240315010001";
    }

    // Builds the report twice, once through the ledger and once through DocumentPrint, and wants
    // identical HTML. The three variables are compared as well, so a difference in them is caught
    // even where a template does not show them.
    void ledgerPrintsTheDocumentsOwnCopy()
    {
        QFETCH(QString, number);
        Report r;
        QVERIFY(LedgerReprint::report(posted(number), &r));
        const Report copy = DocumentPrint::report(DocumentPrint::reprint(posted(number)));
        QCOMPARE(r.html(), copy.html());
        for (const char *name : {"jhDate", "ckName", "uName"})
            QCOMPARE(r.variable(QLatin1String(name)), copy.variable(QLatin1String(name)));
    }

    // Covers an empty number, a prefix no kind uses, well-formed numbers with no saved document,
    // and a kind that has no print.
    void refusedNumbers_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("empty") << "";
        QTest::newRow("unknown prefix") << "ZZ240315010001";
        QTest::newRow("no such receipt") << "CJ240315019999";
        QTest::newRow("no such loss") << "BS240315019999";
        QTest::newRow("no such split") << "CF240315019999";
        QTest::newRow("voucher without print") << "GF240315010001";
        // The quote has to stay part of the number. Pasted into the SQL text it would turn the
        // condition into one that is true for each row, and the saved receipt would be found.
        QTest::newRow("quote") << "CJ' or '1'='1";
    }

    void refusedNumbers()
    {
        QFETCH(QString, number);
        Report r;
        QVERIFY(!LedgerReprint::report(number, &r));
        // The recorder is declared before the guard and so is destroyed after it; the guard never
        // outlives the service it points to.
        RecordingPrintService printer;
        PrintServiceGuard guard(&printer);
        LedgerReprint::preview(nullptr, number);
        QVERIFY(printer.jobs.isEmpty());
    }

    void ledgerButtonAndDoubleClick()
    {
        RecordingPrintService printer;
        PrintServiceGuard guard(&printer);
        TF_Kccx_Mx w(nullptr, "10000001");
        w.show();
        w.FormActivate();
        // The inserted documents are dated 2024-03-15, so the range has to span that day or the
        // ledger would come up without them.
        w.tdate1->setDate(QDate(2024, 3, 1));
        w.tdate2->setDate(QDate(2024, 3, 31));
        w.btnSearch1Click();
        // All nine documents involve goods 10000001, in a line or, for the split, in the header.
        // The check asks for a floor of 8, not an exact count.
        QVERIFY(w.cxGrid1View->rowCount() >= 8);
        w.setFilter("CF");
        QCOMPARE(w.cxGrid1View->rowCount(), 1);
        w.cxGrid1View->setCurrentRow(0);
        w.btn_ChaKan->click();
        QCOMPARE(printer.jobs.size(), 1);
        QCOMPARE(printer.jobs[0].action, QString("preview"));
        QCOMPARE(printer.jobs[0].report.variable("gl_djh"), QString("CF240315010001"));
        w.setFilter("DB");
        w.cxGrid1View->setCurrentRow(0);
        // The signal is emitted directly instead of simulating mouse clicks. The row is made
        // current first, because the date check below reads the grid's current row.
        emit w.cxGrid1View->rowDoubleClicked(0);
        QCOMPARE(printer.jobs.size(), 2);
        QCOMPARE(printer.jobs[1].report.name(), QString("kcdbd"));
        QCOMPARE(printer.jobs[1].report.variable("jhDate"), w.cxGrid1View->value("rq").toString());
        // An empty ledger prints nothing.
        w.setFilter("ZZ");
        // The count of 2 after the click is the one left by the two prints above, so the button
        // must cope with having no current row.
        QCOMPARE(w.cxGrid1View->rowCount(), 0);
        w.btn_ChaKan->click();
        QCOMPARE(printer.jobs.size(), 2);
    }
};

// The test class has Q_OBJECT inside a .cpp file, so the generated .moc has to be included here,
// after the class.
QILAN_TEST_MAIN(TestLedgerReprint)
#include "tst_ledgerreprint.moc"
#include "core/datamodule.h"
