// A deletion takes back what its posting gave, not what today's rules would
// give: the card type's bonus as the sale recorded it, and a discount-goods
// line counted the one way in every book. Line imports refuse the discount
// goods.
#include "workedday.h"
#include "testmain.h"
#include "testsupport.h"

#include "accounts/customerdocumentdeletion.h"
#include "ledger/daybook.h"
#include "ledger/stockbook.h"
#include "platform/workbook.h"
#include "purchasing/receiptimport.h"
#include "sales/saleimport.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

const QDate ReversalDay(2026, 12, 14);

Money reversalMoney(const char *text) { return Money::fromString(QString::fromLatin1(text)); }

// Stored value and points of a member, as "stored/points".
QString cardOf(const QString &memberSn)
{
    return dm().queryScalar(QStringLiteral("select round(hy_zhje,2)||'/'||round(hy_jf,2) from jxc_hyxx where hy_sn=?"),
                            {memberSn});
}

// The day's sold quantity and amount, the month's stock quantity of the main
// warehouse and the stock of the oil filters there, as "day qty/day
// amount/month qty/stock".
QString soldFigures()
{
    const QString day = ReversalDay.toString(QStringLiteral("yyyy-MM-dd"));
    return QStringList{
        dm().queryScalar(QStringLiteral("select yy_xssl||'/'||yy_xsje from jxc_tempyyfx where yy_rq=?"), {day}),
        dm().queryScalar(QStringLiteral("select js_sl from jxc_kcjs where js_rq=? and ck_sn=?"),
                         {day.left(7), WorkedDay::MainWarehouse}),
        dm().queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where g_sn='30000001' and ck_sn=?"),
                         {WorkedDay::MainWarehouse})}
        .join(QLatin1Char('/'));
}

void topUp(const QString &memberSn, const char *amount)
{
    Members::TopUp t;
    t.memberSn = memberSn;
    t.paid = t.credited = reversalMoney(amount);
    t.note = QStringLiteral("充值");
    t.payment = Members::MemberPayment::exact(t.paid);
    const auto o = Members::StoredValue::topUp(t, programPostingContext(), {});
    QVERIFY2(o.ok, qPrintable(o.error));
}

}

class TestReversals : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

private slots:
    void init()
    {
        Clock::freezeAt(QDateTime(ReversalDay, QTime(10, 0)));
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        editSession().operatorName = WorkedDay::Operator;
        QCOMPARE(BusinessFixture::seedSalesBusiness(), QString());
        // Every 100 of spend credits 5 to the card.
        QVERIFY(programPostingContext().points.pointsOnStoredValue);
    }
    void cleanup()
    {
        Clock::setSource({});
        m_set.reset();
    }

    // A sale paid partly or wholly from the stored value; the rule that
    // earns on the stored value and the card type's rate change before it
    // is deleted. The member ends as before the sale. A sale posted before
    // bonuses were kept (an older build gave one and recorded none) takes
    // back what its record says it gave, none, not what the card type of the
    // day of deletion would count: the bonus stays on the card.
    void bonusComesBackAsGiven_data()
    {
        QTest::addColumn<bool>("counter");
        QTest::addColumn<bool>("keptBonus");
        QTest::newRow("wholesale, part from the card") << false << true;
        QTest::newRow("counter, from the card") << true << true;
        QTest::newRow("wholesale posted before bonuses were kept") << false << false;
    }
    void bonusComesBackAsGiven()
    {
        QFETCH(bool, counter);
        QFETCH(bool, keptBonus);
        const QString member = counter ? WorkedDay::Retail : BusinessFixture::WholesaleMember;
        topUp(member, "300");
        const QString before = cardOf(member);
        QString number;
        try {
            number = counter ? WorkedDay::detail::counterSale(member, "30000002", 2, "1", Sales::CounterPayKind::StoredValue)
                             : WorkedDay::detail::sale(member, {WorkedDay::detail::line("30000002", "88", "2")}, "76", "qk");
        } catch (const WorkedDay::detail::Failed &f) {
            QFAIL(qPrintable(f.message));
        }
        QVERIFY(cardOf(member) != before);
        auto context = programPostingContext();
        if (keptBonus) {
            context.points.pointsOnStoredValue = false;
            dm().execSql(QStringLiteral("update jxc_hyyh set hh_yh3=10"));
        }
        Money unrecorded;
        if (!keptBonus) {
            unrecorded = Money::fromString(scalar("select jf_fxje from jxc_djjf where gl_djh=?", {number}));
            QVERIFY(unrecorded > Money());
            dm().execSql(QStringLiteral("update jxc_djjf set jf_fxje=null where gl_djh=?"), {number});
        }
        const auto o = CustomerDocumentDeletion::deleteDocument(number, QStringLiteral("开错"), context);
        QVERIFY2(o.ok, qPrintable(o.error));
        const QStringList was = before.split('/'), now = cardOf(member).split('/');
        QCOMPARE(Money::fromString(now.value(0)).toString(), (Money::fromString(was.value(0)) + unrecorded).toString());
        QCOMPARE(now.value(1), was.value(1));
    }

    // A discount-goods line carrying a quantity is no stock: no book counts
    // its quantity, and its amount is not the sale's; the deletion takes
    // back exactly what the posting moved.
    void discountLineCountsOneWay()
    {
        const QString day = ReversalDay.toString(QStringLiteral("yyyy-MM-dd"));
        Ledger::ensureDayRow(day, WorkedDay::Operator);
        Ledger::ensureMonthStockRows(day.left(7));
        const QString before = soldFigures();
        QCOMPARE(before, QStringLiteral("0.0/0.0/82.5/40"));
        Documents::DocumentLine discount = WorkedDay::detail::line("00000000", "5", "1");
        QString number;
        try {
            number = WorkedDay::detail::sale(BusinessFixture::WholesaleMember,
                                             {WorkedDay::detail::line("30000001", "15", "2"), discount}, "30", "");
        } catch (const WorkedDay::detail::Failed &f) {
            QFAIL(qPrintable(f.message));
        }
        QCOMPARE(soldFigures(), QStringLiteral("2.0/30.0/80.5/38"));
        const auto o = CustomerDocumentDeletion::deleteDocument(number, QStringLiteral("开错"), programPostingContext());
        QVERIFY2(o.ok, qPrintable(o.error));
        QCOMPARE(soldFigures(), before);
    }

    // Neither line import takes the discount goods; the row says why.
    void importsRefuseTheDiscountGoods()
    {
        const WorkbookTable table{{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价"),
                                   QStringLiteral("数量")},
                                  {{QStringLiteral("30000001"), QStringLiteral("机油滤芯"), QStringLiteral("15"),
                                    QStringLiteral("2")},
                                   {QStringLiteral("00000000"), QStringLiteral("优惠商品"), QStringLiteral("5"),
                                    QStringLiteral("1")}}};
        for (bool sales : {true, false}) {
            const int failures = sales ? SaleImport::stageTable(table, WorkedDay::Operator).failures
                                       : ReceiptImport::stageTable(table, WorkedDay::Operator).failures;
            QCOMPARE(failures, 1);
            QSqlQuery q = dm().openSelect(
                QStringLiteral("select g_sn,ts_dzl,ts_note from jxc_tempspxf where a_name=? order by id"),
                {WorkedDay::Operator});
            QStringList rows;
            while (q.next())
                rows << q.value(0).toString() + QLatin1Char('/') + QString::number(q.value(1).toInt())
                            + QLatin1Char('/') + q.value(2).toString();
            QCOMPARE(rows, (QStringList{QStringLiteral("30000001/0/可顺利导入"),
                                        QStringLiteral("00000000/2/") + Documents::LineImport::DiscountGoodsRefusal}));
        }
    }
};

QILAN_TEST_MAIN(TestReversals)
#include "tst_reversals.moc"
