/*
 * Drives the stock window through its three pages, the stock list, the purchase and sales figures
 * of a period and the goods by class, and through the dialogs opened from it. Before each test a
 * receipt is posted and a second warehouse is stocked by SQL, and the expected figures follow from
 * those two sources. The tests act on the window's widgets and compare rows flattened to text;
 * exports are read back from a real workbook and prints are caught by a recording service.
 * Handlers for modal dialogs have to be registered before the click that opens them.
 */
#include "widgethelpers.h"
#include "testmain.h"
#include "openwindow.h"
#include "purchaseworld.h"
#include "inventory/ui/kccx.h"
#include "inventory/ui/kccxmx.h"
#include "inventory/ui/referencelinks.h"
#include "masterdata/goodsclass.h"
#include <QTreeWidget>
#include "masterdata/ui/goodsclasstree.h"
#include "platform/clock.h"
#include "ui/filedialogs.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "platform/workbook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>

using namespace purchasefixture;

// open and close from the fixture frame each test. The two static helpers take the window or grid
// as an argument, so no window pointer is kept between tests.
class TestKccx : public Fixture {
    Q_OBJECT

    static QStringList shown(const QilanGrid *g, const QStringList &fields)
    {
        // One string per row with the cells joined by slashes, for example
        // 10000001/机油滤芯/40/5.75/230. The cells come from the field values, not from the displayed
        // text, so amounts carry no currency sign here while the footers do.
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList cells;
            for (const QString &f : fields)
                cells << FieldText::text(g->value(r, f), false);
            out << cells.join(QLatin1Char('/'));
        }
        return out;
    }

    // The stock list as "导出" writes it.
    static bool exported(TF_Kccx *w, WorkbookTable *table)
    {
        // The process id in the name keeps test runs going on at the same time from writing to the
        // same file.
        const QString xlsx = QDir(QDir::tempPath()).filePath(QStringLiteral("kccx_%1.xlsx").arg(QCoreApplication::applicationPid()));
        // Stands in for the save dialog and answers with this path. The path is captured by copy
        // because the provider stays installed after this function returns, until cleanup removes
        // it.
        FileDialogs::setProvider([xlsx](const FileDialogs::Request &) { return xlsx; });
        w->btn_Export->click();
        QString error;
        // The result is kept instead of returned at once, so the temporary file is removed whether
        // or not it could be read.
        const bool read = WorkbookReader::read(xlsx, table, &error);
        if (!read)
            qWarning("%s", qPrintable(error));
        QFile::remove(xlsx);
        return read;
    }

private slots:
    void init()
    {
        open();
        Clock::freezeAt(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        // The lines give code, price and quantity: 10 pieces at 5 and 2 pieces at 50, hence
        // purchases of 50 and 100 in the tests below.
        const Purchasing::PostingResult r =
            Purchasing::postReceipt(receipt({line("10000001", "5", "10"), line("10000002", "50", "2")}, "0"));
        QVERIFY2(r.ok, qPrintable(r.error));
        // Stock put straight into the second warehouse, without a receipt: it counts as stock but
        // not as a purchase of the period, and it has no line in the ledger.
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (30,6,0,'10000001','100002')");
        // The total is 10 + 30 = 40, kept under a minimum of 50 so that the row is shown as short.
        dm().execSql("update jxc_goods set g_kc=40,g_zdkc=50 where g_sn='10000001'");
    }
    void cleanup()
    {
        // The provider and the clock source are global to the process, so they are reset here even
        // when a test ended early.
        FileDialogs::setProvider(nullptr);
        Clock::setSource({});
        close();
    }

    void stockListFiltersExportAndPrint()
    {
        const GoodsClass::Outcome oil = GoodsClass::create(1, QStringLiteral("滤清器"));
        QVERIFY2(oil.ok, qPrintable(oil.error));
        // create returns the class id, but goods refer to their class by its sn, so the node is
        // looked up to get it.
        GoodsClass::Node node;
        QVERIFY(GoodsClass::find(oil.cid, &node));
        dm().execSql("update jxc_goods set gc_sn=? where g_sn='10000001'", {node.sn});

        QVERIFY(whileOpen<TF_Kccx>([&](TF_Kccx *w) {
            const QStringList cols = {"g_sn", "g_name", "kcsl", "cbjj", "kczje"};
            // The cost is weighted over the warehouses: 10 × 5 + 30 × 6 = 230, and 230 / 40 =
            // 5.75. With 2 × 50 = 100 for the second goods the footer comes to 330.
            QCOMPARE(shown(w->cxGrid1View, cols), QStringList({"10000001/机油滤芯/40/5.75/230", "10000002/刹车片/2/50/100"}));
            QCOMPARE(w->cxGrid1View->footerText("kczje"), QStringLiteral("￥330.00"));
            // Below its minimum stock: red over all warehouses only.
            const QModelIndex first = w->cxGrid1View->model()->index(0, 0);
            QCOMPARE(first.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));

            w->comCk->setCurrentIndex(w->comCk->findText("二号仓库"));
            QCOMPARE(shown(w->cxGrid1View, cols), QStringList({"10000001/机油滤芯/30/6/180"}));
            // Without a colour the role holds no QColor and the conversion gives an invalid one,
            // which is how an unmarked row is told from a red one.
            QVERIFY(!w->cxGrid1View->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>().isValid());

            w->btn_All->click();
            QCOMPARE(w->comCk->currentText(), QStringLiteral("所有仓库"));
            // Selecting in the tree does not count as the choice; the OK button is clicked to take
            // the class over into the label and the filter.
            QVERIFY(w->classTree->select(oil.cid));
            w->btnClassOK->click();
            QCOMPARE(w->tsplb->text(), QStringLiteral("滤清器"));
            QCOMPARE(shown(w->cxGrid1View, {"g_sn"}), QStringList({"10000001"}));
            // The key works together with the class: 刹车 matches the second goods, but the chosen
            // class holds only the first, so nothing is left.
            w->tkey->setText(QStringLiteral("刹车"));
            w->btnCx1->click();
            QCOMPARE(w->cxGrid1View->rowCount(), 0);
            // One click drops both the class and the key, which brings back the two rows.
            w->btn_All->click();
            QCOMPARE(w->tsplb->text(), QStringLiteral("所有类别"));
            QCOMPARE(w->cxGrid1View->rowCount(), 2);

            WorkbookTable table;
            QVERIFY(exported(w, &table));
            QCOMPARE(table.rows.size(), 2);
            // Cells are found by their caption, so the check does not depend on the order of the
            // exported columns.
            QCOMPARE(table.cell(0, table.column("商品名称")), QStringLiteral("机油滤芯"));
            QCOMPARE(table.cell(0, table.column("库存量")), QStringLiteral("40"));

            RecordingPrintService fake;
            // Declared after the fake, so it is destroyed first and the service is no longer in
            // use when the fake goes.
            PrintServiceGuard guard(&fake);
            w->btn_Prin->click();
            QCOMPARE(fake.jobs.size(), 1);
            const QString html = fake.jobs.first().report.html();
            QVERIFY(html.contains("库存信息表"));
            QVERIFY(html.contains("仓库名称：所有仓库"));
            QVERIFY(html.contains("刹车片"));
            w->close();
        }));
    }

    // A long stock list shows its first screen with no count or sum for a
    // part of it; an export takes every row, and the rest lands in the grid.
    void longListFirstScreenThenTheRest()
    {
        // Makes 300 goods numbered 30000001 to 30000300. The leading 3 sorts them after the
        // fixture's goods and lets the next statement pick them out.
        dm().execSql("with recursive n(i) as (select 1 union all select i+1 from n where i<300) "
                     "insert into jxc_goods (g_sn,g_name,g_jm,g_jy,gc_sn) select printf('3%07d',i),'批量'||i,'',0,'' from n");
        // One piece of each in the first warehouse, which brings the stock list to 300 + 2 = 302
        // rows.
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) select 1,2,0,g_sn,'100001' from jxc_goods "
                     "where g_sn like '3%'");
        QVERIFY(whileOpen<TF_Kccx>([&](TF_Kccx *w) {
            QCOMPARE(w->cxGrid1View->rowCount(), FirstScreenRows);
            // While rows are still outstanding the footer shows an ellipsis, as a sum over the
            // first screen would pass for the total.
            QCOMPARE(w->cxGrid1View->footerText("kcsl"), QStringLiteral("…"));

            WorkbookTable table;
            // The export is what fetches the remaining rows, so the grid's full count and sums can
            // be checked only after it.
            QVERIFY(exported(w, &table));
            QCOMPARE(table.rows.size(), 302);
            // Rows count from 0, so 301 is the last of the 302 and holds the highest code.
            QCOMPARE(table.cell(301, table.column("商品编号")), QStringLiteral("30000300"));
            QCOMPARE(w->cxGrid1View->rowCount(), 302);
            QCOMPARE(w->cxGrid1View->footerText("g_name"), QStringLiteral("302"));
            // 40 + 2 from the fixture and 300 single pieces make 342.
            QCOMPARE(w->cxGrid1View->footerText("kcsl"), QStringLiteral("342"));
            w->close();
        }));
    }

    void periodPage()
    {
        QVERIFY(whileOpen<TF_Kccx>([&](TF_Kccx *w) {
            QCOMPARE(w->tdate1->date(), QDate(2024, 3, 1));
            w->cxPage->setCurrentIndex(1);
            const QStringList cols = {"g_sn", "jhsl", "jhje", "zjhsl", "xssl"};
            // Goods without any movement are listed too, with zeros. The first goods shows 10
            // bought, not 40, because the 30 in the second warehouse did not come from a receipt.
            QCOMPARE(shown(w->cxGrid2View, cols),
                     QStringList({"10000001/10/50/10/0", "10000002/2/100/2/0", "10000003/0/0/0/0"}));
            QCOMPARE(w->cxGrid2View->footerText("jhje"), QStringLiteral("￥150.00"));
            {
                // Its print is headed by the grid's three bands over their columns.
                RecordingPrintService fake;
                // The inner block ends the guard's life here, so the rest of the test runs with
                // the usual print service.
                PrintServiceGuard guard(&fake);
                w->btnPrin2->click();
                QCOMPARE(fake.jobs.size(), 1);
                const QString html = fake.jobs.first().report.html();
                QVERIFY2(html.contains(QStringLiteral("<th colspan=\"4\">商品信息</th><th colspan=\"6\">商品进货统计</th>"
                                                      "<th colspan=\"6\">商品销售统计</th>")),
                         qPrintable(html.left(1500)));
            }
            // A start of 16 March leaves the receipt out. The three goods stay listed and only
            // their figures drop to 0.
            w->tdate1->setDate(QDate(2024, 3, 16));
            // F2 runs the search like the button does; changing the date is followed by one of the
            // two before the rows are compared.
            QTest::keyClick(w, Qt::Key_F2);
            QCOMPARE(shown(w->cxGrid2View, {"jhsl"}), QStringList({"0", "0", "0"}));
            w->tName->setText(QStringLiteral("刹车"));
            w->btnSearch1->click();
            QCOMPARE(shown(w->cxGrid2View, {"g_sn"}), QStringList({"10000002"}));
            w->close();
        }));
    }

    void goodsPageFiltersByClassPrefix()
    {
        // Two levels, 制动 below 配件, so that filtering by the upper class can be told from filtering
        // by the lower one.
        const GoodsClass::Outcome parts = GoodsClass::create(1, QStringLiteral("配件"));
        QVERIFY(parts.ok);
        const GoodsClass::Outcome brakes = GoodsClass::create(parts.cid, QStringLiteral("制动"));
        QVERIFY(brakes.ok);
        GoodsClass::Node p, b;
        QVERIFY(GoodsClass::find(parts.cid, &p) && GoodsClass::find(brakes.cid, &b));
        dm().execSql("update jxc_goods set gc_sn=? where g_sn='10000001'", {p.sn});
        dm().execSql("update jxc_goods set gc_sn=? where g_sn='10000002'", {b.sn});
        // The third goods also gets g_jy=1, which keeps it off the goods page until chkDisp is
        // ticked.
        dm().execSql("update jxc_goods set gc_sn=?,g_jy=1 where g_sn='10000003'", {b.sn});

        QVERIFY(whileOpen<TF_Kccx>([&](TF_Kccx *w) {
            w->cxPage->setCurrentIndex(2);
            QCOMPARE(shown(w->cxGrid3View, {"g_sn", "gc_name"}), QStringList({"10000001/配件", "10000002/制动"}));
            w->chkDisp->setChecked(true);
            QCOMPARE(w->cxGrid3View->rowCount(), 3);
            // The parent class takes in its sub-class; the sub-class only its own.
            w->filterGoodsByClass(p.sn);
            QCOMPARE(w->cxGrid3View->rowCount(), 3);
            w->filterGoodsByClass(b.sn);
            QCOMPARE(shown(w->cxGrid3View, {"g_sn"}), QStringList({"10000002", "10000003"}));
            // Typing filters at once and within the class chosen before: of the two goods in 制动
            // only the third has 雨刮.
            w->tbm->setText(QStringLiteral("雨刮"));
            QCOMPARE(shown(w->cxGrid3View, {"g_sn"}), QStringList({"10000003"}));
            // Part of a class name is enough: 制 moves the tree to 制动. Here the search is started
            // by the call, not by the typing.
            w->tlb->setText(QStringLiteral("制"));
            w->findClass();
            QCOMPARE(w->DBTreeView1->currentName(), QStringLiteral("制动"));
            w->close();
        }));
    }

    void ledgerFromTheStockList()
    {
        QVERIFY(whileOpen<TF_Kccx>([&](TF_Kccx *w) {
            // The ledger is opened for the current row, so the goods has to be located first.
            QVERIFY(w->cxGrid1View->locate("g_sn", "10000001"));
            QStringList ledger, perWarehouse, filtered;
            QString title;
            // Results are copied out and compared after the dialog has closed. A failing check in
            // here would return only from the handler, not from the test.
            onNextModal([&](QWidget *m) {
                auto *mx = qobject_cast<TF_Kccx_Mx *>(m);
                QVERIFY(mx);
                title = mx->windowTitle();
                ledger = shown(mx->cxGrid1View, {"djh", "dnote", "rksl", "cksl", "zje", "ck_name"});
                perWarehouse = shown(mx->cxGrid2View, {"ck_name", "kc_sl"});
                // The filter goes by kind of document: CJ keeps the receipt, XS matches no line,
                // and clearing the filter brings the receipt back.
                mx->setFilter("CJ");
                filtered << QString::number(mx->cxGrid1View->rowCount());
                mx->setFilter("XS");
                filtered << QString::number(mx->cxGrid1View->rowCount());
                mx->setFilter(QString());
                filtered << QString::number(mx->cxGrid1View->rowCount());
                mx->close();
            });
            w->btn_Ckmx->click();
            QCOMPARE(title, QStringLiteral("商品库存明细表(机油滤芯)"));
            // The amount is 10 × 5 = 50. The ledger has the receipt alone, while the warehouse
            // table beside it also shows the 30 pieces that have no document.
            QCOMPARE(ledger, QStringList({"CJ240315010001/进货入库/10/0/50/主仓库"}));
            QCOMPARE(perWarehouse, QStringList({"主仓库/10", "二号仓库/30"}));
            QCOMPARE(filtered, QStringList({"1", "0", "1"}));
            w->close();
        }));
    }

    // The two reference buttons open the lists on their page; the menu item
    // puts the current goods on the purchase list through the quantity dialog.
    void referenceListsFromTheStockList()
    {
        QVERIFY(whileOpen<TF_Kccx>([&](TF_Kccx *w) {
            QStringList opened;
            // Gives no page when the dialog is of another type. The object name is recorded along
            // with it, so a wrong window is named in the failure.
            const auto pageOf = [](QWidget *m) {
                auto *lists = qobject_cast<TF_Kccx_Jth *>(m);
                return lists ? lists->pageTag() : QString();
            };
            onNextModal([&](QWidget *m) { opened << m->objectName() + ":" + pageOf(m); m->close(); });
            w->btn_Jhck->click();
            // A handler serves one dialog only, so it is registered again for the second button.
            onNextModal([&](QWidget *m) { opened << m->objectName() + ":" + pageOf(m); m->close(); });
            w->btn_Thck->click();
            QCOMPARE(opened, QStringList({"TF_Kccx_Jth:jh", "TF_Kccx_Jth:th"}));

            QVERIFY(w->cxGrid1View->locate("g_sn", "10000002"));
            QString seen;
            onNextModal([&](QWidget *m) {
                auto *sele = qobject_cast<TF_Kccx_Sele *>(m);
                seen = m->objectName() + ":" + (sele ? sele->tag() + ":" + sele->goodsSn() : QString());
                m->close();
            });
            // Called directly instead of through the menu. The list letter j reaches the dialog as
            // the tag jadd, together with the goods code; the dialog is closed without confirming.
            ReferenceLinks::addGoods(w, w->cxGrid1View->value(QStringLiteral("g_sn")).toString(), "j");
            QCOMPARE(seen, QString("TF_Kccx_Sele:jadd:10000002"));
            w->close();
        }));
    }
};

// Q_OBJECT in a .cpp file needs the generated moc source included below the class, or the test's
// meta-object would be undefined at link time.
QILAN_TEST_MAIN(TestKccx)
#include "tst_kccx.moc"
#include "core/datamodule.h"
