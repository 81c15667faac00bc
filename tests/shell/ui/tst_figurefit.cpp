// A busy day's figures at 1024×768 in the skin: 1,005 pieces for
// ￥20,074.00 on a sale and a receipt, document numbers and times in the
// statistics and account lists, the member list. No footer figure and no
// cell of figures, codes, numbers or days may be cut, and a footer counts
// its rows once.
#include "app/forms.h"
#include "testmain.h"
#include "core/datamodule.h"
#include "core/session.h"
#include "documents/ui/documentform.h"
#include "platform/clock.h"
#include "ui/formregistry.h"
#include "accounts/ui/pfzw.h"
#include "accounts/ui/wlzwghs.h"
#include "accounts/ui/wlzwkh.h"
#include "masterdata/ui/ghsgl.h"
#include "masterdata/ui/khgl.h"
#include "members/ui/hygl.h"
#include "purchasing/ui/cgjh.h"
#include "sales/ui/qtxs.h"
#include "sales/ui/spxs.h"
#include "statistics/ui/djcx.h"
#include "statistics/ui/spxstj.h"
#include "statistics/ui/yyfx.h"
#include "ui/grid.h"
#include "ui/printservice.h"
#include "ui/report.h"
#include "ui/skins.h"
#include "businessfixture.h"
#include "modal.h"
#include "openwindow.h"
#include "gridfit.h"
#include "testsupport.h"

#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

namespace {

const QSize Screen(1024, 768);

// A shop with goods, members, partners, a document of each kind and money.
QString seedShop()
{
    for (const auto &seed : {BusinessFixture::seedSalesBusiness, BusinessFixture::seedNineDocuments,
                             BusinessFixture::seedFinance}) {
        const QString error = seed();
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

// The seeded shop's documents carry a busy day's figures.
void widenFigures()
{
    for (const char *sql : {
             "update jxc_goodslist set gl_sl=1005, gl_zje=20074, gl_dj=19.975",
             "update jxc_lsxsd set ls_yfje=20074, ls_sfje=18074",
             "update jxc_lsxssp set ls_sl=1005, ls_zje=20074",
             "update jxc_jhd set j_yfje=20074, j_sfje=18074",
             "update jxc_jhsp set jh_sl=1005, jh_zje=20074",
             "update jxc_hyxx set hy_zje=20074, hy_zhje=1234567.5",
         })
        dm().execSql(QString::fromLatin1(sql));
}

// The window at the screen's size with every tab page looked at.
QStringList faultsOf(QDialog *window, const QString &where)
{
    window->resize(Screen);
    window->show();
    QCoreApplication::processEvents();
    window->resize(window->size().boundedTo(Screen));
    QStringList faults = gridFitFaults(window, where, 50, GridFit::Figures);
    faults << toolbarFitFaults(window, where) << moneyFormFaults(window, where) << dateFormFaults(window, where);
    // QILAN_SHOTS=<folder> keeps a picture of each page for a look by eye.
    const QString shots = qEnvironmentVariable("QILAN_SHOTS");
    if (!shots.isEmpty())
        window->grab().save(QStringLiteral("%1/fig-%2.png").arg(shots, where));
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible())
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            const QString page = where + QLatin1Char('/') + tabs->tabText(i);
            faults << gridFitFaults(tabs->widget(i), page, 50, GridFit::Figures)
                   << toolbarFitFaults(tabs->widget(i), page) << moneyFormFaults(window, page)
                   << dateFormFaults(window, page);
            if (!shots.isEmpty())
                window->grab().save(QStringLiteral("%1/fig-%2-%3-%4.png").arg(shots, where, tabs->objectName()).arg(i));
        }
    }
    faults.removeDuplicates();
    return faults;
}


// `look` on the window as it opens, then on each page of its tab widgets.
void figurefitEachPage(QDialog *window, const QString &where, const std::function<void(const QString &)> &look)
{
    look(where);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible())
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            look(where + QLatin1Char('/') + tabs->tabText(i));
        }
    }
}

// The window of the catalogue with that class name, built and shown; null
// when the catalogue has none.
std::unique_ptr<QDialog> figurefitOpen(const QString &name)
{
    for (const Forms::Listed &w : Forms::catalogue())
        if (w.className == name && w.build) {
            std::unique_ptr<QDialog> window(w.build(nullptr));
            if (window) {
                window->show();
                QCoreApplication::processEvents();
            }
            return window;
        }
    return nullptr;
}

// Lists now shown whose columns run wider than their view.
QStringList figurefitSidewaysFaults(QWidget *window, const QString &where)
{
    QStringList faults;
    for (QilanGrid *g : window->findChildren<QilanGrid *>()) {
        if (!g->isVisible())
            continue;
        QHeaderView *h = g->view()->horizontalHeader();
        int total = 0;
        for (int c = 0; c < h->count(); ++c)
            total += h->isSectionHidden(c) ? 0 : h->sectionSize(c);
        if (total > g->view()->viewport()->width())
            faults << QStringLiteral("%1 %2: %3 of %4 pixels, scrolls sideways")
                          .arg(where, g->objectName())
                          .arg(total)
                          .arg(g->view()->viewport()->width());
    }
    return faults;
}

// The named columns of a list not whole in its view: out of view to the
// right (the list would have to scroll sideways to show them), or their
// caption, a cell of the first 50 rows or their footer wider than the column.
QStringList figurefitMainColumnFaults(QilanGrid *g, const QStringList &fields, const QString &where)
{
    QStringList faults;
    QTableView *v = g->view();
    QHeaderView *h = v->horizontalHeader();
    const QWidget *footer = g->findChild<QWidget *>(QStringLiteral("gridFooter"));
    if (h->offset() != 0)
        faults << QStringLiteral("%1 %2: opens scrolled sideways").arg(where, g->objectName());
    for (const QString &field : fields) {
        const int c = g->model()->columnOf(field);
        if (c < 0 || h->isSectionHidden(c)) {
            faults << QStringLiteral("%1 %2: no column %3").arg(where, g->objectName(), field);
            continue;
        }
        const int width = h->sectionSize(c);
        const int right = h->sectionViewportPosition(c) + width;
        if (right > v->viewport()->width())
            faults << QStringLiteral("%1 %2: %3 out of view (%4 of %5 pixels)")
                          .arg(where, g->objectName(), field)
                          .arg(right)
                          .arg(v->viewport()->width());
        auto cut = [width](const QString &text, const QFontMetrics &fm) {
            return !text.isEmpty() && fm.horizontalAdvance(text) + 8 > width;
        };
        const QString caption = v->model()->headerData(c, Qt::Horizontal).toString();
        if (cut(caption, h->fontMetrics()))
            faults << QStringLiteral("%1 %2: caption %3 cut").arg(where, g->objectName(), caption);
        for (int r = 0; r < std::min(v->model()->rowCount(), 50); ++r) {
            const QString text = v->model()->index(r, c).data().toString();
            if (cut(text, v->fontMetrics()))
                faults << QStringLiteral("%1 %2: %3 of row %4 cut").arg(where, g->objectName(), text).arg(r);
        }
        if (footer && footer->isVisible() && cut(g->footerText(field), footer->fontMetrics()))
            faults << QStringLiteral("%1 %2: footer %3 cut").arg(where, g->objectName(), g->footerText(field));
    }
    return faults;
}

// What faultsOf() finds in the window T's entry opens, looked at while it
// is open.
template <class T> QStringList figurefitListFaults()
{
    const QString where = QString::fromLatin1(T::staticMetaObject.className());
    QStringList faults;
    if (!whileOpen<T>([] { T::open(nullptr); }, [&](T *w) { faults = faultsOf(w, where); }))
        faults << where + QStringLiteral(" did not open");
    return faults;
}

}

class TestFigureFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerAllForms();
        QVERIFY(Skins::apply(QStringLiteral("Blue")));
        editSession().operatorName = QStringLiteral("admin");
        editSession().operatorRole = QStringLiteral("100001");
    }
    void cleanupTestCase() { qApp->setStyleSheet(QString()); }

    // The detector sees a footer figure wider than its column.
    void detectorSeesACutFooter()
    {
        QDialog d;
        auto *g = new QilanGrid(&d);
        g->setObjectName(QStringLiteral("probe"));
        g->setColumns({{"name", QStringLiteral("商品名称"), 100}, {"n", QStringLiteral("数量"), 40}});
        g->setFooter({{"n", GridFooter::Sum, QStringLiteral("合计：")}});
        g->setStretchColumn("name");
        auto *rows = new QStandardItemModel(0, 2, g);
        rows->setHorizontalHeaderLabels({QStringLiteral("name"), QStringLiteral("n")});
        rows->appendRow({new QStandardItem(QStringLiteral("机油滤芯")), new QStandardItem(QStringLiteral("12345678"))});
        g->setSourceModel(rows);
        d.resize(300, 200);
        d.show();
        QCoreApplication::processEvents();
        QVERIFY2(gridFitFaults(&d, "probe", 50, GridFit::Figures).isEmpty(),
                 qPrintable(gridFitFaults(&d, "probe", 50, GridFit::Figures).join('\n')));
        g->view()->setColumnWidth(1, 30);
        QCOMPARE(gridFitFaults(&d, "probe", 50, GridFit::Figures).filter("footer 合计：12345678 cut").size(), 1);
        QCOMPARE(gridFitFaults(&d, "probe", 50, GridFit::Figures).filter("12345678 of row 0 cut").size(), 1);
    }

    // The detectors see an action pushed off a tool bar, a zoom box too
    // narrow for its text, and an amount in two forms.
    void detectorsSeeCutActionsAndTwoMoneyForms()
    {
        QDialog d;
        auto *layout = new QVBoxLayout(&d);
        auto *bar = new QToolBar(&d);
        bar->setObjectName(QStringLiteral("probeBar"));
        layout->addWidget(bar);
        for (int i = 0; i < 12; ++i)
            bar->addAction(QStringLiteral("动作很长的名字%1").arg(i));
        auto *yen = new QLabel(QStringLiteral("￥85.00"), &d);
        auto *plain = new QLabel(QStringLiteral("85.00"), &d);
        layout->addWidget(yen);
        layout->addWidget(plain);
        d.resize(300, 200);
        d.show();
        QCoreApplication::processEvents();
        QVERIFY(!toolbarFitFaults(&d, "probe").filter("overflow").isEmpty());
        QCOMPARE(moneyFormFaults(&d, "probe"), QStringList{"probe: bare amount 85.00 beside ￥ amounts"});
        plain->setText(QStringLiteral("17031.00 元"));
        QCOMPARE(moneyFormFaults(&d, "probe"), QStringList{"probe: amount 17031.00 元 without thousands separators"});
        plain->setText(QStringLiteral("17,031.00 元"));
        QVERIFY(moneyFormFaults(&d, "probe").isEmpty());
        bar->clear();
        auto *zoom = new QComboBox(bar);
        zoom->setEditable(true);
        zoom->setFixedWidth(40);
        zoom->lineEdit()->setText(QStringLiteral("102.5%"));
        bar->addWidget(zoom);
        QCoreApplication::processEvents();
        QCOMPARE(toolbarFitFaults(&d, "probe"), QStringList{"probe probeBar: box shows 102.5% cut"});
    }

    // The print preview at 90 % of a 1024×768 screen: every action of its
    // bar whole, "导出PDF" with its caption.
    void printPreviewShowsEveryAction()
    {
        Report report;
        report.setTemplate(QStringLiteral("<html><body><p>预览</p></body></html>"), QStringLiteral("预览"));
        QStringList faults;
        bool looked = false;
        // Looked at once it shows (its pages are laid out first).
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, qApp, [&] {
            QWidget *dlg = QApplication::activeModalWidget();
            if (!dlg || !dlg->isVisible())
                return;
            look.stop();
            dlg->resize(int(Screen.width() * 0.9), int(Screen.height() * 0.9));
            QCoreApplication::processEvents();
            faults = toolbarFitFaults(dlg, QStringLiteral("打印预览"));
            const QList<QToolBar *> bars = dlg->findChildren<QToolBar *>();
            looked = !bars.isEmpty();
            bool pdf = false;
            for (QToolBar *bar : bars)
                for (QAction *a : bar->actions())
                    pdf = pdf || a->text() == QStringLiteral("导出PDF");
            if (!pdf)
                faults << QStringLiteral("no 导出PDF");
            const QString shots = qEnvironmentVariable("QILAN_SHOTS");
            if (!shots.isEmpty())
                dlg->grab().save(shots + QStringLiteral("/fig-preview.png"));
            dlg->close();
        });
        look.start();
        SystemPrintService().preview(report);
        QVERIFY(looked);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // A sale and a receipt of 1,005 pieces for ￥20,074.00: both sums whole,
    // each under its own column, the line's figures whole.
    void documentLinesShowTheirSumsWhole()
    {
        using Body = std::function<void(DocumentForm *)>;
        struct Row {
            QString window, lineTable, prefix, numberColumn;
            std::function<bool(const Body &)> whileDocumentOpen;
        };
        const Row rows[] = {
            {"TF_Spxs", "jxc_lsxssp", "ls", "gl_djh",
             [](const Body &body) { return whileOpen<TF_Spxs>([] { TF_Spxs::open(nullptr); }, body); }},
            {"TF_Cgjh", "jxc_jhsp", "jh", "j_sn",
             [](const Body &body) { return whileOpen<TF_Cgjh>([] { TF_Cgjh::open(nullptr); }, body); }},
        };
        for (const Row &row : rows) {
            TempAccountSet set;
            QVERIFY(set.ok());
            QCOMPARE(seedShop(), QString());
            QStringList faults;
            QVERIFY2(row.whileDocumentOpen([&](DocumentForm *form) {
                form->resize(Screen);
                QCoreApplication::processEvents();
                for (const char *barcode : {"6930000000011", "6930000000028"}) {
                    form->tSptm->setText(QString::fromLatin1(barcode));
                    QTest::keyClick(form->tSptm, Qt::Key_Return);
                }
                QCOMPARE(form->lineGrid->rowCount(), 2);
                dm().execSql(QStringLiteral("update %1 set %2_sl=1000, %2_dj=19.9, %2_zje=19900 where %3=? and g_sn='30000001'")
                                 .arg(row.lineTable, row.prefix, row.numberColumn),
                             {form->number()});
                dm().execSql(QStringLiteral("update %1 set %2_sl=5, %2_dj=34.8, %2_zje=174 where %3=? and g_sn='30000002'")
                                 .arg(row.lineTable, row.prefix, row.numberColumn),
                             {form->number()});
                form->reloadLines();
                QCoreApplication::processEvents();
                QCOMPARE(form->lineGrid->footerText(row.prefix + "_sl"), QStringLiteral("合计：1005"));
                QCOMPARE(form->lineGrid->footerText(row.prefix + "_zje"), QStringLiteral("合计：￥20,074.00"));
                faults = faultsOf(form, row.window);
            }), qPrintable(row.window));
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        }
    }

    // The lists of points where figures were cut, with a busy day's figures.
    void listsShowTheirFiguresWhole()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        QCOMPARE(seedShop(), QString());
        widenFigures();
        // The windows open on the month of the seeded documents.
        Clock::freezeAt(QDateTime(QDate(2024, 5, 31), QTime(20, 0)));
        const QStringList faults = figurefitListFaults<TF_Hygl>() + figurefitListFaults<TF_Spxstj>()
                                   + figurefitListFaults<TF_WlzwKh>() + figurefitListFaults<TF_WlzwGhs>()
                                   + figurefitListFaults<TF_Pfzw>() + figurefitListFaults<TF_Djcx>()
                                   + figurefitListFaults<TF_Qtxs>() + figurefitListFaults<TF_Ghsgl>()
                                   + figurefitListFaults<TF_Khgl>() + figurefitListFaults<TF_Yyfx>();
        Clock::setSource({});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // Every window of the program with the busy day in it, each page looked
    // at: amounts in one form (separated where they are read), one form of
    // date per column; the goods statistics, the ranking and the purchase
    // statistics, as they open and maximized, show every column of every
    // list without scrolling sideways.
    void everyWindowReadsOneFormOfMoneyAndDates()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        QCOMPARE(seedShop(), QString());
        widenFigures();
        dm().execSql(QStringLiteral("update jxc_goodslist set gl_sl=1005, gl_zje=20074, gl_dj=19.975, gl_lr=1234.5"));
        Clock::freezeAt(QDateTime(QDate(2024, 5, 31), QTime(20, 0)));
        ModalCloser closer;
        QStringList faults;
        const QList<Forms::Listed> windows = Forms::catalogue();
        QVERIFY(windows.size() > 100);
        const QStringList maximized{QStringLiteral("TF_Spxstj"), QStringLiteral("TF_Spxsph"), QStringLiteral("TF_Spcgtj")};
        for (const Forms::Listed &w : windows) {
            const QString &name = w.className;
            const std::unique_ptr<QDialog> window(w.build(nullptr));
            QDialog *d = window.get();
            QVERIFY2(d, qPrintable(name));
            // As it opens: no larger than the screen it opens on (a window
            // that opens maximized takes the screen's size, whatever it is).
            d->show();
            QCoreApplication::processEvents();
            if (!d->isMaximized() && (d->width() > Screen.width() || d->height() > Screen.height()))
                faults << QStringLiteral("%1: opens at %2×%3, larger than the screen")
                              .arg(name)
                              .arg(d->width())
                              .arg(d->height());
            d->resize(d->size().boundedTo(Screen));
            QCoreApplication::processEvents();
            if (maximized.contains(name)) {
                // At the size it opens, before anyone maximizes it, no list
                // scrolls sideways either.
                figurefitEachPage(d, name + QStringLiteral("(opened)"),
                                  [&](const QString &where) { faults << figurefitSidewaysFaults(d, where); });
                d->resize(Screen);
                QCoreApplication::processEvents();
            }
            figurefitEachPage(d, name, [&](const QString &where) {
                faults << moneyFormFaults(d, where) << dateFormFaults(d, where);
                if (maximized.contains(name))
                    faults << figurefitSidewaysFaults(d, where);
            });
            d->hide();
        }
        Clock::setSource({});
        faults.removeDuplicates();
        for (const QString &f : std::as_const(faults))
            qWarning().noquote() << "form:" << f;
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
    }

    // The windows of many columns open with their main columns in view: at
    // the size each opens, its main lists show those columns whole, without
    // scrolling sideways, with a busy day's figures in them; the lists of
    // fewer columns show every column.
    void mainColumnsInViewAtTheOpeningSize()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        QCOMPARE(seedShop(), QString());
        widenFigures();
        // Goods with a model, movement lines that name what they moved.
        dm().execSql(QStringLiteral("update jxc_goods set gg_name='5W-30 4L装'"));
        dm().execSql(QStringLiteral("update jxc_goodslist set g_name='机油滤芯',dw_name='个',gg_name='5W-30 4L装',"
                                    "ghs_name='顺达汽修',u_name='李销售',ck_name='主仓库'"));
        Clock::freezeAt(QDateTime(QDate(2024, 5, 31), QTime(20, 0)));
        ModalCloser closer;
        struct Row {
            const char *window, *page, *grid;
            QStringList fields;
        };
        const Row rows[] = {
            {"TF_Spxstj", "", "cxGrid1View",
             {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "dw_name", "gl_dj", "gl_sl", "gl_zje", "gl_lr", "lrl",
              "u_name", "ck_name", "gg_name"}},
            {"TF_Kccx", "", "cxGrid1View",
             {"g_sn", "g_name", "kcsl", "xssl", "g_scjj", "cbjj", "g_sj", "xszje", "kczje", "dw_name", "gg_name"}},
            {"TF_Cgth_Zdth", "", "cxGrid2",
             {"j_sn", "j_jhrq", "ghs_name", "ck_name", "j_yfje", "j_sfje", "wfje", "j_yhje", "gtype", "j_sn2", "u_name",
              "a_name"}},
            {"TF_Cgth_Zdth", "", "cxGrid3", {"g_sn", "g_name", "dw_name", "jh_dj", "jh_sl", "jh_zje", "gg_name"}},
            {"TF_Hygl", "cxTab4", "cxGridView",
             {"hy_bh", "hy_name", "hy_jrrq", "hh_name", "hl_name", "hy_jf", "hy_zje", "hy_zhje", "hy_cs"}},
            {"TF_Sptj", "", "cxGridView", {"g_sn", "g_name", "gc_name", "g_jm", "dw_name", "g_jj", "g_sj", "g_hyj", "g_tj"}},
            {"TF_Sptj", "", "cxGrid1View",
             {"hl_name", "g_name", "sp_sj", "sp_dzll", "sp_zk", "sp_dxdz", "sp_zzzk", "sp_tjsp", "sp_tj", "sp_zzdj"}},
        };
        const QString shots = qEnvironmentVariable("QILAN_SHOTS");
        QStringList faults;
        for (const Row &row : rows) {
            const QString name = QString::fromLatin1(row.window);
            const std::unique_ptr<QDialog> window = figurefitOpen(name);
            QVERIFY2(window, qPrintable(name));
            QVERIFY2(window->width() <= Screen.width() && window->height() <= Screen.height(), qPrintable(name));
            QString where = name;
            if (*row.page) {
                auto *page = window->findChild<QWidget *>(QString::fromLatin1(row.page));
                QVERIFY2(page, row.page);
                for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
                    if (tabs->indexOf(page) >= 0)
                        tabs->setCurrentWidget(page);
                QCoreApplication::processEvents();
                where += QLatin1Char('/') + QString::fromLatin1(row.page);
            }
            auto *grid = window->findChild<QilanGrid *>(QString::fromLatin1(row.grid));
            QVERIFY2(grid && grid->isVisible(), row.grid);
            // The lists show a busy day's rows.
            QVERIFY2(grid->rowCount() > 0, qPrintable(where + QLatin1Char(' ') + QString::fromLatin1(row.grid)));
            faults << figurefitMainColumnFaults(grid, row.fields, where);
            if (!shots.isEmpty())
                window->grab().save(QStringLiteral("%1/main-%2-%3.png").arg(shots, name, QString::fromLatin1(row.grid)));
        }
        // Lists that fit their window whole: none scrolls sideways. A page
        // named by its tab is looked at on that page.
        const QList<QPair<const char *, const char *>> whole = {{"TF_Ywygl", ""},
                                                                {"TF_Jbgl2", "历次交班记录"},
                                                                {"TF_Ywyxstj", "业务员销售明细"},
                                                                {"TF_Ywyxstj", "业务员业绩统计"}};
        // A busy day: more documents than the list has room for, so that it
        // shows its scroll bar.
        for (int i = 0; i < 30; ++i)
            dm().execSql(QStringLiteral("insert into jxc_jhd (j_sn,j_jhrq,ghs_sn,ck_sn,u_sn,j_yfje,j_sfje,a_name) "
                                        "select 'CJ24050101%1',j_jhrq,ghs_sn,ck_sn,u_sn,j_yfje,j_sfje,a_name from jxc_jhd "
                                        "order by id limit 1")
                             .arg(100 + i, 4, 10, QLatin1Char('0')));
        // As many sales, and as many salesmen, each with a sale.
        for (int i = 0; i < 30; ++i) {
            const QString n = QString::number(100 + i);
            QCOMPARE(dm().execSql(QStringLiteral("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) "
                                        "values (?,?,0,1,0,0,0,0)"),
                                  {QStringLiteral("9%1").arg(n), QStringLiteral("销售员%1").arg(n)}),
                     1);
            QCOMPARE(dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,"
                                        "ls_note,a_name,ls_zt) select 'XS24053101'||?,kh_sn,hy_sn,ck_sn,ls_xsrq,ls_yfje,"
                                        "ls_sfje,?,ls_note,a_name,ls_zt from jxc_lsxsd order by id limit 1"),
                                  {n, QStringLiteral("9%1").arg(n)}),
                     1);
        }
        for (const auto &row : whole) {
            const QString name = QString::fromLatin1(row.first);
            const std::unique_ptr<QDialog> window = figurefitOpen(name);
            QVERIFY2(window, qPrintable(name));
            const QString tab = QString::fromUtf8(row.second);
            if (!tab.isEmpty()) {
                bool found = false;
                for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
                    for (int i = 0; i < tabs->count(); ++i)
                        if (tabs->tabText(i) == tab) {
                            tabs->setCurrentIndex(i);
                            found = true;
                        }
                QVERIFY2(found, qPrintable(tab));
                QCoreApplication::processEvents();
            }
            faults << figurefitSidewaysFaults(window.get(), name + QLatin1Char('/') + tab);
            if (!shots.isEmpty())
                window->grab().save(QStringLiteral("%1/fit-%2.png").arg(shots, name));
        }
        Clock::setSource({});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // One row count per footer: the member list says "记录数：" once.
    void footerCountsRowsOnce()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        QCOMPARE(seedShop(), QString());
        QVERIFY(whileOpen<TF_Hygl>([](TF_Hygl *d) {
            QCoreApplication::processEvents();
            auto *grid = d->findChild<QilanGrid *>(QStringLiteral("cxGrid1View"));
            QVERIFY(grid);
            const int members = grid->rowCount();
            QVERIFY(members > 0);
            QCOMPARE(grid->footerText("hy_bh"), QStringLiteral("记录数：%1").arg(members));
            QCOMPARE(grid->footerText("hy_name"), QString());
        }));
    }
};

QILAN_TEST_MAIN(TestFigureFit)
#include "tst_figurefit.moc"
