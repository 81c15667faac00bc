// Every change of stock moves the month's stock account of its warehouse
// (jxc_kcjs) with it: after each kind of document that moves stock, posted
// or taken back through the services, the month's quantity of every
// warehouse is the sum of its stock rows, and its value their value at cost,
// less what a supplier payment wrote off (the month's purchases and stock
// value count the payable after the write-off).
#include "workedday.h"
#include "testmain.h"
#include "testsupport.h"

#include "accounts/customerdocumentdeletion.h"
#include "accounts/supplierdocumentdeletion.h"
#include "documents/openingstock.h"
#include "inventory/bundleposting.h"
#include "inventory/splitposting.h"
#include "sales/counterreturn.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

const QDate MonthStockDay(2026, 12, 14);
const QString MonthStockMonth = QStringLiteral("2026-12");
// The worked day's supplier payment writes 50 off the part-paid receipt.
const Money WorkedDayWriteOff = Money::fromInt(50);

Money monthStockMoney(const char *text) { return Money::fromString(QString::fromLatin1(text)); }

struct StockFigure {
    Money qty, value;
};

// The month's row of every warehouse, and its stock rows summed exactly.
QMap<QString, StockFigure> monthFigures()
{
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
    QSqlQuery w = dm().openSelect(QStringLiteral("select ck_sn from jxc_ckxx"));
    while (w.next())
        out[w.value(0).toString()] = {};
    QSqlQuery q = dm().openSelect(QStringLiteral("select ck_sn,kc_sl,kc_cbj from jxc_kcsp"));
    while (q.next()) {
        StockFigure &f = out[q.value(0).toString()];
        const Money qty = Money::fromVariant(q.value(1));
        f.qty += qty;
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
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const StockFigure m = month.value(it.key());
        const Money writtenOff = it.key() == WorkedDay::MainWarehouse ? WorkedDayWriteOff : Money();
        if (!month.contains(it.key()) || m.qty != it->qty || m.value + writtenOff != it->value)
            out << QStringLiteral("%1: month %2 / %3, stock rows %4 / %5")
                       .arg(it.key(), m.qty.toString(), m.value.toString(), it->qty.toString(), it->value.toString());
    }
    return out.join(QStringLiteral("; "));
}

Documents::DocumentLine placed(const char *goods, const QString &warehouse, const char *qty, const char *cost)
{
    Documents::DocumentLine l = WorkedDay::detail::line(goods, cost, qty);
    l.warehouseSn = warehouse;
    return l;
}

QString secondWarehouse()
{
    return dm().queryScalar(QStringLiteral("select ck_sn from jxc_ckxx where ck_name='二号仓库'"));
}

}

class TestMonthStock : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

private slots:
    void initTestCase()
    {
        Clock::freezeAt(QDateTime(MonthStockDay, QTime(10, 0)));
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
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
        QCOMPARE(monthFigures().value(WorkedDay::MainWarehouse).qty, monthStockMoney("159.5"));
    }

    // The kinds the worked day lacks, and reversals, one after another.
    void everyKindKeepsTheMonth_data()
    {
        QTest::addColumn<int>("step");
        const char *steps[] = {"gift changed", "gift deleted", "counter return", "overflow", "split", "bundle",
                               "opening stock", "sale deleted", "receipt deleted", "purchase return deleted"};
        for (int i = 0; i < int(std::size(steps)); ++i)
            QTest::newRow(steps[i]) << i;
    }
    void everyKindKeepsTheMonth()
    {
        QFETCH(int, step);
        using namespace WorkedDay::detail;
        const auto context = programPostingContext();
        const QString main = WorkedDay::MainWarehouse;
        const qint64 gift = dm().queryScalar(QStringLiteral("select max(id) from jxc_hyzp")).toLongLong();
        switch (step) {
        case 0:
            QCOMPARE(Sales::GiftRedemption::change(gift, monthStockMoney("1")).error, QString());
            break;
        case 1:
            QCOMPARE(Sales::GiftRedemption::remove(gift).error, QString());
            break;
        case 2: {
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
        case 3: {
            Inventory::LossOverflow d;
            d.kind = Inventory::LossOverflowKind::Overflow;
            d.warehouseSn = main;
            d.handlerSn = BusinessFixture::Salesman;
            d.date = MonthStockDay;
            d.lines = {line("30000002", "50", "1")};
            d.operatorName = WorkedDay::Operator;
            const Inventory::Confirmation c = Inventory::confirmLossOverflow(d, context);
            QVERIFY2(c.ok, qPrintable(c.error));
            const auto o = Inventory::postLossOverflow(d, c.ticket, context);
            QVERIFY2(o.ok, qPrintable(o.error));
            break;
        }
        case 4: {
            // A brake pad (cost 50) into two wipers at their own cost of 20,
            // one of them in the second warehouse, which holds none yet.
            Inventory::Split s;
            s.warehouseSn = main;
            s.goodsSn = QStringLiteral("30000002");
            s.quantity = Money::fromInt(1);
            s.handlerSn = BusinessFixture::Salesman;
            s.date = MonthStockDay;
            s.products = {placed("30000003", main, "1", "20"), placed("30000003", secondWarehouse(), "1", "20")};
            s.operatorName = WorkedDay::Operator;
            const auto o = Inventory::postSplit(s, context);
            QVERIFY2(o.ok, qPrintable(o.error));
            break;
        }
        case 5: {
            // One antifreeze (cost 25) from a wiper at its cost of 20.
            Inventory::Bundle b;
            b.warehouseSn = main;
            b.goodsSn = QStringLiteral("30000004");
            b.quantity = Money::fromInt(1);
            b.handlerSn = BusinessFixture::Salesman;
            b.date = MonthStockDay;
            b.components = {placed("30000003", main, "1", "20")};
            b.operatorName = WorkedDay::Operator;
            const auto o = Inventory::postBundle(b, context);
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
            QVERIFY(monthStockDifference().isEmpty());
            const auto o = CustomerDocumentDeletion::deleteDocument(number, QStringLiteral("开错"), context);
            QVERIFY2(o.ok, qPrintable(o.error));
            break;
        }
        case 8: {
            const QString supplier =
                dm().queryScalar(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_name='东风配件'"));
            const QString number = receipt(supplier, {line("30000004", "25", "6")}, "150", "");
            QVERIFY(monthStockDifference().isEmpty());
            const auto o = SupplierDocumentDeletion::deleteDocument(number, QStringLiteral("开错"), context);
            QVERIFY2(o.ok, qPrintable(o.error));
            break;
        }
        default: {
            const QString number = dm().queryScalar(QStringLiteral("select gl_djh from jxc_thd order by id limit 1"));
            const auto o = SupplierDocumentDeletion::deleteDocument(number, QStringLiteral("开错"), context);
            QVERIFY2(o.ok, qPrintable(o.error));
            break;
        }
        }
        QCOMPARE(monthStockDifference(), QString());
    }
};

QILAN_TEST_MAIN(TestMonthStock)
#include "tst_monthstock.moc"
