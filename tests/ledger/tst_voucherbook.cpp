// The voucher book: the rows it writes come back as written, and taking a
// voucher or a document back leaves none of its rows and all of the others'.
#include "testmain.h"
#include "ledger/voucherbook.h"
#include "testsupport.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Every row of the statement, its values joined by "," and rows by ";".
QString voucherbookRows(const QString &sql)
{
    QStringList rows;
    QSqlQuery q = dm().openSelect(sql);
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i).toString();
        rows << row.join(QLatin1Char(','));
    }
    return rows.join(QLatin1Char(';'));
}

QString voucherbookText(const Ledger::VoucherRow &r)
{
    return QStringList{r.number,         r.day,       r.method,        r.unallocated.toString(), r.note,
                       r.whole.toString(), r.handlerSn, r.operatorName, r.partySn,               r.memberSn,
                       r.documentNo}
        .join(QLatin1Char(','));
}

QString voucherbookText(const QList<Ledger::AllocationRow> &rows)
{
    QStringList out;
    for (const Ledger::AllocationRow &r : rows)
        out << r.voucherNo + QLatin1Char(',') + r.documentNo + QLatin1Char(',') + r.amount.toString();
    return out.join(QLatin1Char(';'));
}

Money voucherbookMoney(const char *text) { return Money::fromString(QString::fromLatin1(text)); }

const QString AllocationRows = QStringLiteral("select fk_sn,gl_djh,fk_je,fk_lx from jxc_fkmx order by id");

}

class TestVoucherBook : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

    static QString table(Ledger::VoucherSeries series)
    {
        return series == Ledger::VoucherSeries::Supplier ? QStringLiteral("jxc_ghsfk") : QStringLiteral("jxc_khfk");
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
    }
    void cleanup() { m_set.reset(); }

    // A voucher of two rows (its own, and the draw on the advance under the
    // same number) comes back row by row as written and is gone; the other
    // voucher of the series stays. A member's receipt keeps its member.
    void vouchersComeBackAsWritten_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("supplier") << int(Ledger::VoucherSeries::Supplier) << QString() << "GF";
        QTest::newRow("customer") << int(Ledger::VoucherSeries::Customer) << QString() << "KF";
        QTest::newRow("member") << int(Ledger::VoucherSeries::Customer) << "100001" << "KF";
    }
    void vouchersComeBackAsWritten()
    {
        QFETCH(int, series);
        QFETCH(QString, member);
        QFETCH(QString, prefix);
        const auto s = Ledger::VoucherSeries(series);
        Transaction tx;
        Ledger::VoucherBook book;
        const QString number = Ledger::VoucherBook::takeNumber(s, QDate(2024, 3, 5));
        QCOMPARE(number, prefix + "240305010001");
        const Ledger::VoucherRow own{number, "2024-03-05", "现金", voucherbookMoney("20"), "为单据付款", voucherbookMoney("100"),
                                     "100001", "admin", "P1", member, "D1"};
        const Ledger::VoucherRow draw{number, "2024-03-05", "现金", voucherbookMoney("-40"), "从预付款中支付", Money(),
                                      "100001", "admin", "P1", member, "D1"};
        const Ledger::VoucherRow other{prefix + "240305010002", "2024-03-05", "银行", voucherbookMoney("7.5"), QString(),
                                       voucherbookMoney("7.5"), "100001", "admin", "P2", QString(), QString()};
        book.write(s, own);
        book.write(s, draw);
        book.write(s, other);
        QCOMPARE(Ledger::VoucherBook::takeNumber(s, QDate(2024, 3, 5)), prefix + "240305010003");

        const QList<Ledger::VoucherRow> back = book.forget(s, number);
        QCOMPARE(back.size(), 2);
        QCOMPARE(voucherbookText(back.at(0)), voucherbookText(own));
        QCOMPARE(voucherbookText(back.at(1)), voucherbookText(draw));
        QCOMPARE(voucherbookRows(QStringLiteral("select %1_sn from %2").arg(prefix.toLower(), table(s))), other.number);
        if (s == Ledger::VoucherSeries::Customer)
            QCOMPARE(voucherbookRows("select coalesce(hy_sn,'null'),coalesce(gl_djh,'null') from jxc_khfk"),
                     QStringLiteral("null,null"));
        QVERIFY(book.forget(s, number).isEmpty());
    }

    // A voucher's write-offs and its money on documents come back apart, the
    // amount as last set; nothing of the voucher is left, the other
    // voucher's row on the same document stays.
    void allocationsComeBackAndGoWhole()
    {
        Transaction tx;
        Ledger::VoucherBook book;
        book.allocate("V1", "D1", voucherbookMoney("30"));
        book.writeOff("V1", "D2", voucherbookMoney("5"));
        book.allocate("V1", "D2", voucherbookMoney("10"));
        book.allocate("V2", "D1", voucherbookMoney("40"));
        book.setAllocated("V1", "D2", voucherbookMoney("7"));
        book.writeOff("V1", QString(), voucherbookMoney("2"));
        QCOMPARE(voucherbookText(book.forgetWriteOffs("V1")), QStringLiteral("V1,D2,7;V1,,2"));
        QCOMPARE(voucherbookRows(AllocationRows), QStringLiteral("V1,D1,30,1;V1,D2,7,1;V2,D1,40,1"));
        QCOMPARE(voucherbookText(book.forgetAllocations("V1")), QStringLiteral("V1,D1,30;V1,D2,7"));
        QCOMPARE(voucherbookRows(AllocationRows), QStringLiteral("V2,D1,40,1"));
        // Taking the money back takes a write-off still there with it.
        book.writeOff("V2", "D3", voucherbookMoney("1"));
        QCOMPARE(voucherbookText(book.forgetAllocations("V2")), QStringLiteral("V2,D1,40"));
        QCOMPARE(voucherbookRows(AllocationRows), QString());
    }

    // A deleted document takes its own vouchers (a draw on the advance) and
    // their rows on it; what automatic vouchers had put on it goes back to
    // their first row's unallocated amount, their rows on it gone.
    void documentsTakeTheirVouchersBack()
    {
        Transaction tx;
        Ledger::VoucherBook book;
        using Ledger::VoucherSeries;
        const auto row = [](const char *number, const char *unallocated, const char *document) {
            return Ledger::VoucherRow{number, "2024-03-05", "现金", voucherbookMoney(unallocated), QString(), Money(),
                                      "100001", "admin", "P1", QString(), document};
        };
        book.write(VoucherSeries::Supplier, row("GF1", "-40", "CJ1"));
        book.write(VoucherSeries::Supplier, row("GF2", "0", ""));
        book.write(VoucherSeries::Supplier, row("GF2", "5", ""));
        book.allocate("GF1", "CJ1", voucherbookMoney("40"));
        book.allocate("GF2", "CJ1", voucherbookMoney("30"));
        book.allocate("GF2", "CJ2", voucherbookMoney("20"));
        book.writeOff("GF2", "CJ2", voucherbookMoney("3"));

        QCOMPARE(book.forgetDocument(VoucherSeries::Supplier, "CJ1"), voucherbookMoney("-40"));
        QCOMPARE(voucherbookRows("select gf_sn,gf_fkje from jxc_ghsfk order by id"), QStringLiteral("GF2,0;GF2,5"));
        QCOMPARE(voucherbookRows(AllocationRows), QStringLiteral("GF2,CJ1,30,1;GF2,CJ2,20,1;GF2,CJ2,3,0"));

        QCOMPARE(book.returnAllocations(VoucherSeries::Supplier, "CJ2"), voucherbookMoney("20"));
        QCOMPARE(voucherbookRows("select gf_sn,gf_fkje from jxc_ghsfk order by id"), QStringLiteral("GF2,20;GF2,5"));
        QCOMPARE(voucherbookRows(AllocationRows), QStringLiteral("GF2,CJ1,30,1"));
    }

    // The opening row of a party, told by its method, is the one rewritten.
    void openingRowIsRewritten()
    {
        Transaction tx;
        Ledger::VoucherBook book;
        using Ledger::VoucherSeries;
        Ledger::VoucherRow opening{"GF1", "2024-03-01", "期初应付", voucherbookMoney("-30"), "旧", Money(), "100001",
                                   "admin", "P1", QString(), QString()};
        book.write(VoucherSeries::Supplier, {"GF0", "2024-02-01", "现金", voucherbookMoney("9"), QString(), Money(),
                                             "100001", "admin", "P1", QString(), QString()});
        book.write(VoucherSeries::Supplier, opening);
        opening.partySn = QStringLiteral("P2");
        QVERIFY(!book.rewriteOpening(VoucherSeries::Supplier, opening));
        opening = {QString(), "2024-03-09", "期初应付", voucherbookMoney("-70"), "新", Money(), QString(), "张三", "P1",
                   QString(), QString()};
        QVERIFY(book.rewriteOpening(VoucherSeries::Supplier, opening));
        QCOMPARE(voucherbookRows("select gf_sn,gf_fkrq,gf_fkje,gf_note,a_name from jxc_ghsfk order by id"),
                 QStringLiteral("GF0,2024-02-01,9,,admin;GF1,2024-03-09,-70,新,张三"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestVoucherBook)
#include "tst_voucherbook.moc"
#include "core/datamodule.h"
