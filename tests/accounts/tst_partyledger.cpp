/*
 * Checks the supplier ledger, payment vouchers, supplier statistics and voucher printing against
 * one seeded set of documents. The set holds two receipts, a return, an opening payable and two
 * payment vouchers of a single supplier, so the same amounts come back in test after test. Tests
 * that need another state write it with SQL first, then open a QueryModel or print content and
 * compare its cells as text. The helpers at the top turn rows, columns and amounts into that text.
 * A change to the seed therefore shifts the expected numbers in many tests at once.
 */
#include "accountsworld.h"
#include "testmain.h"

#include "accounts/documentprint.h"
#include "accounts/partyledger.h"
#include "accounts/partypayment.h"
#include "accounts/supplierstatistics.h"
#include "accounts/voucherchoices.h"
#include "core/lookup.h"
#include "core/querymodel.h"
#include "core/textutil.h"

#include <memory>

using namespace accountsworld;

namespace {

// The caller owns the returned model and must keep the pointer as long as it uses a raw pointer
// taken from it.
std::unique_ptr<QueryModel> partyledgerDocuments(const QString &key, const QDate &from, const QDate &to)
{
    auto m = std::make_unique<QueryModel>();
    PartyLedger::openDocuments(*m, {key, from, to});
    // Callers count and scan rows straight away, so the list has to be complete before it is
    // handed over.
    m->waitComplete();
    return m;
}

// The range is wide enough to take in the seeded documents, so tests that use it depend on kind
// and number but not on dates. With no key given, the list is not narrowed to a supplier.
std::unique_ptr<QueryModel> allDocuments(const QString &key = QString())
{
    return partyledgerDocuments(key, QDate(2010, 1, 1), QDate(2030, 12, 31));
}

// Returns the first match in list order, or -1 if there is none. A value shared by several rows,
// such as the kind 现金 of both vouchers, therefore finds just the topmost one.
int partyledgerRowOf(const QueryModel *m, const QString &field, const QString &value)
{
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->value(r, field).toString() == value)
            return r;
    return -1;
}

// Fixes the text at two decimals, so 60 and 60.00 compare equal however the column delivers them.
// Quantities and rates go through it as well.
QString partyledgerMoney(const QVariant &v)
{
    return Money::fromVariant(v).toFixed(2);
}

// Joining the cells lets one comparison check the values, their order and the row count together.
QString partyledgerColumn(const QueryModel *m, const QString &field)
{
    QStringList cells;
    for (int r = 0; r < m->rowCount(); ++r)
        cells << m->value(r, field).toString();
    return cells.join(QLatin1Char(','));
}

}

// QTest pairs a slot with the slot of the same name ending in _data and runs it once for each row
// added there, so the two must be renamed together.
class TestPartyLedger : public purchasefixture::Fixture {
    Q_OBJECT
private slots:
    // QTest calls this before each test function and again before each data row, so SQL changes
    // made inside a test are preceded by a new open and seed. The connection has to be open before
    // seed() can write.
    void init()
    {
        open();
        accountsworld::seed();
    }
    void cleanup()
    {
        close();
    }

    // Each kind of row with its signs: a return is negative, an opening
    // payable is payable and owing, a voucher spent in full is listed at 0.
    void documentRowsPerKind_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("amounts"); // payable/paid/owing/written off
        QTest::newRow("receipt part-paid") << accountsworld::PartPaid << "进货支付" << "120.00/60.00/60.00/0.00";
        // Owing is 70.00 - 70.00 = 0.00. The 10.00 written off has its own column and is not
        // subtracted a second time.
        QTest::newRow("receipt with a discount") << accountsworld::Discounted << "进货支付" << "70.00/70.00/0.00/10.00";
        // The signs carry through the subtraction: -50.00 - (-30.00) = -20.00, an amount in our
        // favour.
        QTest::newRow("return negative") << accountsworld::Return << "退货还款" << "-50.00/-30.00/-20.00/0.00";
        // The number is left empty because it is made on the day of the run and cannot be written
        // here. The test then finds the row by its kind, which no other seeded row shares.
        QTest::newRow("opening payable") << "" << "期初应付" << "300.00/0.00/300.00/0.00";
        QTest::newRow("voucher spent in full") << accountsworld::SpentVoucher << "现金" << "0.00/0.00/0.00/0.00";
        // A voucher has nothing payable, so the money left on it stands as paid and turns owing
        // negative: 0.00 - 200.00 = -200.00.
        QTest::newRow("voucher with money left") << accountsworld::OpenVoucher << "现金" << "0.00/200.00/-200.00/0.00";
    }
    void documentRowsPerKind()
    {
        QFETCH(QString, number);
        QFETCH(QString, kind);
        QFETCH(QString, amounts);
        const auto list = allDocuments();
        const QueryModel *m = list.get();
        // Two receipts, one return, the opening payable and two vouchers make 6. The count catches
        // an extra row, which the lookup below would not notice.
        QCOMPARE(m->rowCount(), 6);
        const int r = number.isEmpty() ? partyledgerRowOf(m, "zflx", kind) : partyledgerRowOf(m, "djh", number);
        // Stops here on -1, before the reads below use it as a row number.
        QVERIFY(r >= 0);
        QCOMPARE(m->value(r, "zflx").toString(), kind);
        // The order payable, paid, owing, written off must stay that of the "amounts" column.
        const QStringList got{partyledgerMoney(m->value(r, "yfje")), partyledgerMoney(m->value(r, "sfje")), partyledgerMoney(m->value(r, "wfje")),
                              partyledgerMoney(m->value(r, "yhje"))};
        QCOMPARE(got.join('/'), amounts);
        QCOMPARE(m->value(r, "ghs_name").toString(), QString("华东配件"));
    }

    // Newest first; on one day receipts, then returns, then vouchers, the
    // higher number first within a kind.
    void documentOrder()
    {
        const auto list = allDocuments();
        const QueryModel *m = list.get();
        // The first two 3s are the vouchers of 16 March, then 1,1,2 are the receipts and the
        // return of 15 March. The last 3 is the opening payable: it sorts as a voucher but is the
        // oldest row.
        QCOMPARE(partyledgerColumn(m, "dsort"), QString("3,3,1,1,2,3"));
        QCOMPARE(m->value(0, "djh").toString(), accountsworld::OpenVoucher);
        // Row 2 is the first receipt of 15 March. Its number ends in 0002, so it stands above the
        // part-paid one ending in 0001.
        QCOMPARE(m->value(2, "djh").toString(), accountsworld::Discounted);
    }

    // The last day is included; "全部供货商" and "当前列表供货商" mean no key;
    // code, name and mnemonic find the supplier; punctuation typed is dropped.
    void periodAndKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("rows");
        const QDate d15(2024, 3, 15);
        // The 3 rows are both receipts and the return.
        QTest::newRow("one day, its end included") << "" << d15 << d15 << 3;
        // Starting on 2 March keeps the opening payable out, since it is dated earlier. A start on
        // the 1st could bring it in and break the expected 0.
        QTest::newRow("up to the day before") << "" << QDate(2024, 3, 2) << QDate(2024, 3, 14) << 0;
        QTest::newRow("from the day after") << "" << QDate(2024, 3, 16) << QDate(2024, 3, 31) << 2;
        QTest::newRow("全部供货商") << "全部供货商" << d15 << d15 << 3;
        // The blanks around the text are intended: the key has to be recognised with them.
        QTest::newRow("当前列表供货商") << " 当前列表供货商 " << d15 << d15 << 3;
        QTest::newRow("by mnemonic") << "hdpj" << d15 << d15 << 3;
        QTest::newRow("by code") << "100002" << d15 << d15 << 3;
        QTest::newRow("another supplier") << "普通" << d15 << d15 << 0;
        // The whole text has to act as a search key that fits no supplier. If '1'='1' were read as
        // a condition, the rows of 15 March would come back.
        QTest::newRow("a quote is a bound character") << "华东' or '1'='1" << d15 << d15 << 0;
    }
    void periodAndKey()
    {
        QFETCH(QString, key);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, rows);
        QCOMPARE(partyledgerDocuments(key, from, to)->rowCount(), rows);
    }

    // A receipt whose handler or warehouse has no row is not listed.
    void rowsWithoutHandlerOrWarehouse()
    {
        dm().execSql("update jxc_jhd set u_sn='999999' where j_sn=?", {accountsworld::PartPaid});
        dm().execSql("update jxc_jhd set ck_sn='999999' where j_sn=?", {accountsworld::Discounted});
        // Each update hits a different receipt, so 6 - 2 = 4. If just one of the two conditions
        // held, 5 rows would be left.
        QCOMPARE(allDocuments()->rowCount(), 4);
    }

    // Lines unsigned; payments: the receipt's own payment, a return's refund,
    // a voucher paid for the receipt and a prepayment deduction.
    void linesAndPayments()
    {
        QueryModel lineRows, payments;
        QueryModel *lines = &lineRows;
        PartyLedger::openLines(lineRows, accountsworld::Return);
        QCOMPARE(lines->rowCount(), 1);
        QCOMPARE(partyledgerMoney(lines->value(0, "sl")), QString("1.00"));
        QCOMPARE(partyledgerMoney(lines->value(0, "zje")), QString("50.00"));

        dm().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_je,gl_djh,u_sn,a_name,ghs_sn) "
                     "values ('GF240317010001','2024-03-17','现金',0,25,?,'100002','admin','100002')", {accountsworld::PartPaid});
        // This row is tied to the voucher's number, not the receipt's, and carries the payment as
        // -25. The list has to show it as a positive 25.00.
        dm().execSql("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,ghs_sn,ghs_name,xj_kmmc) "
                     "values ('2024-03-17','GF240317010001','付款单付款',-25,'100002','华东配件','现金')");
        // A deduction has 0 in gf_je and its amount in gf_fkje as -5, so the expected 5.00 comes
        // from the second column with its sign turned.
        dm().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_je,gl_djh,u_sn,a_name,ghs_sn) "
                     "values ('GF240317010002','2024-03-17','预付款',-5,0,?,'100002','admin','100002')", {accountsworld::PartPaid});
        QueryModel *pay = &payments;
        PartyLedger::openPayments(payments, accountsworld::PartPaid);
        QCOMPARE(partyledgerColumn(pay, "djh"), QString("CJ240315010001,GF240317010001,GF240317010002"));
        QCOMPARE(partyledgerColumn(pay, "fktype"), QString("采购开单付款,现金,预付款"));
        QCOMPARE(partyledgerMoney(pay->value(0, "sfje")), QString("60.00"));
        QCOMPARE(partyledgerMoney(pay->value(1, "sfje")), QString("25.00"));
        QCOMPARE(partyledgerMoney(pay->value(2, "sfje")), QString("5.00"));

        // Opens the same model again: the 3 rows of the receipt must give way to the single
        // refund, which keeps its minus sign.
        PartyLedger::openPayments(payments, accountsworld::Return);
        QCOMPARE(pay->rowCount(), 1);
        QCOMPARE(partyledgerMoney(pay->value(0, "sfje")), QString("-30.00"));
    }

    // What the pick panels and a payment voucher read: the suppliers not
    // disabled, a supplier's contact, the handlers allowed to buy, and the
    // next voucher number of a day.
    void suppliersContactsAndVoucherLists()
    {
        dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_lwje,ghs_default,"
                     "ghs_pl,ghs_forbid,ghs_lwje2) values ('100009','停用供货商','TY','李','021-1','外滩2号',0,0,0,1,0)");
        // This user has u_cg 0 and u_xs 1. Without a filter on purchasing rights the name would
        // appear beside 张采购 in the handler list below.
        dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) "
                     "values ('100003','李销售',0,1,0,0,0,0)");
        QueryModel list;
        PartyLedger::openSuppliers(list);
        QVERIFY(partyledgerRowOf(&list, "ghs_sn", accountsworld::Supplier) >= 0);
        QCOMPARE(partyledgerRowOf(&list, "ghs_sn", "100009"), -1);
        // Being disabled takes a supplier out of the pick list only; its contact can still be
        // looked up by code. An unknown code is reported through found.
        const PartyLedger::Contact c = PartyLedger::supplierContact("100009");
        QVERIFY(c.found);
        QCOMPARE(QStringList({c.name, c.person, c.tele, c.address}).join('/'), QString("停用供货商/李/021-1/外滩2号"));
        QVERIFY(!PartyLedger::supplierContact("999999").found);
        QStringList handlers;
        for (const ComboItem &i : comboItems(VoucherChoices::handlers(VoucherChoices::Handlers::Purchasing)))
            handlers << i.text;
        QCOMPARE(handlers, QStringList{"张采购"});
        // The day gives 240316 and its vouchers already run up to GF240316010002, so the counter
        // moves on to 0003.
        QCOMPARE(PartyPayment::nextNumber(PartyPayment::Party::Supplier, QDate(2024, 3, 16)), QString("GF240316010003"));
    }

    // Items still open are those whose owing is not zero, negative ones included. Of the 6
    // documents, the discounted receipt and the spent voucher stand at 0.00 and drop out, which
    // leaves 4.
    void openItemsOfTheSupplier()
    {
        QStringList got;
        for (const auto &it : PartyLedger::openItems(accountsworld::Supplier))
            got << it.number + QLatin1Char('=') + it.owing.toFixed(2);
        // The opening payable's number is made today; it sorts with the vouchers.
        QCOMPARE(got.size(), 4);
        // Only the receipt and the return are checked by position. The place of the open voucher
        // relative to the opening payable depends on the day of the run.
        QCOMPARE(got.mid(0, 2).join(' '), QString("CJ240315010001=60.00 CT240315010001=-20.00"));
        QVERIFY(got.contains("GF240316010002=-200.00"));
        QVERIFY(!got.join(' ').contains(accountsworld::Discounted));
        QVERIFY(!got.join(' ').contains(accountsworld::SpentVoucher));
    }

    // Page 4: every supplier gets all eight amounts, 0 where it has no rows.
    void accountsPerSupplier_data()
    {
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QString>("amounts"); // xsje xsthje xshjje jhje ysje sfje qkje
        // Payable is 120 + 70 = 190, paid is 60 + 70 = 130, and 60 stays owing. The sale of 20
        // March lies outside this one day, hence the zeros in front.
        QTest::newRow("receipts only") << "100002" << QDate(2024, 3, 15)
                                       << "0.00 0.00 0.00 190.00 190.00 130.00 60.00";
        // Purchases 190 − 50 returned; paid 130 − 30 refunded, vouchers −300 + 0 + 200.
        QTest::newRow("everything of the month") << "100002" << QDate(2024, 3, 1)
                                                 << "36.00 0.00 36.00 140.00 140.00 0.00 140.00";
        QTest::newRow("supplier without rows") << "100001" << QDate(2024, 3, 1)
                                               << "36.00 0.00 36.00 0.00 0.00 0.00 0.00";
    }
    // For the whole month, paid is 130 - 30 = 100 from the documents and -300 + 0 + 200 = -100
    // from the vouchers, so 0 in total and 140 owing. The owing column of the ledger adds up to
    // the same: 60 + 0 - 20 + 300 + 0 - 200 = 140.
    void accountsPerSupplier()
    {
        QFETCH(QString, supplier);
        QFETCH(QDate, from);
        QFETCH(QString, amounts);
        // Sales lines of both goods, so 普通供货商 has sales but no purchases.
        dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,a_name) "
                     "values ('XS240320010001','100001','100001','2024-03-20 10:00:00',72,72,'100002','admin')");
        // One line of 36 for each goods item, and the two items belong to different suppliers.
        // Each supplier so gets 36.00 of the 72 sold.
        for (const char *g : {"10000001", "10000003"})
            dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_zhje,a_name) "
                         "values ('XS240320010001',?,12,3,36,36,'admin')", {QString::fromLatin1(g)});
        // The start date doubles as the switch for the case: a data row starting on 15 March runs
        // for that one day and without returns.
        const bool receiptsOnly = from == QDate(2024, 3, 15);
        if (receiptsOnly)
            dm().execSql("delete from jxc_thd");
        const QDate to = receiptsOnly ? from : QDate(2024, 3, 31);
        QueryModel accounts;
        QueryModel *m = &accounts;
        SupplierStatistics::openAccounts(accounts, {QString(), from, to, QString()});
        // With an empty key both suppliers are listed, the one without purchases too.
        QCOMPARE(m->rowCount(), 2);
        const int r = partyledgerRowOf(m, "ghs_sn", supplier);
        QStringList got;
        for (const char *f : {"xsje", "xsthje", "xshjje", "jhje", "ysje", "sfje", "qkje"}) {
            // Checked before formatting, because the expected 0.00 must be a real zero in the
            // model and not an empty cell. The field name is printed on failure.
            QVERIFY2(!m->value(r, f).isNull(), f);
            got << partyledgerMoney(m->value(r, f));
        }
        QCOMPARE(got.join(' '), amounts);
    }

    // Page 3 counts a goods item for the supplier on its record (its last
    // supplier), not for the supplier that delivered it.
    void goodsSalesByLastSupplier_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("goods");
        QTest::newRow("华东配件") << "华东配件" << "10000001";
        QTest::newRow("普通供货商") << "PTGHS" << "10000003";
    }
    void goodsSalesByLastSupplier()
    {
        QFETCH(QString, key);
        QFETCH(QString, goods);
        const SupplierStatistics::Filter f{key, QDate(2024, 3, 1), QDate(2024, 3, 20), QString()};
        QueryModel summary, flowRows;
        QueryModel *m = &summary;
        SupplierStatistics::openSalesSummary(summary, f);
        QCOMPARE(partyledgerColumn(m, "g_sn"), goods);
        QCOMPARE(partyledgerMoney(m->value(0, "lrl")), QString("33.33"));
        QueryModel *flow = &flowRows;
        SupplierStatistics::openSalesFlow(flowRows, f);
        // The flow list is read row by row next, so it has to be loaded to its end first.
        flow->waitComplete();
        QCOMPARE(partyledgerColumn(flow, "g_sn"), goods);
        QCOMPARE(flow->value(0, "ghs_name").toString(), QString("王客户"));
    }

    // Page 2: receipts net of returns per goods; the flow with no key holds
    // the sales lines as well; page 5: payments positive, refunds negative.
    void supplyAndPayments()
    {
        const SupplierStatistics::Filter f{"华东", QDate(2024, 3, 1), QDate(2024, 3, 31), QString()};
        QueryModel summary, flowRows, payments;
        QueryModel *m = &summary;
        SupplierStatistics::openSupplySummary(summary, f);
        QCOMPARE(partyledgerColumn(m, "g_sn"), QString("10000001,10000002,10000003"));
        QCOMPARE(partyledgerMoney(m->value(1, "sl")), QString("1.00"));
        QCOMPARE(partyledgerMoney(m->value(1, "zje")), QString("50.00"));

        QueryModel *flow = &flowRows;
        SupplierStatistics::openSupplyFlow(flowRows, {QString(), f.from, f.to, QString()});
        flow->waitComplete();
        // The expected count is taken from the table itself, so it follows the seed if goods
        // movements are added there.
        QCOMPARE(flow->rowCount(), scalar("select count(*) from jxc_goodslist where gl_kdrq like '2024-03-%'").toInt());
        // This counts occurrences of the text in the joined column, not cells, so it relies on no
        // other flag value containing "xs".
        QCOMPARE(partyledgerColumn(flow, "gl_flag").count("xs"), 2);

        QueryModel *pay = &payments;
        // Ending on 15 March leaves out both vouchers of 16 March. The opening payable appears
        // here as +300.00, although the accounts page takes it off the paid amount.
        SupplierStatistics::openPayments(payments, {QString(), f.from, QDate(2024, 3, 15), QString()});
        QStringList got;
        for (int r = 0; r < pay->rowCount(); ++r)
            got << pay->value(r, "gl_djh").toString() + QLatin1Char('=') + partyledgerMoney(pay->value(r, "je"));
        // Sorting makes the check independent of list order. The opening payable's number is read
        // from the table and comes last, after the CJ and CT numbers.
        got.sort();
        QCOMPARE(got.join(' '), QString("CJ240315010001=60.00 CJ240315010002=70.00 CT240315010001=-30.00 %1=300.00")
                                    .arg(dm().queryScalar("select gf_sn from jxc_ghsfk where gf_fkfs='期初应付'")));
    }

    // The digit cells of a voucher: "￥" above the highest digit, none below 1,
    // the eleventh digit before the point lost.
    void voucherDigitCells_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("cells"); // shiyi .. yuan|jiao fen
        // The four digits fill the cells qian to yuan, the sign takes wan just before them, and
        // the five cells above stay empty.
        QTest::newRow("1234.50") << "1234.5" << ",,,,,￥,1,2,3,4|5,0";
        // A zero before the point leaves yuan empty instead of printing 0, and no sign is set. The
        // decimals are still filled.
        QTest::newRow("0.50") << "0.5" << ",,,,,,,,,|5,0";
        // Eleven digits meet ten cells: the leading 1 is dropped and no cell is left for the sign.
        QTest::newRow("12345678901.00") << "12345678901" << "2,3,4,5,6,7,8,9,0,1|0,0";
    }
    void voucherDigitCells()
    {
        QFETCH(QString, amount);
        QFETCH(QString, cells);
        // The amount goes through the stored voucher, because the print content is looked up by
        // number alone.
        dm().execSql("update jxc_ghsfk set gf_je=? where gf_sn=?",
                     {Money::fromString(amount).toVariant(), accountsworld::OpenVoucher});
        const auto c = DocumentPrint::content(accountsworld::OpenVoucher);
        QCOMPARE(c.templateName, QString("ghsfukuan"));
        QStringList upper;
        // Highest place first; the order must match the cells text in the data rows.
        for (const char *k : {"shiyi", "yi", "qianwan", "baiwan", "shiwan", "wan", "qian", "bai", "shi", "yuan"})
            upper << c.variables.value(k);
        QCOMPARE(upper.join(',') + '|' + c.variables.value("jiao") + ',' + c.variables.value("fen"), cells);
        // The amount in words is built from the full value, so it still holds the eleventh digit
        // that the cells lose.
        QCOMPARE(c.variables.value("sf"), amountInCapitals(Money::fromString(amount).toFixed(2)));
    }

    // A voucher prints its amount as entered; a return's amounts print
    // positive; a receipt carries its lines; other numbers print nothing.
    void documentViews()
    {
        const auto v = DocumentPrint::content(accountsworld::OpenVoucher);
        // The ledger lists this voucher with the 200.00 left on it, while the print shows 500.00.
        QCOMPARE(v.variables.value("sf"), amountInCapitals("500.00"));
        QCOMPARE(v.variables.value("ghsName"), QString("华东配件"));
        QCOMPARE(v.variables.value("djh"), accountsworld::OpenVoucher);
        QCOMPARE(v.variables.value("fkfs"), QString("现金"));

        const auto ret = DocumentPrint::content(accountsworld::Return);
        QCOMPARE(ret.templateName, QString("cgth"));
        // The ledger holds the same return as -50.00 and -30.00; the print turns both signs.
        QCOMPARE(ret.variables.value("yf"), amountInCapitals("50.00"));
        QCOMPARE(ret.variables.value("sf"), amountInCapitals("30.00"));
        QVERIFY(!ret.variables.value("yf").startsWith("负"));
        QCOMPARE(ret.lines.size(), 1);

        dm().execSql("update jxc_jhd set j_note='单据备注' where j_sn=?", {accountsworld::PartPaid});
        const auto rec = DocumentPrint::content(accountsworld::PartPaid);
        QCOMPARE(rec.templateName, QString("cgjh"));
        QCOMPARE(rec.lines.size(), 2);
        QCOMPARE(rec.variables.value("Note"), QString("单据备注"));
        QCOMPARE(rec.variables.value("yf"), amountInCapitals("120.00"));
        QCOMPARE(rec.variables.value("ckName"), QString("主仓库"));

        // Two ways to get empty content: a number with the prefix of a sale, and one with the
        // prefix of a receipt but no such document.
        QVERIFY(DocumentPrint::content("XS240320010001").isEmpty());
        QVERIFY(DocumentPrint::content("CJ999999999999").isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after the
// class. Without that include the meta-object code is missing at link time.
QILAN_TEST_GUILESS_MAIN(TestPartyLedger)
#include "tst_partyledger.moc"
#include "core/datamodule.h"
