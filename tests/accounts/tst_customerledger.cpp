#include "customerworld.h"
#include "testmain.h"

#include "accounts/documentprint.h"
#include "accounts/partypayment.h"
#include "accounts/partyledger.h"
#include "core/querymodel.h"
#include "core/textutil.h"
#include "core/onetransaction.h"

#include <memory>

using namespace customerworld;

namespace {

std::unique_ptr<QueryModel> customerledgerDocuments(const QString &key, const QDate &from = QDate(2010, 1, 1),
                                     const QDate &to = QDate(2030, 12, 31))
{
    auto m = std::make_unique<QueryModel>();
    PartyLedger::openCustomerDocuments(*m, {key, from, to});
    m->waitComplete();
    return m;
}

int rowOf(const QueryModel *m, const QString &field, const QString &value)
{
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->value(r, field).toString() == value)
            return r;
    return -1;
}

QString customerledgerMoney(const QVariant &v)
{
    return Money::fromVariant(v).toFixed(2);
}

QString column(const QueryModel *m, const QString &field)
{
    QStringList cells;
    for (int r = 0; r < m->rowCount(); ++r)
        cells << m->value(r, field).toString();
    return cells.join(QLatin1Char(','));
}

}

class TestCustomerLedger : public SalesFixture {
    Q_OBJECT
private slots:
    void init()
    {
        openSales();
        customerworld::seed();
    }
    void cleanup()
    {
        closeSales();
    }

    // Each kind of row with its signs: a return negative, a draw from the
    // advance and the opening receivable owed, a voucher spent in full on
    // sales listed at 0. A sale or return is its member's, named by the
    // member even where a customer shares the code; a voucher without a
    // member code is the customer's.
    void documentRowsPerKind_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("row"); // name/type/receivable/received money/card/open/discount
        // The member's stored value covered the 40 its sale left unpaid: the
        // card's part, apart from the money received.
        QTest::newRow("sale paid with the card") << customerworld::PartPaid << "王会员/商品销售付款/100.00/60.00/40.00/0.00/0.00";
        QTest::newRow("sale with a write-off") << customerworld::Discounted << "王会员/商品销售付款/50.00/45.00/0.00/0.00/5.00";
        QTest::newRow("return negative") << customerworld::Return << "王会员/销售退货支出/-45.00/-45.00/0.00/0.00/0.00";
        QTest::newRow("member only") << MemberOnly << "李推荐/商品销售付款/10.00/10.00/0.00/0.00/0.00";
        QTest::newRow("voucher spent in full") << ForSale << "王客户/现金/0.00/0.00/0.00/0.00/0.00";
        QTest::newRow("draw from the advance") << Draw << "王客户/预收款/10.00/0.00/0.00/10.00/0.00";
        QTest::newRow("opening receivable") << Opening << "王客户/期初应收/200.00/0.00/0.00/200.00/0.00";
        QTest::newRow("voucher with money left") << customerworld::OpenVoucher << "王客户/现金/0.00/100.00/0.00/-100.00/0.00";
    }
    void documentRowsPerKind()
    {
        QFETCH(QString, number);
        QFETCH(QString, row);
        const auto list = customerledgerDocuments(QString());
        const QueryModel *m = list.get();
        const int r = rowOf(m, QStringLiteral("djh"), number);
        QVERIFY2(r >= 0, qPrintable(number));
        const QString got = QStringList{m->value(r, "kh_name").toString(), m->value(r, "fktype").toString(),
                                        customerledgerMoney(m->value(r, "yfje")), customerledgerMoney(m->value(r, "sfje")),
                                        customerledgerMoney(m->value(r, "czkje")), customerledgerMoney(m->value(r, "wfje")),
                                        customerledgerMoney(m->value(r, "yhje"))}
                                .join(QLatin1Char('/'));
        QCOMPARE(got, row);
    }

    // Newest first; a return carries the time it was saved, so it comes
    // before the sales and vouchers of its day, which carry the day alone;
    // then sales before vouchers, the higher number first within a kind.
    void documentOrder()
    {
        QCOMPARE(column(customerledgerDocuments(QString()).get(), "djh"),
                 QStringList({customerworld::OpenVoucher, customerworld::SpentVoucher, customerworld::Return, MemberOnly, customerworld::Discounted, customerworld::PartPaid, Draw, ForSale, Opening})
                     .join(QLatin1Char(',')));
    }

    void periodAndKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("rows");
        const QDate first(2010, 1, 1), last(2030, 12, 31), day(2024, 3, 15);
        QTest::newRow("no key") << "" << first << last << 9;
        QTest::newRow("全部客户 is no key") << "全部客户" << first << last << 9;
        QTest::newRow("当前客户 is no key") << " 当前客户 " << first << last << 9;
        // The customer's name finds its vouchers, the member's its sales and
        // return; the shared code finds both.
        QTest::newRow("name") << "王客户" << first << last << 5;
        QTest::newRow("mnemonic") << "wkh" << first << last << 5;
        QTest::newRow("code") << "200001" << first << last << 8;
        QTest::newRow("member without a customer record") << "李推荐" << first << last << 1;
        QTest::newRow("member sharing a customer's code") << "王会员" << first << last << 3;
        QTest::newRow("quote bound, not SQL") << "王' or '1'='1" << first << last << 0;
        QTest::newRow("last day whole, a return's time too") << "" << day << day << 6;
        QTest::newRow("day before") << "" << day.addDays(-1) << day.addDays(-1) << 0;
        QTest::newRow("from the 16th") << "" << day.addDays(1) << last << 2;
    }
    void periodAndKey()
    {
        QFETCH(QString, key);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, rows);
        QCOMPARE(customerledgerDocuments(key, from, to)->rowCount(), rows);
    }

    // Goods of a sale positive, of a return negative; the receipts of a sale:
    // its own payment, the voucher received for it and the draw from the
    // advance, each as the money taken.
    // A month too long to join and sort at once shows its last days first
    // and then the whole month: the first rows are exactly the start of the
    // whole list, and the whole list is the statement's own.
    void firstScreenIsTheStartOfTheWholeList()
    {
        {
            Transaction tx;
            for (int day = 1; day <= 30; ++day)
                for (int i = 0; i < 30; ++i) {
                    const QString date = QDate(2024, 4, day).toString(QStringLiteral("yyyy-MM-dd"));
                    const QString n = QStringLiteral("XS2404%1%2").arg(day, 2, 10, QLatin1Char('0')).arg(i, 6, 10, QLatin1Char('0'));
                    dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,u_sn,a_name) "
                                 "values (?,'200001','100001',?,10,10,0,'100002','admin')",
                                 {n, date});
                    if (i % 10 == 0)
                        dm().execSql("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,a_name) "
                                     "values (?,'200001','100001',?,-5,-5,'100002','admin')",
                                     {QStringLiteral("XT2404%1%2").arg(day, 2, 10, QLatin1Char('0')).arg(i, 6, 10, QLatin1Char('0')),
                                      date + QStringLiteral(" 09:%1:00").arg(i, 2, 10, QLatin1Char('0'))});
                }
            tx.commit();
        }
        const PartyLedger::Filter april{QString(), QDate(2024, 4, 1), QDate(2024, 4, 30)};
        QueryModel list;
        QueryModel *m = &list;
        PartyLedger::openCustomerDocuments(list, april);
        const bool partial = !m->isComplete();
        const QString first = column(m, QStringLiteral("djh"));
        const int firstRows = m->rowCount();
        m->waitComplete();
        QVERIFY(partial);
        QVERIFY(firstRows >= 200);
        QCOMPARE(m->rowCount(), 990);
        QVERIFY(firstRows < m->rowCount());
        QCOMPARE(column(m, QStringLiteral("djh")).left(first.size()), first);
        QCOMPARE(m->value(0, QStringLiteral("djh")).toString(), QStringLiteral("XT240430000020"));

        QVariantList p;
        const QString sql = PartyLedger::customerDocumentsSql(april, p);
        QueryModel whole;
        whole.open(sql, p);
        QCOMPARE(column(m, QStringLiteral("djh")), column(&whole, QStringLiteral("djh")));
    }

    void linesAndReceipts()
    {
        QueryModel lineRows, receipts;
        QueryModel *lines = &lineRows;
        PartyLedger::openCustomerLines(lineRows, customerworld::PartPaid);
        QCOMPARE(column(lines, "sl") + "/" + column(lines, "zje"), QStringLiteral("10/100"));
        PartyLedger::openCustomerLines(lineRows, customerworld::Return);
        QCOMPARE(column(lines, "sl") + "/" + column(lines, "zje"), QStringLiteral("-5,0/-50,-5"));

        QueryModel *r = &receipts;
        PartyLedger::openCustomerReceipts(receipts, customerworld::PartPaid);
        QCOMPARE(column(r, "djh"), QStringList({ForSale, Draw, customerworld::PartPaid}).join(QLatin1Char(',')));
        QCOMPARE(column(r, "sfje"), QStringLiteral("30,10,60"));
        QCOMPARE(column(r, "fktype"), QStringLiteral("现金,预收款,销售开单收款"));
        QCOMPARE(column(r, "kh_name"), QStringLiteral("王客户,王客户,王会员"));
        PartyLedger::openCustomerReceipts(receipts, customerworld::Discounted);
        QCOMPARE(column(r, "sfje"), QStringLiteral("45"));
        PartyLedger::openCustomerReceipts(receipts, MemberOnly);
        QCOMPARE(column(r, "kh_name"), QStringLiteral("李推荐"));
    }

    // What the pick panels, a receipt voucher and the whole return read: the
    // customers not disabled, a customer's contact, the next voucher number
    // of a day, a sale returned whole.
    void customersContactsAndWholeReturns()
    {
        dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid) values ('200009','停用客户','TYKH',1)");
        QueryModel list;
        PartyLedger::openCustomers(list);
        QVERIFY(rowOf(&list, "kh_sn", customerworld::Customer) >= 0);
        QCOMPARE(rowOf(&list, "kh_sn", "200009"), -1);
        const PartyLedger::Contact c = PartyLedger::customerContact(customerworld::Customer);
        QCOMPARE(QStringList({c.name, c.person, c.tele, c.address}).join('/'), QString("王客户/王先生/13800000001/南京路1号"));
        QCOMPARE(PartyPayment::nextNumber(PartyPayment::Party::Customer, QDate(2024, 3, 16)), QString("KF240316010003"));
        // The world returned Discounted whole through the return posting.
        QVERIFY(PartyLedger::returnedWhole(customerworld::Discounted));
        QVERIFY(!PartyLedger::returnedWhole(customerworld::PartPaid));
    }

    // What a receipt voucher shows as open: sales, returns and vouchers with
    // something open, by number; a voucher spent in full and a closed sale not.
    void openItemsOfTheCustomer()
    {
        QueryModel items;
        QueryModel *m = &items;
        PartyLedger::openCustomerOpenItems(items, customerworld::Customer);
        QCOMPARE(column(m, "djh"), QStringList({Opening, Draw, customerworld::OpenVoucher}).join(QLatin1Char(',')));
        QStringList open;
        for (int r = 0; r < m->rowCount(); ++r)
            open << customerledgerMoney(m->value(r, "wfje"));
        QCOMPARE(open.join(QLatin1Char(',')), QStringLiteral("200.00,10.00,-100.00"));
        // The member's own: its sales and return, none open.
        PartyLedger::openCustomerOpenItems(items, customerworld::Customer, true);
        QCOMPARE(m->rowCount(), 0);
    }

    // The digit cells of a voucher from its amount as entered, whichever tab
    // prints it.
    void voucherDigitCells_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("amount"); // kf_je; empty: as stored
        QTest::addColumn<QString>("cells");  // fen/jiao/yuan/shi/bai/qian
        QTest::newRow("as stored") << customerworld::OpenVoucher << "" << "0/0/0/0/3/￥";
        // The kit prints no sign in the cells (the capitals carry it).
        QTest::newRow("draw") << Draw << "-10.00" << "0/0/0/1/￥/";
        QTest::newRow("half a yuan") << ForSale << "0.50" << "0/5////";
    }
    void voucherDigitCells()
    {
        QFETCH(QString, number);
        QFETCH(QString, amount);
        QFETCH(QString, cells);
        if (!amount.isEmpty())
            dm().execSql("update jxc_khfk set kf_je=? where kf_sn=?", {Money::fromString(amount).toVariant(), number});
        const auto c = DocumentPrint::content(number);
        QCOMPARE(c.templateName, QStringLiteral("khsk"));
        QStringList got;
        for (const char *k : {"fen", "jiao", "yuan", "shi", "bai", "qian"})
            got << c.variables.value(QString::fromLatin1(k));
        QCOMPARE(got.join(QLatin1Char('/')), cells);
    }

    // A sale prints on its template with its member and its lines (those at
    // a rate of 0 left out), a return with its amounts positive, a voucher on
    // the receipt template; a member without a customer record by its name.
    void documentPrints()
    {
        auto sale = DocumentPrint::content(customerworld::PartPaid);
        QCOMPARE(sale.templateName, QStringLiteral("spxs"));
        QCOMPARE(sale.variables.value("hyname") + "/" + sale.variables.value("hytele") + "/"
                     + sale.variables.value("ckName"),
                 QStringLiteral("王会员//主仓库"));
        QCOMPARE(sale.variables.value("yf"), amountInCapitals("100.00"));
        // Received: the money, and the stored value that covered the rest on
        // its own line.
        QCOMPARE(sale.variables.value("sf"), amountInCapitals("60.00"));
        QCOMPARE(sale.variables.value("czkje") + sale.variables.value("czkCaption"), QStringLiteral("￥40.00储值卡付款："));
        QCOMPARE(sale.sections, QStringList{QStringLiteral("storedpart")});
        QCOMPARE(sale.lines.size(), 1);
        dm().execSql("update jxc_lsxssp set ls_dzl=0 where gl_djh=?", {customerworld::PartPaid});
        QCOMPARE(DocumentPrint::content(customerworld::PartPaid).lines.size(), 0);

        const auto ret = DocumentPrint::content(customerworld::Return);
        QCOMPARE(ret.templateName, QStringLiteral("xsth"));
        QCOMPARE(ret.variables.value("yf"), amountInCapitals("45.00"));
        QCOMPARE(ret.variables.value("sf"), amountInCapitals("45.00"));
        QCOMPARE(ret.lines.size(), 2);

        dm().execSql("update jxc_khfk set kf_note='行备注' where kf_sn=?", {customerworld::OpenVoucher});
        const auto v = DocumentPrint::content(customerworld::OpenVoucher);
        QCOMPARE(v.variables.value("khName") + "/" + v.variables.value("fkfs") + "/" + v.variables.value("pnote"),
                 QStringLiteral("王客户/现金/行备注"));
        QVERIFY(v.variables.value("bTitle").endsWith(QStringLiteral("收款单")));
        QCOMPARE(DocumentPrint::content(MemberOnly).variables.value("hyname"), QStringLiteral("李推荐"));
        QVERIFY(DocumentPrint::content(QStringLiteral("XS999999999999")).isEmpty());
    }
};

QILAN_TEST_GUILESS_MAIN(TestCustomerLedger)
#include "tst_customerledger.moc"
#include "core/datamodule.h"
