/*
 * Builds a goods list of a chosen length, lays it out as report pages and opens the print preview
 * on them, then turns pages and zooms by simulated keys and clicks. Results are read back from
 * child widgets found by object name and from the page, zoom and painted count the preview
 * reports. Each test opens its own window through open() and must check the pointer before using
 * it. The paper size of 794 by 1123 is repeated in the tests' arithmetic, so it has to change in
 * all places together.
 */
#include "listfigures.h"
#include "testmain.h"
#include "ui/listprint.h"
#include "ui/pagepreview.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

// A list of `rows` goods on A4 (the printable part of the paper in layout
// units, as the print service lays reports out).
std::shared_ptr<const Report::Pages> previewedGoods(int rows)
{
    auto *values = new ListFigures({{"g_sn", "商品编号"}, {"g_name", "商品名称"}, {"g_kc", "库存数量"}});
    // The number is padded to seven digits after the 3, so row 12 becomes 30000012; the stock runs
    // from 0 to 49 and starts over.
    for (int i = 0; i < rows; ++i)
        values->add({QStringLiteral("3%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("机油滤清器%1").arg(i), i % 50});
    GridPrint g = values->print(QStringLiteral("商品基本信息"));
    // Counted from zero, this is 库存数量, the one column with figures to add up.
    g.sumColumns = {2};
    // The printable part is the paper less 38 on each side: 794 - 76 = 718 and 1123 - 76 = 1047.
    // The preview gets the same paper and offset in open().
    return std::make_shared<const Report::Pages>(ListPrint::layout(g, {}, {}), 718, 1047);
}

} // namespace

class tst_PagePreview : public QObject {
    Q_OBJECT

    std::unique_ptr<PagePreview> open(int rows)
    {
        auto preview = std::make_unique<PagePreview>(previewedGoods(rows), QSizeF(794, 1123), QPointF(38, 38),
                                                     [](QWidget *) {}, [](QWidget *) {});
        // A view inside a window 690 high cannot hold a page of 1123 at 100%, so fitting the whole
        // page must bring the zoom below 1, as the zoom test expects.
        preview->resize(920, 690);
        preview->show();
        preview->activateWindow();
        // The tests send keys to the focus widget, which needs an active window. If activation
        // times out the caller gets null and its QVERIFY fails.
        if (!QTest::qWaitForWindowActive(preview.get()))
            return nullptr;
        return preview;
    }
    static QString field(const PagePreview &p) { return p.findChild<QLineEdit *>(QStringLiteral("previewPage"))->text(); }
    static QWidget *button(const PagePreview &p, const char *action)
    {
        QAction *a = p.findChild<QAction *>(QString::fromLatin1(action));
        return a ? p.findChild<QToolBar *>()->widgetForAction(a) : nullptr;
    }
    // The page at the top of the view, as the reader sees it.
    static int pageOnTop(const PagePreview &p)
    {
        const QScrollBar *bar = p.findChild<QScrollArea *>(QStringLiteral("previewPages"))->verticalScrollBar();
        // When pages are shorter than the view, the last one cannot be scrolled to the top, so the
        // end of the bar counts as the last page.
        if (bar->value() == bar->maximum())
            return p.pageCount();
        const int pitch = int(std::lround(1123 * p.zoom())) + 12; // a page and the gap under it
        // At 100% the pitch is 1135: values 0 to 1134 give page 1, and 1135 gives page 2.
        return bar->value() / pitch + 1;
    }

private slots:
    // The keys and the bar's buttons turn pages; the page field says which
    // page is read and goes to a page typed into it.
    void turnsPagesByKeysButtonsAndNumber()
    {
        const auto preview = open(1200);
        QVERIFY(preview);
        const int pages = preview->pageCount();
        // Later steps go to pages 17 and 18 and hold the painted count against 20, so a shorter
        // list would break them or leave them proving nothing.
        QVERIFY2(pages > 20, qPrintable(QString::number(pages)));
        QCOMPARE(field(*preview), QStringLiteral("1"));
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("previewPageCount"))->text().trimmed(),
                 QStringLiteral("/ %1").arg(pages));

        // The order matters: each turn starts from the page the one before it left, so PageUp
        // after Ctrl+End expects the last page but one.
        const struct {
            const char *what;
            QKeyCombination key;
            int page;
        } turns[] = {{"End", Qt::Key_End, pages},          {"Home", Qt::Key_Home, 1},
                     {"PageDown", Qt::Key_PageDown, 2},    {"PageDown again", Qt::Key_PageDown, 3},
                     {"Ctrl+End", Qt::CTRL | Qt::Key_End, pages}, {"PageUp", Qt::Key_PageUp, pages - 1},
                     {"Ctrl+Home", Qt::CTRL | Qt::Key_Home, 1},   {"PageUp on the first", Qt::Key_PageUp, 1}};
        for (const auto &turn : turns) {
            QTest::keyClick(preview->focusWidget(), turn.key.key(), turn.key.keyboardModifiers());
            // The reported page, the field and the scroll position are checked apart, since one
            // could move without the others.
            QVERIFY2(preview->currentPage() == turn.page, turn.what);
            QVERIFY2(field(*preview) == QString::number(turn.page), turn.what);
            QVERIFY2(pageOnTop(*preview) == turn.page, turn.what);
        }
        // Taken after the key turns, so that the check at the end counts only pages painted from
        // here on.
        const int painted = preview->paintedPages();

        QTest::mouseClick(button(*preview, "lastPage"), Qt::LeftButton);
        QCOMPARE(field(*preview), QString::number(pages));
        QTest::mouseClick(button(*preview, "previousPage"), Qt::LeftButton);
        QCOMPARE(field(*preview), QString::number(pages - 1));
        QTest::mouseClick(button(*preview, "firstPage"), Qt::LeftButton);
        QTest::mouseClick(button(*preview, "nextPage"), Qt::LeftButton);
        QCOMPARE(field(*preview), QStringLiteral("2"));

        auto *number = preview->findChild<QLineEdit *>(QStringLiteral("previewPage"));
        number->selectAll();
        QTest::keyClicks(number, QStringLiteral("17"));
        QTest::keyClick(number, Qt::Key_Return);
        QCOMPARE(preview->currentPage(), 17);
        QCOMPARE(pageOnTop(*preview), 17);
        // A page past the last, or none, is not taken, and the field shows
        // again the page in sight.
        for (const QString &typed : {QString::number(pages + 1), QStringLiteral("0"), QString()}) {
            // Emptied first, because typing the empty string sends no keys and Return must then
            // meet an empty field.
            number->selectAll();
            QTest::keyClick(number, Qt::Key_Backspace);
            QTest::keyClicks(number, typed);
            QTest::keyClick(number, Qt::Key_Return);
            QCOMPARE(preview->currentPage(), 17);
            QCOMPARE(field(*preview), QStringLiteral("17"));
        }
        // Keys turn pages again once a page was typed.
        QTest::keyClick(preview->focusWidget(), Qt::Key_PageDown);
        QCOMPARE(field(*preview), QStringLiteral("18"));

        // Pages are painted as they come into view, not on the way there.
        QCoreApplication::processEvents();
        // Going from the last page back to the first passes more than 20 pages, so painting each
        // one on the way would exceed the limit.
        QVERIFY2(preview->paintedPages() - painted < 20, qPrintable(QString::number(preview->paintedPages() - painted)));
    }

    // 适合页面 shows the whole page read, and the zoom figure says it;
    // 适合宽度, 放大 and 缩小 change it as they say.
    void fitsAndZoomsWithItsFigure()
    {
        const auto preview = open(300);
        QVERIFY(preview);
        auto *zoom = preview->findChild<QLabel *>(QStringLiteral("previewZoom"));
        QCOMPARE(zoom->text(), QStringLiteral("100%"));
        // Moving to page 3 first lets the checks below tell a kept page from a fall back to page
        // 1.
        QTest::keyClick(preview->focusWidget(), Qt::Key_PageDown);
        QTest::keyClick(preview->focusWidget(), Qt::Key_PageDown);

        QTest::mouseClick(button(*preview, "fitPage"), Qt::LeftButton);
        const QWidget *view = preview->findChild<QScrollArea *>(QStringLiteral("previewPages"))->viewport();
        QVERIFY2(1123 * preview->zoom() <= view->height() && 794 * preview->zoom() <= view->width(),
                 qPrintable(QStringLiteral("%1 in %2x%3").arg(preview->zoom()).arg(view->width()).arg(view->height())));
        QVERIFY(preview->zoom() < 1);
        QCOMPARE(zoom->text(), QStringLiteral("%1%").arg(std::lround(preview->zoom() * 100)));
        QCOMPARE(preview->currentPage(), 3);

        QTest::mouseClick(button(*preview, "fitWidth"), Qt::LeftButton);
        // The fit leaves 24 of the view's width free: a view 900 wide gives 876 / 794, shown as
        // 110%.
        QVERIFY(std::abs(794 * preview->zoom() - (view->width() - 24)) < 1);
        const double fitted = preview->zoom();
        QTest::mouseClick(button(*preview, "zoomIn"), Qt::LeftButton);
        // One step multiplies the zoom by 1.25, so a fitted 1.103 shows 138%.
        QCOMPARE(zoom->text(), QStringLiteral("%1%").arg(std::lround(fitted * 125)));
        QCOMPARE(preview->currentPage(), 3);
        // Ctrl and minus takes the same step back, which must land on the fitted figure again.
        QTest::keyClick(preview->focusWidget(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(zoom->text(), QStringLiteral("%1%").arg(std::lround(fitted * 100)));
    }

    // Every control of the bar says in Chinese what it does.
    void everyControlHasItsTip()
    {
        const auto preview = open(50);
        QVERIFY(preview);
        for (const char *name : {"print", "exportPdf", "firstPage", "previousPage", "nextPage", "lastPage", "zoomIn",
                                 "zoomOut", "fitWidth", "fitPage", "closePreview"}) {
            const QAction *a = preview->findChild<QAction *>(QString::fromLatin1(name));
            // One Chinese character in the tip is enough. The null check comes first, so a missing
            // action fails under its name.
            QVERIFY2(a && a->toolTip().contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))), name);
        }
        // These are widgets rather than actions, hence the separate lookup.
        for (const char *name : {"previewPage", "previewPageCount", "previewZoom"}) {
            const QWidget *w = preview->findChild<QWidget *>(QString::fromLatin1(name));
            QVERIFY2(w && w->toolTip().contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))), name);
        }
    }
};

QILAN_TEST_MAIN(tst_PagePreview)
#include "tst_pagepreview.moc"
