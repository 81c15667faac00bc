/*
 * Covers the employee register: adding, modifying, searching and deleting employees, and the rules
 * for names and commission. The base class opens the account set and gives the helpers that run
 * SQL and read columns, and each test gets a set of its own. Inputs go through EmployeeRegister
 * and the results are read back from jxc_user, so stored values are checked apart from the
 * register's own reading code.
 */
#include "masterdata/userregister.h"
#include "testmain.h"

#include "partner_fixture.h"


class TestEmployeeRegister : public MasterDataTest {
    Q_OBJECT
    qint64 idOf(const QString &code) { return scalar("select id from jxc_user where u_sn=?", {code}).toLongLong(); }

    // Gives an input that add accepts, so a test changes only the field it is about. The percent
    // sign is allowed in the rate and is not stored.
    static EmployeeInput named(const QString &name)
    {
        EmployeeInput in;
        in.name = name;
        in.commission = QStringLiteral("5%");
        return in;
    }

private slots:
    void init()
    {
        QVERIFY(openSet());
    }
    void cleanup() { m_set.reset(); }

    void addStoresFlagsAndRate()
    {
        EmployeeInput in = named(QStringLiteral("王五"));
        in.stock = false;
        const Documents::PostingOutcome r = EmployeeRegister::add(in);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.number, QStringLiteral("100002"));
        // The text reads rate, then rights, then counters: 5.0, then purchase 1, sales 1 and stock
        // 0 (switched off above), then two counters at 0.
        QCOMPARE(scalar("select u_tc||'/'||u_cg||u_xs||u_kc||'/'||u_cgpl||u_xspl from jxc_user where u_sn=?", {r.number}), QStringLiteral("5.0/110/00"));
        in.commission = QStringLiteral("五");
        // A new name keeps the uniqueness rule from being the cause of the refusal.
        in.name = QStringLiteral("赵六");
        QCOMPARE(EmployeeRegister::add(in).error, QStringLiteral("提成比例必须是数字！"));
    }

    void namesAreUniqueAndBound()
    {
        QVERIFY(EmployeeRegister::add(named(QStringLiteral("O'Brien"))).ok);
        // Names are compared without outer blanks, and the apostrophe must reach the database as
        // plain text.
        QCOMPARE(EmployeeRegister::add(named(QStringLiteral(" O'Brien "))).error, QStringLiteral("员工姓名不能重复！"));
        const QString other = EmployeeRegister::add(named(QStringLiteral("钱七"))).number;
        QCOMPARE(EmployeeRegister::modify(idOf(other), named(QStringLiteral("O'Brien"))).error, QStringLiteral("员工姓名不能重复！"));
        QVERIFY(EmployeeRegister::modify(idOf(other), named(QStringLiteral("钱七"))).ok); // its own name is no clash
        QCOMPARE(EmployeeRegister::add(named(QString())).error, QStringLiteral("员工姓名必须填写！"));
    }

    void modifyKeepsTheDocumentCounters()
    {
        const QString code = EmployeeRegister::add(named(QStringLiteral("孙八"))).number;
        exec("update jxc_user set u_cgpl=4,u_xspl=9 where u_sn=?", {code});
        EmployeeInput changed = named(QStringLiteral("孙八"));
        // A field that does change proves the update ran; without it, unchanged counters would
        // show nothing.
        changed.telephone = QStringLiteral("138");
        QVERIFY(EmployeeRegister::modify(idOf(code), changed).ok);
        QCOMPARE(scalar("select u_cgpl||'/'||u_xspl||'/'||u_tele from jxc_user where u_sn=?", {code}), QStringLiteral("4/9/138"));
    }

    void searchFindsAnEmployeeByAnyOneField()
    {
        EmployeeInput a = named(QStringLiteral("王经理"));
        a.duty = QStringLiteral("店长");
        EmployeeInput b = named(QStringLiteral("李四"));
        b.telephone = QStringLiteral("13901");
        EmployeeInput c = named(QStringLiteral("赵六"));
        c.duty = QStringLiteral("经理");
        // Added in this order, the three get codes 100002 to 100004, which the list check below
        // relies on.
        for (const EmployeeInput &in : {a, b, c})
            QVERIFY(EmployeeRegister::add(in).ok);
        exec("insert into jxc_user (u_sn,u_name) values ('100009','')"); // a row without a name is never listed
        QueryModel rows;
        EmployeeRegister::openList(rows);
        QCOMPARE(columnOf(rows, "u_sn"), QStringLiteral("100002,100003,100004"));
        // Name (or its mnemonic) and duty are ORed: each finds its own row.
        EmployeeRegister::openList(rows, {QStringLiteral("经理"), QStringLiteral("经理"), {}, {}});
        // 王经理 matches by name and 赵六 by duty, both on part of the text or all of it.
        QCOMPARE(columnOf(rows, "u_name"), QStringLiteral("王经理,赵六"));
        // Lower-case initials find 李四 through the stored mnemonic.
        EmployeeRegister::openList(rows, {QStringLiteral("ls"), {}, {}, {}});
        QCOMPARE(columnOf(rows, "u_name"), QStringLiteral("李四"));
        // "390" lies inside 13901, so the telephone matches on any part. The blank fourth field
        // must count as no condition.
        EmployeeRegister::openList(rows, {{}, {}, QStringLiteral("390"), QStringLiteral(" ")});
        QCOMPARE(columnOf(rows, "u_name"), QStringLiteral("李四"));
        // A lone apostrophe is searched for as text and must not break the statement.
        EmployeeRegister::openList(rows, {QStringLiteral("O'"), {}, {}, {}});
        QCOMPARE(rows.rowCount(), 0);
        // The extra parentheses are needed: the preprocessor would otherwise split the macro
        // argument at the commas inside the braces.
        QVERIFY((EmployeeSearch{{}, QStringLiteral(" "), {}, {}}.isEmpty()));
        QCOMPARE(EmployeeRegister::idOf(QStringLiteral("100003")), idOf(QStringLiteral("100003")));
        // An unknown code gives 0, not an error.
        QCOMPARE(EmployeeRegister::idOf(QStringLiteral("999999")), qint64(0));
    }

    void deleteRefusals_data()
    {
        QTest::addColumn<QString>("business");
        QTest::addColumn<bool>("refused");
        // Tables differ in what they record, so :sn stands for the employee's code and :name for
        // the name. Both are filled in by the test.
        QTest::newRow("purchase receipt") << "insert into jxc_jhd (u_sn) values (:sn)" << true;
        QTest::newRow("sale") << "insert into jxc_lsxsd (u_sn) values (:sn)" << true;
        QTest::newRow("asset movement") << "insert into jxc_zcmx (u_name) values (:name)" << true;
        QTest::newRow("expense") << "insert into jxc_yyfy (u_sn) values (:sn)" << true;
        QTest::newRow("cash movement") << "insert into jxc_xjyh (u_name) values (:name)" << true;
        // A purchase return alone does not block the delete, unlike the records above.
        QTest::newRow("purchase return only") << "insert into jxc_thd (u_sn) values (:sn)" << false;
        QTest::newRow("nothing") << "" << false;
    }
    void deleteRefusals()
    {
        QFETCH(QString, business);
        QFETCH(bool, refused);
        const QString code = EmployeeRegister::add(named(QStringLiteral("周九"))).number;
        if (!business.isEmpty()) {
            const bool byName = business.contains(":name");
            // The marker becomes "?" because the value is bound by position.
            business.replace(byName ? ":name" : ":sn", "?");
            exec(business, {byName ? QStringLiteral("周九") : code});
        }
        const Documents::PostingOutcome r = EmployeeRegister::remove(idOf(code));
        QCOMPARE(r.ok, !refused);
        // On success the error text must be empty as well.
        QCOMPARE(r.error, refused ? QStringLiteral("该员工已发生过业务，不能删除！") : QString());
        QCOMPARE(scalar("select count(*) from jxc_user where u_sn=?", {code}), refused ? QStringLiteral("1") : QStringLiteral("0"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestEmployeeRegister)
#include "tst_employeeregister.moc"
#include "core/querymodel.h"
