// The probe and the failing statement are what the posting tests rely on to
// say "nothing was written": they must see only committed rows and make a
// write fail for real.
#include "core/datamodule.h"
#include "testmain.h"
#include "core/dberror.h"
#include "faultinject.h"
#include "probe.h"
#include "testsupport.h"

#include <QtTest>

class TstTestSupport : public QObject {
    Q_OBJECT
private slots:
    void probeSeesOnlyCommittedRows()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        Probe probe(set.dbPath());
        const int before = probe.count("jxc_dw");
        const QStringList dumpBefore = probe.dump("jxc_dw");
        {
            Transaction t(set.dm());
            set.dm().execSql("insert into jxc_dw (dw_name) values (?)", {QStringLiteral("箱")});
            // t is still open here and its insert has run, so a probe that shared the writer's
            // view would read before + 1.
            QCOMPARE(probe.count("jxc_dw"), before);
        }
        QCOMPARE(probe.dump("jxc_dw"), dumpBefore);
        {
            Transaction t(set.dm());
            set.dm().execSql("insert into jxc_dw (dw_name) values (?)", {QStringLiteral("箱")});
            t.commit();
        }
        // Exactly 1, not 2: the first 箱 would be counted too if leaving its block without commit()
        // had kept the row.
        QCOMPARE(probe.count("jxc_dw", "dw_name=?", {QStringLiteral("箱")}), 1);
        QCOMPARE(probe.row("select dw_name from jxc_dw where dw_name=?", {QStringLiteral("箱")}).value("dw_name").toString(),
                 QStringLiteral("箱"));
        QVERIFY(probe.dumpAll().contains("jxc_goods"));
    }

    void failingStatementFailsOnlyWhileItLives()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        {
            // The inner block bounds the life of fail, which must be destroyed before the same
            // insert is tried again below.
            FailingStatement fail(set.dm(), "jxc_dw", "insert", QStringLiteral("磁盘已满"));
            bool thrown = false;
            try {
                set.dm().execSql("insert into jxc_dw (dw_name) values ('盒')");
            } catch (const DbError &e) {
                // Looks for the text handed to fail, so a DbError with another cause does not pass
                // for the planned one.
                thrown = e.message().contains(QStringLiteral("磁盘已满"));
            }
            QVERIFY(thrown);
        }
        set.dm().execSql("insert into jxc_dw (dw_name) values ('盒')");
        // One row shows both that the refused insert left nothing behind and that the repeated one
        // went in.
        QCOMPARE(set.dm().queryScalar("select count(*) from jxc_dw where dw_name='盒'"), QStringLiteral("1"));
    }
};

QILAN_TEST_MAIN(TstTestSupport)
#include "tst_testsupport.moc"
