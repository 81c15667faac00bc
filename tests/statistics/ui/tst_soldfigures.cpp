// The worked day as the owner reads it in every statistics window: a figure
// captioned alike reads alike, and one that counts otherwise says so in its
// caption. 销售数量 alone is the net sold quantity (returns taken off,
// count-card uses counted); the day's and month's rows leave count-card uses
// out, the summary's document lines leave returns in. A purchase amount says
// whether the write-off granted at payment is taken off.
#include "workedday.h"
#include "testmain.h"
#include "waitforwork.h"
#include "testsupport.h"

#include "core/session.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/gridmodel.h"
#include "statistics/ui/spcgtj.h"
#include "statistics/ui/spxsph.h"
#include "statistics/ui/spxstj.h"
#include "statistics/ui/spxstj_pages.h"
#include "statistics/ui/ywycgtj.h"
#include "ui/chart.h"
#include "statistics/ui/ywyxstj.h"
#include "statistics/ui/yyfx.h"
#include "inventory/ui/kccx.h"
#include "inventory/ui/kccx_add.h"
#include "masterdata/ui/ywygl.h"
#include "accounts/ui/wlzwghs.h"
#include "businessfixture.h"
#include "core/datamodule.h"
#include <QDateEdit>
#include <QLayout>
#include <QLineEdit>

#include <QComboBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QLabel>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// Goes through the model's columns and compares field names without regard to case. A field the
// grid does not have gives an empty string, so the comparison at the caller fails on a missing
// column instead of passing over it.
QString soldCaptionOf(const QilanGrid *g, const QString &field)
{
    const GridModel *m = g->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->fieldAt(c).compare(field, Qt::CaseInsensitive) == 0)
            return m->headerData(c, Qt::Horizontal).toString();
    return QString();
}

// The label's caption beside a figure of the summary tab.
QString captionBeside(const QWidget &w, const char *figure)
{
    // The caption is found by position, not by name: it is the item just before the figure in the
    // layout of the figure's parent. A new item put between the two, or a figure moved into a
    // nested layout, makes this return an empty string or the wrong neighbour's text.
    const QLabel *value = w.findChild<QLabel *>(QLatin1String(figure));
    if (!value || !value->parentWidget())
        return QString();
    const auto *grid = value->parentWidget()->layout();
    const int at = grid ? grid->indexOf(value) : -1;
    // indexOf gives -1 for a widget that is not directly in the layout, and 0 means nothing stands
    // before it; the test for at > 0 covers both.
    const QLayoutItem *caption = at > 0 ? grid->itemAt(at - 1) : nullptr;
    const auto *label = caption ? qobject_cast<QLabel *>(caption->widget()) : nullptr;
    return label ? label->text() : QString();
}

// Takes the total from the model as a number, so the checks do not depend on how a footer is
// formatted.
double sumOf(const QilanGrid *g, const char *field) { return g->model()->sum(QLatin1String(field)); }

// One purchase amount as a window shows it: its figure and its tip.
struct PurchaseReading {
    // Serves as the key into the table of expected figures as well as the text of a failure, so it
    // must match that table's key character for character.
    QString where;
    double figure;
    QString tip;
};

// Reads both halves of the promise from one column: the amount from the model's sum, and what the
// amount claims to count from the tip on its header.
PurchaseReading columnReading(const QString &where, const QilanGrid *g, const char *field)
{
    const GridModel *m = g->model();
    const int column = m->columnOf(QLatin1String(field));
    return {where, m->sum(QLatin1String(field)), m->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString()};
}

// A figure of the summary tab: "1,510.00 元" and the like.
PurchaseReading labelReading(const QString &where, const QWidget &w, const char *name)
{
    const auto *value = w.findChild<QLabel *>(QLatin1String(name));
    QString text = value ? value->text() : QString();
    text.remove(QRegularExpression(QStringLiteral("[^0-9.\\-]")));
    return {where, text.toDouble(), value ? value->toolTip() : QString()};
}

// Does nothing unless PURCHASEFIGURES_SHOTS names a folder, so an ordinary run neither resizes the
// window nor writes a picture. The events are run between the resize and the grab so that the
// layout has settled at the new size.
void saveShot(QWidget &w, const char *file)
{
    const QString to = qEnvironmentVariable("PURCHASEFIGURES_SHOTS");
    if (to.isEmpty())
        return;
    w.resize(1024, 740);
    QCoreApplication::processEvents();
    w.grab().save(to + QLatin1Char('/') + QLatin1String(file));
}


}

// One account set is seeded before the first test and shared by all three, which Qt Test runs in
// the order they are declared. What a test writes is therefore still there for the next one: the
// supplier that besideTheStatistics puts on the goods stays for the write-off test.
class TestSoldFigures : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

private slots:
    void initTestCase()
    {
        // The clock is frozen before the account set is made and seeded, so that both happen on 12
        // May 2026 at 18:00. The later tests ask for Clock::today() and rely on it being that same
        // day.
        Clock::freezeAt(QDateTime(QDate(2026, 5, 12), QTime(18, 0)));
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        // Any text returned by the seed fails the comparison and is printed. A failure in
        // initTestCase keeps the tests themselves from running, so none of them reads a
        // half-filled day.
        QCOMPARE(WorkedDay::seed(), QString());
        editSession().operatorName = QStringLiteral("admin");
        editSession().operatorRole = QStringLiteral("100001");
    }
    void cleanupTestCase()
    {
        // Takes the frozen source off the clock again, then lets go of the account set, which
        // m_set alone owns.
        Clock::setSource({});
        m_set.reset();
    }

    // The worked day: 14 pieces on sale documents, the count-card use among
    // them, one piece back; 100 pieces received, two wipers returned, 50
    // written off the part-paid receipt.
    void sameCaptionSameFigure()
    {
        // This window comes first because its net figures become the yardstick for the windows
        // after it.
        TF_Yyfx yyfx;
        yyfx.show();
        QCoreApplication::processEvents();
        QCOMPARE(captionBeside(yyfx, "xssl"), QStringLiteral("销售数量(未扣退货)："));
        QCOMPARE(captionBeside(yyfx, "xsje"), QStringLiteral("销售金额(未扣退货)："));
        QCOMPARE(captionBeside(yyfx, "cgsl"), QStringLiteral("采购数量(未扣退货)："));
        QCOMPARE(captionBeside(yyfx, "cgje"), QStringLiteral("采购金额(未扣退货)："));
        QCOMPARE(yyfx.figure("xssl"), QStringLiteral("14"));
        QCOMPARE(yyfx.figure("xsje"), QStringLiteral("428.60 元"));
        QCOMPARE(yyfx.figure("cgsl"), QStringLiteral("100"));
        QCOMPARE(yyfx.figure("cgje"), QStringLiteral("1,550.00 元"));
        // Read from the window, then pinned to the worked day: 14 pieces sold less 1 returned is
        // 13, and 428.60 less the 15.00 given back is 413.60.
        const double soldNet = yyfx.figure("xszsl").toDouble();
        const double soldNetAmount = QString(yyfx.figure("xszje")).remove(QLatin1Char(',')).remove(QStringLiteral(" 元")).toDouble();
        QCOMPARE(soldNet, 13.0);
        QCOMPARE(soldNetAmount, 413.6);
        QCOMPARE(yyfx.figure("cgzsl").toDouble(), 98.0);

        auto *page = yyfx.findChild<QTabWidget *>(QStringLiteral("cxPage"));
        // The daily and the monthly rows go through the same checks. Only the field names differ:
        // the daily grid puts yy_ before each of them, the monthly grid does not.
        for (int tab : {1, 2}) {
            page->setCurrentIndex(tab);
            const QilanGrid *g = tab == 1 ? yyfx.dailyGrid() : yyfx.monthlyGrid();
            const QString prefix = tab == 1 ? QStringLiteral("yy_") : QString();
            const char *soldField = tab == 1 ? "yy_xssl" : "xssl";
            // The rows move stock: the count-card use is not among them.
            QCOMPARE(soldCaptionOf(g, QLatin1String(soldField)), QStringLiteral("销售数量(不含计次)"));
            // One less than the net, 12 instead of 13, since the count-card use is left out.
            QCOMPARE(sumOf(g, soldField), soldNet - 1);
            QCOMPARE(soldCaptionOf(g, prefix + QStringLiteral("xsje")), QStringLiteral("销售金额"));
            // The amount stays at the full 413.60 although the quantity dropped by one: leaving
            // out the count-card use takes no money off these rows.
            QCOMPARE(g->model()->sum(prefix + QStringLiteral("xsje")), soldNetAmount);
            QCOMPARE(soldCaptionOf(g, prefix + QStringLiteral("cgsl")), QStringLiteral("采购数量"));
            QCOMPARE(g->model()->sum(prefix + QStringLiteral("cgsl")), 98.0);
            // The receipts' payable: the write-off taken off as well.
            QCOMPARE(soldCaptionOf(g, prefix + QStringLiteral("cgje")), QStringLiteral("采购金额(已扣优惠)"));
            // 1,550 received, less 40 for the two returned wipers, less the 50 written off at
            // payment, makes 1,460.
            QCOMPARE(g->model()->sum(prefix + QStringLiteral("cgje")), 1460.0);
        }
        auto *chart = yyfx.findChild<QComboBox *>(QStringLiteral("comNr3"));
        yyfx.findChild<QRadioButton *>(QStringLiteral("rTb3"))->setChecked(true);
        // With the chart option checked, entry 1 draws the sold quantity. Its axis has to carry
        // the same qualified caption as the column, or the chart would show 12 under a name that
        // elsewhere means 13.
        chart->setCurrentIndex(1);
        QCOMPARE(yyfx.findChild<QilanChart *>(QStringLiteral("DBChart3"))->axisTitle(), QStringLiteral("销售数量(不含计次)"));

        TF_Spxstj spxstj;
        spxstj.show();
        QCoreApplication::processEvents();
        QCOMPARE(soldCaptionOf(spxstj.grid(0), QStringLiteral("gl_sl")), QStringLiteral("销售数量"));
        QCOMPARE(sumOf(spxstj.grid(0), "gl_sl"), soldNet);
        QCOMPARE(sumOf(spxstj.grid(0), "gl_zje"), soldNetAmount);
        spxstj.findChild<QTabWidget *>(QStringLiteral("cxPageControl"))->setCurrentIndex(1);
        // This page is searched explicitly after it is brought to the front, and its grid is read
        // only then.
        spxstj.findChild<QPushButton *>(QStringLiteral("btnSearch2"))->click();
        const auto *bySupplier = spxstj.findChild<QilanGrid *>(QStringLiteral("cxGrid21View"));
        QCOMPARE(sumOf(bySupplier, "xssl"), soldNet);
        QCOMPARE(sumOf(bySupplier, "xsje"), soldNetAmount);
        QCOMPARE(soldCaptionOf(bySupplier, QStringLiteral("jhje")), QStringLiteral("采购金额"));
        QCOMPARE(sumOf(bySupplier, "jhsl"), 98.0);
        // Goods lines, not payable: the return is taken off (1,550 - 40) but the write-off is not,
        // so the plain caption stands over 1,510 here and not over 1,460.
        QCOMPARE(sumOf(bySupplier, "jhje"), 1510.0);

        TF_Spxsph spxsph;
        spxsph.show();
        QCoreApplication::processEvents();
        // The sum is compared only once the model reports its source complete; before that it
        // could cover just part of the rows. Grid 5 below is waited for in the same way.
        waitForWork([&] { return spxsph.grid(1)->model()->sourceComplete(); });
        QCOMPARE(sumOf(spxsph.grid(1), "xssl"), soldNet);
        QCOMPARE(sumOf(spxsph.grid(1), "xsje"), soldNetAmount);

        // Tab indexes count from 0 while the grids and search methods used here count from 1, so
        // tab 3 goes with btnSearch4Click and grid 4, and tab 4 with btnSearch5Click and grid 5.
        spxsph.findChild<QTabWidget *>(QStringLiteral("cxPage"))->setCurrentIndex(3);
        spxsph.btnSearch4Click();
        QCOMPARE(sumOf(spxsph.grid(4), "xssl"), soldNet);
        QCOMPARE(sumOf(spxsph.grid(4), "xsje"), soldNetAmount);
        spxsph.findChild<QTabWidget *>(QStringLiteral("cxPage"))->setCurrentIndex(4);
        spxsph.btnSearch5Click();
        waitForWork([&] { return spxsph.grid(5)->model()->sourceComplete(); });
        QCOMPARE(sumOf(spxsph.grid(5), "cgsl"), 98.0);
        QCOMPARE(sumOf(spxsph.grid(5), "xssl"), soldNet);

        TF_Ywyxstj ywyxstj;
        ywyxstj.show();
        QCoreApplication::processEvents();
        ywyxstj.findChild<QTabWidget *>(QStringLiteral("cxPage1"))->setCurrentIndex(1);
        // The search is run again with the second page in front, before that page's grid is read.
        ywyxstj.btnSearch1Click();
        const auto *bySalesman = ywyxstj.findChild<QilanGrid *>(QStringLiteral("cxGrid2View"));
        QCOMPARE(soldCaptionOf(bySalesman, QStringLiteral("sl")), QStringLiteral("销售数量"));
        QCOMPARE(sumOf(bySalesman, "sl"), soldNet);
        QCOMPARE(sumOf(bySalesman, "zje"), soldNetAmount);

        TF_Spcgtj spcgtj;
        spcgtj.show();
        QCoreApplication::processEvents();
        // The purchase window counts as the supplier page does: 100 - 2 pieces, and 1,510 with the
        // write-off left in.
        QCOMPARE(sumOf(spcgtj.grid(0), "gl_sl"), 98.0);
        QCOMPARE(sumOf(spcgtj.grid(0), "gl_zje"), 1510.0);
    }
    // The stock query, its goods picker, the salesman view and the supplier
    // accounts on the same day: each agrees with the caption's figure
    // elsewhere or says what it counts otherwise.
    void besideTheStatistics()
    {
        // Written out instead of read from a window, so this test can run by itself; they are the
        // same net figures the previous test pins.
        const double soldNet = 13, soldNetAmount = 413.6;

        TF_Kccx kccx;
        kccx.show();
        kccx.cxPage->setCurrentIndex(1);
        // Both ends are set to the frozen today, which narrows the period to the worked day alone.
        kccx.tdate1->setDate(Clock::today());
        kccx.tdate2->setDate(Clock::today());
        kccx.btnSearch1->click();
        const QilanGrid *period = kccx.cxGrid2View;
        // The documents' own figures, returns left in; the net in 合计.
        const struct {
            // The rows come in pairs, the documents' figure and then its net: 100 and 98, 1550 and
            // 1510, 14 and 13, 428.6 and 413.6. The net captions occur twice, once for purchases
            // and once for sales, so columns are looked up by field and never by caption.
            const char *field, *caption;
            double figure;
        } moved[] = {{"jhsl", "进货数量(未扣退货)", 100}, {"jhje", "进货金额(未扣退货)", 1550},
                     {"zjhsl", "合计数量", 98},           {"zjhje", "合计金额", 1510},
                     {"xssl", "销售数量(未扣退货)", 14},   {"xsje", "销售金额(未扣退货)", 428.6},
                     {"zxssl", "合计数量", soldNet},       {"zxsje", "合计金额", soldNetAmount}};
        for (const auto &m : moved) {
            QCOMPARE(soldCaptionOf(period, QLatin1String(m.field)), QString::fromUtf8(m.caption));
            QCOMPARE(sumOf(period, m.field), m.figure);
        }
        const int xssl = period->model()->columnOf(QStringLiteral("xssl"));
        QVERIFY(period->model()->headerData(xssl, Qt::Horizontal, Qt::ToolTipRole).toString().contains(QStringLiteral("未扣退货")));

        TF_Kccx_Add picker;
        picker.show();
        QCoreApplication::processEvents();
        picker.tdate1->setDate(Clock::today());
        picker.tdate2->setDate(Clock::today());
        picker.btnSearch1->click();
        QCOMPARE(soldCaptionOf(picker.cxGrid1View, QStringLiteral("xssl")), QStringLiteral("销售数量"));
        // Read before either radio button is clicked: the picker opens on the statistics' count,
        // with the count-card use in it.
        QCOMPARE(sumOf(picker.cxGrid1View, "xssl"), soldNet);
        // The stock rows' count: the count-card use moved no stock.
        picker.rSp->click();
        QCOMPARE(soldCaptionOf(picker.cxGrid1View, QStringLiteral("xssl")), QStringLiteral("销售数量(不含计次)"));
        // No new search is clicked in between; choosing rSp alone has to change both the figure,
        // from 13 to 12, and the caption. Going back with rTj must restore the plain caption.
        QCOMPARE(sumOf(picker.cxGrid1View, "xssl"), soldNet - 1);
        picker.rTj->click();
        QCOMPARE(soldCaptionOf(picker.cxGrid1View, QStringLiteral("xssl")), QStringLiteral("销售数量"));

        TF_Ywygl ywygl;
        ywygl.show();
        QCoreApplication::processEvents();
        auto *key = ywygl.findChild<QLineEdit *>(QStringLiteral("tkey"));
        key->setText(BusinessFixture::Salesman);
        // setText sends no key event, so a key release is sent by hand for the window to react to
        // the new text. A release without a press types nothing, and the field keeps the
        // salesman's key.
        QTest::keyRelease(key, Qt::Key_A);
        ywygl.findChild<QPushButton *>(QStringLiteral("btnGhs1OK"))->click();
        QCOMPARE(ywygl.employee(), BusinessFixture::Salesman);
        // The label is used without a null check, so the name passed in must exist in the window.
        const auto shown = [&](const char *name) { return ywygl.findChild<QLabel *>(QLatin1String(name))->text(); };
        QCOMPARE(captionBeside(ywygl, "cgje"), QStringLiteral("采购金额(已扣优惠)："));
        QCOMPARE(shown("cgje"), QStringLiteral("￥1,460.00")); // the daily rows' 采购金额(已扣优惠)
        QCOMPARE(captionBeside(ywygl, "xsje"), QStringLiteral("销售金额："));
        // The expected text is built with the program's own money format, so the check is about
        // the amount and not about the currency sign or separators.
        QCOMPARE(shown("xsje"), DisplayFormat::money(soldNetAmount));
        if (!qEnvironmentVariableIsEmpty("SOLDFIGURES_SHOTS")) {
            const QString to = qEnvironmentVariable("SOLDFIGURES_SHOTS");
            kccx.resize(1024, 740);
            // Puts the picker on the stock rows' count, so the picture shows the qualified
            // caption. The picker's figures have all been checked by now.
            picker.rSp->click();
            QCoreApplication::processEvents();
            kccx.grab().save(to + QStringLiteral("/kccx-period.png"));
            picker.grab().save(to + QStringLiteral("/kccx-add.png"));
            ywygl.grab().save(to + QStringLiteral("/ywygl.png"));
        }

        // The goods carry their supplier for the supplier's sales page.
        dm().execSql(QStringLiteral("update jxc_goods set ghs_sn='100002'"));
        // The update before this has no where clause, so all goods belong to one supplier. That is
        // why this supplier's page can be expected to add up to the whole day's 13 pieces and
        // 413.60.
        TF_WlzwGhs ghs;
        ghs.show();
        QCoreApplication::processEvents();
        ghs.setPage(TF_WlzwGhs::SalesPage);
        ghs.tdate31->setDate(Clock::today());
        ghs.tdate32->setDate(Clock::today());
        ghs.tGhsName3->setText(QStringLiteral("东风"));
        ghs.btnSearch3Click();
        QCOMPARE(soldCaptionOf(ghs.cxGrid31, QStringLiteral("xssl")), QStringLiteral("销售数量"));
        QCOMPARE(sumOf(ghs.cxGrid31, "xssl"), soldNet);
        QCOMPARE(sumOf(ghs.cxGrid31, "xsje"), soldNetAmount);
        if (!qEnvironmentVariableIsEmpty("SOLDFIGURES_SHOTS")) {
            ghs.setPage(TF_WlzwGhs::DocumentsPage);
            ghs.search();
            QCoreApplication::processEvents();
            ghs.grab().save(qEnvironmentVariable("SOLDFIGURES_SHOTS") + QStringLiteral("/wlzwghs.png"));
        }
    }
    // The receipts' goods lines come to ￥1,550.00, ￥1,510.00 after the
    // purchase return; the part-paid receipt had ￥50.00 written off when it
    // was paid, so the receipts' payable less the return is ￥1,460.00. Each
    // purchase amount's tip says whether that write-off is taken off, and
    // says it truly.
    void eachAmountSaysWhetherTheWriteOffIsTakenOff()
    {
        // Gathers one reading from each place that shows a purchase amount; they are judged
        // together at the end by the same rule. A new place needs a new reading, a higher count
        // below and, unless it shows 1,510, an entry among the expected figures.
        QList<PurchaseReading> read;

        TF_Spcgtj spcgtj;
        spcgtj.show();
        QCoreApplication::processEvents();
        auto *pages = spcgtj.findChild<QTabWidget *>(QStringLiteral("cxTabs"));
        for (int page : {0, 1, 2}) {
            pages->setCurrentIndex(page);
            // The first page names its amount gl_zje, the other two zje. Each page is brought to
            // the front before its grid is read.
            read << columnReading(QStringLiteral("商品采购统计 %1").arg(page), spcgtj.grid(page),
                                  page == 0 ? "gl_zje" : "zje");
        }
        saveShot(spcgtj, "spcgtj.png");

        TF_Spxstj spxstj;
        spxstj.show();
        QCoreApplication::processEvents();
        spxstj.findChild<QTabWidget *>(QStringLiteral("cxPageControl"))->setCurrentIndex(1);
        read << columnReading(QStringLiteral("按供货商统计"), spxstj.supplierPage()->cxGrid21View, "jhje");
        const QString note = spxstj.findChild<QLabel *>(QStringLiteral("noteAmounts"))->text();
        // This page also explains its amounts in a visible note, which must say the same as the
        // column's tip: the write-off is not taken off.
        QVERIFY2(note.contains(QStringLiteral("未扣付款时的优惠")), qPrintable(note));
        saveShot(spxstj, "spxstj-suppliers.png");

        TF_Yyfx yyfx;
        yyfx.show();
        QCoreApplication::processEvents();
        // Three stages of one amount in one window: 1,550 as received, 1,510 after the return, and
        // 1,460 still counted as payable after the write-off.
        read << labelReading(QStringLiteral("综合 采购金额"), yyfx, "cgje") << labelReading(QStringLiteral("综合 合计"), yyfx, "cgzje")
             << labelReading(QStringLiteral("综合 应付供货商"), yyfx, "yfghs");
        saveShot(yyfx, "yyfx.png");

        TF_WlzwGhs ghs;
        ghs.show();
        QCoreApplication::processEvents();
        read << columnReading(QStringLiteral("往来账务 单据"), ghs.cxGrid1, "yfje");
        // The supply page opens on the default supplier: every supplier here.
        ghs.setPage(TF_WlzwGhs::SupplyPage);
        ghs.tghsname1->clear();
        ghs.btnSearch11Click();
        ghs.setPage(TF_WlzwGhs::AccountsPage);
        // Two kinds of amount meet in this window: the supply lines come to 1,510, while both
        // columns of the accounts grid have the write-off taken off and come to 1,460.
        read << columnReading(QStringLiteral("往来账务 供货"), ghs.cxGrid21, "zje")
             << columnReading(QStringLiteral("往来账务 账务 商品进货额"), ghs.cxGrid41, "jhje")
             << columnReading(QStringLiteral("往来账务 账务 我方应付金额"), ghs.cxGrid41, "ysje");
        saveShot(ghs, "wlzwghs-accounts.png");

        TF_Ywycgtj ywycgtj;
        ywycgtj.show();
        QCoreApplication::processEvents();
        read << columnReading(QStringLiteral("业务员采购统计 单据"), ywycgtj.cxGrid1View, "yfje");
        // Brings each page to the front once before the two grids are read.
        for (int page : {1, 2})
            ywycgtj.cxPage->setCurrentIndex(page);
        read << columnReading(QStringLiteral("业务员采购统计 明细"), ywycgtj.cxGrid2View, "gl_zje")
             << columnReading(QStringLiteral("业务员采购统计 汇总"), ywycgtj.cxGrid3View, "zje");

        // The payable (1,460) has the write-off taken off; the goods lines
        // (1,510 net of the return, 1,550 before it) have not.
        const QMap<QString, double> expected{{QStringLiteral("综合 采购金额"), 1550}, {QStringLiteral("综合 应付供货商"), 1460},
                                             {QStringLiteral("往来账务 单据"), 1460},
                                             {QStringLiteral("往来账务 账务 商品进货额"), 1460},
                                             {QStringLiteral("往来账务 账务 我方应付金额"), 1460},
                                             {QStringLiteral("业务员采购统计 单据"), 1460}};
        // 3 + 1 + 3 + 1 + 3 + 1 + 2 readings, in the order they were gathered. The count guards
        // the loop below, which would pass without a word over a reading that was dropped.
        QCOMPARE(read.size(), 14);
        for (const PurchaseReading &r : read) {
            // A place not listed above is expected to show 1,510, which covers the other eight. A
            // misspelt key falls back to 1,510 too and so fails for a place that shows 1,460. The
            // figures are whole amounts, so they are compared exactly.
            QVERIFY2(r.figure == expected.value(r.where, 1510), qPrintable(r.where + QStringLiteral("：%1").arg(r.figure)));
            const bool taken = r.tip.contains(QStringLiteral("已扣付款时的优惠"));
            // Two wordings count as "not taken off". The longer one also names the discount given
            // on receipt, and it does not contain the shorter one, so each is looked for
            // separately.
            const bool left = r.tip.contains(QStringLiteral("未扣付款时的优惠"))
                              || r.tip.contains(QStringLiteral("未扣进货时和付款时的优惠"));
            // Exactly one of the two claims must be there: a missing tip fails, and so does one
            // that says both.
            QVERIFY2(taken != left, qPrintable(r.where + QStringLiteral("：") + r.tip));
            // Ties the words to the number: only a figure of 1,460 may say the write-off is taken
            // off, while 1,510 and 1,550 must say it is not.
            QVERIFY2(taken == (r.figure == 1460), qPrintable(r.where + QStringLiteral("：") + r.tip));
        }
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it, at the
// end.
QILAN_TEST_MAIN(TestSoldFigures)
#include "tst_soldfigures.moc"
