/*
 * Checks stock counting from the counted sheet to the corrected stock. A sheet is a number shared
 * by lines, each with a goods, a warehouse and the quantity found; sheets are listed as
 * candidates, ticked and then corrected together, which sets the stock, moves the totals and month
 * rows and makes the lines final. The helpers count() and correct() walk that path, while stock()
 * and month() read the outcome as slash-joined text. The candidate list has to be made before
 * anything is ticked. Further tests cover refusals, the history, sheet numbers and a correction
 * that breaks off halfway.
 */
#include "stockworld.h"
#include "core/session.h"
#include "testmain.h"
#include "documents/ui/programcontext.h"

#include "inventory/stockcount.h"

#include "core/querymodel.h"

using namespace stockfixture;
namespace StockcountSC = Inventory::StockCount;

class TestStockCount : public StockFixture {
    Q_OBJECT

    QueryModel list; // the list a test last opened

    const QString G1 = QStringLiteral("10000001");
    const QString G2 = QStringLiteral("10000002");

    // Adds one line to a sheet and returns its id; a sheet comes into being with its first line.
    // The operator is taken from the session at the time of the call, which the history test
    // relies on. The book quantity may stay at 0, because the correction goes by the current
    // stock.
    qint64 count(const QString &number, const QString &warehouse, const QString &goods, const char *counted,
                 const char *book = "0", const QDate &date = Day, const QString &note = QString())
    {
        StockcountSC::Line l;
        l.number = number;
        l.goodsSn = goods;
        l.warehouseSn = warehouse;
        l.date = date;
        l.bookQty = Money::fromString(QString::fromLatin1(book));
        l.counted = Money::fromString(QString::fromLatin1(counted));
        l.note = note;
        l.operatorName = session().operatorName;
        return StockcountSC::addLine(l);
    }

    // Ticks the sheets in the reconciliation's list and corrects the stock.
    Documents::PostingOutcome correct(const QStringList &numbers)
    {
        // Making the list anew also drops earlier ticks: after a refused correction of sheets a
        // and b, one of a and c goes through.
        StockcountSC::listCandidates(list, {});
        for (const QString &n : numbers)
            StockcountSC::setTicked(n, true);
        return StockcountSC::correct(programPostingContext());
    }

    // Gives quantity and cost of one stock row; an empty cost leaves nothing after the slash, as
    // in 12/.
    QString stock(const QString &warehouse, const QString &goods)
    {
        return row("select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn=?", {warehouse, goods});
    }
    QString month(const QString &m, const QString &warehouse = Main)
    {
        return row("select js_sl,js_zje from jxc_kcjs where js_rq=? and ck_sn=?", {m, warehouse});
    }

private slots:
    void init() { openStock(); }
    void cleanup() { close(); }

    // One goods of 10 in stock at cost 5 (or none), counted on the given
    // day; the row, total, month row and line afterwards.
    void correction_data()
    {
        QTest::addColumn<QString>("rowCost");  // "" = empty cost
        QTest::addColumn<QString>("preset");   // g_jj; "" = empty
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("soldAfterCount"); // stock sold between counting and correcting
        QTest::addColumn<QString>("expRow");
        QTest::addColumn<QString>("expTotal");
        QTest::addColumn<QString>("expMonth"); // js_sl/js_zje of the count's month
        // February is touched only by the count dated in January: 2 pieces fewer at cost 5 turn
        // its 1/1 into -1/-9.
        QTest::addColumn<QString>("expFebruary"); // of February's row, 1/1 before
        // The month row is made from the stock before the correction, 10/50, and then moved by -2
        // at 5 to 8/40. Made from the corrected stock and then moved, it would show 6 pieces.
        QTest::newRow("8 counted of 10: month made first, moved once")
            << "5" << "8" << "8" << Day << "0" << "8/5" << "8" << "8/40" << "1/1";
        QTest::newRow("equal count moves nothing")
            << "5" << "8" << "10" << Day << "0" << "10/5" << "10" << "10/50" << "1/1";
        // The row has no cost, so the month row starts at 10/0 and the 2 extra pieces are valued
        // at the preset price: 2 × 8 = 16. The stock row's own cost stays empty.
        QTest::newRow("no row cost: the preset price")
            << "" << "8" << "12" << Day << "0" << "12/" << "12" << "12/16" << "1/1";
        QTest::newRow("no cost nor preset price: 0")
            << "" << "" << "7" << Day << "0" << "7/" << "7" << "7/0" << "1/1";
        // One piece is sold after counting, so 9 are left and the count of 8 takes off 1. Working
        // from the book quantity of 10 would take off 2 and leave 7.
        QTest::newRow("against the stock now, not the book quantity")
            << "5" << "8" << "8" << Day << "1" << "8/5" << "8" << "8/40" << "1/1";
        // A later month's stock is a level too: it moves with the count.
        QTest::newRow("the count date's month")
            << "5" << "8" << "8" << QDate(2024, 1, 20) << "0" << "8/5" << "8" << "8/40" << "-1/-9";
    }
    void correction()
    {
        QFETCH(QString, rowCost);
        QFETCH(QString, preset);
        QFETCH(QString, counted);
        QFETCH(QDate, date);
        QFETCH(QString, soldAfterCount);
        lay(Main, G1, "10", "5");
        // Clears the cost to NULL and not to 0, since an empty cost is what makes the preset price
        // step in.
        if (rowCost.isEmpty())
            dm().execSql("update jxc_kcsp set kc_cbj=null");
        dm().execSql("update jxc_goods set g_jj=? where g_sn=?", {preset.isEmpty() ? QVariant() : QVariant(preset), G1});
        // Another month's rows already exist: the count's month is made anyway.
        dm().execSql("insert into jxc_kcjs (js_rq,js_sl,js_zje,ck_sn,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,js_xscb) "
                     "values ('2024-02',1,1,?,0,0,0,0,0,0)",
                     {Main});
        const QString number = StockcountSC::newSheetNumber(QDateTime(date, QTime(9, 0)));
        // The line is written while the stock is still 10. The sale is taken off afterwards, so
        // book quantity and current stock can differ when the correction runs.
        const qint64 id = count(number, Main, G1, qPrintable(counted), "10", date, "月底盘点");
        const Money sold = Money::fromString(soldAfterCount);
        // The warehouse row and the goods total are lowered together; changing one alone would
        // make the expected total wrong for a reason that has nothing to do with the count.
        dm().execSql("update jxc_kcsp set kc_sl=kc_sl-? where g_sn=?", {sold.toVariant(), G1});
        dm().execSql("update jxc_goods set g_kc=g_kc-? where g_sn=?", {sold.toVariant(), G1});

        const auto res = correct({number});
        QVERIFY2(res.ok, qPrintable(res.error));
        QTEST(stock(Main, G1), "expRow");
        QTEST(row("select g_kc from jxc_goods where g_sn=?", {G1}), "expTotal");
        QTEST(month(date.toString("yyyy-MM")), "expMonth");
        QTEST(month("2024-02"), "expFebruary");
        // Final, the note and the recorded book quantity kept for the history.
        QCOMPARE(row("select pd_status,pd_note,kc_sl,pd_sl from jxc_kcpd where id=?", {id}),
                 QString("1/月底盘点/10/%1").arg(counted));
        // Stock lies in Main only, yet the count's month has two rows: the month is made for both
        // warehouses at once, and a second correction step must not add another set.
        QCOMPARE(scalar("select count(*) from jxc_kcjs where js_rq=?", {date.toString("yyyy-MM")}).toInt(), 2);
        // The correction is no document: no movement, expense or log row.
        QCOMPARE(scalar("select count(*) from jxc_goodslist").toInt(), 0);
        QCOMPARE(scalar("select count(*) from jxc_log").toInt(), 0);
        StockcountSC::openSheets(list);
        QCOMPARE(list.rowCount(), 0);
    }

    void onlyTickedSheetsAndLinesWithStockAreCorrected()
    {
        lay(Main, G1, "10", "5");
        lay(Second, G1, "4", "5");
        const QString a = StockcountSC::newSheetNumber(QDateTime(Day, QTime(9, 0)));
        const QString b = StockcountSC::newSheetNumber(QDateTime(Day, QTime(9, 0)));
        count(a, Main, G1, "9");
        // This line is ticked along with the rest of sheet a but has no stock to correct. It must
        // neither stop the other line nor cause a stock row to be created.
        const qint64 noRow = count(a, Main, G2, "3"); // no stock row of G2 in Main
        count(b, Second, G1, "1");
        // Without a tick the correction is refused with a message instead of passing as a success
        // that changed nothing.
        QCOMPARE(correct({}).error, QString("请选择盘点单！"));

        QVERIFY(correct({a}).ok);
        QCOMPARE(stock(Main, G1), QString("9/5"));
        QCOMPARE(stock(Second, G1), QString("4/5"));
        // Before the count 10 + 4 = 14 pieces, and sheet a takes one off in Main. Sheet b was not
        // ticked, so its count of 1 in Second has no effect.
        QCOMPARE(row("select g_kc from jxc_goods where g_sn=?", {G1}), QString("13"));
        QCOMPARE(scalar("select pd_status from jxc_kcpd where id=?", {noRow}).toInt(), 0);
        QCOMPARE(scalar("select count(*) from jxc_kcsp where g_sn=?", {G2}).toInt(), 0);
        // The uncorrectable line keeps its sheet open; deleting the sheet
        // takes that line only, the corrected one stays in the history.
        StockcountSC::openSheets(list);
        // Sheet a is still open through its G2 line, and sheet b was never corrected.
        QCOMPARE(list.rowCount(), 2);
        StockcountSC::deleteSheet(a);
        QCOMPARE(scalar("select count(*) from jxc_kcpd where gl_djh=?", {a}).toInt(), 1);
        StockcountSC::openHistory(list, {});
        QCOMPARE(list.rowCount(), 1);
        // A corrected line can be neither changed nor deleted.
        const qint64 done = scalar("select id from jxc_kcpd where gl_djh=?", {a}).toLongLong();
        // The attempt has to raise an error and not merely match no row, so a caller learns that
        // the line is already final.
        QVERIFY_THROWS_EXCEPTION(DbError, StockcountSC::changeCount(done, Money::fromString(u"1")));
        QVERIFY_THROWS_EXCEPTION(DbError, StockcountSC::deleteLine(done));
    }

    void overlappingSheetsRefused()
    {
        lay(Main, G1, "10", "5");
        lay(Second, G1, "4", "5");
        const QString a = StockcountSC::newSheetNumber(QDateTime(Day, QTime(9, 0)));
        const QString b = StockcountSC::newSheetNumber(QDateTime(Day, QTime(9, 0)));
        const QString c = StockcountSC::newSheetNumber(QDateTime(Day, QTime(9, 0)));
        count(a, Main, G1, "8");
        count(b, Main, G1, "7");
        count(c, Second, G1, "3");
        // Covers lines, stock, totals and month rows, since a refusal has to come before any of
        // the four is written.
        const QStringList before = dump("jxc_kcpd") + dump("jxc_kcsp") + dump("jxc_goods") + dump("jxc_kcjs");
        // Sheets a and b claim 8 and 7 pieces for the same goods in the same warehouse. Both
        // cannot hold, so neither is applied.
        const auto res = correct({a, b});
        QVERIFY(!res.ok);
        QCOMPARE(res.error, QString("商品[机油滤芯]在仓库[主仓库]中被多张盘点单盘点，请只选择其中一张！"));
        QCOMPARE(dump("jxc_kcpd") + dump("jxc_kcsp") + dump("jxc_goods") + dump("jxc_kcjs"), before);
        // One goods counted in two warehouses is no overlap.
        QVERIFY(correct({a, c}).ok);
        // From 14 pieces, 2 go in Main and 1 in Second, which leaves 11.
        QCOMPARE(row("select g_kc from jxc_goods where g_sn=?", {G1}), QString("11"));
    }

    void leavingTheReconciliationKeepsSheetsAndNotes()
    {
        lay(Main, G1, "10", "5");
        const QString a = StockcountSC::newSheetNumber(QDateTime(Day, QTime(9, 0)));
        count(a, Main, G1, "8", "10", Day, "一号库月底");
        StockcountSC::listCandidates(list, {});
        StockcountSC::setTicked(a, true);
        // Opening the chosen lines and their differences is only looking. Line status, note and
        // stock must be the same after the list is cleared as they were before.
        StockcountSC::openChosenLines(list);
        StockcountSC::openDifferences(list);
        QCOMPARE(list.rowCount(), 1);
        StockcountSC::clearCandidates();
        StockcountSC::openSheets(list);
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(row("select pd_status,pd_note from jxc_kcpd where gl_djh=?", {a}), QString("0/一号库月底"));
        QCOMPARE(stock(Main, G1), QString("10/5"));

        // Rows an older run left selected come back as open sheets.
        dm().execSql("update jxc_kcpd set pd_status=1,pd_note='temp'");
        // Final lines have status 1 as well, so the note temp is what sets these rows apart.
        // Releasing them empties the note; the earlier text does not come back.
        StockcountSC::releaseLeftovers();
        QCOMPARE(row("select pd_status,pd_note from jxc_kcpd where gl_djh=?", {a}), QString("0/"));
    }

    // The history by period and operator: "all" is every operator's.
    void historyByOperator()
    {
        lay(Main, G1, "10", "5");
        lay(Main, G2, "4", "5");
        const QString a = StockcountSC::newSheetNumber(QDateTime(Day, QTime(9, 0)));
        const QString b = StockcountSC::newSheetNumber(QDateTime(Day, QTime(9, 0)));
        count(a, Main, G1, "9", "10");
        // Switches the operator between the two counts, so the sheets carry different names. Both
        // are then corrected in one go under the second name.
        editSession().operatorName = "李四";
        count(b, Main, G2, "6", "4");
        QVERIFY(correct({a, b}).ok);
        auto rows = [this](const StockcountSC::Filter &f) {
            StockcountSC::openHistory(list, f);
            return list.rowCount();
        };
        QCOMPARE(rows({Day, Day, {}, {}}), 2);
        // One row and not two: the history goes by who counted, not by who ran the correction.
        QCOMPARE(rows({Day, Day, {}, "李四"}), 1);
        QCOMPARE(rows({Day.addDays(1), Day.addDays(2), {}, {}}), 0);
        QCOMPARE(rows({Day, Day, Second, {}}), 0);
        StockcountSC::openHistory(list, {Day, Day, {}, "李四"});
        // The difference is counted minus book, 6 - 4 = 2, so a surplus is positive.
        QCOMPARE(list.record(0).value("cysl").toString(), QString("2"));
    }

    void numbersNeverShared()
    {
        const QDateTime t(Day, QTime(10, 20, 30));
        const QString first = StockcountSC::newSheetNumber(t);
        QCOMPARE(first, QString("PD240315102030"));
        // The first number has no saved line yet, but a second request for the same moment must
        // not repeat it. The clash is settled by moving on one second.
        QCOMPARE(StockcountSC::newSheetNumber(t), QString("PD240315102031"));
        // A second held by a sheet in the account set is passed over too.
        count("PD240315102032", Main, G1, "1");
        // 30 and 31 have been given out and 32 is held by a saved sheet, so the search goes on to
        // 33.
        QCOMPARE(StockcountSC::newSheetNumber(t), QString("PD240315102033"));
    }

    void uncountedByGoodsAndWarehouse()
    {
        lay(Main, G1, "10", "5");
        lay(Main, G2, "3", "5");
        lay(Second, G1, "4", "5");
        lay(Second, G2, "6", "5");
        const QString done = StockcountSC::newSheetNumber(QDateTime(Day, QTime(8, 0)));
        count(done, Second, G2, "6");
        // G2 in Second is already final by now, while G1 in Main is merely ticked below. Both
        // count as counted.
        QVERIFY(correct({done}).ok);
        const QString chosen = StockcountSC::newSheetNumber(QDateTime(Day, QTime(9, 0)));
        count(chosen, Main, G1, "10");
        StockcountSC::listCandidates(list, {});
        StockcountSC::setTicked(chosen, true);
        StockcountSC::openUncounted(list);
        QStringList left;
        const QueryModel *m = &list;
        for (int r = 0; r < m->rowCount(); ++r)
            left << m->record(r).value("g_sn").toString() + "@" + m->record(r).value("ck_name").toString();
        // Goods and warehouse are matched as a pair. Matching by goods alone would leave nothing,
        // as each of the two was counted somewhere.
        QCOMPARE(left, QStringList({G1 + "@二号仓库", G2 + "@主仓库"}));
    }

    void failureHalfWayLeavesEverythingAsBefore_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("when");
        // The condition picks the goods of one line only, so the other line's updates can get
        // through first. What is tested is undoing work already done, not just failing at the
        // start.
        QTest::newRow("line made final") << "jxc_kcpd" << "update" << "new.g_sn='10000002'";
        QTest::newRow("warehouse stock") << "jxc_kcsp" << "update" << "new.g_sn='10000002'";
        QTest::newRow("goods total") << "jxc_goods" << "update" << "new.g_sn='10000002'";
        QTest::newRow("month row moved") << "jxc_kcjs" << "update" << "new.ck_sn='100002'";
        // Without a condition the first month row inserted already fails.
        QTest::newRow("month row made") << "jxc_kcjs" << "insert" << "";
    }
    void failureHalfWayLeavesEverythingAsBefore()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        QFETCH(QString, when);
        lay(Main, G1, "10", "5");
        lay(Second, G2, "5", "50");
        const QString a = StockcountSC::newSheetNumber(QDateTime(Day, QTime(9, 0)));
        count(a, Main, G1, "8");
        count(a, Second, G2, "3");
        StockcountSC::listCandidates(list, {});
        StockcountSC::setTicked(a, true);
        const QStringList tables{"jxc_kcpd", "jxc_kcsp", "jxc_goods", "jxc_kcjs"};
        QMap<QString, QStringList> before;
        for (const QString &t : tables)
            before[t] = dump(t);
        {
            // The failure lasts as long as this object, and the block ends before the comparison,
            // so the later correction runs without it.
            FailingStatement boom(dm(), table, event, "boom", when);
            const auto res = StockcountSC::correct(programPostingContext());
            QVERIFY(!res.ok);
            QVERIFY2(res.error.contains("boom"), qPrintable(res.error));
        }
        for (const QString &t : tables)
            QVERIFY2(dump(t) == before[t], qPrintable(t));
        // And the same sheets correct cleanly afterwards.
        QVERIFY(StockcountSC::correct(programPostingContext()).ok);
        QCOMPARE(stock(Second, G2), QString("3/50"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestStockCount)
#include "tst_stockcount.moc"
#include "core/datamodule.h"
