#include "core/dberror.h"
#include "testmain.h"
#include "ui/grid.h"
#include "ui/listform.h"
#include "ui/printfake.h"
#include "testsupport.h"
#include "widgethelpers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
const QString kQuery = QStringLiteral("Q_ListProbe");

// A list window over the warehouse table, as the register windows build one.
class TF_ListProbe : public ListForm {
public:
    explicit TF_ListProbe(QWidget *parent = nullptr) : ListForm(parent)
    {
        key = list()->addKeywordRow(QStringLiteral("请输入仓库的相关信息进行查询："), [this] {
            ++searches;
            grid()->setKeyword(key->text(), {QStringLiteral("ck_name")});
        });
        grid()->setColumns({{"ck_name", QStringLiteral("仓库名称"), 140}, {"ck_sn", {}, 0, {}, true}});
        grid()->setFooter({{"ck_name", GridFooter::Count, QStringLiteral("记录数：")}});
        add = list()->addButton(QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { ++adds; }, QStringLiteral("增加(&T)"));
        list()->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    }
    QLineEdit *key;
    QPushButton *add;
    int searches = 0, adds = 0;
};

QString addWarehouse(TF_DataModule &m, const QString &sn, const QString &name)
{
    m.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name) values (?, ?)"), {sn, name});
    return sn;
}
}

class TestListForm : public QObject {
    Q_OBJECT
private slots:
    void keywordRowAndMirroredButtons()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        addWarehouse(set.dm(), "90000001", QStringLiteral("东区库"));
        TF_ListProbe w;
        w.show();
        QVERIFY(w.list()->show([] { return dm().openQuery(kQuery, QStringLiteral("select * from jxc_ckxx order by id")); }));
        const int all = w.grid()->rowCount();
        QVERIFY(all >= 2);

        // F2 anywhere in the window runs the keyword search.
        w.key->setText(QStringLiteral("东区"));
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(w.searches, 1);
        QCOMPARE(w.grid()->rowCount(), 1);
        QCOMPARE(w.grid()->footerText("ck_name"), QStringLiteral("记录数：1"));
        w.findChild<QPushButton *>("btnSearch")->click();
        QCOMPARE(w.searches, 2);

        // The menu repeats the button, and follows it when it is disabled.
        QAction *addAction = menuAction(w.grid(), QStringLiteral("增加(&T)"));
        QVERIFY(addAction);
        addAction->trigger();
        QCOMPARE(w.adds, 1);
        w.add->setEnabled(false);
        addAction->trigger();
        QCOMPARE(w.adds, 1);
        QVERIFY(!menuAction(w.grid(), QStringLiteral("退出")));
    }

    void reloadStandsOnTheSavedRow()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        TF_ListProbe w;
        QVERIFY(w.list()->show([] { return dm().openQuery(kQuery, QStringLiteral("select * from jxc_ckxx order by id")); }));
        const int before = w.grid()->rowCount();
        addWarehouse(set.dm(), "90000001", QStringLiteral("一号"));
        const QString saved = addWarehouse(set.dm(), "90000002", QStringLiteral("二号"));
        addWarehouse(set.dm(), "90000003", QStringLiteral("三号"));

        QVERIFY(w.list()->reload("ck_sn", saved));
        QCOMPARE(w.grid()->rowCount(), before + 3);
        QCOMPARE(w.list()->value("ck_sn").toString(), saved);

        // Without a saved row the current row stays where it was.
        const int row = w.grid()->currentRow();
        QVERIFY(w.list()->reload());
        QCOMPARE(w.grid()->currentRow(), row);
        set.dm().execSql(QStringLiteral("delete from jxc_ckxx where ck_sn like '9%'"));
        QVERIFY(w.list()->reload());
        QCOMPARE(w.grid()->currentRow(), before - 1);
    }

    void failedOpenIsShownAndNothingEscapes()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        TF_ListProbe w;
        QVERIFY(w.list()->show([] { return dm().openQuery(kQuery, QStringLiteral("select * from jxc_ckxx order by id")); }));
        const int rows = w.grid()->rowCount();

        QString shown;
        answerNextBox(&shown);
        QVERIFY(!w.list()->show([]() -> QAbstractItemModel * { throw DbError(QStringLiteral("数据库文件已损坏！")); }));
        QCOMPARE(shown, QStringLiteral("数据库文件已损坏！"));
        QCOMPARE(w.grid()->rowCount(), rows);

        // A statement the database refuses reaches the operator the same way.
        answerNextBox(&shown);
        QVERIFY(!w.list()->show([] { return dm().openQuery(kQuery, QStringLiteral("select * from no_such_table")); }));
        QVERIFY(shown.contains(QStringLiteral("no_such_table")));
    }

    void printsTheRowsAsFiltered()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        addWarehouse(set.dm(), "90000001", QStringLiteral("东区库"));
        addWarehouse(set.dm(), "90000002", QStringLiteral("西区库"));
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        TF_ListProbe w;
        QVERIFY(w.list()->show([] { return dm().openQuery(kQuery, QStringLiteral("select * from jxc_ckxx order by id")); }));
        w.grid()->setKeyword(QStringLiteral("西区"), {QStringLiteral("ck_name")});
        w.list()->printList(QStringLiteral("仓库信息"), QStringLiteral("报表日期："), {QStringLiteral("仓库名称")}, {"ck_name"});
        QCOMPARE(fake.jobs.size(), 1);
        QCOMPARE(fake.jobs.first().action, QStringLiteral("preview"));
        const QString html = fake.jobs.first().report.html();
        QVERIFY(html.contains(QStringLiteral("西区库")));
        QVERIFY(!html.contains(QStringLiteral("东区库")));
    }
};

QILAN_TEST_MAIN(TestListForm)
#include "tst_listform.moc"
#include "core/datamodule.h"
