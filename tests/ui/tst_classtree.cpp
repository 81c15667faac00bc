#include "ui/classtree.h"
#include "testmain.h"

#include <QScrollBar>
#include <QtTest>

class TestClassTree : public QObject {
    Q_OBJECT
private slots:
    void buildsFromRowsAndMarksChoice()
    {
        ClassTree tree;
        // Rows in id order; a child may come before its parent.
        tree.setNodes({{1, 0, "所有类别", ""},
                       {5, 4, "机油滤清器", "0001001"},
                       {4, 1, "滤清器", "0001"},
                       {6, 1, "刹车系统", "0002"},
                       {7, 6, "刹车片", "0002001"},
                       {8, 8, "自环", "0003"}});
        QCOMPARE(tree.topLevelItemCount(), 2); // the root, and the self-parented row shown as a root
        QTreeWidgetItem *root = tree.topLevelItem(0);
        QCOMPARE(root->childCount(), 2);
        QCOMPARE(root->child(0)->text(0), QStringLiteral("滤清器"));
        QCOMPARE(ClassTree::parentIdOf(tree.itemOf(5)), 4);
        QCOMPARE(tree.largestId(), 8);
        QCOMPARE(tree.findByName("刹车片"), tree.itemOf(7));

        // Folders and leaves carry different icons.
        const qint64 folder = tree.itemOf(4)->icon(0).cacheKey();
        QVERIFY(tree.itemOf(5)->icon(0).cacheKey() != folder);
        QCOMPARE(tree.itemOf(6)->icon(0).cacheKey(), folder);

        QList<QPair<int, QString>> chosen;
        connect(&tree, &ClassTree::nodeChosen, [&](int id, const QString &code) { chosen << qMakePair(id, code); });
        QVERIFY(tree.select(6));
        QVERIFY(tree.select(7));
        QCOMPARE(chosen, (QList<QPair<int, QString>>{{6, "0002"}, {7, "0002001"}}));
        QCOMPARE(tree.currentCode(), QStringLiteral("0002001"));
        // Only the chosen node is bold red.
        QVERIFY(tree.itemOf(7)->font(0).bold());
        QCOMPARE(tree.itemOf(7)->foreground(0).color(), QColor(Qt::red));
        QVERIFY(!tree.itemOf(6)->font(0).bold());
        QVERIFY(tree.itemOf(6)->foreground(0).color() != QColor(Qt::red));
        QVERIFY(!tree.select(99));
    }

    // A deep class's name shows whole in a box narrower than it, chosen
    // (bold) or not: the column takes the width of its names, indented,
    // and the tree scrolls sideways instead of cutting one to "全…"; short
    // names leave it the width of the box.
    void deepNamesShowWhole()
    {
        struct Tree : ClassTree {
            using QTreeWidget::indexFromItem;
        } tree;
        tree.setNodes({{1, 0, "所有类别", ""},
                       {2, 1, "保养件", "01"},
                       {3, 2, "机油及滤清器类", "0101"},
                       {4, 3, "全合成长效发动机机油类", "010101"},
                       {5, 1, "轮胎", "02"}});
        tree.expandAll();
        tree.resize(136, 300);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        // The room the name has against what its icon and text take.
        const auto whole = [&tree](int id) {
            QTreeWidgetItem *item = tree.itemOf(id);
            return tree.visualItemRect(item).width() >= tree.sizeHintForIndex(tree.indexFromItem(item)).width();
        };
        for (int id : {3, 4})
            QVERIFY2(whole(id), qPrintable(tree.itemOf(id)->text(0)));
        QVERIFY(tree.select(4)); // bold
        QCoreApplication::processEvents();
        QVERIFY(whole(4));
        QVERIFY(tree.horizontalScrollBar()->maximum() > 0);
        // Short names: the column, and a chosen row's mark, span the box.
        tree.setNodes({{1, 0, "所有类别", ""}, {2, 1, "保养件", "01"}});
        QCoreApplication::processEvents();
        QCOMPARE(tree.columnWidth(0), tree.viewport()->width());
        QCOMPARE(tree.horizontalScrollBar()->maximum(), 0);
    }
};

QILAN_TEST_MAIN(TestClassTree)
#include "tst_classtree.moc"
