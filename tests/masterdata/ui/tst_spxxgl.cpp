#include "testmain.h"
#include "core/settings.h"
#include "masterdata/ckglregister.h"
#include "masterdata/goodsclass.h"
#include "masterdata/goodspicture.h"
#include "masterdata/ui/goodsclasstree.h"
#include "masterdata/ui/spxxgl.h"
#include "masterdata/ui/spxxgl_jmmodi.h"
#include "masterdata/ui/spxxgl_edit.h"
#include "masterdata/ui/spxxgl_pic.h"
#include "platform/clock.h"
#include "ui/filedialogs.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "platform/workbook.h"
#include "testsupport.h"
#include "openwindow.h"
#include "waitforwork.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTimer>
#include <QtTest>

class TestSpxxgl : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;
    std::unique_ptr<QTimer> m_boxWatch;
    QStringList m_boxes;


    // Fills the add dialog for one goods of the class and saves it.
    static void addThroughDialog(TF_Spxxgl_Add *dlg, int cid, const QString &name, const QString &opening)
    {
        dlg->classTree->select(cid);
        dlg->chooseClass();
        dlg->g_name->setText(name);
        dlg->ComDw->setCurrentIndex(dlg->ComDw->findText("件"));
        dlg->g_jj->setText("12.5");
        dlg->g_sj->setText("20");
        dlg->g_kc->setText(opening);
        QTest::mouseClick(dlg->btnSave, Qt::LeftButton);
    }

private slots:
    void init()
    {
        // Any box left open would hang the test: note its text and close it.
        m_boxes.clear();
        m_boxWatch = std::make_unique<QTimer>();
        connect(m_boxWatch.get(), &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                m_boxes << box->text();
                box->accept();
            }
        });
        m_boxWatch->start(50);
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        Clock::freezeAt(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
        editSettings().params.autoGoodsCode = true; // "增加商品基本信息时商品自动编号"
    }
    void cleanup()
    {
        FileDialogs::setProvider(nullptr);
        m_set.reset();
        Clock::setSource({});
    }

    void addGoodsLandsInListAndStock()
    {
        QVERIFY(whileOpen<TF_Spxxgl>([&](TF_Spxxgl *list) {
            // Two levels of classes through the tree's menu.
            list->tree->select(1);
            list->tree->btnAdd->trigger();
            const int top = list->tree->currentId();
            QVERIFY(GoodsClass::rename(top, "刹车系统").ok);
            list->tree->reload(top);
            list->tree->btnAdd->trigger();
            const int sub = list->tree->currentId();
            QVERIFY(GoodsClass::rename(sub, "刹车片").ok);
            QCOMPARE(GoodsClass::level(sub), 2);

            const QString code = QString::number(sub) + "0000001";
            QVERIFY(whileOpen<TF_Spxxgl_Add>([&] { list->addGoods(); }, [&](TF_Spxxgl_Add *dlg) {
                QVERIFY(dlg->ComDw->count() > 1);
                QCOMPARE(dlg->ComDw->itemText(0), QString("增加新单位..."));
                addThroughDialog(dlg, sub, "陶瓷刹车片", "3");
                QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join('|')));
                QCOMPARE(list->cxGridView->rowCount(), 1); // the list behind follows each save
                QCOMPARE(dlg->lblTips->text().left(10), QString("商品信息已成功保存！"));
                QCOMPARE(dlg->g_name->text(), QString()); // ready for the next one
                QCOMPARE(dlg->savedGrid->rowCount(), 1);
                QCOMPARE(scalar("select g_name from jxc_goods where g_sn=?", {code}), QString("陶瓷刹车片"));
                QCOMPARE(scalar("select kc_sl from jxc_kcsp where g_sn=?", {code}), QString("3"));
                QCOMPARE(scalar("select js_cgje from jxc_kcjs where js_rq='2024-05' and ck_sn='100001'"), QString("37.5"));

                // A second goods of the same class gets the next code.
                addThroughDialog(dlg, sub, "Brake Pad", "0");
                QCOMPARE(scalar("select count(*) from jxc_goods where g_sn=?", {QString::number(sub) + "0000002"}),
                         QString("1"));
            }));

            QCOMPARE(list->cxGridView->rowCount(), 2);
            // Found by mnemonic, name and code; the class filter shows both.
            list->tkey->setText("brake");
            QCOMPARE(list->cxGridView->rowCount(), 1);
            list->tkey->setText("陶瓷");
            QCOMPARE(list->cxGridView->rowCount(), 1);
            list->tkey->setText(code);
            QCOMPARE(list->cxGridView->rowCount(), 1);
            list->tkey->clear();
            list->tree->select(top);
            QCOMPARE(list->cxGridView->rowCount(), 2);

            // Disable one: it stays in sight with "显示禁用商品" ticked.
            list->cxGridView->locate("g_sn", code);
            list->toggleDisabled();
            QVERIFY(list->chkDisp->isChecked());
            QCOMPARE(scalar("select g_jy from jxc_goods where g_sn=?", {code}), QString("True"));
            list->chkDisp->setChecked(false);
            QCOMPARE(list->cxGridView->rowCount(), 1);
        }));
    }

    // The dialogs say when they hold typed changes; the list stands on the
    // goods it modified and shows its new name and short code.
    void modifyAndShortCodeThroughTheList()
    {
        const int top = GoodsClass::create(1, "机油").cid;
        const QString code = QString::number(top) + "0000001";
        QVERIFY(whileOpen<TF_Spxxgl>([&](TF_Spxxgl *list) {
            QVERIFY(whileOpen<TF_Spxxgl_Add>([&] { list->addGoods(); }, [&](TF_Spxxgl_Add *dlg) {
                QVERIFY(!dlg->hasUnsavedChanges());
                QTest::keyClicks(dlg->g_sccs, "Shell");
                QVERIFY(dlg->hasUnsavedChanges());
                addThroughDialog(dlg, top, "全合成机油", "0");
                QVERIFY(!dlg->hasUnsavedChanges());
            }));
            QVERIFY(list->cxGridView->locate("g_sn", code));
            QVERIFY(whileOpen<TF_Spxxgl_Modi>([&] { list->modifyGoods(); }, [](TF_Spxxgl_Modi *dlg) {
                QCOMPARE(dlg->g_name->text(), QString("全合成机油"));
                QCOMPARE(dlg->g_sccs->text(), QString("Shell"));
                QVERIFY(!dlg->hasUnsavedChanges());
                dlg->g_name->clear();
                QTest::keyClicks(dlg->g_name, "Semi Oil");
                QVERIFY(dlg->hasUnsavedChanges());
                QTest::mouseClick(dlg->btnSave, Qt::LeftButton);
            }));
            QCOMPARE(list->cxGridView->value("g_sn").toString(), code);
            QCOMPARE(list->cxGridView->value("g_name").toString(), QString("Semi Oil"));

            const QString initials = scalar("select g_jm from jxc_goods where g_sn=?", {code});
            QVERIFY(whileOpen<TF_Spxxgl_JmModi>([&] { list->modifyMnemonic(); }, [&](TF_Spxxgl_JmModi *dlg) {
                QCOMPARE(dlg->tjm->text(), initials);
                dlg->tjm->setText(" bh ");
                QTest::mouseClick(dlg->findChild<QPushButton *>("btnSave"), Qt::LeftButton);
            }));
            QCOMPARE(list->cxGridView->value("g_jm").toString(), QString("BH"));
        }));
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join('|')));
    }

    // Through the menu and the in-place editor, as an operator renames.
    void renameClassInTheTree()
    {
        QVERIFY(whileOpen<TF_Spxxgl>([&](TF_Spxxgl *list) {
            QVERIFY(QTest::qWaitForWindowExposed(list));
            list->tree->select(1);
            list->tree->btnAdd->trigger();
            const int cid = list->tree->currentId();
            QVERIFY(cid > 1);

            list->tree->btnRename->trigger();
            QLineEdit *editor = nullptr;
            QTRY_VERIFY((editor = list->tree->viewport()->findChild<QLineEdit *>()) && editor->isVisible());
            editor->setText("刹车系统");
            // The rename runs once the editor has let go of its item, and
            // ends with the tree read again.
            QSignalSpy renamed(list->tree, &GoodsClassTree::classesChanged);
            QTest::keyClick(editor, Qt::Key_Return);
            waitForSignal(renamed);
            QCOMPARE(scalar("select gc_name from jxc_goodsclass where gc_cid=?", {cid}), QString("刹车系统"));
            QCOMPARE(scalar("select gc_jm from jxc_goodsclass where gc_cid=?", {cid}), QString("SCXT"));
            QCOMPARE(list->tree->currentName(), QString("刹车系统"));
            QCOMPARE(list->tree->currentId(), cid);
            QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join('|')));

            // A second rename of the rebuilt tree works the same way.
            list->tree->btnRename->trigger();
            QTRY_VERIFY((editor = list->tree->viewport()->findChild<QLineEdit *>()) && editor->isVisible());
            editor->setText("制动");
            QTest::keyClick(editor, Qt::Key_Return);
            waitForSignal(renamed, 2);
            QCOMPARE(scalar("select gc_name from jxc_goodsclass where gc_cid=?", {cid}), QString("制动"));
        }));
    }

    void pasteExportAndPrint()
    {
        const int top = GoodsClass::create(1, "机油").cid;
        QVERIFY(whileOpen<TF_Spxxgl>([&](TF_Spxxgl *list) {
            QVERIFY(whileOpen<TF_Spxxgl_Add>([&] { list->addGoods(); }, [&](TF_Spxxgl_Add *dlg) {
                addThroughDialog(dlg, top, "全合成机油", "4");
            }));
            QCOMPARE(list->cxGridView->rowCount(), 1);

            // Copy and paste: the add dialog opens prefilled with the next code.
            emit list->cxGridView->menuAboutToShow();
            QVERIFY(!list->btnRPaste->isEnabled());
            list->copyGoods();
            emit list->cxGridView->menuAboutToShow();
            QVERIFY(list->btnRPaste->isEnabled());
            QString pastedCode, pastedStock;
            QVERIFY(whileOpen<TF_Spxxgl_Add>([&] { list->pasteGoods(); }, [&](TF_Spxxgl_Add *dlg) {
                pastedCode = dlg->g_sn->text();
                pastedStock = dlg->g_kc->text();
                dlg->g_name->setText("全合成机油 5W30");
                QTest::mouseClick(dlg->btnSave, Qt::LeftButton);
            }));
            QCOMPARE(pastedCode, QString::number(top) + "0000002");
            QCOMPARE(pastedStock, QString("4"));
            QCOMPARE(list->cxGridView->rowCount(), 2);
            QCOMPARE(scalar("select sum(kc_sl) from jxc_kcsp"), QString("8"));

            // Price tags of every goods, written as a PDF.
            RecordingPrintService fake;
            PrintServiceGuard guard(&fake);
            list->printAllTags();
            QCOMPARE(fake.jobs.size(), 1);
            const QString tags = fake.jobs.first().report.html();
            QCOMPARE(tags.count("标价签"), 2);
            QVERIFY(tags.contains("全合成机油 5W30"));
            QVERIFY(tags.contains("20.00"));
            const QString pdf = QDir(m_set->home()).filePath("tags.pdf");
            QVERIFY(fake.jobs.first().report.exportPdf(pdf));
            QVERIFY(QFileInfo(pdf).size() > 1000);
            list->printGoodsList();
            QCOMPARE(fake.jobs.size(), 2);
            QVERIFY(fake.jobs.last().report.html().contains("全合成机油 5W30"));

            // Export and read back.
            const QString xlsx = QDir(m_set->home()).filePath("goods.xlsx");
            FileDialogs::setProvider([xlsx](const FileDialogs::Request &) { return xlsx; });
            list->exportGoods();
            WorkbookTable table;
            QString error;
            QVERIFY2(WorkbookReader::read(xlsx, &table, &error), qPrintable(error));
            QCOMPARE(table.rows.size(), 2);
            const int nameCol = table.column("商品名称");
            QVERIFY(nameCol >= 0);
            QCOMPARE(table.cell(1, nameCol), QString("全合成机油 5W30"));
        }));
    }

    // A long list opens on its first screen and reads the rest on a worker;
    // printing waits for all of it, and a goods changed beyond the first
    // screen is found again once the list is whole.
    void longListFillsOnAWorker()
    {
        GoodsClass::create(1, "机油");
        dm().execSql("insert into jxc_goods (g_sn,g_name,gc_sn,gc_cid,g_jy,g_kc) "
                     "with recursive n(i) as (select 1 union all select i+1 from n where i<300) "
                     "select printf('4%07d',i),'机油'||i,(select gc_sn from jxc_goodsclass where gc_name='机油'),"
                     "(select gc_cid from jxc_goodsclass where gc_name='机油'),0,1 from n");
        QVERIFY(whileOpen<TF_Spxxgl>([&](TF_Spxxgl *list) {
            QCOMPARE(list->cxGridView->rowCount(), 200);
            RecordingPrintService fake;
            PrintServiceGuard guard(&fake);
            list->printGoodsList();
            QCOMPARE(list->cxGridView->rowCount(), 300);
            QVERIFY(fake.jobs.first().report.html().contains("商品数：300"));

            list->cxGridView->setCurrentRow(249);
            QCOMPARE(list->cxGridView->value("g_sn").toString(), QString("40000250"));
            list->toggleDisabled();
            QCOMPARE(scalar("select g_jy from jxc_goods where g_sn='40000250'"), QString("True"));
            // The list is read again: its first screen now, the rest on a worker.
            waitForWork([list] { return list->cxGridView->model()->sourceComplete(); });
            QCOMPARE(list->cxGridView->rowCount(), 300);
            QCOMPARE(list->cxGridView->value("g_sn").toString(), QString("40000250"));
        }));
    }

    // Goods whose names wrap to three lines, many of them meeting a page's
    // foot: the list is laid out page by page all the same, and its paper
    // has every goods once, in order, each whole on one page.
    void longNamesOverPageFeetPrintWhole()
    {
        GoodsClass::create(1, "机油");
        dm().execSql("insert into jxc_goods (g_sn,g_name,gc_sn,gc_cid,g_jy,g_kc) "
                     "with recursive n(i) as (select 1 union all select i+1 from n where i<360) "
                     "select printf('5%07d',i),'机油滤清器 适用车型'||i||case when i%4=1 then "
                     "' 适用于大众、丰田、本田、日产、现代、起亚、福特、别克、雪佛兰、标致、雪铁龙等多种车型的加长型号，"
                     "另附安装说明书、密封圈、固定螺栓和专用扳手一套，原厂品质 E'||i else '' end,"
                     "(select gc_sn from jxc_goodsclass where gc_name='机油'),"
                     "(select gc_cid from jxc_goodsclass where gc_name='机油'),0,1 from n");
        QVERIFY(whileOpen<TF_Spxxgl>([&](TF_Spxxgl *list) {
            RecordingPrintService fake;
            PrintServiceGuard guard(&fake);
            list->printGoodsList();
            QCOMPARE(fake.jobs.size(), 1);
            const Report &report = fake.jobs.first().report;
            // The page the preview and the PDF lay it out on: A4 across, 10 mm margins.
            const Report::Pages pages(report, (297 - 20) / 25.4 * 96, (210 - 20) / 25.4 * 96);
            QCOMPARE(pages.road(), Report::Road::ListPages);
            const QString pdf = QDir(m_set->home()).filePath("goods.pdf");
            QVERIFY(report.exportPdf(pdf));
            QProcess text;
            text.start("pdftotext", {"-layout", pdf, "-"});
            QVERIFY(text.waitForFinished(-1) && text.exitCode() == 0);
            const QStringList paper = QString::fromUtf8(text.readAllStandardOutput()).split('\f');
            QVERIFY(paper.size() > 10);
            static const QRegularExpression code("\\b5\\d{7}\\b");
            int next = 1, ends = 0;
            for (int p = 0; p < paper.size(); ++p) {
                for (auto it = code.globalMatch(paper.at(p)); it.hasNext();) {
                    const int i = it.next().captured().mid(1).toInt();
                    QVERIFY2(i == next, qPrintable(QString("page %1: %2 after %3").arg(p + 1).arg(i).arg(next - 1)));
                    ++next;
                    // A long name's last word on its goods' page: nothing cut, nothing carried over.
                    if (i % 4 == 1) {
                        QVERIFY2(paper.at(p).contains(QRegularExpression(QString(" E%1\\b").arg(i))), qPrintable(QString::number(i)));
                        ++ends;
                    }
                }
            }
            QCOMPARE(next, 361);
            QCOMPARE(ends, 90);
        }));
    }

    // A class made in the tree is chosen, and the list shows its goods (none
    // yet), not those of the class list's first row read again with it.
    void newClassShowsItsOwnGoods()
    {
        const int oil = GoodsClass::create(1, "机油").cid;
        const QString oilSn = scalar("select gc_sn from jxc_goodsclass where gc_cid=?", {oil});
        m_set->dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,gc_sn,gc_cid,dw_name,g_jy) "
                            "values (?,'全合成机油','QHCJY',?,?,'桶',0)",
                            {QString::number(oil) + "0000001", oilSn, oil});
        QVERIFY(whileOpen<TF_Spxxgl>([&](TF_Spxxgl *list) {
            list->tree->select(oil);
            QCOMPARE(list->cxGridView->rowCount(), 1);
            list->tree->btnAdd->trigger();
            QVERIFY(list->tree->currentId() != oil);
            QCOMPARE(list->tree->currentName(), QString("新类别"));
            QCOMPARE(list->cxGridView->rowCount(), 0);
        }));
    }

    // The flat class list is a bare column of names across the whole list.
    void classListIsNamesAcrossItsWidth()
    {
        GoodsClass::create(1, "机油");
        QVERIFY(whileOpen<TF_Spxxgl>([&](TF_Spxxgl *list) {
            list->pageClass->setCurrentIndex(1);
            QCoreApplication::processEvents();
            QTableView *view = list->classList->view();
            QCOMPARE(list->classList->rowCount(), 1);
            QVERIFY(view->horizontalHeader()->isHidden());
            QCOMPARE(view->horizontalHeader()->length(), view->viewport()->width());
        }));
    }

    // The opening stock lists the warehouses as entered and starts on the
    // default one, wherever it stands.
    void openingStockStartsOnTheDefaultWarehouse()
    {
        GoodsClass::create(1, "机油");
        WarehouseInput main;
        main.name = "总库";
        main.isDefault = true;
        const QString a = WarehouseRegister::add(main).number;
        WarehouseInput other;
        other.name = "二库";
        const QString b = WarehouseRegister::add(other).number;
        QVERIFY(whileOpen<TF_Spxxgl_Add>([] { TF_Spxxgl_Add::open(nullptr, {}); }, [&](TF_Spxxgl_Add *dlg) {
            QStringList keys;
            for (int i = 0; i < dlg->comCk->count(); ++i)
                keys << dlg->comCk->itemData(i).toString();
            QCOMPARE(keys, (QStringList{"100001", a, b}));
            QCOMPARE(dlg->comCk->currentData().toString(), a);
        }));
    }

    // The class box keeps its hint whole once a skin's padding and larger
    // font come in.
    void classHintShowsWholeInALargerFont()
    {
        GoodsClass::create(1, "机油");
        QWidget skinned;
        skinned.setStyleSheet("QLineEdit { padding: 2px 14px; font-size: 20px; }");
        QVERIFY(whileOpen<TF_Spxxgl_Add>([&] { TF_Spxxgl_Add::open(&skinned, {}); }, [&](TF_Spxxgl_Add *dlg) {
            QCoreApplication::processEvents();
            QLineEdit *box = dlg->tClass;
            QCOMPARE(box->placeholderText(), QString("请点击红色按钮,选择商品分类!"));
            QStyleOptionFrame opt;
            opt.initFrom(box);
            opt.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box);
            const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box);
            // QLineEdit draws its text two pixels in from each side of that.
            const int room = contents.width() - box->textMargins().left() - box->textMargins().right() - 4;
            const int need = box->fontMetrics().horizontalAdvance(box->placeholderText());
            QVERIFY2(room >= need, qPrintable(QString("room %1, hint %2").arg(room).arg(need)));
        }));
    }

    void pictureSavedFromBitmap()
    {
        const QString bmp = QDir(m_set->home()).filePath("pad.BMP");
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(bmp, "BMP"));
        FileDialogs::setProvider([bmp](const FileDialogs::Request &) { return bmp; });
        QVERIFY(whileOpen<TF_Spxxgl_Pic>([] { TF_Spxxgl_Pic::open(nullptr, "20000001"); }, [](TF_Spxxgl_Pic *pic) {
            pic->selectFile();
            pic->savePicture();
        }));
        QVERIFY(GoodsPicture::exists("20000001"));
        QCOMPARE(QImage(GoodsPicture::path("20000001")).size(), QSize(40, 30));
        QVERIFY(whileOpen<TF_Spxxgl_Pic>([] { TF_Spxxgl_Pic::open(nullptr, "../x"); }, [](TF_Spxxgl_Pic *pic) {
            pic->selectFile();
            pic->savePicture(); // refused: the code is no file name
        }));
        QCOMPARE(m_boxes, QStringList{"商品编号不能作为照片文件名，请修改商品编号！"});
        QVERIFY(!QFile::exists(QDir(m_set->home()).filePath("x.jpg")));
    }
};

QILAN_TEST_MAIN(TestSpxxgl)
#include "tst_spxxgl.moc"
#include "core/datamodule.h"
