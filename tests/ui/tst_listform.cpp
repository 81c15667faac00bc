#include "core/dberror.h"
#include "core/querymodel.h"
#include "testmain.h"
#include "ui/filedialogs.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/listform.h"
#include "ui/listprint.h"
#include "ui/printfake.h"
#include "ui/listpages.h"
#include "ui/printservice.h"
#include "modal.h"
#include "testsupport.h"
#include "widgethelpers.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QProgressDialog>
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

// Warehouses 仓1 .. 仓n as a list reads them.
QueryResult warehouseRows(int n)
{
    QueryResult r;
    r.fields = QStringList{QStringLiteral("ck_name"), QStringLiteral("ck_sn")};
    for (int i = 1; i <= n; ++i) {
        const QByteArray name = QStringLiteral("仓%1").arg(i).toUtf8(), sn = QByteArray::number(90000000 + i);
        r.appendText(name.constData(), int(name.size()));
        r.appendText(sn.constData(), int(sn.size()));
    }
    return r;
}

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

    // The list's own row count, under whatever caption ("合计："), stands in
    // the printed total row once, as on screen; a figure column stands right
    // as on screen though it is not summed, a code column left.
    void printsItsFooterAndFiguresAsShown()
    {
        QueryResult r;
        r.fields = QStringList{QStringLiteral("g_sn"), QStringLiteral("g_kc")};
        for (const auto &[sn, stock] : {std::pair{"30000001", 84.0}, std::pair{"30000006", 16.5}}) {
            r.appendText(sn, int(qstrlen(sn)));
            r.appendReal(stock);
        }
        QueryModel rows;
        rows.setResult(std::move(r));
        QilanGrid grid;
        grid.setColumns({{"g_sn", QStringLiteral("商品编号"), 90}, {"g_kc", QStringLiteral("库存数量"), 70}});
        grid.setFooter({{"g_sn", GridFooter::Count, QStringLiteral("合计：")}});
        grid.setSourceModel(&rows);
        QCOMPARE(grid.footerText(QStringLiteral("g_sn")), QStringLiteral("合计：2"));
        PrintPreparation reading(nullptr, *grid.model());
        const std::optional<GridPrint> p = GridPrint::fromView(*grid.view(), reading, QStringLiteral("商品"));
        QVERIFY(p);
        const QString html = ListPrint::withFooter(*p, grid).html();
        QVERIFY2(html.contains(QStringLiteral(">合计：2<")) && !html.contains(QStringLiteral("记录数：")), qPrintable(html));
        QVERIFY2(html.contains(QRegularExpression(QStringLiteral("<td align=\"right\"[^>]*>16.5</td>"))), qPrintable(html));
        QVERIFY2(html.contains(QRegularExpression(QStringLiteral("<td( style=\"[^\"]*\")?>30000006</td>"))), qPrintable(html));
    }

    // A list printed while the rest of its rows is still being read prints
    // all of them, whichever way the window takes the rows to paper.
    void printsTheWholeListStillBeingRead_data()
    {
        QTest::addColumn<int>("road");
        QTest::newRow("the grid as shown") << 0;
        QTest::newRow("with the list's footer") << 1;
        QTest::newRow("the panel's own columns") << 2;
        QTest::newRow("the model itself") << 3;
    }
    void printsTheWholeListStillBeingRead()
    {
        QFETCH(int, road);
        QueryModel rows;
        TF_ListProbe w;
        rows.setFirstRows(warehouseRows(2), [](const std::atomic<bool> *) { return warehouseRows(5); });
        w.grid()->setSourceModel(&rows);
        QVERIFY(!rows.isComplete());
        QCOMPARE(w.grid()->rowCount(), 2);
        QStringList printed;
        QString html;
        switch (road) {
        case 0: {
            PrintPreparation reading(nullptr, *w.grid()->model());
            const std::optional<GridPrint> p = GridPrint::fromView(*w.grid()->view(), reading, QStringLiteral("仓库信息"));
            QVERIFY(p);
            for (const QStringList &row : p->rows)
                printed << row.value(0);
            break;
        }
        case 1: {
            PrintPreparation reading(nullptr, *w.grid()->model());
            const std::optional<GridPrint> p = GridPrint::fromView(*w.grid()->view(), reading, QStringLiteral("仓库信息"));
            QVERIFY(p);
            html = ListPrint::withFooter(*p, *w.grid()).html();
            break;
        }
        case 2: {
            PrintPreparation reading(nullptr, *w.grid()->model());
            const std::optional<GridPrint> p = w.list()->asPrint(reading, QStringLiteral("仓库信息"), QString(),
                                                                 {QStringLiteral("仓库名称")}, {QStringLiteral("ck_name")});
            QVERIFY(p);
            for (const QStringList &row : p->rows)
                printed << row.value(0);
            break;
        }
        default:
            for (const QStringList &row : ReportDataset::fromModel(rows).rows)
                printed << row.value(0);
        }
        if (road == 1) {
            QVERIFY2(html.contains(QStringLiteral("仓5")), qPrintable(html));
            QVERIFY2(html.contains(QStringLiteral("记录数：5")), qPrintable(html));
        } else {
            QCOMPARE(printed, QStringList({"仓1", "仓2", "仓3", "仓4", "仓5"}));
        }
        QVERIFY(rows.isComplete());
        QCOMPARE(w.grid()->footerText(QStringLiteral("ck_name")), QStringLiteral("记录数：5"));
    }

    // A long list is read for its print in the print's progress window:
    // "取消" there, pressed while the rest of the rows is still being read or
    // while they are read for the print, leaves no print; asked again, the
    // print has every row once, in order.
    void aLongListsPrintHearsCancel_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<bool>("stillReading");
        QTest::newRow("the grid as shown, rest being read") << 0 << true;
        QTest::newRow("the grid as shown, whole list") << 0 << false;
        QTest::newRow("the panel's own columns, rest being read") << 1 << true;
        QTest::newRow("the panel's own columns, whole list") << 1 << false;
    }
    void aLongListsPrintHearsCancel()
    {
        QFETCH(int, road);
        QFETCH(bool, stillReading);
        const int n = int(PrintPreparation::LongRows) + 500;
        QueryModel rows;
        if (stillReading)
            rows.setFirstRows(warehouseRows(200), [](const std::atomic<bool> *) { return warehouseRows(n); });
        else
            rows.setResult(warehouseRows(n));
        TF_ListProbe w;
        w.grid()->setSourceModel(&rows);
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        // Held as the kit's own type: a lambda that holds a type of this
        // file's anonymous namespace is a warning under GCC's unity build.
        ListForm &form = w;
        auto print = [&form, road] {
            if (road == 1) {
                form.list()->printList(QStringLiteral("仓库信息"), QStringLiteral("报表日期："), {QStringLiteral("仓库名称")},
                                       {QStringLiteral("ck_name")});
                return;
            }
            PrintPreparation reading(&form, *form.grid()->model());
            std::optional<GridPrint> list = GridPrint::fromView(*form.grid()->view(), reading, QStringLiteral("仓库信息"));
            if (list)
                ReportLayouts::preview(ReportLayouts::gridList(*list), std::move(*list), &form);
        };
        // Pressed as soon as the progress window turns its first events.
        bool pressed = false;
        QMetaObject::invokeMethod(
            qApp,
            [&pressed] {
                if (auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget())) {
                    progress->cancel();
                    pressed = true;
                }
            },
            Qt::QueuedConnection);
        print();
        QVERIFY(pressed);
        QVERIFY(fake.jobs.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());

        print();
        QCOMPARE(fake.jobs.size(), 1);
        const std::shared_ptr<const ListPages::Sheet> sheet = fake.jobs.first().report.listSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->rows.size(), n);
        for (int i = 0; i < n; ++i)
            QCOMPARE(sheet->rows.at(i).value(0), QStringLiteral("仓%1").arg(i + 1));
    }

    // A list whose rest could not be read is neither printed nor exported as
    // if its first rows were all of it: no print, no file (an older one of
    // the name stays byte for byte), a warning in the log with the driver's
    // words, and the operator reads in Chinese what happened and what to do.
    // Nor does its footer count its first rows, or go on saying "…".
    void aListWhoseRestFailedIsNotPrintedNorExported_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<bool>("failedBefore");
        QTest::newRow("打印, rest failing meanwhile") << 0 << false;
        QTest::newRow("打印, rest failed before") << 0 << true;
        QTest::newRow("the grid's 导出, rest failing meanwhile") << 1 << false;
        QTest::newRow("the grid's 导出, rest failed before") << 1 << true;
        QTest::newRow("an export to a named file") << 2 << false;
    }
    void aListWhoseRestFailedIsNotPrintedNorExported()
    {
        QFETCH(int, road);
        QFETCH(bool, failedBefore);
        QueryModel rows;
        rows.setFirstRows(warehouseRows(2), [](const std::atomic<bool> *) -> QueryResult {
            throw DbError(QStringLiteral("disk I/O error"));
        });
        if (failedBefore)
            rows.waitComplete();
        TF_ListProbe w;
        w.grid()->setSourceModel(&rows);
        // Its footer says the list is still being read, then that it could
        // not be read whole: never the count of its first rows as the whole.
        const QString footer = w.grid()->footerText(QStringLiteral("ck_name"));
        QCOMPARE(footer, failedBefore ? QStringLiteral("记录数：没有读全") : QStringLiteral("记录数：…"));
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("仓库信息.xlsx"));
        const QByteArray older("an older export, as the owner sent it");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(older);
        }
        int asked = 0;
        FileDialogs::setProvider([&](const FileDialogs::Request &) {
            ++asked;
            return path;
        });
        QilanGrid::setExportHandler([](const QAbstractItemModel &model, const QString &to, QString *error) {
            return GridExport::toXlsx(model, to, error);
        });
        const auto restore = qScopeGuard([] {
            FileDialogs::setProvider(nullptr);
            QilanGrid::setExportHandler(nullptr);
        });
        const char *verb = road == 0 ? "printed" : "exported";
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^a list was not %1: the rest of its rows "
                                                                             "could not be read \\(disk I/O error\\)$")
                                                                  .arg(QLatin1String(verb))));
        QString told;
        ModalSteps steps;
        if (road == 2) {
            QVERIFY(!w.grid()->exportTo(path, &told));
        } else {
            steps.answer(QMessageBox::Ok, &told);
            steps.start();
            if (road == 0)
                w.list()->printList(QStringLiteral("仓库信息"), QStringLiteral("报表日期："), {QStringLiteral("仓库名称")},
                                    {QStringLiteral("ck_name")});
            else
                w.grid()->exportWithDialog();
        }
        QVERIFY(fake.jobs.isEmpty());
        QCOMPARE(asked, 0); // refused before a file is asked for
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), older);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("仓库信息.xlsx")});
        const QString did = road == 0 ? QStringLiteral("打印") : QStringLiteral("导出");
        QCOMPARE(told, QStringLiteral("列表没有读全，未%1：读取帐套数据时出错。请再%1一次；如果仍然出错，请退出软件后重新登录"
                                      "（登录后会自动检查帐套数据库文件），检查发现错误时，请在“系统维护”的“备份/恢复数据”中用备份恢复。")
                           .arg(did));
        QVERIFY(!told.contains(QStringLiteral("disk I/O error")));
        QCOMPARE(w.grid()->footerText(QStringLiteral("ck_name")), QStringLiteral("记录数：没有读全"));
    }
};

QILAN_TEST_MAIN(TestListForm)
#include "tst_listform.moc"
#include "core/datamodule.h"
