/*
 * Follows one shift through the TF_Jbgl2 window: its figures are shown, printed with F6 and closed
 * with F5, then the closed shift is looked up on the second tab and printed from there. The rows
 * put in before the test belong to the operator of the session, so the name has to be set before
 * they are written. Printing goes to a recorder, which lets the test read the reports without a
 * printer.
 */
#include "coretestfixture.h"
#include "openwindow.h"
#include "testmain.h"
#include "core/session.h"
#include "system/shift.h"
#include "system/ui/jbgl2.h"
#include "ui/grid.h"
#include "ui/printfake.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {
// The time at which the account set is frozen, and so the end time the closed shift must carry.
const QDateTime Evening(QDate(2024, 5, 1), QTime(18, 0, 0));

// A missing field gives a text with its name instead of a crash, so the failed comparison says
// which one was not found.
QString shiftwindowField(QWidget *w, const char *name)
{
    auto *e = w->findChild<QLineEdit *>(QLatin1String(name));
    return e ? e->text() : QStringLiteral("missing %1").arg(QLatin1String(name));
}
}

class TestShiftWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_set = std::make_unique<FrozenAccountSet>(Evening);
        QVERIFY(m_set->ok());
        editSession().operatorName = QStringLiteral("admin");
        // An open shift is a row with an empty jb_endtime. Its amounts are 0 until the shift is
        // closed.
        dm().execSql("insert into jxc_jbgl2 (jb_begintime,jb_endtime,a_name,jb_xjje,jb_czkje,jb_yhkje,jb_djqje,jb_xfje,"
                     "jb_xjxf,jb_yhkxf,jb_djqxf) values ('2024-05-01 08:00:00','',?,0,0,0,0,0,0,0,0)",
                     {session().operatorName});
        // A sale after the start of the shift, 100 + 20 + 30 + 10 over four ways of paying,
        // followed by a member payment of 50 in cash.
        dm().execSql("insert into jxc_lsxsd (gl_djh,ls_xsrq,a_name,pos_xj,pos_czk,pos_yhk,pos_djq,ls_zt) "
                     "values ('XS240501010001','2024-05-01 09:00:00',?,100,20,30,10,'qtxs')", {session().operatorName});
        dm().execSql("insert into jxc_hyxf (hy_sn,xf_rq,a_name,xf_je,xf_xj,xf_xyk,xf_djq) "
                     "values ('100001','2024-05-01 10:00:00',?,50,50,0,0)", {session().operatorName});
    }
    void cleanup() { m_set.reset(); }

    void figuresShownPrintedAndShiftClosed()
    {
        // Declared before the guard so that it is destroyed after it, and outside the window
        // bodies because both openings print into it.
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        bool closed = false;
        // This form keeps what open returns. The value is set only when the window has gone, so it
        // is checked after whileOpen.
        QVERIFY(whileOpen<TF_Jbgl2>([&] { closed = TF_Jbgl2::open(nullptr); }, [&](TF_Jbgl2 *w) {
            QCOMPARE(shiftwindowField(w, "aname"), QString("admin"));
            QCOMPARE(shiftwindowField(w, "stime"), QString("2024-05-01 08:00:00"));
            QCOMPARE(shiftwindowField(w, "xjxf"), QString("￥100.00"));
            QCOMPARE(shiftwindowField(w, "xjjf"), QString("￥150.00"));
            // Cash is 100 from the sale and 50 from the member payment.
            QCOMPARE(shiftwindowField(w, "xjhj"), QString("￥150.00"));
            QCOMPARE(shiftwindowField(w, "czkhj"), QString("￥20.00"));
            // 150 in cash, 30 from pos_yhk and 10 from pos_djq make 190. The 20 from pos_czk is
            // shown in czkhj but is not part of this sum.
            QCOMPARE(shiftwindowField(w, "yyje"), QString("￥190.00"));

            QTest::keyClick(w, Qt::Key_F6);
            QCOMPARE(fake.jobs.size(), 1);
            QCOMPARE(fake.jobs[0].report.variable("yyje"), QString("￥190.00"));
            // Each group's heading stands over its captions and figures, not over the captions alone.
            const QString record = fake.jobs[0].report.html();
            for (const char *group : {"会员消费情况", "会员交费情况", "综合情况"})
                QVERIFY2(record.contains(QStringLiteral("<th colspan=\"2\">") + QString::fromUtf8(group) + "</th>"), group);
            QCOMPARE(fake.jobs[0].report.variable("date1"), QString("2024-05-01 08:00:00"));

            QTest::keyClick(w, Qt::Key_F5);
            QVERIFY(!w->isVisible());
        }));
        QVERIFY(closed); // accepted: the shift was closed
        QVERIFY(session().shiftEnded);
        // The row began with 0 here, so 190 shows that closing wrote the same total as the window
        // had displayed.
        QCOMPARE(dm().queryScalar("select jb_xfje from jxc_jbgl2 where a_name='admin'"), QString("190"));

        // The closed shift is listed on the day it ended.
        QVERIFY(whileOpen<TF_Jbgl2>([&](TF_Jbgl2 *w) {
            // The second tab lists closed shifts, and the one just closed has to appear without
            // any filter being set by the test.
            w->findChild<QTabWidget *>("cxPage")->setCurrentIndex(1);
            auto *grid = w->findChild<QilanGrid *>("cxGrid1");
            QCOMPARE(w->findChild<QComboBox *>("comAdmin")->currentText(), QString("admin"));
            QCOMPARE(grid->rowCount(), 1);
            QCOMPARE(grid->value(0, "jb_endtime").toString(), QString("2024-05-01 18:00:00"));
            QTest::mouseClick(w->findChild<QPushButton *>("btnPrin2"), Qt::LeftButton);
            // The recorder still holds the job from F6, so the list printed here is the second
            // one, with a single row for the single shift.
            QCOMPARE(fake.jobs.size(), 2);
            QCOMPARE(fake.jobs[1].report.dataset().rows.size(), 1);
        }));
    }

private:
    // Made in init and released in cleanup, so the frozen time and the rows last for one test.
    std::unique_ptr<FrozenAccountSet> m_set;
};

QILAN_TEST_MAIN(TestShiftWindow)
#include "tst_shiftwindow.moc"
#include "core/datamodule.h"
