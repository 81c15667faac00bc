/*
 * Fills combo boxes from a database table and reads back the key behind an item. Every test gets
 * its own temporary account set, opened in init before the table is touched and dropped in
 * cleanup, so rows added by one test do not reach the next.
 */
#include "core/datamodule.h"
#include "testmain.h"
#include "ui/combofill.h"
#include "testsupport.h"

#include <QComboBox>
#include <QtTest>

class TestComboFill : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        // Joins the main store 100001 that the set already holds, so the table has two rows.
        dm().execSql("insert into jxc_ckxx (ck_sn,ck_name) values ('100002','二号库')");
    }
    void cleanup() { m_set.reset(); }

    void keysOfTheItems()
    {
        QComboBox combo;
        combo.addItem("旧项");
        ComboSource s;
        s.table = "jxc_ckxx";
        s.shownColumn = "ck_name";
        s.keyColumn = "ck_sn";
        s.extraItem = "所有仓库";
        QVERIFY(fillCombo(&combo, s));
        // The extra item comes first with key -1, then two stores; the old item is gone.
        QCOMPARE(combo.count(), 3);
        QCOMPARE(comboKey(&combo, 0), QString("-1"));
        QCOMPARE(comboKey(&combo, 2), QString("100002"));
        combo.setCurrentIndex(1);
        QCOMPARE(combo.currentText(), QString("主仓库"));
        QCOMPARE(comboKey(&combo), QString("100001"));
    }

    void noSelectionReadsEmpty()
    {
        QComboBox combo;
        QCOMPARE(comboKey(&combo), QString());
        QCOMPARE(comboKey(&combo, -1), QString());
        QCOMPARE(comboKey(&combo, 5), QString());
        QCOMPARE(comboKey(nullptr), QString());
        combo.addItem("无键");
        QCOMPARE(comboKey(&combo, 0), QString());
    }

    void unreadableTableLeavesTheListEmpty()
    {
        QComboBox combo;
        combo.addItem("旧项");
        ComboSource s;
        s.table = "jxc_nosuchtable";
        s.shownColumn = "x";
        QString error;
        QVERIFY(!fillCombo(&combo, s, &error));
        QVERIFY(!error.isEmpty());
        // A failed fill still clears the previous items.
        QCOMPARE(combo.count(), 0);
    }

private:
    std::unique_ptr<TempAccountSet> m_set;
};

QILAN_TEST_MAIN(TestComboFill)
#include "tst_combofill.moc"
