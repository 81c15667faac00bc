// Documents in entry: numbers, draft lines under them and the operator's
// staged rows, against a real account set.
#include "core/datamodule.h"
#include "testmain.h"
#include "documents/draftdocument.h"
#include "documents/stagedlines.h"
#include "faultinject.h"
#include "testsupport.h"

#include <QtTest>

using namespace Documents;

namespace {
// Only for plain digits and a point, since the text is read as Latin-1.
Money draftdocumentM(const char *text) { return Money::fromString(QString::fromLatin1(text)); }
// Warehouse, note and discount rate keep the defaults of DocumentLine; a test that needs them sets
// them afterwards.
DocumentLine draftdocumentLine(const char *goods, const char *price, const char *qty)
{
    DocumentLine l;
    l.goodsSn = QString::fromLatin1(goods);
    l.price = draftdocumentM(price);
    l.quantity = draftdocumentM(qty);
    l.operatorName = QStringLiteral("admin");
    return l;
}
}

class TestDraftDocument : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;

private slots:
    // Each test, and each data row, gets a fresh account set, so numbers start again at 0001 and
    // no line is left from the test before. The single goods inserted here is the one all lines
    // name, and its name is what lines read back as goodsName.
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cgpl,g_xspl,g_jy,dw_name,"
                     "gc_cid,gc_sn) values ('10000001','机油滤芯','JYLX','',8,0,0,0,0,0,0,0,'个',1,'')");
    }
    void cleanup() { m_set.reset(); }

    // Every kind with lines reads back what it wrote, in its own columns.
    void everyKindKeepsItsLines_data()
    {
        // The kind travels as an int and is cast back in the test. Kinds without lines or without
        // numbers are passed over, as the test needs both.
        QTest::addColumn<int>("kind");
        for (const DocumentKind &k : documentKinds())
            if (k.hasLines() && k.isNumbered())
                QTest::newRow(qPrintable(k.lineTable)) << int(k.kind);
    }
    void everyKindKeepsItsLines()
    {
        QFETCH(int, kind);
        DraftDocument d{Kind(kind)};
        const PostingOutcome o = d.activate(QDate(2024, 3, 15));
        QVERIFY2(o.ok, qPrintable(o.error));
        // A number is the kind's prefix, the date as yymmdd and then the day's series: 15 March
        // 2024 gives 240315 followed by 010001.
        QCOMPARE(o.number, d.kind().prefix + QStringLiteral("240315010001"));
        DocumentLine l = draftdocumentLine("10000001", "2.5", "3");
        l.warehouseSn = QStringLiteral("100001");
        l.note = QStringLiteral("破损");
        const PostingOutcome added = d.addLine(l);
        QCOMPARE(added.error, QString());
        // On success addLine hands back the new line's id in the number field, the same id that
        // lines() reports as draftId.
        const qint64 id = added.number.toLongLong();
        // The refused line must leave nothing behind, which the single line counted below
        // confirms.
        QCOMPARE(d.addLine(draftdocumentLine("10000001", "1", "0")).error, QString("数量不能为0！"));
        const DocumentLines lines = d.lines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].draftId, id);
        QCOMPARE(lines[0].goodsName, QString("机油滤芯"));
        QCOMPARE(lines[0].quantity, draftdocumentM("3"));
        // The line was given a price, a warehouse and a note whatever the kind. A kind lacking one
        // of these columns drops the value and reads back an empty one; with a price the amount is
        // 2.5 × 3 = 7.5.
        QCOMPARE(lines[0].amount, d.kind().linePrice ? draftdocumentM("7.5") : Money());
        QCOMPARE(lines[0].warehouseSn, d.kind().lineWarehouse ? QString("100001") : QString());
        QCOMPARE(lines[0].note, d.kind().lineNote ? QString("破损") : QString());

        QCOMPARE(d.changeLine(id, draftdocumentM("2"), draftdocumentM("0")).error, QString("数量不能为0！"));
        QCOMPARE(d.changeLine(id, draftdocumentM("2"), draftdocumentM("4")).error, QString());
        QCOMPARE(d.lines()[0].quantity, draftdocumentM("4"));
        // The accepted change counts and the refused one does not: 2 × 4 = 8, or nothing for a
        // kind without prices.
        QCOMPARE(d.payable(), d.kind().linePrice ? draftdocumentM("8") : Money());
        QCOMPARE(d.deleteLine(id).error, QString());
        QVERIFY(!d.hasLines());
    }

    void activationTakesTheDaysNumberAndHandlesLeftovers()
    {
        // A posted return already holds 0001, so the next free number is 0002, and under that
        // number a draft line from an earlier entry is lying.
        dm().execSql("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq) values ('CT240315010001','100001','100001','2024-03-15')");
        dm().execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) values ('CT240315010002','10000001',1,1,1,'x')");
        DraftDocument keep(Kind::PurchaseReturn);
        // Leftovers::Keep takes over the line found under the number; activate without that
        // argument, as below, removes it.
        QCOMPARE(keep.activate(QDate(2024, 3, 15), Leftovers::Keep).number, QString("CT240315010002"));
        QCOMPARE(keep.lines().size(), 1);
        DraftDocument fresh(Kind::PurchaseReturn);
        QVERIFY(fresh.activate(QDate(2024, 3, 15)).ok);
        QVERIFY(!fresh.hasLines());
        // Neither document was posted, so both hold 0002 and share the lines stored under it.
        // Clearing them for one empties the other too.
        QVERIFY(!keep.hasLines());
    }

    void dateChangeMovesTheLinesToTheNewDaysNumber()
    {
        DraftDocument d(Kind::PurchaseReceipt);
        d.activate(QDate(2024, 3, 15));
        d.addLine(draftdocumentLine("10000001", "1", "1"));
        // A receipt already posted on 10 March takes 0001 of that day, so the moved document must
        // come out as 0002.
        dm().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq) values ('CJ240310010001','100001','100001','2024-03-10')");
        const PostingOutcome o = d.renumber(QDate(2024, 3, 10));
        QVERIFY(o.ok);
        QCOMPARE(o.number, QString("CJ240310010002"));
        QCOMPARE(d.number(), o.number);
        QCOMPARE(d.lines().size(), 1);
        // The line was moved and not copied: nothing may stay under the old number.
        QCOMPARE(scalar("select count(*) from jxc_jhsp where j_sn='CJ240315010001'"), QString("0"));

        // A date the series cannot number keeps the number and the lines where they are.
        const PostingOutcome bad = d.renumber(QDate());
        // A failed renumber still reports the number in force beside its error, so a caller can go
        // on showing outcome.number.
        QVERIFY(!bad.ok);
        QCOMPARE(bad.error, QString("单据日期不正确！"));
        QCOMPARE(bad.number, QString("CJ240310010002"));
        QCOMPARE(d.number(), bad.number);
        QCOMPARE(d.lines().size(), 1);
    }

    void discardRemovesOnlyThisDocumentsLines()
    {
        DraftDocument a(Kind::Sale), b(Kind::Sale);
        a.activate(QDate(2024, 3, 15));
        // The second sale takes its number directly through resume. Different numbers are what
        // keep the two documents' lines apart, as both are sales.
        b.resume(QStringLiteral("XS240316010001"), QDate(2024, 3, 16));
        a.addLine(draftdocumentLine("10000001", "1", "1"));
        b.addLine(draftdocumentLine("10000001", "1", "2"));
        QCOMPARE(a.discard().error, QString());
        QVERIFY(!a.hasLines());
        QCOMPARE(b.lines().size(), 1);
    }

    // A price, quantity, amount or total beyond what the account set holds
    // is refused with the one message, on a document's lines and on the
    // picker's staged rows alike, and nothing is written: 9,999,999 ×
    // 99,999,999 is refused, not stored capped.
    void amountsBeyondTheRangeAreRefused_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("first"); // a first line of 300,000,000,000 is there already
        // Each factor is accepted by itself here; only their product, 999,999,890,000,001, is too
        // large.
        QTest::newRow("price × quantity") << "9999999" << "99999999" << "1" << false;
        QTest::newRow("price alone") << "600000000000" << "1" << "1" << false;
        // With a price of 0 the amount is 0 too, so the quantity has to be checked for itself.
        QTest::newRow("quantity alone") << "0" << "600000000000" << "1" << false;
        // The price is multiplied by the rate before the quantity: 400,000,000,000 × 1.5 =
        // 600,000,000,000, which is refused although the price alone is smaller.
        QTest::newRow("price × rate × quantity") << "400000000000" << "1" << "1.5" << false;
        // The new line equals the accepted first one, so it is fine by itself; 300,000,000,000 +
        // 300,000,000,000 goes beyond the range only as a total.
        QTest::newRow("the total") << "300000000000" << "1" << "1" << true;
    }
    void amountsBeyondTheRangeAreRefused()
    {
        QFETCH(QString, price);
        QFETCH(QString, qty);
        QFETCH(QString, rate);
        QFETCH(bool, first);
        const Money p = Money::fromString(price), q = Money::fromString(qty), r = Money::fromString(rate);
        DraftDocument d(Kind::Sale);
        QVERIFY(d.activate(QDate(2024, 3, 15)).ok);
        StagedLines staged(QStringLiteral("admin"));
        // One good row in each place, which serves as the target for the changes and as the
        // content that must survive the refusals.
        const PostingOutcome added = d.addLine(draftdocumentLine("10000001", first ? "300000000000" : "10", "1"));
        const PostingOutcome stagedRow =
            staged.stage("10000001", first ? draftdocumentM("300000000000") : draftdocumentM("10"), draftdocumentM("1"));
        QCOMPARE(added.error, QString());
        QCOMPARE(stagedRow.error, QString());
        const qint64 id = added.number.toLongLong(), stagedId = stagedRow.number.toLongLong();
        // The stored amounts of draft lines and staged rows in one text, so a row added, lost or
        // altered by a refusal shows up.
        const QString before = scalar("select group_concat(ls_zje) from jxc_lsxssp") + "|"
                               + scalar("select group_concat(ts_zje) from jxc_tempspxf");
        // The price of 0 is only a filler; the row's own price, quantity and rate replace it.
        DocumentLine l = draftdocumentLine("10000001", "0", "1");
        l.price = p;
        l.quantity = q;
        l.discountRate = r;
        QCOMPARE(d.addLine(l).error, OutOfRangeMessage);
        QCOMPARE(staged.stageRated("10000001", p, r, q).error, OutOfRangeMessage);
        // Left out for the total's row: changing the only line to the values it already has keeps
        // the total at 300,000,000,000, which is accepted.
        if (!first) {
            QCOMPARE(d.changeLine(id, p, q, r).error, OutOfRangeMessage);
            QCOMPARE(staged.changeRated(stagedId, p, r, q).error, OutOfRangeMessage);
        }
        QCOMPARE(scalar("select group_concat(ls_zje) from jxc_lsxssp") + "|"
                     + scalar("select group_concat(ts_zje) from jxc_tempspxf"),
                 before);
    }

    void stagedRowsBelongToTheirOperatorAndBecomeLines()
    {
        StagedLines mine(QStringLiteral("admin")), theirs(QStringLiteral("other"));
        const PostingOutcome staged = mine.stage("10000001", draftdocumentM("2"), draftdocumentM("3"));
        QCOMPARE(staged.error, QString());
        const qint64 first = staged.number.toLongLong();
        QCOMPARE(mine.stage("10000001", draftdocumentM("5"), draftdocumentM("1")).error, QString());
        QCOMPARE(mine.stage("10000001", draftdocumentM("5"), draftdocumentM("0")).error, QString("数量不能为0！"));
        QCOMPARE(theirs.stage("10000001", draftdocumentM("9"), draftdocumentM("9")).error, QString());
        // 2 × 3 + 5 × 1 = 11. The row refused for its zero quantity and the other operator's 9 × 9
        // are not in it.
        QCOMPARE(mine.total(), draftdocumentM("11"));

        // Another operator's row is out of reach.
        const qint64 foreign = theirs.lines().first().draftId;
        theirs.change(foreign, draftdocumentM("9"), draftdocumentM("9"));
        // Reaching for a foreign row is no error, it simply has no effect. The quantity read
        // through its owner afterwards is the real check.
        QCOMPARE(mine.change(foreign, draftdocumentM("1"), draftdocumentM("1")).error, QString());
        QCOMPARE(mine.remove(foreign).error, QString());
        QCOMPARE(theirs.lines().first().quantity, draftdocumentM("9"));

        QCOMPARE(mine.change(first, draftdocumentM("2"), draftdocumentM("4")).error, QString());
        DraftDocument d(Kind::PurchaseReceipt);
        d.activate(QDate(2024, 3, 15));
        // Staged rows become lines in the order they were staged, with their latest values: the
        // first as 2 × 4 = 8, the second at price 5. Only this operator's rows are used up by it.
        QCOMPARE(mine.takeInto(d).error, QString());
        const DocumentLines lines = d.lines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].amount, draftdocumentM("8"));
        QCOMPARE(lines[1].price, draftdocumentM("5"));
        QVERIFY(mine.isEmpty());
        QVERIFY(!theirs.isEmpty());
        QCOMPARE(theirs.clear().error, QString());
        QVERIFY(theirs.isEmpty());
    }

    // A row staged or changed with its note is written whole or not at all.
    void aNotedRowIsWrittenWithItsNoteOrNotAtAll()
    {
        StagedLines rows(QStringLiteral("admin"));
        const PostingOutcome staged = rows.stage("10000001", draftdocumentM("2"), draftdocumentM("3"), QStringLiteral("破损"));
        QVERIFY2(staged.ok, qPrintable(staged.error));
        const qint64 id = staged.number.toLongLong();
        // Read straight from the table, as the note is what a separate statement writes.
        QCOMPARE(scalar("select ts_note from jxc_tempspxf where id=?", {id}), QString("破损"));
        QCOMPARE(rows.change(id, draftdocumentM("2"), draftdocumentM("5"), QStringLiteral("过期")).error, QString());
        QCOMPARE(rows.lines().first().quantity, draftdocumentM("5"));
        QCOMPARE(scalar("select ts_note from jxc_tempspxf"), QString("过期"));
        QCOMPARE(rows.stage("10000001", draftdocumentM("1"), draftdocumentM("0"), QStringLiteral("x")).error,
                 QString("数量不能为0！"));

        // The note's statement fails: neither the new row nor the change stays.
        FailingStatement boom(dm(), "jxc_tempspxf", "update", "boom", "new.ts_note='坏'");
        // The failure is tied to an update that sets this one note, so the row's own insert or
        // change goes through first and has to be undone. The text holds id, price, quantity and
        // note of each row, so a half-written row cannot hide.
        const QString rowsNow = "select group_concat(id||'/'||ts_dj||'/'||ts_sl||'/'||ts_note,';') from jxc_tempspxf";
        const QString before = scalar(rowsNow);
        QVERIFY(rows.stage("10000001", draftdocumentM("4"), draftdocumentM("1"), QStringLiteral("坏")).error.contains("boom"));
        // Price and quantity differ from the stored 2 and 5, so a change kept without its note
        // would be seen.
        QVERIFY(rows.change(id, draftdocumentM("9"), draftdocumentM("9"), QStringLiteral("坏")).error.contains("boom"));
        QCOMPARE(scalar(rowsNow), before);
    }
};

QILAN_TEST_GUILESS_MAIN(TestDraftDocument)
#include "tst_draftdocument.moc"
