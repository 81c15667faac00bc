/*
 * Tests the services for cash and bank movements, other income and expenses, and fixed assets by
 * calling them and reading the tables back. Each test starts from a freshly opened fixture whose
 * cash account holds 500, and builds its requests with the small helpers. Single postings that
 * succeed are compared by balance and journal row, and then against the rule that both move by the
 * same sum. Refused and failing calls are compared by whole table dumps taken before and after.
 */
#include "faultinject.h"
#include "testmain.h"
#include "purchaseworld.h"
#include "testsupport.h"

#include "core/datamodule.h"
#include "core/lookup.h"
#include "core/money.h"
#include "core/querymodel.h"
#include "documents/postingcontext.h"
#include "finance/cashbank.h"
#include "finance/fixedassets.h"
#include "finance/otherentries.h"

#include <QtTest>

using purchasefixture::dump;
using purchasefixture::row;
namespace CB = Finance::CashBank;
namespace OE = Finance::OtherEntries;
namespace FA = Finance::FixedAssets;

namespace {

// A fixed day keeps the expected dates constant and lets the period filters be tested whatever day
// the tests run on.
const QDate Day(2024, 3, 15);

Documents::PostingContext context()
{
    return Documents::PostingContext::forOperator(QStringLiteral("admin"));
}

// Amounts are given as text, so test data and values read back by scalar() go through the same
// conversion.
Money m(const QString &text)
{
    return Money::fromString(text);
}

// The stored balance as text, so expectations can be written as "-300" or "600.5".
QString balance(const QString &account)
{
    return scalar("select yh_zje from jxc_yhzh where yh_name=?", {account});
}

// One-way movements leave the target empty. Every other field gets a valid value, so a refusal
// test can spoil just the one it is about.
CB::Movement movement(const QString &from, const QString &to, const QString &amount, const QString &note = "借款")
{
    CB::Movement mv;
    mv.accountName = from;
    mv.toAccountName = to;
    mv.amount = m(amount);
    mv.handlerName = QStringLiteral("张采购");
    mv.note = note;
    mv.operatorName = QStringLiteral("admin");
    mv.day = Day;
    return mv;
}

// The amount is given without regard to direction: income decides the stored sign, so an expense
// of 100 is written as -100. The handler goes in by number and by name, because the entry row
// keeps the number and the journal row the name.
OE::Entry entry(bool income, const QString &type, const QString &amount, const QString &account = "现金")
{
    OE::Entry e;
    e.income = income;
    e.type = type;
    e.amount = m(amount);
    e.handlerSn = QStringLiteral("100002");
    e.handlerName = QStringLiteral("张采购");
    e.accountName = account;
    e.note = QStringLiteral("三月房租");
    e.operatorName = QStringLiteral("admin");
    e.day = Day;
    return e;
}

// Every balance change is one journal row's amount: the sums move together.
void checkCashInvariant(const QString &balancesBefore)
{
    // The sum before must be read after init() and before the posting, with the journal still
    // empty, because the whole journal is added up here. The starting 500 has no journal row and
    // drops out in the subtraction: after paying out 800, -300 - 500 = -800 on both sides.
    const Money moved = m(scalar("select coalesce(sum(yh_zje),0) from jxc_yhzh")) - m(balancesBefore);
    // A failing QCOMPARE returns from this helper only, not from the test that called it, so the
    // callers make the check their last step.
    QCOMPARE(moved, m(scalar("select coalesce(sum(xj_je),0) from jxc_xjyh")));
}

}

class TestFinanceServices : public purchasefixture::Fixture {
    Q_OBJECT

private slots:
    // QtTest runs this before each test function and again before each data row, so no balance or
    // journal row carries over.
    void init()
    {
        open();
        // The expected balances and the transfer limit in the tests are worked out from this 500.
        dm().execSql("update jxc_yhzh set yh_zje=500 where yh_name='现金'");
    }
    void cleanup() { close(); }

    // Account, amount; the balance and journal row afterwards.
    void oneWay_data()
    {
        QTest::addColumn<bool>("out");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expBalance");
        QTest::addColumn<QString>("expRow"); // xj_dlx/xj_je/u_name/xj_kmmc/xj_note
        // 500 - 800 = -300: a plain payment is not held to the balance, while a transfer is.
        QTest::newRow("out beyond the balance goes negative")
            << true << "800" << "-300" << "现金银行付款/-800/张采购/现金/借款";
        // Paying out turns the sign over, so -20 is journalled as 20 and lifts 500 to 520.
        QTest::newRow("negative out raises") << true << "-20" << "520" << "现金银行付款/20/张采购/现金/借款";
        QTest::newRow("in") << false << "100.5" << "600.5" << "现金银行收款/100.5/张采购/现金/借款";
        QTest::newRow("negative in lowers") << false << "-0.5" << "499.5" << "现金银行收款/-0.5/张采购/现金/借款";
    }
    void oneWay()
    {
        QFETCH(bool, out);
        QFETCH(QString, amount);
        const QString before = scalar("select sum(yh_zje) from jxc_yhzh");
        const auto mv = movement("现金", QString(), amount);
        const auto res = out ? CB::payOut(mv, context()) : CB::payIn(mv, context());
        QVERIFY2(res.ok, qPrintable(res.error));
        QTEST(balance("现金"), "expBalance");
        // The journal was empty before the posting, so the query needs no condition to find its
        // row.
        QTEST(row("select xj_dlx,xj_je,u_name,xj_kmmc,xj_note from jxc_xjyh"), "expRow");
        QCOMPARE(scalar("select xj_rq from jxc_xjyh"), QString("2024-03-15"));
        checkCashInvariant(before);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("message");
        QTest::newRow("out of 0") << "out" << "现金" << "" << "0" << "张采购" << "金额必须填写！";
        QTest::newRow("in without handler") << "in" << "现金" << "" << "5" << "" << "请选择经办人！";
        // Only the account name is expected, since refusals() looks for the text inside the error:
        // the message has to say which account is unknown.
        QTest::newRow("out of an unknown account") << "out" << "农行" << "" << "5" << "张采购" << "农行";
        QTest::newRow("transfer to itself") << "transfer" << "现金" << "现金" << "5" << "张采购"
                                             << "出款、入款不能为同一个账户！";
        QTest::newRow("transfer of 0") << "transfer" << "现金" << "工行帐号" << "0" << "张采购" << "金额必须大于0！";
        QTest::newRow("transfer negative") << "transfer" << "现金" << "工行帐号" << "-5" << "张采购" << "金额必须大于0！";
        QTest::newRow("transfer without handler") << "transfer" << "现金" << "工行帐号" << "5" << "" << "请选择经办人！";
        // One cent more than the 500 in the account; transferOfTheWholeBalance() shows that
        // exactly 500 still goes through.
        QTest::newRow("transfer beyond the balance") << "transfer" << "现金" << "工行帐号" << "500.01" << "张采购"
                                                     << "转出的金额不能大于出款账户中的金额！";
        QTest::newRow("transfer into an unknown account") << "transfer" << "现金" << "农行" << "5" << "张采购" << "农行";
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, amount);
        QFETCH(QString, handler);
        QFETCH(QString, message);
        // Whole tables are compared, so a half-done transfer would show, for instance a source
        // account debited although the target is unknown.
        const QStringList before = dump("jxc_yhzh") + dump("jxc_xjyh");
        auto mv = movement(from, to, amount);
        mv.handlerName = handler;
        const auto res = kind == "out" ? CB::payOut(mv, context())
                         : kind == "in" ? CB::payIn(mv, context())
                                        : CB::transfer(mv, context());
        QVERIFY(!res.ok);
        QVERIFY2(res.error.contains(message), qPrintable(res.error));
        QCOMPARE(dump("jxc_yhzh") + dump("jxc_xjyh"), before);
    }

    void transferOfTheWholeBalance()
    {
        const QString before = scalar("select sum(yh_zje) from jxc_yhzh");
        const auto res = CB::transfer(movement("现金", "工行帐号", "500", "转'款"), context());
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(balance("现金"), QString("0"));
        QCOMPARE(balance("工行帐号"), QString("500"));
        // The money only changes accounts: the total stays, and the two journal rows of -500 and
        // 500 cancel out.
        QCOMPARE(scalar("select sum(yh_zje) from jxc_yhzh"), before);
        QCOMPARE(dump("jxc_xjyh").size(), 2);
        // The outgoing half is written first and carries the apostrophe as ‘, while the incoming
        // half keeps the plain one. Ordering by id tells the halves apart, and the test pins both
        // forms.
        QCOMPARE(row("select xj_dlx,xj_je,xj_kmmc,xj_note from jxc_xjyh order by id limit 1"),
                 QString("现金银行转账/-500/现金/转‘款"));
        QCOMPARE(row("select xj_dlx,xj_je,xj_kmmc,xj_note from jxc_xjyh order by id desc limit 1"),
                 QString("现金银行转账/500/工行帐号/转'款"));
        checkCashInvariant(before);
    }

    void transferFailingHalfWayWritesNothing()
    {
        // Only an insert with a positive amount fails, which is the incoming half. The outgoing
        // row of -100 comes before it, so the test covers undoing work that was already written.
        FailingStatement boom(dm(), "jxc_xjyh", "insert", "boom", "new.xj_je>0");
        const QStringList before = dump("jxc_yhzh") + dump("jxc_xjyh");
        const auto res = CB::transfer(movement("现金", "工行帐号", "100"), context());
        QVERIFY(!res.ok);
        QVERIFY(res.error.contains("boom"));
        QCOMPARE(dump("jxc_yhzh") + dump("jxc_xjyh"), before);
    }

    void journalByAccountPeriodAndHandler()
    {
        QVERIFY(CB::payIn(movement("现金", "", "10"), context()).ok);
        auto other = movement("现金", "", "20");
        other.handlerName = "李四";
        QVERIFY(CB::payIn(other, context()).ok);
        QVERIFY(CB::payIn(movement("工行帐号", "", "30"), context()).ok);
        QVERIFY(OE::record(entry(false, "房租", "5"), context()).ok);
        QueryModel journal;
        CB::openJournal(journal, "现金", Day, Day, QString());
        // The 10 and the 20 paid into cash plus the expense of 5; the 30 went to the other
        // account. An empty handler means no filter by handler, and a period from a day to the
        // same day includes that day.
        QCOMPARE(journal.rowCount(), 3); // the expense written elsewhere too
        CB::openJournal(journal, "现金", Day, Day, "李四");
        QCOMPARE(journal.rowCount(), 1);
        CB::openJournal(journal, "现金", Day.addDays(1), Day.addDays(1), QString());
        QCOMPARE(journal.rowCount(), 0);
    }

    // Kind, type, amount; entry, balance and journal row afterwards.
    void entries_data()
    {
        QTest::addColumn<bool>("income");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expEntry");   // fy_rq/fy_lx/fy_je/u_sn/fy_note/a_name/fy_sc
        QTest::addColumn<QString>("expBalance");
        QTest::addColumn<QString>("expJournal"); // xj_dlx/xj_je/u_name/xj_kmmc/xj_note
        // The journal has no field of its own for the type, so the expected note carries it in
        // brackets before the entry's note.
        QTest::newRow("expense 100")
            << false << "100" << "2024-03-15/房租/-100/100002/三月房租/admin/费用" << "400"
            << "费用付款/-100/张采购/现金/[名目：房租]三月房租";
        QTest::newRow("income 100")
            << true << "100" << "2024-03-15/房租/100/100002/三月房租/admin/收入" << "600"
            << "收入收款/100/张采购/现金/[名目：房租]三月房租";
        // An expense of -25 is stored as 25, raises 500 to 525 and still counts as an expense in
        // both tables.
        QTest::newRow("negative expense posts the other way")
            << false << "-25" << "2024-03-15/房租/25/100002/三月房租/admin/费用" << "525"
            << "费用付款/25/张采购/现金/[名目：房租]三月房租";
    }
    void entries()
    {
        QFETCH(bool, income);
        QFETCH(QString, amount);
        const QString before = scalar("select sum(yh_zje) from jxc_yhzh");
        const auto res = OE::record(entry(income, "房租", amount), context());
        QVERIFY2(res.ok, qPrintable(res.error));
        QTEST(row("select fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc from jxc_yyfy"), "expEntry");
        QTEST(balance("现金"), "expBalance");
        QTEST(row("select xj_dlx,xj_je,u_name,xj_kmmc,xj_note from jxc_xjyh"), "expJournal");
        checkCashInvariant(before);
    }

    void entryRefusals_data()
    {
        QTest::addColumn<bool>("income");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("message");
        QTest::newRow("amount 0") << false << "房租" << "0" << "现金" << "金额必须填写！";
        QTest::newRow("no expense type") << false << "" << "5" << "现金" << "请选择费用类型！";
        // The list item for adding a type can arrive here as plain text. It is refused like an
        // empty type, and the wording names income because the flag is true.
        QTest::newRow("the add item is no type") << true << "增加新类型" << "5" << "现金" << "请选择收入类型！";
        QTest::newRow("unknown account named") << false << "房租" << "5" << "农行帐号" << "农行帐号";
    }
    void entryRefusals()
    {
        QFETCH(bool, income);
        QFETCH(QString, type);
        QFETCH(QString, amount);
        QFETCH(QString, account);
        QFETCH(QString, message);
        // The entry table is dumped as well, so an entry left behind without its cash posting
        // would be noticed.
        const QStringList before = dump("jxc_yhzh") + dump("jxc_xjyh") + dump("jxc_yyfy");
        const auto res = OE::record(entry(income, type, amount, account), context());
        QVERIFY(!res.ok);
        QVERIFY2(res.error.contains(message), qPrintable(res.error));
        QCOMPARE(dump("jxc_yhzh") + dump("jxc_xjyh") + dump("jxc_yyfy"), before);
    }

    void totalsPerListedType()
    {
        // The second value is the type's direction, 0 for expense and 1 for income: choices()
        // finds only the type with 1 offered for income.
        dm().execSql("insert into jxc_fylx (fy_lx,fy_fx,fy_note) values ('房租',0,''),('利息',1,'')");
        QVERIFY(OE::record(entry(false, "房租", "100"), context()).ok);
        // A type's listed direction does not bind record(): income under the expense type 房租 is
        // taken, and so is 未登记, which is not listed at all.
        QVERIFY(OE::record(entry(true, "房租", "30"), context()).ok);
        QVERIFY(OE::record(entry(true, "利息", "7"), context()).ok);
        QVERIFY(OE::record(entry(false, "未登记", "9"), context()).ok);
        QueryModel t, entries;
        OE::openTotals(t, Day, Day, QString());
        // One row for each listed type, so the 9 under the unlisted type appears in neither.
        // Without a kind both directions are netted, -100 + 30 = -70; asking for 收入 leaves the 30.
        QCOMPARE(t.rowCount(), 2);
        QCOMPARE(t.record(0).value("fyje").toString(), QString("-70"));
        OE::openTotals(t, Day, Day, "收入");
        QCOMPARE(t.record(0).value("fyje").toString(), QString("30"));
        OE::openEntries(entries, "房租", Day, Day, QString());
        QCOMPARE(entries.rowCount(), 2);
        const qint64 id = entries.record(0).value("id").toLongLong();
        // The voucher gives the amount as 100 although the entry is stored as -100; the direction
        // is carried by its income flag instead.
        const OE::Voucher v = OE::voucherOf(id);
        QVERIFY(v.found && !v.income);
        QCOMPARE(v.amount, m("100"));
        QCOMPARE(v.handlerName, QString("张采购"));
    }

    // The lists of the money windows: employees with a name ("所有员工"
    // first when asked), every account, the types of one kind after the add item.
    void choices()
    {
        // An employee without a name would be a blank choice; the list must leave this one out.
        dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100009','',0,0,0,0,0,0)");
        dm().execSql("insert into jxc_fylx (fy_lx,fy_fx,fy_note) values ('房租',0,''),('利息',1,'')");
        auto items = [](const ComboSource &source) {
            QStringList out;
            for (const ComboItem &i : comboItems(source))
                out << i.text + QLatin1Char('=') + i.key;
            return out;
        };
        const QStringList all = items(CB::handlerChoices(true));
        QCOMPARE(all.first(), QString("所有员工=-1"));
        // Apart from the leading item with key -1, both lists must agree in content and order.
        QCOMPARE(all.mid(1), items(CB::handlerChoices(false)));
        QVERIFY(all.contains("张采购=100002"));
        QVERIFY(!all.join(',').contains("100009"));
        // The inner select fixes the order before the rows are joined, so this compares the
        // sequence of the accounts and not just their set.
        QCOMPARE(items(CB::accountChoices()).join(','),
                 scalar("select group_concat(yh_name||'='||yh_sn) from (select yh_name,yh_sn from jxc_yhzh order by id)"));
        QStringList income;
        for (const ComboItem &i : comboItems(OE::typeChoices(true)))
            income << i.text;
        // 房租 is missing because its direction is expense; the item for adding a type comes first.
        QCOMPARE(income, QStringList({OE::NewTypeItem, "利息"}));
    }

    void fixedAssets()
    {
        QCOMPARE(FA::openingRefusal(), QString());
        QVERIFY(FA::setOpening(m("800"), Day, context()).ok);
        // A second opening before any movement replaces the first.
        QVERIFY(FA::setOpening(m("1000"), Day, context()).ok);
        QCOMPARE(scalar("select count(*) from jxc_zcmx where zc_lx='期初资产'").toInt(), 1);
        FA::Movement up{true, m("100"), "张采购", "新购货架!", Day};
        FA::Movement down{false, m("30"), "张采购", "报废", Day};
        QVERIFY(FA::record(up, context()).ok);
        QVERIFY(FA::record(down, context()).ok);
        // 1000 + 100 - 30 = 1070. The detail rows must add up to the same, so the opening has a
        // row of its own there and a decrease is stored as a negative amount.
        QCOMPARE(FA::totals().total, m("1070"));
        QCOMPARE(FA::totals().opening, m("1000"));
        QCOMPARE(m(scalar("select sum(zc_je) from jxc_zcmx")), m("1070"));
        // With movements recorded the opening can no longer be replaced, and the refused 5 must
        // leave the total as it was.
        QCOMPARE(FA::setOpening(m("5"), Day, context()).error,
                 QString("固定资产已经存在资产增加或减少或期初资产，不能再期初建账！"));
        QCOMPARE(FA::totals().total, m("1070"));
        QueryModel list;
        FA::openList(list, Day, Day, FA::Decrease);
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(list.record(0).value("zc_je").toString(), QString("-30"));
        QCOMPARE(FA::record({true, m("0"), "张采购", "", Day}, context()).error, QString("金额必须填写！"));
        QCOMPARE(FA::record({true, m("1"), "", "", Day}, context()).error, QString("请选择经办人！"));
        // A decrease beyond the total is taken and leaves it negative.
        QVERIFY(FA::record({false, m("2000"), "张采购", "", Day}, context()).ok);
        // 1070 - 2000 = -930, which also shows that the two refused increases added nothing.
        QCOMPARE(FA::totals().total, m("-930"));
    }

    void fixedAssetFailureWritesNothing()
    {
        // The opening is set before the fault is armed, so that only the movement can run into it.
        QVERIFY(FA::setOpening(m("1000"), Day, context()).ok);
        // The update of jxc_gdzc fails, and the detail row in jxc_zcmx must then be absent too,
        // whichever of the two is written first.
        FailingStatement boom(dm(), "jxc_gdzc", "update");
        const QStringList before = dump("jxc_gdzc") + dump("jxc_zcmx");
        QVERIFY(!FA::record({true, m("100"), "张采购", "", Day}, context()).ok);
        QCOMPARE(dump("jxc_gdzc") + dump("jxc_zcmx"), before);
    }
};

// No widget is created in these tests, so the main without a GUI is enough. The moc include has to
// follow the class, as its Q_OBJECT type is defined in this source file.
QILAN_TEST_GUILESS_MAIN(TestFinanceServices)
#include "tst_financeservices.moc"
