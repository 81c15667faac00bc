/*
 * Posts supplier receipts, returns and payment vouchers, deletes them through one entry point, and
 * checks that the account set is back as it was. The helpers above the class post under fixed
 * document numbers and hand those numbers back; the tests pass them to remove() in the order under
 * test. State is compared as whole-database dumps taken by a probe, with the few columns and
 * tables a deletion leaves changed held out and checked separately. Each test runs on its own
 * account set, seeded and given stock by init(), with the clock frozen some days after the
 * documents' dates.
 */
#include "goodstotalscheck.h"
#include "probe.h"
#include "testmain.h"
#include "purchaseworld.h"
#include "supplierbooks.h"

#include "accounts/supplierdocumentdeletion.h"
#include "accounts/partypayment.h"
#include "masterdata/partnerregister.h"
#include "platform/clock.h"
#include "purchasing/purchasereturn.h"
#include "purchasing/zdth.h"
#include "system/cleanup.h"
#include "core/codes.h"
#include "core/session.h"

using namespace purchasefixture;
namespace SupplierdeletionDeletion = SupplierDocumentDeletion;

namespace {

// The tests read this supplier's ghs_lwje around posts made through receipt(), which is not told a
// supplier, so it has to be the one that fixture posts for.
const QString SupplierdeletionSupplier = QStringLiteral("100002");
// The digits after the prefix begin with the date, 240315 for 2024-03-15. init() takes the number
// ending in 0009 for its stock receipt, so these two stay free for the tests.
const QString R1 = QStringLiteral("CJ240315010001");
const QString R2 = QStringLiteral("CJ240315010002");
const QString Ret = QStringLiteral("CT240315010001");

Money supplierdeletionM(const char *s) { return Money::fromString(QString::fromLatin1(s)); }

Documents::PostingContext supplierdeletionContext()
{
    return Documents::PostingContext::forOperator(QStringLiteral("admin"));
}

// What a deletion leaves as it is: average costs, the last price and the
// goods' supplier, the partner and handler counts, the log; the day's goods
// changes are answered by counter-rows and compared as sums.
const QStringList SupplierdeletionKept{"jxc_goods.g_pjjj", "jxc_goods.g_scjj", "jxc_goods.ghs_sn", "jxc_kcsp.kc_cbj",
                       "jxc_ghsxx.ghs_pl",  "jxc_user.u_cgpl",  "jxc_log",          "jxc_tempspbd"};

// Puts the chosen number in place of the fixture's, so a test knows beforehand what it will
// delete. A failed post is printed as a warning and does not stop the test here; callers see it by
// the number that comes back, which roundTrip() checks for being empty.
QString post(const QString &number, const QList<Purchasing::ReceiptLine> &lines, const char *paid,
             const QString &mode = QString())
{
    auto r = receipt(lines, paid, mode);
    r.number = number;
    const auto res = Purchasing::postReceipt(r, supplierdeletionContext());
    if (!res.ok)
        qWarning() << res.error;
    return res.number;
}

// Posts a return of one line under the number Ret.
QString postReturn(const char *price, const char *qty, const char *refund)
{
    // The line goes in first, under the number the document is then posted with, because the
    // document built below is given just a number and a refund. The line total is price times
    // quantity: 50 × 2 gives 100.
    dm().execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) values (?,'10000002',?,?,?,'admin')",
                 {Ret, supplierdeletionM(price).toVariant(), supplierdeletionM(qty).toVariant(), (supplierdeletionM(price) * supplierdeletionM(qty)).toVariant()});
    const PurchaseReturn::Doc d = supplierbooks::returnDoc(Ret, supplierdeletionM(refund));
    return PurchaseReturn::post(d, supplierdeletionContext()).number;
}

// An empty receiptNo makes a voucher tied to no receipt: with mode "qk" or "yh" it is spread over
// what is owing, and with no mode it stands as an advance. Number and date are fixed, so a test
// can hold one such voucher at a time.
QString supplierdeletionPay(const QString &receiptNo, const char *amount, const QString &mode)
{
    const auto p = supplierbooks::payment(receiptNo, supplierdeletionM(amount), mode, QDate(2024, 3, 16), QStringLiteral("GF240316010001"));
    const auto res = PartyPayment::post(PartyPayment::Party::Supplier, p, supplierdeletionContext());
    if (!res.ok)
        qWarning() << res.error;
    return res.number;
}

// The draw on the advance a "yfk" voucher wrote beside itself.
QString drawRow()
{
    // Such a row carries no money of its own (zero or null gf_je) but names a receipt in gl_djh.
    // The newest id wins, so call this before another voucher of the kind is posted. It still
    // finds the row after the voucher beside it was deleted, which refusals() relies on.
    return scalar("select gf_sn from jxc_ghsfk where coalesce(gf_je,0)=0 and gl_djh<>'' order by id desc limit 1");
}

QList<Purchasing::ReceiptLine> twoGoods()
{
    // 2 × 50 + 1 × 20 = 120
    return {line("10000002", "50", "2"), line("10000003", "20", "1")};
}

// Posts what the scenario names and gives the numbers to delete, in order.
QStringList supplierdeletionPostScenario(const QString &name)
{
    // The order of the returned numbers is the order of deletion, so one set of documents can
    // serve several scenarios. The receipts up to the returns all come to 120: paid in full here,
    // then short by 60, 20 and 50, and last over by 30.
    if (name == "receipt paid")
        return {post(R1, twoGoods(), "120")};
    if (name == "receipt owing")
        return {post(R1, twoGoods(), "60")};
    if (name == "receipt yh")
        return {post(R1, twoGoods(), "100", "yh")};
    // Settling the missing 50 from the advance also writes a row in jxc_ghsfk. Its number is not
    // in the list, so deleting the receipt alone has to take that row along.
    if (name == "receipt yfk")
        return {post(R1, twoGoods(), "70", "yfk")};
    if (name == "receipt overpaid")
        return {post(R1, twoGoods(), "150")};
    // 2 × 50 is 100, refunded whole here and not at all in the next scenario, where the full 100
    // has to be taken back from the supplier's balance alone.
    if (name == "return refund = payable")
        return {postReturn("50", "2", "100")};
    if (name == "return refund 0")
        return {postReturn("50", "2", "0")};
    // All voucher scenarios start from these two receipts, which together owe 140. An automatic
    // voucher of 100 is more than either owes, so with "qk" it has to reach both.
    const QString a = post(R1, twoGoods(), "60");                              // owes 60
    const QString b = post(R2, {line("10000001", "8", "10")}, "0");            // owes 80
    if (name == "voucher automatic qk")
        return {supplierdeletionPay(QString(), "100", "qk"), a, b};
    if (name == "voucher automatic yh")
        return {supplierdeletionPay(QString(), "100", "yh"), a, b};
    // The receipts go while the voucher that paid them still stands; the voucher, its money
    // unallocated again by then, goes last.
    if (name == "receipts before their automatic voucher qk" || name == "receipts before their automatic voucher yh") {
        const QString v = supplierdeletionPay(QString(), "100", name.endsWith("yh") ? "yh" : "qk");
        return {a, b, v};
    }
    if (name == "voucher one receipt")
        return {supplierdeletionPay(a, "60", QString()), a, b};
    if (name == "voucher one receipt yh")
        return {supplierdeletionPay(a, "40", "yh"), a, b};
    // The receipt owes 60, so 40 of the voucher goes beyond it.
    if (name == "voucher one receipt overpaid")
        return {supplierdeletionPay(a, "100", QString()), a, b};
    // A "yfk" voucher leaves two rows, its own and the draw. Deleting one does not take the other,
    // so both numbers are listed. The voucher is posted in a statement of its own because
    // drawRow() can find the draw only afterwards.
    if (name == "voucher one receipt yfk") {
        const QString v = supplierdeletionPay(a, "40", "yfk");
        return {v, drawRow(), a, b};
    }
    if (name == "voucher draw row first") {
        const QString v = supplierdeletionPay(a, "40", "yfk");
        return {drawRow(), v, a, b};
    }
    if (name == "voucher advance")
        return {supplierdeletionPay(QString(), "500", QString()), a, b};
    if (name == "voucher opening payable") {
        // What we owe is a negative balance, so 300 owed lowers ghs_lwje by 300. It is moved by
        // hand to agree with the opening entry saved next; deleting that entry's voucher then has
        // to bring the 300 back.
        dm().execSql("update jxc_ghsxx set ghs_lwje=round(ghs_lwje-300,4) where ghs_sn=?", {SupplierdeletionSupplier});
        PartnerRegister::saveSupplierOpeningPayable(SupplierdeletionSupplier, supplierdeletionM("-300"), QStringLiteral("期初"));
        return {scalar("select gf_sn from jxc_ghsfk where gf_fkfs='期初应付'"), a, b};
    }
    // An unknown name gives an empty list, which roundTrip() rejects, so a mistyped scenario
    // cannot pass by deleting nothing.
    return {};
}

} // namespace

class TestSupplierDeletion : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;
    // Reads the database by its file path, so it must be gone before m_set is. Declared after
    // m_set, it is also destroyed first if cleanup() never ran.
    std::unique_ptr<Probe> m_probe;

    QString money(const QString &sql, const Params &params = {}) { return supplierbooks::moneyText(sql, params); }
    void checkInvariants() { supplierbooks::checkInvariants(); }

    // Gives one "goods:t_cg:t_ct" text per goods, so a row and its counter-row, say 2 and -2,
    // cancel out. A goods with cancelled rows is still listed, with zeros; the lists before and
    // after match because init()'s receipt has already given each goods used here a row.
    QStringList dayGoodsSums() const
    {
        QStringList out;
        QSqlQuery q = dm().openSelect("select g_sn,round(sum(t_cg),4),round(sum(t_ct),4) from jxc_tempspbd group by g_sn "
                                      "order by g_sn");
        while (q.next())
            out << q.value(0).toString() + ':' + Money::fromVariant(q.value(1)).toString() + ':'
                       + Money::fromVariant(q.value(2)).toString();
        return out;
    }

    // roundTrip() looks for the default reason word for word in the log, so change both together.
    Documents::PostingOutcome remove(const QString &number, const QString &reason = QStringLiteral("录错了"))
    {
        return SupplierdeletionDeletion::deleteDocument(number, reason, supplierdeletionContext());
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        purchasefixture::seed();
        // The documents are dated 15 and 16 March. A later day for the deletions lets the tests
        // tell a deletion's own rows and notes from those of the posting.
        Clock::freezeAt(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        // Leaves cash for the payments to come out of. The receipt below takes 8 × 20 + 50 × 5 +
        // 20 × 5 = 510 of it.
        dm().execSql("update jxc_yhzh set yh_zje=10000 where yh_name='现金'");
        // Stock, the day's and the month's rows are there before: a receipt
        // of every goods, paid in full, on the same day.
        QVERIFY(!post(QStringLiteral("CJ240315010009"),
                      {line("10000001", "8", "20"), line("10000002", "50", "5"), line("10000003", "20", "5")}, "510")
                     .isEmpty());
        m_probe = std::make_unique<Probe>(m_set->dbPath());
    }
    void cleanup()
    {
        // The probe goes before the account set whose file it reads.
        m_probe.reset();
        Clock::setSource({});
        m_set.reset();
    }

    // Post, delete in order, and find the account set as it was.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("scenario");
        for (const char *s : {"receipt paid", "receipt owing", "receipt yh", "receipt yfk", "receipt overpaid",
                              "return refund = payable", "return refund 0",
                              "voucher automatic qk", "voucher automatic yh", "receipts before their automatic voucher qk",
                              "receipts before their automatic voucher yh", "voucher one receipt",
                              "voucher one receipt overpaid", "voucher one receipt yfk", "voucher one receipt yh",
                              "voucher draw row first",
                              "voucher advance", "voucher opening payable"})
            QTest::newRow(s) << QString::fromLatin1(s);
    }
    // Besides the comparison at the end, the books are checked after the posting and after each
    // single deletion, so a state that is wrong halfway and evens out later still fails.
    void roundTrip()
    {
        QFETCH(QString, scenario);
        QStringList kept = SupplierdeletionKept;
        if (scenario.startsWith("return"))
            kept << "jxc_goods.g_cgpl"; // a return's deletion leaves the purchase count
        const auto before = m_probe->dumpAll(kept);
        const QStringList daySums = dayGoodsSums();
        checkInvariants();

        const QStringList numbers = supplierdeletionPostScenario(scenario);
        QVERIFY(!numbers.isEmpty() && !numbers.contains(QString()));
        checkInvariants();
        // Guards against a posting that changed nothing, which would make the comparison below
        // pass without proof.
        QVERIFY(m_probe->dumpAll(kept) != before);
        QCOMPARE(GoodsTotalsCheck::difference(), QString());
        for (const QString &n : numbers) {
            const auto res = remove(n);
            QVERIFY2(res.ok, qPrintable(n + ": " + res.error));
            checkInvariants();
        }
        const auto after = m_probe->dumpAll(kept);
        // Compared entry by entry so that a failure names the table and prints both contents.
        // Entries that exist only afterwards are missed by this loop and caught by the comparison
        // of the keys.
        for (auto it = before.begin(); it != before.end(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(),
                     qPrintable(it.key() + "\nbefore: " + it.value().join("\n") + "\nafter:  " + after.value(it.key()).join("\n")));
        QCOMPARE(after.keys(), before.keys());
        // jxc_tempspbd is held out of the dumps because deletion adds rows to it; its sums must
        // still agree.
        QCOMPARE(dayGoodsSums(), daySums);
        QCOMPARE(GoodsTotalsCheck::difference(), QString());
        // Counter-rows are dated the day of the deletion.
        QVERIFY(scalar("select count(*) from jxc_tempspbd where t_rq='2024-03-20'").toInt() > 0
                || scenario.startsWith("voucher"));
        // The log is held out of the dumps too, so it is checked here: one row for each number
        // deleted, with the reason given.
        QCOMPARE(scalar("select count(*) from jxc_log where log_note like '删除%,删除原因为：录错了'").toInt(),
                 int(numbers.size()));
    }

    // A voucher's deletion takes back what it paid and the write-off it made
    // on the receipt, with the purchases the write-off took off the day and
    // month; the receipt's note keeps its history.
    void voucherTakesBackItsWriteOff()
    {
        const QString a = post(R1, twoGoods(), "60");
        // Taken before the voucher, since its write-off is what moves these day and month figures;
        // the same two queries are run again after the deletion.
        const QString figures = row("select yy_cgje from jxc_tempyyfx where yy_rq='2024-03-15'") + "/"
                                + row("select js_zje,js_cgje from jxc_kcjs where js_rq='2024-03' and ck_sn='100001'");
        const QString v = supplierdeletionPay(a, "40", "yh");
        // The receipt owed 120 - 60 = 60. The voucher pays 40 and "yh" writes off the other 20.
        QCOMPARE(money("select j_yhje from jxc_jhd where j_sn=?", {a}), QString("20"));
        QVERIFY(remove(v).ok);
        // Back to the 60 paid with the receipt itself: the voucher's 40 is gone, and below the 20
        // is owed again.
        QCOMPARE(money("select j_sfje from jxc_jhd where j_sn=?", {a}), QString("60"));
        QCOMPARE(money("select j_yfje from jxc_jhd where j_sn=?", {a}), QString("120"));
        QCOMPARE(money("select j_yhje from jxc_jhd where j_sn=?", {a}), QString("0"));
        QCOMPARE(row("select yy_cgje from jxc_tempyyfx where yy_rq='2024-03-15'") + "/"
                     + row("select js_zje,js_cgje from jxc_kcjs where js_rq='2024-03' and ck_sn='100001'"),
                 figures);
        // The note keeps the line the voucher wrote, and the deletion adds its own, dated by the
        // frozen clock. The 40 there is the money paid, without the 20 written off.
        QVERIFY(scalar("select j_note from jxc_jhd where j_sn=?", {a}).startsWith("备注；2024-03-16:" + v));
        QVERIFY(scalar("select j_note from jxc_jhd where j_sn=?", {a}).endsWith("2024-03-20删除付款单共计40元"));
        QCOMPARE(scalar("select count(*) from jxc_fkmx"), QString("0"));
        checkInvariants();
    }

    // Deleting a return that took a receipt back whole clears the receipt's
    // mark: it can be returned whole again.
    void wholeReturnDeletedFreesTheReceipt()
    {
        const QString a = post(R1, twoGoods(), "100");
        // Gives an empty text on success and otherwise the error of the step that failed. Each
        // call uses the number Ret again, which works the last time because the deletion has freed
        // it.
        auto returnWhole = [&] {
            const auto copied = PurchaseReturn::copyWholeReceipt(a, Ret, QStringLiteral("admin"));
            if (!copied.ok)
                return copied.error;
            // The refund is the one worked out by the copy, and wholeReturnOf ties the return to
            // its receipt; without that it would be a return like any other.
            PurchaseReturn::Doc d = supplierbooks::returnDoc(Ret, copied.source.refund);
            d.wholeReturnOf = a;
            const auto res = PurchaseReturn::post(d, supplierdeletionContext());
            return res.ok ? QString() : res.error;
        };
        QCOMPARE(returnWhole(), QString());
        QVERIFY(PurchaseReturn::isReturnedWhole(a));
        // While the first whole return stands, a second is refused, be it at the copy or at the
        // post.
        QVERIFY(!returnWhole().isEmpty());
        QVERIFY(remove(Ret).ok);
        QVERIFY(!PurchaseReturn::isReturnedWhole(a));
        QCOMPARE(scalar("select count(*) from jxc_zdth"), QString("0"));
        QCOMPARE(returnWhole(), QString());
        QCOMPARE(scalar("select th_djh||'/'||gl_djh from jxc_zdth"), Ret + "/" + a);
        checkInvariants();
    }

    // A receipt an automatic voucher paid in part goes; what the voucher put
    // on it becomes the voucher's unallocated amount (an advance) again.
    void receiptPaidByAnAutomaticVoucher()
    {
        const QString a = post(R1, twoGoods(), "60");
        const QString v = supplierdeletionPay(QString(), "30", "qk");
        // Read after the voucher, so its 30 is already in this balance and the difference below is
        // the deletion's alone.
        const QString balance = money("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {SupplierdeletionSupplier});
        // An automatic voucher does not hold the receipt back, unlike the voucher made out for one
        // receipt in refusals().
        QCOMPARE(SupplierdeletionDeletion::refusal(a), QString());
        QVERIFY(remove(a).ok);
        // The whole 30 is unallocated again, while the voucher's own amount stays 30.
        QCOMPARE(row("select gf_fkje,gf_je from jxc_ghsfk where gf_sn=?", {v}), QString("30/30"));
        // The 120 owed goes and the 60 paid with the receipt comes back, so the balance rises by
        // 60. The voucher's 30 was counted before and still is.
        QCOMPARE(money("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {SupplierdeletionSupplier}),
                 (Money::fromString(balance) + supplierdeletionM("60")).toString());
        QCOMPARE(scalar("select count(*) from jxc_fkmx"), QString("0"));
        checkInvariants();
    }

    // A period's deletion takes a receipt and keeps the voucher after it
    // that paid it, with its allocation row naming the receipt: a receipt
    // entered afterwards on the cleared day takes a number of its own, and
    // deleting it gives back its own amount, not the voucher's money.
    void numberAStandingVoucherNamesIsNotGivenAgain()
    {
        const QString a = post(R1, twoGoods(), "60");
        const QString v = supplierdeletionPay(QString(), "30", "qk");
        QCOMPARE(row("select fk_sn,gl_djh,fk_je from jxc_fkmx"), v + "/" + a + "/30");
        // The cleanup is handed no posting context, so the role it runs under is set on the
        // session first.
        editSession().operatorRole = QStringLiteral("100001");
        // The period is the receipt's day alone. It also takes init()'s stock receipt, while the
        // voucher of the 16th lies outside it.
        QCOMPARE(Cleanup::run(Cleanup::Mode::Period, QDate(2024, 3, 15), QDate(2024, 3, 15)).error, QString());
        QCOMPARE(scalar("select count(*) from jxc_jhd"), QString("0"));
        const QString balance = money("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {SupplierdeletionSupplier});
        const QString shown = nextDocumentNoForDate("jxc_jhd", "j_sn", "CJ", QDate(2024, 3, 15));
        // jxc_jhd is empty by now, yet the number ending in 0001 is passed over because the
        // voucher's allocation row still names it.
        QCOMPARE(shown, QString("CJ240315010002"));
        const QString b = post(shown, twoGoods(), "0");
        QCOMPARE(b, shown);
        // Nothing was paid, so the full 120 is owed.
        QCOMPARE(money("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {SupplierdeletionSupplier}),
                 (Money::fromString(balance) - supplierdeletionM("120")).toString());
        QVERIFY(remove(b).ok);
        // Just the 120 comes back. Had the new receipt shared the old number, the voucher's 30
        // would have looked like a payment on it.
        QCOMPARE(money("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {SupplierdeletionSupplier}), balance);
        QCOMPARE(row("select fk_sn,gl_djh,fk_je from jxc_fkmx"), v + "/" + a + "/30");
        // Still nothing unallocated: deleting the new receipt did not touch the voucher, where
        // receiptPaidByAnAutomaticVoucher() ends with 30/30.
        QCOMPARE(row("select gf_fkje,gf_je from jxc_ghsfk where gf_sn=?", {v}), QString("0/30"));
    }

    // A deleted voucher's number stays in the note its money left on the
    // receipt it paid, so the day's next voucher takes another number:
    // after its own deletion (which marks the note) and after a period's
    // (which keeps its allocation row).
    void aDeletedVouchersNumberIsNotGivenAgain_data()
    {
        QTest::addColumn<bool>("period");
        QTest::newRow("deleted alone") << false;
        QTest::newRow("by a period's deletion") << true;
    }
    void aDeletedVouchersNumberIsNotGivenAgain()
    {
        QFETCH(bool, period);
        const QString a = post(R1, twoGoods(), "60");
        const QString v = supplierdeletionPay(QString(), "30", "qk");
        QCOMPARE(v, QString("GF240316010001"));
        if (period) {
            editSession().operatorRole = QStringLiteral("100001");
            // Covers the voucher's day and not the receipt's, so the receipt and its note remain
            // to be read below.
            QCOMPARE(Cleanup::run(Cleanup::Mode::Period, QDate(2024, 3, 16), QDate(2024, 3, 16)).error, QString());
        } else {
            QVERIFY(remove(v).ok);
        }
        QCOMPARE(scalar("select count(*) from jxc_ghsfk where gf_sn=?", {v}), QString("0"));
        const QString note = scalar("select j_note from jxc_jhd where j_sn=?", {a});
        QVERIFY2(note.contains(v), qPrintable(note));
        // No voucher of that day is left in jxc_ghsfk; the number in the note is what moves the
        // count on to 2.
        QCOMPARE(nextDocumentNoForDate("jxc_ghsfk", "gf_sn", "GF", QDate(2024, 3, 16)), QString("GF240316010002"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("payment"); // how the receipt is paid
        QTest::newRow("one receipt") << "one";
        QTest::newRow("draw row left") << "draw";
    }
    // A receipt paid by a voucher for it alone stays until the voucher is
    // deleted.
    void refusals()
    {
        QFETCH(QString, payment);
        const QString a = post(R1, twoGoods(), "60");
        QStringList first;
        if (payment == "one")
            first << supplierdeletionPay(a, "30", "qk");
        else {
            // Deleting the voucher leaves its draw row, which still pays the receipt and so still
            // blocks it. That row has to be deleted by its own number.
            const QString v = supplierdeletionPay(a, "30", "yfk");
            QVERIFY(remove(v).ok);
            first << drawRow();
        }
        QCOMPARE(SupplierdeletionDeletion::refusal(a), SupplierdeletionDeletion::PaidByVoucherMessage);
        // Dumped with nothing held out: a refused deletion may not even leave a log row.
        const auto all = m_probe->dumpAll();
        const auto res = remove(a);
        QVERIFY(!res.ok);
        QCOMPARE(res.error, SupplierdeletionDeletion::PaidByVoucherMessage);
        QVERIFY(m_probe->dumpAll() == all);
        for (const QString &n : first)
            QVERIFY(remove(n).ok);
        QCOMPARE(SupplierdeletionDeletion::refusal(a), QString());
        QVERIFY(remove(a).ok);
        checkInvariants();
    }

    // The reason is required and fits the log row with prefix and number.
    void reasons()
    {
        const QString a = post(R1, twoGoods(), "60");
        const auto all = m_probe->dumpAll();
        // A reason of blanks counts as none.
        QCOMPARE(remove(a, "   ").error, SupplierdeletionDeletion::ReasonRequiredMessage);
        const int limit = SupplierdeletionDeletion::reasonLimit(a);
        // The log note holds 200 characters. Prefix 5, number 14 and the words before the reason 7
        // make 26, which leaves 174 for this receipt.
        QCOMPARE(limit, 200 - int(QString("删除进货单" + a + ",删除原因为：").size()));
        // One character too many is refused, not cut short; the exact limit passes below and fills
        // the note to 200.
        QVERIFY(!remove(a, QString(limit + 1, QChar(u'错'))).ok);
        QVERIFY(m_probe->dumpAll() == all);
        QVERIFY(remove(a, QString(limit, QChar(u'错'))).ok);
        QCOMPARE(scalar("select length(log_note) from jxc_log order by id desc limit 1"), QString("200"));
    }

    // A failure at any statement leaves the whole account set as it was.
    void failureAtEachStatement_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("which"); // the posted document to delete
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        // Each entry names a table and the kind of statement to fail on it, and becomes a test row
        // of its own. A deletion that starts writing to another table needs an entry here to be
        // covered.
        const struct {
            const char *scenario;
            int which;
            QStringList statements;
        } cases[] = {
            {"receipt yfk", 0,
             {"jxc_log:insert", "jxc_yhzh:update", "jxc_xjyh:delete", "jxc_kcsp:update", "jxc_goods:update",
              "jxc_tempspbd:insert", "jxc_ghsxx:update", "jxc_ghsfk:delete", "jxc_tempyyfx:update", "jxc_kcjs:update",
              "jxc_jhd:delete", "jxc_jhsp:delete", "jxc_goodslist:delete"}},
            {"return refund = payable", 0,
             {"jxc_log:insert", "jxc_yhzh:update", "jxc_xjyh:delete", "jxc_kcsp:update", "jxc_goods:update",
              "jxc_tempspbd:insert", "jxc_ghsxx:update", "jxc_tempyyfx:update", "jxc_kcjs:update", "jxc_thd:delete",
              "jxc_thsp:delete", "jxc_goodslist:delete"}},
            {"voucher automatic qk", 0,
             {"jxc_log:insert", "jxc_yhzh:update", "jxc_xjyh:delete", "jxc_jhd:update", "jxc_fkmx:delete",
              "jxc_ghsxx:update", "jxc_ghsfk:delete"}},
            {"voucher draw row first", 0, {"jxc_jhd:update", "jxc_ghsfk:delete"}},
        };
        for (const auto &c : cases)
            for (const QString &s : c.statements) {
                const QStringList f = s.split(':');
                QTest::addRow("%s %s", c.scenario, qPrintable(s)) << QString::fromLatin1(c.scenario) << c.which << f[0] << f[1];
            }
    }
    void failureAtEachStatement()
    {
        QFETCH(QString, scenario);
        QFETCH(int, which);
        QFETCH(QString, table);
        QFETCH(QString, event);
        // The scenario's documents are posted before the failure is set up, so that it strikes the
        // deletion and not the posting.
        const QStringList numbers = supplierdeletionPostScenario(scenario);
        const auto before = m_probe->dumpAll();
        {
            // Lives in this block alone, so the failure is lifted before the deletion is tried
            // again below.
            FailingStatement boom(dm(), table, event);
            const auto res = remove(numbers.at(which));
            QVERIFY(!res.ok);
            // The planned failure's text must come through. This shows that the deletion got as
            // far as that statement and was not turned down earlier for another reason.
            QVERIFY2(res.error.contains("boom"), qPrintable(res.error));
        }
        // The log is compared as well, so its row has to be rolled back with the rest.
        QVERIFY(m_probe->dumpAll() == before);
        // The same deletion then goes through, so the failed try left nothing behind that blocks
        // it.
        QVERIFY(remove(numbers.at(which)).ok);
    }
};

QILAN_TEST_MAIN(TestSupplierDeletion)
#include "tst_supplierdeletion.moc"
#include "core/datamodule.h"
