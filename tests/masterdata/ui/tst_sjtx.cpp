/*
 * Exercises goods reminders and stock alarms: the reminder window with its two pages, the dialogs
 * that add and modify reminders, and the shortcut from the goods list. Each test starts from two
 * goods, one of them short of stock, on a clock frozen to a Wednesday, and adds the reminders it
 * needs through remind or the dialogs. What counts as due follows from that frozen day, so dates,
 * weekday numbers and row counts have to be changed together. Dialog handlers are armed before the
 * click or trigger that opens the dialog, and results are read from the grid and the database
 * afterwards.
 */
#include "core/session.h"
#include "testmain.h"
#include "masterdata/goodsclass.h"
#include "masterdata/reminder.h"
#include "masterdata/ui/reminderui.h"
#include "masterdata/ui/sjtx.h"
#include "masterdata/ui/sjtxgl.h"
#include "masterdata/ui/spxxgl.h"
#include "masterdata/ui/spxxgl_remind.h"
#include "platform/clock.h"
#include "ui/filedialogs.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/printfake.h"
#include "platform/workbook.h"
#include "openwindow.h"
#include "widgethelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QLabel>

class TestSjtx : public WindowTest {
    Q_OBJECT

    static void remind(const QString &note, int kind, const QString &when, const QString &goods = "10000001")
    {
        QVERIFY(Reminder::add({goods, Reminder::kEveryone, kind, when, note}, "admin").ok);
    }
    // Number of the class made in init. addGoods writes it into its rows, so it has to be set
    // before the first call.
    QString m_class;
    void addGoods(const QString &sn, const QString &name, const QString &jm, double stock, int minimum)
    {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_kc,g_zdkc,g_jy,gc_sn,dw_name) values (?,?,?,?,?,0,?,'个')",
                     {sn, name, jm, stock, minimum, m_class});
    }

private slots:
    void init()
    {
        QVERIFY(openSet());
        // A Wednesday.
        Clock::freezeAt(QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
        editSession().operatorName = "admin";
        GoodsClass::Node node;
        // create answers with the class's cid, but goods rows refer to its sn, so the node is
        // looked up to get it.
        QVERIFY(GoodsClass::find(GoodsClass::create(1, "配件").cid, &node));
        m_class = node.sn;
        // Stock 5 against a minimum of 2 raises no alarm; the next goods, 1 against 4, is the one
        // short item the tests expect.
        addGoods("10000001", "机油滤芯", "JYLX", 5, 2);
        addGoods("10000002", "轮胎", "LT", 1, 4);
    }
    void cleanup()
    {
        closeSet();
        Clock::setSource({});
        // Done here and not in the test that sets it, so that it also happens when a check fails
        // halfway.
        FileDialogs::setProvider(nullptr);
    }

    void opensOnDueRemindersElseOnShortStock()
    {
        remind("今天换机油", Reminder::Once, "2024-05-01");
        remind("明天检查", Reminder::Once, "2024-05-02");
        // Day 3 is Wednesday, the frozen day, so this is due along with the one-time reminder
        // dated today: two rows, with tomorrow's left out.
        remind("周三补货", Reminder::Weekly, "每周3");
        QVERIFY(whileOpen<TF_Sjtx>([&](TF_Sjtx *w) {
            QCOMPARE(w->pageControl->currentWidget(), w->pageRemind);
            QCOMPARE(w->cxGrid1->rowCount(), 2);
            QCOMPARE(w->lblTx->text(), QString("2 条"));
            QCOMPARE(w->lblKc->text(), QString("1 条"));
            QCOMPARE(w->cxGrid1->footerText("g_name"), QString("2"));
            QCOMPARE(w->cxGrid2->value(0, "g_name").toString(), QString("轮胎"));

            // "所有时间" ends today: tomorrow's reminder stays out.
            w->btnMenu->menu()->actions().last()->trigger();
            QCOMPARE(w->tdate21->date(), QDate(2010, 1, 1));
            QCOMPARE(w->cxGrid1->rowCount(), 2);
            w->close();
        }));

        dm().execSql("delete from jxc_tx");
        // The page is chosen as the window opens, so a new window is needed to see the stock page
        // come first once no reminders are left.
        QVERIFY(whileOpen<TF_Sjtx>([&](TF_Sjtx *w) {
            QCOMPARE(w->pageControl->currentWidget(), w->pageStock);
            QCOMPARE(w->lblTx->text(), QString("0 条"));
            // Another warehouse lists what is stocked there.
            dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values ('10000001','100001',3)");
            w->comCk->setCurrentIndex(1);
            QCOMPARE(w->cxGrid2->rowCount(), 1);
            // With a warehouse chosen the quantity comes from jxc_kcsp: 3, not the total of 5 in
            // the goods row.
            QCOMPARE(w->cxGrid2->value(0, "kc").toString(), QString("3"));
            w->close();
        }));
    }

    void addThroughDialogWithPicker()
    {
        QVERIFY(whileOpen<TF_Sjtx>([&](TF_Sjtx *w) {
            QCOMPARE(w->cxGrid1->rowCount(), 0);
            QStringList boxes;
            // One handler plays the whole dialog: two refusals, then a save. The box texts are
            // collected and compared after the dialog has ended.
            onNextModal([&boxes](QWidget *d) {
                auto *dlg = qobject_cast<TF_Sjtxgl_Add *>(d);
                QVERIFY(dlg);
                // Nothing chosen yet: refused, the dialog stays.
                QString text;
                answerNextBox(&text);
                click(dlg, "btnOK");
                boxes << text;
                QVERIFY(dlg->isVisible());

                // "lt" matches the short code LT in lower case. Typing opens the picker panel
                // inside the dialog, and btnGoodsOK takes the hit over and hides the panel again.
                QTest::keyClicks(dlg->tname, "lt");
                QVERIFY(dlg->RzPanel_Goods->isVisibleTo(dlg));
                QCOMPARE(dlg->goodsGrid->rowCount(), 1);
                click(dlg, "btnGoodsOK");
                QCOMPARE(dlg->tname->text(), QString("轮胎"));
                QVERIFY(!dlg->RzPanel_Goods->isVisibleTo(dlg));

                // With the goods chosen, the next refusal is about the missing note, so the second
                // text differs from the first.
                answerNextBox(&text);
                click(dlg, "btnOK");
                boxes << text;

                // The blanks around the note are there to show that it is stored trimmed.
                dlg->tnote->setPlainText("  周三查胎压 ");
                dlg->timing->comTxfs->setCurrentIndex(2);
                // The boxes count from 0 and the days from 1, so chk[2] is day 3 and is stored as
                // 每周3. That is today, which is why the new reminder shows up in the list at once.
                dlg->timing->chk[2]->setChecked(true);
                dlg->timing->comAdmin->setCurrentIndex(1);
                click(dlg, "btnOK");
            });
            click(w, "btnAdd");
            QCOMPARE(boxes, (QStringList{"提醒商品必须填写！", "提醒内容必须填写！"}));
            QCOMPARE(w->cxGrid1->rowCount(), 1);
            QCOMPARE(w->cxGrid1->value(0, "tx_note").toString(), QString("周三查胎压"));
            QCOMPARE(w->cxGrid1->value(0, "tx_sj").toString(), QString("每周3"));
            QCOMPARE(w->cxGrid1->value(0, "txdx").toString(), QString("admin"));
            // The audience is stored by number: the grid shows admin where tx_dx holds 100001. The
            // entry date is the frozen day.
            QCOMPARE(scalar("select g_sn||'|'||tx_dx||'|'||tx_tjsj from jxc_tx"), QString("10000002|100001|2024-05-01"));
            w->close();
        }));
    }

    void modifyShowsOnlyItsOwnWeekdaysAndDeleteAsks()
    {
        // Both reminders include day 3, so both are listed today, yet they differ in their other
        // day.
        remind("甲", Reminder::Weekly, "每周1,3");
        remind("乙", Reminder::Weekly, "每周3,7");
        QVERIFY(whileOpen<TF_Sjtx>([&](TF_Sjtx *w) {
            QCOMPARE(w->cxGrid1->rowCount(), 2);
            // Gives the ticked days as digits, chk[0] being 1: a reminder for 每周1,3 reads "13".
            auto weekdays = [](ReminderEditDialog *d) {
                QString on;
                for (int i = 0; i < 7; ++i)
                    on += d->timing->chk[i]->isChecked() ? QString::number(i + 1) : QString();
                return on;
            };
            QString seen;
            for (int row = 0; row < 2; ++row) {
                w->cxGrid1->setCurrentRow(row);
                onNextModal([&](QWidget *d) {
                    auto *dlg = qobject_cast<ReminderEditDialog *>(d);
                    QVERIFY(dlg);
                    seen += weekdays(dlg) + ";";
                    // The first pass only looks and closes; the second switches its reminder to
                    // monthly and saves.
                    if (row == 1) {
                        dlg->timing->comTxfs->setCurrentIndex(3);
                        dlg->timing->comYue->setCurrentIndex(0); // day 01: due today as well
                        click(dlg, "btnOK");
                    } else {
                        dlg->close();
                    }
                });
                click(w, "btnModi");
            }
            // Had the ticks of the first reminder stayed on, the second part would read 137
            // instead of 37.
            QCOMPARE(seen, QString("13;37;"));
            QCOMPARE(w->cxGrid1->rowCount(), 2); // day 01 is today
            QCOMPARE(scalar("select tx_sj from jxc_tx where tx_note='乙'"), QString("每月01日"));

            w->cxGrid1->setCurrentRow(0);
            QString question;
            // The same click is made twice: answering No keeps both rows, answering Yes removes
            // one.
            answerNextBox(&question, QMessageBox::No);
            click(w, "btnDel");
            QCOMPARE(question, QString("您确定要删除该提醒信息吗！"));
            QCOMPARE(w->cxGrid1->rowCount(), 2);
            answerNextBox(&question, QMessageBox::Yes);
            click(w, "btnDel");
            QCOMPARE(w->cxGrid1->rowCount(), 1);
            w->close();
        }));
    }

    void printExportAndStartupSwitch()
    {
        remind("今天换机油", Reminder::Once, "2024-05-01");
        QVERIFY(whileOpen<TF_Sjtx>([&](TF_Sjtx *w) {
            QVERIFY(w->chkTc->isChecked()); // the default row holds "1"

            RecordingPrintService fake;
            // Declared after fake because it keeps a pointer to it, and so is destroyed first.
            PrintServiceGuard guard(&fake);
            click(w, "btnPrint2");
            QCOMPARE(fake.jobs.size(), 1);
            QCOMPARE(fake.jobs[0].action, QString("preview"));
            const Report &r = fake.jobs[0].report;
            QCOMPARE(r.variable("date1"), QString("2024-05-01"));
            QVERIFY(r.html().contains("商品事件提醒记录"));
            // The period was not touched, so it is the default one, from today to today.
            QVERIFY(r.html().contains("提醒日期：2024-05-01 至 2024-05-01"));
            QVERIFY(r.html().contains("今天换机油"));

            w->pageControl->setCurrentWidget(w->pageStock);
            click(w, "btnPrint3");
            QCOMPARE(fake.jobs.size(), 2);
            // No warehouse was picked, so the report names all warehouses.
            QCOMPARE(fake.jobs[1].report.variable("ckName"), QString("所有仓库"));
            QVERIFY(fake.jobs[1].report.html().contains("库存报警商品"));

            const QString path = QDir(m_set->home()).filePath("库存报警.xlsx");
            // Connects the grid's export to the xlsx writer; the file name comes from the provider
            // below instead of a dialog.
            QilanGrid::setExportHandler([](const QAbstractItemModel &model, const QString &p, QString *error) {
                return GridExport::toXlsx(model, p, error);
            });
            FileDialogs::setProvider([path](const FileDialogs::Request &) { return path; });
            click(w, "btnExport3");
            WorkbookTable table;
            QVERIFY(WorkbookReader::read(path, &table));
            QCOMPARE(table.headers.value(1), QString("商品名称"));
            // value() gives an empty entry when the row or column is missing, so an empty export
            // fails this comparison instead of reading out of range.
            QCOMPARE(table.rows.value(0).value(1), QString("轮胎"));

            w->chkTc->setChecked(false);
            w->close();
        }));
        // Read after the window has closed, so the unticked switch is shown to outlast it.
        QCOMPARE(scalar("select t_sjtx from jxc_txdisp"), QString("0"));
    }

    void goodsListAddsAReminderForItsCurrentGoods()
    {
        QVERIFY(whileOpen<TF_Spxxgl>([](TF_Spxxgl *list) {
            // locate makes the goods the current row, and the dialog takes its code from there.
            QVERIFY(list->cxGridView->locate("g_sn", "10000002"));
            onNextModal([](QWidget *d) {
                auto *dlg = qobject_cast<TF_Spxxgl_Remind *>(d);
                QVERIFY(dlg);
                QCOMPARE(dlg->goodsCode(), QString("10000002"));
                QCOMPARE(dlg->lblName->text(), QString("轮胎"));
                // The defaults matter here: audience and date are left as they are, and the stored
                // row below relies on this audience.
                QCOMPARE(dlg->timing->comAdmin->currentText(), QString("全体人员"));
                QCOMPARE(dlg->timing->tdate->date(), QDate(2024, 5, 1));
                dlg->tnote->setText("月初盘点");
                dlg->timing->comTxfs->setCurrentIndex(3);
                dlg->timing->comYue->setCurrentIndex(4);
                click(dlg, "btnOK");
            });
            list->btnRAddAlert->trigger();
            // The stored kind is one above the combo index, 3 becoming 4; index 4 of the day box
            // is day 05; and everyone is stored as -1.
            QCOMPARE(scalar("select g_sn||'|'||tx_fs||'|'||tx_sj||'|'||tx_dx||'|'||tx_note from jxc_tx"),
                     QString("10000002|4|每月05日|-1|月初盘点"));
        }));
    }
};

QILAN_TEST_MAIN(TestSjtx)
#include "tst_sjtx.moc"
#include "core/datamodule.h"
