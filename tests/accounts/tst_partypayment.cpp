/*
 * Runs one set of payment cases against three kinds of party, customer, supplier and member, by
 * posting vouchers through PartyPayment::post and reading the tables back. A PartypaymentKind
 * supplies the queries and signs that differ between them, so one test body serves all three. A
 * case seeds open rows with seedOpen, builds a request, posts it, and compares the rows, which
 * column() flattens into one line of text. init() must come first: it opens the books, freezes the
 * clock at 2012-10-09 and puts 10000 in the cash account. Requests are dated 2012-10-08 by
 * default, so a voucher's own day and the day it is saved differ.
 */
#include "purchaseworld.h"
#include "supplierbooks.h"
#include "testmain.h"
#include "olderset.h"

#include "accounts/customerdocumentdeletion.h"
#include "accounts/customerstatistics.h"
#include "accounts/partyledger.h"
#include "core/accountset.h"
#include "accounts/partypayment.h"
#include "accounts/supplierdocumentdeletion.h"
#include "accounts/voucherallocation.h"
#include "core/schema.h"
#include "ledger/memberbook.h"
#include "platform/clock.h"

using namespace purchasefixture;
using PartyPayment::Party;

// What the cases of one party kind read and write: its code, its documents,
// vouchers and balance, and the tables a voucher of it may write. Outside the
// anonymous namespace, as the test class's lambdas capture it
// (-Wsubobject-linkage).
struct PartypaymentKind {
    // Goes to PartyPayment::post, and also picks the branch in seedOpen, deleteVoucher and
    // checkBooks.
    Party party;
    // The balance query below names the party by a literal number, so this has to be the same
    // number or the balance of another party is read.
    QString partySn;
    // request() builds the voucher number from it. Customer and member share KF, as their vouchers
    // lie in the same table.
    QString voucherPrefix;
    QString documents; // number:payable:paid:discount, by number
    QString vouchers;  // number:unallocated:whole:document:note, by number
    // Takes the voucher number as its one bound value.
    QString voucherDay;
    // The sign differs by kind: a customer who owes 300 has 300 here, while a member who owes 300,
    // or a supplier still owed 300, has -300.
    QString balance;
    // +1 where a voucher brings money into the cash account, -1 where it takes money out.
    int cashSign;
    // Dumped before and after a refusal and passed to the failure check. A table left out here is
    // one whose stray writes those tests do not see.
    QStringList tables;
};

namespace {

// Case amounts are written as text and pass through Money both when seeded and when compared, so
// the two sides have one form.
Money partyM(const QString &s) { return Money::fromString(s); }

// The kinds are function statics, so the reference stays valid for the whole run and the tests may
// keep it and capture it in lambdas. Any name but "member" and "supplier" gives the customer, so a
// new kind needs its own branch at the end.
const PartypaymentKind &kindNamed(const QString &name)
{
    static const PartypaymentKind customer{
        Party::Customer,
        QStringLiteral("100001"),
        QStringLiteral("KF"),
        QStringLiteral("select gl_djh,ls_yfje,ls_sfje,ls_yhje from jxc_lsxsd order by gl_djh"),
        QStringLiteral("select kf_sn,kf_fkje,kf_je,gl_djh,kf_note from jxc_khfk order by kf_sn"),
        QStringLiteral("select kf_fkrq from jxc_khfk where kf_sn=?"),
        QStringLiteral("select kh_lwje from jxc_khxx where kh_sn='100001'"),
        +1,
        {"jxc_lsxsd", "jxc_khfk", "jxc_fkmx", "jxc_xjyh", "jxc_yhzh", "jxc_khxx", "jxc_tempyyfx", "jxc_log"}};
    // Lists jxc_kcjs besides the day's figures, because a write-off on a receipt also moves the
    // month's purchases.
    static const PartypaymentKind supplier{
        Party::Supplier,
        supplierbooks::SupplierSn,
        QStringLiteral("GF"),
        QStringLiteral("select j_sn,j_yfje,j_sfje,j_yhje from jxc_jhd order by j_sn"),
        QStringLiteral("select gf_sn,gf_fkje,gf_je,gl_djh,gf_note from jxc_ghsfk order by gf_sn"),
        QStringLiteral("select gf_fkrq from jxc_ghsfk where gf_sn=?"),
        QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn='100002'"),
        -1,
        {"jxc_jhd", "jxc_ghsfk", "jxc_fkmx", "jxc_xjyh", "jxc_yhzh", "jxc_ghsxx", "jxc_tempyyfx", "jxc_kcjs", "jxc_log"}};
    // A member is paid through the customer's sale and voucher tables. Its balance is kept in
    // jxc_hyxx instead, and its payment also writes a journal row in jxc_hyxf.
    static const PartypaymentKind member{
        Party::Member,
        QStringLiteral("200001"),
        QStringLiteral("KF"),
        QStringLiteral("select gl_djh,ls_yfje,ls_sfje,ls_yhje from jxc_lsxsd order by gl_djh"),
        QStringLiteral("select kf_sn,kf_fkje,kf_je,gl_djh,kf_note from jxc_khfk order by kf_sn"),
        QStringLiteral("select kf_fkrq from jxc_khfk where kf_sn=?"),
        QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn='200001'"),
        +1,
        {"jxc_lsxsd", "jxc_khfk", "jxc_fkmx", "jxc_xjyh", "jxc_yhzh", "jxc_hyxx", "jxc_hyxf", "jxc_tempyyfx", "jxc_log"}};
    if (name == QLatin1String("member"))
        return member;
    return name == QLatin1String("supplier") ? supplier : customer;
}

// The party's open rows, separated by ";": documents "XS…/CJ…:payable:paid[:day]",
// returns "XT…/CT…:payable:paid", vouchers "KF…/GF…:unallocated". A
// customer's balance is set as given; a supplier's from its rows, as the
// postings would have left it; a member's wholesale sales leave open what
// its balance is below zero.
void seedOpen(const PartypaymentKind &k, const QString &rows, const QString &balance)
{
    const QString sn = k.partySn;
    // Empty parts are skipped, so a case with no open rows passes an empty string and seeds no
    // document or voucher.
    for (const QString &row : rows.split(';', Qt::SkipEmptyParts)) {
        const QStringList f = row.split(':');
        // value() is used because a voucher row has only two fields, where operator[] would run
        // past the end. The voucher branches do not use paid.
        const QVariant payable = partyM(f.value(1)).toVariant(), paid = partyM(f.value(2)).toVariant();
        // A member's sale holds the party number in both kh_sn and hy_sn and has ls_zt 'pf'; a
        // customer's leaves hy_sn and ls_zt null. Each seeded sale is dated 2012-09-10, whatever
        // day its number suggests, so a test that needs another date has to update the row.
        if (f[0].startsWith("XS"))
            dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ls_zt,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,"
                         "ls_yhje,ls_th,ls_qk) values (?,?,?,?,'100001','2012-09-10',?,?,'100002','原备注','admin',0,0,0)",
                         {f[0], sn, k.party == Party::Member ? QVariant(sn) : QVariant(),
                          k.party == Party::Member ? QVariant("pf") : QVariant(), payable, paid});
        else if (f[0].startsWith("XT"))
            dm().execSql("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,a_name) "
                         "values (?,?,'100001','2012-09-11',?,?,'100002','admin')",
                         {f[0], sn, payable, paid});
        else if (f[0].startsWith("KF"))
            dm().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_je,gl_djh,u_sn,a_name,kh_sn) "
                         "values (?,'2012-09-01','现金',?,?,'','100002','admin',?)",
                         {f[0], partyM(f[1]).toVariant(), partyM(f[1]).toVariant(), sn});
        else if (f[0].startsWith("CJ"))
            dm().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_yhje,j_th,j_qk) "
                         "values (?,?,'100001',?,?,?,'100002','原备注','admin',0,0,0)",
                         {f[0], sn, f.value(3, "2012-09-20"), payable, paid});
        else if (f[0].startsWith("CT"))
            dm().execSql("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,u_sn,a_name) "
                         "values (?,?,'100001','2012-09-21',?,?,'100002','admin')",
                         {f[0], sn, payable, paid});
        else
            dm().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_je,gl_djh,u_sn,a_name,ghs_sn) "
                         "values (?,'2012-09-01','期初应付',?,0,'','100002','admin',?)",
                         {f[0], partyM(f[1]).toVariant(), sn});
    }
    // Comes after the rows, because a member's or supplier's balance is summed from them; the
    // balance argument is used for a customer alone. For a member, sales of 600 and 700 with
    // nothing paid give -1300.
    if (k.party == Party::Member) {
        // The card type of the member inserted next. Its hh_yh1 starts at 1, no bonus, and the
        // preview test sets it to the factor under test.
        dm().execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100009','原价',1,1,0,0)");
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj,hy_qx,"
                     "hy_cs,hy_status) values (?,'','8002','批发甲','100001','100009',0,"
                     "-(select coalesce(sum(ls_yfje-ls_sfje),0) from jxc_lsxsd where hy_sn=?),0,0,0,0,0,1)",
                     {sn, sn});
    } else if (k.party == Party::Customer)
        dm().execSql("update jxc_khxx set kh_lwje=? where kh_sn=?", {partyM(balance).toVariant(), sn});
    else
        dm().execSql("update jxc_ghsxx set ghs_lwje=(select coalesce(sum(gf_fkje),0) from jxc_ghsfk where ghs_sn=?)"
                     "-(select coalesce(sum(j_yfje-j_sfje),0) from jxc_jhd where ghs_sn=?)"
                     "-(select coalesce(sum(th_yfje-th_sfje),0) from jxc_thd where ghs_sn=?) where ghs_sn=?",
                     {sn, sn, sn, sn});
}

// Builds a complete, valid request, so a test has to change only the field it is about. The
// default date is the day before the frozen clock.
PartyPayment::Request request(const PartypaymentKind &k, const QString &document, const QString &amount, const QString &mode,
                              const QDate &date = QDate(2012, 10, 8))
{
    PartyPayment::Request r;
    r.partySn = k.partySn;
    r.documentNo = document;
    r.amount = partyM(amount);
    r.method = QStringLiteral("现金");
    r.accountName = QStringLiteral("现金");
    r.handlerSn = QStringLiteral("100002");
    // The apostrophe is deliberate test data: a statement that pasted the note into its SQL
    // instead of binding it would break here.
    r.note = QStringLiteral("收付'备注");
    r.warehouseName = QStringLiteral("主仓库");
    r.date = date;
    // For a customer on 2012-10-08 this gives KF121008010001, the number the expected texts are
    // written with. Another date changes the number too.
    r.number = k.voucherPrefix + date.toString("yyMMdd") + QStringLiteral("010001");
    r.settleMode = mode;
    return r;
}

// Posts as the operator admin, the same one deleteVoucher uses.
PartyPayment::Outcome post(const PartypaymentKind &k, const PartyPayment::Request &r)
{
    return PartyPayment::post(k.party, r, Documents::PostingContext::forOperator(QStringLiteral("admin")));
}

// Members go through the customer's deletion, since their vouchers are KF rows in jxc_khfk like a
// customer's.
Documents::PostingOutcome deleteVoucher(const PartypaymentKind &k, const QString &number)
{
    const auto context = Documents::PostingContext::forOperator(QStringLiteral("admin"));
    return k.party == Party::Supplier ? SupplierDocumentDeletion::deleteDocument(number, QStringLiteral("录错了"), context)
                                      : CustomerDocumentDeletion::deleteDocument(number, QStringLiteral("录错了"), context);
}

// Reads one figure and passes it through Money, so the comparison does not hang on how the
// database prints a number.
QString moneyOf(const QString &sql, const Params &params = {}) { return partyM(scalar(sql, params)).toString(); }

// Flattens a result into one string: cells joined by ":", rows by a space, doubles printed as
// Money. No rows gives an empty string, and an empty cell shows as two colons in a row, as in
// "KF121008010001:300:300::". The query needs an order of its own where more than one row may come
// back.
QString column(const QString &sql)
{
    QSqlQuery q = dm().openSelect(sql);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.value(i).typeId() == QMetaType::Double ? Money::fromVariant(q.value(i)).toString()
                                                                 : q.value(i).toString());
        out << cells.join(':');
    }
    return out.join(' ');
}

// Adds the row under "party: name".
QTestData &caseOf(const char *party, const char *name)
{
    // The party name is also streamed as the row's first value, so each _data method that uses
    // this must add the "party" column first. The tag it makes is read again in
    // choicesAndRefusals, which looks at how it ends.
    return QTest::addRow("%s: %s", party, name) << QString::fromLatin1(party);
}

}

// A customer's receipt voucher and a supplier's payment voucher, the same
// cases run for each: spread or on one document, each way of settling a
// difference, the figures a write-off moves and takes back, the refusals,
// the notes, and a failure at any statement.
class TestPartyPayment : public Fixture {
    Q_OBJECT

    // The party's balance follows its documents (a supplier's), and the cash
    // account moved by exactly its journal.
    void checkBooks(const PartypaymentKind &k)
    {
        // For customer and member the account must have moved from init's 10000 by the sum of its
        // journal: after a receipt of 1000 both sides are 1000. Changing the 10000 in one place
        // means changing it in the other. A QCOMPARE that fails here marks the test failed but
        // returns from this helper alone; the caller runs on.
        if (k.party == Party::Supplier)
            supplierbooks::checkInvariants();
        else
            QCOMPARE(moneyOf("select yh_zje-10000 from jxc_yhzh where yh_name='现金'"),
                     moneyOf("select coalesce(sum(xj_je),0) from jxc_xjyh where xj_kmmc='现金'"));
    }

private slots:
    // Qt Test calls this before each data row, so the rows do not build on each other's clock or
    // cash balance.
    void init()
    {
        open();
        // The exact moment matters: memberPaymentJournalStampedOnItsDay expects "2012-10-09
        // 09:00:00" for a payment dated today.
        Clock::freezeAt(QDateTime(QDate(2012, 10, 9), QTime(9, 0)));
        // The round starting sum that checkBooks subtracts and settlements() adds the payment to.
        dm().execSql("update jxc_yhzh set yh_zje=10000 where yh_name='现金'");
    }
    // Qt Test also calls this after a row that failed, so the frozen clock and the open books are
    // not carried into the next one.
    void cleanup()
    {
        Clock::setSource({});
        close();
    }

    // All columns are strings, so values streamed in the wrong order are not caught by type: keep
    // each row in the order of the columns below. The expected texts have the form column() makes.
    void settlements_data()
    {
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("balance"); // a customer's, before
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("documents"); // number:payable:paid:discount after
        // voucher:document:amount in the order the rows were written, with 核销 after the voucher
        // number where the row is a write-off.
        QTest::addColumn<QString>("allocations");
        QTest::addColumn<QString>("vouchers"); // number:unallocated:whole:document:note
        QTest::addColumn<QString>("balanceAfter");
        const QString twoSales = "XS120910010001:600:0;XS120911010001:700:0";
        // The older sale is filled first: 600 to it, the other 400 to the sale of 700, nothing
        // left unallocated. The balance goes from 1300 to 300.
        caseOf("customer", "automatic 1300 <- 1000 qk")
            << twoSales << "1300" << "" << "1000" << "qk" << "XS120910010001:600:600:0 XS120911010001:700:400:0"
            << "KF121008010001:XS120910010001:600 KF121008010001:XS120911010001:400"
            << "KF121008010001:0:1000::销售单合计收款1000元" << "300";
        // 1500 less the 1300 open leaves 200 unallocated on the voucher and a balance of -200. No
        // mode is given, since an excess asks for no choice.
        caseOf("customer", "automatic above everything")
            << twoSales << "1300" << "" << "1500" << "" << "XS120910010001:600:600:0 XS120911010001:700:700:0"
            << "KF121008010001:XS120910010001:600 KF121008010001:XS120911010001:700"
            << "KF121008010001:200:1500::销售单合计收款1500元" << "-200";
        // The balance decides here, not the open sales: with nothing owed, both sales stay
        // untouched and the whole 300 is kept unallocated, with no allocation rows.
        caseOf("customer", "kh_lwje 0: an advance, no note")
            << twoSales << "0" << "" << "300" << "" << "XS120910010001:600:0:0 XS120911010001:700:0:0" << ""
            << "KF121008010001:300:300::" << "-300";
        // The same rule below zero: -50 less 300 gives -350, and the open sale of 600 gets
        // nothing.
        caseOf("customer", "kh_lwje below 0: an advance")
            << "XS120910010001:600:0" << "-50" << "" << "300" << "" << "XS120910010001:600:0:0" << ""
            << "KF121008010001:300:300::" << "-350";
        // The other way round: 400 is owed but there is no sale to put the money on, so 100 stays
        // unallocated while the balance still falls to 300.
        caseOf("customer", "owed but no sale open: an advance")
            << "" << "400" << "" << "100" << "qk" << "" << "" << "KF121008010001:100:100::" << "300";
        // The voucher is for 800 but the sale takes 500, so the note speaks of 500 and 300 stays
        // unallocated. The 10 in the discount is set by settlements() before posting.
        caseOf("customer", "one sale 500 <- 800")
            << "XS120910010001:500:0" << "500" << "XS120910010001" << "800" << "" << "XS120910010001:500:500:10"
            << "KF121008010001:XS120910010001:500"
            << "KF121008010001:300:800:XS120910010001:为销售单XS120910010001收款500元" << "-300";
        // qk leaves the rest open: the sale has 300 of 500 paid and the balance stays at 200.
        caseOf("customer", "one sale 500 <- 300 qk")
            << "XS120910010001:500:0" << "500" << "XS120910010001" << "300" << "qk" << "XS120910010001:500:300:10"
            << "KF121008010001:XS120910010001:300"
            << "KF121008010001:0:300:XS120910010001:为销售单XS120910010001收款300元" << "200";
        // yfk closes the sale with a second voucher, numbered next, that carries -200 unallocated.
        // The first shows a whole of 500, yet only the 300 moves cash, and the balance ends at
        // 200, as with qk.
        caseOf("customer", "one sale 500 <- 300 yfk")
            << "XS120910010001:500:0" << "500" << "XS120910010001" << "300" << "yfk" << "XS120910010001:500:500:10"
            << "KF121008010001:XS120910010001:300 KF121008010002:XS120910010001:200"
            << "KF121008010001:0:500:XS120910010001:为销售单XS120910010001收款500元 "
               "KF121008010002:-200:0:XS120910010001:XS120910010001从预付款中支付200元"
            << "200";
        // yh lowers the payable instead: 500 becomes 300, and the 200 joins the earlier 10 to make
        // 210. The write-off's allocation row is written before the money's, and nothing stays
        // owed.
        caseOf("customer", "one sale 500 <- 300 yh, discount added to the earlier one")
            << "XS120910010001:500:0" << "500" << "XS120910010001" << "300" << "yh" << "XS120910010001:300:300:210"
            << "KF121008010001核销:XS120910010001:200 KF121008010001:XS120910010001:300"
            << "KF121008010001:0:300:XS120910010001:为销售单XS120910010001收款300元" << "0";

        // A member's payment raises its balance, and the sales read their
        // open amounts again from it, newest first: the oldest is paid first.
        caseOf("member", "automatic 1300 <- 1000 qk")
            << twoSales << "" << "" << "1000" << "qk" << "XS120910010001:600:600:0 XS120911010001:700:400:0"
            << "KF121008010001:XS120911010001:400 KF121008010001:XS120910010001:600"
            << "KF121008010001:0:1000::销售单合计收款1000元" << "-300";
        // What goes on the card is money received that no sale holds: the
        // voucher keeps it unallocated.
        caseOf("member", "automatic above everything: the rest stays on the card")
            << twoSales << "" << "" << "1500" << "" << "XS120910010001:600:600:0 XS120911010001:700:700:0"
            << "KF121008010001:XS120911010001:700 KF121008010001:XS120910010001:600"
            << "KF121008010001:200:1500::销售单合计收款1500元" << "200";
        // No balance is given for a member, as seedOpen derives it: -500 plus the 300 paid is
        // -200.
        caseOf("member", "one sale 500 <- 300 qk")
            << "XS120910010001:500:0" << "" << "XS120910010001" << "300" << "qk" << "XS120910010001:500:300:10"
            << "KF121008010001:XS120910010001:300"
            << "KF121008010001:0:300:XS120910010001:为销售单XS120910010001收款300元" << "-200";
        // Paying 300 and writing off 200 brings the member's balance from -500 to 0.
        caseOf("member", "one sale 500 <- 300 yh, discount added to the earlier one")
            << "XS120910010001:500:0" << "" << "XS120910010001" << "300" << "yh" << "XS120910010001:300:300:210"
            << "KF121008010001核销:XS120910010001:200 KF121008010001:XS120910010001:300"
            << "KF121008010001:0:300:XS120910010001:为销售单XS120910010001收款300元" << "0";

        const QString twoReceipts = "CJ120920010001:600:0;CJ120921010001:700:0";
        // A supplier's balance starts at -1300, the sum of the open receipts, and 1000 paid brings
        // it to -300.
        caseOf("supplier", "automatic qk 600/700 <- 1000")
            << twoReceipts << "" << "" << "1000" << "qk" << "CJ120920010001:600:600:0 CJ120921010001:700:400:0"
            << "GF121008010001:CJ120920010001:600 GF121008010001:CJ120921010001:400"
            << "GF121008010001:0:1000::采购单合计付款1000元" << "-300";
        // 1300 settles both receipts; the last 200 stays unallocated and turns the balance to
        // +200.
        caseOf("supplier", "automatic above everything")
            << twoReceipts << "" << "" << "1500" << "" << "CJ120920010001:600:600:0 CJ120921010001:700:700:0"
            << "GF121008010001:CJ120920010001:600 GF121008010001:CJ120921010001:700"
            << "GF121008010001:200:1500::采购单合计付款1500元" << "200";
        // The money runs out exactly at the first receipt, so the second is written off whole:
        // payable 0, paid 0, discount 400. It has a write-off row and no money row.
        caseOf("supplier", "automatic yh 600 on 600+400")
            << "CJ120920010001:600:0;CJ120921010001:400:0" << "" << "" << "600" << "yh"
            << "CJ120920010001:600:600:0 CJ120921010001:0:0:400"
            << "GF121008010001:CJ120920010001:600 GF121008010001核销:CJ120921010001:400"
            << "GF121008010001:0:600::采购单合计付款600元" << "0";
        // The first receipt has 150 paid on 100, so it gives back 50 as a row of -50. That makes
        // 550 for the second, which keeps 150 open. The balance goes from -650 to -150.
        caseOf("supplier", "receipt paid too much gives its surplus back")
            << "CJ120920010001:100:150;CJ120921010001:700:0" << "" << "" << "500" << "qk"
            << "CJ120920010001:100:100:0 CJ120921010001:700:550:0"
            << "GF121008010001:CJ120920010001:-50 GF121008010001:CJ120921010001:550"
            << "GF121008010001:0:500::采购单合计付款500元" << "-150";
        // With nothing owed, the whole payment is kept unallocated and gets no note.
        caseOf("supplier", "nothing owed: an advance")
            << "" << "" << "" << "300" << "" << "" << "" << "GF121008010001:300:300::" << "300";
        // With nothing owed and no receipt chosen, 0 is accepted and still writes a voucher. Where
        // something is owed it is refused, as choicesAndRefusals shows for one receipt.
        caseOf("supplier", "nothing owed: 0 passes") << "" << "" << "" << "0" << "" << "" << "" << "GF121008010001:0:0::"
                                                  << "0";
        // The seeded balance is -350 from the voucher plus 50 from the return, so -300, and paying
        // 300 brings it to 0. Neither row is allocated to: the old voucher keeps its -350 and the
        // new one its 300.
        caseOf("supplier", "only returns and vouchers open")
            << "CT120921010001:-50:0;GF120901010001:-350" << "" << "" << "300" << "" << "" << ""
            << "GF120901010001:-350:0:: GF121008010001:300:300::" << "0";
        // 500 goes to the receipt and 300 stays unallocated; the balance moves from -500 to 300.
        caseOf("supplier", "one receipt 500 <- 800")
            << "CJ120920010001:500:0" << "" << "CJ120920010001" << "800" << "" << "CJ120920010001:500:500:0"
            << "GF121008010001:CJ120920010001:500"
            << "GF121008010001:300:800:CJ120920010001:为采购单CJ120920010001付款500元" << "300";
        // The receipt keeps 200 open, which is the -200 of the balance.
        caseOf("supplier", "one receipt 500 <- 300 qk")
            << "CJ120920010001:500:0" << "" << "CJ120920010001" << "300" << "qk" << "CJ120920010001:500:300:0"
            << "GF121008010001:CJ120920010001:300"
            << "GF121008010001:0:300:CJ120920010001:为采购单CJ120920010001付款300元" << "-200";
        // As for a customer, the missing 200 is drawn by a second voucher. The receipt is closed,
        // but the balance still shows -200, because only 300 was paid out.
        caseOf("supplier", "one receipt 500 <- 300 yfk")
            << "CJ120920010001:500:0" << "" << "CJ120920010001" << "300" << "yfk" << "CJ120920010001:500:500:0"
            << "GF121008010001:CJ120920010001:300 GF121008010002:CJ120920010001:200"
            << "GF121008010001:0:500:CJ120920010001:为采购单CJ120920010001付款500元 "
               "GF121008010002:-200:0:CJ120920010001:CJ120920010001从预付款中支付200元"
            << "-200";
        // The discount is 200 alone, as settlements() puts its earlier 10 on sales and not on
        // receipts.
        caseOf("supplier", "one receipt 500 <- 300 yh")
            << "CJ120920010001:500:0" << "" << "CJ120920010001" << "300" << "yh" << "CJ120920010001:300:300:200"
            << "GF121008010001核销:CJ120920010001:200 GF121008010001:CJ120920010001:300"
            << "GF121008010001:0:300:CJ120920010001:为采购单CJ120920010001付款300元" << "0";
    }
    // Posts one case and checks everything the voucher touches: documents, allocations, vouchers,
    // balance, cash account, cash journal and dates.
    void settlements()
    {
        QFETCH(QString, party);
        QFETCH(QString, open);
        QFETCH(QString, balance);
        QFETCH(QString, document);
        QFETCH(QString, amount);
        QFETCH(QString, mode);
        QFETCH(QString, documents);
        QFETCH(QString, allocations);
        QFETCH(QString, vouchers);
        QFETCH(QString, balanceAfter);
        const PartypaymentKind &k = kindNamed(party);
        seedOpen(k, open, balance);
        // A one-sale receipt's sale had an earlier discount of 10: a write-off adds to it.
        dm().execSql("update jxc_lsxsd set ls_yhje=10 where gl_djh='XS120910010001' and ls_yfje=500");
        // Checked before posting as well, so that seeded rows that do not agree are not taken for
        // a fault of the posting.
        checkBooks(k);
        const auto res = post(k, request(k, document, amount, mode));
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(res.number, k.voucherPrefix + "121008010001");
        // Read by number and not by date, so the expected text does not depend on the order in
        // which the documents were settled.
        QCOMPARE(column(k.documents), documents);
        // A write-off row (fk_lx 0) is marked, so that a deletion can take it back.
        QCOMPARE(column("select fk_sn||case when fk_lx=0 then '核销' else '' end,gl_djh,fk_je from jxc_fkmx order by id"),
                 allocations);
        QCOMPARE(column(k.vouchers), vouchers);
        QCOMPARE(moneyOf(k.balance), balanceAfter);
        // Uses the amount asked for, not the voucher's whole: with yfk a customer's 300 gives
        // 10300, although the voucher reads 500. For a supplier the same payment gives 9700.
        QCOMPARE(moneyOf("select yh_zje from jxc_yhzh where yh_name='现金'"),
                 (partyM("10000") + (k.cashSign > 0 ? partyM(amount) : -partyM(amount))).toString());
        // A customer's receipt spread over its sales names no warehouse; a
        // supplier's or member's payment names the one of the row it was
        // started from.
        const bool warehouse = k.party != Party::Customer || !document.isEmpty();
        // The expected journal row. The party number stands in ghs_sn for each kind, not for
        // suppliers alone.
        const QStringList cash{"2012-10-08", res.number, k.cashSign > 0 ? "收款单收款" : "付款单付款",
                               (k.cashSign > 0 ? partyM(amount) : -partyM(amount)).toString(), k.partySn,
                               warehouse ? "主仓库" : "", "收付'备注"};
        // The query has no condition, so this also requires that the payment wrote exactly one
        // cash row; a draw on the advance must not add a second.
        QCOMPARE(column("select xj_rq,gl_djh,xj_dlx,xj_je,ghs_sn,ck_name,xj_note from jxc_xjyh"), cash.join(':'));
        // Saved the day after the day chosen for it, the voucher (and a draw
        // it made on the advance, numbered on that day too) is dated that
        // day, as its number and cash movement are.
        QCOMPARE(scalar(k.voucherDay, {res.number}), QString("2012-10-08"));
        // Only yfk makes a second voucher, so only there is the next number looked up.
        if (mode == "yfk")
            QCOMPARE(scalar(k.voucherDay, {k.voucherPrefix + "121008010002"}), QString("2012-10-08"));
        checkBooks(k);
    }

    // A voucher dated back is listed on its own day, in the party's list of
    // documents and (a receipt) in the receipts, and not on the day it was
    // saved: one voucher, one date.
    void datedBackVoucherListedOnItsDay_data()
    {
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("open");
        QTest::newRow("customer") << "customer" << "XS120910010001:600:0";
        QTest::newRow("member") << "member" << "XS120910010001:600:0";
        QTest::newRow("supplier") << "supplier" << "CJ120920010001:600:0";
    }
    // Pays 200 of 600 dated 2012-10-08 while the clock stands at 2012-10-09, then asks the lists
    // for each of the two days.
    void datedBackVoucherListedOnItsDay()
    {
        QFETCH(QString, party);
        QFETCH(QString, open);
        const PartypaymentKind &k = kindNamed(party);
        seedOpen(k, open, "600");
        const auto res = post(k, request(k, QString(), "200", "qk"));
        QVERIFY2(res.ok, qPrintable(res.error));
        // Gives one word per list, "listed" or "-", for a single day, which is passed as both
        // first and last day.
        const auto listed = [&](const QDate &day) {
            QStringList where;
            QVariantList p;
            // This call fills p with the values its SQL binds, so p may be paired with the SQL
            // only afterwards.
            const QString documents = k.party == Party::Supplier
                                          ? PartyLedger::documentsSql({QString(), day, day}, p)
                                          : PartyLedger::customerDocumentsSql({QString(), day, day}, p);
            QList<std::pair<QString, QVariantList>> lists{{documents, p}};
            if (k.party != Party::Supplier) {
                // A list of its own, because each query must get just the values it binds itself.
                QVariantList r;
                const QString receipts = CustomerStatistics::receiptsSql({QString(), day, day}, r);
                lists.append({receipts, r});
            }
            for (const auto &[sql, params] : lists) {
                const QueryResult q = dm().read(sql, params);
                // Both queries name the voucher number column djh, so one scan serves either list.
                bool found = false;
                for (int row = 0; row < q.rowCount(); ++row)
                    found = found || q.value(row, q.indexOf("djh")).toString() == res.number;
                where << (found ? "listed" : "-");
            }
            return where.join(' ');
        };
        // A supplier has one list to appear in, a customer or member two.
        const QString all = k.party == Party::Supplier ? "listed" : "listed listed";
        QCOMPARE(listed(QDate(2012, 10, 8)), all);
        // The day of saving must show the voucher in none of them, so each word is turned into
        // "-".
        QCOMPARE(listed(QDate(2012, 10, 9)), QString(all).replace("listed", "-"));
    }

    // A member's payment's journal row, which the member lists show as its
    // time, carries its voucher's day: dated back, the day alone, as its
    // voucher, for it was taken at no time of that day (it read 23:59:59);
    // taken on the day, the moment it was saved.
    void memberPaymentJournalStampedOnItsDay_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("dated back") << QDate(2012, 10, 8) << "2012-10-08";
        // The time is the one init() froze the clock at.
        QTest::newRow("on the day") << QDate(2012, 10, 9) << "2012-10-09 09:00:00";
    }
    // The journal row is found by the voucher number, which is stored as its xf_id.
    void memberPaymentJournalStampedOnItsDay()
    {
        QFETCH(QDate, date);
        QFETCH(QString, stamp);
        const PartypaymentKind &k = kindNamed("member");
        seedOpen(k, "XS120910010001:600:0", "600");
        // The date also goes into the number, so the second row's voucher is KF121009010001.
        const auto res = post(k, request(k, QString(), "200", "qk", date));
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(scalar("select xf_rq from jxc_hyxf where xf_id=?", {res.number}), stamp);
    }

    // A write-off's figures besides the documents: over all of a customer's
    // sales the day's profit the sales never made (whether the day had its
    // row or not), on a supplier's receipt its day's and month's purchases,
    // in either mode. Deleting the voucher takes all of it back: the money,
    // the write-off on the documents, the balance and the figures.
    void writeOffFigures_data()
    {
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("dayRow"); // inserted before, when given
        // A query, not a value: it runs once after posting and again after the deletion.
        QTest::addColumn<QString>("figures");
        QTest::addColumn<QString>("documentsAfter");
        QTest::addColumn<QString>("figuresAfter");
        QTest::addColumn<QString>("balanceAfter");
        QTest::addColumn<QString>("documentsBack");
        QTest::addColumn<QString>("figuresBack");
        QTest::addColumn<QString>("balanceBack");
        const QString sales = "XS120910010001:400:0;XS120911010001:600:0";
        // The profit is looked up on 2012-09-20, the payment's day, while the sales themselves are
        // dated 2012-09-10.
        const QString profit = "select yy_xssl,yy_xsje,yy_xslr from jxc_tempyyfx where yy_rq='2012-09-20'";
        const QString dayRow = "insert into jxc_tempyyfx (yy_rq,yy_cgsl,yy_cgje,yy_xssl,yy_xsje,yy_xscb,yy_xslr,a_name) "
                               "values ('2012-09-20',0,0,3,900,500,400,'admin')";
        // 600 pays the first sale's 400 and 200 of the second, and the other 400 is written off.
        // The day's profit goes from 400 to 0 and back; the quantity 3 and the sales amount 900 do
        // not move.
        caseOf("customer", "automatic, day row present")
            << sales << "1000" << "" << "600" << QDate(2012, 9, 20) << dayRow << profit
            << "XS120910010001:400:400:0 XS120911010001:200:200:400" << "3:900:0" << "0"
            << "XS120910010001:400:0:0 XS120911010001:600:0:0" << "3:900:400" << "1000";
        // With no row for the day, one is made with a profit of -400. Deleting the voucher brings
        // it to zeros and leaves the row in place.
        caseOf("customer", "automatic, no day row")
            << sales << "1000" << "" << "600" << QDate(2012, 9, 20) << "" << profit
            << "XS120910010001:400:400:0 XS120911010001:200:200:400" << "0:0:-400" << "0"
            << "XS120910010001:400:0:0 XS120911010001:600:0:0" << "0:0:0" << "1000";
        // The same figures as for a customer, with the balance on the member's side: -1000, then
        // 0, then -1000 again.
        caseOf("member", "automatic, day row present")
            << sales << "" << "" << "600" << QDate(2012, 9, 20) << dayRow << profit
            << "XS120910010001:400:400:0 XS120911010001:200:200:400" << "3:900:0" << "0"
            << "XS120910010001:400:0:0 XS120911010001:600:0:0" << "3:900:400" << "-1000";
        // Three subqueries make one row: the day's purchases, then the month's two amounts. They
        // are taken for 2012-09, the receipt's day and month, though the payment is dated
        // 2012-10-08.
        const QString purchases = "select (select yy_cgje from jxc_tempyyfx where yy_rq='2012-09-20'),"
                                  "(select js_cgje from jxc_kcjs where js_rq='2012-09' and ck_sn='100001'),"
                                  "(select js_zje from jxc_kcjs where js_rq='2012-09' and ck_sn='100001')";
        // The expected values are shared on purpose: 300 on a receipt of 500 writes off 200 and
        // moves all three figures by -200, whether the receipt is named or found.
        for (const char *name : {"one receipt", "automatic"})
            caseOf("supplier", name) << "CJ120920010001:500:0" << "" << (QByteArray(name) == "automatic" ? "" : "CJ120920010001")
                                  << "300" << QDate(2012, 10, 8) << "" << purchases << "CJ120920010001:300:300:200"
                                  << "-200:-200:-200" << "0" << "CJ120920010001:500:0:0" << "0:0:0" << "-500";
    }
    // Posts with yh in each case, checks the write-off, then deletes the voucher and checks that
    // the seeded state is back.
    void writeOffFigures()
    {
        QFETCH(QString, party);
        QFETCH(QString, open);
        QFETCH(QString, balance);
        QFETCH(QString, document);
        QFETCH(QString, amount);
        QFETCH(QDate, date);
        QFETCH(QString, dayRow);
        QFETCH(QString, figures);
        QFETCH(QString, documentsAfter);
        QFETCH(QString, figuresAfter);
        QFETCH(QString, balanceAfter);
        QFETCH(QString, documentsBack);
        QFETCH(QString, figuresBack);
        QFETCH(QString, balanceBack);
        const PartypaymentKind &k = kindNamed(party);
        seedOpen(k, open, balance);
        // Has to run before posting, so that the write-off finds the day's row already there.
        if (!dayRow.isEmpty())
            dm().execSql(dayRow);
        const auto res = post(k, request(k, document, amount, "yh", date));
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(column(k.documents), documentsAfter);
        QCOMPARE(column(figures), figuresAfter);
        QCOMPARE(moneyOf(k.balance), balanceAfter);
        checkBooks(k);
        const auto gone = deleteVoucher(k, res.number);
        QVERIFY2(gone.ok, qPrintable(gone.error));
        QCOMPARE(column(k.documents), documentsBack);
        QCOMPARE(column(figures), figuresBack);
        QCOMPARE(moneyOf(k.balance), balanceBack);
        // Both the money row and the write-off row must go; one left behind would still count
        // against a document.
        QCOMPARE(scalar("select count(*) from jxc_fkmx"), QString("0"));
        // The deletion has to keep the cash account and its journal in step as well.
        checkBooks(k);
    }

    // Without the choice a difference needs, nothing is written and the
    // allowed choices come back; a return or voucher rules the write-off out;
    // amounts below 0 (paid out: not above 0 where something is owed) and a
    // voucher without its handler are refused.
    void choicesAndRefusals_data()
    {
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("mode");
        // The modes still allowed, joined by commas in the order they are offered; empty where the
        // request is refused for another reason.
        QTest::addColumn<QString>("choices");
        QTest::addColumn<QString>("error");
        const QString choose = PartyPayment::ChoiceMessage;
        // Spread over all documents, a shortage offers yh and qk. yfk is offered only when one
        // document is named.
        caseOf("customer", "automatic, no choice") << "XS120910010001:500:0" << "" << "300" << "" << "yh,qk" << choose;
        // The mode asked for is yh, and it is refused with qk as the one choice, because a return
        // is open beside the sale.
        caseOf("customer", "write-off ruled out by a return")
            << "XS120910010001:500:0;XT120911010001:-10:0" << "" << "300" << "yh" << "qk" << choose;
        // An open voucher has the same effect as an open return.
        caseOf("customer", "write-off ruled out by a voucher")
            << "XS120910010001:500:0;KF120901010001:50" << "" << "300" << "yh" << "qk" << choose;
        // Naming the sale adds yfk, which comes first in the list.
        caseOf("customer", "one sale, no choice")
            << "XS120910010001:500:0" << "XS120910010001" << "300" << "" << "yfk,yh,qk" << choose;
        // A mode is given, so it is the amount that is refused and no choices come back.
        caseOf("customer", "negative") << "XS120910010001:500:0" << "" << "-5" << "qk" << ""
                                    << PartyPayment::ReceiveNegativeMessage;
        // 600 covers the 500, so no choice is needed and the missing handler is what stops it. The
        // test clears the handler by this tag.
        caseOf("customer", "no handler") << "XS120910010001:500:0" << "" << "600" << "" << ""
                                      << PartyPayment::NoHandlerMessage;
        caseOf("member", "automatic, no choice") << "XS120910010001:500:0" << "" << "300" << "" << "yh,qk" << choose;
        // A member asks for yfk, which a customer could use here, and gets back only the other
        // two.
        caseOf("member", "one sale, no choice: never from an advance")
            << "XS120910010001:500:0" << "XS120910010001" << "300" << "yfk" << "yh,qk" << choose;
        caseOf("member", "negative") << "XS120910010001:500:0" << "" << "-5" << "qk" << ""
                                     << PartyPayment::ReceiveNegativeMessage;
        // For a member 0 is refused with a message of its own, even with qk given.
        caseOf("member", "zero") << "XS120910010001:500:0" << "" << "0" << "qk" << "" << PartyPayment::ZeroMessage;
        // The row seeds an ordinary member; the test swaps in the walk-in number because of the
        // tag.
        caseOf("member", "walk-in") << "" << "" << "10" << "" << "" << PartyPayment::WalkInMessage;
        caseOf("member", "no handler") << "XS120910010001:500:0" << "" << "600" << "" << ""
                                       << PartyPayment::NoHandlerMessage;
        caseOf("supplier", "automatic, no choice") << "CJ120920010001:500:0" << "" << "300" << "" << "yh,qk" << choose;
        caseOf("supplier", "write-off ruled out by a return")
            << "CJ120920010001:500:0;CT120921010001:-10:0" << "" << "300" << "yh" << "qk" << choose;
        caseOf("supplier", "write-off ruled out by a voucher")
            << "CJ120920010001:500:0;GF120901010001:50" << "" << "300" << "yh" << "qk" << choose;
        caseOf("supplier", "one receipt, no choice")
            << "CJ120920010001:500:0" << "CJ120920010001" << "300" << "" << "yfk,yh,qk" << choose;
        // For a supplier 0 counts as not above 0 once a receipt is named, so it gets the same
        // message as a negative amount.
        caseOf("supplier", "one receipt, 0") << "CJ120920010001:500:0" << "CJ120920010001" << "0" << "qk" << ""
                                          << PartyPayment::PayNegativeMessage;
        // The same refusal without a named receipt, because 500 is owed.
        caseOf("supplier", "automatic, negative while owed")
            << "CJ120920010001:500:0" << "" << "-5" << "qk" << "" << PartyPayment::PayNegativeMessage;
        caseOf("supplier", "no handler") << "CJ120920010001:500:0" << "" << "600" << "" << ""
                                      << PartyPayment::NoHandlerMessage;
    }
    // Besides the message and the choices, it compares a dump of each of the party's tables from
    // before and after, so a refusal that had already written something is found.
    void choicesAndRefusals()
    {
        QFETCH(QString, party);
        QFETCH(QString, open);
        QFETCH(QString, document);
        QFETCH(QString, amount);
        QFETCH(QString, mode);
        QFETCH(QString, choices);
        QFETCH(QString, error);
        const PartypaymentKind &k = kindNamed(party);
        seedOpen(k, open, "500");
        // Taken after seeding, so the comparison covers only what the post did.
        QMap<QString, QStringList> before;
        for (const QString &t : k.tables)
            before[t] = dump(t);
        PartyPayment::Request r = request(k, document, amount, mode);
        // Chosen by the end of the tag, so renaming such a row in the data method would turn it
        // into a valid request.
        if (QByteArray(QTest::currentDataTag()).endsWith("no handler"))
            r.handlerSn.clear();
        // Replaces the seeded member's number with the ledger's walk-in number, the one the
        // refusal is about.
        if (QByteArray(QTest::currentDataTag()).endsWith("walk-in"))
            r.partySn = Ledger::WalkInMemberSn;
        const auto res = post(k, r);
        QVERIFY(!res.ok);
        QCOMPARE(res.error, error);
        QCOMPARE(res.choices.join(','), choices);
        // The dumps are compared table by table, so a failure names the table that changed.
        for (const QString &t : k.tables)
            QVERIFY2(dump(t) == before[t], qPrintable(t));
    }

    // The document's note names what this voucher put on it, the voucher
    // what it was for; the log names the voucher.
    void notesAndLog_data()
    {
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("open");
        // Here a query that reads the document's note, not a document number; the number is cut
        // out of the open row.
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("documentNote");
        QTest::addColumn<QString>("voucherNote");
        QTest::addColumn<QString>("log");
        // 800 is paid on 500. The notes of sale and voucher give the 500 that was allocated, the
        // log the whole 800. The new text is appended to the sale's old note after a "；".
        caseOf("customer", "one sale overpaid")
            << "XS120910010001:500:0" << "select ls_note from jxc_lsxsd" << "原备注；2012-10-08:KF121008010001收款500元"
            << "为销售单XS120910010001收款500元" << "客户付款单KF121008010001，付款金额：800元";
        caseOf("supplier", "one receipt overpaid")
            << "CJ120920010001:500:0" << "select j_note from jxc_jhd" << "原备注；2012-10-08:GF121008010001付款500元"
            << "为采购单CJ120920010001付款500元" << "供货商付款单GF121008010001，付款金额：800元";
    }
    void notesAndLog()
    {
        QFETCH(QString, party);
        QFETCH(QString, open);
        QFETCH(QString, document);
        QFETCH(QString, documentNote);
        QFETCH(QString, voucherNote);
        QFETCH(QString, log);
        const PartypaymentKind &k = kindNamed(party);
        seedOpen(k, open, "500");
        // Takes the part before the first colon of the seeded row, such as XS120910010001, as the
        // document to pay.
        QVERIFY(post(k, request(k, open.section(':', 0, 0), "800", "")).ok);
        QCOMPARE(scalar(document), documentNote);
        // Takes everything from the fifth field on, so a note that held a colon itself would still
        // come out whole.
        QCOMPARE(column(k.vouchers).section(':', 4), voucherNote);
        // Reads only the newest entry, so earlier entries in the log do not matter.
        QCOMPARE(scalar("select log_note from jxc_log order by id desc limit 1"), log);
    }

    // What a member's payment shows before it is saved is what its save
    // writes: the bonus at the card type's factor, the sales it settles by
    // its money and its bonus in the order it settles them (a sale dated
    // back is older), the money no sale takes (存入储值卡, its bonus beside
    // it, never inside), what stays owed, and the voucher's note. A payment dated back settles
    // from its own place: a sale after it then takes from the card what the
    // payment put there.
    void memberPreviewIsWhatTheSaveWrites_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("datedBack"); // a sale dated 2012-09-05
        QTest::addColumn<QString>("paidOn");    // the payment's day, the set's rows kept; empty: 2012-10-08
        QTest::addColumn<QString>("debt");      // owed beyond the open sales
        // The whole factor, not the extra: 1.1 gives a bonus of a tenth, 1 gives none.
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("settles"); // sale:money:card, in order
        QTest::addColumn<QString>("bonus");
        QTest::addColumn<QString>("toCard"); // money alone
        // For a named sale what that sale still has open, otherwise what the member owes in all.
        QTest::addColumn<QString>("owedAfter");
        QTest::addColumn<QString>("note");
        const QString twoSales = "XS120910010001:600:0;XS120911010001:700:0";
        // 1000 at 1.1 brings a bonus of 100. The first sale takes 600 of the money, the second the
        // other 400 and then the bonus, so 200 of the 1300 stays owed.
        QTest::newRow("spread at 1.1, short")
            << twoSales << "" << "" << "0" << "1.1" << "" << "1000" << "XS120910010001:600:0 XS120911010001:400:100"
            << "100" << "0" << "200" << "销售单合计收款1000元，储值卡赠送100元";
        // The named sale is filled first with 700, then 100 goes to the other. The 0 owed is the
        // named sale's own; the other still has 500 open.
        QTest::newRow("for the newer sale, the rest to the oldest")
            << twoSales << "" << "" << "0" << "1" << "XS120911010001" << "800"
            << "XS120911010001:700:0 XS120910010001:100:0" << "0" << "0" << "0" << "为销售单XS120911010001收款800元";
        // 1350 is owed and 1300 comes with a bonus of 130. The sales take 1250 of the money and 50
        // of the bonus. The other 50 of the money, as much as the debt, is shown under toCard, and
        // nothing stays owed.
        QTest::newRow("a debt no sale carries first, the rest onto the card")
            << twoSales << "" << "" << "50" << "1.1" << "" << "1300" << "XS120910010001:600:0 XS120911010001:650:50"
            << "130" << "50" << "0" << "销售单合计收款1300元，储值卡赠送130元";
        // The sale numbered later is dated 2012-09-05 and so comes first. It takes 500 and the
        // bonus of 50, and 1300 less 550 leaves 750.
        QTest::newRow("a sale dated back is the older")
            << twoSales << "XS120911010001" << "" << "0" << "1.1" << "" << "500" << "XS120911010001:500:50" << "50"
            << "0" << "750" << "销售单合计收款500元，储值卡赠送50元";
        // Dated today it would pay 400 of the newer sale too; at its own
        // place it puts that on the card, which the newer sale then takes.
        QTest::newRow("dated back before the newer sale")
            << twoSales << "XS120910010001" << "2012-09-07" << "0" << "1" << "" << "1000" << "XS120910010001:600:0"
            << "0" << "400" << "300" << "销售单合计收款1000元";
        // The older sale takes 600, so 400 of the money and the bonus of 100 lie on the card. The
        // sale of 700 after it draws those 500 and leaves 200 owed.
        QTest::newRow("dated back before the newer sale, at 1.1")
            << twoSales << "XS120910010001" << "2012-09-07" << "0" << "1.1" << "" << "1000" << "XS120910010001:600:0"
            << "100" << "400" << "200" << "销售单合计收款1000元，储值卡赠送100元";
        // No sale precedes the payment, so it settles none and has no note. Its 100 goes on the
        // card, and the later sale then owes 600.
        QTest::newRow("dated back before the only sale")
            << "XS120911010001:700:0" << "" << "2012-09-07" << "0" << "1" << "" << "100" << "" << "0" << "100" << "600"
            << "";
    }
    // Takes a preview and posts the very same request, then compares both with the expected
    // values, so the two cannot drift apart unnoticed.
    void memberPreviewIsWhatTheSaveWrites()
    {
        QFETCH(QString, open);
        QFETCH(QString, datedBack);
        QFETCH(QString, paidOn);
        QFETCH(QString, debt);
        QFETCH(QString, factor);
        QFETCH(QString, document);
        QFETCH(QString, amount);
        QFETCH(QString, settles);
        QFETCH(QString, bonus);
        QFETCH(QString, toCard);
        QFETCH(QString, owedAfter);
        QFETCH(QString, note);
        const PartypaymentKind &k = kindNamed("member");
        seedOpen(k, open, QString());
        // seedOpen gives each sale the same day, so the older one is made by moving its date
        // afterwards.
        dm().execSql("update jxc_lsxsd set ls_xsrq='2012-09-05' where gl_djh=?", {datedBack});
        // Lowers the balance without touching a sale, which makes a debt that none of the open
        // sales accounts for.
        dm().execSql("update jxc_hyxx set hy_zhje=hy_zhje-? where hy_sn=?", {partyM(debt).toVariant(), k.partySn});
        dm().execSql("update jxc_hyyh set hh_yh1=? where hh_sn='100009'", {partyM(factor).toVariant()});
        if (!paidOn.isEmpty()) {
            // The sales' rows as their postings keep them, each sale at its place.
            forgetStepsDone(dm());
            // The order matters: the steps are forgotten first, then the table is dropped, and
            // only then do the books come up to date, with the sales already at their changed
            // dates.
            dm().execSql("drop table jxc_hyjs");
            AccountSet::bringUpToDate(dm());
        }
        const QDate paid = paidOn.isEmpty() ? QDate(2012, 10, 8) : QDate::fromString(paidOn, Qt::ISODate);
        PartyPayment::Request r = request(k, document, amount, "qk", paid);
        // Turns on the bonus; the other tests leave this field as request() returns it.
        r.cardFactor = true;
        // Must be taken before post(), which changes the balance and the open sales that the
        // preview is worked out from.
        const PartyPayment::Preview v = PartyPayment::preview(Party::Member, r);
        QVERIFY(v.refusal.isEmpty());
        QStringList shown;
        for (const PartyPayment::SettledSale &s : v.settles)
            shown << QStringList{s.saleNo, s.money.toString(), s.card.toString()}.join(':');
        // A difference that is not above zero counts as nothing owed.
        const Money left = v.difference() > Money() ? v.difference() : Money();
        QCOMPARE(shown.join(' '), settles);
        // Joined into one string, so a failure shows all four values together.
        QCOMPARE(v.bonus.toString() + "/" + v.toCard.toString() + "/" + left.toString() + "/" + v.note,
                 bonus + "/" + toCard + "/" + owedAfter + "/" + note);

        const auto res = post(k, r);
        QVERIFY2(res.ok, qPrintable(res.error));
        // The save's own rows on the sales, money (1) and card (2), per sale in the order shown.
        QStringList written;
        // Asks for the rows sale by sale in the preview's order, so the order shown is not tested
        // by this, only the amounts.
        for (const PartyPayment::SettledSale &s : v.settles)
            written << s.saleNo + ":"
                           + column(QStringLiteral("select coalesce(sum(case when js_lx=1 then js_je end),0),"
                                                   "coalesce(sum(case when js_lx=2 then js_je end),0) from jxc_hyjs "
                                                   "where js_djh='%1' and gl_djh='%2'")
                                        .arg(res.number, s.saleNo));
        QCOMPARE(written.join(' '), settles);
        // Catches a sale that the save settled but the preview did not show. Rows without a sale
        // number are left out of the count.
        QCOMPARE(scalar("select count(distinct gl_djh) from jxc_hyjs where js_djh=? and gl_djh<>''", {res.number}),
                 QString::number(v.settles.size()));
        // The bonus is kept in the member's journal row, apart from the voucher.
        QCOMPARE(moneyOf("select xf_yhje from jxc_hyxf where xf_id=?", {res.number}), bonus);
        // What its money put on the card, as the voucher keeps it unallocated
        // and its copy and the lists call 存入储值卡; its bonus is apart.
        QCOMPARE(moneyOf("select kf_fkje from jxc_khfk where kf_sn=?", {res.number}), toCard);
        // In the first case the balance is -1300 + 1100 = -200, so 200 is owed; a balance above
        // zero counts as 0. With a named sale its own open amount is read instead.
        QCOMPARE(document.isEmpty() ? moneyOf("select max(-hy_zhje,0) from jxc_hyxx where hy_sn=?", {k.partySn})
                                    : moneyOf("select ls_yfje-ls_sfje from jxc_lsxsd where gl_djh=?", {document}),
                 owedAfter);
        QCOMPARE(scalar("select kf_note from jxc_khfk where kf_sn=?", {res.number}), note);
    }

    // The notes of a document paid many times stay within the column, newest last.
    void longNotes()
    {
        // 190 characters, the separator and 31 more make 222, so the front has to be cut to fit
        // 200. The cut is marked with "…", and the newest payment at the end stays whole.
        const QString longNote =
            VoucherAllocation::appendNote(QString(190, QChar(u'甲')), "2012-10-08:GF121008010001付款500元");
        QCOMPARE(longNote.size(), 200);
        QVERIFY(longNote.startsWith(QStringLiteral("…")) && longNote.endsWith(QStringLiteral("付款500元")));
    }

    // A failure at any statement leaves the account set as it was.
    void failureAtEachStatement_data()
    {
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("mode");
        // The two modes that write the most: yfk makes a second voucher, yh a write-off.
        for (const char *mode : {"yfk", "yh"}) {
            for (auto [table, event] : {std::pair{"jxc_khxx", "update"}, std::pair{"jxc_xjyh", "insert"},
                                        std::pair{"jxc_yhzh", "update"}, std::pair{"jxc_lsxsd", "update"},
                                        std::pair{"jxc_fkmx", "insert"}, std::pair{"jxc_khfk", "insert"},
                                        std::pair{"jxc_tempyyfx", "insert"}, std::pair{"jxc_log", "insert"}}) {
                // An empty document makes the payment an automatic one, which for a customer is
                // the only way to reach this table.
                const bool dayFigure = QByteArray(table) == "jxc_tempyyfx";
                if (dayFigure && QByteArray(mode) == "yfk")
                    continue; // only an automatic write-off moves it
                QTest::addRow("customer: %s %s %s", mode, event, table)
                    << "customer" << table << event << (dayFigure ? "" : "XS120910010001") << mode;
            }
            // The member's list adds the journal jxc_hyxf and has its balance in jxc_hyxx instead
            // of jxc_khxx.
            for (auto [table, event] : {std::pair{"jxc_hyxx", "update"}, std::pair{"jxc_hyxf", "insert"},
                                        std::pair{"jxc_xjyh", "insert"}, std::pair{"jxc_yhzh", "update"},
                                        std::pair{"jxc_lsxsd", "update"}, std::pair{"jxc_fkmx", "insert"},
                                        std::pair{"jxc_khfk", "insert"}, std::pair{"jxc_tempyyfx", "insert"},
                                        std::pair{"jxc_log", "insert"}}) {
                // A member settles its rest only by owing or a write-off;
                // only one spread over its sales moves the day's profit.
                const bool dayFigure = QByteArray(table) == "jxc_tempyyfx";
                if (QByteArray(mode) == "yfk" && dayFigure)
                    continue;
                // yfk is not offered to a member, so that round of the loop runs with qk;
                // otherwise the post would be refused before any statement.
                const char *memberMode = QByteArray(mode) == "yfk" ? "qk" : "yh";
                QTest::addRow("member: %s %s %s", memberMode, event, table)
                    << "member" << table << event << (dayFigure ? "" : "XS120910010001") << memberMode;
            }
            for (auto [table, event] : {std::pair{"jxc_ghsxx", "update"}, std::pair{"jxc_xjyh", "insert"},
                                        std::pair{"jxc_yhzh", "update"}, std::pair{"jxc_jhd", "update"},
                                        std::pair{"jxc_fkmx", "insert"}, std::pair{"jxc_ghsfk", "insert"},
                                        std::pair{"jxc_tempyyfx", "update"}, std::pair{"jxc_kcjs", "update"},
                                        std::pair{"jxc_log", "insert"}}) {
                // Both purchase figures move only by a write-off, the day's and the month's alike.
                const bool purchaseFigure = QByteArray(table) == "jxc_tempyyfx" || QByteArray(table) == "jxc_kcjs";
                if (purchaseFigure && QByteArray(mode) == "yfk")
                    continue; // only a write-off moves them
                // The month's figure is tested on an automatic payment and the day's on a named
                // receipt, so both ways of paying get a failure in the figures.
                const bool automatic = QByteArray(mode) == "yh" && QByteArray(table) == "jxc_kcjs";
                QTest::addRow("supplier: %s %s %s", mode, event, table)
                    << "supplier" << table << event << (automatic ? "" : "CJ120920010001") << mode;
            }
        }
    }
    void failureAtEachStatement()
    {
        QFETCH(QString, party);
        QFETCH(QString, table);
        QFETCH(QString, event);
        QFETCH(QString, document);
        QFETCH(QString, mode);
        const PartypaymentKind &k = kindNamed(party);
        // The supplier's rows fail on an update of the day's and month's figures, so those rows
        // have to exist beforehand. For customer and member the failing statement is an insert, so
        // no row is seeded for the day.
        if (k.party == Party::Supplier) {
            seedOpen(k, "CJ120920010001:500:0", QString());
            dm().execSql("insert into jxc_tempyyfx (yy_rq,yy_cgsl,yy_cgje,yy_xssl,yy_xsje,yy_xscb,yy_xslr,a_name) "
                         "values ('2012-09-20',0,500,0,0,0,0,'admin')");
            dm().execSql("insert into jxc_kcjs (js_rq,js_sl,js_zje,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,js_xscb,ck_sn) "
                         "values ('2012-09',0,500,0,0,0,500,0,0,'100001')");
        } else {
            seedOpen(k, "XS120910010001:500:0", "500");
        }
        // 300 on a document of 500 always leaves 200 to settle, so the chosen mode has its own
        // writes to make. The lambda posts the whole request, and the party's tables are the ones
        // checked for traces.
        expectFailureLeavesNothing(table, event, k.tables, [&] { return post(k, request(k, document, "300", mode)); });
    }
};

// The class with Q_OBJECT is declared in this .cpp and not in a header, so its moc output has to
// be included here, after the class.
QILAN_TEST_GUILESS_MAIN(TestPartyPayment)
#include "tst_partypayment.moc"
#include "core/datamodule.h"
