/*
 * Drives the list grid through its model, its footer and its painted pixels. A test usually sets
 * columns, then a source model, then a filter, and reads the result by field name or by shown
 * position. Sizes and colours are measured after the window is exposed, because layout and
 * painting need a real window. The application style sheet is shared by the whole run, so tests
 * that change it set it back at the end.
 */
#include "core/querymodel.h"
#include "testmain.h"
#include "ui/grid.h"
#include "ui/skins.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace {
// Goods rows: code, name, mnemonic, class code, price, disabled flag.
QStandardItemModel *goodsModel(QObject *parent)
{
    // The id sits in source column 0 and g_sn in column 1, while the grid shows g_sn first; source
    // and shown column numbers must not be mixed up. A caller passing no parent has to delete the
    // model itself.
    auto *m = new QStandardItemModel(0, 7, parent);
    m->setHorizontalHeaderLabels({"id", "g_sn", "g_name", "g_jm", "gc_sn", "g_jj", "g_jy"});
    const QList<QVariantList> rows = {
        {1, "10010001", "机油滤清器", "JYLQQ", "0001", 25.5, 0},
        {2, "10010002", "空气滤清器", "KQLQQ", "0001001", 40.0, 1},
        {3, "20020001", "刹车片", "SCP", "0002", 120.25, 0},
        {4, "20020002", "Brake Disc", "BD", "0002001", 300.0, 0},
        {5, "30030001", "火花塞 NGK", "HHS", "0003", -10.0, 0},
    };
    for (const QVariantList &r : rows) {
        QList<QStandardItem *> items;
        for (const QVariant &v : r) {
            auto *it = new QStandardItem;
            // Storing the variant under EditRole keeps its type, so 25.5 stays a double. Sorting
            // by number and the type switch in goodsQueryModel depend on that; items built from
            // text would turn each figure into a string.
            it->setData(v, Qt::EditRole);
            items << it;
        }
        m->appendRow(items);
    }
    return m;
}

// The same rows as the data module's query model holds them (searched as
// folded UTF-8 rather than as lower-cased texts).
QueryModel *goodsQueryModel(QObject *parent)
{
    // Built without a parent because it is just a source to copy from; it is deleted below once
    // its cells are taken over.
    const QStandardItemModel *items = goodsModel(nullptr);
    QueryResult r;
    for (int c = 0; c < items->columnCount(); ++c)
        r.fields << items->headerData(c, Qt::Horizontal).toString();
    // The cells are appended one after another with no row number given, so the order must be row
    // by row, with the columns in the order of r.fields.
    for (int row = 0; row < items->rowCount(); ++row)
        for (int c = 0; c < items->columnCount(); ++c) {
            const QVariant v = items->index(row, c).data(Qt::EditRole);
            // Integers and reals keep their own kind in the result, which lets the same filter
            // tests run over numbers as well as texts in both models.
            if (v.typeId() == QMetaType::Int)
                r.appendInteger(v.toInt());
            else if (v.typeId() == QMetaType::Double)
                r.appendReal(v.toDouble());
            else {
                // The byte array is held in a variable so that its pointer stays valid during the
                // call. The length is counted in UTF-8 bytes, which for Chinese text is more than
                // the number of characters.
                const QByteArray t = v.toString().toUtf8();
                r.appendText(t.constData(), int(t.size()));
            }
        }
    delete items;
    auto *m = new QueryModel(parent);
    m->setResult(std::move(r));
    return m;
}

// Where the footer's red figure under a column of a shown grid begins, in
// pixels from the column's left edge (-1: none there), and the column's width.
struct FooterFigure {
    // Stays false when the grid has no footer widget, which tells that case apart from a footer
    // with no red under the column.
    bool footer = false;
    int leftmostRed = -1;
    int width = 0;
};
FooterFigure footerFigure(QilanGrid &g, int column)
{
    FooterFigure f;
    QWidget *footer = g.findChild<QWidget *>("gridFooter");
    if (!footer)
        return f;
    f.footer = true;
    const QImage img = footer->grab().toImage();
    QTableView *v = g.view();
    // The column's position is known in the viewport, so it is carried over to the grid and from
    // there into the footer, whose picture is scanned. Skipping this would shift the result by
    // whatever stands left of the viewport, such as row numbers.
    const int left = footer->mapFrom(&g, v->viewport()->mapTo(&g, QPoint(v->columnViewportPosition(column), 0))).x();
    f.width = v->columnWidth(column);
    for (int y = 0; y < img.height(); ++y)
        for (int x = left; x < qMin(left + f.width, img.width()); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Clearly red pixels count, with some tolerance for smoothed glyph edges. The smallest
            // x of any line wins, so the result is the left end of the figure, measured from the
            // column's edge.
            if (c.red() > 150 && c.green() < 80 && c.blue() < 80 && (f.leftmostRed < 0 || x - left < f.leftmostRed))
                f.leftmostRed = x - left;
        }
    return f;
}

QList<GridColumn> goodsColumns()
{
    // Four columns are shown, in the positions 0 to 3 that the tests use: code, name, price and
    // the tick. The class code and the id are hidden, yet conditions and value() can still reach
    // them by field name. The price pattern has a second part, after the semicolon, for negative
    // amounts.
    return {{"g_sn", "商品编码", 80},
            {"g_name", "商品名称", 120},
            {"g_jj", "预设进价", 80, "￥,0.00;-￥,0.00"},
            {"g_jy", "禁用", 40, {}, false, true, true},
            {"gc_sn", {}, 0, {}, true},
            {"id", {}, 0, {}, true}};
}

QStringList codes(const QilanGrid &g)
{
    // Reads the rows as filtered and sorted, so comparing two such lists checks the order as well
    // as the selection.
    QStringList out;
    for (int r = 0; r < g.rowCount(); ++r)
        out << g.value(r, "g_sn").toString();
    return out;
}
}

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void filters_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QList<GridCondition>>("conditions");
        QTest::addColumn<QStringList>("expected");
        const QStringList kf{"g_jm", "g_name", "g_sn"};
        QTest::newRow("empty key shows all") << QString() << kf << QList<GridCondition>()
                                             << QStringList{"10010001", "10010002", "20020001", "20020002", "30030001"};
        QTest::newRow("key in name") << QStringLiteral("滤清") << kf << QList<GridCondition>()
                                     << QStringList{"10010001", "10010002"};
        QTest::newRow("key in mnemonic, case ignored") << QStringLiteral("scp") << kf << QList<GridCondition>()
                                                       << QStringList{"20020001"};
        QTest::newRow("key in code") << QStringLiteral("2002") << kf << QList<GridCondition>()
                                     << QStringList{"20020001", "20020002"};
        QTest::newRow("latin name, case ignored") << QStringLiteral("bRAKE") << kf << QList<GridCondition>()
                                                  << QStringList{"20020002"};
        QTest::newRow("latin inside chinese") << QStringLiteral("ngk") << kf << QList<GridCondition>()
                                              << QStringList{"30030001"};
        QTest::newRow("key in a number") << QStringLiteral("120.2") << QStringList{"g_jj"} << QList<GridCondition>()
                                         << QStringList{"20020001"};
        // The second goods does have this text, but in its class code, which is not among the
        // fields searched.
        QTest::newRow("key in a field not listed") << QStringLiteral("0001001") << QStringList{"g_name"}
                                                   << QList<GridCondition>() << QStringList();
        // 0002 is the class of the brake pads and 0002001 a class below it; both begin with the
        // prefix.
        QTest::newRow("class prefix takes sub-classes")
            << QString() << QStringList() << QList<GridCondition>{{"gc_sn", "0002", GridCondition::StartsWith}}
            << QStringList{"20020001", "20020002"};
        QTest::newRow("prefix is not contains")
            << QString() << QStringList() << QList<GridCondition>{{"gc_sn", "001", GridCondition::StartsWith}}
            << QStringList();
        // 001 occurs in 0001, 0001001 and 0002001, but in neither 0002 nor 0003, which leaves
        // three goods. The same text as a prefix matches none, as the row before shows.
        QTest::newRow("contains finds inside")
            << QString() << QStringList() << QList<GridCondition>{{"gc_sn", "001", GridCondition::Contains}}
            << QStringList{"10010001", "10010002", "20020002"};
        // The name condition alone leaves two filters; the mnemonic KQLQQ then picks the air
        // filter. Written as kq, it shows that conditions ignore case too. No match kind is given
        // here, so the default one is at work.
        QTest::newRow("AND of conditions")
            << QString() << QStringList()
            << QList<GridCondition>{{"g_name", "滤清"}, {"g_jm", "kq"}} << QStringList{"10010002"};
        // The sub-class 0001001 begins with the same digits and must stay out.
        QTest::newRow("equals")
            << QString() << QStringList() << QList<GridCondition>{{"gc_sn", "0001", GridCondition::Equals}}
            << QStringList{"10010001"};
        QTest::newRow("keyword AND condition")
            << QStringLiteral("滤清") << kf << QList<GridCondition>{{"gc_sn", "0001", GridCondition::Equals}}
            << QStringList{"10010001"};
        // A condition on a field the source lacks empties the list; dropping the condition instead
        // would show every goods.
        QTest::newRow("unknown field matches nothing")
            << QString() << QStringList() << QList<GridCondition>{{"nope", "x"}} << QStringList();
    }
    void filters()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, fields);
        QFETCH(QList<GridCondition>, conditions);
        QFETCH(QStringList, expected);
        // Runs each case over both kinds of source, since the query model is searched in another
        // way than a general item model. The cast gives both branches of the choice a common
        // pointer type, without which it would not compile.
        for (bool folded : {false, true}) {
            QilanGrid g;
            g.setColumns(goodsColumns());
            g.setSourceModel(folded ? static_cast<QAbstractItemModel *>(goodsQueryModel(&g)) : goodsModel(&g));
            g.model()->setFilter(key, fields, conditions);
            QCOMPARE(codes(g), expected);
            // Each new filter replaces the previous one.
            g.setKeyword(QString(), {});
            // An empty key set this way also removes the conditions given to setFilter, so all
            // five goods are back.
            QCOMPARE(g.rowCount(), 5);
        }
    }

    void typingOnNarrowsToTheSameRows()
    {
        // Enough rows that a key typed on is looked for row by row among the
        // few left, as well as by whole columns while many are left.
        QueryResult r;
        r.fields = QStringList{"g_sn", "g_name", "g_jm"};
        // Codes run from 10000000 to 10000199 and names from 型号0 to 型号199. The mnemonic is LQQB
        // for every third row, starting with the first, and LQQa for the others, so keys such as
        // lqqb cut across the numbering.
        for (int i = 0; i < 200; ++i)
            for (const QString &cell : {QStringLiteral("%1").arg(10000000 + i), QStringLiteral("滤清器 型号%1").arg(i),
                                        QStringLiteral("LQQ%1").arg(i % 3 ? "a" : "B")}) {
                const QByteArray t = cell.toUtf8();
                r.appendText(t.constData(), int(t.size()));
            }
        const QStringList fields{"g_jm", "g_name", "g_sn"};
        // Gives every grid its own copy of the rows, since r is used again for the next one. The
        // descending sort is set before any key, so filtering has to keep to a sorted order.
        const auto grid = [&](QilanGrid &g) {
            g.setColumns({{"g_sn", "商品编码", 80}, {"g_name", "商品名称", 120}, {"g_jm", "简码", 60}});
            auto *m = new QueryModel(&g);
            m->setResult(QueryResult(r));
            g.setSourceModel(m);
            g.model()->sort(0, Qt::DescendingOrder);
        };
        // This grid lives through the whole loop and carries its earlier key into each step, while
        // the one it is compared with starts afresh.
        QilanGrid typed;
        grid(typed);
        // Each step against a grid given the whole key at once; a shorter
        // key (backspace) and another field list widen again.
        for (const auto &[key, keyFields] :
             {std::pair{QStringLiteral("型"), fields}, std::pair{QStringLiteral("型号"), fields},
              std::pair{QStringLiteral("型号1"), fields}, std::pair{QStringLiteral("型号12"), fields},
              std::pair{QStringLiteral("型号123"), fields}, std::pair{QStringLiteral("型号12"), fields},
              std::pair{QStringLiteral("型号12"), QStringList{"g_sn"}}, std::pair{QStringLiteral("2"), QStringList{"g_jm"}},
              std::pair{QStringLiteral("型号2"), QStringList{"g_name"}},
              std::pair{QStringLiteral("l"), fields}, std::pair{QStringLiteral("lqqb"), fields},
              std::pair{QStringLiteral("LQQB"), fields}, std::pair{QStringLiteral("lqqbx"), fields}}) {
            // The list of keys makes the filter move both ways. The key 2 is in no mnemonic and
            // empties the list; 型号2 in the name must then bring back 11 rows, number 2 and numbers
            // 20 to 29.
            typed.setKeyword(key, keyFields);
            QilanGrid atOnce;
            grid(atOnce);
            atOnce.setKeyword(key, keyFields);
            QCOMPARE(codes(typed), codes(atOnce));
        }
        typed.setKeyword(QStringLiteral("型号1"), fields);
        QCOMPARE(codes(typed).mid(0, 3), QStringList({"10000199", "10000198", "10000197"}));
        // Numbers beginning with 1 are 1 itself, 10 to 19 and 100 to 199: 1 + 10 + 100 = 111.
        QCOMPARE(typed.rowCount(), 111);
    }

    void footerFollowsFilter()
    {
        QilanGrid g;
        g.setColumns(goodsColumns());
        // The first caption ends in a plain colon and the second in a full-width one; both must
        // come out full-width.
        g.setFooter({{"g_sn", GridFooter::Text, "商品合计:"},
                     {"g_name", GridFooter::Count, "记录数："},
                     {"g_jj", GridFooter::Sum}});
        g.setSourceModel(goodsModel(&g));
        QCOMPARE(g.footerText("g_sn"), QStringLiteral("商品合计："));
        QCOMPARE(g.footerText("g_name"), QStringLiteral("记录数：5"));
        // 25.5 + 40 + 120.25 + 300 - 10 = 475.75, written in the price column's own pattern
        // because the footer entry has none.
        QCOMPARE(g.footerText("g_jj"), QStringLiteral("￥475.75"));
        // The sum is a whole number of ten-thousandths, so 475.75 reads as 4757500 and adding up
        // brings in no binary rounding.
        QCOMPARE(g.model()->sum4("g_jj"), qint64(4757500));
        g.setKeyword("滤清", {"g_name"});
        QCOMPARE(g.footerText("g_name"), QStringLiteral("记录数：2"));
        QCOMPARE(g.footerText("g_jj"), QStringLiteral("￥65.50"));
        g.setKeyword("no such goods", {"g_name"});
        QCOMPARE(g.footerText("g_name"), QStringLiteral("记录数：0"));
        // With no rows left the sum is a zero in the column's pattern, not an empty text.
        QCOMPARE(g.footerText("g_jj"), QStringLiteral("￥0.00"));

        // A source still reading its rows shows no count or sum for a part
        // of them; they come with the rest.
        g.clearFilter();
        QAbstractItemModel *source = g.model()->sourceModel();
        // Setting a dynamic property sends no model signal. Rows are therefore removed after each
        // change of it, which the grid does hear of and which makes it look at the source again.
        source->setProperty("complete", false);
        source->removeRows(3, 2);
        QVERIFY(!g.model()->sourceComplete());
        QCOMPARE(g.footerText("g_sn"), QStringLiteral("商品合计："));
        QCOMPARE(g.footerText("g_name"), QStringLiteral("记录数：…"));
        QCOMPARE(g.footerText("g_jj"), QStringLiteral("…"));
        source->setProperty("complete", true);
        source->removeRows(2, 1);
        // Five rows less two, then less one more, leave two, and now the count may be shown.
        QCOMPARE(g.footerText("g_name"), QStringLiteral("记录数：2"));
    }

    // Whatever colon or none a window wrote, and whatever colour its skin
    // gives text, the footer reads and looks one way.
    void footerHasOneStyle()
    {
        QilanGrid g;
        g.setColumns(goodsColumns());
        // One caption has no colon, the other has a plain one with spaces around it. The
        // full-width colon is added or put in place and the spaces go.
        g.setFooter({{"g_sn", GridFooter::Count, "合计数量"}, {"g_name", GridFooter::Text, " 合计: "}});
        g.setSourceModel(goodsModel(&g));
        QCOMPARE(g.footerText("g_sn"), QStringLiteral("合计数量：5"));
        QCOMPARE(g.footerText("g_name"), QStringLiteral("合计："));

        const QString sheet = qApp->styleSheet();
        // A sheet that colours every widget's text black would also blacken a footer that took its
        // colour from the style.
        qApp->setStyleSheet("QWidget { color: #000000; }");
        g.resize(600, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QWidget *footer = g.findChild<QWidget *>("gridFooter");
        QVERIFY(footer);
        const QImage img = footer->grab().toImage();
        int red = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                red += c.red() > 150 && c.green() < 80 && c.blue() < 80;
            }
        // The old sheet returns before the last check, because a failing check leaves the function
        // at once and would leave the black text to later tests.
        qApp->setStyleSheet(sheet);
        QVERIFY2(red > 20, qPrintable(QString::number(red)));
    }

    // A sum stands right under its column when the list is empty too: a
    // quantity without a pattern reads as the figure it is, not as a word.
    void anEmptyListsSumStandsRight()
    {
        auto *m = new QStandardItemModel(0, 2);
        m->setHorizontalHeaderLabels({"name", "sl"});
        QilanGrid g;
        // The grid becomes the owner here, since the model was made before it and has no other
        // parent.
        m->setParent(&g);
        g.setColumns({{"name", "商品名称", 200}, {"sl", "数量", 120}});
        g.setFooter({{"name", GridFooter::Count, "记录数："}, {"sl", GridFooter::Sum}});
        g.setSourceModel(m);
        g.resize(500, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // No row is there to show that the column holds numbers, so the zero has to come from the
        // footer's sum itself.
        QCOMPARE(g.footerText("sl"), QStringLiteral("0"));
        const FooterFigure f = footerFigure(g, 1);
        QVERIFY(f.footer);
        QVERIFY2(f.leftmostRed >= 0, "no figure under the column");
        // A figure standing left would begin near pixel 0. Beginning past the middle of the column
        // means it is set to the right.
        QVERIFY2(f.leftmostRed > f.width / 2, qPrintable(QString::number(f.leftmostRed)));
    }

    // A sum stands right under its figures even where the first row has no
    // figure in that column (the split's preview: the goods split leaves,
    // nothing comes in on its line).
    void footerSumStandsRightOverAnEmptyFirstCell()
    {
        auto *source = new QStandardItemModel(0, 3);
        source->setHorizontalHeaderLabels({"g_sn", "cksl", "rksl"});
        source->appendRow({new QStandardItem("30000001"), new QStandardItem, new QStandardItem});
        // The number goes in under EditRole as an integer. The other cell of this row stays empty,
        // and the second row is filled the opposite way round.
        source->item(0, 1)->setData(1, Qt::EditRole);
        source->appendRow({new QStandardItem("30000006"), new QStandardItem, new QStandardItem});
        source->item(1, 2)->setData(2, Qt::EditRole);
        QilanGrid g;
        source->setParent(&g);
        g.setColumns({{"g_sn", "商品编号", 90}, {"cksl", "出库数量", 120}, {"rksl", "入库数量", 120}});
        g.setFooter({{"g_sn", GridFooter::Text, "合计："}, {"cksl", GridFooter::Sum}, {"rksl", GridFooter::Sum}});
        g.setSourceModel(source);
        g.resize(500, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Column 1 has its figure in the first row and column 2 in the second. A grid that judged
        // a column by its first row alone would pass for the one and fail for the other.
        for (int c : {1, 2}) {
            const FooterFigure f = footerFigure(g, c);
            QVERIFY(f.footer);
            QVERIFY2(f.leftmostRed >= 0, qPrintable(QString::number(c)));
            QVERIFY2(f.leftmostRed > f.width / 2,
                     qPrintable(QStringLiteral("column %1: figure begins %2 of %3 pixels in").arg(c).arg(f.leftmostRed).arg(f.width)));
        }
    }

    void shownAsConfigured()
    {
        QilanGrid g;
        g.setColumns(goodsColumns());
        g.setSourceModel(goodsModel(&g));
        GridModel *m = g.model();
        // Captions list the shown columns only, in their order; the two hidden ones leave no gap.
        QCOMPARE(m->captions(), (QStringList{"商品编码", "商品名称", "预设进价", "禁用"}));
        QCOMPARE(m->columnOf("id"), -1);               // hidden ...
        QCOMPARE(g.value(4, "id").toInt(), 5);         // ... but readable
        const QList<QStringList> rows = m->rowsAsShown();
        QCOMPARE(rows.size(), 5);
        // Rows are given as texts the way a reader sees them: the price through its pattern, the
        // disabled flag as a tick mark.
        QCOMPARE(rows.at(1), (QStringList{"10010002", "空气滤清器", "￥40.00", "√"}));
        QCOMPARE(rows.at(4).at(2), QStringLiteral("-￥10.00"));
        QCOMPARE(m->index(0, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(g.view()->columnWidth(1), 120);
        g.setColumnHidden("g_jj", true);
        // Hiding the price moves the tick column from position 2 + 1 to 2. The name before it must
        // keep both its place and its width.
        QCOMPARE(m->captions(), (QStringList{"商品编码", "商品名称", "禁用"}));
        QCOMPARE(g.view()->columnWidth(1), 120);
        // Sorting by a numeric column compares numbers, not texts.
        g.setColumnHidden("g_jj", false);
        m->sort(2, Qt::DescendingOrder);
        // As texts in falling order, 40 would come before 300 and 25.5 before 120.25; as numbers
        // the order is 300, 120.25, 40, 25.5, -10.
        QCOMPARE(codes(g), (QStringList{"20020002", "20020001", "10010002", "10010001", "30030001"}));
    }

    void tickWriteBack()
    {
        QilanGrid g;
        g.setColumns(goodsColumns());
        auto *src = goodsModel(&g);
        g.setSourceModel(src);
        QList<QPair<QString, bool>> written;
        // The writer is handed the row of the source, not the shown row, and its answer decides
        // whether the new tick is displayed. This one records every request before answering, so
        // refused ticks are recorded as well.
        g.setTickWriter([&](int sourceRow, const QString &field, bool on) {
            written << qMakePair(src->index(sourceRow, 1).data().toString() + "/" + field, on);
            return sourceRow != 0; // the first goods refuses
        });
        // The filter leaves the third goods as shown row 0. Its code in the record proves that the
        // row was translated back to the source; untranslated, the request would name 10010001 and
        // be refused.
        g.setKeyword("20020001", {"g_sn"});
        const QModelIndex cell = g.model()->index(0, 3);
        QVERIFY(g.model()->flags(cell) & Qt::ItemIsUserCheckable);
        QVERIFY(g.model()->setData(cell, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(written.size(), 1);
        QCOMPARE(written.at(0).first, QStringLiteral("20020001/g_jy"));
        QVERIFY(written.at(0).second);
        // The tick is displayed although this writer did not touch the source, so the model itself
        // remembers an accepted tick.
        QCOMPARE(cell.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

        g.clearFilter();
        const QModelIndex refused = g.model()->index(0, 3);
        // Row 0 is now the first goods, whose tick the writer turns down: setData reports failure
        // and the box stays empty.
        QVERIFY(!g.model()->setData(refused, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(refused.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        // A click on the check box goes the same way.
        g.resize(600, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QModelIndex third = g.model()->index(4, 3);
        const QRect r = g.view()->visualRect(third);
        const int before = written.size();
        // The place of the check box inside a cell depends on the style. The option describes a
        // cell of this size with a box, and the style answers with the rectangle to click.
        QStyleOptionViewItem opt;
        opt.rect = r;
        opt.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = g.view()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, g.view());
        QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, box.center());
        // One click must cause exactly one request, not one for the press and another for the
        // release.
        QCOMPARE(written.size(), before + 1);
        QCOMPARE(written.last().first, QStringLiteral("30030001/g_jy"));
        // A re-read of the source drops what was only shown.
        src->appendRow(new QStandardItem("6"));
        // The new row made the grid read its source again. The source still holds 0 for the third
        // goods, so the tick accepted earlier is gone.
        QCOMPARE(g.rowCount(), 6);
        QCOMPARE(g.model()->index(2, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }

    void colours()
    {
        QilanGrid g;
        g.setColumns(goodsColumns());
        g.setSourceModel(goodsModel(&g));
        // The callback receives the source row, and an invalid colour means none. It ignores the
        // field, so the whole row of the goods priced below zero turns yellow.
        g.setBackground([&](int sourceRow, const QString &) {
            return g.model()->sourceValue(sourceRow, "g_jj").toDouble() < 0 ? QColor(Qt::yellow) : QColor();
        });
        // Here the row is ignored instead, which colours one column from top to bottom.
        g.setForeground([](int, const QString &field) { return field == "g_jj" ? QColor(Qt::red) : QColor(); });
        QCOMPARE(g.model()->index(4, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        // Without a colour the role must give an invalid value, so that the view falls back to its
        // own drawing.
        QVERIFY(!g.model()->index(0, 0).data(Qt::BackgroundRole).isValid());
        QCOMPARE(g.model()->index(0, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(!g.model()->index(0, 1).data(Qt::ForegroundRole).isValid());
    }

    void contextMenuMirrorsButtons()
    {
        QWidget w;
        auto *g = new QilanGrid(&w);
        auto *add = new QPushButton("增加", &w);
        auto *search = new QPushButton("查询(F2)", &w);
        auto *del = new QPushButton("删除", &w);
        del->setEnabled(false);
        int adds = 0, searches = 0, dels = 0;
        connect(add, &QPushButton::clicked, [&] { ++adds; });
        connect(search, &QPushButton::clicked, [&] { ++searches; });
        connect(del, &QPushButton::clicked, [&] { ++dels; });
        // A null pointer in the list stands for a separator.
        g->mirrorButtons({add, del, nullptr, search});
        QStringList captions;
        for (QAction *a : g->menu()->actions())
            captions << (a->isSeparator() ? "-" : a->text());
        // The menu entries get access keys in a row, U, V and W, and the separator uses none up.
        // The shortcut hint (F2) in the button's caption is dropped to make room for the key.
        QCOMPARE(captions, (QStringList{"增加(&U)", "删除(&V)", "-", "查询(&W)"}));
        // Triggering an entry has to end in a click of its button. The separator is triggered too,
        // which does nothing.
        for (QAction *a : g->menu()->actions())
            a->trigger();
        QCOMPARE(adds, 1);
        QCOMPARE(searches, 1);
        QCOMPARE(dels, 0); // a disabled button stays disabled from the menu

        // Right button released over a row: that row becomes current, then the menu opens.
        g->setColumns(goodsColumns());
        g->setSourceModel(goodsModel(g));
        int shown = 0;
        connect(g, &QilanGrid::menuAboutToShow, [&] { ++shown; });
        w.resize(600, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect r = g->view()->visualRect(g->model()->index(2, 1));
        // Sent without a press before it, since the grid acts on the release.
        QTest::mouseRelease(g->view()->viewport(), Qt::RightButton, {}, r.center());
        QCOMPARE(shown, 1);
        QCOMPARE(g->currentRow(), 2);
        // The menu opens once the event loop runs, so the check is repeated for a while. It is
        // closed afterwards, as an open popup would catch the input of later tests.
        QTRY_VERIFY(g->menu()->isVisible());
        g->menu()->close();
    }

    void doubleClickAndLocate()
    {
        QilanGrid g;
        g.setColumns(goodsColumns());
        g.setSourceModel(goodsModel(&g));
        QVERIFY(g.locate("g_sn", "20020002"));
        QCOMPARE(g.value("g_name").toString(), QStringLiteral("Brake Disc"));
        QVERIFY(!g.locate("g_sn", "99999999"));
        // A search that finds nothing leaves the current row where the last successful one put it.
        QCOMPARE(g.currentRow(), 3);
        int clicked = -1;
        connect(&g, &QilanGrid::rowDoubleClicked, [&](int row) { clicked = row; });
        g.resize(600, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QRect r = g.view()->visualRect(g.model()->index(1, 1));
        // A Qt item view reports a double click only on the cell it last saw pressed, so an
        // ordinary click on the same spot goes first.
        QTest::mousePress(g.view()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseRelease(g.view()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g.view()->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(clicked, 1);
    }

    void lazyQueryReadToTheEnd()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "gridlazy");
        // An in-memory database belongs to this one connection, so every query and model below has
        // to name it.
        db.setDatabaseName(":memory:");
        QVERIFY(db.open());
        {
            // The block ends the query, the model and the grids before the connection is closed
            // below; closing it while they are alive would pull the data from under them.
            QSqlQuery q(db);
            QVERIFY(q.exec("create table t (id integer, name text, amount real)"));
            // One transaction around the thousand inserts spares a commit for each of them.
            db.transaction();
            q.prepare("insert into t values (?, ?, ?)");
            for (int i = 1; i <= 1000; ++i) {
                // The values fill the question marks in the order they are added: id, name,
                // amount.
                q.addBindValue(i);
                q.addBindValue(i % 10 == 0 ? QStringLiteral("整十%1").arg(i) : QStringLiteral("item%1").arg(i));
                q.addBindValue(0.01);
                QVERIFY(q.exec());
            }
            db.commit();
            // Declared before the grids that read it, the model is destroyed after them.
            QSqlQueryModel model;
            model.setQuery("select * from t order by id", db);
            QilanGrid g;
            g.setColumns({{"name", "名称"}, {"amount", "金额", 80, "0.00"}});
            g.setFooter({{"name", GridFooter::Count, "记录数："}, {"amount", GridFooter::Sum}});
            g.setSourceModel(&model);
            // For SQLite a QSqlQueryModel fetches its rows in batches as they are asked for.
            // Seeing 1000 means the grid fetched the rest by itself.
            QCOMPARE(g.rowCount(), 1000);
            QCOMPARE(g.footerText("amount"), QStringLiteral("10.00")); // 1000 × 0.01 exactly
            g.setKeyword("整十", {"name"});
            QCOMPARE(g.footerText("name"), QStringLiteral("记录数：100"));
            // A second grid on the same query (as two windows share one
            // data-module query) sees every row too.
            QilanGrid other;
            other.setColumns({{"name", "名称"}});
            other.setSourceModel(&model);
            // Re-running the query re-reads both grids; each keeps its filter.
            QVERIFY(q.exec("delete from t where id > 500"));
            model.setQuery("select * from t order by id", db);
            // Of the 500 ids left, every tenth has the name searched for, which makes 50. The
            // count also shows that the keyword survived the new query.
            QCOMPARE(g.footerText("name"), QStringLiteral("记录数：50"));
            // This grid has no keyword and therefore follows the full 500.
            QCOMPARE(other.rowCount(), 500);
        }
        db.close();
    }

    // The program draws its lists in the Blue skin, whose header font is
    // larger than the plain one the widths are counted in.
    void captionsFitInTheSkin()
    {
        QilanGrid g;
        g.setColumns({{"g_sn", "商品编码", 80},
                      {"g_jj", "毛利率(%)", 30, "0.00"},   // set narrower than its caption
                      {"g_jm", "规格型号", 200}});
        g.setSourceModel(goodsModel(&g));
        g.resize(600, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QHeaderView *h = g.view()->horizontalHeader();
        // Taken before the skin is applied, to prove later that the width was measured again and
        // not merely wide enough from the start.
        const int plain = h->sectionSize(1);
        const QFont plainFont = h->font();
        QVERIFY(Skins::apply(QStringLiteral("Blue")));
        QCoreApplication::processEvents();
        // If the skin kept the plain font, the width checks below would pass without testing
        // anything.
        QVERIFY2(h->font().pointSizeF() != plainFont.pointSizeF() || h->font().family() != plainFont.family(),
                 "the skin gives the headers a font of its own");
        for (int c = 0; c < 3; ++c) {
            const QString caption = g.model()->headerData(c, Qt::Horizontal).toString();
            // Eight pixels on top of the text's width are the least room a caption must have
            // around it.
            QVERIFY2(h->sectionSize(c) >= h->fontMetrics().horizontalAdvance(caption) + 8,
                     qPrintable(caption + " " + QString::number(h->sectionSize(c))));
        }
        QVERIFY(h->sectionSize(1) > 30);
        QVERIFY(h->sectionSize(1) != plain);       // re-measured when the skin came
        QVERIFY(h->sectionSize(2) >= 200);         // a column wide enough keeps its width (and fills the list)
        // Columns set again under the skin are measured at once.
        g.setColumns({{"g_sn", "商品编码", 10}, {"g_jj", "毛利率(%)", 30, "0.00"}});
        QVERIFY(h->sectionSize(0) >= h->fontMetrics().horizontalAdvance("商品编码") + 8);
        qApp->setStyleSheet(QString());
    }

    // A stretched column fills what the others leave; with nothing left it
    // keeps its own width and the list scrolls sideways, instead of being
    // squeezed to a sliver that cuts every name.
    // Figures, codes and footers are never cut on the first screen: a column
    // grows to its widest figure, code, day or footer as rows come and go,
    // the filling column gives the room; words may be cut. Quantities
    // without a pattern stand right; a footer counts its rows once.
    void figuresAndFootersShowWhole()
    {
        QVERIFY(Skins::apply(QStringLiteral("Blue")));
        auto *m = new QStandardItemModel(0, 5);
        m->setHorizontalHeaderLabels({"djh", "rq", "name", "sl", "je"});
        auto add = [m](const QString &djh, const QString &rq, const QString &name, double sl, double je) {
            QList<QStandardItem *> items;
            for (const QVariant &v : QVariantList{djh, rq, name, sl, je}) {
                auto *it = new QStandardItem;
                it->setData(v, Qt::EditRole);
                items << it;
            }
            m->appendRow(items);
        };
        add("XS261213010001", "2026-12-13 05:41:00", "机油滤清器机油滤清器机油滤清器", 5, 174);
        QilanGrid g;
        m->setParent(&g);
        // The widths are set far too small for the values on purpose, so what fits later has been
        // widened by the grid.
        g.setColumns({{"djh", "单号", 40}, {"rq", "日期", 40}, {"name", "商品名称", 60}, {"sl", "数量", 30},
                      {"je", "总金额", 40, "￥,0.00;-￥,0.00"}});
        g.setFooter({{"djh", GridFooter::Count, "记录数："}, {"rq", GridFooter::Count},
                     {"sl", GridFooter::Sum, "合计："}, {"je", GridFooter::Sum, "合计："}});
        g.setStretchColumn("name");
        g.setSourceModel(m);
        g.resize(1000, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTableView *v = g.view();
        const QFontMetrics cell = v->fontMetrics();
        // A text fits if the column is at least 8 pixels wider than it. The font is a parameter
        // because cells and footer may use different ones.
        auto fits = [&](int column, const QString &text, const QFontMetrics &fm) {
            return v->columnWidth(column) >= fm.horizontalAdvance(text) + 8;
        };
        QVERIFY(fits(0, "XS261213010001", cell));
        QVERIFY(fits(1, "2026-12-13 05:41:00", cell));
        const QFontMetrics foot = g.findChild<QWidget *>("gridFooter")->fontMetrics();
        // One count, under its caption; the bare one beside it is gone.
        QCOMPARE(g.footerText("rq"), QString());
        QCOMPARE(g.footerText("sl"), QStringLiteral("合计：5"));
        QVERIFY(fits(3, g.footerText("sl"), foot));
        // The alignment holds several flags, so the one for the right side is masked out. The
        // quantity has no pattern and still stands right; the name does not.
        QCOMPARE(v->model()->index(0, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
        QCOMPARE(v->model()->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, 0);
        // Wider figures arrive: the columns follow, the name gives the room.
        const int nameBefore = v->columnWidth(2);
        add("XS261213010002", "2026-12-13 18:05:09", "刹车片", 1000, 19900);
        QCoreApplication::processEvents();
        QCOMPARE(g.footerText("sl"), QStringLiteral("合计：1005"));
        // 174 + 19900 = 20,074.00, a longer text than the first sum, so this column has to grow as
        // well.
        QCOMPARE(g.footerText("je"), QStringLiteral("合计：￥20,074.00"));
        QVERIFY(fits(3, g.footerText("sl"), foot));
        QVERIFY(fits(4, g.footerText("je"), foot));
        QVERIFY(v->columnWidth(2) < nameBefore);
        int total = 0;
        for (int c = 0; c < 5; ++c)
            total += v->columnWidth(c);
        // The columns together fill the view exactly: the wider figures took their room from the
        // name and caused neither a gap nor an overflow.
        QCOMPARE(total, v->viewport()->width());
        // A code changed in place (no new rows) is measured again too.
        m->item(0, 0)->setData(QStringLiteral("XS261213010001-00000001"), Qt::EditRole);
        QVERIFY(fits(0, "XS261213010001-00000001", cell));
        // Each sum is painted under its own column, clear of the one beside
        // it: the quantity's red reaches neither the amount's column nor the
        // pixels along their shared edge.
        QWidget *footer = g.findChild<QWidget *>("gridFooter");
        const QImage img = footer->grab().toImage();
        // Where the viewport begins, in the footer's own pixels; column positions are added to it
        // to find them in the footer's picture.
        const int origin = v->viewport()->mapTo(&g, QPoint(0, 0)).x() - footer->x();
        // Counts red pixels from one x up to but not including another, kept within the picture.
        auto redIn = [&](int from, int to) {
            int red = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = qMax(0, from); x < qMin(img.width(), to); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    red += c.red() > 150 && c.green() < 80 && c.blue() < 80;
                }
            return red;
        };
        const int slLeft = origin + v->horizontalHeader()->sectionViewportPosition(3);
        const int edge = slLeft + v->columnWidth(3);
        QVERIFY(redIn(slLeft, edge - 2) > 20);
        QVERIFY(redIn(edge + 2, edge + v->columnWidth(4)) > 20);
        // Two pixels on either side of the shared edge, which the ranges above leave out, must
        // hold no red.
        QCOMPARE(redIn(edge - 2, edge + 2), 0);
        qApp->setStyleSheet(QString());
    }

    void stretchNeverSqueezes_data()
    {
        QTest::addColumn<bool>("skin");
        QTest::addColumn<bool>("byHeader"); // a window setting Qt's stretch mode itself
        QTest::newRow("plain") << false << false;
        QTest::newRow("skin") << true << false;
        QTest::newRow("skin, header stretch mode") << true << true;
    }
    void stretchNeverSqueezes()
    {
        QFETCH(bool, skin);
        QFETCH(bool, byHeader);
        // The skin goes on before the grid is built, so its fonts already count when the columns
        // are first measured.
        if (skin)
            QVERIFY(Skins::apply(QStringLiteral("Blue")));
        QilanGrid g;
        g.setColumns({{"g_sn", "商品编码", 250}, {"g_name", "商品名称", 160}, {"g_jj", "预设进价", 250, "0.00"}});
        g.setSourceModel(goodsModel(&g));
        QHeaderView *h = g.view()->horizontalHeader();
        // Set on the header directly, Qt would squeeze this section as far as it needs. The grid
        // has to keep to the same lower limit as with its own stretch column.
        if (byHeader)
            h->setSectionResizeMode(1, QHeaderView::Stretch);
        else
            g.setStretchColumn("g_name");
        g.resize(900, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCoreApplication::processEvents();
        const auto total = [&] { return h->sectionSize(0) + h->sectionSize(1) + h->sectionSize(2); };
        // Room: the name takes the rest and the list fills its width exactly.
        QVERIFY(h->sectionSize(1) > 160);
        QCOMPARE(total(), g.view()->viewport()->width());
        QVERIFY(!g.view()->horizontalScrollBar()->isVisible());
        // No room: its own width, and a scroll bar.
        g.resize(500, 300);
        QCoreApplication::processEvents();
        // The outer columns take 250 + 250 = 500, which is already the full width of the window,
        // so the name falls back to its set 160 and the rest is reached by scrolling.
        QCOMPARE(h->sectionSize(1), 160);
        QVERIFY(total() > g.view()->viewport()->width());
        QVERIFY(g.view()->horizontalScrollBar()->isVisible());
        // Room again, also after the rows are read anew.
        g.resize(1000, 300);
        g.setSourceModel(goodsModel(&g));
        QCoreApplication::processEvents();
        QCOMPARE(total(), g.view()->viewport()->width());
        QCOMPARE(h->sectionSize(0), 250);
        // Widening another column takes from the stretched one, down to its width.
        h->resizeSection(0, 600);
        QCoreApplication::processEvents();
        // 600 + 250 leave at most 150 of the 1000 pixels, less than the name's own 160, so it
        // stops there.
        QCOMPARE(h->sectionSize(1), 160);
        qApp->setStyleSheet(QString());
    }

    // With no column chosen, the widest text column fills the list; figures
    // keep their widths. Hiding it hands the room to the next widest, and it
    // gets its own width back when shown again.
    void widestTextColumnFillsWhenNoneIsChosen()
    {
        QilanGrid g;
        // The price is the widest of the three but holds figures, so the name with its 160 is the
        // one to fill the list.
        g.setColumns({{"g_sn", "商品编码", 90}, {"g_name", "商品名称", 160}, {"g_jj", "预设进价", 250, "0.00"}});
        g.setSourceModel(goodsModel(&g));
        g.resize(900, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCoreApplication::processEvents();
        QHeaderView *h = g.view()->horizontalHeader();
        // Hidden sections are left out of the sum, as the visible ones alone have to match the
        // view's width.
        const auto total = [&] {
            int sum = 0;
            for (int c = 0; c < h->count(); ++c)
                sum += h->isSectionHidden(c) ? 0 : h->sectionSize(c);
            return sum;
        };
        QCOMPARE(total(), g.view()->viewport()->width());
        QVERIFY(h->sectionSize(1) > 160);
        QCOMPARE(h->sectionSize(0), 90);
        QCOMPARE(h->sectionSize(2), 250);
        g.setColumnHidden("g_name", true);
        QCoreApplication::processEvents();
        // Looked up by field, since hiding or showing a column can move the others to a new
        // position.
        const int code = g.model()->columnOf("g_sn");
        QVERIFY(h->sectionSize(code) > 90);
        QCOMPARE(total(), g.view()->viewport()->width());
        g.setColumnHidden("g_name", false);
        QCoreApplication::processEvents();
        // The code returns to its configured 90, not to the width it was stretched to while the
        // name was hidden.
        QCOMPARE(h->sectionSize(g.model()->columnOf("g_sn")), 90);
        QCOMPARE(total(), g.view()->viewport()->width());
        // A column chosen later takes the room; the one that had it shrinks back.
        g.setStretchColumn("g_sn");
        QCoreApplication::processEvents();
        QCOMPARE(h->sectionSize(g.model()->columnOf("g_name")), 160);
        QVERIFY(h->sectionSize(g.model()->columnOf("g_sn")) > 90);
        QCOMPARE(total(), g.view()->viewport()->width());
    }

    void bandsAndRowNumbers()
    {
        QilanGrid g;
        g.setColumns(goodsColumns());
        g.setSourceModel(goodsModel(&g));
        g.setRowNumbers(true);
        g.setBands({{"商品信息", {"g_sn", "g_name"}}, {"价格", {"g_jj"}}});
        // Row numbers start at 1 although the rows count from 0.
        QCOMPARE(g.model()->headerData(0, Qt::Vertical).toInt(), 1);
        QCOMPARE(g.model()->headerData(4, Qt::Vertical).toInt(), 5);
        g.resize(600, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.view()->verticalHeader()->isVisible());
        // The band row stands above the column header: captions over the
        // banded columns, nothing over a column outside every band.
        QWidget *band = nullptr;
        // The band row is recognised by its place: a visible direct child of the grid that ends
        // above the view.
        for (QWidget *child : g.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && child->geometry().bottom() <= g.view()->geometry().top())
                band = child;
        QVERIFY(band);
        const QImage img = band->grab().toImage();
        // Counts the different colours above a column. Bare background gives 1, while smoothed
        // lettering brings in several shades.
        auto inked = [&](int column) {
            const QHeaderView *h = g.view()->horizontalHeader();
            const int x0 = g.view()->viewport()->mapTo(&g, QPoint(0, 0)).x() + h->sectionViewportPosition(column);
            QSet<QRgb> colours;
            // A few pixels are left off on every side, so that lines at the borders do not count
            // as lettering.
            for (int x = x0 + 3; x < x0 + h->sectionSize(column) - 3; ++x)
                for (int y = 2; y < img.height() - 2; ++y)
                    colours.insert(img.pixel(x, y));
            return colours.size();
        };
        QVERIFY(inked(1) > 3);   // "商品信息" over code and name
        QCOMPARE(inked(3), 1);   // "禁用" has no band: plain background
    }
};

QILAN_TEST_MAIN(TestGrid)
#include "tst_grid.moc"
#include "core/datamodule.h"
