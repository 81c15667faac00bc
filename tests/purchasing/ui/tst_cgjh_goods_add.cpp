/*
 * Adds new goods through the quick dialog and checks what is stored and which window follows. The
 * dialog is opened by F9 in a receipt, or directly with a follow-up that receives the new code and
 * the opening stock. The windows open one after another inside a single blocking call, so
 * ModalSteps is loaded and started first, and its steps copy what they see into locals that are
 * checked after the call returns. Each test works in a goods class that init() creates, and fill()
 * enters the goods the same way every time.
 */
#include "purchaseworld.h"
#include "core/session.h"
#include "core/settings.h"
#include "testmain.h"
#include "modal.h"

#include "masterdata/goodsclass.h"
#include "masterdata/ui/goodsclasstree.h"
#include "platform/clock.h"
#include "openwindow.h"
#include "ui/grid.h"
#include "purchasing/ui/cgjh.h"
#include "masterdata/ui/cgjh_goods_add.h"
#include "purchasing/receiptdraft.h"
#include "purchasing/ui/cgjh_sele.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace purchasefixture;

// m_class is the number of the class made in init(), and the codes given to new goods begin with
// it.
class TestCgjhGoodsAdd : public Fixture {
    Q_OBJECT
    int m_class = 0;

    // Fills the dialog with one goods of the test class (no save).
    void fill(TF_Cgjh_Goods_Add *dlg, const QString &name, const char *price, const char *opening)
    {
        // The class is marked in the tree first, since chooseClass() takes no argument and has to
        // work from that selection.
        dlg->classTree->select(m_class);
        dlg->chooseClass();
        dlg->g_name->setText(name);
        dlg->ComDw->setCurrentIndex(dlg->ComDw->findText(QStringLiteral("件")));
        dlg->g_jj->setText(QString::fromLatin1(price));
        dlg->g_kc->setText(QString::fromLatin1(opening));
        // Looked up by the warehouse number behind the entry, not by its shown name. The tests
        // read stock for this same 100002.
        dlg->comCk->setCurrentIndex(dlg->comCk->findData(QStringLiteral("100002")));
    }

private slots:
    void init()
    {
        open();
        Clock::freezeAt(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        // fill() enters no goods code, so the dialog has to supply one.
        editSettings().params.autoGoodsCode = true;
        editSettings().params.purchasePriceMode = "2";
        editSettings().params.autoPrintDoc = false;
        const GoodsClass::Outcome c = GoodsClass::create(1, QStringLiteral("点火系统"));
        QVERIFY(c.ok);
        m_class = c.cid;
    }
    void cleanup() { close(); }

    // F9 in the receipt: the new goods with an opening stock of 5 in the
    // chosen warehouse, then its line under the receipt's number; posting the
    // receipt adds the line's own quantity on top.
    void newGoodsFromReceiptBecomesItsLine()
    {
        QVERIFY(whileOpen<TF_Cgjh>([&](TF_Cgjh *form) {
            // The receipt gets the same warehouse as the opening stock, so both quantities meet in
            // one stock row.
            form->comCk->setCurrentIndex(form->comCk->findData(QStringLiteral("100002")));
            QString code;
            QString stockBeforeLine;
            ModalSteps m;
            m.then("TF_Cgjh_Goods_Add", [&](QWidget *w) {
                auto *dlg = qobject_cast<TF_Cgjh_Goods_Add *>(w);
                fill(dlg, QStringLiteral("火花塞"), "12", "5");
                // Read while the dialog is open; the next step needs the code to look up the
                // stock.
                code = dlg->g_sn->text();
                dlg->btnSave->click();
            });
            m.then("TF_Cgjh_Sele", [&](QWidget *w) {
                auto *sele = qobject_cast<TF_Cgjh_Sele *>(w);
                // Taken between the two dialogs, so it shows the opening stock alone, before the
                // receipt's line exists.
                stockBeforeLine = scalar("select kc_sl from jxc_kcsp where g_sn=? and ck_sn='100002'", {code});
                sele->setQuantity(Money::fromInt(3));
                sele->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
            });
            m.start();
            // Returns after the add dialog and the quantity dialog have both been dealt with.
            QTest::keyClick(form, Qt::Key_F9);

            QCOMPARE(m.seen, (QStringList{"TF_Cgjh_Goods_Add", "TF_Cgjh_Sele"}));
            // Eight characters, the first of them the number of the class.
            QVERIFY(code.size() == 8 && code.startsWith(QString::number(m_class)));
            QCOMPARE(stockBeforeLine, QString("5"));
            // The price typed in the add dialog becomes the line's price: 3 at 12 make 36.
            QCOMPARE(row("select j_sn,g_sn,jh_dj,jh_sl,jh_zje from jxc_jhsp"),
                     QString("%1/%2/12/3/36").arg(form->number(), code));
            QCOMPARE(form->lineGrid->rowCount(), 1);
            QCOMPARE(form->yfje->text(), QString("￥36.00"));
            // The quick dialog keeps no list of saved goods.
            QCOMPARE(scalar("select count(*) from jxc_goodstmp"), QString("0"));
            // The opening stock is also entered in the month's figures, the month coming from the
            // frozen clock: 5 at 12 make 60. The unposted line of 3 is not in them.
            QCOMPARE(row("select js_sl,js_cgsl,js_cgje from jxc_kcjs where js_rq='2024-03' and ck_sn='100002'"),
                     QString("5/5/60"));

            // Paid in full, so no settlement dialog comes up and the confirmation is the one
            // window to answer.
            form->tsfje->setValue(36);
            ModalSteps post;
            post.answer(QMessageBox::Yes).start();
            QVERIFY(form->save());
            QCOMPARE(post.seen.size(), 1);
            // Opening 5 plus 3 received make 8; both came in at 12, so the cost stays 12.
            QCOMPARE(row("select kc_sl,kc_cbj from jxc_kcsp where g_sn=? and ck_sn='100002'", {code}), QString("8/12"));
        }));
    }

    // What follows a save is the opener's: a staged picker line when the
    // goods picker asks for one, nothing when no follow-up is given; the
    // commission kind is kept with an amount of 0 and the opening stock is
    // handed on as typed.
    void openerDecidesWhatFollows_data()
    {
        QTest::addColumn<bool>("followUp");
        QTest::addColumn<QStringList>("windows");
        QTest::addColumn<QString>("staged");
        // The last column is the number of staged lines expected for the operator.
        QTest::newRow("goods picker") << true << QStringList{"TF_Cgjh_Goods_Add", "TF_Cgjh_Sele"} << "1";
        QTest::newRow("no follow-up") << false << QStringList{"TF_Cgjh_Goods_Add"} << "0";
    }
    void openerDecidesWhatFollows()
    {
        QFETCH(bool, followUp);
        QFETCH(QStringList, windows);
        QFETCH(QString, staged);
        QString handedCode, handedStock;
        // Stays empty in the second case, which is how an opener asks for nothing to follow.
        TF_Cgjh_Goods_Add::FollowUp follow;
        if (followUp)
            follow = [&](QWidget *over, const QString &code, const QString &stock) {
                handedCode = code;
                handedStock = stock;
                // The quantity dialog hands price and quantity to this function, which stages the
                // line and passes back the error text from staging.
                TF_Cgjh_Sele::open(over, PurchaseLines::receiptLine(code, {}, Money()), [code](const Money &p, const Money &q) {
                    return Purchasing::stageLine(code, p, q, session().operatorName).error;
                });
            };
        bool amountLocked = false;
        ModalSteps m;
        m.then("TF_Cgjh_Goods_Add", [&](QWidget *w) {
            auto *dlg = qobject_cast<TF_Cgjh_Goods_Add *>(w);
            // The blanks around the 2 are deliberate: the goods row and the follow-up must both
            // get a plain "2".
            fill(dlg, QStringLiteral("高压线"), "4", " 2 ");
            dlg->comTcbl->setCurrentIndex(2); // "按比例提成"
            // Noted while the dialog is open: choosing this kind locks the amount field and sets
            // it to 0.
            amountLocked = !dlg->tTcbl->isEnabled() && dlg->tTcbl->text() == QLatin1String("0");
            dlg->btnSave->click();
        });
        if (followUp)
            m.then("TF_Cgjh_Sele", [](QWidget *w) {
                auto *sele = qobject_cast<TF_Cgjh_Sele *>(w);
                sele->setQuantity(Money::fromInt(1));
                sele->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
            });
        m.start();
        // True means the goods were saved, with or without a follow-up.
        QVERIFY(TF_Cgjh_Goods_Add::open(nullptr, follow));

        QCOMPARE(m.seen, windows);
        QVERIFY(amountLocked);
        // Commission kind 2, amount 0 and opening stock 2, as left in the dialog.
        QCOMPARE(row("select g_tclb,g_tc,g_kc from jxc_goods where g_name='高压线'"), QString("2/0/2"));
        if (followUp) {
            QCOMPARE(handedCode, scalar("select g_sn from jxc_goods where g_name='高压线'"));
            QCOMPARE(handedStock, QString("2"));
        }
        QCOMPARE(scalar("select count(*) from jxc_tempspxf where a_name='admin'"), staged);
    }

    // A refused save keeps the dialog and what was typed, writes nothing and
    // opens no line dialog.
    void refusedSaveKeepsDialog()
    {
        bool followed = false;
        const auto follow = [&](QWidget *, const QString &, const QString &) { followed = true; };
        // The whole table is kept for comparison, so a changed row would show as well as an added
        // one.
        const QStringList goodsBefore = dump(QStringLiteral("jxc_goods"));
        bool stillOpen = false;
        QString keptName;
        ModalSteps m;
        m.then("TF_Cgjh_Goods_Add", [&](QWidget *w) {
            auto *dlg = qobject_cast<TF_Cgjh_Goods_Add *>(w);
            fill(dlg, QStringLiteral("机油滤芯"), "8", "1");
            // Blocks until the message box is answered by the step added below. That works because
            // ModalSteps sets its next poll before it runs a step.
            dlg->btnSave->click();
            // Back from the message: still here, with what was typed.
            stillOpen = dlg->isVisible();
            keptName = dlg->g_name->text();
            // Nothing was saved, so the dialog has to be closed here for open() to return, and it
            // then returns false.
            dlg->close();
        });
        m.answer();
        m.start();
        QVERIFY(!TF_Cgjh_Goods_Add::open(nullptr, follow));

        // The dialog is noted before the message, because its step was already running when the
        // message came up.
        QCOMPARE(m.seen, (QStringList{"TF_Cgjh_Goods_Add", "商品名称已经存在，请重新输入！"}));
        QVERIFY(stillOpen);
        QVERIFY(!followed);
        QCOMPARE(keptName, QString("机油滤芯"));
        QCOMPARE(dump(QStringLiteral("jxc_goods")), goodsBefore);
        // Neither the opening stock of 1 nor a receipt line may be left from the refused goods.
        QCOMPARE(scalar("select count(*) from jxc_kcsp"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_jhsp"), QString("0"));
    }
};

QILAN_TEST_MAIN(TestCgjhGoodsAdd)
#include "tst_cgjh_goods_add.moc"
