// What a wholesale member owes, as every window reads it: the member's
// balance, the sales' open amounts in the customer accounts, cash and the
// day's sales, step by step through sales, payments from both doors, a
// return and the deletions that take each back; a customer sharing the
// member's code keeps its own balance throughout.
#include "probe.h"
#include "testmain.h"
#include "setdifferences.h"
#include "purchaseworld.h"

#include "accounts/customerdocumentdeletion.h"
#include "accounts/customerstatistics.h"
#include "accounts/documentprint.h"
#include "accounts/partypayment.h"
#include "accounts/partyledger.h"
#include "core/lookup.h"
#include "masterdata/salesman.h"
#include "statistics/documentquery.h"
#include "statistics/salesmanstats.h"
#include "core/querymodel.h"
#include "ledger/memberbook_debt.h"
#include "platform/clock.h"
#include "sales/saleposting.h"
#include "sales/salesprints.h"
#include "sales/salesquery.h"
#include "sales/salesreturnposting.h"
#include "members/storedvalue.h"
#include "members/transfers.h"
#include "system/shift.h"

#include <QSqlQuery>

#include <functional>

using namespace purchasefixture;

namespace {

const QString M = QStringLiteral("100002");       // member 批发甲, and customer 普通乙 under the same code
const QString WalkIn = QStringLiteral("100001");
const QString Handler = QStringLiteral("100002");
const QDate Day(2024, 3, 15);

Money membercreditM(const char *s) { return Money::fromString(QString::fromLatin1(s)); }
QString text(const QString &sql, const Params &p = {}) { return Money::fromString(scalar(sql, p)).toString(); }

Documents::PostingContext context()
{
    return Documents::PostingContext::forOperator(QStringLiteral("admin"));
}

Sales::Sale membercreditSale(const QString &number, const QString &member, const char *price, const char *paid,
                 const QString &mode = QString())
{
    Sales::Sale s;
    s.number = number;
    s.memberSn = member;
    s.warehouseSn = QStringLiteral("100001");
    s.handlerSn = Handler;
    s.date = Day;
    Sales::SaleLine l;
    l.goodsSn = QStringLiteral("10000002");
    l.price = membercreditM(price);
    l.quantity = Money::fromInt(1);
    l.amount = l.fullAmount = l.price;
    s.lines = {l};
    s.paid = membercreditM(paid);
    s.accountName = QStringLiteral("现金");
    s.settleMode = mode;
    s.operatorName = QStringLiteral("admin");
    return s;
}

PartyPayment::Request membercreditPayment(const QString &saleNo, const char *paid, const QString &mode = QString())
{
    PartyPayment::Request r;
    r.partySn = M;
    r.documentNo = saleNo;
    r.amount = membercreditM(paid);
    r.method = r.accountName = QStringLiteral("现金");
    r.handlerSn = Handler;
    r.date = Day;
    r.settleMode = mode;
    return r;
}

// An automatic receipt from customer 普通乙, who shares the member's code.
PartyPayment::Request membercreditCustomerReceipt(const char *amount)
{
    PartyPayment::Request r;
    r.partySn = M;
    r.amount = membercreditM(amount);
    r.method = r.accountName = QStringLiteral("现金");
    r.handlerSn = Handler;
    r.date = Day;
    r.settleMode = QStringLiteral("qk");
    return r;
}

// The member's part of the customer accounts' document list: its rows' open
// amounts summed, as the footer over that member shows them.
QString ledgerOwed(const QString &memberSn)
{
    QueryModel list;
    QueryModel *q = &list;
    PartyLedger::openCustomerDocuments(list, {QString(), QDate(2010, 1, 1), QDate(2030, 12, 31)});
    q->waitComplete();
    Money sum;
    for (int r = 0; r < q->rowCount(); ++r)
        if (q->value(r, "hy_sn").toString() == memberSn)
            sum += Money::fromVariant(q->value(r, "wfje"));
    return sum.toString();
}

// What a round trip leaves aside: the log, the day's goods changes (answered
// by counter-rows of the deletion day), the handler's count of documents and
// the goods' count of sales (a deleted return leaves its count).
const QStringList MembercreditKept{"jxc_log", "jxc_tempspbd", "jxc_user.u_xspl", "jxc_goods.g_xspl"};

} // namespace

class TestMemberCredit : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;
    std::unique_ptr<Probe> m_probe;
    QMap<QString, QString> m_numbers; // XS1, KF1 … as posted

    // XS1 ls_sfje/open, XT1 open, member balance, ledger owed, customer
    // balance, cash, the day's sales: one row of the table.
    QString figures()
    {
        const QString xs1 = m_numbers.value("XS1");
        const bool membercreditSale = !scalar("select 1 from jxc_lsxsd where gl_djh=?", {xs1}).isEmpty();
        const QString xt1 = m_numbers.value("XT1");
        const bool ret = !xt1.isEmpty() && !scalar("select 1 from jxc_xsthd where gl_djh=?", {xt1}).isEmpty();
        QStringList f;
        f << (membercreditSale ? text("select ls_sfje from jxc_lsxsd where gl_djh=?", {xs1}) + "/"
                         + text("select ls_yfje-ls_sfje from jxc_lsxsd where gl_djh=?", {xs1})
                   : QStringLiteral("–"));
        f << (ret ? text("select th_yfje-th_sfje from jxc_xsthd where gl_djh=?", {xt1}) : QStringLiteral("–"));
        f << text("select hy_zhje from jxc_hyxx where hy_sn=?", {M});
        f << ledgerOwed(M);
        f << text("select kh_lwje from jxc_khxx where kh_sn=?", {M});
        f << text("select yh_zje from jxc_yhzh where yh_name='现金'");
        f << text("select coalesce(sum(yy_xsje),0) from jxc_tempyyfx");
        return f.join(" | ");
    }

    // A sale's parts as 销售单据查询 lists them, 实收/储值卡/欠款, after
    // checking that its copy states the same and that they add up to 应收.
    QString parts(const QString &name)
    {
        const QString number = m_numbers.value(name);
        Sales::SalesQuery::Filter f;
        f.from = f.to = Day;
        f.key = number;
        const auto st = Sales::SalesQuery::documents(f);
        const QueryResult listed = dm().read(st.sql, st.params);
        if (listed.rowCount() != 1)
            return QStringLiteral("not listed");
        auto at = [&](const char *c) { return Money::fromVariant(listed.value(0, listed.indexOf(c))); };
        const Money received = at("ls_sfje"), card = at("czkje"), owed = at("wfje");
        Sales::SalePrintValues copy;
        Sales::SalesPrints::takeHeader(Sales::SalesPrints::saleHeader(number), copy);
        if (copy.paid != received || copy.stored != card || received + card + owed != at("ls_yfje"))
            return QStringLiteral("copy %1/%2, due %3").arg(copy.paid.toString(), copy.stored.toString(),
                                                           at("ls_yfje").toString());
        const QString stated = QStringList{received.toString(), card.toString(), owed.toString()}.join('/');
        // The customer accounts' document list and event trail and the
        // salesman's documents state the same money and card parts; the
        // receipts list the money alone, and no row where there is none.
        QVariantList p;
        const QString documents = PartyLedger::customerDocumentsSql({QString(), Day, Day}, p);
        if (const QString got = readerParts(documents, p, number, "sfje", "czkje", "wfje"); got != stated)
            return QStringLiteral("往来账务 ") + got;
        p.clear();
        const QString events = CustomerStatistics::eventsSql({QString(), Day, Day}, p);
        if (const QString got = readerParts(events, p, number, "sfje", "czkje", "wfje"); got != stated)
            return QStringLiteral("事件跟踪 ") + got;
        SalesmanSalesStats::Criteria crit;
        crit.from = crit.to = Day;
        const Statement salesman = SalesmanSalesStats::documents(crit);
        if (const QString got = readerParts(salesman.sql, salesman.params, number, "sfje", "czkje", nullptr);
            got != received.toString() + '/' + card.toString())
            return QStringLiteral("业务员 ") + got;
        p.clear();
        const QString receipts = CustomerStatistics::receiptsSql({QString(), Day, Day}, p);
        const QString got = readerParts(receipts, p, number, "sfje", nullptr, nullptr);
        if (got != (received.isZero() ? QStringLiteral("not listed") : received.toString()))
            return QStringLiteral("回款明细 ") + got;
        return stated;
    }

    // The named columns (those given) of the number's row in a reader's
    // list, "/"-joined; "not listed" without such a row.
    static QString readerParts(const QString &sql, const QVariantList &params, const QString &number,
                               const char *received, const char *card, const char *owed)
    {
        const QueryResult r = dm().read(sql, params);
        for (int row = 0; row < r.rowCount(); ++row) {
            if (r.value(row, r.indexOf("djh")).toString() != number)
                continue;
            QStringList out;
            for (const char *c : {received, card, owed})
                if (c)
                    out << Money::fromVariant(r.value(row, r.indexOf(c))).toString();
            return out.join('/');
        }
        return QStringLiteral("not listed");
    }

    QString remember(const QString &name, const QString &number)
    {
        m_numbers[name] = number;
        return number;
    }

    bool postSale(const QString &name, const char *price, const char *paid)
    {
        const auto res = Sales::postSale(membercreditSale(QString(), M, price, paid), context());
        if (!res.ok)
            qWarning() << res.error;
        remember(name, res.number);
        return res.ok;
    }
    bool pay(const QString &name, const PartyPayment::Request &r)
    {
        const auto res = PartyPayment::post(PartyPayment::Party::Member, r, context());
        if (!res.ok)
            qWarning() << res.error;
        remember(name, res.number);
        return res.ok;
    }
    bool remove(const QString &name)
    {
        const auto res = CustomerDocumentDeletion::deleteDocument(m_numbers.value(name), QStringLiteral("录错了"), context());
        if (!res.ok)
            qWarning() << res.error;
        return res.ok;
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        purchasefixture::seed();
        Clock::freezeAt(QDateTime(Day, QTime(10, 0)));
        dm().execSql("update jxc_user set u_xs=1 where u_sn=?", {Handler});
        dm().execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100009','原价',1,1,0,0)");
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj,hy_qx,"
                     "hy_cs,hy_status) values (?,'','8002','批发甲','100001','100009',0,0,0,0,0,0,0,1)",
                     {M});
        dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lwje,kh_default,kh_pl,kh_forbid) "
                     "values (?,'普通乙','PTY',300,0,0,0)",
                     {M});
        dm().execSql("update jxc_yhzh set yh_zje=0 where yh_name='现金'");
        m_numbers.clear();
        m_probe = std::make_unique<Probe>(m_set->dbPath());
    }
    void cleanup()
    {
        m_probe.reset();
        Clock::setSource({});
        m_set.reset();
    }

    // The table of cases: each step continues from the one before, and the
    // deletions walk back to the set as it was before the sale.
    void settledInOnePlace()
    {
        // The day's, month's and stock rows a posting makes stay, at 0.
        const auto warm = Sales::postSale(membercreditSale(QString(), WalkIn, "10", "10"), context());
        QVERIFY(warm.ok);
        QVERIFY(CustomerDocumentDeletion::deleteDocument(warm.number, QStringLiteral("试"), context()).ok);
        const auto before = m_probe->dumpAll(MembercreditKept);
        struct Step {
            const char *what;
            std::function<bool()> run;
            const char *figures; // XS1 sfje/open | XT1 open | hy_zhje | ledger owed | kh_lwje | 现金 | yy_xsje
        };
        const QList<Step> steps{
            {"1 sale 222, paid 85, no choice", [&] { return postSale("XS1", "222", "85"); },
             "85/137 | – | -137 | 137 | 300 | 85 | 222"},
            {"2 我方收款 100 on XS1, qk",
             [&] { return pay("KF1", membercreditPayment(m_numbers["XS1"], "100", QStringLiteral("qk"))); },
             "185/37 | – | -37 | 37 | 300 | 185 | 222"},
            {"3 会员付款 50", [&] { return pay("KF2", membercreditPayment(QString(), "50")); }, "222/0 | – | 13 | 0 | 300 | 235 | 222"},
            {"4 return 45, nothing refunded",
             [&] {
                 Sales::SalesReturn r;
                 r.memberSn = M;
                 r.warehouseSn = QStringLiteral("100001");
                 r.handlerSn = Handler;
                 r.date = Day;
                 Sales::ReturnLine l;
                 l.goodsSn = QStringLiteral("10000002");
                 l.price = l.amount = l.fullAmount = membercreditM("45");
                 l.quantity = Money::fromInt(1);
                 r.lines = {l};
                 r.accountName = QStringLiteral("现金");
                 r.operatorName = QStringLiteral("admin");
                 const auto res = Sales::postSalesReturn(r, context());
                 if (!res.ok)
                     qWarning() << res.error;
                 remember("XT1", res.number);
                 return res.ok;
             },
             "222/0 | 0 | 58 | 0 | 300 | 235 | 177"},
            {"5 delete KF2", [&] { return remove("KF2"); }, "222/0 | 0 | 8 | 0 | 300 | 185 | 177"},
            {"6 delete XT1", [&] { return remove("XT1"); }, "185/37 | – | -37 | 37 | 300 | 185 | 222"},
            {"7 delete KF1", [&] { return remove("KF1"); }, "85/137 | – | -137 | 137 | 300 | 85 | 222"},
            {"8 delete XS1", [&] { return remove("XS1"); }, "– | – | 0 | 0 | 300 | 0 | 0"},
        };
        for (const Step &s : steps) {
            QVERIFY2(s.run(), s.what);
            QCOMPARE(figures(), QString::fromUtf8(s.figures));
            if (QByteArray(s.what).startsWith("4 "))
                QCOMPARE(text("select pos_czk from jxc_xsthd") + "/" + text("select th_sfje from jxc_xsthd"),
                         QStringLiteral("-45/-45"));
        }
        const QString diff = differences(before, m_probe->dumpAll(MembercreditKept));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // What each payment wrote: the voucher of the member series, its
    // allocation rows, the journal row and the return's card part.
    void paymentRows()
    {
        QVERIFY(postSale("XS1", "222", "85"));
        QVERIFY(pay("KF1", membercreditPayment(m_numbers["XS1"], "100", QStringLiteral("qk"))));
        QVERIFY(pay("KF2", membercreditPayment(QString(), "50")));
        const QString kf1 = m_numbers["KF1"], kf2 = m_numbers["KF2"], xs1 = m_numbers["XS1"];
        QCOMPARE(row("select kh_sn,hy_sn,kf_je,kf_fkje,gl_djh from jxc_khfk where kf_sn=?", {kf1}),
                 M + "/" + M + "/100/0/" + xs1);
        QCOMPARE(row("select gl_djh,fk_je from jxc_fkmx where fk_sn=?", {kf1}), xs1 + "/100");
        QCOMPARE(row("select gl_djh,fk_je from jxc_fkmx where fk_sn=?", {kf2}), xs1 + "/37");
        QCOMPARE(row("select xf_je,xf_yhje,xf_zt from jxc_hyxf where xf_id=?", {kf2}), QStringLiteral("50/0/储值卡续费"));
        QCOMPARE(row("select xj_je,xj_kmmc from jxc_xjyh where gl_djh=?", {kf2}), QStringLiteral("50/现金"));
        QVERIFY(scalar("select ls_note from jxc_lsxsd where gl_djh=?", {xs1}).endsWith(kf2 + "收款37元"));
        // Deleting the sale waits for its payments.
        QCOMPARE(CustomerDocumentDeletion::refusal(xs1), CustomerDocumentDeletion::PaidByVoucherMessage);
    }

    // Row 9: a customer's automatic receipt keeps to the customer's balance
    // and becomes an advance; the member's sale stays as it was.
    void customerSharingTheCodeKeepsItsOwn()
    {
        QVERIFY(postSale("XS1", "222", "85"));
        const auto res = PartyPayment::post(PartyPayment::Party::Customer, membercreditCustomerReceipt("100"), context());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(figures(), QStringLiteral("85/137 | – | -137 | 137 | 200 | 185 | 222"));
        QCOMPARE(row("select kf_fkje,kf_je,coalesce(hy_sn,'') from jxc_khfk where kf_sn=?", {res.number}),
                 QStringLiteral("100/100/"));
        QCOMPARE(scalar("select count(*) from jxc_fkmx"), QStringLiteral("0"));
    }

    // Every list that names a receipt voucher's party names it by its series:
    // the member's payment is 批发甲's, the customer's receipt under the same
    // code 普通乙's, in the document query, the salesman statistics (documents
    // and the breakdown per party), the employee's document list, the
    // voucher's reprint and the customer's balance.
    void vouchersNamedByTheirSeries()
    {
        QVERIFY(postSale("XS1", "222", "85"));
        QVERIFY(pay("KF1", membercreditPayment(m_numbers["XS1"], "100", QStringLiteral("qk"))));
        const auto customer = PartyPayment::post(PartyPayment::Party::Customer, membercreditCustomerReceipt("40"), context());
        QVERIFY2(customer.ok, qPrintable(customer.error));
        const QString kf1 = m_numbers["KF1"], kf2 = customer.number;
        const auto rows = [](const QString &sql, const Params &p, const QStringList &fields, const QStringList &numbers,
                             const QString &numberField) {
            QStringList out;
            QSqlQuery q = dm().openSelect(sql, p);
            while (q.next()) {
                if (!numbers.contains(q.value(numberField).toString()))
                    continue;
                QStringList r;
                for (const QString &f : fields)
                    r << q.value(f).toString();
                out << r.join('|');
            }
            out.sort();
            return out;
        };
        QCOMPARE(rows(DocumentQuery::listSql(), {}, {"djh", "ghskh"}, {kf1, kf2}, "djh"),
                 QStringList({kf1 + "|批发甲", kf2 + "|普通乙"}));

        SalesmanSalesStats::Criteria crit;
        crit.from = crit.to = Day;
        const Statement docs = SalesmanSalesStats::documents(crit);
        // A member's payment spent in full on its sale shows no money, as in
        // the accounts: the sale's own paid amount holds it.
        QCOMPARE(rows(docs.sql, docs.params, {"djh", "khname", "sfje"}, {kf1, kf2}, "djh"),
                 QStringList({kf1 + "|批发甲|", kf2 + "|普通乙|40"}));
        const Statement parties = SalesmanSalesStats::customers(Day, Day, Handler);
        // The customer's receipt makes a row of its own beside the member's.
        QCOMPARE(rows(parties.sql, parties.params, {"kh_sn", "kh_name", "hjje", "sfje"}, {M}, "kh_sn"),
                 QStringList({M + "|批发甲|222|185", M + "|普通乙|0|40"}));

        Params p;
        const QString employee = Salesman::documentsSql(Handler, &p);
        QCOMPARE(rows(employee, p, {"djh"}, {m_numbers["XS1"], kf1, kf2}, "djh"),
                 QStringList({kf1, kf2, m_numbers["XS1"]}));

        QCOMPARE(DocumentPrint::reprint(kf1).variables.value("khName"), QStringLiteral("批发甲"));
        QCOMPARE(DocumentPrint::reprint(kf2).variables.value("khName"), QStringLiteral("普通乙"));
        QCOMPARE(DocumentPrint::content(kf1).variables.value("khName"), QStringLiteral("批发甲"));
        // The customer's balance holds its own receipt, not the member's sale
        // or payment.
        const PartyBalance b = customerBalance(M);
        QCOMPARE(Money::fromString(b.due), Money());
        QCOMPARE(Money::fromString(b.paid), Money::fromInt(40));
    }

    // Row 10: the walk-in member keeps no account.
    void walkInSettlesInFull()
    {
        const auto all = m_probe->dumpAll();
        const auto owing = Sales::postSale(membercreditSale(QString(), WalkIn, "222", "85"), context());
        QVERIFY(!owing.ok);
        QCOMPARE(owing.error, Ledger::WalkInOwingMessage);
        QVERIFY(m_probe->dumpAll() == all);
        const auto yh = Sales::postSale(membercreditSale(QString(), WalkIn, "222", "85", QStringLiteral("yh")), context());
        QVERIFY2(yh.ok, qPrintable(yh.error));
        QCOMPARE(row("select ls_yfje,ls_sfje,ls_yhje from jxc_lsxsd where gl_djh=?", {yh.number}),
                 QStringLiteral("85/85/137"));
        QCOMPARE(text("select sum(ls_zje) from jxc_lsxssp where gl_djh=? and ls_zje<0", {yh.number}), QStringLiteral("-137"));
        QCOMPARE(text("select hy_zhje from jxc_hyxx where hy_sn=?", {WalkIn}), QStringLiteral("0"));
        // Neither door takes money for it.
        auto r = membercreditPayment(QString(), "10");
        r.partySn = WalkIn;
        QCOMPARE(PartyPayment::post(PartyPayment::Party::Member, r, context()).error, PartyPayment::WalkInMessage);
    }

    // Money pays the oldest sale first; the debt left sits on the newest.
    void twoSales()
    {
        QVERIFY(postSale("XS1", "222", "85"));
        QVERIFY(postSale("XS2", "60", "0"));
        QCOMPARE(text("select hy_zhje from jxc_hyxx where hy_sn=?", {M}), QStringLiteral("-197"));
        QVERIFY(pay("KF1", membercreditPayment(QString(), "150", QStringLiteral("qk"))));
        QCOMPARE(text("select hy_zhje from jxc_hyxx where hy_sn=?", {M}), QStringLiteral("-47"));
        QCOMPARE(text("select ls_yfje-ls_sfje from jxc_lsxsd where gl_djh=?", {m_numbers["XS1"]}), QStringLiteral("0"));
        QCOMPARE(text("select ls_yfje-ls_sfje from jxc_lsxsd where gl_djh=?", {m_numbers["XS2"]}), QStringLiteral("47"));
        QCOMPARE(ledgerOwed(M), QStringLiteral("47"));
    }

    // A write-off over the member's debt closes every sale, lowers the day's
    // profit, and its deletion takes all of it back.
    void writeOffRoundTrip()
    {
        QVERIFY(postSale("XS1", "222", "85"));
        QVERIFY(postSale("XS2", "60", "0"));
        // The sales keep the trail of a deleted payment in their notes.
        const QStringList kept = MembercreditKept + QStringList{"jxc_lsxsd.ls_note"};
        const auto before = m_probe->dumpAll(kept);
        const QString profit = text("select yy_xslr from jxc_tempyyfx");
        QCOMPARE(PartyPayment::post(PartyPayment::Party::Member, membercreditPayment(QString(), "150"), context()).choices,
                 QStringList({"yh", "qk"}));
        QVERIFY(pay("KF1", membercreditPayment(QString(), "150", QStringLiteral("yh"))));
        QCOMPARE(text("select hy_zhje from jxc_hyxx where hy_sn=?", {M}), QStringLiteral("0"));
        QCOMPARE(ledgerOwed(M), QStringLiteral("0"));
        QCOMPARE(row("select ls_yfje,ls_sfje,ls_yhje from jxc_lsxsd where gl_djh=?", {m_numbers["XS2"]}),
                 QStringLiteral("13/13/47"));
        QCOMPARE(text("select yy_xslr from jxc_tempyyfx"), (Money::fromString(profit) - membercreditM("47")).toString());
        QVERIFY(remove("KF1"));
        const QString diff = differences(before, m_probe->dumpAll(kept));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Money received (at the sale or by a payment) and the stored value's
    // part stay apart: a bonus a later sale puts on the card, a top-up and a
    // transfer onto the card that settle an older sale are the card's part,
    // a cash receipt is money; deleting a payment takes back money first, a
    // deletion of the card's credit takes back the card's part first. The
    // shift's stored-value sum reads the same parts.
    void laterMoneyAndCardKeptApart()
    {
        dm().execSql("update jxc_hyyh set hh_yh2=100,hh_yh3=2 where hh_sn='100009'");
        QVERIFY(postSale("XS1", "176", "0"));
        QCOMPARE(parts("XS1"), QStringLiteral("0/0/176"));
        QVERIFY(pay("KF1", membercreditPayment(m_numbers["XS1"], "100", QStringLiteral("qk"))));
        QCOMPARE(parts("XS1"), QStringLiteral("100/0/76"));
        QVERIFY(postSale("XS2", "100", "100"));
        QCOMPARE(text("select hy_zhje from jxc_hyxx where hy_sn=?", {M}), QStringLiteral("-74"));
        QCOMPARE(parts("XS1"), QStringLiteral("100/2/74"));
        QCOMPARE(parts("XS2"), QStringLiteral("100/0/0"));

        const Members::TopUpPoints noPoints;
        QVERIFY(Members::StoredValue::topUp({M, Money::fromInt(5), Money::fromInt(5), QString(),
                                             Members::MemberPayment::exact(Money::fromInt(5))},
                                            context(), noPoints)
                    .ok);
        QCOMPARE(parts("XS1"), QStringLiteral("100/7/69"));
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj,"
                     "hy_qx,hy_cs,hy_status) values ('100003','','8003','转出丙','100001','100009',0,50,0,0,0,0,0,1)");
        const auto moved = Members::Transfers::transfer({QStringLiteral("100003"), M, QStringLiteral("8002"),
                                                         Money::fromInt(8)},
                                                        context());
        QVERIFY2(moved.ok, qPrintable(moved.error));
        QCOMPARE(parts("XS1"), QStringLiteral("100/15/61"));

        // The bonus's sale deleted: the card's part of XS1 gives it back.
        QVERIFY(remove("XS2"));
        QCOMPARE(parts("XS1"), QStringLiteral("100/13/63"));
        // The payment deleted: its money goes, the card's part stays.
        QVERIFY(remove("KF1"));
        QCOMPARE(parts("XS1"), QStringLiteral("0/13/163"));
        // A payment over the whole debt settles it with money; the rest
        // stays on the card.
        QVERIFY(pay("KF2", membercreditPayment(QString(), "170")));
        QCOMPARE(parts("XS1"), QStringLiteral("163/13/0"));
        QCOMPARE(text("select hy_zhje from jxc_hyxx where hy_sn=?", {M}), QStringLiteral("7"));

        const ShiftFigures shift = Shift::figures(QStringLiteral("admin"), QStringLiteral("2000-01-01"),
                                                         QStringLiteral("2099-12-31"));
        QCOMPARE(shift.stored.toString(), QStringLiteral("13"));
    }

    // The card's part as posted (covered with no choice, or an overpayment
    // put on the card), through a payment and its deletion, the deletion of
    // the top-up that covered it (the sale reopens: the part cannot exceed
    // what it received beyond the money) and the sale's own deletion.
    void cardPartThroughRoundTrips()
    {
        QVERIFY(pay("KF0", membercreditPayment(QString(), "50")));
        QVERIFY(postSale("XS1", "200", "30"));
        QCOMPARE(row("select pos_xj,pos_czk,ls_sfje from jxc_lsxsd"), QStringLiteral("30/50/80"));
        QCOMPARE(parts("XS1"), QStringLiteral("30/50/120"));
        const QStringList kept = MembercreditKept + QStringList{"jxc_lsxsd.ls_note"};
        const auto sold = m_probe->dumpAll(kept);
        QVERIFY(pay("KF1", membercreditPayment(m_numbers["XS1"], "120", QStringLiteral("qk"))));
        QCOMPARE(parts("XS1"), QStringLiteral("150/50/0"));
        QVERIFY(remove("KF1"));
        const QString diff = differences(sold, m_probe->dumpAll(kept));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QVERIFY(remove("KF0"));
        QCOMPARE(parts("XS1"), QStringLiteral("30/0/170"));
        // The shift hand-over reads the card's part as the lists do.
        QCOMPARE(Shift::figures(QStringLiteral("admin"), QStringLiteral("2000-01-01"), QStringLiteral("2099-12-31"))
                     .stored.toString(),
                 QStringLiteral("0"));
        QVERIFY(remove("XS1"));
        QCOMPARE(text("select hy_zhje from jxc_hyxx where hy_sn=?", {M}) + "/"
                     + text("select yh_zje from jxc_yhzh where yh_name='现金'"),
                 QStringLiteral("0/0"));

        QVERIFY(pay("KF2", membercreditPayment(QString(), "50")));
        QVERIFY(postSale("XS2", "100", "60"));
        QCOMPARE(parts("XS2"), QStringLiteral("60/40/0"));
        QVERIFY(postSale("XS3", "100", "128.75"));
        QCOMPARE(parts("XS3"), QStringLiteral("128.75/-28.75/0"));
    }

    // A payment whose money was spent since cannot be taken back.
    void spentPaymentStays()
    {
        QVERIFY(postSale("XS1", "100", "0"));
        QVERIFY(pay("KF1", membercreditPayment(QString(), "300")));
        QCOMPARE(text("select hy_zhje from jxc_hyxx where hy_sn=?", {M}), QStringLiteral("200"));
        // Spent since: moved to another member's card.
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj,"
                     "hy_qx,hy_cs,hy_status) values ('100003','','8003','转入丙','100001','100009',0,0,0,0,0,0,0,1)");
        const auto moved = Members::Transfers::transfer({M, QStringLiteral("100003"), QStringLiteral("8003"),
                                                         Money::fromInt(200)},
                                                        context());
        QVERIFY2(moved.ok, qPrintable(moved.error));
        QCOMPARE(text("select hy_zhje from jxc_hyxx where hy_sn=?", {M}), QStringLiteral("0"));
        const auto all = m_probe->dumpAll();
        QVERIFY(!remove("KF1"));
        QVERIFY(m_probe->dumpAll() == all);
    }
};

QILAN_TEST_GUILESS_MAIN(TestMemberCredit)
#include "tst_membercredit.moc"
#include "core/datamodule.h"
