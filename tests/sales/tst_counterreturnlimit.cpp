/*
 * Checks the quantity that Sales::CounterLines::returnable lets an operator take back for one
 * member and one goods on a given day. init lays down the same counter sales, counter returns and
 * staged rows before each data row runs, and limits compares the answer as text. The two helpers
 * write headers and lines straight into the tables, so the expected figures do not depend on the
 * posting code. Amounts are stored as 0 there, because the limit is a quantity.
 */
#include "memberworld.h"
#include "testmain.h"
#include "sales/counterlines.h"

using namespace salesfixture;

namespace {

void counterreturnlimitCounterSale(const QString &number, const QString &member, const QString &at, const char *qty,
                 const QString &status = QStringLiteral("qtxs"))
{
    dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,a_name,ls_zt) "
                 "values (?,?,?,'100001','100002',?,0,0,'admin',?)",
                 {number, member, member, at, status});
    dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,a_name) values (?,'10000001',10,?,0,1,'admin')",
                 {number, QString::fromLatin1(qty)});
}

void counterreturnlimitCounterReturn(const QString &number, const QString &member, const QString &at, const char *qty)
{
    dm().execSql("insert into jxc_xsthd (gl_djh,kh_sn,hy_sn,ck_sn,u_sn,th_xsrq,th_yfje,th_sfje,a_name,th_zt) "
                 "values (?,?,?,'100001','100002',?,0,0,'admin','qtxs')",
                 {number, member, member, at});
    dm().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,th_dzl,a_name) values (?,'10000001',10,?,0,1,'admin')",
                 {number, QString::fromLatin1(qty)});
}

}

// What a member may still bring back at the counter: its counter purchases
// less its counter returns less the operator's rows in the making; the
// walk-in member, who stands for every customer without a card, only what
// went over the counter that day.
class TestCounterReturnLimit : public SalesFixture {
    Q_OBJECT
private slots:
    void init()
    {
        openSales();
        // Card 200001 buys 3 the day before and 2 on the day and brings 1 back, which leaves 4
        // before the staged rows are taken off.
        counterreturnlimitCounterSale("XS240314010001", "200001", "2024-03-14 09:00:00", "3");
        counterreturnlimitCounterSale("XS240315010001", "200001", "2024-03-15 10:00:00", "2");
        counterreturnlimitCounterReturn("XT240315010001", "200001", "2024-03-15 10:05:00", "1");
        // A wholesale sale is no counter purchase.
        counterreturnlimitCounterSale("XS240315010002", "200001", "2024-03-15", "10", QStringLiteral("xs"));
        // For the walk-in member the 4 of 14 March must drop out, or the limit would come to 4.
        // The 2 sold at 23:59:59 stand on the last second of the day, so a day range must reach
        // that far.
        counterreturnlimitCounterSale("XS240314010002", "100001", "2024-03-14 11:00:00", "4");
        counterreturnlimitCounterSale("XS240315010003", "100001", "2024-03-15 23:59:59", "2");
        counterreturnlimitCounterReturn("XT240315010002", "100001", "2024-03-15 09:00:00", "1");
        dm().execSql("insert into jxc_tempspxf (g_sn,hy_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name) "
                     "values ('10000001','200001',10,1,10,1,'admin')");
        // Another operator's rows are not this return's.
        dm().execSql("insert into jxc_tempspxf (g_sn,hy_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name) "
                     "values ('10000001','200001',10,7,70,1,'other')");
    }
    void cleanup() { closeSales(); }

    void limits_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<bool>("exceptStaged");
        QTest::addColumn<QString>("limit");
        QTest::newRow("member: bought less returned less staged") << "200001" << "10000001" << false << "3";
        QTest::newRow("member: the row being changed left out") << "200001" << "10000001" << true << "4";
        // 2 bought less 1 returned on the day leaves 1, and admin's staged 1 brings it to 0,
        // although that row stands under card 200001.
        QTest::newRow("walk-in: that day's counter only") << "100001" << "10000001" << false << "0";
        QTest::newRow("never bought") << "200002" << "10000002" << false << "0";
    }
    void limits()
    {
        QFETCH(QString, member);
        QFETCH(QString, goods);
        QFETCH(bool, exceptStaged);
        QFETCH(QString, limit);
        // admin has a single staged row, so this id is unambiguous. Passing 0 instead leaves no
        // row out, which is the difference between the limits 3 and 4.
        const qint64 staged = scalar("select id from jxc_tempspxf where a_name='admin'").toLongLong();
        const Money got = Sales::CounterLines::returnable("admin", member, goods, QDate(2024, 3, 15), exceptStaged ? staged : 0);
        QCOMPARE(got.toString(), limit);
    }
};

QILAN_TEST_GUILESS_MAIN(TestCounterReturnLimit)
#include "tst_counterreturnlimit.moc"
#include "core/datamodule.h"
