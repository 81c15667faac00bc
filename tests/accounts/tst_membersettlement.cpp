// What settled each of a wholesale member's sales, kept by record: the
// cases met in use (a payment taken back after a return put on the card, a
// payment and a top-up over a sale the card paid in part, a payment for one
// sale, a payment at a card type's factor), and walks of random postings and
// deletions over a member with six open sales, checked after every step and
// taken back to the start in a random order.
#include "probe.h"
#include "testmain.h"
#include "setdifferences.h"
#include "purchaseworld.h"
#include "faultinject.h"
#include "settlementafresh.h"
#include "olderset.h"

#include "accounts/customerdocumentdeletion.h"
#include "accounts/documentprint.h"
#include "accounts/partypayment.h"
#include "core/accountset.h"
#include "core/querymodel.h"
#include "core/schema.h"
#include "documents/spreadvoucher.h"
#include "core/membersettlement.h"
#include "ledger/daybook.h"
#include "ledger/memberbook_debt.h"
#include "ledger/opensales.h"
#include "members/storedvalue.h"
#include "members/transfers.h"
#include "system/cleanup.h"
#include "system/yearend.h"
#include "core/session.h"
#include "platform/clock.h"
#include "sales/saleposting.h"
#include "sales/salesquery.h"
#include "sales/salesreturnposting.h"

#include <QRandomGenerator>
#include <QSqlQuery>

#include <functional>

using namespace purchasefixture;

namespace {

const QString Member = QStringLiteral("100002");
const QString Donor = QStringLiteral("100003");
const QString Staff = QStringLiteral("100002");
const QDate SettleDay(2024, 3, 15);

Money yuan(qint64 v) { return Money::fromInt(v); }
QString settleText(const QString &sql, const Params &p = {}) { return Money::fromString(scalar(sql, p)).toString(); }

// The points settings the postings run under; none unless a case sets them.
Ledger::PointsSettings settlePoints;

Documents::PostingContext settleContext()
{
    Documents::PostingContext c = Documents::PostingContext::forOperator(QStringLiteral("admin"));
    c.points = settlePoints;
    return c;
}

// Points on every payment, the card's included, 10 a point, the remainder carried.
Ledger::PointsSettings pointsOnTheCard()
{
    Ledger::PointsSettings s;
    s.pointsOnStoredValue = true;
    s.amountPerPoint = Money::fromInt(10);
    s.carryRemainder = true;
    return s;
}

// A round trip leaves the log, the day's goods changes, the counts of
// documents, the notes that keep the trail of deleted payments, and new ids
// on the settlement rows a replay wrote again.
const QStringList SettleKept{"jxc_log",           "jxc_tempspbd",      "jxc_user.u_xspl",
                             "jxc_goods.g_xspl",  "jxc_lsxsd.ls_note", "jxc_hyjs.id"};

} // namespace

class TestMemberSettlement : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;
    std::unique_ptr<Probe> m_probe;
    QString m_kf1;

    QString sale(qint64 price, qint64 paid, const QDate &day = SettleDay)
    {
        Sales::Sale s;
        s.memberSn = Member;
        s.warehouseSn = QStringLiteral("100001");
        s.handlerSn = Staff;
        s.date = day;
        Sales::SaleLine l;
        l.goodsSn = QStringLiteral("10000002");
        l.price = l.amount = l.fullAmount = yuan(price);
        l.quantity = Money::fromInt(1);
        s.lines = {l};
        s.paid = yuan(paid);
        s.accountName = QStringLiteral("现金");
        s.operatorName = QStringLiteral("admin");
        const auto res = Sales::postSale(s, settleContext());
        if (!res.ok)
            qWarning() << "sale" << res.error;
        return res.ok ? res.number : QString();
    }
    // The member's payment of `amount` in cash, for `forSale` (empty: on the account).
    static PartyPayment::Request paymentRequest(qint64 amount, const QString &forSale, const QDate &day)
    {
        PartyPayment::Request r;
        r.partySn = Member;
        r.documentNo = forSale;
        r.amount = yuan(amount);
        r.method = r.accountName = QStringLiteral("现金");
        r.handlerSn = Staff;
        r.date = day;
        return r;
    }
    QString pay(qint64 amount, const QString &forSale = QString(), bool atFactor = false, const QDate &day = SettleDay,
                const QString &settleMode = QStringLiteral("qk"))
    {
        PartyPayment::Request r = paymentRequest(amount, forSale, day);
        r.cardFactor = atFactor;
        r.settleMode = settleMode;
        const auto res = PartyPayment::post(PartyPayment::Party::Member, r, settleContext());
        if (!res.ok)
            qWarning() << "payment" << res.error;
        return res.ok ? res.number : QString();
    }
    bool topUp(qint64 amount)
    {
        const auto res = Members::StoredValue::topUp({Member, yuan(amount), yuan(amount), QString(),
                                                      Members::MemberPayment::exact(yuan(amount))},
                                                     settleContext(), Members::TopUpPoints());
        if (!res.ok)
            qWarning() << "top-up" << res.error;
        return res.ok;
    }
    bool transferIn(qint64 amount)
    {
        const auto res = Members::Transfers::transfer({Donor, Member, QStringLiteral("8002"), yuan(amount)}, settleContext());
        if (!res.ok)
            qWarning() << "transfer" << res.error;
        return res.ok;
    }
    // A return of one line put wholly on the card.
    QString returnOntoCard(qint64 amount, const QDate &day = SettleDay)
    {
        Sales::SalesReturn r;
        r.memberSn = Member;
        r.warehouseSn = QStringLiteral("100001");
        r.handlerSn = Staff;
        r.date = day;
        Sales::ReturnLine l;
        l.goodsSn = QStringLiteral("10000002");
        l.price = l.amount = l.fullAmount = yuan(amount);
        l.quantity = Money::fromInt(1);
        r.lines = {l};
        r.accountName = QStringLiteral("现金");
        r.operatorName = QStringLiteral("admin");
        const auto res = Sales::postSalesReturn(r, settleContext());
        if (!res.ok)
            qWarning() << "return" << res.error;
        return res.ok ? res.number : QString();
    }
    bool remove(const QString &number)
    {
        const auto res = CustomerDocumentDeletion::deleteDocument(number, QStringLiteral("录错了"), settleContext());
        if (!res.ok)
            qWarning() << "deletion" << number << res.error;
        return res.ok;
    }

    // 实收/储值卡/欠款 of a sale as 销售单据查询 lists it.
    QString parts(const QString &number)
    {
        Sales::SalesQuery::Filter f;
        f.from = QDate(2024, 1, 1);
        f.to = QDate(2024, 12, 31);
        f.key = number;
        const auto st = Sales::SalesQuery::documents(f);
        const QueryResult listed = dm().read(st.sql, st.params);
        if (listed.rowCount() != 1)
            return QStringLiteral("not listed");
        auto at = [&](const char *c) { return Money::fromVariant(listed.value(0, listed.indexOf(c))).toString(); };
        return QStringList{at("ls_sfje"), at("czkje"), at("wfje")}.join('/');
    }
    QString balance() { return settleText("select hy_zhje from jxc_hyxx where hy_sn=?", {Member}); }

    // "" when `post`, made to fail at its first `event` on `table`, says it
    // failed and leaves the account set as it was.
    QString failsLeavingNothing(const char *table, const char *event, const std::function<bool()> &post)
    {
        const auto before = m_probe->dumpAll();
        bool posted = false;
        {
            FailingStatement boom(dm(), QString::fromLatin1(table), QString::fromLatin1(event));
            posted = post();
        }
        const QString where = QStringLiteral("%1 %2").arg(QString::fromLatin1(event), QString::fromLatin1(table));
        if (posted)
            return where + QStringLiteral(": went through");
        const QString diff = differences(before, m_probe->dumpAll());
        return diff.isEmpty() ? QString() : where + QStringLiteral(": ") + diff;
    }

    // What must hold after every step, "" when it does: on every sale of the
    // member, 实收 is the money taken with it and the allocation rows of the
    // payments that stand, and money + card + open = 应收; the open amounts
    // sum to what the balance is below zero; each payment's allocation rows
    // hold no more than its money.
    QString brokenRule()
    {
        QStringList broken;
        const QString open = settleText("select coalesce(sum(ls_yfje-ls_sfje),0) from jxc_lsxsd where hy_sn=?", {Member});
        const Money owed = Money::fromString(balance()).isNegative() ? -Money::fromString(balance()) : Money();
        if (open != owed.toString())
            broken << QStringLiteral("open %1, balance %2").arg(open, balance());
        Sales::SalesQuery::Filter f;
        f.from = QDate(2024, 1, 1);
        f.to = QDate(2024, 12, 31);
        const auto st = Sales::SalesQuery::documents(f);
        const QueryResult listed = dm().read(st.sql, st.params);
        for (int r = 0; r < listed.rowCount(); ++r) {
            auto at = [&](const char *c) { return Money::fromVariant(listed.value(r, listed.indexOf(c))); };
            const QString number = listed.value(r, listed.indexOf("gl_djh")).toString();
            if (listed.value(r, listed.indexOf("hy_sn")).toString() != Member)
                continue;
            const Money money = Money::fromString(
                scalar("select coalesce(pos_xj,0)+coalesce((select sum(f.fk_je) from jxc_fkmx f join jxc_khfk k on "
                       "k.kf_sn=f.fk_sn where f.gl_djh=a.gl_djh and f.fk_lx<>0),0) from jxc_lsxsd a where gl_djh=?",
                       {number}));
            if (at("ls_sfje") != money)
                broken << QStringLiteral("%1 实收 %2, money %3").arg(number, at("ls_sfje").toString(), money.toString());
            if (at("ls_sfje") + at("czkje") + at("wfje") != at("ls_yfje"))
                broken << QStringLiteral("%1 parts %2").arg(number, parts(number));
        }
        // The rows, the sales' parts and the allocation rows the postings
        // left are those the rule gives run afresh over the documents that
        // stand.
        broken << afreshDifferences(Member);
        // Carrying, the points and what is carried are those of all the
        // amounts the standing documents counted, in whatever order (the
        // points before each document's multiple).
        if (settlePoints.carryRemainder && settlePoints.amountPerPoint > Money()) {
            const Money counted = Money::fromString(
                scalar("select coalesce(sum(jf_je),0) from jxc_djjf where hy_sn=?", {Member}));
            const Money held = Money::fromString(
                scalar("select (hy_jf-(select coalesce(sum(jf_jf-jf_jf/coalesce(nullif(jf_bs,0),1)),0) from jxc_djjf "
                       "where hy_sn=?))*?+hy_ye from jxc_hyxx where hy_sn=?",
                       {Member, settlePoints.amountPerPoint.toVariant(), Member}));
            if (held != counted)
                broken << QStringLiteral("points hold %1, the documents counted %2").arg(held.toString(), counted.toString());
        }
        broken.removeAll(QString());
        QSqlQuery q = dm().openSelect("select k.kf_sn,k.kf_je,(select coalesce(sum(f.fk_je),0) from jxc_fkmx f where "
                                      "f.fk_sn=k.kf_sn and f.fk_lx<>0) from jxc_khfk k where k.hy_sn=?",
                                      {Member});
        while (q.next())
            if (Money::fromVariant(q.value(2)) > Money::fromVariant(q.value(1)))
                broken << QStringLiteral("%1 allocated %2 of %3")
                              .arg(q.value(0).toString(), Money::fromVariant(q.value(2)).toString(),
                                   Money::fromVariant(q.value(1)).toString());
        return broken.join("; ");
    }

    // What the stored rows, the sales' parts and the payments' allocation
    // rows of `member` differ in from the rule run afresh over its documents.
    static QString afreshDifferences(const QString &member) { return settlementAfreshDifferences(member); }

private slots:
    void init()
    {
        settlePoints = Ledger::PointsSettings();
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        purchasefixture::seed();
        Clock::freezeAt(QDateTime(SettleDay, QTime(10, 0)));
        dm().execSql("update jxc_user set u_xs=1 where u_sn=?", {Staff});
        // Kind 1: every ￥100 spent puts ￥2 on the card.
        dm().execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100009','返现',1,1,100,2)");
        dm().execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100010','存款优惠',0,1.1,0,0)");
        dm().execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100011','返现五',1,1,100,5)");
        for (const auto &[sn, bh, name, stored] :
             {std::tuple{Member, "8002", "李推荐", 0}, std::tuple{Donor, "8003", "转出丙", 1000000}})
            dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj,"
                         "hy_qx,hy_cs,hy_status) values (?,'',?,?,'100001','100009',0,?,0,0,0,0,0,1)",
                         {sn, bh, name, stored});
        dm().execSql("update jxc_yhzh set yh_zje=0 where yh_name='现金'");
        m_probe = std::make_unique<Probe>(m_set->dbPath());
    }
    void cleanup()
    {
        m_probe.reset();
        Clock::setSource({});
        m_set.reset();
    }

    // A payment taken back after a return put on the card: the older sale
    // it paid reopens by its money and the return's card value settles it;
    // the deletion's note goes on the sale the payment paid.
    void paymentTakenBackAfterAReturn()
    {
        dm().execSql("update jxc_hyxx set hh_sn='100001' where hy_sn=?", {Member});
        const QString xs1 = sale(176, 0);
        QVERIFY(!pay(100, xs1).isEmpty());
        const QString xs7 = sale(88, 0);
        const QString kf2 = pay(76);
        QCOMPARE(parts(xs1), QStringLiteral("176/0/0"));
        QVERIFY(!returnOntoCard(84).isEmpty());
        QCOMPARE(parts(xs7), QStringLiteral("0/84/4"));
        QVERIFY(remove(kf2));
        QCOMPARE(parts(xs1), QStringLiteral("100/76/0"));
        QCOMPARE(parts(xs7), QStringLiteral("0/8/80"));
        QVERIFY(scalar("select ls_note from jxc_lsxsd where gl_djh=?", {xs1}).endsWith(QStringLiteral("删除付款单共计76元")));
        QVERIFY(!scalar("select ls_note from jxc_lsxsd where gl_djh=?", {xs7}).contains(QStringLiteral("删除")));
        QCOMPARE(brokenRule(), QString());
    }

    // A payment then a top-up over a sale the card paid in part: taking the
    // payment back leaves the sale paid by the card alone, the card holding
    // what it held.
    void paymentTakenBackAfterATopUp()
    {
        dm().execSql("update jxc_hyxx set hy_zhje=20,hh_sn='100001' where hy_sn=?", {Member});
        const QString xs = sale(200, 0);
        QCOMPARE(parts(xs), QStringLiteral("0/20/180"));
        const QString kf = pay(100);
        QCOMPARE(parts(xs), QStringLiteral("100/20/80"));
        QVERIFY(topUp(200));
        QCOMPARE(parts(xs), QStringLiteral("100/100/0"));
        QCOMPARE(balance(), QStringLiteral("120"));
        QVERIFY(remove(kf));
        QCOMPARE(parts(xs), QStringLiteral("0/200/0"));
        QCOMPARE(balance(), QStringLiteral("20"));
        QCOMPARE(brokenRule(), QString());
    }

    // A payment and a return onto the card taken back in turn leave the
    // sales as the top-up before them left them.
    void backWhereItStarted()
    {
        dm().execSql("update jxc_hyxx set hh_sn='100001' where hy_sn=?", {Member});
        const QString xs1 = sale(176, 0);
        QVERIFY(!pay(100, xs1).isEmpty());
        const QString xs7 = sale(88, 0);
        QVERIFY(topUp(10));
        QCOMPARE(parts(xs1), QStringLiteral("100/10/66"));
        const auto before = m_probe->dumpAll(SettleKept);
        const QString kf = pay(66);
        const QString xt = returnOntoCard(84);
        QVERIFY(!xt.isEmpty());
        QVERIFY(remove(kf));
        QVERIFY(remove(xt));
        QCOMPARE(parts(xs1), QStringLiteral("100/10/66"));
        QCOMPARE(parts(xs7), QStringLiteral("0/0/88"));
        const QString diff = differences(before, m_probe->dumpAll(SettleKept));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // A payment that writes the rest off: its money pays the debt no sale
    // carries first, and what it let go settles the rest of that debt, then
    // the oldest sale (its payable falls, its discount grows); with no sale
    // open it writes off the debt alone.
    void writeOffAfterTheDebt_data()
    {
        QTest::addColumn<bool>("withSale");
        QTest::newRow("a sale open beside the debt") << true;
        QTest::newRow("the debt alone") << false;
    }
    void writeOffAfterTheDebt()
    {
        QFETCH(bool, withSale);
        dm().execSql("update jxc_hyxx set hy_zhje=-100,hh_sn='100001' where hy_sn=?", {Member});
        const QString xs = withSale ? sale(100, 0) : QString();
        const Money profitBefore = Money::fromString(scalar("select coalesce(sum(yy_xslr),0) from jxc_tempyyfx"));
        const QString kf = pay(50, QString(), false, SettleDay, QStringLiteral("yh"));
        QVERIFY(!kf.isEmpty());
        QCOMPARE(balance(), QStringLiteral("0"));
        QCOMPARE(row("select kf_je,kf_fkje from jxc_khfk where kf_sn=?", {kf}), QStringLiteral("50/50"));
        // Its write-off rows: what it took off the sale, and the rest of what it let go.
        QCOMPARE(row("select group_concat(x,' ') from (select coalesce(gl_djh,'')||':'||cast(fk_je as int) as x from "
                     "jxc_fkmx where fk_sn=? and fk_lx=0 order by id)",
                     {kf}),
                 withSale ? xs + QStringLiteral(":100 :50") : QStringLiteral(":50"));
        if (withSale) {
            QCOMPARE(row("select ls_yfje,ls_yhje from jxc_lsxsd where gl_djh=?", {xs}), QStringLiteral("0/100"));
            QCOMPARE(parts(xs), QStringLiteral("0/0/0"));
        }
        // The day's profit falls by what was let go.
        const Money profit = Money::fromString(scalar("select coalesce(sum(yy_xslr),0) from jxc_tempyyfx"));
        QCOMPARE((profit - profitBefore).toString(), withSale ? QStringLiteral("-150") : QStringLiteral("-50"));
        QCOMPARE(brokenRule(), QString());
    }

    // The window offers to write off what the rule would place at the
    // payment's place: less than the difference when the payment is dated
    // before a sale holding part of the debt, nothing when before them all;
    // the save then writes off exactly that.
    void writeOffOfferedAsPlaced_data()
    {
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<QString>("offered"); // "" when not offered
        QTest::addColumn<QString>("balanceAfter");
        QTest::newRow("dated on the day") << 0 << "27" << "0";
        QTest::newRow("between the sales") << 1 << "20" << "-7";
        QTest::newRow("before both sales") << 5 << "" << "-27";
    }
    void writeOffOfferedAsPlaced()
    {
        QFETCH(int, daysBack);
        QFETCH(QString, offered);
        QFETCH(QString, balanceAfter);
        dm().execSql("update jxc_hyxx set hy_zhje=0,hh_sn='100001' where hy_sn=?", {Member});
        QVERIFY(!sale(90, 0, SettleDay.addDays(-3)).isEmpty());
        QVERIFY(!sale(7, 0).isEmpty());
        const PartyPayment::Request r = paymentRequest(70, QString(), SettleDay.addDays(-daysBack));
        const PartyPayment::Preview v = PartyPayment::preview(PartyPayment::Party::Member, r);
        QCOMPARE(v.difference().toString(), QStringLiteral("27"));
        QCOMPARE(v.choices.contains(QStringLiteral("yh")), !offered.isEmpty());
        QCOMPARE(v.writeOff.value_or(v.difference()).toString(), offered.isEmpty() ? QStringLiteral("0") : offered);
        const QString kf = pay(70, QString(), false, r.date, offered.isEmpty() ? QStringLiteral("qk") : QStringLiteral("yh"));
        QVERIFY(!kf.isEmpty());
        QCOMPARE(balance(), balanceAfter);
        QCOMPARE(Money::fromString(scalar("select coalesce(sum(fk_je),0) from jxc_fkmx where fk_sn=? and fk_lx=0", {kf}))
                     .toString(),
                 offered.isEmpty() ? QStringLiteral("0") : offered);
        QCOMPARE(brokenRule(), QString());
    }

    // A payment taken for one sale writes off that sale's rest and no other
    // sale's: dated before that sale, it finds nothing of it owed at its
    // place, so the write-off is not offered, though an older sale is open
    // there (the money still goes to the oldest).
    void writeOffForOneSaleStaysOnIt_data()
    {
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<QString>("offered"); // "" when not offered
        QTest::addColumn<QString>("older");   // the older sale's 应收, 实收/储值卡/欠款 after the save
        QTest::addColumn<QString>("balanceAfter");
        QTest::newRow("on the sale's day") << 0 << "50" << "90 0/0/90" << "-90";
        QTest::newRow("before the sale") << 1 << "" << "90 10/0/80" << "-140";
    }
    void writeOffForOneSaleStaysOnIt()
    {
        QFETCH(int, daysBack);
        QFETCH(QString, offered);
        QFETCH(QString, older);
        QFETCH(QString, balanceAfter);
        dm().execSql("update jxc_hyxx set hy_zhje=0,hh_sn='100001' where hy_sn=?", {Member});
        const QString xsOlder = sale(90, 0, SettleDay.addDays(-3));
        const QString xs = sale(60, 0);
        const PartyPayment::Request r = paymentRequest(10, xs, SettleDay.addDays(-daysBack));
        const PartyPayment::Preview v = PartyPayment::preview(PartyPayment::Party::Member, r);
        QCOMPARE(v.choices.contains(QStringLiteral("yh")), !offered.isEmpty());
        const QString kf = pay(10, xs, false, r.date, offered.isEmpty() ? QStringLiteral("qk") : QStringLiteral("yh"));
        QVERIFY(!kf.isEmpty());
        QCOMPARE(settleText("select ls_yfje from jxc_lsxsd where gl_djh=?", {xsOlder}) + ' ' + parts(xsOlder), older);
        QCOMPARE(balance(), balanceAfter);
        QCOMPARE(Money::fromString(scalar("select coalesce(sum(fk_je),0) from jxc_fkmx where fk_sn=? and fk_lx=0", {kf}))
                     .toString(),
                 offered.isEmpty() ? QStringLiteral("0") : offered);
        QCOMPARE(brokenRule(), QString());
    }

    // A payment whose card value a transfer spent since cannot be taken back:
    // the member would owe what no sale carries. The operator is told what to
    // delete first, and nothing moves.
    void paymentSpentSinceIsKept()
    {
        dm().execSql("update jxc_hyxx set hy_zhje=0 where hy_sn=?", {Member});
        const QString kf = pay(100);
        QVERIFY(!kf.isEmpty());
        const auto moved =
            Members::Transfers::transfer({Member, Donor, QStringLiteral("8003"), yuan(80)}, settleContext());
        QVERIFY2(moved.ok, qPrintable(moved.error));
        QCOMPARE(balance(), QStringLiteral("20"));
        const auto res = CustomerDocumentDeletion::deleteDocument(kf, QStringLiteral("录错了"), settleContext());
        QVERIFY(!res.ok);
        QCOMPARE(res.error, Ledger::DebtBeyondSalesMessage);
        QCOMPARE(balance(), QStringLiteral("20"));
        QCOMPARE(row("select kf_je,kf_fkje from jxc_khfk where kf_sn=?", {kf}), QStringLiteral("100/100"));
        QCOMPARE(brokenRule(), QString());
    }

    // A debt no sale carries that was there before (a clean-up kept the
    // balance of the sales it deleted) may come back when a payment that
    // paid part of it, or a sale after it, is deleted; card value spent
    // since still keeps the payment (above).
    void debtBeyondSalesBeforeComesBack()
    {
        dm().execSql("update jxc_hyxx set hy_zhje=-76 where hy_sn=?", {Member});
        const QString kf = pay(20);
        QVERIFY(!kf.isEmpty());
        QCOMPARE(balance(), QStringLiteral("-56"));
        QVERIFY(remove(kf));
        QCOMPARE(balance(), QStringLiteral("-76"));
        const QString xs = sale(100, 0);
        QCOMPARE(balance(), QStringLiteral("-176"));
        QVERIFY(remove(xs));
        QCOMPARE(balance(), QStringLiteral("-76"));
        QCOMPARE(afreshDifferences(Member), QString());
        // Paying it and then more onto the card, which a transfer spends:
        // the payment stays.
        const QString kf2 = pay(100);
        QCOMPARE(balance(), QStringLiteral("24"));
        const auto moved =
            Members::Transfers::transfer({Member, Donor, QStringLiteral("8003"), yuan(24)}, settleContext());
        QVERIFY2(moved.ok, qPrintable(moved.error));
        const auto res = CustomerDocumentDeletion::deleteDocument(kf2, QStringLiteral("录错了"), settleContext());
        QCOMPARE(res.error, Ledger::DebtBeyondSalesMessage);
        QCOMPARE(balance(), QStringLiteral("0"));
        QCOMPARE(afreshDifferences(Member), QString());
    }

    // A period deleted (删除指定时间的营业信息) keeps the member's balance
    // and the deleted vouchers' allocation rows; what settled the member's
    // sales follows the documents that stand: no settlement row names a
    // document gone, a new payment of that day takes a number nothing names,
    // and its deletion gives back its own figures alone. A year closed alike.
    void documentsDeletedByTheMaintenance()
    {
        editSession().operatorRole = QStringLiteral("100001");
        const QDate before = SettleDay.addDays(-1);
        // Entered the day before, as dated.
        Clock::freezeAt(QDateTime(before, QTime(10, 0)));
        const QString xs1 = sale(176, 0, before);
        const QString kf1 = pay(100, QString(), false, before);
        Clock::freezeAt(QDateTime(SettleDay, QTime(10, 0)));
        const QString xs2 = sale(100, 0);
        QVERIFY(!xs1.isEmpty() && !kf1.isEmpty() && !xs2.isEmpty());
        QCOMPARE(balance(), QStringLiteral("-176"));
        QCOMPARE(Cleanup::run(Cleanup::Mode::Period, before.addDays(-30), before).error, QString());
        QCOMPARE(scalar("select count(*) from jxc_lsxsd where gl_djh=?", {xs1})
                     + scalar("select count(*) from jxc_khfk where kf_sn=?", {kf1}),
                 QStringLiteral("00"));
        QCOMPARE(balance(), QStringLiteral("-176"));
        QCOMPARE(scalar("select count(*) from jxc_hyjs where js_djh in (?,?) or gl_djh in (?,?)", {xs1, kf1, xs1, kf1}),
                 QStringLiteral("0"));
        QCOMPARE(parts(xs2), QStringLiteral("0/0/100"));
        QCOMPARE(afreshDifferences(Member), QString());
        const QString kf2 = pay(20, QString(), false, before);
        QVERIFY(!kf2.isEmpty());
        QVERIFY(kf2 != kf1);
        QCOMPARE(balance(), QStringLiteral("-156"));
        QVERIFY(remove(kf2));
        QCOMPARE(balance(), QStringLiteral("-176"));
        QCOMPARE(afreshDifferences(Member), QString());
        QCOMPARE(YearEnd::closeYear(SettleDay.year()).error, QString());
        QCOMPARE(scalar("select count(*) from jxc_hyjs where gl_djh=? or js_djh=?", {xs2, xs2}), QStringLiteral("0"));
        QCOMPARE(balance(), QStringLiteral("-176"));
        const QString kf3 = pay(30);
        QVERIFY(!kf3.isEmpty());
        QCOMPARE(balance(), QStringLiteral("-146"));
        QVERIFY(remove(kf3));
        QCOMPARE(balance(), QStringLiteral("-176"));
        QCOMPARE(afreshDifferences(Member), QString());
    }

    // A period's deletion that runs to today or later, and the closing of
    // this year, keep what they took from the member at today's end, not
    // after the days still to come: a sale on credit posted afterwards
    // stays open, as it would have before, and takes no card value that the
    // deleted sale had spent.
    void documentsDeletedUpToToday_data()
    {
        QTest::addColumn<bool>("closeTheYear");
        QTest::addColumn<QString>("carried"); // the carried row's day
        QTest::newRow("period deleted") << false << "2024-03-15";
        QTest::newRow("year closed") << true << "2024-03-15";
    }
    void documentsDeletedUpToToday()
    {
        QFETCH(bool, closeTheYear);
        QFETCH(QString, carried);
        editSession().operatorRole = QStringLiteral("100001");
        dm().execSql("update jxc_hyxx set hy_zhje=0 where hy_sn=?", {Member});
        QVERIFY(!sale(176, 0, SettleDay.addDays(-2)).isEmpty());
        QVERIFY(topUp(100));
        QCOMPARE(balance(), QStringLiteral("-76"));
        QCOMPARE(closeTheYear ? YearEnd::closeYear(SettleDay.year()).error
                              : Cleanup::run(Cleanup::Mode::Period, SettleDay.addDays(-30), SettleDay.addDays(10)).error,
                 QString());
        QCOMPARE(scalar("select substr(xf_rq,1,10) from jxc_hyxf where hy_sn=? and xf_zt=?",
                        {Member, Settlement::CarriedKind}),
                 carried);
        const QString xs = sale(50, 0);
        QVERIFY(!xs.isEmpty());
        QCOMPARE(parts(xs), QStringLiteral("0/0/50"));
        QCOMPARE(balance(), QStringLiteral("-126"));
        QCOMPARE(afreshDifferences(Member), QString());
    }

    // A period deleted wholly ahead of today keeps what it took at its own
    // first day, after the documents dated between today and then: a
    // payment posted today still puts its money on the card that a later
    // kept sale takes, as before the deletion.
    void documentsDeletedAheadOfToday()
    {
        editSession().operatorRole = QStringLiteral("100001");
        dm().execSql("update jxc_hyxx set hy_zhje=0 where hy_sn=?", {Member});
        const QString kept = sale(50, 0, SettleDay.addDays(2));
        QVERIFY(!kept.isEmpty() && !sale(100, 0, SettleDay.addDays(7)).isEmpty());
        QCOMPARE(Cleanup::run(Cleanup::Mode::Period, SettleDay.addDays(5), SettleDay.addDays(10)).error, QString());
        QCOMPARE(scalar("select substr(xf_rq,1,10) from jxc_hyxf where hy_sn=? and xf_zt=?",
                        {Member, Settlement::CarriedKind}),
                 QStringLiteral("2024-03-20"));
        QVERIFY(!pay(30).isEmpty());
        QCOMPARE(parts(kept), QStringLiteral("0/30/20"));
        QCOMPARE(balance(), QStringLiteral("-120"));
        QCOMPARE(afreshDifferences(Member), QString());
    }

    // A payment dated before the sale that holds the debt finds nothing owed
    // at its place: its money goes onto the card, which the sale then takes,
    // and nothing is written off, so neither its voucher nor the day's profit
    // says so; its deletion gives every figure back.
    void writeOffDatedBeforeTheDebt()
    {
        dm().execSql("update jxc_hyxx set hy_zhje=0,hh_sn='100001' where hy_sn=?", {Member});
        const QString xs = sale(100, 0);
        QCOMPARE(balance(), QStringLiteral("-100"));
        const Money profitBefore = Money::fromString(scalar("select coalesce(sum(yy_xslr),0) from jxc_tempyyfx"));
        const QString kf = pay(70, QString(), false, SettleDay.addDays(-1), QStringLiteral("yh"));
        QVERIFY(!kf.isEmpty());
        QCOMPARE(balance(), QStringLiteral("-30"));
        QCOMPARE(parts(xs), QStringLiteral("0/70/30"));
        QCOMPARE(row("select kf_je,kf_fkje from jxc_khfk where kf_sn=?", {kf}), QStringLiteral("70/70"));
        QCOMPARE(scalar("select count(*) from jxc_fkmx where fk_sn=? and fk_lx=0", {kf}), QStringLiteral("0"));
        QCOMPARE(row("select ls_yfje,ls_yhje from jxc_lsxsd where gl_djh=?", {xs}), QStringLiteral("100/0"));
        const Money profit = Money::fromString(scalar("select coalesce(sum(yy_xslr),0) from jxc_tempyyfx"));
        QCOMPARE((profit - profitBefore).toString(), QStringLiteral("0"));
        QCOMPARE(brokenRule(), QString());
        QVERIFY(remove(kf));
        QCOMPARE(balance(), QStringLiteral("-100"));
        QCOMPARE(parts(xs), QStringLiteral("0/0/100"));
        QCOMPARE(Money::fromString(scalar("select coalesce(sum(yy_xslr),0) from jxc_tempyyfx")).toString(),
                 profitBefore.toString());
        QCOMPARE(brokenRule(), QString());
    }

    // A write-off placed at its payment's place: a return dated before the
    // payment and posted after it leaves less owed there, so less is written
    // off (the rest let go, not put on the card); deleting the payment then
    // leaves the sales as the documents that stand settle them.
    void writeOffReplacedByAnEarlierReturn()
    {
        dm().execSql("update jxc_hyxx set hy_zhje=20,hh_sn='100001' where hy_sn=?", {Member});
        const QString xs0126 = sale(200, 0, QDate(2024, 1, 26));
        const QString kf = pay(50, QString(), false, QDate(2024, 3, 27), QStringLiteral("yh"));
        QVERIFY(!kf.isEmpty());
        QCOMPARE(parts(xs0126), QStringLiteral("50/20/0"));
        QCOMPARE(row("select ls_yfje,ls_yhje from jxc_lsxsd where gl_djh=?", {xs0126}), QStringLiteral("70/130"));
        QVERIFY(!returnOntoCard(100, QDate(2024, 2, 21)).isEmpty());
        QCOMPARE(parts(xs0126), QStringLiteral("50/120/0"));
        QCOMPARE(row("select ls_yfje,ls_yhje from jxc_lsxsd where gl_djh=?", {xs0126}), QStringLiteral("170/30"));
        QCOMPARE(balance(), QStringLiteral("0"));
        const QString xs0530 = sale(200, 0, QDate(2024, 5, 30));
        QCOMPARE(brokenRule(), QString());
        QVERIFY(remove(kf));
        QCOMPARE(parts(xs0126), QStringLiteral("0/120/80"));
        QCOMPARE(parts(xs0530), QStringLiteral("0/0/200"));
        QCOMPARE(row("select ls_yfje,ls_yhje from jxc_lsxsd where gl_djh=?", {xs0126}), QStringLiteral("200/0"));
        QCOMPARE(balance(), QStringLiteral("-280"));
        QCOMPARE(brokenRule(), QString());
    }

    // A write-off is what the rule places at its payment's place, kept once:
    // a document dated before the payment (a return put on the card, a
    // cash-back sale) posted after it leaves less owed there, and the
    // voucher's write-off rows and the payment day's profit read what is
    // written off then, as when that document is posted first; with two
    // write-offs each follows. Deleting the payment gives it all back.
    void writeOffFollowsAnEarlierDocument_data()
    {
        QTest::addColumn<QString>("earlier"); // what is dated before the payment
        QTest::addColumn<bool>("postedFirst");
        QTest::addColumn<QString>("expected"); // the first sale: 应收/优惠, 实收/储值卡/欠款; write-off rows; profit
        const QString onReturn = QStringLiteral("134/66 50/84/0 xs1:66 -66");
        const QString onCashBack = QStringLiteral("54/146 50/4/0 xs1:146 -146");
        for (const bool first : {true, false}) {
            const char *order = first ? "posted first" : "posted after the payment";
            QTest::addRow("return %s", order) << "return" << first << onReturn;
            QTest::addRow("cash-back sale %s", order) << "cash-back" << first << onCashBack;
            QTest::addRow("return %s, two write-offs", order) << "two" << first << onReturn;
        }
    }
    void writeOffFollowsAnEarlierDocument()
    {
        QFETCH(QString, earlier);
        QFETCH(bool, postedFirst);
        QFETCH(QString, expected);
        // Every ￥100 of a cash-back sale puts ￥2 on the card.
        dm().execSql("update jxc_hyxx set hy_zhje=0,hh_sn=? where hy_sn=?",
                     {earlier == QLatin1String("cash-back") ? "100009" : "100001", Member});
        const QDate day = SettleDay.addDays(-8);
        const QString xs1 = sale(200, 0, SettleDay.addDays(-10));
        QVERIFY(!xs1.isEmpty());
        const auto postEarlier = [&] {
            return earlier == QLatin1String("cash-back") ? sale(200, 200, SettleDay.addDays(-9))
                                                         : returnOntoCard(84, SettleDay.addDays(-9));
        };
        if (postedFirst)
            QVERIFY(!postEarlier().isEmpty());
        const QString kf = pay(50, QString(), false, day, QStringLiteral("yh"));
        QVERIFY(!kf.isEmpty());
        QString kf2, xs2;
        if (earlier == QLatin1String("two")) {
            xs2 = sale(100, 0, SettleDay.addDays(-6));
            kf2 = pay(40, QString(), false, SettleDay.addDays(-4), QStringLiteral("yh"));
            QVERIFY(!kf2.isEmpty());
        }
        if (!postedFirst)
            QVERIFY(!postEarlier().isEmpty());
        const auto profitOf = [](const QDate &d) {
            return settleText("select coalesce(sum(yy_xslr),0) from jxc_tempyyfx where yy_rq=?", {d.toString(Qt::ISODate)});
        };
        const auto writeOffRows = [](const QString &voucher) {
            return row("select group_concat(x,' ') from (select coalesce(gl_djh,'')||':'||cast(fk_je as int) as x "
                       "from jxc_fkmx where fk_sn=? and fk_lx=0 and fk_je<>0 order by id)",
                       {voucher});
        };
        QCOMPARE(QStringList({row("select ls_yfje,ls_yhje from jxc_lsxsd where gl_djh=?", {xs1}), parts(xs1),
                              writeOffRows(kf), profitOf(day)})
                     .join(' '),
                 QString(expected).replace(QStringLiteral("xs1"), xs1));
        if (!kf2.isEmpty()) {
            QCOMPARE(writeOffRows(kf2), xs2 + QStringLiteral(":60"));
            QCOMPARE(profitOf(SettleDay.addDays(-4)), QStringLiteral("-60"));
        }
        QCOMPARE(balance(), QStringLiteral("0"));
        QCOMPARE(brokenRule(), QString());
        // Deleting the payment gives back what it wrote off, and no more.
        QVERIFY(remove(kf));
        QCOMPARE(profitOf(day), QStringLiteral("0"));
        // (The second payment then settles the oldest sale.)
        QCOMPARE(row("select ls_yfje,ls_yhje from jxc_lsxsd where gl_djh=?", {xs1}),
                 kf2.isEmpty() ? QStringLiteral("200/0") : QStringLiteral("140/60"));
        QCOMPARE(brokenRule(), QString());
    }

    // A write-off an earlier build saved (its rows on the sales, no
    // settlement rows of its own) reads as it stands: it stays on its sale
    // while a document before it comes and goes, and its deletion gives the
    // payable and the balance back.
    void writeOffOfAnEarlierBuildStays()
    {
        dm().execSql("update jxc_hyxx set hh_sn='100001' where hy_sn=?", {Member});
        const QString xs = sale(200, 0);
        const QString kf = pay(50, xs, false, SettleDay, QStringLiteral("yh"));
        QVERIFY(!kf.isEmpty());
        dm().execSql("delete from jxc_hyjs where js_lx=4");
        QCOMPARE(brokenRule(), QString());
        const QString xt = returnOntoCard(30, SettleDay.addDays(-1));
        QVERIFY(!xt.isEmpty());
        QCOMPARE(row("select ls_yfje,ls_yhje from jxc_lsxsd where gl_djh=?", {xs}), QStringLiteral("50/150"));
        QCOMPARE(parts(xs), QStringLiteral("20/30/0"));
        QCOMPARE(balance(), QStringLiteral("30"));
        QCOMPARE(brokenRule(), QString());
        QVERIFY(remove(xt));
        QVERIFY(remove(kf));
        QCOMPARE(row("select ls_yfje,ls_yhje from jxc_lsxsd where gl_djh=?", {xs}), QStringLiteral("200/0"));
        QCOMPARE(parts(xs), QStringLiteral("0/0/200"));
        QCOMPARE(balance(), QStringLiteral("-200"));
        QCOMPARE(brokenRule(), QString());
    }

    // A card listed twice in a batch top-up has two journal rows, two
    // documents: each settles on its own, as the rule run afresh reads them.
    void batchTopUpListingACardTwice()
    {
        dm().execSql("update jxc_hyxx set hh_sn='100001' where hy_sn=?", {Member});
        const QString xs = sale(200, 0);
        const auto b = Members::StoredValue::batchTopUp({Member, Donor, Member}, yuan(30), yuan(30), QString(),
                                                        settleContext(), Members::TopUpPoints());
        QVERIFY2(b.ok, qPrintable(b.error));
        QCOMPARE(parts(xs), QStringLiteral("0/60/140"));
        QCOMPARE(scalar("select count(distinct js_djh) from jxc_hyjs where hy_sn=? and js_lx=2", {Member}),
                 QStringLiteral("2"));
        QCOMPARE(brokenRule(), QString());
    }

    // A payment taken for one sale settles that sale first, though an older
    // one is open; only its rest goes on to the oldest.
    void paymentForOneSale()
    {
        dm().execSql("update jxc_hyxx set hh_sn='100001' where hy_sn=?", {Member});
        const QString xs1 = sale(176, 100);
        const QString xs7 = sale(88, 0);
        const QString kf = pay(30, xs7);
        QCOMPARE(row("select gl_djh,fk_je from jxc_fkmx where fk_sn=?", {kf}), xs7 + "/30");
        QVERIFY(scalar("select ls_note from jxc_lsxsd where gl_djh=?", {xs7}).endsWith(kf + QStringLiteral("收款30元")));
        QCOMPARE(scalar("select coalesce(ls_note,'') from jxc_lsxsd where gl_djh=?", {xs1}), QString());
        QCOMPARE(parts(xs7), QStringLiteral("30/0/58"));
        QCOMPARE(parts(xs1), QStringLiteral("100/0/76"));
        // Above what that sale owes, the rest pays the oldest.
        const QString more = pay(70, xs7);
        QCOMPARE(row("select group_concat(x,',') from (select gl_djh||':'||cast(fk_je as int) as x from jxc_fkmx where fk_sn=? "
                     "order by gl_djh)",
                     {more}),
                 xs1 + ":12," + xs7 + ":58");
        QCOMPARE(brokenRule(), QString());
    }

    // At a card type's factor the money received is the voucher's amount on
    // every copy and 实收; the bonus is card value and the voucher says so.
    void paymentAtFactor()
    {
        dm().execSql("update jxc_hyxx set hh_sn='100010' where hy_sn=?", {Member});
        const QString xs1 = sale(176, 0);
        const QString kf = pay(50, QString(), true);
        QCOMPARE(row("select kf_je,kf_note from jxc_khfk where kf_sn=?", {kf}),
                 QStringLiteral("50/销售单合计收款50元，储值卡赠送5元"));
        QCOMPARE(parts(xs1), QStringLiteral("50/5/121"));
        QCOMPARE(settleText("select yh_zje from jxc_yhzh where yh_name='现金'"), QStringLiteral("50"));
        QCOMPARE(row("select gl_djh,fk_je from jxc_fkmx where fk_sn=?", {kf}), xs1 + "/50");
        QCOMPARE(DocumentPrint::reprint(kf).variables.value("sf"), QStringLiteral("伍拾元整"));
        QCOMPARE(balance(), QStringLiteral("-121"));
        QVERIFY(remove(kf));
        QCOMPARE(parts(xs1), QStringLiteral("0/0/176"));
        QCOMPARE(balance(), QStringLiteral("-176"));
    }

    // A posting that fails at any write of the settlement (its rows, the
    // sales' parts, the allocation rows) leaves nothing of itself: a payment
    // after the last document, one dated back (the rows after it are settled
    // again), a deletion and a payment that writes the rest off.
    void failedSettlementLeavesNothing()
    {
        dm().execSql("update jxc_hyxx set hh_sn='100001' where hy_sn=?", {Member});
        for (qint64 price : {176, 88, 120})
            QVERIFY(!sale(price, 0).isEmpty());
        const QString kf = pay(100);
        QVERIFY(!kf.isEmpty());
        struct Failure {
            const char *table, *event;
            std::function<bool()> post;
        };
        const QList<Failure> failures{
            {"jxc_hyjs", "insert", [&] { return !pay(50).isEmpty(); }},
            {"jxc_lsxsd", "update", [&] { return !pay(50).isEmpty(); }},
            {"jxc_fkmx", "insert", [&] { return !pay(50).isEmpty(); }},
            {"jxc_hyjs", "update", [&] { return !pay(200, QString(), false, SettleDay.addDays(-1)).isEmpty(); }},
            {"jxc_fkmx", "delete", [&] { return !pay(200, QString(), false, SettleDay.addDays(-1)).isEmpty(); }},
            {"jxc_hyjs", "delete", [&] { return remove(kf); }},
            {"jxc_lsxsd", "update", [&] { return remove(kf); }},
            // A write-off's rows are written again once its sales and the balance moved.
            {"jxc_fkmx", "delete",
             [&] { return !pay(50, QString(), false, SettleDay, QStringLiteral("yh")).isEmpty(); }},
        };
        for (const Failure &f : failures)
            QCOMPARE(failsLeavingNothing(f.table, f.event, f.post), QString());
        // Each goes through once nothing fails: the payment dated back moves
        // the later payment's money onto the next sales.
        QVERIFY(!pay(50).isEmpty());
        QVERIFY(!pay(200, QString(), false, SettleDay.addDays(-1)).isEmpty());
        QCOMPARE(row("select group_concat(x,' ') from (select gl_djh||':'||cast(fk_je as int) as x from jxc_fkmx "
                     "where fk_sn=? order by gl_djh)",
                     {kf}),
                 QStringLiteral("XS240315010002:64 XS240315010003:36"));
        QVERIFY(remove(kf));
        QCOMPARE(brokenRule(), QString());
    }

    // A set made before the rows were kept gets them at its bring-up by the
    // rule run once over its documents: no figure moves, each part sits on
    // the document that gave it, and every document can be taken back
    // afterwards, leaving the open amounts what the balance is below zero.
    void olderSetBroughtUp()
    {
        dm().execSql("update jxc_hyxx set hh_sn='100001' where hy_sn=?", {Member});
        const QString xs1 = sale(176, 0);
        m_kf1 = pay(100, xs1);
        const QString xs7 = sale(88, 0);
        const QString kf2 = pay(76);
        const QString xt = returnOntoCard(84);
        QVERIFY(!xt.isEmpty());
        const QString figures = parts(xs1) + " " + parts(xs7) + " " + balance();
        QCOMPARE(figures, QStringLiteral("176/0/0 0/84/4 -4"));
        forgetStepsDone(dm());
        dm().execSql("drop table jxc_hyjs");
        QCOMPARE(AccountSet::bringUpToDate(dm()), QString());
        QCOMPARE(parts(xs1) + " " + parts(xs7) + " " + balance(), figures);
        QCOMPARE(row("select group_concat(x,' ') from (select js_djh||'>'||gl_djh||':'||js_lx||'='||cast(js_je as int) "
                     "as x from jxc_hyjs where js_lx<>0 order by 1)"),
                 QStringList({m_kf1 + '>' + xs1 + ":1=100", kf2 + '>' + xs1 + ":1=76", xt + '>' + xs7 + ":2=84"})
                     .join(' '));
        QCOMPARE(scalar("select count(*) from jxc_hyjs where js_gd<>0"), QStringLiteral("0"));
        QCOMPARE(brokenRule(), QString());
        // As on a set that kept its rows from the start: the return's card
        // value settles the oldest sale the payment reopened.
        QVERIFY(remove(kf2));
        QCOMPARE(parts(xs1) + " " + parts(xs7) + " " + balance(), QStringLiteral("100/76/0 0/8/80 -80"));
        QVERIFY(scalar("select ls_note from jxc_lsxsd where gl_djh=?", {xs1}).endsWith(QStringLiteral("删除付款单共计76元")));
        QCOMPARE(brokenRule(), QString());
        // The return's card value comes off the sale it settled.
        QVERIFY(remove(xt));
        QCOMPARE(parts(xs1) + " " + parts(xs7) + " " + balance(), QStringLiteral("100/0/76 0/0/88 -164"));
        QCOMPARE(brokenRule(), QString());
    }

    // A bring-up that fails while it writes the rows leaves the set as it
    // was, to be brought up at the next opening.
    void failedBringUpLeavesNothing()
    {
        dm().execSql("update jxc_hyxx set hh_sn='100001' where hy_sn=?", {Member});
        const QString xs = sale(176, 0);
        QVERIFY(!pay(100).isEmpty());
        QVERIFY(!returnOntoCard(30).isEmpty());
        forgetStepsDone(dm());
        dm().execSql("drop table jxc_hyjs");
        const auto bringUp = [] { return AccountSet::bringUpToDate(dm()).isEmpty(); };
        QCOMPARE(failsLeavingNothing("jxc_fkmx", "insert", bringUp), QString());
        QCOMPARE(failsLeavingNothing("jxc_khfk", "update", bringUp), QString());
        QCOMPARE(AccountSet::bringUpToDate(dm()), QString());
        QCOMPARE(parts(xs), QStringLiteral("100/30/46"));
        QCOMPARE(brokenRule(), QString());
    }

    // While the member's open sales are not kept (their step of the opening
    // failed: a trigger missing), postings read them from the sale headers
    // and settle as they would with them; the next opening keeps them
    // again. Two payments: the second reads what the first left.
    void postingsWhileOpenSalesAreNotKept()
    {
        dm().execSql("update jxc_hyxx set hh_sn='100001' where hy_sn=?", {Member});
        const QString xs1 = sale(176, 0);
        const QString xs2 = sale(88, 0);
        dm().execSql("drop trigger tr_hyqk_sale_open");
        QVERIFY(!OpenSales::intact(dm()));
        const QString kf1 = pay(100);
        const QString kf2 = pay(100);
        QVERIFY(!kf1.isEmpty() && !kf2.isEmpty());
        QCOMPARE(parts(xs1) + " " + parts(xs2), QStringLiteral("176/0/0 24/0/64"));
        QCOMPARE(afreshDifferences(Member), QStringLiteral("open sales not kept"));
        QCOMPARE(AccountSet::bringUpToDate(dm()), QString());
        QVERIFY(OpenSales::intact(dm()));
        QCOMPARE(brokenRule(), QString());
        QVERIFY(remove(kf1));
        QCOMPARE(parts(xs1) + " " + parts(xs2), QStringLiteral("100/0/76 0/0/88"));
        QCOMPARE(brokenRule(), QString());
    }

    // A set whose rows an earlier bring-up fixed on the sales themselves
    // (js_gd 1) gets them afresh by the rule: a top-up, a cash-back and a
    // return then come off the balance and the sales alike when deleted.
    void fixedPartsMadeAfresh()
    {
        dm().execSql("update jxc_hyxx set hh_sn='100009' where hy_sn=?", {Member});
        const QString xs1 = sale(88, 0);
        const QString xs2 = sale(60, 0);
        const QString kf = pay(100);
        QVERIFY(topUp(15));
        const QString xt = returnOntoCard(30);
        const QString back = sale(176, 176); // paid in cash, earns a cash-back
        QVERIFY(!kf.isEmpty() && !xt.isEmpty() && !back.isEmpty());
        const QString figures = parts(xs1) + " " + parts(xs2) + " " + balance();
        // As an earlier bring-up left such a set: every part fixed on its sale.
        forgetStepsDone(dm());
        dm().execSql("delete from jxc_hyjs");
        dm().execSql("insert into jxc_hyjs (hy_sn,js_djh,gl_djh,js_lx,js_je,js_rq,js_xh,js_dy,js_gd) "
                     "select hy_sn,gl_djh,gl_djh,2,ls_sfje-pos_xj,substr(ls_xsrq,1,10),0,'',1 from jxc_lsxsd "
                     "where ls_zt='pf' and ls_yfje>pos_xj");
        QCOMPARE(AccountSet::bringUpToDate(dm()), QString());
        QCOMPARE(parts(xs1) + " " + parts(xs2) + " " + balance(), figures);
        QCOMPARE(scalar("select count(*) from jxc_hyjs where js_gd<>0"), QStringLiteral("0"));
        QCOMPARE(brokenRule(), QString());
        for (const QString &d : {back, xt, kf}) {
            QVERIFY(remove(d));
            QCOMPARE(brokenRule(), QString());
        }
        QCOMPARE(parts(xs1) + " " + parts(xs2) + " " + balance(), QStringLiteral("0/15/73 0/0/60 -133"));
    }

    // The same documents in two orders give the same rows, figures and
    // notes: a payment posted while the member had no wholesale sale, then a
    // sale dated before it; and a sale dated back before a payment, whose
    // money then settles it first, each sale's note saying what it holds.
    void sameDocumentsEitherOrder_data()
    {
        QTest::addColumn<bool>("saleFirst");
        QTest::newRow("sale posted first") << true;
        QTest::newRow("payment posted first") << false;
    }
    void sameDocumentsEitherOrder()
    {
        QFETCH(bool, saleFirst);
        dm().execSql("update jxc_hyxx set hy_zhje=20,hh_sn='100001' where hy_sn=?", {Member});
        QString xs, kf;
        if (saleFirst) {
            xs = sale(200, 0, QDate(2024, 6, 5));
            kf = pay(100, QString(), false, QDate(2024, 6, 10));
        } else {
            kf = pay(100, QString(), false, QDate(2024, 6, 10));
            xs = sale(200, 0, QDate(2024, 6, 5));
        }
        QVERIFY(!xs.isEmpty() && !kf.isEmpty());
        QCOMPARE(parts(xs), QStringLiteral("100/20/80"));
        QCOMPARE(row("select gl_djh,fk_je from jxc_fkmx where fk_sn=?", {kf}), xs + "/100");
        QVERIFY(scalar("select ls_note from jxc_lsxsd where gl_djh=?", {xs}).endsWith(kf + QStringLiteral("收款100元")));
        QCOMPARE(brokenRule(), QString());
    }
    void notesFollowTheMoney()
    {
        dm().execSql("update jxc_hyxx set hh_sn='100001' where hy_sn=?", {Member});
        const QString xs1 = sale(88, 0);
        const QString kf = pay(50);
        QVERIFY(scalar("select ls_note from jxc_lsxsd where gl_djh=?", {xs1}).endsWith(kf + QStringLiteral("收款50元")));
        const QString xs0 = sale(30, 0, SettleDay.addDays(-2));
        QVERIFY(!xs0.isEmpty());
        QCOMPARE(parts(xs0), QStringLiteral("30/0/0"));
        QCOMPARE(scalar("select ls_note from jxc_lsxsd where gl_djh=?", {xs0}),
                 SettleDay.toString("yyyy-MM-dd") + ':' + kf + QStringLiteral("收款30元"));
        QCOMPARE(scalar("select ls_note from jxc_lsxsd where gl_djh=?", {xs1}),
                 SettleDay.toString("yyyy-MM-dd") + ':' + kf + QStringLiteral("收款20元"));
        // A second payment's part on the same sale is parted from the first.
        const QString kf2 = pay(10);
        QCOMPARE(scalar("select ls_note from jxc_lsxsd where gl_djh=?", {xs1}),
                 SettleDay.toString("yyyy-MM-dd") + ':' + kf + QStringLiteral("收款20元；")
                     + SettleDay.toString("yyyy-MM-dd") + ':' + kf2 + QStringLiteral("收款10元"));
        QCOMPARE(brokenRule(), QString());
    }

    // A member's payment is money received in the lists of receipts: what
    // it settled sits on the sales, what it put on the card on its voucher,
    // and its note says both, also after a replay moved its money.
    void paymentOntoTheCardListed()
    {
        dm().execSql("update jxc_hyxx set hh_sn='100001' where hy_sn=?", {Member});
        const QString xs = sale(76, 0);
        const QString kf = pay(300);
        QCOMPARE(settleText("select kf_fkje from jxc_khfk where kf_sn=?", {kf}), QStringLiteral("224"));
        const auto note = [&] {
            return scalar(QStringLiteral("select %1 from jxc_khfk a where a.kf_sn=?")
                              .arg(Documents::voucherNote(Documents::SpreadVoucher::customerReceipt("a"))),
                          {kf});
        };
        QCOMPARE(note(), QStringLiteral("￥76.00已核销到") + xs + QStringLiteral("，￥224.00存入储值卡"));
        const QString older = sale(30, 0, SettleDay.addDays(-2));
        QCOMPARE(settleText("select kf_fkje from jxc_khfk where kf_sn=?", {kf}), QStringLiteral("194"));
        QCOMPARE(note(), QStringLiteral("￥106.00已核销到") + xs + QStringLiteral("、") + older
                             + QStringLiteral("，￥194.00存入储值卡"));
        // With nothing open, all of it goes onto the card; its printed copy says so too.
        const QString onCard = pay(1200);
        QCOMPARE(scalar(QStringLiteral("select %1 from jxc_khfk a where a.kf_sn=?")
                            .arg(Documents::voucherNote(Documents::SpreadVoucher::customerReceipt("a"))),
                        {onCard}),
                 QStringLiteral("￥1,200.00存入储值卡"));
        QCOMPARE(DocumentPrint::content(onCard).variables.value("pnote"), QStringLiteral("存入储值卡1200元"));
        QCOMPARE(DocumentPrint::content(kf).variables.value("pnote"), QStringLiteral("销售单合计收款300元，存入储值卡194元"));
        QCOMPARE(brokenRule(), QString());
    }

    // A sale the card paid earns on its whole payable, its cash-back and
    // points with it; taking back the payment that filled the card leaves
    // the sale owing and earning as if the card had never paid it, and the
    // same documents give the same figures in either order of posting. A
    // sale posted while double points are in force (the day it is posted,
    // not its own date) earns double either way.
    void cashBackFollowsTheCard_data()
    {
        QTest::addColumn<bool>("paymentFirst");
        QTest::addColumn<int>("multiple");
        QTest::newRow("payment posted first") << true << 0;
        QTest::newRow("sale posted first") << false << 0;
        QTest::newRow("payment posted first, double points") << true << 2;
        QTest::newRow("sale posted first, double points") << false << 2;
    }
    void cashBackFollowsTheCard()
    {
        QFETCH(bool, paymentFirst);
        QFETCH(int, multiple);
        settlePoints = pointsOnTheCard();
        settlePoints.multiple = Money::fromInt(multiple);
        settlePoints.multipleFrom = settlePoints.multipleTo = SettleDay.toString(QStringLiteral("yyyy-MM-dd"));
        const QString points = QString::number(8 * qMax(1, multiple));
        dm().execSql("update jxc_hyxx set hh_sn='100011' where hy_sn=?", {Member});
        const QString owed = sale(76, 0, QDate(2024, 6, 1));
        QCOMPARE(balance(), QStringLiteral("-76"));
        QString kf, xs;
        if (paymentFirst) {
            kf = pay(300, QString(), false, QDate(2024, 6, 2));
            xs = sale(88, 0, QDate(2024, 6, 3));
        } else {
            xs = sale(88, 0, QDate(2024, 6, 3));
            QCOMPARE(parts(xs), QStringLiteral("0/0/88"));
            kf = pay(300, QString(), false, QDate(2024, 6, 2));
        }
        QVERIFY(!owed.isEmpty() && !kf.isEmpty() && !xs.isEmpty());
        // 76 settles the older sale, the card pays the 88 and 5 in 100 of
        // it, 4, comes back onto the card; the 88 earns 8 points, 8 carried.
        QCOMPARE(parts(xs), QStringLiteral("0/88/0"));
        QCOMPARE(balance(), QStringLiteral("140"));
        QCOMPARE(row("select hy_jf,hy_ye from jxc_hyxx where hy_sn=?", {Member}), points + QStringLiteral("/8"));
        QCOMPARE(row("select jf_jf,jf_fxje from jxc_djjf where gl_djh=?", {xs}), points + QStringLiteral("/4"));
        QCOMPARE(scalar("select pos_sdjf from jxc_lsxsd where gl_djh=?", {xs}), QStringLiteral("8"));
        QCOMPARE(brokenRule(), QString());

        // A deletion that fails while the sale earns again leaves nothing of itself.
        for (const char *table : {"jxc_djjf", "jxc_hyxx"})
            QCOMPARE(failsLeavingNothing(table, "update", [&] { return remove(kf); }), QString());
        QVERIFY(remove(kf));
        QCOMPARE(parts(xs), QStringLiteral("0/0/88"));
        QCOMPARE(balance(), QStringLiteral("-164"));
        QCOMPARE(row("select hy_jf,hy_ye from jxc_hyxx where hy_sn=?", {Member}), QStringLiteral("0/0"));
        QCOMPARE(row("select jf_jf,jf_fxje from jxc_djjf where gl_djh=?", {xs}), QStringLiteral("0/0"));
        QCOMPARE(scalar("select pos_sdjf from jxc_lsxsd where gl_djh=?", {xs}), QStringLiteral("0"));
        QCOMPARE(brokenRule(), QString());
    }

    // A return takes off the points its amount counted, whatever the
    // returns and sales before it: two returns give the same points in
    // either order, and deleting them gives back what they took. So does
    // the referrer's share of them, one in two of each document's own points.
    void returnPointsInAnyOrder()
    {
        settlePoints = pointsOnTheCard();
        settlePoints.multiLevel = true;
        settlePoints.referrerRatio = Money::fromInt(2);
        dm().execSql("update jxc_hyxx set hy_fsn=? where hy_sn=?", {Donor, Member});
        dm().execSql("update jxc_hyxx set hh_sn='100001' where hy_sn=?", {Member});
        const QString donorStart = scalar("select coalesce(hy_jf,0) from jxc_hyxx where hy_sn=?", {Donor});
        auto donorGot = [&] {
            return QString::number(scalar("select coalesce(hy_jf,0) from jxc_hyxx where hy_sn=?", {Donor}).toInt()
                                   - donorStart.toInt());
        };
        QVERIFY(!sale(97, 97).isEmpty());
        QCOMPARE(row("select hy_jf,hy_ye from jxc_hyxx where hy_sn=?", {Member}), QStringLiteral("9/7"));
        QCOMPARE(donorGot(), QStringLiteral("4"));
        const QString xt1 = returnOntoCard(15);
        QCOMPARE(row("select hy_jf,hy_ye from jxc_hyxx where hy_sn=?", {Member}), QStringLiteral("8/2"));
        const QString xt2 = returnOntoCard(26);
        QCOMPARE(row("select hy_jf,hy_ye from jxc_hyxx where hy_sn=?", {Member}), QStringLiteral("5/6"));
        QCOMPARE(donorGot(), QStringLiteral("3"));
        QVERIFY(remove(xt1));
        QCOMPARE(row("select hy_jf,hy_ye from jxc_hyxx where hy_sn=?", {Member}), QStringLiteral("7/1"));
        const QString again = returnOntoCard(15);
        QCOMPARE(row("select hy_jf,hy_ye from jxc_hyxx where hy_sn=?", {Member}), QStringLiteral("5/6"));
        QCOMPARE(donorGot(), QStringLiteral("3"));
        QVERIFY(remove(xt2));
        QVERIFY(remove(again));
        QCOMPARE(row("select hy_jf,hy_ye from jxc_hyxx where hy_sn=?", {Member}), QStringLiteral("9/7"));
        QCOMPARE(donorGot(), QStringLiteral("4"));
        QCOMPARE(brokenRule(), QString());
    }

    // Random walks: payments (some for one sale, some writing the rest
    // off), top-ups, transfers in, cash-back sales, returns onto the card and
    // deletions of any of them,
    // over a member with six open sales; every step keeps the rules (and
    // with documents dated back, those after them settle again). Without
    // top-ups and transfers (which are never deleted), deleting the walk's
    // documents in a random order comes back to the six sales as they were.
    void randomWalks_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("cardCredits");
        QTest::addColumn<bool>("points");
        QTest::addColumn<bool>("writeOffs");
        QTest::addColumn<bool>("datedBack");
        for (quint32 seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u, 144u, 233u}) {
            QTest::addRow("seed %u", seed) << seed << true << false << false << false;
            QTest::addRow("seed %u, round trip", seed) << seed << false << false << false << false;
        }
        // Some payments write the rest off, placed again by every document
        // posted or deleted before them.
        for (quint32 seed : {6u, 11u, 19u, 31u, 47u, 71u}) {
            QTest::addRow("seed %u, write-offs", seed) << seed << true << false << true << false;
            QTest::addRow("seed %u, write-offs, round trip", seed) << seed << false << false << true << false;
        }
        // Returns and cash-back sales dated before the payments that wrote
        // off: less is owed at those payments' places, and what they write
        // off, their vouchers' rows and their days' profit follow.
        for (quint32 seed : {12u, 29u, 37u, 58u}) {
            QTest::addRow("seed %u, write-offs, dated back", seed) << seed << true << false << true << true;
            QTest::addRow("seed %u, write-offs, dated back, round trip", seed) << seed << false << false << true << true;
        }
        // Points (a referrer sharing them) and a cash-back on the card's
        // payments, and sales on credit the card may pay: a sale earns as
        // the card paid it or not, also after a document before it comes or
        // goes, and a round trip gives the referrer's points back too.
        for (quint32 seed : {4u, 7u, 10u, 16u, 27u, 42u}) {
            QTest::addRow("seed %u, points", seed) << seed << true << true << false << false;
            QTest::addRow("seed %u, points, round trip", seed) << seed << false << true << false << false;
        }
        for (quint32 seed : {9u, 23u}) {
            QTest::addRow("seed %u, points, write-offs", seed) << seed << true << true << true << false;
            QTest::addRow("seed %u, points, write-offs, round trip", seed) << seed << false << true << true << false;
        }
    }
    void randomWalks()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, cardCredits);
        QFETCH(bool, points);
        QFETCH(bool, writeOffs);
        QFETCH(bool, datedBack);
        // A document dated back one or two days, the six sales' day and the day before.
        const auto dayFor = [&](QRandomGenerator &rng) {
            return datedBack && rng.bounded(2) == 0 ? SettleDay.addDays(-1 - rng.bounded(2)) : SettleDay;
        };
        if (points) {
            // The member's referrer shares its points, one in two.
            settlePoints = pointsOnTheCard();
            settlePoints.multiLevel = true;
            settlePoints.referrerRatio = Money::fromInt(2);
            dm().execSql("update jxc_hyxx set hy_fsn=? where hy_sn=?", {Donor, Member});
            dm().execSql("update jxc_hyxx set hh_sn='100011' where hy_sn=?", {Member});
        }
        QRandomGenerator rng(seed);
        QStringList sales, documents;
        for (qint64 price : {176, 88, 120, 64, 200, 150}) {
            const QString s = sale(price, rng.bounded(3) == 0 ? price / 4 : 0);
            QVERIFY(!s.isEmpty());
            sales << s;
        }
        // With points, the card holds enough to pay some of the sales on credit.
        if (points)
            QVERIFY(topUp(1000));
        // The days dated back to have their rows (a posting makes a day's
        // row and its deletion leaves it at 0), so a round trip compares
        // their figures.
        if (datedBack)
            for (const int back : {1, 2})
                Ledger::ensureDayRow(SettleDay.addDays(-back).toString(Qt::ISODate), QStringLiteral("admin"));
        QCOMPARE(brokenRule(), QString());
        const auto start = m_probe->dumpAll(SettleKept);
        QList<int> kinds = cardCredits ? QList<int>{0, 1, 2, 3, 4} : QList<int>{0, 0, 3, 4};
        if (points)
            kinds << 5 << 5;
        for (int step = 0; step < 30; ++step) {
            QString what;
            const int pick = rng.bounded(int(kinds.size()) + (documents.isEmpty() ? 0 : 2));
            switch (pick < kinds.size() ? kinds.at(pick) : -1) {
            case 0: {
                const bool forOne = rng.bounded(2) == 0;
                const QString forSale = forOne ? sales.at(rng.bounded(int(sales.size()))) : QString();
                const qint64 amount = 10 + rng.bounded(120);
                // With points, some payments are dated back before every sale.
                const QDate day = points && rng.bounded(3) == 0 ? SettleDay.addDays(-1) : SettleDay;
                const QString mode = writeOffs && rng.bounded(2) == 0 ? QStringLiteral("yh") : QStringLiteral("qk");
                what = QStringLiteral("pay %1 %2 %3 %4").arg(amount).arg(forSale, day.toString(Qt::ISODate), mode);
                const QString kf = pay(amount, forSale, false, day, mode);
                // A payment for a sale already settled is refused.
                if (!kf.isEmpty())
                    documents << kf;
                else if (forSale.isEmpty())
                    QFAIL(qPrintable(what));
                break;
            }
            case 1:
                what = QStringLiteral("top-up");
                QVERIFY(topUp(5 + rng.bounded(60)));
                break;
            case 2:
                what = QStringLiteral("transfer");
                QVERIFY(transferIn(5 + rng.bounded(60)));
                break;
            case 3: {
                const qint64 price = 100 + rng.bounded(3) * 50;
                const QDate day = dayFor(rng);
                what = QStringLiteral("cash-back sale %1 %2").arg(price).arg(day.toString(Qt::ISODate));
                const QString s = sale(price, price, day);
                QVERIFY(!s.isEmpty());
                documents << s;
                break;
            }
            case 5: {
                const qint64 price = 40 + rng.bounded(80);
                what = QStringLiteral("sale on credit %1").arg(price);
                const QString s = sale(price, 0);
                QVERIFY(!s.isEmpty());
                documents << s;
                break;
            }
            case 4: {
                const qint64 amount = 10 + rng.bounded(80);
                const QDate day = dayFor(rng);
                what = QStringLiteral("return %1 %2").arg(amount).arg(day.toString(Qt::ISODate));
                const QString t = returnOntoCard(amount, day);
                QVERIFY(!t.isEmpty());
                documents << t;
                break;
            }
            default: {
                const QString d = documents.takeAt(rng.bounded(int(documents.size())));
                what = QStringLiteral("delete ") + d;
                // A payment whose money was spent since is refused and stays.
                if (!remove(d))
                    documents << d;
                break;
            }
            }
            const QString broken = brokenRule();
            QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("step %1 (%2): %3").arg(step).arg(what, broken)));
        }
        for (int tries = 0; !documents.isEmpty() && tries < 500; ++tries) {
            const int at = rng.bounded(int(documents.size()));
            const QString d = documents.at(at);
            if (remove(d))
                documents.removeAt(at);
            const QString broken = brokenRule();
            QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("deleting %1: %2").arg(d, broken)));
        }
        QVERIFY2(documents.isEmpty(), qPrintable(documents.join(',')));
        if (!cardCredits) {
            const QString diff = differences(start, m_probe->dumpAll(SettleKept));
            QVERIFY2(diff.isEmpty(), qPrintable(diff));
        }
    }
};

QILAN_TEST_GUILESS_MAIN(TestMemberSettlement)
#include "tst_membersettlement.moc"
