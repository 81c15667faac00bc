// The stock cost window: the table over the chosen months, the chart page
// drawn offscreen and the print.
#include "widgethelpers.h"
#include "testmain.h"
#include "openwindow.h"
#include "gridfit.h"

#include "core/datamodule.h"
#include "core/querymodel.h"
#include "inventory/ui/kccb.h"
#include "platform/clock.h"
#include "ui/chart.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "ui/printservice.h"
#include "ui/skins.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QSpinBox>
#include "core/querymodel.h"
#include <QTabWidget>

namespace {
// Pixels that differ from the corner's colour.
int inked(const QImage &img)
{
    // The corner must be background for the count to mean anything, and the image must not be
    // null, as there would be no pixel to read.
    const QRgb bg = img.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != bg;
    return n;
}
}

// Each test opens the window through whileOpenIn, which sets w. The four month rows from init are
// the data behind the table, the chart and the print alike.
class TestKccb : public WindowTest {
    Q_OBJECT
    TF_Kccb *w = nullptr;
    QilanGrid *grid() { return w->findChild<QilanGrid *>("cxGrid1View"); }

private slots:
    void init()
    {
        QVERIFY(openSet());
        // The clock must stand in 2024 before the window opens, since the year field starts from
        // it.
        Clock::freezeAt(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
        dm().execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default,ck_pos) values ('100002','二号仓库',0,0)");
        // Month, warehouse, quantity and amount. January has a row in each of two warehouses so
        // that summing shows, and December 2023 lies outside the default period.
        const char *rows[][4] = {{"2024-01", "100001", "10", "100"}, {"2024-01", "100002", "5", "50.5"},
                                 {"2024-09", "100001", "4", "40"}, {"2023-12", "100001", "1", "1"}};
        // Quantity and amount are converted so that they are bound as numbers, not as text. The
        // remaining columns are the same in each row.
        for (auto &r : rows)
            dm().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,js_xscb) "
                         "values (?,?,?,?,1,10,2,20,3,7)",
                         {r[0], r[1], QString(r[2]).toDouble(), QString(r[3]).toDouble()});
    }
    void cleanup()
    {
        w = nullptr;
        closeSet();
    }

    void tableOfTheYear()
    {
        QVERIFY(whileOpenIn(w, [&] {
            QCOMPARE(w->findChild<QSpinBox *>("nian1")->value(), 2024);
            QCOMPARE(w->findChild<QSpinBox *>("yue2")->value(), 12);
            // Four stored rows become two: January's pair is merged and 2023-12 falls out. The
            // later month comes first, so row 0 is September and row 1 January.
            QCOMPARE(grid()->rowCount(), 2);
            QCOMPARE(grid()->value(0, "js_rq").toString(), QString("2024-09"));
            QCOMPARE(grid()->value(1, "ckname").toString(), QString("所有仓库"));
            // January over all warehouses: 10 + 5 = 15 in quantity and 100 + 50.5 = 150.5 in
            // amount.
            QCOMPARE(grid()->value(1, "sl").toDouble(), 15.0);
            QCOMPARE(grid()->value(1, "zje").toDouble(), 150.5);
            QVERIFY(grid()->footerText("js_rq").contains("2"));

            auto *ck = w->findChild<QComboBox *>("comCk");
            ck->setCurrentIndex(ck->findText("二号仓库"));
            // The second warehouse has a row for January only, so a period from February is empty
            // and one from January has a single row, named after the warehouse.
            w->findChild<QSpinBox *>("yue1")->setValue(2);
            click(w, "btnSearch1");
            QCOMPARE(grid()->rowCount(), 0);
            w->findChild<QSpinBox *>("yue1")->setValue(1);
            click(w, "btnSearch1");
            QCOMPARE(grid()->rowCount(), 1);
            QCOMPARE(grid()->value(0, "ckname").toString(), QString("二号仓库"));
        }));
    }

    // In the skin the program draws, every column of the table shows whole:
    // it does not scroll sideways, nor cut a caption or a figure.
    void tableFitsInTheSkin()
    {
        // Applied before the window opens, so that the columns are measured with the skin's fonts
        // and margins.
        QVERIFY(Skins::apply(QStringLiteral("Blue")));
        QVERIFY(whileOpenIn(w, [&] {
            // Joining the faults into one string puts all of them into the failure message, not
            // just the first.
            QCOMPARE(gridFitFaults(w, QStringLiteral("库存成本统计")).join(QStringLiteral("; ")), QString());
        }));
        // The style sheet belongs to the application and outlives the window, so it is taken off
        // for the tests that follow.
        qApp->setStyleSheet(QString());
    }

    void chartPageDrawsBars()
    {
        QVERIFY(whileOpenIn(w, [&] {
            // A baseline from before the chart page is shown. Whatever is drawn even without data
            // is in this count too.
            const int empty = inked(w->chart()->toImage(QSize(400, 300)));
            w->findChild<QTabWidget *>("cxPage")->setCurrentIndex(1);
            const QImage img = w->chart()->toImage(QSize(400, 300));
            QVERIFY(!img.isNull());
            // The margin of 500 pixels, in an image of 120000, asks for filled areas rather than a
            // few changed dots.
            QVERIFY2(inked(img) > empty + 500, qPrintable(QString("%1 vs %2").arg(inked(img)).arg(empty)));
            // The chart is fed with the same two months as the table.
            QCOMPARE(w->chartRows()->rowCount(), 2);
        }));
    }

    void printsTheTable()
    {
        QVERIFY(whileOpenIn(w, [&] {
            RecordingPrintService fake;
            PrintService *old = setPrintService(&fake);
            click(w, "btnPrin1");
            // Restored before the first check, because a failing check leaves the body early while
            // the fake is about to be destroyed.
            setPrintService(old);
            QCOMPARE(fake.jobs.size(), 1);
            const QString html = fake.jobs.first().report.html();
            QVERIFY(html.contains("库存成本统计"));
            // The printed period comes from the year and month fields, with the month padded to
            // two digits.
            QVERIFY(html.contains("2024年 01月"));
            QVERIFY(html.contains("2024-09"));
            // Its figures as the table shows them, amounts in money: no raw number on paper.
            const QilanGrid *table = w->findChild<QilanGrid *>(QStringLiteral("cxGrid1View"));
            QVERIFY(table);
            const QString shown = table->model()->textAt(0, table->model()->columnOf(QStringLiteral("zje")));
            // 0xFFE5 is the full-width yen sign. The check makes sure the grid's own text is
            // formatted as money before the print is compared with it.
            QVERIFY2(shown.startsWith(QChar(0xFFE5)), qPrintable(shown));
            // The surrounding > and </td> demand that the cell holds exactly this text, not a
            // longer figure that contains it.
            QVERIFY2(html.contains(">" + shown + "</td>"), qPrintable(shown + " / " + html.right(900)));
        }));
    }
};

QILAN_TEST_MAIN(TestKccb)
#include "tst_kccb.moc"
