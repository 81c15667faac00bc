/*
 * Exercises the purchase return window and the dialogs around it on a test database: a test seeds
 * rows with SQL or through the windows, drives the open window from a lambda, then reads labels
 * and tables back. Modal windows block the call that opens them, so answers and handlers are
 * registered before that call. Values caught in a handler go into locals outside it and are
 * compared once the call has come back. The frozen clock and the seeded goods, supplier and user
 * let the tests write document numbers and amounts as literals.
 */
#include "widgethelpers.h"
#include "core/settings.h"
#include "testmain.h"
#include "waitforwork.h"
#include "modal.h"
#include "openwindow.h"

#include "system/djbz.h"
#include "core/session.h"
#include "system/ui/djbz.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "purchasing/ui/cgth.h"
#include "purchasing/ui/cgth_add.h"
#include "purchasing/ui/cgth_ghs.h"
#include "purchasing/ui/purchasequerypanel.h"
#include "purchasing/ui/zdth.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

class TestCgth : public WindowTest {
    Q_OBJECT
private:
    // Declared before m_guard because the guard is given this object's address; members are
    // destroyed in reverse order, so the guard goes first.
    RecordingPrintService m_print;
    // Kept behind a pointer so that init can install the replacement print service for one test
    // and cleanup can take it out again.
    std::unique_ptr<PrintServiceGuard> m_guard;

    // Runs `body` on the return form the menu opens.
    static bool withReturnForm(const std::function<void(TF_Cgth *)> &body)
    {
        // A QVERIFY that fails inside body returns from that lambda and not from the test slot, so
        // callers check the returned bool as well.
        return whileOpen<TF_Cgth>([] { TF_Cgth::open(nullptr); }, body);
    }
    void addReceipt()
    {
        // The lines are 10 x 2 = 20 and 5 x 2 = 10, which add up to the payable of 30 in the
        // header below. The paid amount is 25, so a test can tell whether a figure was taken from
        // payable or paid.
        m_set->dm().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name) values "
                            "('CJ261212010001','10010001',10,2,20,'admin'),('CJ261212010001','10010002',5,2,10,'admin')");
        m_set->dm().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_th,j_qk) "
                            "values ('CJ261212010001','100002','100001','2026-12-12',30,25,'100002','来货','admin',0,0)");
    }

private slots:
    void init()
    {
        QVERIFY(openSet());
        m_guard = std::make_unique<PrintServiceGuard>(&m_print);
        editSession().operatorName = "admin";
        // Both flags are put back here because pickerStagesAndTakesLines changes them.
        // allowZeroStock goes back to unset, which is not the same as false.
        editSettings().params.returnOnlySupplied = false;
        editSettings().params.allowZeroStock.reset();
        // Expected values depend on this date: the first return number becomes CT261212010001, and
        // the return's date is compared with 2026-12-12. Moving the clock means changing those
        // literals too.
        Clock::freezeAt(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        m_set->dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lwje,ghs_pl,ghs_forbid,ghs_default) "
                            "values ('100002','华东配件','HDPJ',0,0,0,0)");
        m_set->dm().execSql("insert into jxc_user (u_sn,u_name,u_cgpl,u_cg) values ('100002','张三',0,1)");
        // Stock is given as g_kc on the goods, 10 and 5. No jxc_kcsp rows are added, which matters
        // where a test reads the stock after posting.
        m_set->dm().execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_jy,dw_name) values "
                            "('10010001','刹车片',10,0,'个'),('10010002','机油',5,0,'桶')");
    }
    void cleanup()
    {
        m_guard.reset();
        closeSet();
    }

    // The supplier picker of the return query shows the code column once, at
    // its own width, with the code whole.
    void supplierPickerShowsTheCodeWhole()
    {
        // Counted outside the lambda, so that a missing column (0) and a doubled one (2) both fail
        // the final comparison.
        int shown = 0;
        QVERIFY(whileOpen<TF_Cgth_Zdth_Search_GhsSele>([] { TF_Cgth_Zdth_Search_GhsSele::open(nullptr, {}); },
                                                       [&](TF_Cgth_Zdth_Search_GhsSele *picker) {
            QilanGrid *grid = picker->grid();
            // Row 0 is read further down, so the test first waits until the model reports its
            // source complete.
            waitForWork([grid] { return grid->model()->sourceComplete(); });
            QVERIFY(grid->rowCount() > 0);
            QTableView *view = grid->view();
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                if (view->isColumnHidden(c) || view->model()->headerData(c, Qt::Horizontal).toString() != "编号")
                    continue;
                ++shown;
                const QString code = view->model()->index(0, c).data().toString();
                QVERIFY(!code.isEmpty());
                // The column must be at least the code's text width plus 8 pixels, so a column cut
                // exactly to the text fails. On failure the message gives the actual width.
                QVERIFY2(view->columnWidth(c) >= view->fontMetrics().horizontalAdvance(code) + 8,
                         qPrintable(QString::number(view->columnWidth(c))));
            }
        }));
        QCOMPARE(shown, 1);
    }

    // Lines left under the next number show with the payable they add up to,
    // and saving posts them against that payable.
    void staleLinesShowTheirPayableAndPost()
    {
        // The line has no header in jxc_thd, and its number is the one the form will take next
        // under the frozen clock. That match is what makes the form show it on opening.
        m_set->dm().execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) values "
                            "('CT261212010001','10010001',10,3,30,'admin')");
        QVERIFY(withReturnForm([&](TF_Cgth *form) {
            QCOMPARE(form->jsn->text(), QString("CT261212010001"));
            QCOMPARE(form->yfje->text(), QString("￥30.00"));
            // With no receipt behind the lines, the refund starts at the payable, here 10 x 3 =
            // 30.
            QCOMPARE(form->tsfje->value(), 30.0);
            QVERIFY(form->btnModi->isVisible());
            QVERIFY(!form->tghs->isEnabled());

            // A refund of 20 against a payable of 30 keeps the two apart after posting: th_yfje
            // must hold -30 and th_sfje -20. Both are stored negative for a return.
            form->tsfje->setValue(20);
            QString question;
            answerNextBox(&question, QMessageBox::Yes);
            QVERIFY(form->save());
            QVERIFY(question.startsWith("单据保存后不能再修改，是否确认保存？"));
            QCOMPARE(scalar("select th_yfje from jxc_thd where gl_djh='CT261212010001'"), QString("-30"));
            QCOMPARE(scalar("select th_sfje from jxc_thd where gl_djh='CT261212010001'"), QString("-20"));
            // init added no row for these goods to jxc_kcsp, so returning 3 shows there as -3 and
            // not as 10 - 3 = 7.
            QCOMPARE(scalar("select kc_sl from jxc_kcsp where g_sn='10010001'"), QString("-3"));
            // The form starts the next return.
            QCOMPARE(form->jsn->text(), QString("CT261212010002"));
            QCOMPARE(form->yfje->text(), QString("￥0.00"));
            QVERIFY(!form->btnModi->isVisible());
        }));
    }

    void saveRefusesWithoutLines()
    {
        QVERIFY(withReturnForm([&](TF_Cgth *form) {
            QString refusal;
            answerNextBox(&refusal);
            // The refusal has to show twice, as the message in the box and as a false result from
            // save().
            QVERIFY(!form->save());
            QCOMPARE(refusal, QString("没有可保存的商品！"));
        }));
    }

    // A whole receipt returned from the document query opened by the return
    // form; a second one into the same return is refused, cancelling the
    // close keeps the tie, and the save marks the receipt once.
    void wholeReturnFromTheQuery()
    {
        addReceipt();
        QVERIFY(withReturnForm([&](TF_Cgth *form) {
            // Handing over the form makes the query copy into this return and not open a form of
            // its own. The second member, the supplier key, stays empty. The same opener serves
            // all three visits to the query below.
            auto intoForm = [form] { TF_Cgth_Zdth::open(form, {form, {}}); };
            QVERIFY(whileOpen<TF_Cgth_Zdth>(intoForm, [&](TF_Cgth_Zdth *query) {
                QCOMPARE(query->query->docGrid->rowCount(), 1);
                // The receipts' list prints the totals of what was payable and paid under its table.
                query->query->printList();
                // The job lands in m_print, so its HTML can be read without a printer. The totals
                // expected in it, 30 and 25, are the header amounts from addReceipt.
                QCOMPARE(m_print.jobs.size(), 1);
                const QString list = m_print.jobs.last().report.html();
                QVERIFY2(list.contains(QStringLiteral("应付金额合计：￥30.00")) &&
                             list.contains(QStringLiteral("实付金额合计：￥25.00")),
                         qPrintable(list.right(800)));
                m_print.clear();
                query->wholeReturn();
                QVERIFY(!query->isVisible());
            }));
            QCOMPARE(form->lineGrid->rowCount(), 2);
            QCOMPARE(form->yfje->text(), QString("￥30.00"));
            // For a whole receipt the refund is preset from what was paid, 25, and not from the
            // payable of 30. Lines without a receipt start at the payable instead, as
            // staleLinesShowTheirPayableAndPost checks.
            QCOMPARE(form->tsfje->value(), 25.0);
            QCOMPARE(form->tghs->text(), QString("华东配件"));
            QCOMPARE(form->comUser->currentText(), QString("张三"));
            QCOMPARE(form->tnote->text(), QString("来货"));

            QVERIFY(whileOpen<TF_Cgth_Zdth>(intoForm, [&](TF_Cgth_Zdth *query) {
                QString refusal;
                answerNextBox(&refusal);
                // The return already holds the two copied lines, so this attempt must add nothing:
                // the count stays at 2 and the query stays open.
                query->wholeReturn();
                QCOMPARE(refusal, QString("请先保存本次的退货单据！"));
                QCOMPARE(scalar("select count(*) from jxc_thsp"), QString("2"));
                QVERIFY(query->isVisible());
            }));

            QString question;
            // Cancel must leave the form as it was. The save that follows still has to mark the
            // receipt, which it can do only if the tie to it outlived the close attempt.
            answerNextBox(&question, QMessageBox::Cancel);
            form->close();
            QCOMPARE(question, QString("当前单据还未保存，是否保存？"));
            QVERIFY(form->isVisible());

            answerNextBox(&question, QMessageBox::Yes);
            QVERIFY(form->save());
            QCOMPARE(scalar("select j_th from jxc_jhd where j_sn='CJ261212010001'"), QString("1"));
            QCOMPARE(scalar("select th_yfje from jxc_thd"), QString("-30"));

            QVERIFY(whileOpen<TF_Cgth_Zdth>(intoForm, [&](TF_Cgth_Zdth *query) {
                QString refusal;
                answerNextBox(&refusal);
                // The earlier lines are posted by now, so nothing pending stands in the way. This
                // refusal comes from the mark on the receipt, hence the different message.
                query->wholeReturn();
                QCOMPARE(refusal, QString("该单据已经进行过整单退货，不能重复退货！"));
            }));
        }));
    }

    // Opened from the menu, the query opens the return form itself for one
    // receipt line; discarding it deletes the copied line.
    void lineReturnOpensTheReturnForm()
    {
        addReceipt();
        QString seen, question;
        QVERIFY(whileOpen<TF_Cgth_Zdth>([&](TF_Cgth_Zdth *query) {
            // Picks the second line, 5 x 2 = 10. Both payable and refund must then read 10; the
            // receipt's paid amount of 25 plays no part for a single line.
            query->query->lineGrid->locate("g_sn", "10010002");
            onNextModal([&](QWidget *w) {
                auto *form = qobject_cast<TF_Cgth *>(w);
                QVERIFY(form);
                // Joined into one string and compared after the windows have closed. If the
                // handler had not run, the string would still be empty and the comparison would
                // fail.
                seen = form->jsn->text() + "|" + form->yfje->text() + "|" + QString::number(form->tsfje->value()) + "|"
                       + form->comCk->currentText() + "|" + form->comUser->currentText() + "|"
                       + form->dateCg->date().toString(Qt::ISODate);
                // Must be set before close(), because the question opens inside that call.
                // Answering No gives up the return, so the checks below expect no line left and
                // the receipt unmarked.
                answerNextBox(&question, QMessageBox::No);
                form->close();
            });
            query->lineReturn();
            QVERIFY(!query->isVisible());
        }));
        // Dated today, as every new return.
        QCOMPARE(seen, QString("CT261212010001|￥10.00|10|主仓库|张三|2026-12-12"));
        QCOMPARE(question, QString("当前单据还未保存，是否保存？"));
        QCOMPARE(scalar("select count(*) from jxc_thsp"), QString("0"));
        QCOMPARE(scalar("select j_th from jxc_jhd"), QString("0"));
    }

    // A return opened on a copied receipt posts under today's date, and its
    // refund goes into the account chosen.
    void copiedReturnPostsTodayIntoTheAccount()
    {
        addReceipt();
        // Balances start from zero so that the final figure is the refund alone: 0 + 25 = 25, the
        // paid amount of the receipt.
        m_set->dm().execSql("update jxc_yhzh set yh_zje=0");
        QString question, account;
        QVERIFY(whileOpen<TF_Cgth_Zdth>([&](TF_Cgth_Zdth *query) {
            onNextModal([&](QWidget *w) {
                auto *form = qobject_cast<TF_Cgth *>(w);
                QVERIFY(form);
                // The account is read before saving and later used to look up the balance, so the
                // test doesn't depend on which account the form preselects.
                account = form->comYhzh->currentText();
                answerNextBox(&question, QMessageBox::Yes);
                QVERIFY(form->save());
                // The form stays open after a save to take the next return. Without reject() its
                // modal loop would go on and wholeReturn() would not come back.
                form->reject();
            });
            query->wholeReturn();
        }));
        QVERIFY(question.startsWith("单据保存后不能再修改"));
        // Compares the first ten characters, which hold the date, so a time stored behind it
        // doesn't matter.
        QCOMPARE(scalar("select substr(th_thrq,1,10) from jxc_thd"), QString("2026-12-12"));
        QVERIFY(!account.isEmpty());
        QCOMPARE(scalar("select yh_zje from jxc_yhzh where yh_name=?", {account}), QString("25"));
    }

    // The picker lists only goods the supplier delivered, refuses goods
    // without stock, and its chosen rows become the return's lines.
    void pickerStagesAndTakesLines()
    {
        addReceipt();
        // These goods serve two checks: they are on no receipt, so the supplier filter has to drop
        // them, and their stock of 0 has to be refused when they are added.
        m_set->dm().execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_jy) values ('10010003','雨刮',0,0)");
        editSettings().params.returnOnlySupplied = true;
        editSettings().params.allowZeroStock = false;
        QVERIFY(withReturnForm([&](TF_Cgth *form) {
            form->btnSeleGhs->click();
            QVERIFY(form->chooser->cxGridGhs->locate("ghs_sn", "100002"));
            click(form, "btnGhsOK");
            QCOMPARE(form->tghs->text(), QString("华东配件"));

            // The request carries the number of the return in entry, under which the chosen lines
            // are stored, as the query on jxc_thsp below confirms.
            const GoodsPickerRequest request{form->number(), {}, QStringLiteral("100002"), session().operatorName};
            auto openPicker = [&] { TF_Cgth_Add::open(form, request); };
            QVERIFY(whileOpen<TF_Cgth_Add>(openPicker, [&](TF_Cgth_Add *picker) {
                QCOMPARE(picker->goodsGrid->rowCount(), 2);
            }));
            // The same request now lists three goods instead of two, so the setting takes effect
            // when the picker is opened again, without a new return form.
            editSettings().params.returnOnlySupplied = false;
            QVERIFY(whileOpen<TF_Cgth_Add>(openPicker, [&](TF_Cgth_Add *picker) {
                QCOMPARE(picker->goodsGrid->rowCount(), 3);

                QVERIFY(picker->goodsGrid->locate("g_sn", "10010003"));
                QString refusal;
                answerNextBox(&refusal);
                picker->addCurrent();
                QCOMPARE(refusal, QString("库存为零不能退货！"));

                QVERIFY(picker->goodsGrid->locate("g_sn", "10010002"));
                // Registered after the refusal has been dealt with, so this handler meets the line
                // dialog and not the message box. The 5 it expects is the stock from init, and 2.5
                // stays below it.
                onNextModal([](QWidget *w) {
                    auto *sele = qobject_cast<TF_Cgth_Sele *>(w);
                    QVERIFY(sele);
                    QCOMPARE(sele->lkc->text(), QString("5"));
                    sele->tgpjjj->setText("4");
                    sele->tsl->setText("2.5");
                    click(sele, "btnOK");
                });
                picker->addCurrent();
                QCOMPARE(picker->chosenGrid->rowCount(), 1);
                // Moves the staged rows out of jxc_tempspxf into jxc_thsp under the form's number
                // and closes the picker. The checks below find the line in the one table and
                // nothing in the other.
                picker->takeList();
                QVERIFY(!picker->isVisible());
            }));
            // The picker was opened directly here and not through the form, so the form has to
            // read its lines again before it can show 4 x 2.5 = 10.
            form->reloadLines(true);
            QCOMPARE(form->yfje->text(), QString("￥10.00"));
            QCOMPARE(scalar("select th_sl from jxc_thsp where gl_djh=?", {form->number()}), QString("2.5"));
            QCOMPARE(scalar("select count(*) from jxc_tempspxf"), QString("0"));
        }));
    }

    // Opened from the menu, a whole return shows the return form while the
    // query stays open behind it, and the query is still there afterwards;
    // the next opening from the menu starts without an earlier supplier key.
    void wholeReturnFromTheMenuKeepsTheQuery()
    {
        addReceipt();
        // A null form stands for opening from the menu. The key matches the start of the seeded
        // supplier name, so the one receipt is still listed.
        QVERIFY(whileOpen<TF_Cgth_Zdth>([] { TF_Cgth_Zdth::open(nullptr, {nullptr, "华东"}); }, [&](TF_Cgth_Zdth *query) {
            QCOMPARE(query->query->tchkKey->text(), QString("华东"));
            QCOMPARE(query->query->docGrid->rowCount(), 1);
            // The receipt's "单号  供货商" stands above its lines.
            QVERIFY(query->query->docLabel->geometry().bottom() < query->query->lineGrid->geometry().top());
            // Start values that no successful run leaves in place: if the handler is not called,
            // the comparisons after wholeReturn() fail.
            int lines = -1;
            bool queryBehind = false;
            QString question;
            onNextModal([&](QWidget *w) {
                auto *form = qobject_cast<TF_Cgth *>(w);
                QVERIFY(form);
                lines = form->lineGrid->rowCount();
                queryBehind = query->isVisible();
                answerNextBox(&question, QMessageBox::No);
                form->close();
            });
            query->wholeReturn();
            QCOMPARE(lines, 2);
            QVERIFY(queryBehind);
            // Started from the menu, a whole return leaves the query open. A line return closes
            // it, as lineReturnOpensTheReturnForm expects, and so does a whole return into an
            // existing form.
            QVERIFY(query->isVisible());
            QCOMPARE(scalar("select count(*) from jxc_thsp"), QString("0"));
        }));
        // Opened again without a key, the box must be empty; the key given above belonged to that
        // one opening.
        QVERIFY(whileOpen<TF_Cgth_Zdth>([](TF_Cgth_Zdth *query) { QCOMPARE(query->query->tchkKey->text(), QString()); }));
    }

    // A return form opened over the receipt query takes no receipt from a
    // second query.
    void theReturnOverTheQueryRefusesASecondQuery()
    {
        addReceipt();
        QString refusal;
        QVERIFY(whileOpen<TF_Cgth_Zdth>([&](TF_Cgth_Zdth *query) {
            query->query->lineGrid->locate("g_sn", "10010002");
            onNextModal([&](QWidget *w) {
                auto *form = qobject_cast<TF_Cgth *>(w);
                QVERIFY(form);
                // Its line saved first, so that only the open query refuses.
                answerNextBox(nullptr, QMessageBox::Yes);
                QVERIFY(form->save());
                form->setParty("100002", "华东配件");
                answerNextBox(&refusal);
                // This is the form's own wholeReturn, which would open a receipt query, while the
                // query that opened this form is still on the stack below it. The refusal has to
                // come in place of a second window.
                form->wholeReturn();
                form->reject();
            });
            query->lineReturn();
        }));
        QCOMPARE(refusal, QString("“采购单据查询”已经打开，请先关闭“采购退货”窗口再选择退货单据！"));
    }

    // "是" at closing with a save that is refused keeps the window and its lines.
    void closingWithARefusedSaveKeepsTheLines()
    {
        m_set->dm().execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) values "
                            "('CT261212010001','10010001',10,1,10,'admin')");
        QVERIFY(withReturnForm([&](TF_Cgth *form) {
            // Its "..." buttons stand beside their boxes without waiting for the focus.
            QVERIFY(form->btnUser->isVisible());
            QVERIFY(form->btnDjbz->isVisible());
            // Takes away the user so that save() is bound to refuse. The line itself is valid, so
            // the refusal can't be blamed on it.
            form->comUser->setCurrentIndex(-1);
            ModalSteps steps;
            // Two boxes follow each other within one close(): Yes to saving, then the refusal is
            // dismissed. Both steps are queued first, and seen must list them in that order.
            steps.answer(QMessageBox::Yes).answer();
            steps.start();
            form->close();
            QCOMPARE(steps.seen, QStringList({"当前单据还未保存，是否保存？", "请选择经办人！经办人在“员工设置”中添加。"}));
            QVERIFY(form->isVisible());
            QCOMPARE(form->lineGrid->rowCount(), 1);
            QCOMPARE(scalar("select count(*) from jxc_thsp where gl_djh='CT261212010001'"), QString("1"));
            QCOMPARE(scalar("select count(*) from jxc_thd"), QString("0"));
        }));
    }

    void remarkPickerFillsTheReturnRemark()
    {
        QVERIFY(withReturnForm([&](TF_Cgth *form) {
            QVERIFY(Djbz::add("质量问题退回").ok);
            QString tag;
            int phrases = -1;
            onNextModal([&](QWidget *w) {
                auto *picker = qobject_cast<TF_Djbz *>(w);
                QVERIFY(picker);
                tag = picker->tag();
                phrases = picker->phraseGrid->rowCount();
                // The phrase added above is the sole row, so choose() needs no selection first.
                // The text must then arrive in the remark of the form behind the picker.
                picker->choose();
            });
            form->btnDjbz->click();
            QCOMPARE(tag, QString("th"));
            QCOMPARE(phrases, 1);
            QCOMPARE(form->tnote->text(), QString("质量问题退回"));
        }));
    }

    void previewOfTheReturnInEntry()
    {
        // The amount is 12.5 x 2 = 25, which the report has to spell out as 贰拾伍元整. The line is not
        // posted; a preview works on the return still in entry.
        m_set->dm().execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) values "
                            "('CT261212010001','10010001',12.5,2,25,'admin')");
        QVERIFY(withReturnForm([&](TF_Cgth *form) {
            form->previewDocument();
            QCOMPARE(m_print.jobs.size(), 1);
            // A reference into the job list, valid as long as nothing more is printed or cleared
            // within this test.
            const Report &r = m_print.jobs.first().report;
            QCOMPARE(r.name(), QString("cgth"));
            QCOMPARE(r.variable("yf"), QString("贰拾伍元整"));
            QCOMPARE(r.variable("ckName"), form->comCk->currentText());
            QCOMPARE(r.dataset().rows.size(), 1);
            QVERIFY(r.html().contains("刹车片"));
        }));
    }

    // A supplier without contact data still gets a dialog with room for a
    // name and an address beside the captions.
    void partnerDetailsHaveRoomForTheirValues()
    {
        QVERIFY(whileOpen<TF_Cgth_Ghs>([] { TF_Cgth_Ghs::open(nullptr, "ghs", "100002"); }, [](TF_Cgth_Ghs *d) {
            // Lets pending layout events run, since the label widths read below are settled by the
            // layout.
            QCoreApplication::processEvents();
            auto *name = d->findChild<QLabel *>("lname");
            QCOMPARE(name->text(), QString("华东配件"));
            // A sample of fifteen characters measured in the label's own font, so the demanded
            // width follows the font in use and isn't a fixed number of pixels.
            const int longName = name->fontMetrics().horizontalAdvance(QString("湖北省十堰市张湾区车城路汽配城"));
            for (const char *value : {"lname", "address", "note"})
                QVERIFY2(d->findChild<QLabel *>(value)->width() >= longName, value);
        }));
    }
};

QILAN_TEST_MAIN(TestCgth)
#include "tst_cgth.moc"
#include "core/datamodule.h"
