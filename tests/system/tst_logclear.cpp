/*
 * Checks searching and clearing the operation log in jxc_log. Before each run init() seeds four
 * entries around May 2024 and two roles that differ in one right. A clearing test first puts one
 * of these roles into the global session, because clearAll() takes no arguments and decides by the
 * current operator's role. cleanup() empties the session again so that no operator carries over to
 * the next test.
 */
#include "core/session.h"
#include "testmain.h"
#include "system/logclear.h"
#include "faultinject.h"
#include "testsupport.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

class TestLogClear : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;
    // The model is released before the account set it queries, here through the order of
    // declaration and in cleanup() through the order of the resets.
    std::unique_ptr<QueryModel> m_log;

    QStringList shown()
    {
        QStringList notes;
        QueryModel *m = m_log.get();
        // The column is found by name, so the search may return its columns in any order.
        for (int r = 0; r < m->rowCount(); ++r)
            notes << m->data(m->index(r, m->record().indexOf("log_note"))).toString();
        return notes;
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        m_log = std::make_unique<QueryModel>();
        m_set->dm().execSql("insert into jxc_role (r_sn,r_name,qtcz) values ('200001','收银员','11111111111'),"
                            "('200002','店长','111111111111')");
        // The times sit on the edges of the period: the last second of April, the first and last
        // seconds of May, and the first second of June. A search from 1 to 31 May must find the
        // middle two, so the end day counts in full.
        m_set->dm().execSql("insert into jxc_log (log_time,a_name,log_note) values "
                            "('2024-04-30 23:59:59','李四','登录系统'),"
                            "('2024-05-01 00:00:00','张三','采购进货CJ240501010001'),"
                            "('2024-05-31 23:59:59','李四','退出系统'),"
                            "('2024-06-01 00:00:00','王五','登录系统')");
        editSession().operatorName = "张三";
    }
    void cleanup()
    {
        m_log.reset();
        m_set.reset();
        editSession().operatorName.clear();
        editSession().operatorRole.clear();
    }

    void searchByPeriodAndKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("empty key: the whole period, newest first")
            << "" << QStringList{"退出系统", "采购进货CJ240501010001"};
        // 李四 has two entries, but the one from 30 April lies outside the period.
        QTest::newRow("operator") << "李四" << QStringList{"退出系统"};
        QTest::newRow("part of the note") << "CJ2405" << QStringList{"采购进货CJ240501010001"};
        QTest::newRow("quote in the key") << "O'Brien" << QStringList{};
    }
    void searchByPeriodAndKey()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, notes);
        OperationLog::search(*m_log, QDate(2024, 5, 1), QDate(2024, 5, 31), key);
        QCOMPARE(shown(), notes);
    }

    void clearingNeedsTheRight()
    {
        editSession().operatorRole = "200001"; // qtcz position 12 missing
        QCOMPARE(OperationLog::clearAll().outcome, OperationLog::Cleared::NoRight);
        QCOMPARE(m_set->dm().queryScalar("select count(*) from jxc_log"), QString("4"));
    }

    // Every row goes, whatever the window shows.
    void clearingEmptiesTheWholeLog()
    {
        editSession().operatorRole = "200002";
        // This search covers one day and one keyword, so it matches a single entry while the table
        // holds four.
        OperationLog::search(*m_log, QDate(2024, 5, 1), QDate(2024, 5, 1), "采购");
        const OperationLog::ClearResult r = OperationLog::clearAll();
        QCOMPARE(r.outcome, OperationLog::Cleared::Done);
        QCOMPARE(r.removed, 4);
        // A count of 0 also shows that clearing writes no entry of its own into the log.
        QCOMPARE(m_set->dm().queryScalar("select count(*) from jxc_log"), QString("0"));
    }

    // A failing clear leaves every row.
    void failedClearKeepsTheLog()
    {
        // The role has the right to clear, so the failure below must come from the delete and not
        // from the rights check.
        editSession().operatorRole = "200002";
        FailingStatement locked(m_set->dm(), "jxc_log", "delete", "log locked");
        const OperationLog::ClearResult r = OperationLog::clearAll();
        QCOMPARE(r.outcome, OperationLog::Cleared::Failed);
        QVERIFY(r.error.contains("log locked"));
        QCOMPARE(m_set->dm().queryScalar("select count(*) from jxc_log"), QString("4"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestLogClear)
#include "tst_logclear.moc"
#include "core/datamodule.h"
