/*
 * Checks role rights from three sides: the table of groups and menu items, the two role dialogs,
 * and the add, modify and remove rules of Roles. A role's rights travel as one string of '0' and
 * '1' per group, in the order of the group table, with one character per tree item. The tests that
 * touch the database open their own TempAccountSet, and the number returned by Roles::add is the
 * key for the calls after it. The dialogs run through whileOpen: its first callback opens the
 * window and takes the result, its second works the widgets meanwhile.
 */
#include "system/roles.h"
#include "testmain.h"
#include "system/ui/role.h"
#include "core/rights.h"
#include "system/ui/menutable.h"
#include "openwindow.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {
// A rights list that grants nothing. The lengths 5, 7, 7, 11, 10 and 15 are the item counts of the
// six groups, so a new tree item needs one more '0' here.
const QStringList kZeros = {"00000", "0000000", "0000000", "00000000000", "0000000000", "000000000000000"};
}

class TestRoles : public QObject {
    Q_OBJECT
private slots:
    void treeHasTheSixGroupsAtTheirLengths()
    {
        QStringList lengths;
        for (const MenuTable::Group &g : MenuTable::groups())
            lengths << g.column + ":" + QString::number(g.items.size());
        // The order counts as much as the lengths: a group's place in this list is the index of
        // its string in a rights list.
        QCOMPARE(lengths, QStringList({"cggl:5", "xsgl:7", "kcgl:7", "tjgl:11", "rcgl:10", "qtcz:15"}));
        QCOMPARE(Rights::groups(), QStringList({"cggl", "xsgl", "kcgl", "tjgl", "rcgl", "qtcz"}));
    }

    // Every right the main window or the maintenance window asks for is an
    // item of the role tree, so a role can grant it.
    void menuTableAgreesWithTheTree()
    {
        QStringList asked;
        // An item without a group asks for no right and is left out.
        for (const MenuTable::Item &i : MenuTable::items())
            if (!i.group.isEmpty())
                asked << i.group + "/" + QString::number(i.position) + "/" + i.caption;
        // Maintenance items are compared by their refusal text, which has to equal the tree's
        // caption just like a menu caption.
        for (const MenuTable::MaintenanceItem &i : MenuTable::maintenanceItems())
            asked << i.group + "/" + QString::number(i.position) + "/" + i.refusal;
        // With an empty or badly shrunken table the loop below would pass without checking
        // anything.
        QVERIFY(asked.size() > 60);
        // Captions differ from the tree's in these few places only.
        const QSet<QString> renamed = {"xsgl/6/零售销售", "kcgl/6/库存变动情况", "kcgl/4/库存报警查询",
                                       "qtcz/10/备份/恢复数据库", "qtcz/12/清除日志", "qtcz/13/帐套管理",
                                       "qtcz/13/期初建账"};
        for (const QString &a : asked) {
            // A caption may hold a slash itself, so just the first two parts are fixed.
            // "qtcz/10/备份/恢复数据库" splits into four, and joining from part 2 on gives the caption
            // back.
            const QStringList parts = a.split('/');
            const int g = MenuTable::groupIndex(parts.at(0));
            QVERIFY2(g >= 0, qPrintable(a));
            // Positions count from 1, hence the pos - 1 below. toInt gives 0 for text that is no
            // number, which the range check turns down.
            const int pos = parts.at(1).toInt();
            const QStringList &items = MenuTable::groups().at(g).items;
            QVERIFY2(pos >= 1 && pos <= items.size(), qPrintable(a));
            // A renamed entry skips the caption comparison alone; its group and position have been
            // checked above.
            if (!renamed.contains(a))
                QVERIFY2(items.at(pos - 1) == parts.mid(2).join('/'), qPrintable(a + " vs " + items.at(pos - 1)));
        }
        // Each window class keeps one rights position per group.
        QHash<QString, QString> classRight;
        for (const MenuTable::Item &i : MenuTable::items()) {
            // The group is part of the key because one window may stand in several groups with a
            // different position in each.
            const QString key = QString::number(int(i.window)) + "@" + i.group;
            const QString right = QString::number(i.position);
            if (!i.group.isEmpty() && classRight.contains(key))
                QVERIFY2(classRight.value(key) == right, qPrintable(key));
            classRight.insert(key, right);
        }
    }

    void newRoleWithNothingTicked()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        QString shown;
        std::optional<QString> added;
        QVERIFY(whileOpen<TF_Role_Add>([&] { added = TF_Role_Add::open(nullptr); }, [&](TF_Role_Add *dlg) {
            auto *tree = dlg->findChild<QTreeWidget *>("chkTree");
            QCOMPARE(tree->topLevelItemCount(), 6);
            QCOMPARE(tree->topLevelItem(0)->text(0), QString("采购管理"));
            QCOMPARE(tree->topLevelItem(5)->child(14)->text(0), QString("条码打印"));
            // The click on btnOK does not return while the message box is open, so the answer is
            // queued beforehand and runs inside the box's own event loop. If no box comes up,
            // shown stays empty and the comparison after the dialog fails.
            QTimer::singleShot(0, [&] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    shown = box->text();
                    box->accept();
                }
            });
            // The refusal leaves the dialog open, which is why the same window can take a name and
            // a second click.
            dlg->findChild<QPushButton *>("btnOK")->click(); // no name
            dlg->findChild<QLineEdit *>("tname")->setText("收银员");
            dlg->findChild<QPushButton *>("btnOK")->click();
        }));
        QCOMPARE(shown, QString("角色名称必须填写！"));
        QCOMPARE(added, std::optional<QString>(QString("收银员"))); // accepted, the list stands on it
        const QString sn = set.dm().queryScalar("select r_sn from jxc_role where r_name='收银员'");
        // The first role added to a fresh set gets the number after the administrator's 100001.
        QCOMPARE(sn, QString("100002"));
        // Nothing ticked is stored as zeros in full length, not as empty strings.
        QCOMPARE(Roles::rightsOf(sn), kZeros);
    }

    void selectAllAndModify()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        // A stored string longer than the tree is cut to the tree's length.
        const Documents::PostingOutcome added = Roles::add("库管", {"1", "0", "1111111111", "", "", "10100000000000000001"});
        QCOMPARE(added.error, QString());
        const QString sn = added.number;
        bool saved = false;
        QVERIFY(whileOpen<TF_Role_Modi>([&] { saved = TF_Role_Modi::open(nullptr, sn, "库管"); }, [&](TF_Role_Modi *dlg) {
            auto *tree = dlg->findChild<QTreeWidget *>("chkTree");
            // One ticked item of five shows the group as partly checked, none as unchecked, and
            // all seven as checked.
            QCOMPARE(tree->topLevelItem(0)->checkState(0), Qt::PartiallyChecked);
            QCOMPARE(tree->topLevelItem(1)->checkState(0), Qt::Unchecked);
            QCOMPARE(tree->topLevelItem(2)->checkState(0), Qt::Checked);
            // Short strings are filled up with '0' and long ones cut: "1" becomes "10000", ""
            // becomes eleven zeros, ten ones become seven, and the last string loses its final
            // five characters, the '1' at the end included.
            QCOMPARE(dlg->rights(), QStringList({"10000", "0000000", "1111111", "00000000000", "0000000000",
                                                 "101000000000000"}));
            auto *all = dlg->findChild<QCheckBox *>("chkSele");
            // The first click ticks all items, whatever was ticked before; the second one further
            // down clears them all.
            all->click();
            QCOMPARE(dlg->rights(), QStringList({"11111", "1111111", "1111111", "11111111111", "1111111111",
                                                 "111111111111111"}));
            QCOMPARE(tree->topLevelItem(3)->checkState(0), Qt::Checked);
            all->click();
            QCOMPARE(dlg->rights(), kZeros);
            // The second item of the sixth group is character 1 of the last string, so the stored
            // value becomes "010000000000000".
            tree->topLevelItem(5)->child(1)->setCheckState(0, Qt::Checked);
            dlg->findChild<QPushButton *>("btnOK")->click();
        }));
        QVERIFY(saved);
        QCOMPARE(Roles::rightsOf(sn).last(), QString("010000000000000"));
    }

    void refusals()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        const Documents::PostingOutcome first = Roles::add("甲", kZeros);
        const Documents::PostingOutcome second = Roles::add("乙", kZeros);
        QCOMPARE(first.error, QString());
        QCOMPARE(second.error, QString());
        const QString used = first.number, unused = second.number;
        // A user row that holds the role's number is what makes the role count as in use.
        set.dm().execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd) values ('100002','x',?,'')", {used});
        QCOMPARE(Roles::remove(used).error, QString("该角色已在使用，不能删除！"));
        // The administrator role has a user as well, and the in-use check answers before the
        // administrator check.
        QCOMPARE(Roles::remove("100001").error, QString("该角色已在使用，不能删除！"));
        // Moves all users to the first added role, so that 100001 is unused and its own refusal
        // can show.
        set.dm().execSql("update jxc_admin set r_sn='100002'");
        QCOMPARE(Roles::remove("100001").error, QString("系统管理员不能删除！"));
        QCOMPARE(Roles::modify("100001", "x", kZeros).error, QString("系统管理员不能修改！"));
        // A name of blanks counts as no name.
        QCOMPARE(Roles::add(" ", kZeros).error, QString("角色名称必须填写！"));
        QCOMPARE(Roles::remove(unused).error, QString());
        // Left are 100001 and the used role: the refused calls changed no row count, and the
        // unused role is gone.
        QCOMPARE(set.dm().queryScalar("select count(*) from jxc_role"), QString("2"));
    }
};

// The dialogs need a widget application, so this is not the guiless main.
QILAN_TEST_MAIN(TestRoles)
#include "tst_roles.moc"
#include "core/datamodule.h"
