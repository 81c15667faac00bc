/*
 * Checks the registers of bank accounts, payment methods and expense types against a fresh account
 * set for each test function. Calls go through the registers, and their outcome is compared by
 * number, by exact message or by reading the table back. The expected numbers and lists count on
 * the rows a new set brings along, so a change to those rows changes the results here. Steps
 * within a function build on each other and cannot be reordered freely.
 */
#include "masterdata/fkfsregister.h"
#include "testmain.h"
#include "masterdata/yhzhregister.h"

#include "partner_fixture.h"


class TestAccountRegister : public MasterDataTest {
    Q_OBJECT

    static AccountInput account(const QString &name, const QString &amount = QStringLiteral("0"))
    {
        // The first field is the account type, which add refuses when blank; the last is left
        // empty.
        return AccountInput{QStringLiteral("全部银行合计"), name, Money::fromString(amount), QString()};
    }

private slots:
    void init()
    {
        QVERIFY(openSet());
    }
    void cleanup() { m_set.reset(); }

    void addAndOpeningAmount()
    {
        const Documents::PostingOutcome r = AccountRegister::add(account(QStringLiteral("农行's"), QStringLiteral("100")));
        QVERIFY2(r.ok, qPrintable(r.error));
        // A new set already holds accounts 100001 to 100003, so the next number is 100004.
        QCOMPARE(r.number, QStringLiteral("100004"));
        // The typed apostrophe is stored as ‘. Joining with || makes SQLite write the real amount
        // as 100.0, while the plain select further down reads 250 without decimals.
        QCOMPARE(scalar("select yh_name||'/'||yh_zje from jxc_yhzh where yh_sn=?", {r.number}), QStringLiteral("农行‘s/100.0"));
        // The opening amount lives on the account itself and leaves no movement row, which would
        // otherwise block the next setOpening.
        QCOMPARE(scalar("select count(*) from jxc_xjyh"), QStringLiteral("0"));
        QVERIFY(AccountRegister::setOpening(r.number, Money::fromInt(250)).ok); // replaces, not adds
        QCOMPARE(scalar("select yh_zje from jxc_yhzh where yh_sn=?", {r.number}), QStringLiteral("250"));
        // Movements name their account by its stored name, not its number, so the row must use the
        // converted quote to count as this account's.
        exec("insert into jxc_xjyh (xj_rq,xj_kmmc,xj_je) values ('2012-09-01',?,5)", {QStringLiteral("农行‘s")});
        QCOMPARE(AccountRegister::setOpening(r.number, Money::fromInt(1)).error, QStringLiteral("该银行账户已有业务发生，不能建立期初帐！"));
        // The block is per account: cash has no movement yet and still takes an opening amount.
        QVERIFY(AccountRegister::setOpening("100001", Money::fromInt(30)).ok);
    }

    void refusals()
    {
        QCOMPARE(AccountRegister::add(account(QStringLiteral("工行帐号"))).error, QStringLiteral("账户名称已经存在！"));
        QCOMPARE(AccountRegister::add(account(QStringLiteral(" "))).error, QStringLiteral("账户名称必须填写！"));
        QCOMPARE(AccountRegister::add(AccountInput{" ", "招行", Money(), ""}).error, QStringLiteral("账户类型必须填写！"));
        QCOMPARE(AccountRegister::modify("100002", account(QStringLiteral("建行帐号"))).error, QStringLiteral("账户名称已经存在！"));
        // Keeping its own name is no duplicate; only another account's name is refused, as in the
        // call before.
        QVERIFY(AccountRegister::modify("100002", account(QStringLiteral("工行帐号"), QStringLiteral("9"))).ok);
        QCOMPARE(AccountRegister::modify("100001", account(QStringLiteral("现金2"))).error, QStringLiteral("“现金”不能修改！"));
        QCOMPARE(AccountRegister::remove("100001").error, QStringLiteral("“现金”不能删除！"));
        QVERIFY(AccountRegister::remove("100003").ok);
        // The inner select fixes the order in which the names are joined. The list also shows that
        // no refused call left a trace.
        QCOMPARE(scalar("select group_concat(yh_name) from (select yh_name from jxc_yhzh order by id)"), QStringLiteral("现金,工行帐号"));
    }

    void paymentMethodsAndExpenseTypes()
    {
        const Documents::PostingOutcome m = PaymentMethodRegister::add(QStringLiteral(" 支票 "));
        QCOMPARE(m.number, QStringLiteral("100003"));
        QCOMPARE(PaymentMethodRegister::add(QString()).error, QStringLiteral("付款方式必须填写！"));
        QVERIFY(PaymentMethodRegister::remove("100001").ok); // even the default "现金"
        // The new method was stored without its surrounding spaces.
        QCOMPARE(scalar("select group_concat(fk_name) from jxc_fkfs"), QStringLiteral("银行转帐,支票"));

        QVERIFY(ExpenseTypeRegister::add(QStringLiteral("房租"), QStringLiteral("每月"), 0).ok);
        QVERIFY(ExpenseTypeRegister::add(QStringLiteral("利息"), QString(), 1).ok);
        QVERIFY(ExpenseTypeRegister::add(QStringLiteral("利息"), QString(), 1).ok); // names may repeat
        // A blank type is refused without a message, so callers must look at ok and not at the
        // error text.
        const Documents::PostingOutcome empty = ExpenseTypeRegister::add(QStringLiteral("  "), QString(), 0);
        QVERIFY(!empty.ok);
        QVERIFY(empty.error.isEmpty());
        QCOMPARE(scalar("select count(*) from jxc_fylx where fy_fx=1"), QStringLiteral("2"));
        // Removal goes by row id, since a name may stand for several rows.
        QVERIFY(ExpenseTypeRegister::remove(scalar("select id from jxc_fylx where fy_lx='房租'").toLongLong()).ok);
        QCOMPARE(scalar("select count(*) from jxc_fylx"), QStringLiteral("2"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestAccountRegister)
#include "tst_accountregister.moc"
