/*
 * Exercises the operator accounts in jxc_admin: adding, changing, copying and removing them, and
 * the password checks at log-in, lock screen and password change. A cheaper hasher replaces the
 * default one, and init() installs it again before each run because one test swaps it out.
 * Unlocking and changing a password work on the operator named in the global session, so a test
 * logs in or sets that name first. Tests that need the database build their own temporary account
 * set.
 */
#include "system/operators.h"
#include "testmain.h"
#include "core/session.h"
#include "core/password.h"
#include "core/rights.h"
#include "testsupport.h"

#include <QtTest>

namespace {
// Serves both as a password an operator may really have and as a wrong one that must open nothing.
const QString kInjection = QStringLiteral("' or 'a'='a");

// Both password boxes get the same text, so a test of the mismatch message changes password2
// afterwards.
Operators::Entry entry(const QString &name, const QString &pwd, const QString &role = QStringLiteral("100001"))
{
    return Operators::Entry{name, role, pwd, pwd, Money::fromInt(0)};
}

qint64 idOf(TF_DataModule &m, const QString &name)
{
    return m.queryScalar("select id from jxc_admin where a_name=?", {name}).toLongLong();
}

// What these tests look at is which text is hashed and checked along every
// path, not what a hash costs: they hash at a member PIN's cost (Argon2id,
// one pass over 256 KiB), a real salted hash that verify() reads as it reads
// an operator's, instead of 64 MiB twice for every hash and check.
QString operatorsPinCostHash(const QString &typed)
{
    // The hasher is a global setting. It is taken out while hashPin() runs and put back
    // afterwards; if hashPin() went through the installed hasher, this function would call itself
    // without end.
    Password::setHasher(nullptr);
    const QString hash = Password::hashPin(typed);
    Password::setHasher(&operatorsPinCostHash);
    return hash;
}

int logRows(TF_DataModule &m, const QString &note)
{
    return m.queryScalar("select count(*) from jxc_log where log_note=?", {note}).toInt();
}
}

class TestOperators : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        editSession().operatorName.clear();
        editSession().operatorRole.clear();
        Password::setHasher(&operatorsPinCostHash);
    }
    void cleanupTestCase() { Password::setHasher(nullptr); }

    // One rule for every path: set (add), log-in, lock and change.
    void passwordsThroughEveryPath_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << "a.b";
        QTest::newRow("bracket") << "a(b";
        QTest::newRow("quote") << "a'b";
        QTest::newRow("injection") << kInjection;
    }
    void passwordsThroughEveryPath()
    {
        QFETCH(QString, password);
        TempAccountSet set;
        QVERIFY(set.ok());
        QCOMPARE(Operators::add(entry("张三", password)).error, QString());

        const QString stored = set.dm().queryScalar("select a_pwd from jxc_admin where a_name='张三'");
        QVERIFY(stored != password);
        // Every string contains the empty string, so the first half cannot hold for the empty
        // password and the second half lets that row pass.
        QVERIFY(!stored.contains(password) || password.isEmpty());

        // Log-in: the password as typed (padding trimmed), nothing else.
        QVERIFY(!Credentials::logIn("张三", password + "x"));
        // In the "injection" row this text is the right password and would log in, so the attempt
        // is left out there.
        if (password != kInjection)
            QVERIFY(!Credentials::logIn("张三", kInjection));
        // The refused attempts above wrote no log-in entry; the successful one below must add
        // exactly one.
        QCOMPARE(logRows(set.dm(), "登录系统"), 0);
        QVERIFY(Credentials::logIn("张三", " " + password + " "));
        QCOMPARE(session().operatorName, QString("张三"));
        QCOMPARE(session().operatorRole, QString("100001"));
        QCOMPARE(logRows(set.dm(), "登录系统"), 1);

        // Lock screen.
        QVERIFY(Credentials::unlock(password));
        if (password != kInjection)
            QVERIFY(!Credentials::unlock(kInjection));
        QVERIFY(!Credentials::unlock(password + "x"));

        // Change: the current password as typed, then only the new one opens.
        QCOMPARE(Operators::changePassword(password + "x", "n'1", "n'1").error, QString("当前密码错误，不能修改密码！"));
        // The right current password gets past the first check, so this refusal comes from n'1
        // against n'2. The next call still accepts the old password, which shows that the two
        // refusals changed nothing.
        QCOMPARE(Operators::changePassword(password, "n'1", "n'2").error, QString("新密码和验证密码不一致，不能修改密码！"));
        QCOMPARE(Operators::changePassword(password, "n'1", "n'1").error, QString());
        QVERIFY(Credentials::unlock("n'1"));
        QVERIFY(!Credentials::unlock(password));
        QVERIFY(Credentials::logIn("张三", "n'1"));
        // And back again, an empty new password included.
        QCOMPARE(Operators::changePassword("n'1", password, password).error, QString());
        QVERIFY(Credentials::logIn("张三", password));
    }

    void adminWithEmptyPasswordLogsIn()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        // In a new account set admin has an empty password: a typed "x" must fail and an empty box
        // must open it.
        QVERIFY(!Credentials::logIn("admin", "x"));
        QVERIFY(Credentials::logIn("admin", ""));
        QCOMPARE(session().operatorName, QString("admin"));
        // Logging in also fills in the account set's name and database file in the session.
        QCOMPARE(session().accountSetName, QString("系统默认帐套"));
        QCOMPARE(session().databaseFile, QString("jxc.mdb"));
        QVERIFY(!Credentials::logIn("nobody", ""));
    }

    // A hash that could not be made must not become "no password": the
    // change is refused and the stored password stays.
    void hashFailureChangesNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("add") << "add";
        QTest::newRow("modify") << "modify";
        QTest::newRow("own password") << "change";
    }
    void hashFailureChangesNothing()
    {
        QFETCH(QString, path);
        TempAccountSet set;
        QVERIFY(set.ok());
        QCOMPARE(Operators::add(entry("张三", "old")).error, QString());
        editSession().operatorName = "张三";
        // Names and hashes go into one string, so an added operator, a new name or a new hash
        // would each change it. The modify path also tries to rename 张三 to 张三改, and that must not
        // be saved either.
        const QString before = set.dm().queryScalar("select group_concat(a_name||a_pwd) from jxc_admin");

        // An empty result stands for a failed hash. It is installed after 张三 was added, so that
        // operator has a real stored password to lose.
        Password::setHasher([](const QString &) { return QString(); });
        QString message;
        if (path == "add")
            message = Operators::add(entry("李四", "new")).error;
        else if (path == "modify")
            message = Operators::modify(idOf(set.dm(), "张三"), entry("张三改", "new")).error;
        else
            message = Operators::changePassword("old", "new", "new").error;
        Password::setHasher(nullptr);

        // On the "change" path this message, and not the one for a wrong current password, shows
        // that "old" could still be checked while hashing fails.
        QCOMPARE(message, QString("密码加密失败，密码未作修改，请关闭其他程序后重试！"));
        QCOMPARE(set.dm().queryScalar("select group_concat(a_name||a_pwd) from jxc_admin"), before);
        // Had the empty result been stored, an empty password might open the account; 李四 must not
        // exist at all.
        QVERIFY(!Credentials::check("张三", ""));
        QVERIFY(!Credentials::check("李四", ""));
        QVERIFY(Credentials::check("张三", "old"));
    }

    // A stored value that is no hash (an empty one above all) lets no
    // password in, the empty one included.
    void storedNonHashMatchesNothing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "";
        QTest::newRow("clear text") << "secret";
    }
    void storedNonHashMatchesNothing()
    {
        QFETCH(QString, stored);
        // With "secret" stored, typing "secret" must fail too, so a stored value is not compared
        // as plain text.
        for (const QString &typed : {QString(), QString("secret"), QString("x")})
            QVERIFY2(!Credentials::matches(stored, typed), qPrintable(typed));
        // The counterpart: a real hash of the empty password does match, and the typed blank is
        // trimmed before the check.
        QVERIFY(Credentials::matches(Credentials::toStored(""), " "));
    }

    void addRefusals()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        QCOMPARE(Operators::add(entry("  ", "")).error, QString("用户名称必须填写！"));
        Operators::Entry e = entry("李四", "1");
        e.password2 = "2";
        QCOMPARE(Operators::add(e).error, QString("两次密码输入不一致！"));
        QCOMPARE(Operators::add(entry("李四", "1")).error, QString());
        QCOMPARE(Operators::add(entry("李四", "1")).error, QString("用户名称不能重复！"));
        // The duplicate check ignores case, so ADMIN collides with the existing admin.
        QCOMPARE(Operators::add(entry("ADMIN", "1")).error, QString("用户名称不能重复！"));
        // Two rows are left, admin and 李四, so the refused attempts stored nothing. 李四 has number
        // 100002, although two attempts were refused before.
        QCOMPARE(set.dm().queryScalar("select count(*) from jxc_admin"), QString("2"));
        QCOMPARE(set.dm().queryScalar("select a_sn from jxc_admin where a_name='李四'"), QString("100002"));
    }

    void modifyKeepsOrReplacesThePassword()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        QCOMPARE(Operators::add(entry("王五", "old")).error, QString());
        const qint64 id = idOf(set.dm(), "王五");
        // Own unchanged name passes the duplicate check; empty boxes keep the password.
        QCOMPARE(Operators::modify(id, entry("王五", "")).error, QString());
        QVERIFY(Credentials::check("王五", "old"));
        QCOMPARE(Operators::modify(id, entry("王五", "new")).error, QString());
        QVERIFY(Credentials::check("王五", "new"));
        QVERIFY(!Credentials::check("王五", "old"));
        // The new password boxes differ, so the call is refused and the password set just before
        // stays valid.
        Operators::Entry bad = entry("王五", "a");
        bad.password2 = "b";
        QCOMPARE(Operators::modify(id, bad).error, QString("两次密码输入不一致！"));
        QVERIFY(Credentials::check("王五", "new"));
        // The name is checked against the other operators even when the password boxes are empty.
        QCOMPARE(Operators::modify(id, entry("admin", "")).error, QString("用户名称不能重复！"));
        QCOMPARE(Operators::modify(idOf(set.dm(), "admin"), entry("root", "")).error, QString("系统管理员不能修改！"));
    }

    void renamingYourselfFollowsTheCurrentName()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        QCOMPARE(Operators::add(entry("赵六", "pw")).error, QString());
        QVERIFY(Credentials::logIn("赵六", "pw"));
        // The lock screen looks up the operator by the name in the session. If that stayed 赵六
        // after the rename, unlocking below would find no such operator. The empty boxes keep "pw"
        // as the password.
        QCOMPARE(Operators::modify(idOf(set.dm(), "赵六"), entry("赵六六", "")).error, QString());
        QCOMPARE(session().operatorName, QString("赵六六"));
        QVERIFY(Credentials::unlock("pw"));
    }

    void deleteRefusals()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        QCOMPARE(Operators::add(entry("进货员", "")).error, QString());
        QCOMPARE(Operators::add(entry("闲人", "")).error, QString());
        QCOMPARE(Operators::add(entry("本人", "")).error, QString());
        // One purchase row with the operator's name is enough to count as business, so the link
        // goes by name and not by id.
        set.dm().execSql("insert into jxc_jhd (a_name) values ('进货员')");
        // Makes 本人 the current operator, which the refusal further down depends on. 闲人 is neither
        // logged in nor used in a document and is the one that can go.
        QVERIFY(Credentials::logIn("本人", ""));
        QCOMPARE(Operators::remove(idOf(set.dm(), "进货员")).error, QString("该操作员已发生过业务，不能删除！"));
        QCOMPARE(Operators::remove(idOf(set.dm(), "admin")).error, QString("系统管理员不能删除！"));
        QCOMPARE(Operators::remove(idOf(set.dm(), "本人")).error, QString("不能删除当前登录的操作员！"));
        QCOMPARE(Operators::remove(idOf(set.dm(), "闲人")).error, QString());
        QCOMPARE(set.dm().queryScalar("select group_concat(a_name) from (select a_name from jxc_admin order by id)"),
                 QString("admin,进货员,本人"));
    }

    void pasteTwiceGivesTwoOperators()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        QCOMPARE(Operators::add(entry("收银", "pw")).error, QString());
        // The copy carries the stored password along, so "pw" opens the pasted operators without
        // being typed again.
        const Operators::Copy c = Operators::copyOf(idOf(set.dm(), "收银"));
        QCOMPARE(c.name, QString("复制 收银"));
        // The same copy is pasted twice. Each paste adds the new operator's number to the name,
        // 100003 and then 100004 after 收银 itself, so the second does not fail as a duplicate name.
        QCOMPARE(Operators::paste(c).error, QString());
        QCOMPARE(Operators::paste(c).error, QString());
        QVERIFY(Credentials::check("复制 收银100003", "pw"));
        QVERIFY(Credentials::check("复制 收银100004", "pw"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestOperators)
#include "tst_operators.moc"
#include "core/datamodule.h"
