/*
 * Exercises the salesman window against seeded data: choosing an employee fills the document list,
 * the lines of the current document, the totals, the note and the log. The tests share m_w, which
 * is usable only inside the whileOpenIn callback, and nearly all of them begin with pick. The
 * clock is frozen before the window opens, because the log dialog takes its date from it. Edits
 * are confirmed by reading the tables directly, not just the widgets.
 */
#include "../salesmanfixture.h"
#include "testmain.h"
#include "openwindow.h"
#include "widgethelpers.h"

#include "accounts/ui/forms.h" // installs the saved document's preview the window opens
#include "masterdata/ui/ywygl.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "ui/skins.h"

#include <QHeaderView>
#include <QTableView>

#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

class TestYwygl : public WindowTest {
    Q_OBJECT
    TF_Ywygl *m_w = nullptr;

    QString label(const char *name) { return m_w->findChild<QLabel *>(name)->text(); }
    // Chooses an employee as a user would, and expects the key to narrow the picker to exactly one
    // row, so ambiguous keys fail here.
    void pick(const QString &key)
    {
        auto *box = m_w->findChild<QLineEdit *>("tkey");
        box->setText(key);
        // setText produces no key event, so a release is sent separately; a release types nothing,
        // and the box keeps the key as set.
        QTest::keyRelease(box, Qt::Key_A);
        QVERIFY(m_w->pickerPanel()->isVisible());
        QCOMPARE(m_w->picker()->rowCount(), 1);
        click(m_w, "btnGhs1OK");
    }

private slots:
    void init()
    {
        QVERIFY(openSet());
        Clock::freezeAt(QDateTime(QDate(2024, 4, 3), QTime(9, 0)));
        salesmanfixture::seed();
    }
    void cleanup()
    {
        closeSet();
        // The frozen time is global state that outlives the account set, so it is dropped here
        // lest it reach later code.
        Clock::setSource({});
    }

    void documentsLinesAndTotals()
    {
        QVERIFY(whileOpenIn(m_w, [&] {
            pick("WYW");
            QVERIFY(!m_w->pickerPanel()->isVisible());
            QCOMPARE(m_w->employee(), QString("200001"));
            QCOMPARE(label("u_name"), QStringLiteral("王业务"));
            QCOMPARE(label("u_duty"), QStringLiteral("销售主管"));
            QCOMPARE(m_w->documents()->rowCount(), 8);
            QCOMPARE(m_w->documents()->footerText("djh"), QStringLiteral("记录数：8"));
            // These four figures are not the sums shown under the list: cgje is 127.00 while
            // purchases payable there are 110.00, though xsje and sales receivable are both
            // 180.00.
            QCOMPARE(label("cgje"), QStringLiteral("￥127.00"));
            QCOMPARE(label("wfyf"), QStringLiteral("￥1,311.56"));
            QCOMPARE(label("xsje"), QStringLiteral("￥180.00"));
            QCOMPARE(label("khyf"), QStringLiteral("￥130.50"));
            // Under the list, purchases and sales apart, the vouchers in neither.
            QCOMPARE(label("directionTotals"),
                     QStringLiteral("采购及退货　应付：￥110.00　实付：￥70.00\n销售及退货　应收：￥180.00　实收(含储值卡)：￥130.00"));

            QVERIFY(m_w->documents()->locate("djh", "CJ240301010001"));
            QCOMPARE(m_w->lines()->rowCount(), 2);
            // Moving to another document must replace the two lines shown before with none. This
            // voucher also has to stay the current row, since the double click below previews it.
            QVERIFY(m_w->documents()->locate("djh", "GF240331010001"));
            QCOMPARE(m_w->lines()->rowCount(), 0);

            // The voucher's preview carries its digit cells.
            RecordingPrintService fake;
            // Declared after fake, so it is destroyed first and never outlives the service it
            // points to.
            PrintServiceGuard guard(&fake);
            emit m_w->documents()->rowDoubleClicked(m_w->documents()->currentRow());
            QCOMPARE(fake.jobs.size(), 1);
            QCOMPARE(fake.jobs[0].action, QString("preview"));
            QCOMPARE(fake.jobs[0].report.variable("fen"), QString("6"));
            QCOMPARE(fake.jobs[0].report.variable("wan"), QStringLiteral("￥"));
        }));
    }

    // Both lists of the documents page show whole side by side in the
    // skin, on a 1024-wide screen: no sideways scrolling, footers included.
    void documentListsShowWholeSideBySide()
    {
        QVERIFY(whileOpenIn(m_w, [&] {
            QVERIFY(Skins::apply(QStringLiteral("Blue")));
            m_w->resize(1000, 640);
            // Lets the pending layout and style work run, otherwise the widths measured below
            // could be those from before the resize.
            QCoreApplication::processEvents();
            for (QilanGrid *g : {m_w->documents(), m_w->lines()}) {
                QHeaderView *h = g->view()->horizontalHeader();
                // The header's length is the sum of its column widths; anything above the
                // viewport's width would need sideways scrolling.
                QVERIFY2(h->length() <= g->view()->viewport()->width(),
                         qPrintable(QString("%1: %2 > %3").arg(g->objectName()).arg(h->length()).arg(g->view()->viewport()->width())));
            }
            // The style sheet belongs to the application, not the window, and would otherwise
            // carry over into the next test.
            qApp->setStyleSheet(QString());
        }));
    }

    void employeeWithoutDocuments()
    {
        QVERIFY(whileOpenIn(m_w, [&] {
            pick("LQT");
            QCOMPARE(m_w->documents()->rowCount(), 1);
            QCOMPARE(label("cgje"), QStringLiteral("￥500.00"));
            QCOMPARE(label("xsje"), QStringLiteral("￥0.00"));
            // Deleting by SQL does not tell the window, so the employee is picked again. The
            // labels must then fall from 500.00 to 0.00 instead of keeping the previous figures.
            m_set->dm().execSql("delete from jxc_jhd where u_sn='200002'");
            pick("LQT");
            QCOMPARE(m_w->documents()->rowCount(), 0);
            QCOMPARE(m_w->lines()->rowCount(), 0);
            for (const char *t : {"cgje", "wfyf", "xsje", "khyf"})
                QCOMPARE(label(t), QStringLiteral("￥0.00"));
            QCOMPARE(label("directionTotals"),
                     QStringLiteral("采购及退货　应付：￥0.00　实付：￥0.00\n销售及退货　应收：￥0.00　实收(含储值卡)：￥0.00"));
        }));
    }

    void noteAndLog()
    {
        QVERIFY(whileOpenIn(m_w, [&] {
            pick("WYW");
            m_w->pages()->setCurrentIndex(1);
            auto *note = m_w->findChild<QPlainTextEdit *>("tnote");
            QCOMPARE(note->toPlainText(), QStringLiteral("老员工"));
            // The surrounding blanks are deliberate: the stored note is expected without them.
            note->setPlainText(QStringLiteral("  调任华东区  "));
            click(m_w, "btnSave");
            QCOMPARE(scalar("select u_note from jxc_user where u_sn='200001'"), QStringLiteral("调任华东区"));

            onNextModal([](QWidget *dlg) {
                QCOMPARE(dlg->findChild<QDateEdit *>("tdate")->date(), QDate(2024, 4, 3));
                QString refusal;
                // Nested on purpose: the refusal box opens on top of the dialog, so its answer is
                // queued before btnOK is clicked with empty content. The dialog must survive the
                // refusal and accept the second attempt.
                answerNextBox(&refusal);
                click(dlg, "btnOK");
                QCOMPARE(refusal, QStringLiteral("日志内容必须填写！"));
                QVERIFY(dlg->isVisible());
                dlg->findChild<QPlainTextEdit *>("tnote")->setPlainText(QStringLiteral("拜访顺达车行"));
                click(dlg, "btnOK");
            });
            click(m_w, "btnAdd");
            QCOMPARE(m_w->logGrid()->rowCount(), 1);
            QCOMPARE(scalar("select rz_rq||'|'||rz_note||'|'||u_sn from jxc_ywyrz"), QStringLiteral("2024-04-03|拜访顺达车行|200001"));

            onNextModal([](QWidget *dlg) {
                QCOMPARE(dlg->findChild<QPlainTextEdit *>("tnote")->toPlainText(), QStringLiteral("拜访顺达车行"));
                dlg->findChild<QPlainTextEdit *>("tnote")->setPlainText(QStringLiteral("回访"));
                click(dlg, "btnOK");
            });
            click(m_w, "btnModi");
            QCOMPARE(scalar("select rz_note from jxc_ywyrz"), QStringLiteral("回访"));

            QString question;
            // Answering No first proves that the row stays; only the later Yes may remove it.
            answerNextBox(&question, QMessageBox::No);
            click(m_w, "btnDel");
            QCOMPARE(question, QStringLiteral("您确定要删除该日志信息吗！"));
            QCOMPARE(m_w->logGrid()->rowCount(), 1);
            answerNextBox(&question, QMessageBox::Yes);
            click(m_w, "btnDel");
            QCOMPARE(m_w->logGrid()->rowCount(), 0);
        }));
    }
};

// The moc include after this is needed because the Q_OBJECT class is defined in a source file, and
// it must come after the class.
QILAN_TEST_MAIN(TestYwygl)
#include "tst_ywygl.moc"
#include "core/datamodule.h"
