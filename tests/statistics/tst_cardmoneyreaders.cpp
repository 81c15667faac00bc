// Money a member's payment put on the card, as every window that reads a
// member's money reads it, on the demo's worked day: 李推荐 owes 76 of his
// credit sale and pays 300 (224 onto the card), then buys 264 on credit and
// the card pays 224 of it. The money is received once, when it is paid; the
// card's part stands apart (put on the card, then spent), so in each list
// 实收 + 储值卡 + 未收 = 应收, a salesman's line is the sum of his customers,
// and neither the commission nor the business analysis' 实收客户 rises when
// the card spends what was already received.
#include "workedday.h"
#include "testmain.h"
#include "testsupport.h"
#include "statementrows.h"

#include "accounts/customerstatistics.h"
#include "accounts/partyledger.h"
#include "core/querymodel.h"
#include "statistics/businessanalysis.h"
#include "statistics/salesmanstats.h"

#include <QtTest>

namespace {

const QDate CardDay(2026, 5, 12);

QString cardYuan(const QVariant &v)
{
    return Money::fromVariant(v).toFixed(2);
}

// The fields of the row of a result whose `keyField` is `key`, joined by '/'.
QString cardRow(const QueryResult &r, const QString &keyField, const QString &key, const QStringList &fields)
{
    for (int row = 0; row < r.rowCount(); ++row) {
        if (r.value(row, r.indexOf(keyField)).toString() != key)
            continue;
        QStringList cells;
        for (const QString &f : fields)
            cells << cardYuan(r.value(row, r.indexOf(f)));
        return cells.join(QLatin1Char('/'));
    }
    return QStringLiteral("(none)");
}

// Every row of a statement, the fields summed.
QList<Money> cardSums(const Statement &s, const QStringList &fields)
{
    QList<Money> sums(fields.size());
    for (const QString &row : statementRows(s.sql, s.params, fields)) {
        const QStringList cells = row.split(QLatin1Char('|'));
        for (int i = 0; i < fields.size(); ++i)
            sums[i] += Money::fromString(cells.at(i));
    }
    return sums;
}

} // namespace

class TestCardMoneyReaders : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;
    QString m_payment;

    void pay(const char *amount)
    {
        PartyPayment::Request r = WorkedDay::detail::payment(WorkedDay::OnCredit, QString(), amount, "qk");
        const auto res = PartyPayment::post(PartyPayment::Party::Member, r, programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        m_payment = res.number;
    }
    void buyOnCredit()
    {
        QVERIFY(!WorkedDay::detail::sale(WorkedDay::OnCredit, {WorkedDay::detail::line("30000002", "88", "3")}, "0", "")
                     .isEmpty());
    }

    // 应收/实收/储值卡/未收 of 李推荐 in the customer accounts.
    static QString accounts()
    {
        return cardRow(CustomerStatistics::readAccounts({QString(), CardDay, CardDay}), QStringLiteral("kh_sn"),
                       WorkedDay::OnCredit, {"ysje", "ssje", "czje", "qkje"});
    }
    // The salesman's line: 合计/已回收/储值卡/未回收/提成.
    static QString salesmanLine()
    {
        const Statement s = SalesmanSalesStats::performance(CardDay, CardDay, BusinessFixture::Salesman);
        return statementRows(s.sql, s.params, {"hjje", "sfje", "czkje", "wfje", "tcje"}).join(QLatin1Char(','));
    }
    // The card's spending and what was put on it, apart: on his line, and
    // summed over his customers.
    static QString cardApart()
    {
        const Statement s = SalesmanSalesStats::performance(CardDay, CardDay, BusinessFixture::Salesman);
        QStringList out = statementRows(s.sql, s.params, {"czzf", "czcr"});
        QStringList sums;
        for (const Money &m : cardSums(SalesmanSalesStats::customers(CardDay, CardDay, BusinessFixture::Salesman),
                                       {"czzf", "czcr"}))
            sums << m.toFixed(2);
        return out.join(QLatin1Char(',')) + QLatin1Char('/') + sums.join(QLatin1Char('|'));
    }
    // The sum of his customers' lines, as the line's first four.
    static QString customersSum()
    {
        const QList<Money> s = cardSums(SalesmanSalesStats::customers(CardDay, CardDay, BusinessFixture::Salesman),
                                        {"hjje", "sfje", "czkje", "wfje"});
        QStringList out;
        for (const Money &m : s)
            out << m.toFixed(2);
        return out.join(QLatin1Char('|'));
    }
    static BusinessAnalysis::Summary analysis()
    {
        return BusinessAnalysis::summary(BusinessAnalysis::Period::of(CardDay, CardDay), BusinessAnalysis::AllWarehouses,
                                         false);
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        Clock::freezeAt(QDateTime(CardDay, QTime(10, 0)));
        QCOMPARE(WorkedDay::seed(), QString());
        dm().execSql("update jxc_user set u_tc=7 where u_sn=?", {BusinessFixture::Salesman});
    }
    void cleanup()
    {
        Clock::setSource({});
        m_set.reset();
    }

    void customerAccounts()
    {
        QCOMPARE(accounts(), QStringLiteral("176.00/100.00/0.00/76.00"));
        pay("300");
        // Received 400 in all, 224 of it put on the card; he owes nothing.
        QCOMPARE(accounts(), QStringLiteral("176.00/400.00/-224.00/0.00"));
        buyOnCredit();
        // The card spends the 224: nothing is received again, 40 stays open.
        QCOMPARE(accounts(), QStringLiteral("440.00/400.00/0.00/40.00"));
    }

    void salesmanLineIsTheSumOfHisCustomers()
    {
        const auto commission = [] {
            return Money::fromString(salesmanLine().section(QLatin1Char('|'), 4, 4));
        };
        const Money before = commission();
        pay("300");
        QCOMPARE(salesmanLine().section(QLatin1Char('|'), 0, 3), customersSum());
        // Only the 76 that settled his sale earns (7 %); the 224 on the card
        // earns when it settles one.
        QCOMPARE(commission() - before, Money::fromString(u"5.32"));
        QVERIFY(!salesmanLine().section(QLatin1Char('|'), 3, 3).startsWith(QLatin1Char('-')));
        // The 224 put on the card is not read against the 118.40 the day's
        // sales took from cards: each stands apart, and the sale the card
        // then pays adds to what it spent.
        QCOMPARE(cardApart(), QStringLiteral("118.40|224.00/118.40|224.00"));
        buyOnCredit();
        QCOMPARE(salesmanLine().section(QLatin1Char('|'), 0, 3), customersSum());
        QCOMPARE(cardApart(), QStringLiteral("342.40|224.00/342.40|224.00"));
        QCOMPARE(commission() - before, Money::fromString(u"5.32") + Money::fromString(u"15.68"));

        // The voucher in his documents list: the money received, and what of
        // it went onto the card, as the customer accounts window shows it.
        SalesmanSalesStats::Criteria c;
        c.from = c.to = CardDay;
        c.kind = QStringLiteral("付款单");
        const Statement docs = SalesmanSalesStats::documents(c);
        QStringList voucher;
        for (const QString &row : statementRows(docs.sql, docs.params, {"djh", "sfje", "czkje"}))
            if (row.startsWith(m_payment))
                voucher << row;
        QCOMPARE(voucher, QStringList{m_payment + QStringLiteral("|224.00|-224.00")});
        QVariantList p;
        const QString ledger = PartyLedger::customerDocumentsSql({QString(), CardDay, CardDay}, p);
        QStringList shown;
        for (const QString &row : statementRows(ledger, p, {"djh", "sfje", "czkje"}))
            if (row.startsWith(m_payment))
                shown << row;
        QCOMPARE(shown, voucher);
    }

    // 实收客户 counts what settled the documents once: the payment's 76 when
    // paid, the card's 224 when it pays the sale.
    void businessAnalysisCountsTheCardOnce()
    {
        const BusinessAnalysis::Summary before = analysis();
        pay("300");
        const BusinessAnalysis::Summary paid = analysis();
        QCOMPARE(paid.customerReceived - before.customerReceived, Money::fromInt(76));
        buyOnCredit();
        const BusinessAnalysis::Summary bought = analysis();
        QCOMPARE(bought.customerDue - paid.customerDue, Money::fromInt(264));
        QCOMPARE(bought.customerReceived - paid.customerReceived, Money::fromInt(224));
        QVERIFY(bought.customerReceived <= bought.customerDue);
    }
};

QILAN_TEST_MAIN(TestCardMoneyReaders)
#include "tst_cardmoneyreaders.moc"
