// Every change of stock moves the month's stock account of its warehouse
// (jxc_kcjs) with it: after each kind of document that moves stock, posted
// or taken back through the services, the month's quantity of every
// warehouse is the sum of its stock rows, and its value their value at cost,
// less what a supplier payment wrote off (the month's purchases and stock
// value count the payable after the write-off). A document dated in an
// earlier month moves the stock of that month and of every later one.
#include "workedday.h"
#include "testmain.h"
#include "testsupport.h"

#include "accounts/customerdocumentdeletion.h"
#include "accounts/supplierdocumentdeletion.h"
#include "core/codes.h"
#include "documents/openingstock.h"
#include "inventory/bundleposting.h"
#include "inventory/splitposting.h"
#include "sales/counterreturn.h"

#include <QSqlQuery>
#include <optional>
#include <QtTest>

namespace {

// This is the frozen today of the whole test, and OnBackDay returns the clock to it.
// MonthStockMonth has to stay the month of this day, because the month rows are read by that text
// while the documents take their date from the clock.
const QDate MonthStockDay(2026, 12, 14);
const QString MonthStockMonth = QStringLiteral("2026-12");
// The worked day's supplier payment writes 50 off the part-paid receipt.
const Money WorkedDayWriteOff = Money::fromInt(50);

// Takes decimal text so that figures such as 22.8 or 159.5 reach Money without passing through a
// binary double, which would spoil the exact comparisons.
Money monthStockMoney(const char *text) { return Money::fromString(QString::fromLatin1(text)); }

// A default-constructed figure counts as zero stock of zero value; rowFigures starts its sums from
// it and monthStockDifference falls back on it for a missing month row.
struct StockFigure {
    Money qty, value;
};

// The month's row of every warehouse, and its stock rows summed exactly.
QMap<QString, StockFigure> monthFigures()
{
    // Keyed by ck_sn. Rows are assigned and not added up, so this expects one row for each
    // warehouse in the month.
    QMap<QString, StockFigure> out;
    QSqlQuery q = dm().openSelect(QStringLiteral("select ck_sn,js_sl,js_zje from jxc_kcjs where js_rq=?"),
                                  {MonthStockMonth});
    while (q.next())
        out[q.value(0).toString()] = {Money::fromVariant(q.value(1)), Money::fromVariant(q.value(2))};
    return out;
}

QMap<QString, StockFigure> rowFigures()
{
    QMap<QString, StockFigure> out;
    // Enters every warehouse with zeros first, so one without any stock rows is still compared and
    // its month row has to read zero too.
    QSqlQuery w = dm().openSelect(QStringLiteral("select ck_sn from jxc_ckxx"));
    while (w.next())
        out[w.value(0).toString()] = {};
    QSqlQuery q = dm().openSelect(QStringLiteral("select ck_sn,kc_sl,kc_cbj from jxc_kcsp"));
    while (q.next()) {
        // Operator[] finds or creates the entry, so the goods of one warehouse add up in it, and a
        // stock row whose warehouse is not in jxc_ckxx still shows up in the comparison.
        StockFigure &f = out[q.value(0).toString()];
        const Money qty = Money::fromVariant(q.value(1));
        f.qty += qty;
        // Each row is valued at its own cost before adding: 3 pieces at 15 and 2 at 20 make a
        // quantity of 5 and a value of 85.
        f.value += qty * Money::fromVariant(q.value(2));
    }
    return out;
}

// "" when the month agrees with the stock rows in every warehouse, else
// what differs.
QString monthStockDifference()
{
    const QMap<QString, StockFigure> month = monthFigures();
    const QMap<QString, StockFigure> rows = rowFigures();
    QStringList out;
    // Walks the stock side, which holds every warehouse, so a warehouse lacking a month row is
    // found here.
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const StockFigure m = month.value(it.key());
        // The write-off lowered the month's value but not the cost of the stock rows, so it is
        // added back before comparing: a month value of 950 agrees with rows worth 1000. The 50 is
        // expected in the main warehouse after every step, so a new step that writes off more has
        // to change this.
        const Money writtenOff = it.key() == WorkedDay::MainWarehouse ? WorkedDayWriteOff : Money();
        // The contains check tells a missing month row from one that reads zero, since value()
        // gives zeros for both. The message prints the month value before the write-off is added
        // back, so in the main warehouse a gap of 50 between the two printed values is normal.
        if (!month.contains(it.key()) || m.qty != it->qty || m.value + writtenOff != it->value)
            out << QStringLiteral("%1: month %2 / %3, stock rows %4 / %5")
                       .arg(it.key(), m.qty.toString(), m.value.toString(), it->qty.toString(), it->value.toString());
    }
    return out.join(QStringLiteral("; "));
}

Documents::DocumentLine placed(const char *goods, const QString &warehouse, const char *qty, const char *cost)
{
    // The argument order changes here: placed takes quantity then cost, while line takes cost then
    // quantity.
    Documents::DocumentLine l = WorkedDay::detail::line(goods, cost, qty);
    l.warehouseSn = warehouse;
    return l;
}

QString secondWarehouse()
{
    return dm().queryScalar(QStringLiteral("select ck_sn from jxc_ckxx where ck_name='二号仓库'"));
}

// An overflow of brake pads at 50, a split of a brake pad (cost 50) into
// two wipers at their own cost of 20, one of them in the second warehouse,
// and one antifreeze (cost 25) bundled from a wiper at 20, dated today.
Documents::PostingOutcome overflow(const char *qty)
{
    Inventory::LossOverflow d;
    d.kind = Inventory::LossOverflowKind::Overflow;
    d.warehouseSn = WorkedDay::MainWarehouse;
    d.handlerSn = BusinessFixture::Salesman;
    // Dated by the clock, so the same helper serves both tests: 2026-12-14 normally, 2026-11-20
    // while an OnBackDay is alive. split and bundle do the same.
    d.date = Clock::today();
    d.lines = {WorkedDay::detail::line("30000002", "50", qty)};
    d.operatorName = WorkedDay::Operator;
    const auto context = programPostingContext();
    // Posting needs the ticket that confirming this same document under the same context hands
    // out. A refused confirmation is turned into a refused posting, so callers check one outcome
    // for both steps.
    const Inventory::Confirmation c = Inventory::confirmLossOverflow(d, context);
    if (!c.ok)
        return Documents::PostingOutcome::refused(c.error);
    return Inventory::postLossOverflow(d, c.ticket, context);
}

Documents::PostingOutcome split()
{
    const QString main = WorkedDay::MainWarehouse;
    Inventory::Split s;
    s.warehouseSn = main;
    s.goodsSn = QStringLiteral("30000002");
    s.quantity = Money::fromInt(1);
    s.handlerSn = BusinessFixture::Salesman;
    s.date = Clock::today();
    // The second product lies in another warehouse than the document, so the month has to follow
    // the warehouse of each line. The products total 40 against the pad's 50, so value changes as
    // well as quantity.
    s.products = {placed("30000003", main, "1", "20"), placed("30000003", secondWarehouse(), "1", "20")};
    s.operatorName = WorkedDay::Operator;
    return Inventory::postSplit(s, programPostingContext());
}

Documents::PostingOutcome bundle()
{
    Inventory::Bundle b;
    b.warehouseSn = WorkedDay::MainWarehouse;
    b.goodsSn = QStringLiteral("30000004");
    b.quantity = Money::fromInt(1);
    b.handlerSn = BusinessFixture::Salesman;
    b.date = Clock::today();
    // The component costs 20 and the antifreeze 25, so this document too changes the value of the
    // stock and does not just move it between goods.
    b.components = {placed("30000003", WorkedDay::MainWarehouse, "1", "20")};
    b.operatorName = WorkedDay::Operator;
    return Inventory::postBundle(b, programPostingContext());
}

// Every figure of every month row, by month and warehouse.
struct MonthRow {
    // Levels carry forward: a change in one month has to appear in every later month. Flows belong
    // to the month of the document alone, which is why the two are kept apart.
    Money level[2]; // stock and its value
    Money flows[6]; // purchases, sales, profit and cost of sales
};
QMap<QString, MonthRow> allMonthRows()
{
    QMap<QString, MonthRow> out;
    QSqlQuery q = dm().openSelect(QStringLiteral("select js_rq,ck_sn,js_sl,js_zje,js_cgsl,js_cgje,js_xssl,js_xsje,"
                                                 "js_xslr,js_xscb from jxc_kcjs"));
    while (q.next()) {
        // The key is month, space, warehouse, as in "2026-11 " followed by the ck_sn. The
        // back-dated test builds the same key to look rows up.
        MonthRow &r = out[q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString()];
        // Reads by position: columns 0 and 1 form the key, 2 and 3 are the levels, 4 to 9 the
        // flows. Reordering the select without these offsets would mix up the figures.
        for (int i = 0; i < 2; ++i)
            r.level[i] = Money::fromVariant(q.value(2 + i));
        for (int i = 0; i < 6; ++i)
            r.flows[i] = Money::fromVariant(q.value(4 + i));
    }
    return out;
}

// Posts with the clock on a day of the month before, so the document is
// dated in it while the current month's rows already exist.
const QDate BackDay(2026, 11, 20);
// Has to be the month of BackDay, and EarlierMonth the one before it, which serves as the control
// that must not move.
const QString BackMonth = QStringLiteral("2026-11");
const QString EarlierMonth = QStringLiteral("2026-10");

// Moves the clock for the length of a scope. The destructor also runs when a failed QVERIFY
// returns early or a helper throws, so one failed row does not leave later rows in November. It
// sets the fixed test day, not whatever time was set before.
struct OnBackDay {
    OnBackDay() { Clock::freezeAt(QDateTime(BackDay, QTime(9, 0))); }
    ~OnBackDay() { Clock::freezeAt(QDateTime(MonthStockDay, QTime(10, 0))); }
};

}

// Qt Test runs the slots and their data rows in order on one object, and all share a single
// account set. Stock therefore builds up from row to row, and some rows need documents posted by
// earlier ones, so the order of slots and rows is part of the test.
class TestMonthStock : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

private slots:
    void initTestCase()
    {
        // The clock is frozen before the account set is created and seeded, so neither step can
        // pick up the real date.
        Clock::freezeAt(QDateTime(MonthStockDay, QTime(10, 0)));
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        // seed returns its error text; an empty string means the day was posted.
        QCOMPARE(WorkedDay::seed(), QString());
    }
    void cleanupTestCase()
    {
        Clock::setSource({});
        m_set.reset();
    }

    // The worked day: receipts, a purchase return, sales, counter sales, a
    // customer return, gifts for points, a count card and its use, a
    // transfer, a loss and a count. The main warehouse holds 159.5 pieces.
    void workedDay()
    {
        QCOMPARE(monthStockDifference(), QString());
        // The first check compares two figures of the same database and would pass if both missed
        // the same movement; the fixed total rules that out. It holds only before the later slots
        // move more stock.
        QCOMPARE(monthFigures().value(WorkedDay::MainWarehouse).qty, monthStockMoney("159.5"));
    }

    // The kinds the worked day lacks, and reversals, one after another.
    void everyKindKeepsTheMonth_data()
    {
        QTest::addColumn<int>("step");
        const char *steps[] = {"gift changed", "gift deleted", "counter return", "overflow", "split", "bundle",
                               "opening stock", "sale deleted", "receipt deleted", "purchase return deleted"};
        // The index is what selects the case in the switch, and the name is just the row's label,
        // so the list and the case numbers have to be kept in step. Index 9 goes to the default
        // branch.
        for (int i = 0; i < int(std::size(steps)); ++i)
            QTest::newRow(steps[i]) << i;
    }
    void everyKindKeepsTheMonth()
    {
        QFETCH(int, step);
        using namespace WorkedDay::detail;
        const auto context = programPostingContext();
        const QString main = WorkedDay::MainWarehouse;
        // The newest gift. No step before "gift deleted" adds one, so that step removes the same
        // gift that "gift changed" altered.
        const qint64 gift = dm().queryScalar(QStringLiteral("select max(id) from jxc_hyzp")).toLongLong();
        switch (step) {
        case 0:
            QCOMPARE(Sales::GiftRedemption::change(gift, monthStockMoney("1")).error, QString());
            break;
        case 1:
            QCOMPARE(Sales::GiftRedemption::remove(gift).error, QString());
            break;
        case 2: {
            // The return document below carries no lines of its own: they are staged beforehand
            // under the operator and member, and both have to match those set in the document. The
            // refund of 22.8 equals the one staged line.
            QCOMPARE(Sales::CounterLines::stage(WorkedDay::Operator, WorkedDay::Retail, QStringLiteral("30000006"),
                                                monthStockMoney("22.8"), Money::fromInt(1), Money::fromInt(1)).error,
                     QString());
            Sales::CounterReturn r;
            r.memberSn = WorkedDay::Retail;
            r.warehouseSn = main;
            r.handlerSn = BusinessFixture::Salesman;
            r.refund = monthStockMoney("22.8");
            r.operatorName = WorkedDay::Operator;
            const auto o = Sales::postCounterReturn(r, context);
            QVERIFY2(o.ok, qPrintable(o.error));
            break;
        }
        case 3:
        case 4:
        case 5: {
            const auto o = step == 3 ? overflow("1") : step == 4 ? split() : bundle();
            QVERIFY2(o.ok, qPrintable(o.error));
            break;
        }
        case 6:
            QCOMPARE(OpeningStock::add({secondWarehouse(), QStringLiteral("30000005"), Money::fromInt(2),
                                        Money::fromInt(300), WorkedDay::Operator})
                         .error,
                     QString());
            break;
        case 7: {
            const QString number = sale(WorkedDay::GoldMember, {line("30000001", "15", "3")}, "45", "");
            // Checked between sale and deletion too, because a sale that moved the month wrongly
            // and a deletion that undid the same mistake would cancel out in the final check.
            QVERIFY(monthStockDifference().isEmpty());
            const auto o = CustomerDocumentDeletion::deleteDocument(number, QStringLiteral("开错"), context);
            QVERIFY2(o.ok, qPrintable(o.error));
            break;
        }
        case 8: {
            const QString supplier =
                dm().queryScalar(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_name='东风配件'"));
            // The 150 equals the line, 6 at 25. As with the sale, the month is checked once before
            // the deletion and once after it.
            const QString number = receipt(supplier, {line("30000004", "25", "6")}, "150", "");
            QVERIFY(monthStockDifference().isEmpty());
            const auto o = SupplierDocumentDeletion::deleteDocument(number, QStringLiteral("开错"), context);
            QVERIFY2(o.ok, qPrintable(o.error));
            break;
        }
        default: {
            // The oldest purchase return, which the worked day left, as no earlier step posts one.
            const QString number = dm().queryScalar(QStringLiteral("select gl_djh from jxc_thd order by id limit 1"));
            const auto o = SupplierDocumentDeletion::deleteDocument(number, QStringLiteral("开错"), context);
            QVERIFY2(o.ok, qPrintable(o.error));
            break;
        }
        }
        // Runs after every step. As the account set is shared, a difference left by one step also
        // makes the following rows fail, so the first failing row is the one to look at.
        QCOMPARE(monthStockDifference(), QString());
    }

    // A document dated last month, posted or deleted now, moves the stock of
    // last month and of this month alike, its purchases and sales in last
    // month alone, and nothing of the month before.
    void backDatedDocumentMovesLaterMonths_data()
    {
        QTest::addColumn<QString>("kind");
        // Order matters: the purchase return copies a line of the receipt, and the deletions go
        // backwards, each return before the document posted ahead of it. The deleted rows use the
        // numbers that the posting rows stored.
        for (const char *kind : {"receipt", "purchase return", "sale", "customer return", "counter sale", "transfer",
                                 "loss", "overflow", "split", "bundle", "count", "customer return deleted",
                                 "sale deleted", "purchase return deleted", "receipt deleted"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void backDatedDocumentMovesLaterMonths()
    {
        QFETCH(QString, kind);
        using namespace WorkedDay::detail;
        const QString main = WorkedDay::MainWarehouse;
        if (QTest::currentDataTag() == QByteArray("receipt")) {
            // Both months hold rows of every warehouse before the first one.
            Ledger::ensureMonthStockRows(EarlierMonth);
            Ledger::ensureMonthStockRows(BackMonth);
        }
        // Taken after the month rows exist, since a missing row reads as zeros and its creation
        // would otherwise look like stock moved by the document.
        const QMap<QString, MonthRow> before = allMonthRows();
        try {
            postBackDated(kind);
        } catch (const WorkedDay::detail::Failed &f) {
            // The WorkedDay helpers report failure by throwing, and this turns it into a failure
            // of the current row with their message.
            QFAIL(qPrintable(f.message));
        }
        // A failed QVERIFY inside postBackDated returns from that function only, so the test has
        // to stop here itself.
        if (QTest::currentTestFailed())
            return;

        // This month's stock agrees with the stock rows again.
        QCOMPARE(monthStockDifference(), QString());
        const QMap<QString, MonthRow> after = allMonthRows();
        bool moved = false;
        QSqlQuery w = dm().openSelect(QStringLiteral("select ck_sn from jxc_ckxx"));
        while (w.next()) {
            const QString ck = QLatin1Char(' ') + w.value(0).toString();
            const MonthRow was = before.value(BackMonth + ck), is = after.value(BackMonth + ck);
            const MonthRow nowWas = before.value(MonthStockMonth + ck), nowIs = after.value(MonthStockMonth + ck);
            for (int i = 0; i < 2; ++i) {
                // Compares changes, not totals, for quantity and then value: if November gains 4
                // pieces worth 100 in a warehouse, December has to gain 4 worth 100 there too.
                QCOMPARE(nowIs.level[i] - nowWas.level[i], is.level[i] - was.level[i]);
                moved = moved || is.level[i] != was.level[i];
            }
            // This holds for the deletions as well: they are made in December, but the document's
            // own date decides the month, so December's purchases and sales stay as they were.
            for (int i = 0; i < 6; ++i)
                QCOMPARE(nowIs.flows[i], nowWas.flows[i]);
            for (int i = 0; i < 2; ++i)
                QCOMPARE(after.value(EarlierMonth + ck).level[i], before.value(EarlierMonth + ck).level[i]);
        }
        // Without this a document that moved nothing would pass, as all the differences above
        // would be zero on both sides. A transfer still counts, because the warehouses are looked
        // at one by one.
        QVERIFY2(moved, "the document moved no stock of its month");
    }

private:
    // Numbers of documents posted by earlier rows, empty until the row concerned has run. They
    // survive between rows because the test object does.
    QString m_receipt, m_purchaseReturn, m_sale, m_customerReturn;

    void postBackDated(const QString &kind)
    {
        using namespace WorkedDay::detail;
        const QString main = WorkedDay::MainWarehouse;
        // Posted on a day of last month; deleted today.
        std::optional<OnBackDay> back;
        // Held in an optional so that it lasts to the end of the function when posting and is
        // absent when deleting. Helpers called without a date, such as receipt, sale and
        // stockLoss, depend on it to land in November.
        if (!kind.endsWith(QLatin1String("deleted")))
            back.emplace();
        const QString supplier = dm().queryScalar(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_name='东风配件'"));
        if (kind == QLatin1String("receipt")) {
            // The 60 given is less than the line, 4 at 25 making 100.
            m_receipt = receipt(supplier, {line("30000004", "25", "4")}, "60", "补录上月进货");
        } else if (kind == QLatin1String("purchase return")) {
            // The number is drawn first because the receipt line is copied under it; the document
            // posted below finds its lines through that number and holds none itself.
            m_purchaseReturn = PurchaseReturn::nextNumber(BackDay);
            // The back-dated receipt has a single line, so the query names exactly one row.
            const qint64 receiptLine =
                dm().queryScalar(QStringLiteral("select id from jxc_jhsp where j_sn=?"), {m_receipt}).toLongLong();
            const PurchaseReturn::CopyResult copied = PurchaseReturn::copyReceiptLine(receiptLine, m_purchaseReturn,
                                                                                      WorkedDay::Operator);
            QVERIFY2(copied.ok, qPrintable(copied.error));
            PurchaseReturn::Doc d;
            d.number = m_purchaseReturn;
            d.supplierSn = supplier;
            d.supplierName = QStringLiteral("东风配件");
            d.warehouseSn = main;
            d.warehouseName = dm().queryScalar(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), {main});
            d.handlerSn = BusinessFixture::Salesman;
            d.handlerName = QStringLiteral("李销售");
            d.date = BackDay;
            // Equals the whole copied line, 4 at 25.
            d.refund = monthStockMoney("100");
            d.accountName = QStringLiteral("现金");
            d.operatorName = WorkedDay::Operator;
            const auto o = PurchaseReturn::post(d, programPostingContext());
            QVERIFY2(o.ok, qPrintable(o.error));
        } else if (kind == QLatin1String("sale")) {
            m_sale = sale(WorkedDay::GoldMember, {line("30000001", "15", "3")}, "45", "");
        } else if (kind == QLatin1String("customer return")) {
            Sales::SalesReturn r;
            r.number = nextDocumentNoForDate(QStringLiteral("jxc_xsthd"), QStringLiteral("gl_djh"), QStringLiteral("XT"),
                                             BackDay);
            r.memberSn = WorkedDay::GoldMember;
            r.warehouseSn = main;
            r.handlerSn = BusinessFixture::Salesman;
            r.date = BackDay;
            // One of the 3 pieces sold by the "sale" row, at the same price of 15.
            r.lines = {line("30000001", "15", "1")};
            // Worked out from the lines, so they have to be set first; refunding the full amount
            // leaves nothing due.
            r.due = Sales::returnDueOf(r.lines);
            r.refunded = r.due;
            r.accountName = QStringLiteral("现金");
            r.operatorName = WorkedDay::Operator;
            const auto o = Sales::postSalesReturn(r, programPostingContext());
            QVERIFY2(o.ok, qPrintable(o.error));
            m_customerReturn = o.number;
        } else if (kind == QLatin1String("counter sale")) {
            counterSale(QStringLiteral("100001"), "30000002", 1, "1", Sales::CounterPayKind::Cash);
        } else if (kind == QLatin1String("transfer")) {
            Inventory::Transfer t;
            t.number = nextDocumentNoForDate(QStringLiteral("jxc_kcdbd"), QStringLiteral("gl_djh"), QStringLiteral("DB"),
                                             BackDay);
            t.fromWarehouseSn = main;
            t.toWarehouseSn = secondWarehouse();
            t.handlerSn = BusinessFixture::Salesman;
            t.date = BackDay;
            // Two pieces leave the main warehouse and enter the second, so the total stays the
            // same while both warehouses' month rows have to move.
            t.lines = {line("30000006", "12.5", "2")};
            t.operatorName = WorkedDay::Operator;
            const auto o = Inventory::postTransfer(t, programPostingContext());
            QVERIFY2(o.ok, qPrintable(o.error));
        } else if (kind == QLatin1String("loss")) {
            stockLoss("30000002", "1");
        } else if (kind == QLatin1String("overflow") || kind == QLatin1String("split") || kind == QLatin1String("bundle")) {
            const auto o = kind == QLatin1String("overflow") ? overflow("2") : kind == QLatin1String("split") ? split() : bundle();
            QVERIFY2(o.ok, qPrintable(o.error));
        } else if (kind == QLatin1String("count")) {
            stockCount("30000006", "1");
        } else {
            // Any kind not matched above ends up here, and one without a known prefix counts as
            // the receipt, so a new posting kind needs its own branch before this one.
            const QString number = kind.startsWith(QLatin1String("customer return")) ? m_customerReturn
                                   : kind.startsWith(QLatin1String("sale"))          ? m_sale
                                   : kind.startsWith(QLatin1String("purchase"))      ? m_purchaseReturn
                                                                                     : m_receipt;
            // Empty when the row that posts the document failed or was not run, for example when a
            // deleted row is run by itself.
            QVERIFY(!number.isEmpty());
            // Customer documents are told apart by a number starting with X, such as the XT of a
            // customer return; the rest go to the supplier side.
            const bool customerSide = number.startsWith(QLatin1String("X"));
            const auto o = customerSide ? CustomerDocumentDeletion::deleteDocument(number, QStringLiteral("开错"),
                                                                                    programPostingContext())
                                        : SupplierDocumentDeletion::deleteDocument(number, QStringLiteral("开错"),
                                                                                    programPostingContext());
            QVERIFY2(o.ok, qPrintable(o.error));
        }
    }
};

QILAN_TEST_MAIN(TestMonthStock)
#include "tst_monthstock.moc"
