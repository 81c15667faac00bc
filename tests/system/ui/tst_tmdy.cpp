/*
 * Exercises the barcode print list and its layout window from typed input to database rows and
 * printed HTML. Input goes in through the real controls, and results are read back from the grid,
 * from jxc_tm or jxc_tmdy, or from a recording print service. Message boxes and dialogs are modal
 * and block the click that raises them, so their answers are queued before that click. Every test
 * starts from the same two goods, one with a barcode and one without, and the long-list test adds
 * 300 more.
 */
#include "openwindow.h"
#include "widgethelpers.h"
#include "testmain.h"

#include "core/querymodel.h"
#include "system/labels.h"
#include "system/ui/tmdy.h"
#include "system/ui/tmset.h"
#include "ui/grid.h"
#include "ui/printfake.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

// whileOpenIn is handed m_w, which the lambdas and addCode then use, so addCode may be called only
// while the window is open.
class TestTmdy : public WindowTest {
    Q_OBJECT
    TF_Tmdy *m_w = nullptr;

    // Reads one field from the rows the model holds at that moment, so a model still loading must
    // be completed first. A field that is not in the record gives column -1 and therefore empty
    // strings.
    static QStringList columnOf(const QueryModel &m, const char *field)
    {
        QStringList out;
        const int column = m.record().indexOf(QLatin1String(field));
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.index(r, column).data().toString();
        return out;
    }

    // Types a code and a count, then presses Add. The answer takes effect only when question is
    // given; without it no box is queued for, and a caller expecting one, as for the blank code,
    // must queue it beforehand.
    void addCode(const QString &code, int copies, QMessageBox::StandardButton answer = QMessageBox::Yes,
                 QString *question = nullptr)
    {
        m_w->findChild<QLineEdit *>("tgsn")->setText(code);
        m_w->findChild<QSpinBox *>("tsl")->setValue(copies);
        if (question)
            answerNextBox(question, answer);
        click(m_w, "btnAdd");
    }

private slots:
    void init()
    {
        QVERIFY(openSet());
        auto &d = m_set->dm();
        // The first goods has a barcode and the second an empty one. The drop-down and print tests
        // depend on that difference.
        d.execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_sj,g_jy) values ('20000001','机油滤芯','JYLX','4006381333931',12.5,0)");
        d.execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_sj,g_jy) values ('20000002','雨刮器','YGQ','',30,0)");
    }
    void cleanup() { closeSet(); }

    void listAddModifyDelete()
    {
        QVERIFY(whileOpenIn<TF_Tmdy>(m_w, [&] {
            QCOMPARE(m_w->findChild<QSpinBox *>("tsl")->value(), 1);
            QString message;
            answerNextBox(&message);
            // Two spaces count as no code at all.
            addCode("  ", 1);
            QCOMPARE(message, QStringLiteral("请输入商品编号！"));

            addCode("20000001", 2);
            QCOMPARE(m_w->grid()->rowCount(), 1);
            QVERIFY(m_w->findChild<QLineEdit *>("tgsn")->text().isEmpty());
            QString question;
            // Adding a listed code again asks first. Yes adds to the stored count, 2 + 3 = 5, and
            // No leaves it at 5.
            addCode("20000001", 3, QMessageBox::Yes, &question);
            QCOMPARE(question, QStringLiteral("商品编号已经存在，是否累加条码数量？"));
            QCOMPARE(scalar("select tm_sl from jxc_tm where g_sn='20000001'"), QString("5"));
            addCode("20000001", 4, QMessageBox::No, &question);
            QCOMPARE(scalar("select tm_sl from jxc_tm where g_sn='20000001'"), QString("5"));
            addCode("20000002", 1); // typed by code, no barcode needed
            QCOMPARE(m_w->grid()->rowCount(), 2);

            // Modify and Delete act on the grid's current row, so the row is located before the
            // click.
            m_w->grid()->locate("g_sn", "20000001");
            // Runs inside the click on btnModi below. The refused 0 leaves the dialog open, which
            // is why 7 can be entered in the same dialog and accepted.
            onNextModal([](QWidget *dlg) {
                QCOMPARE(dlg->findChild<QLabel *>("gsn")->text(), QString("20000001"));
                QCOMPARE(dlg->findChild<QSpinBox *>("tsl")->value(), 5);
                dlg->findChild<QSpinBox *>("tsl")->setValue(0);
                QString refusal;
                answerNextBox(&refusal);
                click(dlg, "btnOK");
                QCOMPARE(refusal, QStringLiteral("数量必须大于0！"));
                dlg->findChild<QSpinBox *>("tsl")->setValue(7);
                click(dlg, "btnOK");
            });
            click(m_w, "btnModi");
            QCOMPARE(scalar("select tm_sl from jxc_tm where g_sn='20000001'"), QString("7"));

            m_w->grid()->locate("g_sn", "20000002");
            answerNextBox(&question, QMessageBox::Yes);
            click(m_w, "btnDel");
            QCOMPARE(question, QStringLiteral("您确定要删除选中的商品条码吗？"));
            // The joined codes prove both halves at once: 20000002 is gone and 20000001 is still
            // there.
            QCOMPARE(scalar("select group_concat(g_sn) from jxc_tm"), QString("20000001"));
        }));
    }

    void dropDownPicksAGoodsWithABarcode()
    {
        QVERIFY(whileOpenIn<TF_Tmdy>(m_w, [&] {
            auto *code = m_w->findChild<QLineEdit *>("tgsn");
            // setText sends no key event, so the key release is what makes the window filter. "LX"
            // occurs inside JYLX but not in YGQ, hence one row.
            code->setText("LX");
            QTest::keyRelease(code, Qt::Key_X);
            QVERIFY(m_w->goodsDropDown()->isVisible());
            QCOMPARE(m_w->goodsDropDown()->rowCount(), 1);
            // Emitting the grid's signal takes the place of a mouse double-click on row 0.
            emit m_w->goodsDropDown()->rowDoubleClicked(0);
            QCOMPARE(code->text(), QString("20000001"));
            QVERIFY(!m_w->goodsDropDown()->isVisible());
        }));
    }

    // A long drop-down shows its first screen at once; the rest comes from a
    // worker and the whole list is the statement's, in its order. A code
    // typed before the rest is in finds its goods.
    void longDropDownFirstScreenThenTheRest()
    {
        // Row i = 299 becomes code 30000299, name 批量299 and barcode 6900000000299, with g_jy 0
        // because 299 % 7 is 5. The flag is 1 for 42 of the 300 rows; even without those, 258 and
        // the barcoded goods from init make 259, above the 250 required below.
        m_set->dm().execSql("with recursive n(i) as (select 1 union all select i+1 from n where i<300) "
                            "insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_sj,g_jy) "
                            "select printf('3%07d',i),'批量'||i,'PL',printf('69%011d',i),i,i%7=0 from n");
        // A second, independent run of the same statement serves as the reference for content and
        // order.
        QueryModel whole;
        whole.open(Labels::goodsWithBarcodeSql());
        QVERIFY(whole.rowCount() > 250);
        const QStringList wholeCodes = columnOf(whole, "g_sn");
        QVERIFY(whileOpenIn<TF_Tmdy>(m_w, [&] {
            QilanGrid *drop = m_w->goodsDropDown();
            // The grid shows a proxy, so the loading state has to be asked of the source model
            // beneath it.
            auto *rows = qobject_cast<QueryModel *>(drop->model()->sourceModel());
            QVERIFY(!rows->isComplete());
            QCOMPARE(drop->rowCount(), FirstScreenRows);
            auto *code = m_w->findChild<QLineEdit *>("tgsn");
            code->setText("30000299");
            QTest::keyRelease(code, Qt::Key_9);
            QCOMPARE(drop->rowCount(), 1);
            QCOMPARE(drop->value(QStringLiteral("g_name")).toString(), QStringLiteral("批量299"));
            // The filter must be lifted before the totals are compared, otherwise the grid would
            // still show the single match.
            code->clear();
            QTest::keyRelease(code, Qt::Key_Backspace);
            rows->waitComplete();
            QCOMPARE(columnOf(*rows, "g_sn"), wholeCodes);
            QCOMPARE(drop->rowCount(), whole.rowCount());
            QCOMPARE(drop->footerText(QStringLiteral("g_name")), QString::number(whole.rowCount()));
        }));
    }

    void printsTheListWithItsCopies()
    {
        QVERIFY(whileOpenIn<TF_Tmdy>(m_w, [&] {
            RecordingPrintService fake;
            // Declared after fake, so the guard is destroyed first and never outlives the service
            // it points to.
            PrintServiceGuard guard(&fake);
            QString message;
            answerNextBox(&message);
            click(m_w, "btnPrint");
            QCOMPARE(message, QStringLiteral("条码打印清单中没有要打印的商品！"));
            QVERIFY(fake.jobs.isEmpty());

            addCode("20000001", 2);
            addCode("20000002", 1);
            answerNextBox(&message); // the goods without a barcode is printed in Code 128
            click(m_w, "btnPrint");
            QVERIFY(message.contains("20000002"));
            // One job after two clicks: the click on the empty list produced none.
            QCOMPARE(fake.jobs.size(), 1);
            QCOMPARE(fake.jobs[0].action, QString("print"));
            const QString html = fake.jobs[0].report.html();
            // One image per copy, 2 + 1 = 3, while the name of the first goods appears twice, once
            // for each of its copies.
            QCOMPARE(html.count("data:image/png"), 3);
            QCOMPARE(html.count(QStringLiteral("机油滤芯")), 2);
        }));
    }

    void layoutWindow()
    {
        // With no stored layout the window has to fall back on its defaults, width 100 and EAN13.
        // The later count of 1 shows that applying creates the row.
        m_set->dm().execSql("delete from jxc_tmdy");
        QVERIFY(whileOpen<TF_Tmset>([&](TF_Tmset *s) {
            QCOMPARE(s->findChild<QSpinBox *>("pwidth")->value(), 100);
            QCOMPARE(s->findChild<QComboBox *>("comCode")->currentText(), QString("bcCodeEAN13"));
            s->findChild<QSpinBox *>("pnum")->setValue(3);
            // The apostrophe would end a carelessly quoted SQL literal; it must arrive in the
            // table unchanged.
            s->findChild<QPlainTextEdit *>("title")->setPlainText(QStringLiteral("麒澜'汽配"));
            s->findChild<QCheckBox *>("chkFoot")->setChecked(false);
            s->findChild<QComboBox *>("comFoot")->setCurrentIndex(2);
            click(s, "btnApply3");
            QCOMPARE(scalar("select count(*) from jxc_tmdy"), QString("1"));
            // In SQL, || yields null if any part is null, so the match also proves that all four
            // columns were filled.
            QCOMPARE(scalar("select tm_num||'|'||tm_title||'|'||tm_footdisp||'|'||tm_footalign from jxc_tmdy"),
                     QStringLiteral("3|麒澜'汽配|0|2"));

            // Defaults reach the controls only; what is stored stays until saved.
            click(s, "btnDefault");
            QCOMPARE(s->findChild<QSpinBox *>("pnum")->value(), 1);
            QVERIFY(s->findChild<QCheckBox *>("chkFoot")->isChecked());
            s->close();
        }));
        // The window was closed showing 1, yet the table keeps the applied 3, and a newly opened
        // window reads 3 again.
        QCOMPARE(scalar("select tm_num from jxc_tmdy"), QString("3"));
        QVERIFY(whileOpen<TF_Tmset>([](TF_Tmset *s) { QCOMPARE(s->findChild<QSpinBox *>("pnum")->value(), 3); }));
    }
};

QILAN_TEST_MAIN(TestTmdy)
#include "tst_tmdy.moc"
#include "core/datamodule.h"
