/*
 * Checks the goods class tree: the codes new classes receive, which renames, moves and deletions
 * are refused, and how a class code filters goods. init() builds a temporary account set before
 * each test and cleanup() drops it, so node numbers and codes can be asserted as literals. The
 * tests build a small tree under node 1 with make(), change it through the GoodsClass functions
 * and read it back with node(). Links between classes and code prefixes are checked separately,
 * because a move changes the first and not the second.
 */
#include "masterdata/goodsclass.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>

using namespace GoodsClass;

class TestGoodsClass : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;

    // Aborts the whole run through qFatal if the class is missing. QVERIFY can't be used here, as
    // it leaves with a plain return and this function has to return a Node.
    static Node node(int cid)
    {
        Node n;
        if (!find(cid, &n))
            qFatal("class %d missing", cid);
        return n;
    }
    static int make(int parent, const QString &name)
    {
        const Outcome o = create(parent, name);
        if (!o.ok)
            qFatal("create failed: %s", qPrintable(o.error));
        return o.cid;
    }
    static void fileGoods(const QString &code, int cid)
    {
        // The goods row carries both the class number and a copy of the class code, so tests can
        // look for goods by either one. The code also serves as the name.
        dm().execSql("insert into jxc_goods (g_sn,g_name,gc_cid,gc_sn,g_jy) values (?,?,?,?,0)", {code, code, cid, node(cid).sn});
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
    }
    void cleanup() { m_set.reset(); }

    void codesGrowPerLevel()
    {
        const int a = make(1, "刹车片");
        const int b = make(1, "机油");
        const int a1 = make(a, "前刹车片");
        const int a2 = make(a, "后刹车片");
        const int a11 = make(a1, "陶瓷");
        // A top class has four digits counted from 1000, and each deeper level appends three
        // digits counted from 100 to its parent's code: 1000, then 1000100, then 1000100100.
        QCOMPARE(node(a).sn, QString("1000"));
        QCOMPARE(node(b).sn, QString("1001"));
        QCOMPARE(node(a1).sn, QString("1000100"));
        QCOMPARE(node(a2).sn, QString("1000101"));
        QCOMPARE(node(a11).sn, QString("1000100100"));
        QCOMPARE(node(a1).pid, a);
        QCOMPARE(node(a11).cid, 6); // node numbers follow the largest one
        QCOMPARE(level(a11), 3);
        // The root and the five classes above use numbers 1 to 6, so this one gets 7. Without a
        // name it takes the default one.
        QCOMPARE(create(1).cid, 7);
        QCOMPARE(node(7).name, QString("新类别"));
    }

    void rootIsFixed()
    {
        const int a = make(1, "A");
        QVERIFY(!remove(1).ok);
        QVERIFY(!rename(1, "x").ok);
        QVERIFY(!moveUp(1).ok);
        QVERIFY(!moveDown(1).ok);
        QVERIFY(!canDrop(1, a));
        QVERIFY(!reparent(1, a).ok);
        QCOMPARE(node(1).name, QString("所有类别"));
        QCOMPARE(node(1).pid, 0);
    }

    void renameKeepsCodeAndRefusesEmpty()
    {
        const int a = make(1, "A");
        // The name is trimmed before it is stored, and the mnemonic is rebuilt from the trimmed
        // text.
        QVERIFY(rename(a, " Brake2 ").ok);
        QCOMPARE(node(a).name, QString("Brake2"));
        QCOMPARE(node(a).jm, QString("BRAKE2"));
        QCOMPARE(node(a).sn, QString("1000"));
        const Outcome o = rename(a, "  ");
        QVERIFY(!o.ok);
        QCOMPARE(o.error, QString("类别名称必须填写！"));
    }

    void deleteRefusedWithGoodsBelow()
    {
        const int a = make(1, "A");
        const int a1 = make(a, "A1");
        // The goods sit in the sub-class, not in the class being removed, so the refusal has to
        // look below the class itself.
        fileGoods("00100001", a1);
        const Outcome o = remove(a);
        QVERIFY(!o.ok);
        QCOMPARE(o.error, QString("该类别下有商品信息，不能删除！"));
        QVERIFY(find(a1, nullptr));
        dm().execSql("delete from jxc_goods where g_sn='00100001'");
        QVERIFY(remove(a).ok);
        QVERIFY(!find(a, nullptr));
        QVERIFY(!find(a1, nullptr)); // the sub-class goes with it
    }

    // A moved class keeps its code; deleting its new parent must not take it
    // (and its goods' class) away.
    void movedClassWithGoodsBlocksNewParent()
    {
        const int a = make(1, "A");
        const int b = make(1, "B");
        const int a1 = make(a, "A1");
        fileGoods("00400001", a1);
        QVERIFY(reparent(a1, b).ok); // dragged onto a class nearer the root
        QCOMPARE(node(a1).pid, b);
        QCOMPARE(node(a1).sn, QString("1000100"));
        // Code 1001 is no prefix of 1000100, so only following the parent links can find these
        // goods under the new parent.
        QCOMPARE(remove(b).error, QString("该类别下有商品信息，不能删除！"));
        QVERIFY(find(a1, nullptr));
        QCOMPARE(dm().queryScalar("select count(*) from jxc_goods where gc_sn='1000100'"), QString("1"));
        // The old parent still blocks by its code, as the codes say.
        QVERIFY(!remove(a).ok);
        // The new parent's filter does not list the moved goods; the old one does.
        QVERIFY(!classFilterMatches(node(b).sn, "1000100"));
        QVERIFY(classFilterMatches(node(a).sn, "1000100"));
    }

    void moveDownPicksNextSiblingElsePrevious()
    {
        const int a = make(1, "A");
        const int b = make(1, "B");
        const int c = make(1, "C");
        QVERIFY(moveDown(a).ok);
        QCOMPARE(node(a).pid, b);
        // The first move took a out of the root's children, leaving b and c. With nothing after c,
        // it goes under b.
        QVERIFY(moveDown(c).ok); // last: previous sibling
        QCOMPARE(node(c).pid, b);
        const int only = make(c, "only");
        QVERIFY(!moveDown(only).ok); // no sibling
        QVERIFY(!moveUp(b).ok);      // parent is the root
        QVERIFY(moveUp(only).ok);
        QCOMPARE(node(only).pid, b);
    }

    void dropOnlyNearerTheRoot()
    {
        const int a = make(1, "A");
        const int b = make(1, "B");
        const int a1 = make(a, "A1");
        const int a11 = make(a1, "A11");
        QVERIFY(canDrop(a11, b));   // level 3 onto level 1
        QVERIFY(canDrop(a11, 1));
        QVERIFY(!canDrop(a, b));    // same level
        QVERIFY(!canDrop(a, a11));  // into its own subtree
        QVERIFY(!canDrop(a1, a1));
        QVERIFY(reparent(a11, b).ok);
        QCOMPARE(node(a11).pid, b);
        // The level is counted along parent links: a11 was made at level 3 and is at level 2 once
        // it hangs under b.
        QCOMPARE(level(a11), 2);
    }

    void prefixFilter_data()
    {
        QTest::addColumn<QString>("classSn");
        QTest::addColumn<QString>("goodsClassSn");
        QTest::addColumn<bool>("shown");
        QTest::newRow("own class") << "1001" << "1001" << true;
        QTest::newRow("sub-class") << "1001" << "1001101" << true;
        // 1101 occurs inside 1001101 from the fourth digit on. Matching anywhere in the code would
        // list these goods wrongly; only a match from the start counts.
        QTest::newRow("code inside another") << "1101" << "1001101" << false;
        QTest::newRow("other top class") << "1001" << "1002" << false;
        QTest::newRow("root shows all") << "" << "1002100" << true;
        QTest::newRow("shorter goods code") << "1001100" << "1001" << false;
    }
    void prefixFilter()
    {
        QFETCH(QString, classSn);
        QFETCH(QString, goodsClassSn);
        QFETCH(bool, shown);
        QCOMPARE(classFilterMatches(classSn, goodsClassSn), shown);
    }

    void classSearchBindsTypedText()
    {
        make(1, "ABC刹车");
        const int b = make(1, "XYZ");
        rename(b, "XYZ");
        QCOMPARE(findNameByPrefix("ab"), QString("ABC刹车"));
        QCOMPARE(findNameByPrefix("XY"), QString("XYZ"));
        // The quotes must reach the query as plain text. Were they read as SQL, the condition
        // would be true for every class and a name would come back.
        QCOMPARE(findNameByPrefix("' or 1=1 or gc_name like '"), QString());
        QCOMPARE(findNameByPrefix("所有"), QString()); // the root is never found
        QCOMPARE(dm().queryScalar("select count(*) from jxc_goodsclass"), QString("3"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestGoodsClass)
#include "tst_goodsclass.moc"
#include "core/datamodule.h"
