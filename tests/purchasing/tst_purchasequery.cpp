// The purchase query's summary and detail: which movements they take in
// (key, dates, warehouse) and what they add up to.
#include "purchaseworld.h"
#include "testmain.h"
#include "purchasing/purchasequery.h"

using namespace purchasefixture;

class TestPurchaseQuery : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        seed();
        // Three receipts: two in March from 华东配件 (one into the second
        // warehouse), one in May from the default supplier.
        Purchasing::Receipt a = receipt({line("10000001", "8", "2"), line("10000002", "50", "1")}, "66");
        Purchasing::Receipt b = receipt({line("10000001", "8", "3")}, "24");
        b.number = QStringLiteral("CJ240316010001");
        b.date = QDate(2024, 3, 16);
        b.warehouseSn = QStringLiteral("100002");
        Purchasing::Receipt c = receipt({line("10000001", "9", "1")}, "9");
        c.number = QStringLiteral("CJ240520010001");
        c.date = QDate(2024, 5, 20);
        c.supplierSn = QStringLiteral("100001");
        for (const auto &r : {a, b, c})
            QVERIFY2(Purchasing::postReceipt(r).ok, "posting");
    }
    void cleanup() { m_set.reset(); }

    void summaryAndDetailFollowTheFilter_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("summary"); // g_sn:sl:zje per goods, in goods order
        QTest::addColumn<int>("detailRows");
        const QDate all1(2000, 1, 1), all2(2099, 12, 31);
        QTest::newRow("all time, no key") << "" << all1 << all2 << "" << "10000001:6:49 10000002:1:50" << 4;
        QTest::newRow("March only") << "" << QDate(2024, 3, 1) << QDate(2024, 3, 31) << "" << "10000001:5:40 10000002:1:50" << 3;
        QTest::newRow("last day included") << "" << QDate(2024, 5, 20) << QDate(2024, 5, 20) << "" << "10000001:1:9" << 1;
        QTest::newRow("supplier name") << "华东" << all1 << all2 << "" << "10000001:5:40 10000002:1:50" << 3;
        QTest::newRow("document number") << "240316" << all1 << all2 << "" << "10000001:3:24" << 1;
        QTest::newRow("second warehouse") << "" << all1 << all2 << "100002" << "10000001:3:24" << 1;
        QTest::newRow("nothing matches") << "无此供货商" << all1 << all2 << "" << "" << 0;
    }
    void summaryAndDetailFollowTheFilter()
    {
        QFETCH(QString, key);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, warehouse);
        QFETCH(QString, summary);
        QFETCH(int, detailRows);
        PurchaseQuery::Filter f{key, from, to, warehouse, QString()};
        const auto rows = [](const QueryModel *s) {
            QStringList got;
            for (int r = 0; r < s->rowCount(); ++r)
                got << QStringList{s->value(r, "g_sn").toString(), FieldText::text(s->value(r, "sl"), false),
                                   FieldText::text(s->value(r, "zje"), false)}
                           .join(':');
            return got.join(' ');
        };
        // The first screen walks a bounded number of goods: whether it stops
        // early or walks them all, it shows the start of the whole list, and
        // the whole list (summed on a worker connection) is the same.
        for (int walk : {1, 2, PurchaseQuery::SummaryWalkGoods}) {
            QueryModel summaryModel;
            PurchaseQuery::openSummary(summaryModel, PurchaseQuery::Kind::Receipts, f, walk);
            QueryModel *s = &summaryModel;
            const QString first = rows(s);
            QVERIFY2(summary.startsWith(first), qPrintable(QStringLiteral("walk %1: %2").arg(walk).arg(first)));
            QCOMPARE(s->isComplete(), walk == PurchaseQuery::SummaryWalkGoods);
            if (walk == 2 && summary.startsWith("10000001")) // the second goods, after the discount goods
                QVERIFY(!first.isEmpty());
            s->waitComplete();
            QCOMPARE(rows(s), summary);
        }

        QueryModel detail;
        PurchaseQuery::openDetail(detail, PurchaseQuery::Kind::Receipts, f);
        const QueryModel *d = &detail;
        QCOMPARE(d->rowCount(), detailRows);
        for (int r = 1; r < d->rowCount(); ++r)
            QVERIFY(d->value(r - 1, "id").toLongLong() < d->value(r, "id").toLongLong());
        for (const char *field : {"ghs_name", "gl_kdrq", "gl_djh", "g_name", "gl_sl", "gl_zje", "ck_name", "ghs_sn"})
            QVERIFY2(d->fieldIndex(QLatin1String(field)) >= 0, field);
    }

private:
    std::unique_ptr<TempAccountSet> m_set;
};

QILAN_TEST_GUILESS_MAIN(TestPurchaseQuery)
#include "tst_purchasequery.moc"
#include "core/querymodel.h"
