// A voucher spread in full over the documents it paid lists no money in the
// party accounts (the documents' own paid amounts hold it) and says in its
// note what it was and where it went; a voucher with money left lists that
// part as before. The owing column of a party's rows adds up to the party's
// balance either way.
#include "workedday.h"
#include "testmain.h"
#include "testsupport.h"

#include "accounts/partyledger.h"
#include "accounts/partypayment.h"
#include "accounts/supplierworkbench.h"
#include "core/querymodel.h"
#include "masterdata/salesman.h"
#include "statistics/documentquery.h"
#include "statistics/salesmanstats.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

std::unique_ptr<QueryModel> spentvouchersList(bool suppliers, const QString &key)
{
    auto m = std::make_unique<QueryModel>();
    const PartyLedger::Filter f{key, QDate(2026, 5, 1), QDate(2026, 5, 31)};
    if (suppliers)
        PartyLedger::openDocuments(*m, f);
    else
        PartyLedger::openCustomerDocuments(*m, f);
    m->waitComplete();
    return m;
}

int spentvouchersRow(const QueryModel &m, const QString &prefix)
{
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.value(r, "djh").toString().startsWith(prefix))
            return r;
    return -1;
}

// The voucher's row in another list, read through that list's own
// statement: "yfje/sfje[/dnote]", nulls as "", or "" when it is not listed.
QString spentvouchersListedAs(const QString &sql, Params params, const QString &number, bool note)
{
    params << number;
    QSqlQuery q = dm().openSelect(QStringLiteral("select yfje,sfje%1 from (%2) where djh=?")
                                      .arg(note ? QStringLiteral(",dnote") : QString(), sql),
                                  params);
    if (!q.next())
        return QString();
    QStringList parts;
    for (int i = 0; i < (note ? 3 : 2); ++i)
        parts << (q.value(i).isNull() ? QString() : q.value(i).toString());
    return parts.join(QLatin1Char('/'));
}

Money spentvouchersOwing(const QueryModel &m)
{
    Money sum;
    for (int r = 0; r < m.rowCount(); ++r)
        sum += Money::fromVariant(m.value(r, "wfje"));
    return sum;
}

}

class TestSpentVouchers : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

private slots:
    void init()
    {
        Clock::freezeAt(QDateTime(QDate(2026, 5, 12), QTime(18, 0)));
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        QCOMPARE(WorkedDay::seed(), QString());
    }
    void cleanup()
    {
        dm().closeAllQueries();
        m_set.reset();
        Clock::setSource({});
    }

    // 华顺汽配's 200 went on the part-paid receipt with the rest written off;
    // 李推荐's 100 went on his credit sale.
    void spreadInFullShowsNoMoney_data()
    {
        QTest::addColumn<bool>("suppliers");
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("documentPrefix");
        QTest::newRow("supplier") << true << "华顺汽配" << "GF" << "￥200.00已核销到" << "CJ";
        QTest::newRow("member") << false << "李推荐" << "KF" << "￥100.00已核销到" << "XS";
    }
    void spreadInFullShowsNoMoney()
    {
        QFETCH(bool, suppliers);
        QFETCH(QString, party);
        QFETCH(QString, prefix);
        QFETCH(QString, note);
        QFETCH(QString, documentPrefix);
        const auto list = spentvouchersList(suppliers, party);
        const int r = spentvouchersRow(*list, prefix);
        QVERIFY2(r >= 0, qPrintable(prefix));
        for (const char *money : {"yfje", "sfje", "wfje", "yhje"})
            QVERIFY2(list->value(r, money).isNull(), money);
        const QString dnote = list->value(r, "dnote").toString();
        QVERIFY2(dnote.startsWith(note), qPrintable(dnote));
        // The one document it paid, by its number.
        const QString document = dnote.mid(note.size());
        QVERIFY2(document.startsWith(documentPrefix) && !document.contains(QStringLiteral("、")), qPrintable(dnote));
        QVERIFY(spentvouchersRow(*list, document) >= 0);
        const Money balance = suppliers
                                  ? -Money::fromString(scalar("select coalesce(ghs_lwje,0) from jxc_ghsxx where ghs_name=?", {party}))
                                  : -Money::fromString(scalar("select hy_zhje from jxc_hyxx where hy_name=?", {party}));
        QCOMPARE(spentvouchersOwing(*list), balance);

        // Every other list shows it the same way: no money, the same note.
        const QString number = list->value(r, "djh").toString();
        const QString alike = QStringLiteral("//") + dnote;
        QCOMPARE(spentvouchersListedAs(DocumentQuery::listSql(), {}, number, true), alike);
        const QDate from(2026, 5, 1), to(2026, 5, 31);
        const Statement salesman = suppliers ? SalesmanPurchaseStats::documents({from, to, {}, {}, {}, {}})
                                             : SalesmanSalesStats::documents({from, to, {}, {}, {}, {}});
        QCOMPARE(spentvouchersListedAs(salesman.sql, salesman.params, number, true), alike);
        Params employee;
        const QString employeeSql = Salesman::documentsSql(
            scalar(suppliers ? "select u_sn from jxc_ghsfk where gf_sn=?" : "select u_sn from jxc_khfk where kf_sn=?",
                   {number}),
            &employee);
        QCOMPARE(spentvouchersListedAs(employeeSql, employee, number, false), QStringLiteral("/"));
        if (!suppliers)
            return;
        // The supplier workbench lists it alike.
        QueryModel bench;
        SupplierWorkbenchService::openDocuments(
            bench, scalar("select ghs_sn from jxc_ghsxx where ghs_name=?", {party}));
        const int b = spentvouchersRow(bench, prefix);
        QVERIFY(b >= 0);
        QVERIFY(bench.value(b, "yfje").isNull() && bench.value(b, "sfje").isNull());
    }

    // Two receipts on credit, 200 and 100: a voucher of 300 spreads over
    // both and names them; one of 500 after it finds nothing owing and
    // lists its money as before.
    void partlySpreadShowsWhatIsLeft()
    {
        const QString supplier = scalar("select ghs_sn from jxc_ghsxx where ghs_name='东风配件'");
        using WorkedDay::detail::line;
        const QString first = WorkedDay::detail::receipt(supplier, {line("30000001", "8", "25")}, "0", "赊购");
        const QString second = WorkedDay::detail::receipt(supplier, {line("30000002", "50", "2")}, "0", "赊购");
        auto pay = [&](const char *amount) {
            const auto o = PartyPayment::post(PartyPayment::Party::Supplier,
                                              WorkedDay::detail::payment(supplier, QString(), amount, ""),
                                              programPostingContext());
            QVERIFY2(o.ok, qPrintable(o.error));
        };
        pay("300");
        pay("500");
        const auto list = spentvouchersList(true, QStringLiteral("东风配件"));
        QStringList notes;
        QList<Money> paid;
        for (int r = 0; r < list->rowCount(); ++r) {
            if (!list->value(r, "djh").toString().startsWith(QStringLiteral("GF")))
                continue;
            notes << list->value(r, "dnote").toString();
            paid << Money::fromVariant(list->value(r, "sfje"));
        }
        QCOMPARE(notes.size(), 2);
        // Newest first: the 500 found nothing owing and stays whole.
        QCOMPARE(paid.at(0), Money::fromInt(500));
        QVERIFY2(!notes.at(0).contains(QStringLiteral("已核销到")), qPrintable(notes.at(0)));
        QCOMPARE(notes.at(1), QStringLiteral("￥300.00已核销到%1、%2").arg(first, second));
        // The supplier's balance counts what we paid beyond what we owe.
        QCOMPARE(spentvouchersOwing(*list).toString(),
                 (-Money::fromString(scalar("select coalesce(ghs_lwje,0) from jxc_ghsxx where ghs_sn=?", {supplier}))).toString());
    }
};

QILAN_TEST_GUILESS_MAIN(TestSpentVouchers)
#include "tst_spentvouchers.moc"
