/*
 * Checks that a member's counter history opened page by page shows the same documents in the same
 * order as the plain query. init() fills a fresh account set with one long history and one short
 * one. The test reads the long one whole through historySql(), opens it paged, compares the first
 * page, waits for the rest and compares again. It then opens the short one in the same paged
 * model, where it must be complete at once.
 */
#include "core/datamodule.h"
#include "core/pagedquerymodel.h"
#include "sales/countermember.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>

namespace {

// Reads the document numbers in the model's own order and only from the rows it holds at that
// moment, so a paged model gives its first page before the wait and everything after it.
QStringList counterhistoryNumbers(const QueryModel &m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.value(r, "gl_djh").toString();
    return out;
}

}

// The console shows a member's counter history a page at a time: the first
// page is the start of the whole history, in its order.
class TestCounterHistory : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;

private slots:
    // The recursive query numbers 252 sales; the last two get the wholesale state. Stepping the
    // day by 37 modulo 400 gives each sale a day of its own, out of insertion order: sale 1 falls
    // 37 days after the start, sale 11 only 7. Rows returned merely as inserted would therefore
    // show up as a wrong order.
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        // 250 counter sales of the walk-in member on scattered days, two
        // wholesale ones and three counter returns; another member with two
        // sales and a return.
        dm().execSql("insert into jxc_lsxsd (gl_djh,hy_sn,ls_xsrq,ls_sfje,ls_zt) "
                     "with recursive n(i) as (select 1 union all select i+1 from n where i<252) "
                     "select printf('XS%06d',i),'100001',date('2024-01-01',((i*37)%400)||' days')||' 10:00:00',i,"
                     "case when i>250 then 'pfxs' else 'qtxs' end from n");
        for (int i = 1; i <= 3; ++i)
            dm().execSql("insert into jxc_xsthd (gl_djh,hy_sn,th_xsrq,th_sfje,th_zt) values (?,'100001',?,1,'qtxs')",
                         {QString("XT%1").arg(i), QString("2024-0%1-01 09:00:00").arg(i)});
        dm().execSql("insert into jxc_lsxsd (gl_djh,hy_sn,ls_xsrq,ls_sfje,ls_zt) values "
                     "('XS900001','200001','2024-02-01',1,'qtxs'),('XS900002','200001','2024-03-01',1,'qtxs')");
        dm().execSql("insert into jxc_xsthd (gl_djh,hy_sn,th_xsrq,th_sfje,th_zt) values ('XT9','200001','2024-03-02',1,'qtxs')");
    }
    void cleanup() { m_set.reset(); }

    void firstPageThenTheRest()
    {
        QueryModel whole;
        whole.open(Sales::CounterMember::historySql(), {"100001", "100001"});
        // 250 counter sales and 3 returns; the two wholesale sales must not appear. The query
        // takes the member twice, hence the doubled argument.
        QCOMPARE(whole.rowCount(), 253);
        PagedQueryModel paged;
        Sales::CounterMember::openHistory(paged, "100001");
        QVERIFY(paged.hasDeferredRest());
        // Must be compared before waitComplete(), after which the model holds all 253 rows.
        QCOMPARE(counterhistoryNumbers(paged), counterhistoryNumbers(whole).mid(0, FirstScreenRows));
        paged.waitComplete();
        QVERIFY(paged.isWhole());
        QCOMPARE(counterhistoryNumbers(paged), counterhistoryNumbers(whole));

        QueryModel few;
        few.open(Sales::CounterMember::historySql(), {"200001", "200001"});
        // Reuses the model that still holds the long history, so its rows must be replaced. Three
        // rows fit the first page, and the model is whole without a wait.
        Sales::CounterMember::openHistory(paged, "200001");
        QVERIFY(paged.isWhole());
        // Sales come first, newest at the top, and returns after them: XT9 is last although its
        // date is the latest of the three.
        QCOMPARE(counterhistoryNumbers(paged), QStringList({"XS900002", "XS900001", "XT9"}));
        QCOMPARE(counterhistoryNumbers(paged), counterhistoryNumbers(few));
    }
};

QILAN_TEST_GUILESS_MAIN(TestCounterHistory)
#include "tst_counterhistory.moc"
