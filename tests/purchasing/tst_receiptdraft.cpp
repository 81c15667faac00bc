/*
 * Drives the lines of a purchase receipt that is not posted yet and checks the rows they leave in
 * the database. Lines reach jxc_jhsp under a draft number by direct entry, by barcode or by
 * copying an operator's staging rows from jxc_tempspxf, and the payable is summed from them. A
 * changed date moves them to another number. Qt Test runs init() and cleanup() around each test
 * function and data row, and the counts expected here start from an account set without drafts.
 */
#include "purchaseworld.h"
#include "testmain.h"

#include "platform/clock.h"
#include "documents/draftdocument.h"
#include "purchasing/receiptdraft.h"

using namespace purchasefixture;
using namespace Purchasing;

namespace {
// Figures are passed as text, so 1.333 reaches Money without a detour through a binary double.
Money receiptdraftM(const char *text) { return Money::fromString(QString::fromLatin1(text)); }
// The six digits after CJ are the date, 2024-03-15, and the tail counts within the day; the
// renumbering test depends on both.
const QString No = QStringLiteral("CJ240315010001");
}

class TestReceiptDraft : public Fixture {
    Q_OBJECT
private slots:
    void init() { open(); }
    void cleanup() { close(); }

    void linesAreWrittenAtOnce()
    {
        // On success the outcome's number is the id of the new row as text, not a receipt number;
        // the select, the change and the deletion below are keyed on it.
        const Documents::PostingOutcome added = addDraftLine(No, "10000001", receiptdraftM("2.5"), receiptdraftM("3"), "admin");
        QCOMPARE(added.error, QString());
        const qint64 first = added.number.toLongLong();
        // 1.333 x 3 = 3.999, which with the 7.5 of the first line makes 11.499; rounding to cents
        // would show as 11.50.
        QCOMPARE(addDraftLine(No, "10000002", receiptdraftM("1.333"), receiptdraftM("3"), "admin").error, QString());
        QCOMPARE(addDraftLine(No, "10000002", receiptdraftM("1"), receiptdraftM("0"), "admin").error, QString("数量不能为0！"));
        QCOMPARE(Purchasing::draftLines(No).size(), 2);
        QCOMPARE(row("select jh_dj,jh_sl,jh_zje,a_name from jxc_jhsp where id=?", {first}), QString("2.5/3/7.5/admin"));
        // The amount is the product, unrounded to cents.
        QCOMPARE(draftPayable(No).toString(), QString("11.499"));

        QCOMPARE(modifyDraftLine(No, first, receiptdraftM("3"), receiptdraftM("0")).error, QString("数量不能为0！"));
        // 3 x 4 = 12 takes the place of the 7.5, and 12 + 3.999 = 15.999.
        QCOMPARE(modifyDraftLine(No, first, receiptdraftM("3"), receiptdraftM("4")).error, QString());
        QCOMPARE(draftPayable(No).toString(), QString("15.999"));
        QCOMPARE(deleteDraftLine(first).error, QString());
        QCOMPARE(Purchasing::draftLines(No).size(), 1);
        QCOMPARE(clearDraft(No).error, QString());
        QVERIFY(Purchasing::draftLines(No).isEmpty());
    }

    void payableLeavesOutTheDiscountGoods()
    {
        addDraftLine(No, "10000001", receiptdraftM("10"), receiptdraftM("1"), "admin");
        // A discount is stored as a line of goods 00000000 with quantity 0 and a negative amount.
        // Counted in, it would make the payable 7 instead of 10.
        dm().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name) values (?,'00000000',-3,0,-3,'admin')", {No});
        QCOMPARE(draftPayable(No).toString(), QString("10"));
    }

    void dateChangeRenumbersAndKeepsLines()
    {
        // 2024-03-10 already has one receipt: the draft continues that day's series.
        dm().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_yhje,j_th,j_qk) "
                     "values ('CJ240310010001','100001','100001','2024-03-10',0,0,'100002','admin',0,0,0)");
        addDraftLine(No, "10000001", receiptdraftM("1"), receiptdraftM("1"), "admin");
        addDraftLine(No, "10000002", receiptdraftM("1"), receiptdraftM("1"), "admin");
        Documents::DraftDocument draft(Documents::Kind::PurchaseReceipt);
        // The draft object takes over the number and date the lines were stored under, so that
        // renumber() has rows to move.
        draft.resume(No, QDate(2024, 3, 15));
        const QString moved = draft.renumber(QDate(2024, 3, 10)).number;
        QCOMPARE(moved, QString("CJ240310010002"));
        QCOMPARE(Purchasing::draftLines(moved).size(), 2);
        QVERIFY(Purchasing::draftLines(No).isEmpty());
        // The 16th has no receipt yet, so its series starts at 0001. This second move starts from
        // CJ240310010002, not from the first number.
        QCOMPARE(draft.renumber(QDate(2024, 3, 16)).number, QString("CJ240316010001"));
    }

    void proposedPrice_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("price");
        QTest::newRow("average") << "0" << "7.25";
        QTest::newRow("last") << "1" << "7.5";
        QTest::newRow("preset") << "2" << "8";
        QTest::newRow("unknown mode: average") << "" << "7.25";
    }
    void proposedPrice()
    {
        QFETCH(QString, mode);
        // Mode 0 reads g_pjjj and mode 1 g_scjj, while the preset 8 comes from the fixture. Three
        // different figures make a mix-up of the modes visible.
        dm().execSql("update jxc_goods set g_pjjj=7.25,g_scjj=7.5 where g_sn='10000001'");
        QTEST(proposedPurchasePrice("10000001", mode).toString(), "price");
        // A scan takes the same price for one unit.
        const Documents::PostingOutcome scanned = addBarcodeLine(No, "6901", mode, "admin");
        QCOMPARE(scanned.error, QString());
        const qint64 id = scanned.number.toLongLong();
        QCOMPARE(row("select g_sn,jh_sl from jxc_jhsp where id=?", {id}), QString("10000001/1"));
        QTEST(scalar("select jh_zje from jxc_jhsp where id=?", {id}), "price");
    }

    void barcodeEntry()
    {
        QCOMPARE(addBarcodeLine(No, "6902", "0", "admin").error, QString());
        QCOMPARE(addBarcodeLine(No, "6902", "0", "admin").error, QString());
        QCOMPARE(Purchasing::draftLines(No).size(), 2); // two scans, two lines
        QCOMPARE(addBarcodeLine(No, "6999", "0", "admin").error, QString("没有找到与该条码匹配的商品，请检查！"));
        // The text is a value, never SQL.
        QCOMPARE(addBarcodeLine(No, "' or '1'='1", "0", "admin").error, QString("没有找到与该条码匹配的商品，请检查！"));
        QCOMPARE(Purchasing::draftLines(No).size(), 2);
        // An empty box finds the first goods without a barcode.
        QCOMPARE(addBarcodeLine(No, "", "0", "admin").error, QString());
        QCOMPARE(Purchasing::draftLines(No).last().goodsSn, QString("10000003"));
    }

    void stagingBelongsToItsOperator()
    {
        QCOMPARE(Purchasing::stageLine("10000001", receiptdraftM("2"), receiptdraftM("3"), "admin").error, QString());
        QCOMPARE(Purchasing::stageLine("10000002", receiptdraftM("5"), receiptdraftM("1"), "admin").error, QString());
        QCOMPARE(Purchasing::stageLine("10000003", receiptdraftM("1"), receiptdraftM("0"), "admin").error, QString("数量不能为0！"));
        QCOMPARE(Purchasing::stageLine("10000003", receiptdraftM("9"), receiptdraftM("9"), "other").error, QString());
        QCOMPARE(stagedLines("admin").size(), 2);
        QCOMPARE(row("select ts_dj,ts_sl,ts_zje,ts_dzl from jxc_tempspxf where a_name='admin' order by id"), QString("2/3/6/1"));

        const qint64 first = stagedLines("admin").first().draftId;
        QCOMPARE(modifyStagedLine(first, receiptdraftM("2.5"), receiptdraftM("4")).error, QString());
        QCOMPARE(stagedLines("admin").first().amount.toString(), QString("10"));

        // A line entered beforehand shows that copying appends: one old and two staged lines make
        // 3, with the staged ones at positions 1 and 2.
        addDraftLine(No, "10000003", receiptdraftM("1"), receiptdraftM("1"), "admin");
        QCOMPARE(copyStagedToDraft("admin", No).error, QString());
        const auto lines = Purchasing::draftLines(No);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(1).goodsSn, QString("10000001")); // staging order kept
        QCOMPARE(lines.at(2).goodsSn, QString("10000002"));
        QVERIFY(stagedLines("admin").isEmpty());
        // The other operator's row is neither copied nor cleared.
        QCOMPARE(stagedLines("other").size(), 1);
        // The copy has already emptied admin's staging, and clearing it once more is no error.
        QCOMPARE(Purchasing::clearStaged("admin").error, QString());
        QCOMPARE(stagedLines("other").size(), 1);
        QCOMPARE(Purchasing::deleteStagedLine(stagedLines("other").first().draftId).error, QString());
        QVERIFY(stagedLines("other").isEmpty());
    }

    void barcodeList()
    {
        QCOMPARE(addToBarcodeList("10000001").error, QString());
        // The 4 marks the listed row: adding the same goods again must neither insert a second row
        // nor reset its tm_sl.
        dm().execSql("update jxc_tm set tm_sl=4");
        QCOMPARE(addToBarcodeList("10000001").error, QString());
        QCOMPARE(addToBarcodeList("10000003").error, QString()); // no barcode: not listed
        QCOMPARE(row("select count(*),max(g_sn),max(tm_sl) from jxc_tm"), QString("1/10000001/4"));
    }
};

// The class is declared in a .cpp with Q_OBJECT, so the moc output has to be included after it, or
// the meta-object stays undefined at link time.
QILAN_TEST_GUILESS_MAIN(TestReceiptDraft)
#include "tst_receiptdraft.moc"
#include "core/datamodule.h"
