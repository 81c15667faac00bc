/*
 * Takes the import windows from choosing a file to the closing message, with workbooks written on
 * the spot. The goods wizard goes through an introduction, the choice of a class, the matching of
 * columns to fields and the choice of rows, and its buttons stay disabled until the page has what
 * the next step needs. The customer import starts directly at the file. FileDialogs and Desktop
 * get replacements, so that no real file dialog or outside program opens.
 */
#include "masterdata/goodsclass.h"
#include "testmain.h"
#include "masterdata/ui/khgl.h"
#include "masterdata/ui/spxxgl_import.h"
#include "ui/classtree.h"
#include "ui/desktop.h"
#include "ui/filedialogs.h"
#include "ui/formregistry.h"
#include "ui/grid.h"
#include "platform/workbook.h"
#include "openwindow.h"
#include "widgethelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QUrl>

class TestImportWindows : public WindowTest {
    Q_OBJECT

    QString workbook(const QString &name, const QStringList &headers, const QList<QVariantList> &rows)
    {
        // The file lies in the folder of the account set, and its only sheet has the same name as
        // the file.
        const QString path = m_set->home() + QLatin1Char('/') + name + QStringLiteral(".xlsx");
        WorkbookWriter::write(path, {WorkbookSheet{name, headers, rows}});
        return path;
    }

private slots:
    void init() { QVERIFY(openSet()); }
    void cleanup()
    {
        // The replacements hold references to locals of a finished test, so they must be gone
        // before the next one starts.
        FileDialogs::setProvider(nullptr);
        Desktop::setOpener(nullptr);
        closeSet();
    }

    void goodsWizardWalksItsPages()
    {
        // Created below the root, class 1, so the root has a sub-class and cannot be chosen for
        // goods.
        const int cid = GoodsClass::create(1, QStringLiteral("轮胎")).cid;
        // Three rows for three cases: a complete one, a blank one that is skipped and one without
        // a unit, which fails on import.
        const QString path = workbook(QStringLiteral("商品信息模板"), {"商品名称", "单位", "商品条码", "车型"},
                                      {{"米其林轮胎", "条", "6901234567890", "捷达"}, {"", "", "", ""}, {"固特异轮胎", "", "", ""}});

        QVERIFY(whileOpen<TF_Spxxgl_Import>([&](TF_Spxxgl_Import *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("导入商品信息"));
            QCOMPARE(w->pages()->currentWidget(), w->introPage());

            QVERIFY(QDir().mkpath(m_set->home() + QStringLiteral("/模板文件")));
            // The link opens the template from the account set's folder, so the file has to be
            // copied there first.
            QVERIFY(QFile::copy(qEnvironmentVariable("QILAN_SOURCE_DIR") + QStringLiteral("/resources/模板文件/商品信息模板.xlsx"),
                                m_set->home() + QStringLiteral("/模板文件/商品信息模板.xlsx")));
            QUrl opened;
            // Returning true reports the address as opened while it is only noted down.
            Desktop::setOpener([&opened](const QUrl &url) { opened = url; return true; });
            w->findChild<QLabel *>("lblTemplate")->linkActivated(QStringLiteral("template"));
            QVERIFY(opened.toLocalFile().endsWith(QStringLiteral("模板文件/商品信息模板.xlsx")));

            // The first class without sub-classes is chosen; the root would not do.
            click(w, "btnStart");
            QCOMPARE(w->pages()->currentWidget(), w->classPage());
            QCOMPARE(w->findChild<QLabel *>("lblClass")->text(), QStringLiteral("轮胎"));
            auto *next1 = w->findChild<QPushButton *>("btnNext1");
            auto *tree = w->findChild<ClassTree *>("tvClass");
            // The click signal is sent directly. The root disables the button and the class
            // without sub-classes enables it again.
            emit tree->itemClicked(tree->itemOf(1), 0);
            QVERIFY(!next1->isEnabled());
            emit tree->itemClicked(tree->itemOf(cid), 0);
            QVERIFY(next1->isEnabled());
            click(w, "btnNext1");
            QCOMPARE(w->pages()->currentWidget(), w->fieldPage());
            auto *next2 = w->findChild<QPushButton *>("btnNext2");
            QVERIFY(!next2->isEnabled());

            // A file that is no workbook is refused and leaves the page as it was.
            const QString fake = m_set->home() + QStringLiteral("/假的.xls");
            QFile f(fake);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a workbook");
            f.close();
            // The provider holds a reference to chosen, so a new value further down changes its
            // next answer without setting it again.
            QString chosen = fake;
            FileDialogs::setProvider([&chosen](const FileDialogs::Request &) { return chosen; });
            QString message;
            answerNextBox(&message);
            click(w, "btnOpen");
            QCOMPARE(message, QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"));
            QVERIFY(!next2->isEnabled());

            chosen = path;
            click(w, "btnOpen");
            QVERIFY(next2->isEnabled());
            QCOMPARE(w->findChild<QGroupBox *>("groupField")->title(), QStringLiteral("请选择要导入的字段（共4个字段）"));
            auto *mapping = w->findChild<QTableWidget *>("cxGrid3");
            QCOMPARE(mapping->rowCount(), 4);
            // Column 车型 starts unticked, while the barcode column has already found its field by
            // the heading.
            QCOMPARE(mapping->item(3, 0)->checkState(), Qt::Unchecked);
            auto *barcodeField = qobject_cast<QComboBox *>(mapping->cellWidget(2, 3));
            QCOMPARE(barcodeField->currentText(), QStringLiteral("商品条码"));
            // Unticking a column unmaps it.
            mapping->item(2, 0)->setCheckState(Qt::Unchecked);
            QVERIFY(!barcodeField->isEnabled());
            // The empty result shows that the mapping is cleared in the table too, not just in the
            // window.
            QCOMPARE(scalar("select i_fieldid from jxc_importchk where i_excelfield='商品条码'"), QString());
            mapping->item(2, 0)->setCheckState(Qt::Checked);
            // Picks the field by its stored key. The barcode is mapped again, which the check of
            // g_sptm after the import needs.
            barcodeField->setCurrentIndex(barcodeField->findData(QStringLiteral("g_sptm")));

            click(w, "btnNext2");
            QCOMPARE(w->pages()->currentWidget(), w->dataPage());
            QCOMPARE(w->findChild<QGroupBox *>("groupData")->title(), QStringLiteral("选择要导入的 商品资料（共2条记录）"));
            auto *grid = w->findChild<QilanGrid *>("cxGrid4");
            // The blank row does not count: three rows in the workbook give two records.
            QCOMPARE(grid->rowCount(), 2);

            answerNextBox(&message);
            click(w, "btnImport");
            // The counts add up: one imported and one failed make the two records, with none
            // cancelled. The failed row does not hold back the good one.
            QCOMPARE(message, QStringLiteral("导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败1条\r\n\r\n取消导入0条"));
            QCOMPARE(grid->value(0, "id_status").toString(), QStringLiteral("导入成功"));
            QCOMPARE(grid->value(1, "id_status").toString(), QStringLiteral("导入失败,单位不能为空!"));
            QCOMPARE(scalar("select g_sptm from jxc_goods where g_name='米其林轮胎' and gc_cid=?", {cid}), QStringLiteral("6901234567890"));

            // "全选" off: nothing ticked, nothing to import.
            auto *all = w->findChild<QCheckBox *>("chkAll");
            // The box starts ticked, so a single click clears every row.
            all->click();
            QVERIFY(!w->findChild<QPushButton *>("btnImport")->isEnabled());
            QCOMPARE(grid->value(0, "id_sele").toString(), QStringLiteral("0"));
        }));
    }

    void customerListOpensItsImport()
    {
        const QString path = workbook(QStringLiteral("客户模板"), {"客户名称", "所属地区"}, {{"长城汽配", "华东"}});
        FileDialogs::setProvider([path](const FileDialogs::Request &) { return path; });
        QVERIFY(whileOpen<TF_Khgl>([&](TF_Khgl *list) {
            // Compared as a difference, so customers already in the account set do not matter.
            const int before = list->grid()->rowCount();
            QString message;
            // Runs while the click on btnImport below is still waiting. It goes through the whole
            // import and closes the window itself, as the click returns only after that.
            onNextModal([&message](QWidget *w) {
                QCOMPARE(w->objectName(), QStringLiteral("TF_Khgl_Import"));
                QCOMPARE(w->windowTitle(), QStringLiteral("导入客户数据"));
                click(w, "btnOpen");
                click(w, "btnNext2");
                answerNextBox(&message);
                click(w, "btnImport");
                w->close();
            });
            click(list, "btnImport");
            QCOMPARE(message, QStringLiteral("导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条\r\n\r\n取消导入0条"));
            // The list shows the new customer without being opened again.
            QCOMPARE(list->grid()->rowCount(), before + 1);
            QVERIFY(Forms::listedNames().contains(QStringLiteral("TF_Ghsgl_Import")));
        }));
    }
};

QILAN_TEST_MAIN(TestImportWindows)
#include "tst_import.moc"
