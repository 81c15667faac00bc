/*
 * Checks deleting, returning and viewing documents from the customer accounts window, from the
 * click through the dialogs down to the database rows. Each test opens the sales fixture, seeds it
 * and freezes the clock at 20 March 2024, then works inside whileOpen, which takes one callback to
 * open the window and one to act on it. Modal dialogs block the click that raises them, so their
 * answers are registered before that click, and what they showed is copied into locals and
 * compared afterwards. Results are checked twice: in the list the user sees and by SQL on the
 * tables behind it.
 */
#include "../customerworld.h"
#include "testmain.h"

#include "accounts/customerdocumentdeletion.h"
#include "accounts/ui/forms.h"
#include "accounts/ui/wlzwkh.h"
#include "masterdata/ui/forms.h"
#include "modal.h"
#include "openwindow.h"
#include "accounts/ui/wlzwkh_stats.h"
#include "accounts/ui/emptylist.h"
#include "ui/printfake.h"
#include "ui/grid.h"
#include "ui/tips.h"
#include "purchasing/ui/forms.h"
#include "sales/ui/forms.h"
#include "sales/ui/xsth.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace customerworld;

class TestWlzwKhDele : public SalesFixture {
    Q_OBJECT

    // What the last deletion dialog showed: "应收/实收/note".
    QString m_shown;

    // Deletes the current row through the dialog with a reason; its title.
    QString deleteCurrent(TF_WlzwKh *w, const QString &reason)
    {
        // QCOMPARE returns void and cannot be used in a function with a result, so findings are
        // handed back as the returned text and through m_shown.
        QString title;
        // Stays -1 if no dialog appears, which then shows up in the returned message.
        int held = -1;
        // Read before the click, because the row has left the list by the time the limit is looked
        // up.
        const QString number = w->cxGrid11->value(QStringLiteral("djh")).toString();
        onNextModal([&](QWidget *d) {
            title = d->findChild<QLabel *>("lTitle")->text();
            auto *note = d->findChild<QLabel *>("lnote");
            // The note counts only if it would be visible within the dialog. A voucher without
            // amounts gives two empty parts, as in "//￥30.00已核销到…", and a document without a note
            // ends in a slash.
            m_shown = d->findChild<QLabel *>("lyfje")->text() + '/' + d->findChild<QLabel *>("lsfje")->text() + '/'
                      + (note->isVisibleTo(d) ? note->text() : QString());
            // The box takes as much reason as the kind's log row has room for.
            auto *box = d->findChild<QPlainTextEdit *>("tnote");
            // Deliberately more text than fits: the box has to cut it, and the length left is
            // compared with reasonLimit() below. The filler must stay longer than the limits
            // tested, or nothing would be cut.
            box->setPlainText(QString(250, QChar(u'错')));
            held = int(box->toPlainText().size());
            // Pictures are saved only when QILAN_SHOTS names a folder; ordinary runs write no
            // files.
            if (qEnvironmentVariableIsSet("QILAN_SHOTS"))
                d->grab().save(qEnvironmentVariable("QILAN_SHOTS") + "/wlzwkh_dele_" + title.mid(4, 2) + ".png");
            // Replaces the filler with the real reason, since F5 confirms the deletion with
            // whatever the box holds and the log row is checked against it.
            d->findChild<QPlainTextEdit *>("tnote")->setPlainText(reason);
            QTest::keyClick(d, Qt::Key_F5);
        });
        QTest::mouseClick(w->btn_Dele, Qt::LeftButton);
        // A wrong length is returned in place of the title, so the caller's comparison of titles
        // fails and prints the number of characters held.
        if (held != CustomerDocumentDeletion::reasonLimit(number))
            return QStringLiteral("the reason box held %1 characters").arg(held);
        return title;
    }

    // A sale of 6 × 10 with 54 received and 6 written off, dated today.
    QString postDiscountedSale()
    {
        // The goods come to 60; 54 is received and the remaining 6 goes under "yh". Returning the
        // sale whole must therefore give 54 back, not 60.
        auto s = sale({saleLine("10000001", "10", "6")}, "54", QStringLiteral("yh"));
        s.number = QStringLiteral("XS240320010001");
        s.date = QDate(2024, 3, 20);
        const auto res = Sales::postSale(s, programPostingContext());
        // On failure the error text takes the place of the number, and the caller then stops at
        // locate(), which finds no such document.
        return res.ok ? res.number : res.error;
    }

private slots:
    void initTestCase()
    {
        MasterdataUi::registerForms();
        PurchasingUi::registerForms();
        SalesUi::registerForms();
        AccountsUi::registerForms();
    }
    void init()
    {
        openSales();
        customerworld::seed();
        Clock::freezeAt(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
    }
    void cleanup()
    {
        closeSales();
    }

    // "删除单据" on a sale: a sale a voucher pays is refused; another one
    // asks for the reason, is deleted and leaves the list.
    void deleteASaleFromTheWindow()
    {
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr); }, [&](TF_WlzwKh *w) {
            QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), customerworld::PartPaid));
            QString refused;
            ModalSteps refusal;
            // Both the answer and start() have to come before the click, which does not return
            // until the message box is closed.
            refusal.answer(QMessageBox::Ok, &refused);
            refusal.start();
            QTest::mouseClick(w->btn_Dele, Qt::LeftButton);
            QCOMPARE(refused, CustomerDocumentDeletion::PaidByVoucherMessage);
            // The refusal must leave the sale's row in the table, not merely show the message.
            QCOMPARE(scalar("select count(*) from jxc_lsxsd where gl_djh=?", {customerworld::PartPaid}), QStringLiteral("1"));

            QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), MemberOnly));
            const int rows = w->cxGrid11->rowCount();
            QString title, note, customer, empty;
            ModalSteps steps;
            // Three steps in order: the dialog is confirmed with no reason, the message asking for
            // one is answered, and the dialog is then met again and confirmed with a reason. The
            // title and customer are read on the first pass.
            steps.then("TF_Wlzwkh_Dele", [&](QWidget *d) {
                     title = d->findChild<QLabel *>("lTitle")->text() + d->findChild<QLabel *>("ldjh")->text();
                     note = d->findChild<QLabel *>("lsm")->text();
                     customer = d->findChild<QLabel *>("lghs")->text();
                     if (qEnvironmentVariableIsSet("QILAN_SHOTS"))
                         d->grab().save(qEnvironmentVariable("QILAN_SHOTS") + "/wlzwkh_dele.png");
                     QTest::keyClick(d, Qt::Key_F5);
                 })
                .answer(QMessageBox::Ok, &empty)
                .then("TF_Wlzwkh_Dele", [&](QWidget *d) {
                    d->findChild<QPlainTextEdit *>("tnote")->setPlainText(QStringLiteral("客户取消"));
                    QTest::keyClick(d, Qt::Key_F5);
                });
            steps.start();
            QTest::mouseClick(w->btn_Dele, Qt::LeftButton);
            QCOMPARE(title, QStringLiteral("即将删除零售销售单：") + MemberOnly);
            QCOMPARE(note, QStringLiteral("(说明：删除该单后，库存将增加，原销售业务将撤销！)"));
            QVERIFY(!customer.isEmpty());
            QCOMPARE(empty, CustomerDocumentDeletion::ReasonRequiredMessage);
            QCOMPARE(scalar("select count(*) from jxc_lsxsd where gl_djh=?", {MemberOnly}), QStringLiteral("0"));
            // The newest log row by id belongs to this deletion; it has to be the document's
            // prefix followed directly by the typed reason.
            QCOMPARE(scalar("select log_note from jxc_log order by id desc limit 1"),
                     CustomerDocumentDeletion::logPrefix(MemberOnly) + QStringLiteral("客户取消"));
            // The list must have been read again after the deletion: one row fewer, and the number
            // can no longer be located.
            QCOMPARE(w->cxGrid11->rowCount(), rows - 1);
            QVERIFY(!w->cxGrid11->locate(QStringLiteral("djh"), MemberOnly));
            QCOMPARE(TF_Tips::shown()->text(), QStringLiteral("信息删除成功！"));
            w->close();
        }));
    }

    // A sale the member's card paid in part: the list and the deletion
    // dialog state the money as 实收 and the card's part beside it.
    void cardPartStandsApart()
    {
        // Gives the card exactly what the sale lacks: 75 due less 25 in money leaves 50 to be
        // taken from the card, and nothing stays owed.
        dm().execSql("update jxc_hyxx set hy_zhje=50 where hy_sn='200003'");
        auto s = sale({saleLine("10000001", "75", "1")}, "25", QString(), QStringLiteral("200003"));
        s.date = QDate(2024, 3, 20);
        const auto posted = Sales::postSale(s, programPostingContext());
        QVERIFY2(posted.ok, qPrintable(posted.error));
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr); }, [&](TF_WlzwKh *w) {
            QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), posted.number));
            // Going through Money removes differences in how the grid holds the numbers, so
            // "75/25/50/0" compares as due, received, card part and still open.
            const auto figure = [w](const char *f) { return Money::fromVariant(w->cxGrid11->value(QLatin1String(f))).toString(); };
            QCOMPARE(figure("yfje") + '/' + figure("sfje") + '/' + figure("czkje") + '/' + figure("wfje"),
                     QStringLiteral("75/25/50/0"));
            QString card;
            onNextModal([&](QWidget *d) {
                m_shown = d->findChild<QLabel *>("lyfje")->text() + '/' + d->findChild<QLabel *>("lsfje")->text();
                auto *lczk = d->findChild<QLabel *>("lczk");
                card = lczk->isVisibleTo(d) ? lczk->text() : QStringLiteral("hidden");
                if (qEnvironmentVariableIsSet("QILAN_SHOTS"))
                    d->grab().save(qEnvironmentVariable("QILAN_SHOTS") + "/wlzwkh_dele_card.png");
                // Closes without confirming, so the sale stays and only the figures shown are
                // examined.
                d->close();
            });
            QTest::mouseClick(w->btn_Dele, Qt::LeftButton);
            QCOMPARE(m_shown, QStringLiteral("￥75.00/￥25.00"));
            QCOMPARE(card, QStringLiteral("￥50.00"));
            // A document without a card part shows none.
            QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), MemberOnly));
            // Reuses the variable, which still holds ￥50.00 from the first dialog; the check below
            // passes only if this second dialog really opened and hid the label.
            onNextModal([&](QWidget *d) {
                card = d->findChild<QLabel *>("lczk")->isVisibleTo(d) ? QStringLiteral("shown") : QStringLiteral("hidden");
                d->close();
            });
            QTest::mouseClick(w->btn_Dele, Qt::LeftButton);
            QCOMPARE(card, QStringLiteral("hidden"));
            w->close();
        }));
    }

    // A return and a voucher are deleted without any refusal, each with its
    // own title; the return's goods leave the warehouse again.
    void deleteAReturnAndAVoucher()
    {
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr); }, [&](TF_WlzwKh *w) {
            const int rows = w->cxGrid11->rowCount();
            // The stock before the deletion. The return had brought 5 pieces in, so deleting it
            // must leave exactly 5 fewer.
            const QString stock = scalar("select kc_sl from jxc_kcsp where g_sn='10000001' and ck_sn='100001'");
            QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), customerworld::Return));
            QCOMPARE(deleteCurrent(w, QStringLiteral("退错了")), QStringLiteral("即将删除销售退货单："));
            QVERIFY2(m_shown.contains(QChar(0xffe5)) && m_shown.endsWith('/'), qPrintable(m_shown)); // amounts, no note
            QCOMPARE(scalar("select count(*) from jxc_xsthd where gl_djh=?", {customerworld::Return}), QStringLiteral("0"));
            // Compared as Money and not as text, so a different number of decimals in the
            // database's answer does not matter.
            QCOMPARE(Money::fromString(scalar("select kc_sl from jxc_kcsp where g_sn='10000001' and ck_sn='100001'")),
                     Money::fromString(stock) - Money::fromInt(5));
            QCOMPARE(scalar("select log_note from jxc_log order by id desc limit 1"),
                     CustomerDocumentDeletion::logPrefix(customerworld::Return) + QStringLiteral("退错了"));

            QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), ForSale));
            QCOMPARE(deleteCurrent(w, QStringLiteral("收错了")), QStringLiteral("即将删除销售收款单："));
            // Spread in full over the sale: no amounts, the note of where it went,
            // as the list shows it.
            QCOMPARE(m_shown, QStringLiteral("//￥30.00已核销到") + customerworld::PartPaid);
            // The voucher has a row in each of two tables, and both must go; one left behind would
            // keep the payment half recorded.
            QCOMPARE(scalar("select count(*) from jxc_khfk where kf_sn=?", {ForSale}), QStringLiteral("0"));
            QCOMPARE(scalar("select count(*) from jxc_xjyh where gl_djh=?", {ForSale}), QStringLiteral("0"));
            // Two rows fewer in all: the return deleted first and now the voucher.
            QCOMPARE(w->cxGrid11->rowCount(), rows - 2);
            QCOMPARE(TF_Tips::shown()->text(), QStringLiteral("信息删除成功！"));
            w->close();
        }));
    }

    // "整单退货": a voucher and a sale returned whole already are refused; a
    // discounted sale opens the return window with its lines, the discount
    // line included, and the refund due is what the customer paid.
    void returnASaleWhole()
    {
        // Posted before the window opens, so that the first list already contains it.
        const QString saleNo = postDiscountedSale();
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr); }, [&](TF_WlzwKh *w) {
            const QList<std::pair<QString, QString>> refused{
                {customerworld::OpenVoucher, QStringLiteral("单据") + customerworld::OpenVoucher + QStringLiteral("不能退货，只有“XS”开头的单据才能退货！")},
                {customerworld::Discounted, Sales::ReturnedWholeMessage}};
            // Each refusal is one message box, so its answer is registered anew before every
            // click.
            for (const auto &[number, message] : refused) {
                QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), number));
                QString said;
                answerNextBox(&said);
                QTest::mouseClick(w->btn_Zdth, Qt::LeftButton);
                QCOMPARE(said, message);
            }

            QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), saleNo));
            // Values that cannot pass the checks below, so a return window that never opens is
            // noticed.
            int lines = -1;
            Money due;
            QString returnNo, whole, asked;
            ModalSteps steps;
            // Everything is copied out while the return window exists. Closing it raises the
            // question about saving, which the next step answers with No.
            steps.then("TF_Xsth", [&](QWidget *d) {
                     auto *ret = qobject_cast<TF_Xsth *>(d);
                     lines = ret->lineGrid->rowCount();
                     due = ret->payable();
                     returnNo = ret->number();
                     whole = ret->wholeSaleNo();
                     if (qEnvironmentVariableIsSet("QILAN_SHOTS"))
                         d->grab().save(qEnvironmentVariable("QILAN_SHOTS") + "/wlzwkh_zdth.png");
                     d->close();
                 })
                .answer(QMessageBox::No, &asked);
            steps.start();
            QTest::mouseClick(w->btn_Zdth, Qt::LeftButton);
            // One goods line and one discount line; the refund is 60 − 6 = 54.
            QCOMPARE(lines, 2);
            QCOMPARE(due, Money::fromInt(54));
            QCOMPARE(whole, saleNo);
            QVERIFY(returnNo.startsWith(QStringLiteral("XT240320")));
            QCOMPARE(asked, QStringLiteral("当前单据还未保存，是否保存？"));
            // Closed without saving: the copied lines go, the sale stays open to return.
            QCOMPARE(scalar("select count(*) from jxc_xsthsp where gl_djh=?", {returnNo}), QStringLiteral("0"));
            QCOMPARE(scalar("select ls_th from jxc_lsxsd where gl_djh=?", {saleNo}), QStringLiteral("0"));
            w->close();
        }));
    }

    // Opened from the return window ("客户往来帐务"), the sale goes under that
    // window's number and the accounts window closes; a second sale is
    // refused while it holds those lines.
    void returnWholeIntoTheOpenReturnWindow()
    {
        const QString saleNo = postDiscountedSale();
        QVERIFY(whileOpen<TF_Xsth>([] { TF_Xsth::open(nullptr); }, [&](TF_Xsth *ret) {
            // Noted before the sale is brought in, to prove later that the window kept its own
            // number and did not take a new one.
            const QString returnNo = ret->number();
            QVERIFY(!returnNo.isEmpty());
            // Picks the menu entry by position, so the accounts entry has to stay second in that
            // menu.
            const auto openAccounts = [ret] { ret->btnDetail->menu()->actions().at(1)->trigger(); };
            // Every customer's documents of the month.
            const auto allCustomers = [](TF_WlzwKh *w) {
                w->tKhName1->clear();
                w->btnSearch1Click();
            };

            QVERIFY(whileOpen<TF_WlzwKh>(openAccounts, [&](TF_WlzwKh *w) {
                allCustomers(w);
                QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), saleNo));
                QTest::mouseClick(w->btn_Zdth, Qt::LeftButton);
                // The accounts window closes itself once the sale is handed over; no close() is
                // called here, unlike in the refused case below.
                QVERIFY(!w->isVisible());
            }));
            QCOMPARE(ret->number(), returnNo);
            QCOMPARE(ret->lineGrid->rowCount(), 2);
            QCOMPARE(ret->payable(), Money::fromInt(54));
            QCOMPARE(ret->wholeSaleNo(), saleNo);

            QVERIFY(whileOpen<TF_WlzwKh>(openAccounts, [&](TF_WlzwKh *w) {
                allCustomers(w);
                QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), MemberOnly));
                QString said;
                answerNextBox(&said);
                QTest::mouseClick(w->btn_Zdth, Qt::LeftButton);
                QCOMPARE(said, Sales::SaveReturnFirstMessage);
                // A refused sale must leave the accounts window open for another choice, so this
                // time the test closes it.
                QVERIFY(w->isVisible());
                w->close();
            }));
            // Still the two lines of the first sale: the refusal added and replaced nothing.
            QCOMPARE(ret->lineGrid->rowCount(), 2);
            // The return is unsaved, so closing asks a question; the answer has to be waiting
            // before close() is called.
            answerNextBox(nullptr, QMessageBox::No);
            ret->close();
        }));
    }

    // "查看单据" on the receipts and events tabs, by button, menu and double
    // click, previews the row's own document; an empty list previews nothing.
    void viewFromReceiptsAndEvents()
    {
        // Declared before the guard and so destroyed after it: the recorder outlives the guard
        // that was given its address.
        RecordingPrintService print;
        PrintServiceGuard guard(&print);
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr); }, [&](TF_WlzwKh *w) {
            // Each entry holds the tab, its page, the button's object name and the full menu
            // caption. The captions differ in their shortcut letter, so they have to match
            // exactly.
            const QList<std::tuple<TF_WlzwKh::Tab, CustomerStatsPage *, QString, QString>> tabs{
                {TF_WlzwKh::ReceiptsTab, w->receiptsPage, QStringLiteral("btn_ChaKan5"), QStringLiteral("查看单据(&Z)")},
                {TF_WlzwKh::EventsTab, w->eventsPage, QStringLiteral("btn_ChaKan7"), QStringLiteral("查看单据(&Y)")}};
            for (const auto &[tab, page, button, caption] : tabs) {
                print.clear();
                w->setTab(tab);
                // Run explicitly after switching the tab, so that the list holds the period's
                // documents before a row is looked up.
                page->search();
                QVERIFY(page->grid->locate(QStringLiteral("djh"), ForSale));
                QTest::mouseClick(page->findChild<QPushButton *>(button), Qt::LeftButton);
                QAction *menuView = nullptr;
                // Leaves menuView null if no caption matches; the check after the loop then stops
                // and names the missing caption.
                for (QAction *a : page->grid->menu()->actions())
                    if (a->text() == caption)
                        menuView = a;
                QVERIFY2(menuView, qPrintable(caption));
                menuView->trigger();
                if (tab == TF_WlzwKh::EventsTab) {
                    QVERIFY(page->grid->locate(QStringLiteral("djh"), customerworld::Return));
                    // The signal is emitted by hand, which tests the page's reaction to a double
                    // click without needing the row's place on the screen.
                    emit page->grid->rowDoubleClicked(0);
                }
                // The button and the menu give one job each; on the events tab the double click
                // adds a third, which must show the return and not the voucher.
                QCOMPARE(print.jobs.size(), tab == TF_WlzwKh::EventsTab ? 3 : 2);
                for (int i = 0; i < 2; ++i) {
                    QCOMPARE(print.jobs.at(i).report.name(), QStringLiteral("khsk"));
                    QVERIFY(print.jobs.at(i).report.html().contains(ForSale));
                }
                if (tab == TF_WlzwKh::EventsTab)
                    QVERIFY(print.jobs.at(2).report.html().contains(customerworld::Return));

                // Emptied again so that the count of 0 below speaks for the empty list alone.
                print.clear();
                page->tKhName->setText(QStringLiteral("没有这个客户"));
                page->search();
                QCOMPARE(page->grid->rowCount(), 0);
                QPushButton *view = page->findChild<QPushButton *>(button);
                // The click blocks while the message is up, so it is passed in as a callback and
                // the box's text comes back as the result.
                QCOMPARE(boxTextDuring([view] { view->click(); }), EmptyListMessage);
                QCOMPARE(print.jobs.size(), 0);
            }
            w->close();
        }));
    }
};

QILAN_TEST_MAIN(TestWlzwKhDele)
#include "tst_wlzwkh_dele.moc"
