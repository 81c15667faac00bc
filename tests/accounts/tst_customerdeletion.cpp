/*
 * Posts sales, returns, receipts and payments into a temporary account set, deletes them through
 * Deletion::deleteDocument and checks what the database holds afterwards. postScenario turns a
 * scenario name into posted documents and returns their numbers in the order they are to be
 * deleted; roundTrip and failureAtEachStatement both draw on it. init builds a new account set for
 * each test row and opens m_probe on its file, and the probe's dumps are compared to show that a
 * deletion restored everything or that a refusal wrote nothing. Settings, session and clock are
 * reached through global calls, so a test changes them before it posts.
 */
#include "faultinject.h"
#include "core/session.h"
#include "core/settings.h"
#include "goodstotalscheck.h"
#include "testmain.h"
#include "memberworld.h"
#include "probe.h"
#include "setdifferences.h"
#include "settlementafresh.h"

#include "accounts/customerdocumentdeletion.h"
#include "accounts/partypayment.h"
#include "accounts/wholesalememberqueries.h"
#include "members/memberhistory.h"
#include "ledger/memberbook_debt.h"
#include "system/cleanup.h"
#include "system/yearend.h"
#include "platform/clock.h"
#include "documents/ui/programcontext.h"
#include "sales/countercarduse.h"
#include "sales/counterreturn.h"
#include "sales/counterlines.h"
#include "sales/countersale.h"

using namespace salesfixture;
namespace Deletion = CustomerDocumentDeletion;

namespace {

// What a deletion leaves as it is: the handler's count, the log, the day's
// goods changes (answered by counter-rows, compared as sums), the operator's
// checkout scratch rows a counter sale used up, and the ticks and counts a
// count-card use cleared.
const QStringList Kept{"jxc_user.u_xspl", "jxc_log", "jxc_tempspbd", "jxc_tempspxf", "jxc_hycs.hc_sycs",
                       "jxc_hycs.hc_sele"};
// One code serves two records: init inserts a customer 200001 into jxc_khxx and adjusts the member
// 200001 in jxc_hyxx. Receipts therefore move kh_lwje while member payments move hy_zhje, under
// the same code.
const QString CustomerdeletionCustomer = QStringLiteral("200001");

// The default reason is also the text roundTrip expects at the end of the log row, so the two have
// to change together.
Documents::PostingOutcome customerdeletionRemove(const QString &number, const QString &reason = QStringLiteral("录错了"))
{
    return Deletion::deleteDocument(number, reason, programPostingContext());
}

// Stages one line for the session's operator, which the posting of a counter sale or return then
// picks up. QVERIFY2 here leaves only this helper: the caller goes on, and the test is marked as
// failed.
void ring(const QString &goods, const char *price, const char *qty)
{
    const QString error = Sales::CounterLines::stage(session().operatorName, CustomerdeletionCustomer, goods, Money::fromString(QString::fromLatin1(price)),
                                                     Money::fromInt(1), Money::fromString(QString::fromLatin1(qty))).error;
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// The due amount is fixed by the two staged lines, 12 × 3 + 64 × 1 = 100, so charged decides
// whether the sale is discounted (95) or above due (105). The tendered amount equals charged, so
// there is no change to give. For a combined payment, cash and stored have to add up to charged,
// as 45 + 50 = 95 does.
QString counterSale(const char *charged, Sales::CounterPayKind kind, const char *cash = "0", const char *stored = "0")
{
    ring("10000001", "12", "3");
    ring("10000002", "64", "1"); // 100 due
    Sales::CounterSale s;
    s.memberSn = CustomerdeletionCustomer;
    s.warehouseSn = QStringLiteral("100001");
    s.handlerSn = QStringLiteral("100002");
    s.charged = Money::fromString(QString::fromLatin1(charged));
    // The points rate typed at the counter. roundTrip sets 10 in the settings for these scenarios,
    // so a deletion that worked the points out from the setting instead of the sale would not
    // restore the member.
    s.rate = Money::fromInt(5);
    s.payment.kind = kind;
    s.payment.tendered = s.charged;
    s.payment.cash = Money::fromString(QString::fromLatin1(cash));
    s.payment.stored = Money::fromString(QString::fromLatin1(stored));
    s.operatorName = session().operatorName;
    const auto res = Sales::postCounterSale(s, programPostingContext());
    if (!res.ok)
        qWarning() << res.error;
    return res.number;
}

// Posts a customer receipt dated 2024-03-15. An empty saleNo names no document, which is how the
// automatic and advance scenarios use it; mode is handed on as the settle mode. The number is
// typed here, unlike in memberPays, which leaves it to the posting.
PartyPayment::Outcome receive(const QString &saleNo, const char *amount, const QString &mode = QString())
{
    PartyPayment::Request r;
    r.partySn = CustomerdeletionCustomer;
    r.documentNo = saleNo;
    r.amount = Money::fromString(QString::fromLatin1(amount));
    r.method = QStringLiteral("现金");
    r.accountName = QStringLiteral("现金");
    r.handlerSn = QStringLiteral("100002");
    r.date = QDate(2024, 3, 15);
    r.number = QStringLiteral("KF240315010001");
    r.settleMode = mode;
    const auto res = PartyPayment::post(PartyPayment::Party::Customer, r, programPostingContext());
    if (!res.ok)
        qWarning() << res.error;
    return res;
}

// A return of 1 × 10000002 at 45, refunded in full, on the day given.
QString partReturn(const QDate &day = QDate(2024, 3, 15), const QString &goods = QStringLiteral("10000002"))
{
    Sales::SalesReturn r;
    // The number follows the day, so 2024-03-17 gives XT240317010001. Calls within one test use
    // different days and so ask for different numbers.
    r.number = "XT" + day.toString("yyMMdd") + "010001";
    r.memberSn = CustomerdeletionCustomer;
    r.warehouseSn = QStringLiteral("100001");
    r.handlerSn = QStringLiteral("100002");
    r.date = day;
    r.lines << saleLine(goods, "45", "1");
    r.refunded = Money::fromInt(45);
    r.accountName = QStringLiteral("现金");
    r.operatorName = session().operatorName;
    const auto res = Sales::postSalesReturn(r, programPostingContext());
    if (!res.ok)
        qWarning() << res.error;
    return res.number;
}

// A receipt in mode yfk leaves a second jxc_khfk row for the sale, with kf_je 0, beside the
// voucher whose number the posting returns. This looks up that second row's number, so it has to
// be called while the row still exists.
QString drawOf(const QString &saleNo)
{
    return scalar("select kf_sn from jxc_khfk where gl_djh=? and kf_je=0", {saleNo});
}


}

// Each slot starts from the account set init has just built, so no test depends on the documents
// or balances of another.
class TestCustomerDeletion : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;
    // Opened on the account set's database file, so it has to be released before m_set; cleanup
    // does that explicitly.
    std::unique_ptr<Probe> m_probe;

    // The lines come to 100 in every case, so the second argument of sale sets how much is left:
    // 60 leaves 40 and 110 is 10 too much. A name that matches no branch ends in the last one, a
    // fully paid sale to member 200003, which is the path "member with referrers" takes.
    // postScenario passes its unmatched names on to here, so a misspelt scenario would also post
    // that sale.
    QString postSale(const QString &name)
    {
        const QList<Sales::SaleLine> lines{saleLine("10000001", "12", "3"), saleLine("10000002", "64", "1")}; // 100
        Sales::Sale s;
        if (name == "paid")
            s = sale(lines, "100");
        else if (name == "part paid")
            s = sale(lines, "60");
        else if (name == "yh")
            s = sale(lines, "90", "yh");
        else if (name == "qk stored value")
            s = sale(lines, "70", "qk");
        else if (name == "overpaid")
            s = sale(lines, "110");
        else if (name == "owing")
            s = sale(lines, "60", "qk");
        else if (name == "in debt")
            s = sale(lines, "10"); // 90 unpaid, 50 on the card: the member owes 40
        else
            s = sale(lines, "100", QString(), QStringLiteral("200003"));
        const auto res = Sales::postSale(s, programPostingContext());
        if (!res.ok)
            qWarning() << res.error;
        return res.number;
    }

    // A sale of the customer series (no member code), as an older account
    // set may hold one: what a customer receipt for one document pays. It
    // received only its money, 60 of 100.
    QString customerSale()
    {
        const QString number = postSale("owing");
        // The sale is posted for the member first and turned into a customer's sale afterwards.
        // With 60 received, 40 stays open: a receipt of 25 leaves 15, one of 30 leaves 10, and one
        // of 70 goes 30 beyond it.
        dm().execSql("update jxc_lsxsd set hy_sn=null,ls_sfje=pos_xj where gl_djh=?", {number});
        return number;
    }

    // The member counterpart of receive. It sets no number, so the posting assigns one;
    // aDeletedPaymentsNumberStaysWithItsNote depends on that to see which number the next payment
    // gets. An empty saleNo pays no sale by name.
    PartyPayment::Outcome memberPays(const QString &saleNo, const char *amount, const QString &mode = QString(),
                                     const QDate &day = QDate(2024, 3, 15))
    {
        PartyPayment::Request r;
        r.partySn = CustomerdeletionCustomer;
        r.documentNo = saleNo;
        r.amount = Money::fromString(QString::fromLatin1(amount));
        r.method = r.accountName = QStringLiteral("现金");
        r.handlerSn = QStringLiteral("100002");
        r.date = day;
        r.settleMode = mode;
        const auto res = PartyPayment::post(PartyPayment::Party::Member, r, programPostingContext());
        if (!res.ok)
            qWarning() << res.error;
        return res;
    }

    // Posts the scenario's documents; the numbers to delete, in order.
    QStringList postScenario(QString name)
    {
        using Kind = Sales::CounterPayKind;
        // Under rule "0" money paid from or back onto the card earns no points.
        if (name.endsWith(", rule 0")) {
            // Has to be set before the documents are posted, because the points are worked out at
            // posting. Cutting the 8 characters of ", rule 0" then lets the name match the plain
            // scenarios below.
            editSettings().points.rule = 0;
            name.chop(8);
        }
        // 95 charged on 100 due, paid as 45 in cash and 50 from the card, which uses up the 50 the
        // member has on it.
        if (name == "counter, discount, card part")
            return {counterSale("95", Kind::Combined, "45", "50")};
        if (name == "counter, charged above due")
            return {counterSale("105", Kind::Cash)};
        // Charging 50 on 100 due keeps the sale within the 50 on the member's card.
        if (name == "counter, stored value")
            return {counterSale("50", Kind::StoredValue)};
        if (name == "count-card use") {
            // Ticks both of the member's count cards and asks for 2 uses of 10000001 and 1 of
            // 10000002, within the 5 and 2 that init gave them. Posting the use clears these two
            // columns, which is why Kept leaves them out of the comparison.
            dm().execSql("update jxc_hycs set hc_sycs=case g_sn when '10000001' then 2 else 1 end,hc_sele=1");
            return {Sales::CountCardUse::use(CustomerdeletionCustomer, QStringLiteral("洗车"), programPostingContext()).number};
        }
        if (name == "return picked yesterday") {
            // Dated the day before the frozen clock, so its deletion has to correct the figures of
            // a day other than today. init's sale of 2024-03-14 ensures that day already has
            // activity. The lines come to 12 × 2 + 64 = 88, with 80 refunded.
            Sales::SalesReturn r;
            r.number = QStringLiteral("XT240314010001");
            r.memberSn = CustomerdeletionCustomer;
            r.warehouseSn = QStringLiteral("100001");
            r.handlerSn = QStringLiteral("100002");
            r.date = QDate(2024, 3, 14);
            r.lines << saleLine("10000001", "12", "2") << saleLine("10000002", "64", "1");
            r.refunded = Money::fromInt(80);
            r.accountName = QStringLiteral("现金");
            r.operatorName = session().operatorName;
            return {Sales::postSalesReturn(r, programPostingContext()).number};
        }
        // The refund kind is read from the end of the name, so the rule suffix must be cut off
        // before this point; otherwise "counter return, stored value, rule 0" would be refunded in
        // cash.
        if (name.startsWith("counter return")) {
            ring("10000001", "12", "3");
            ring("10000002", "64", "1"); // 100 of lines, 90 refunded
            Sales::CounterReturn r;
            r.memberSn = CustomerdeletionCustomer;
            r.warehouseSn = QStringLiteral("100001");
            r.handlerSn = QStringLiteral("100002");
            r.refund = Money::fromInt(90);
            r.kind = name.endsWith("stored value") ? Sales::CounterRefundKind::StoredValue : Sales::CounterRefundKind::Cash;
            r.operatorName = session().operatorName;
            return {Sales::postCounterReturn(r, programPostingContext()).number};
        }
        // The return is listed before its sale because a sale is refused while a later return of
        // its goods stands. The sale is posted in its own statement first, so the return really
        // comes after it.
        if (name == "sale, part returned") {
            const QString saleNo = postSale("paid");
            return {partReturn(), saleNo};
        }
        // The sale took 90 for 100 in mode yh, so taking it back whole has to undo the written-off
        // 10 as well as the money.
        if (name == "whole return of a written-off sale") {
            const QString saleNo = postSale("yh");
            return {Sales::postSalesReturn(wholeReturnOf(saleNo), programPostingContext()).number, saleNo};
        }
        // The receipt names no sale although one is open, and it is deleted first, since a voucher
        // with money allocated to a sale would hold that sale.
        if (name == "receipt, automatic") {
            const QString saleNo = postSale("owing");
            return {receive(QString(), "30").number, saleNo};
        }
        if (name == "receipt, advance") {
            return {receive(QString(), "500").number};
        }
        // The member owes 40 here: 90 unpaid less the 50 on the card. The three member payments
        // fall on both sides of it: 25 leaves 15 open, 70 goes 30 beyond, and 25 in mode yh names
        // no sale.
        if (name == "member payment, one sale") {
            const QString saleNo = postSale("in debt");
            return {memberPays(saleNo, "25", "qk").number, saleNo};
        }
        if (name == "member payment, overpaid") {
            const QString saleNo = postSale("in debt");
            return {memberPays(saleNo, "70").number, saleNo};
        }
        if (name == "member payment, written off") {
            const QString saleNo = postSale("in debt");
            return {memberPays(QString(), "25", "yh").number, saleNo};
        }
        if (name == "receipt, one sale") {
            const QString saleNo = customerSale();
            return {receive(saleNo, "25", "qk").number, saleNo};
        }
        if (name == "receipt, one sale overpaid") {
            const QString saleNo = customerSale();
            return {receive(saleNo, "70").number, saleNo};
        }
        // The same yfk receipt is undone in three orders: voucher then draw, draw then voucher,
        // and voucher then sale with the draw left in place. All three must end in the same state,
        // so neither row's deletion may rely on the other still being there.
        if (name == "receipt yfk, voucher first") {
            const QString saleNo = customerSale();
            const QString main = receive(saleNo, "30", "yfk").number;
            return {main, drawOf(saleNo), saleNo};
        }
        if (name == "receipt yfk, draw first") {
            const QString saleNo = customerSale();
            const QString main = receive(saleNo, "30", "yfk").number;
            return {drawOf(saleNo), main, saleNo};
        }
        if (name == "receipt yfk, sale takes the draw") {
            const QString saleNo = customerSale();
            return {receive(saleNo, "30", "yfk").number, saleNo};
        }
        // The receipt is deleted while the scenario is being set up, so the sale is the first
        // number and its own deletion has to remove the draw row and its allocation.
        // failureAtEachStatement needs this to reach those two deletes. An empty number is
        // returned if the receipt could not be deleted.
        if (name == "sale with a leftover draw") {
            const QString saleNo = customerSale();
            const auto removed = customerdeletionRemove(receive(saleNo, "30", "yfk").number);
            return {removed.ok ? saleNo : QString()};
        }
        return {postSale(name)};
    }

    // A deletion answers a row in jxc_tempspbd with a counter-row instead of removing it, so the
    // rows differ while the sums agree. Goods whose sums are both zero are left out: 3 sold and 3
    // taken back must read the same as goods never touched. Rounding to 4 places keeps tiny
    // floating-point leftovers from counting as a difference.
    QStringList dayGoodsSums() const
    {
        QStringList out;
        QSqlQuery q = dm().openSelect("select g_sn,round(sum(t_xs),4),round(sum(t_xt),4) from jxc_tempspbd group by g_sn "
                                      "having round(sum(t_xs),4)<>0 or round(sum(t_xt),4)<>0 order by g_sn");
        while (q.next())
            out << q.value(0).toString() + ':' + Money::fromVariant(q.value(1)).toString() + '/'
                       + Money::fromVariant(q.value(2)).toString();
        return out;
    }

private slots:
    // Runs before every test function and every data row. Balances, stock and count cards are
    // written before the earlier sales are posted, and the probe is opened last, on the finished
    // account set.
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        salesfixture::seed();
        seedMembers();
        dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kh_lwje) values ('200001','王客户','WKH',0,0)");
        // Points within the member's class, so the class follows them both ways.
        dm().execSql("update jxc_hyxx set hy_jf=20,hy_cs=7 where hy_sn='200001'");
        // 5 uses of one item and 2 of the other, with nothing ticked; the count-card scenario
        // ticks them itself.
        dm().execSql("insert into jxc_hycs (hy_sn,g_sn,hc_cs,hc_sycs,hc_sele,hc_je) values "
                     "('200001','10000001',5,0,0,0),('200001','10000002',2,0,0,0)");
        dm().execSql("update jxc_yhzh set yh_zje=1000 where yh_name='现金'");
        // Stock of 20 at cost 7.5 and 4 at cost 50. The scenarios sell or take back only a few of
        // each, and the deletion has to bring both quantity and cost back to these values.
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (20,7.5,0,'10000001','100001')");
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (4,50,0,'10000002','100001')");
        // The day's and month's rows are there before: earlier sales of
        // other goods on the same day and the day before, which stay.
        for (const auto &[number, day] : {std::pair{"XS240315010009", QDate(2024, 3, 15)},
                                          std::pair{"XS240314010009", QDate(2024, 3, 14)}}) {
            // Sold to another member, 200002, and of goods 10000003, so neither member 200001 nor
            // the stock of the goods under test is affected.
            auto earlier = sale({saleLine("10000003", "30", "1")}, "30", QString(), QStringLiteral("200002"));
            earlier.number = QString::fromLatin1(number);
            earlier.date = day;
            QVERIFY(Sales::postSale(earlier, programPostingContext()).ok);
        }
        m_probe = std::make_unique<Probe>(m_set->dbPath());
    }
    void cleanup()
    {
        // The probe goes before the account set whose file it reads, and the clock's source is
        // reset so that a time frozen by one test does not reach the next.
        m_probe.reset();
        Clock::setSource({});
        m_set.reset();
    }

    // Post the documents, delete them, and find the account set as it was.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("perPoint"); // amount per point in force
        for (const char *s : {"paid", "part paid", "yh", "qk stored value", "overpaid", "member with referrers"})
            QTest::newRow(s) << QString::fromLatin1(s) << "0";
        // Points at the typed rate of 5 a point, not the setting's 10.
        for (const char *s : {"counter, discount, card part", "counter, charged above due", "counter, stored value",
                              "counter, discount, card part, rule 0"})
            QTest::newRow(s) << QString::fromLatin1(s) << "10";
        // Remainders carried at 30 a point, from 7 carried before: the
        // deletions take back exactly the points and the change of the
        // remainder each document made, whatever was carried when deleted.
        for (const char *s : {"sale, part returned, carried", "counter return, cash, carried",
                              "counter return, stored value, rule 0, carried"})
            QTest::newRow(s) << QString::fromLatin1(s) << "30";
        // These run at 10 a point. The pairs with and without a rule, and the receipts in
        // different deletion orders, end in the same comparison, so a new scenario needs only a
        // name here and a branch in postScenario.
        for (const char *s : {"count-card use", "return picked yesterday", "whole return of a written-off sale",
                              "counter return, cash", "counter return, stored value",
                              "counter return, stored value, rule 0",
                              "receipt, automatic", "receipt, advance", "receipt, one sale", "receipt, one sale overpaid",
                              "receipt yfk, voucher first", "receipt yfk, draw first", "receipt yfk, sale takes the draw",
                              "member payment, one sale", "member payment, overpaid", "member payment, written off"})
            QTest::newRow(s) << QString::fromLatin1(s) << "10";
    }
    // Dumps the account set, posts the scenario, deletes its documents in the given order and
    // dumps again; the two dumps have to agree except for Kept. What Kept leaves out is checked
    // separately: the log row by its text, the day's goods changes as sums, and the goods' sales
    // counts by arithmetic.
    void roundTrip()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, perPoint);
        editSettings().points.amountPerPoint = Money::fromString(perPoint);
        if (scenario.endsWith(", carried")) {
            editSettings().points.carryRemainder = true;
            // Written before the first dump, so the 7 already carried belongs to the state that
            // has to come back. The suffix ", carried" is cut here, before postScenario looks for
            // ", rule 0" at the end of the name.
            dm().execSql("update jxc_hyxx set hy_ye=7 where hy_sn=?", {CustomerdeletionCustomer});
            scenario.chop(9);
        }
        Clock::freezeAt(QDateTime(QDate(2024, 3, 15), QTime(21, 45, 10)));
        // A return counts a sale on each goods it takes back, and its
        // deletion leaves that count: compared on its own.
        const QStringList kept = Kept + QStringList{"jxc_goods.g_xspl"};
        const auto before = m_probe->dumpAll(kept);
        const QString countsBefore = scalar("select sum(g_xspl) from jxc_goods");
        const QStringList daySums = dayGoodsSums();
        const QStringList numbers = postScenario(scenario);
        // An empty number means that posting a document failed; without this check the test would
        // go on to delete nothing meaningful.
        QVERIFY(!numbers.contains(QString()));
        // Guards the final comparison: if posting had changed nothing, before and after would
        // agree without the deletion having done anything.
        QVERIFY(m_probe->dumpAll(kept) != before);
        QCOMPARE(GoodsTotalsCheck::difference(), QString());
        int returnLines = 0;
        for (const QString &number : numbers) {
            // Counted before the deletion, which removes these rows. Lines with goods number
            // 00000000 are not counted.
            if (number.startsWith("XT"))
                returnLines += scalar("select count(*) from jxc_xsthsp where gl_djh=? and g_sn<>'00000000'", {number}).toInt();
            const auto res = customerdeletionRemove(number);
            QVERIFY2(res.ok, qPrintable(number + ": " + res.error));
            // The note has to equal prefix and reason exactly, and exactly one such row must exist
            // for the document.
            QCOMPARE(scalar("select count(*) from jxc_log where log_note=?", {Deletion::logPrefix(number) + "录错了"}),
                     QString("1"));
        }
        const QString diff = differences(before, m_probe->dumpAll(kept));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QCOMPARE(dayGoodsSums(), daySums);
        QCOMPARE(GoodsTotalsCheck::difference(), QString());
        // For "return picked yesterday", with two lines, the sum ends 2 above where it began; for
        // a sale alone it ends where it began, because a sale's deletion takes its own counts
        // back.
        QCOMPARE(scalar("select sum(g_xspl) from jxc_goods").toInt(), countsBefore.toInt() + returnLines);
    }

    // A sale stays while a return of its member posted since took back any
    // of its goods: the refusal names the returns and writes nothing. A
    // return posted before the sale, or one of other goods, does not hold it.
    void saleHeldByALaterReturn()
    {
        editSettings().points.amountPerPoint = Money::fromInt(10);
        // Of the returns posted here, this one is dated before the sale and the one after it is
        // for goods 10000003, which the sale does not contain, so refusal must still be empty with
        // both in place.
        const QString earlier = partReturn(QDate(2024, 3, 14));
        const QString saleNo = postSale("paid");
        const QString other = partReturn(QDate(2024, 3, 16), QStringLiteral("10000003"));
        QVERIFY(!earlier.isEmpty() && !other.isEmpty());
        QCOMPARE(Deletion::refusal(saleNo), QString());
        // The clock moves along with the return's date, so the two returns are posted on different
        // days and the message can be expected to name them in that order.
        Clock::freezeAt(QDateTime(QDate(2024, 3, 17), QTime(9, 0)));
        const QString first = partReturn(QDate(2024, 3, 17));
        Clock::freezeAt(QDateTime(QDate(2024, 3, 18), QTime(9, 0)));
        const QString second = partReturn(QDate(2024, 3, 18));
        // A full dump without the Kept exceptions: a refused deletion may not leave even a log
        // row.
        const auto all = m_probe->dumpAll();
        QCOMPARE(customerdeletionRemove(saleNo).error,
                 QString("该销售单之后已有退货单%1、%2退回了其中的商品，请先删除退货单！").arg(first, second));
        QVERIFY(m_probe->dumpAll() == all);
        // Once the later return is deleted, returnsAfter has to list just the first; once that is
        // gone too, the sale can be deleted although the earlier return and the one of other goods
        // still stand.
        QVERIFY(customerdeletionRemove(second).ok);
        QCOMPARE(Deletion::returnsAfter(saleNo), QStringList{first});
        QVERIFY(customerdeletionRemove(first).ok);
        QVERIFY2(customerdeletionRemove(saleNo).ok, qPrintable(Deletion::refusal(saleNo)));
    }

    // Deleting a return that took a sale back whole clears the sale's mark:
    // it can be returned whole again.
    void wholeReturnDeletedFreesTheSale()
    {
        const QString saleNo = postSale("paid");
        const QString returnNo = Sales::postSalesReturn(wholeReturnOf(saleNo), programPostingContext()).number;
        QVERIFY(!returnNo.isEmpty());
        // The whole return leaves two traces, ls_th on the sale and a row in jxc_zdth linking
        // return and sale. Both have to go with the return, or the sale would still count as
        // returned.
        QCOMPARE(scalar("select ls_th from jxc_lsxsd where gl_djh=?", {saleNo}), QString("1"));
        QCOMPARE(Sales::postSalesReturn(wholeReturnOf(saleNo), programPostingContext()).error, Sales::ReturnedWholeMessage);
        QVERIFY(customerdeletionRemove(returnNo).ok);
        QCOMPARE(scalar("select ls_th from jxc_lsxsd where gl_djh=?", {saleNo}), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_zdth"), QString("0"));
        const auto again = Sales::postSalesReturn(wholeReturnOf(saleNo), programPostingContext());
        QVERIFY2(again.ok, qPrintable(again.error));
        // The new return writes the link again, and since scalar reads a table that was empty
        // before, it can only be the new pair.
        QCOMPARE(scalar("select th_djh||'/'||gl_djh from jxc_zdth"), again.number + "/" + saleNo);
    }

    // What a voucher's deletion does to the balance, the account and the sale
    // it paid: the balance back by the cash the voucher moved (an opening row
    // by its own amount), the sale's received amount back by what the
    // voucher put on it, the deletion noted after the sale's remark, the
    // cash movement gone.
    void voucherEffects_data()
    {
        QTest::addColumn<QString>("voucher"); // kf_je/kf_fkje/S for the sale or "" for none
        QTest::addColumn<QString>("account"); // its cash movement, "" for none
        QTest::addColumn<QString>("fkmx");    // its allocation row on the sale, "" for none
        QTest::addColumn<QString>("balance"); // kh_lwje after, from 1000
        QTest::addColumn<QString>("back");    // taken off the sale's 900 received
        QTest::addColumn<QString>("cash");    // the account's change
        // The sale received kf_je less kf_fkje: 800 - 300 = 500, so it falls from 900 to 400. The
        // customer's balance moves by the full 800 of cash, from 1000 to 1800, and the account
        // gives up the same 800.
        QTest::newRow("one sale, 800 with 300 left over") << "800/300/S" << "800" << "500" << "1800" << "500" << "-800";
        // The same voucher without its jxc_fkmx row must give the same result, so the 500 has to
        // be found from the voucher's own two amounts.
        QTest::newRow("older row without allocation") << "800/300/S" << "800" << "" << "1800" << "500" << "-800";
        QTest::newRow("automatic, nothing allocated") << "500/500/" << "500" << "" << "1500" << "0" << "-500";
        // No sale is named on the voucher, so the sale can be found only through the allocation
        // row of 400, which agrees with 500 - 100.
        QTest::newRow("automatic, spread") << "500/100/" << "500" << "400" << "1500" << "400" << "-500";
        // No money moved: 0 - (-200) = 200 comes off the sale, while balance and account stay as
        // they are.
        QTest::newRow("draw on the advance") << "0/-200/S" << "" << "200" << "1000" << "200" << "0";
        QTest::newRow("older draw row") << "0/-200/S" << "" << "" << "1000" << "200" << "0";
        // With neither sale nor cash movement, the row's own -200 is applied to the balance, 1000
        // - 200 = 800.
        QTest::newRow("opening receivable") << "0/-200/" << "" << "" << "800" << "0" << "0";
    }
    // Writes the voucher and its related rows straight into the tables instead of posting them,
    // which allows older forms that lack an allocation row. Inserting the cash movement does not
    // touch the account's total, so any change in yh_zje comes from the deletion.
    void voucherEffects()
    {
        QFETCH(QString, voucher);
        QFETCH(QString, account);
        QFETCH(QString, fkmx);
        QFETCH(QString, back);
        QFETCH(QString, cash);
        const QString number = QStringLiteral("KF240310010001");
        const QString saleNo = QStringLiteral("XS240301010001");
        dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,ls_note) "
                     "values (?,'200001','100001','2024-03-01',1000,900,'原备注')",
                     {saleNo});
        dm().execSql("update jxc_khxx set kh_lwje=1000 where kh_sn='200001'");
        // Splitting keeps empty parts, so "500/500/" still gives three and v[2] is empty, meaning
        // no sale. The insert below takes v[1] before v[0], because kf_fkje stands before kf_je in
        // its column list.
        const QStringList v = voucher.split('/');
        dm().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_je,gl_djh,u_sn,a_name,kh_sn) "
                     "values (?,'2024-03-10','现金',?,?,?,'100002','admin','200001')",
                     {number, v[1], v[0], v[2] == "S" ? saleNo : QString()});
        if (!account.isEmpty())
            dm().execSql("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,xj_kmmc) values ('2024-03-10',?,'收款单收款',?,'现金')",
                         {number, account});
        if (!fkmx.isEmpty())
            dm().execSql("insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values (?,?,?,1)", {number, saleNo, fkmx});
        // Amounts are compared as Money, so that 1800 and 1800.0 read from the database count as
        // equal.
        auto money = [](const QString &sql, const Params &p = {}) { return Money::fromString(scalar(sql, p)); };
        // Read here and not assumed to be 1000, because init's two earlier sales were posted after
        // that figure was set.
        const Money cashBefore = money("select yh_zje from jxc_yhzh where yh_name='现金'");

        QVERIFY(customerdeletionRemove(number).ok);
        QTEST(money("select kh_lwje from jxc_khxx where kh_sn='200001'").toString(), "balance");
        QCOMPARE(money("select ls_sfje from jxc_lsxsd where gl_djh=?", {saleNo}),
                 Money::fromInt(900) - Money::fromString(back));
        // The note is extended only when something was taken off the sale. It carries the day of
        // the deletion, and this test sets no clock of its own, so it relies on the fixture's day
        // being 2024-03-15.
        QCOMPARE(scalar("select ls_note from jxc_lsxsd where gl_djh=?", {saleNo}),
                 back == "0" ? QString("原备注") : "原备注；2024-03-15删除付款单共计" + back + "元");
        QCOMPARE(money("select yh_zje from jxc_yhzh where yh_name='现金'") - cashBefore, Money::fromString(cash));
        QCOMPARE(scalar("select count(*) from jxc_khfk"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_fkmx"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_xjyh where gl_djh=?", {number}), QString("0"));
    }

    // A deleted payment's number stays in the note it left on the sale it
    // had paid ("…收款25元；…删除付款单共计25元"): the day's next payment
    // takes another number, so the note names one payment, and deleting
    // that one gives back only its own.
    void aDeletedPaymentsNumberStaysWithItsNote()
    {
        const QString saleNo = postSale("in debt");
        const QString first = memberPays(saleNo, "25", "qk").number;
        QVERIFY(!first.isEmpty());
        QVERIFY(customerdeletionRemove(first).ok);
        const QString note = scalar("select ls_note from jxc_lsxsd where gl_djh=?", {saleNo});
        QVERIFY2(note.contains(first + "收款25元") && note.contains("删除付款单共计25元"), qPrintable(note));
        // Taken after the first payment is deleted. The second payment's 10 must leave exactly
        // this balance behind once it is deleted too; giving back the first one's 25 again would
        // show here.
        const QString balance = scalar("select hy_zhje from jxc_hyxx where hy_sn=?", {CustomerdeletionCustomer});
        const QString second = memberPays(saleNo, "10", "qk").number;
        QVERIFY(!second.isEmpty());
        QVERIFY2(second != first, qPrintable(second));
        QVERIFY(customerdeletionRemove(second).ok);
        QCOMPARE(scalar("select hy_zhje from jxc_hyxx where hy_sn=?", {CustomerdeletionCustomer}), balance);
        // Later events may only add to the end of the remark, so its beginning still has to equal
        // the earlier note.
        QCOMPARE(scalar("select ls_note from jxc_lsxsd where gl_djh=?", {saleNo}).left(note.size()), note);
    }

    // A payment's card value that a sale spent stays spent when a period's
    // deletion or a year's closing takes the sale: deleting the payment
    // afterwards is refused, as it was before, so the member's open sales
    // stay his debt; a sale after the period gives back only its own.
    void paymentSpentByACleanedSale_data()
    {
        QTest::addColumn<bool>("closeTheYear");
        QTest::addColumn<QDate>("laterDay"); // the sale that stays
        QTest::addColumn<QString>("carried");
        // The lists run up to this day, which is not before the day of the carried row, so a
        // missing carried row is not explained by the chosen period.
        QTest::addColumn<QDate>("listTo");
        QTest::newRow("period deleted") << false << QDate(2024, 3, 10)
                                        << "2024-03-05 23:59:59/-45.0/删除2024-03-05至2024-03-05的营业信息"
                                        << QDate(2024, 3, 31);
        QTest::newRow("year closed") << true << QDate(2025, 1, 10)
                                     << "2024-12-31 23:59:59/-45.0/删除2024-01-01至2024-12-31的营业信息"
                                     << QDate(2024, 12, 31);
    }
    void paymentSpentByACleanedSale()
    {
        QFETCH(bool, closeTheYear);
        QFETCH(QDate, laterDay);
        QFETCH(QString, carried);
        QFETCH(QDate, listTo);
        // A year is closed once it is over.
        if (closeTheYear)
            Clock::freezeAt(QDateTime(QDate(2025, 1, 20), QTime(9, 0)));
        // The card starts at zero instead of the usual 50, so the 45 paid is the only value on it
        // and the figures below follow from the three documents alone.
        dm().execSql("update jxc_hyxx set hy_zhje=0 where hy_sn=?", {CustomerdeletionCustomer});
        const auto sell = [](const QDate &day, const QList<Sales::SaleLine> &lines) {
            Sales::Sale s = sale(lines, "0");
            // Clearing the number lets the posting assign one, which two sales in the same test
            // need.
            s.number.clear();
            s.date = day;
            return Sales::postSale(s, programPostingContext()).number;
        };
        // Puts the member's balance and the total of his open sales side by side, so one
        // comparison shows whether the debt still matches the sales that explain it.
        const auto figures = [] {
            return Money::fromString(scalar("select hy_zhje from jxc_hyxx where hy_sn=?", {CustomerdeletionCustomer}))
                       .toString()
                   + " owed, "
                   + Money::fromString(scalar("select coalesce(sum(ls_yfje-ls_sfje),0) from jxc_lsxsd where hy_sn=? "
                                              "and ls_zt='pf'",
                                              {CustomerdeletionCustomer}))
                         .toString()
                   + " open";
        };
        const QString paid = memberPays(QString(), "45", QString(), QDate(2024, 3, 1)).number;
        const QString spent = sell(QDate(2024, 3, 5), {saleLine("10000001", "15", "3")});
        const QString later = sell(laterDay, {saleLine("10000001", "14", "8"), saleLine("10000002", "64", "1")});
        QVERIFY(!paid.isEmpty() && !spent.isEmpty() && !later.isEmpty());
        // The payment puts 45 on the card and the first sale, 15 × 3 = 45, spends it. The second,
        // 14 × 8 + 64 = 176, is wholly unpaid, so the balance is -176 and 176 is open.
        QCOMPARE(figures(), QString("-176 owed, 176 open"));
        editSession().operatorRole = QStringLiteral("100001");
        // Both ways take the sale of 2024-03-05 and leave the later one: the period covers that
        // single day, and the later sale of the year-end case falls in 2025.
        QCOMPARE(closeTheYear ? YearEnd::closeYear(2024).error
                              : Cleanup::run(Cleanup::Mode::Period, QDate(2024, 3, 5), QDate(2024, 3, 5)).error,
                 QString());
        QCOMPARE(scalar("select count(*) from jxc_lsxsd where gl_djh=?", {spent}), QString("0"));
        QCOMPARE(figures(), QString("-176 owed, 176 open"));
        QCOMPARE(settlementAfreshDifferences(CustomerdeletionCustomer), QString());
        // Kept on the period's last day; no list of payments or top-ups shows it.
        QCOMPARE(scalar("select xf_rq||'/'||xf_je||'/'||xf_note from jxc_hyxf where xf_zt='营业信息结转'"), carried);
        // Builds the member payment list first and the top-up list second. Both must show the one
        // payment and nothing else; a carried row would appear in group_concat as a second entry.
        for (const bool topUps : {false, true}) {
            Params params;
            const QDate from(2024, 3, 1), to = listTo;
            const QString sql = topUps ? Members::MemberHistory::topUpSql(from, to, QString(), params)
                                       : WholesaleMemberQueries::paymentsSql({from, to, QString()}, params);
            QCOMPARE(scalar("select group_concat(xf_zt) from (" + sql + ")", params), QString("储值卡续费"));
        }

        // Taking the 45 back would put the balance at -221 with only 176 of open sales to account
        // for it, so the deletion is refused and the figures stay.
        const auto refused = customerdeletionRemove(paid);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.error, Ledger::DebtBeyondSalesMessage);
        QCOMPARE(figures(), QString("-176 owed, 176 open"));
        // Deleting the later sale gives back 176, its own amount, and the balance ends at 0; had
        // the cleaned sale's 45 come back as well, it would end at 45.
        QVERIFY(customerdeletionRemove(later).ok);
        QCOMPARE(figures(), QString("0 owed, 0 open"));
        QCOMPARE(settlementAfreshDifferences(CustomerdeletionCustomer), QString());
    }

    // Returns and vouchers are never held; a sale is held while a voucher
    // with money pays it, by its number or through an automatic
    // allocation, but not for a draw row left behind; a missing one is
    // reported; the reason is required and limited so the log row fits.
    void refusals()
    {
        const QString number = postSale("owing");
        // kf_je is 40, so this is a voucher with money, and it names the sale directly.
        dm().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_je,kh_sn,gl_djh) "
                     "values ('KF240315010001','2024-03-15','',0,40,'200001',?)",
                     {number});
        const auto all = m_probe->dumpAll();
        QCOMPARE(customerdeletionRemove(number).error, Deletion::PaidByVoucherMessage);
        QVERIFY(m_probe->dumpAll() == all);
        // The voucher no longer names the sale, but the allocation row of 40 added next still ties
        // them together, and that alone has to hold the sale.
        dm().execSql("update jxc_khfk set gl_djh=''");
        dm().execSql("insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values ('KF240315010001',?,40,1)", {number});
        QCOMPARE(Deletion::refusal(number), Deletion::PaidByVoucherMessage);
        // With kf_je 0 and kf_fkje -40 the same row becomes a draw. The allocation row is still
        // there, so it is the missing money that lets the sale go.
        dm().execSql("update jxc_khfk set kf_je=0,kf_fkje=-40,gl_djh=?", {number});
        QCOMPARE(Deletion::refusal(number), QString());
        QCOMPARE(Deletion::refusal("XT240315010001"), QString());
        QCOMPARE(Deletion::refusal("KF240315010001"), QString());

        // A reason of blanks alone counts as none.
        QCOMPARE(customerdeletionRemove(number, "  ").error, Deletion::ReasonRequiredMessage);
        for (const QString &n : {number, QStringLiteral("XT240315010001"), QStringLiteral("KF240315010001")}) {
            QVERIFY(Deletion::reasonLimit(n) > 0);
            // Prefix and reason share the 200 characters of a log note, so a longer prefix leaves
            // less room for the reason. The sale is then deleted with a reason of exactly the
            // limit, and the stored note has to be 200 long.
            QCOMPARE(Deletion::logPrefix(n).size() + Deletion::reasonLimit(n), 200);
            QVERIFY(!customerdeletionRemove(n, QString(Deletion::reasonLimit(n) + 1, QChar(u'错'))).ok);
        }
        QVERIFY(customerdeletionRemove(number, QString(Deletion::reasonLimit(number), QChar(u'错'))).ok);
        QCOMPARE(scalar("select length(log_note) from jxc_log order by id desc limit 1"), QString("200"));
        // The voucher table is empty because the sale's deletion took the leftover draw and its
        // allocation along; this is also why the KF number is reported as gone below.
        QCOMPARE(scalar("select count(*) from jxc_khfk"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_fkmx"), QString("0"));
        for (const QString &n : {number, QStringLiteral("XT240315010001"), QStringLiteral("KF240315010001")})
            QCOMPARE(customerdeletionRemove(n).error, Deletion::GoneMessage);
    }

    // A failure at any statement leaves the whole account set as it was.
    void failureAtEachStatement_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        // Each entry is table:event, a statement the deletion of the scenario's first document has
        // to run. Listing one it does not run makes the row fail, because the deletion would then
        // succeed where an error is expected.
        const QList<std::pair<const char *, QStringList>> cases{
            {"qk stored value",
             {"jxc_log:insert", "jxc_yhzh:update", "jxc_xjyh:delete", "jxc_kcsp:update", "jxc_goods:update",
              "jxc_tempspbd:insert", "jxc_tempyyfx:update", "jxc_kcjs:update", "jxc_hyxx:update", "jxc_lsxsd:delete",
              "jxc_lsxssp:delete", "jxc_goodslist:delete"}},
            {"sale with a leftover draw", {"jxc_fkmx:delete", "jxc_khfk:delete"}},
            {"count-card use", {"jxc_hycs:update", "jxc_hyxx:update", "jxc_lsxsd:delete"}},
            {"return picked yesterday",
             {"jxc_log:insert", "jxc_yhzh:update", "jxc_xjyh:delete", "jxc_kcsp:update", "jxc_goods:update",
              "jxc_tempspbd:insert", "jxc_tempyyfx:update", "jxc_kcjs:update", "jxc_hyxx:update",
              "jxc_xsthd:delete", "jxc_xsthsp:delete", "jxc_goodslist:delete"}},
            {"receipt, one sale",
             {"jxc_log:insert", "jxc_yhzh:update", "jxc_xjyh:delete", "jxc_lsxsd:update", "jxc_fkmx:delete",
              "jxc_khfk:delete", "jxc_khxx:update"}},
            {"member payment, one sale",
             {"jxc_log:insert", "jxc_yhzh:update", "jxc_xjyh:delete", "jxc_hyxx:update", "jxc_hyxf:delete",
              "jxc_fkmx:delete", "jxc_khfk:delete", "jxc_lsxsd:update"}},
        };
        for (const auto &[scenario, statements] : cases)
            for (const QString &st : statements) {
                const QStringList f = st.split(':');
                QTest::newRow(qPrintable(QString::fromLatin1(scenario) + ", " + st))
                    << QString::fromLatin1(scenario) << f[0] << f[1];
            }
    }
    // Breaks one statement of the deletion at a time and compares full dumps, log included, so
    // work done before the failing statement has to be undone as well.
    void failureAtEachStatement()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, table);
        QFETCH(QString, event);
        editSettings().points.amountPerPoint = Money::fromInt(10);
        // Just the first document is deleted; the others of the scenario stay and are part of the
        // state compared.
        const QString number = postScenario(scenario).constFirst();
        const auto before = m_probe->dumpAll();
        {
            // Lives only inside this block, since the same deletion has to succeed once it is
            // gone. Finding "boom" in the error shows that the planted failure stopped the
            // deletion and not an ordinary refusal.
            FailingStatement boom(dm(), table, event);
            const auto res = customerdeletionRemove(number);
            QVERIFY(!res.ok);
            QVERIFY2(res.error.contains("boom"), qPrintable(res.error));
        }
        QVERIFY(m_probe->dumpAll() == before);
        // Shows that the failed attempt left nothing behind that blocks a second one.
        QVERIFY(customerdeletionRemove(number).ok);
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QILAN_TEST_MAIN(TestCustomerDeletion)
#include "tst_customerdeletion.moc"
#include "core/datamodule.h"
