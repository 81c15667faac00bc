/*
 * Checks how operator rights are decided. A role holds one text per group of functions, and the
 * character at a position counted from 1 grants that item when it is '1'. Rights::granted is
 * tested on bare strings, then hasRight, which takes the role from the session and the group's
 * text from jxc_role.
 */
#include "core/session.h"
#include "testmain.h"
#include "core/rights.h"
#include "testsupport.h"

#include <QtTest>

// There is no shared account set: only hasRightReadsTheRole needs a database, and it builds its
// own for each data row.
class TestRights : public QObject {
    Q_OBJECT
private slots:
    void grantedByPosition_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("granted");
        QTest::newRow("first of one") << "1" << 1 << true;
        QTest::newRow("empty string") << "" << 1 << false;
        QTest::newRow("position zero") << "11" << 0 << false;
        QTest::newRow("negative position") << "11" << -1 << false;
        // In "101" position 2 holds '0' and is refused, while position 3 holds '1' and is granted.
        QTest::newRow("refused") << "101" << 2 << false;
        QTest::newRow("third granted") << "101" << 3 << true;
        // A position past the end is a refusal, not an error, so short texts need no padding.
        QTest::newRow("beyond a ten-char string") << "1111111111" << 11 << false;
        QTest::newRow("last of ten") << "1111111111" << 10 << true;
        QTest::newRow("other character") << "1x1" << 2 << false;
        QTest::newRow("blank is not a grant") << "1 1" << 2 << false;
    }
    void grantedByPosition()
    {
        QFETCH(QString, rights);
        QFETCH(int, position);
        QFETCH(bool, granted);
        QCOMPARE(Rights::granted(rights, position), granted);
    }

    void hasRightReadsTheRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("granted");
        // Role 200001: qtcz "101", cggl of ten characters, the rest empty.
        QTest::newRow("goods item") << "200001" << "qtcz" << 1 << true;
        QTest::newRow("supplier item") << "200001" << "qtcz" << 2 << false;
        QTest::newRow("warehouse item beyond the string") << "200001" << "qtcz" << 5 << false;
        QTest::newRow("ten chars, position 10") << "200001" << "cggl" << 10 << true;
        QTest::newRow("ten chars, position 11") << "200001" << "cggl" << 11 << false;
        QTest::newRow("empty group string") << "200001" << "xsgl" << 1 << false;
        QTest::newRow("NULL group string") << "200001" << "tjgl" << 1 << false;
        QTest::newRow("missing role") << "299999" << "qtcz" << 1 << false;
        QTest::newRow("no operator") << "" << "qtcz" << 1 << false;
        // Role 100001 comes with the default rows of a new set, not from the insert in the test.
        QTest::newRow("administrator") << "100001" << "qtcz" << 32 << true;
        // r_name is a real column of jxc_role but no group of rights, so existing as a column is
        // not enough.
        QTest::newRow("unknown group") << "100001" << "r_name" << 1 << false;
        // The text starts with a real group whose first position the administrator holds, so a
        // grant here would mean it had been used as part of the statement.
        QTest::newRow("group with statement text") << "100001" << "qtcz from jxc_role --" << 1 << false;
    }
    void hasRightReadsTheRole()
    {
        QFETCH(QString, role);
        QFETCH(QString, group);
        QFETCH(int, position);
        QFETCH(bool, granted);
        TempAccountSet set;
        QVERIFY(set.ok());
        set.dm().execSql("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,tjgl,rcgl,qtcz) "
                         "values ('200001','收银员','1111111111','','0',NULL,'1','101')");
        // Set for each data row, the empty role included, so the role of the row before does not
        // carry over.
        editSession().operatorRole = role;
        QCOMPARE(hasRight(group, position), granted);
    }
};

QILAN_TEST_GUILESS_MAIN(TestRights)
#include "tst_rights.moc"
#include "core/datamodule.h"
