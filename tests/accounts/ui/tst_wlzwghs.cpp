/*
 * Drives the supplier accounts window and its dialogs as a user would, with typed keys, menu
 * actions and button clicks, then checks the grids, the captured print jobs and the database rows.
 * Most tests hand a body to a helper that opens the window modally and runs the body while it is
 * up. Dialogs raised by a click block that click, so their handlers have to be queued first and
 * pass what they saw out through captured variables. The expected counts and amounts rest on the
 * small set of documents opened before each test.
 */
#include "accountswindowtest.h"
#include "core/settings.h"
#include "testmain.h"

#include "accounts/supplierstatistics.h"
#include "accounts/ui/emptylist.h"
#include "accounts/ui/supplierpickpanel.h"
#include "accounts/ui/wlzwghs.h"
#include "accounts/ui/wlzwghs_fukuan.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/printfake.h"
#include "ui/tips.h"
#include "purchasing/ui/cgth.h"
#include "platform/workbook.h"
#include "masterdata/ui/forms.h"
#include "modal.h"
#include "openwindow.h"
#include "purchasing/ui/cgjh.h"
#include "purchasing/ui/forms.h"
#include "widgethelpers.h"
#include "gridfit.h"
#include <QRadioButton>
#include <QTabWidget>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace accountsworld;

namespace {

// Compares the raw action text, so the caption has to include its mnemonic, as in "所有单据(&U)". Only
// the menu's own actions are searched, not those of submenus, and nullptr comes back when nothing
// matches.
QAction *item(QMenu *menu, const QString &caption)
{
    for (QAction *a : menu->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

}

// Qt Test runs the private slots as separate tests, in the order they are declared. The two static
// helpers above them are not slots and so are not run as tests.
class TestWlzwGhs : public AccountsWindowTest {
    Q_OBJECT

    // Runs `body` on the window opened on the request.
    static bool withWindow(const std::function<void(TF_WlzwGhs *)> &body, const Openers::SupplierAccounts &request = {})
    {
        // The request is captured by value for the opening call. The result of whileOpen is handed
        // back so that the caller's QVERIFY can fail when the window never came up. A QVERIFY
        // inside a body returns from that body only, not from the test slot.
        return whileOpen<TF_WlzwGhs>([request] { TF_WlzwGhs::open(nullptr, request); }, body);
    }
    // Builds a request that starts on the given page for the supplier named by the key. The other
    // fields keep their defaults, so a request made here differs from the menu's plain opening in
    // these two only.
    static Openers::SupplierAccounts on(Openers::SupplierAccounts::Start start, const QString &key)
    {
        Openers::SupplierAccounts r;
        r.start = start;
        r.key = key;
        return r;
    }

private slots:
    void initTestCase()
    {
        startCase();
        // Needed before the first test, because windows in these tests open one another through
        // the form registry.
        PurchasingUi::registerForms();
        // The grid's export goes through a handler set once for the class. This one writes a real
        // workbook, which exportPrintAndView reads back. The lambda captures nothing, so it holds
        // no reference to this object.
        QilanGrid::setExportHandler([](const QAbstractItemModel &m, const QString &path, QString *error) {
            return GridExport::toXlsx(m, path, error);
        });
    }
    void cleanupTestCase() { endCase(); }
    // Qt Test calls init and cleanup around each test slot. Some tests pay a receipt or delete a
    // return while others expect the full six documents, so the data must be set up anew each time
    // or the counts would depend on the order of the tests.
    void init() { openWorld(); }
    void cleanup() { closeSet(); }

    // From the menu: this month's documents of every supplier; the owing
    // filter, a supplier picked by its mnemonic, the details of a return.
    void monthFilterPickAndDetails()
    {
        QVERIFY(withWindow([&](TF_WlzwGhs *w) {
            QCOMPARE(w->page(), TF_WlzwGhs::DocumentsPage);
            QCOMPARE(w->cxGrid1->rowCount(), 6);
            QVERIFY(w->tGhsName->text().isEmpty());

            // The filter works on the list already loaded: six rows become four with 140.00 owing
            // in the footer, and lifting it brings the six back.
            item(w->PopupMenu_Filter, QStringLiteral("欠款单据查询(&Y)"))->trigger();
            QCOMPARE(w->cxGrid1->rowCount(), 4);
            QCOMPARE(w->cxGrid1->footerText(QStringLiteral("wfje")), QStringLiteral("￥140.00"));
            item(w->PopupMenu_Filter, QStringLiteral("所有单据(&U)"))->trigger();
            QCOMPARE(w->cxGrid1->rowCount(), 6);

            // Letters typed show the pick panel filtered; F5 takes the supplier.
            QTest::keyClicks(w->tGhsName, QStringLiteral("hdpj"));
            QVERIFY(w->RzPanel_Ghs->isVisible());
            QCOMPARE(w->RzPanel_Ghs->grid()->rowCount(), 1);
            QTest::keyClick(w->tGhsName, Qt::Key_F5);
            QVERIFY(!w->RzPanel_Ghs->isVisible());
            QCOMPARE(w->tGhsName->text(), QStringLiteral("华东配件"));
            // Still six rows after the supplier is taken, so the whole month's list belongs to
            // 华东配件. The count alone would not show that narrowing took place; the name in the edit
            // does.
            QCOMPARE(w->cxGrid1->rowCount(), 6);

            // locate moves the current row, and the details follow from that without a click: the
            // label under the list and the two lower grids are refilled for the document stood on.
            QVERIFY(w->cxGrid1->locate(QStringLiteral("djh"), accountsworld::Return));
            QVERIFY(w->Label4->text().contains(QStringLiteral("入货仓库：")));
            QCOMPARE(w->cxGrid11->rowCount(), 1);
            QCOMPARE(w->cxGrid12->rowCount(), 1);
            QVERIFY(w->cxGrid1->locate(QStringLiteral("djh"), accountsworld::OpenVoucher));
            // A payment voucher has no goods lines, so the grid that held one line for the return
            // must be emptied and not keep the earlier row.
            QCOMPARE(w->cxGrid11->rowCount(), 0);
            // The line under the list reads the document's whole note.
            const QString note = w->cxGrid1->value(QStringLiteral("dnote")).toString();
            // Guards the next comparison: with an empty note it would pass even if the label left
            // the note out.
            QVERIFY(!note.isEmpty());
            QCOMPARE(w->Label4->text(), accountsworld::OpenVoucher + QStringLiteral(" 华东配件  备注：") + note);
            w->close();
        }));
    }

    // "我方付款明细(&Z)" of a purchase form: page 5 for the form's supplier.
    void openedForPaymentsOfASupplier()
    {
        QVERIFY(withWindow([](TF_WlzwGhs *w) {
            QCOMPARE(w->page(), TF_WlzwGhs::PaymentsPage);
            // The page is current although its tab is hidden, so it is reached through the request
            // and not by clicking a tab.
            QVERIFY(!w->cxPage->isTabVisible(TF_WlzwGhs::PaymentsPage));
            QCOMPARE(w->tGhsName4->text(), QStringLiteral("华东配件"));
            QCOMPARE(w->cxGrid4->rowCount(), 4);
            QCOMPARE(w->cxGrid4->footerText(QStringLiteral("je")), QStringLiteral("￥400.00"));
        }, on(Openers::SupplierAccounts::Start::Payments, QStringLiteral("华东配件"))));
        // From the menu again: page 1, every supplier.
        QVERIFY(withWindow([](TF_WlzwGhs *w) { QCOMPARE(w->page(), TF_WlzwGhs::DocumentsPage); }));
    }

    // The receipt form's "我方付款明细(&Z)" opens the window through the form
    // registry on page 5 with the form's supplier; the form's own tags are
    // cleared afterwards.
    void openedFromTheReceiptForm()
    {
        QVERIFY(whileOpen<TF_Cgjh>([&](TF_Cgjh *form) {
            form->tghs->setText(QStringLiteral("华东配件"));
            QString page, supplier;
            // Starts at -1 so that a handler that never ran, or met another window, can't be
            // mistaken for an empty grid.
            int rows = -1;
            // Armed before the menu action is triggered, since the trigger returns only once the
            // modal window is closed. The handler therefore copies what it needs into the outer
            // variables, which are compared afterwards.
            onNextModal([&](QWidget *shown) {
                auto *w = qobject_cast<TF_WlzwGhs *>(shown);
                if (w) {
                    page = w->cxPage->currentWidget()->objectName();
                    supplier = w->tGhsName4->text();
                    rows = w->cxGrid4->rowCount();
                }
                // Closes whatever window came up, also one of another class. Otherwise the trigger
                // below would stay blocked and the test would hang instead of failing.
                shown->close();
            });
            auto *detail = form->findChild<QToolButton *>(QStringLiteral("btnDetail"));
            QVERIFY(detail && detail->menu());
            // The action is picked by position, the fifth in the menu, so inserting or reordering
            // entries in the receipt form's detail menu breaks this test.
            detail->menu()->actions().at(4)->trigger();
            QCOMPARE(page, QStringLiteral("cxTab5"));
            QCOMPARE(supplier, QStringLiteral("华东配件"));
            QCOMPARE(rows, 4);
        }));
        // The menu's next opening starts on page 1 for every supplier.
        QVERIFY(withWindow([](TF_WlzwGhs *w) {
            QCOMPARE(w->page(), TF_WlzwGhs::DocumentsPage);
            QVERIFY(w->tGhsName4->text().isEmpty());
            // The request is checked as well as the page: a leftover from an earlier opening would
            // make this window act for a return form that is not there.
            QVERIFY(!w->request().intoOpenReturn);
        }));
    }

    // "我方付款" on a receipt still owed: the mode dialog, the voucher with the
    // owed amount proposed, less paid and left owing; the list shows the rest.
    void payTheReceiptOfTheRow()
    {
        QVERIFY(withWindow([&](TF_WlzwGhs *w) {
            QVERIFY(w->cxGrid1->locate(QStringLiteral("djh"), accountsworld::PartPaid));
            QString modeCaption, owed, question;
            // The queue follows the order in which the dialogs appear: payment mode, voucher, what
            // to do with the rest, and the final question. A changed order in the window has to be
            // repeated here.
            ModalSteps steps;
            steps.then(QString(), [&](QWidget *m) {
                     // If another dialog comes first the cast gives null, the caption stays empty
                     // and the comparison after the click reports it.
                     auto *d = qobject_cast<TF_WlzwGhs_FK1 *>(m);
                     modeCaption = d ? d->rFk->text() : QString();
                     m->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
                 })
                .then(QString(), [&](QWidget *m) {
                    auto *v = qobject_cast<TF_WlzwGhs_FuKuan *>(m);
                    owed = v ? v->qkje->text() : QString();
                    // Less than the 60.00 owed on purpose. The 20 left over is what brings up the
                    // third dialog, where the rest is kept as owing.
                    v->tfkje->setValue(40);
                    v->btnOK->click();
                })
                .then(QString(), [](QWidget *m) {
                    if (auto *c = qobject_cast<TF_Wlzwghs_Fukuan_Chae2 *>(m))
                        c->rQk->setChecked(true);
                    m->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
                })
                .answer(QMessageBox::Yes, &question);
            // The queue has to be running before the click, because the click doesn't return until
            // the last of the four dialogs is answered.
            steps.start();
            QTest::mouseClick(w->btn_FuKuan, Qt::LeftButton);
            QCOMPARE(modeCaption, QStringLiteral("为单据") + accountsworld::PartPaid + QStringLiteral("付款"));
            QCOMPARE(owed, QStringLiteral("￥60.00"));
            QVERIFY(question.startsWith(QStringLiteral("单据保存后不能修改")));
            // The payment must reach the receipt's own record as well as the list: j_sfje reads
            // 100 once the 40 is paid, while wfje in the list falls from 60 to 20.
            QCOMPARE(scalar("select j_sfje from jxc_jhd where j_sn=?", {accountsworld::PartPaid}).toDouble(), 100.0);
            // The list has been reloaded by now, yet the current row is still the receipt that was
            // paid. The next line reads the current row and depends on that.
            QCOMPARE(w->cxGrid1->value(QStringLiteral("djh")).toString(), accountsworld::PartPaid);
            QCOMPARE(Money::fromVariant(w->cxGrid1->value(QStringLiteral("wfje"))).toString(), QStringLiteral("20"));
            // Six documents before, seven now: the new voucher is a row of the same list.
            QCOMPARE(w->cxGrid1->rowCount(), 7);
            w->close();
        }));
    }

    // With cash and bank off the account is not offered, and the payment
    // still leaves the first account; F8 previews the voucher unsaved.
    void cashBankOffPaysFromTheFirstAccount()
    {
        // Kept as an optional so that a setting that was never made goes back as unset, not as
        // false.
        const std::optional<bool> kept = currentSettings().params.cashBank;
        editSettings().params.cashBank = false;
        bool saved = false;
        QVERIFY(whileOpen<TF_WlzwGhs_FuKuan>(
            [&] { saved = TF_WlzwGhs_FuKuan::open(nullptr, {accountsworld::Supplier, QString(), QStringLiteral("主仓库")}); },
            [&](TF_WlzwGhs_FuKuan *v) {
                QVERIFY(!v->comYhzh->isVisible() && !v->LYhzh->isVisible());
                // The hidden box still holds a selection, and that is the account the saved
                // payment is booked to, as the xj_kmmc check after the window closes confirms.
                QCOMPARE(v->comYhzh->currentText(), QStringLiteral("现金"));
                QCOMPARE(v->cxGrid->rowCount(), 4);
                v->tfkje->setValue(1234.5);
                QTest::keyClick(v, Qt::Key_F8);
                QCOMPARE(m_print.jobs.size(), 1);
                // For 1234.5 the variable wan holds the ￥ sign in place of a digit, just as qian
                // does in exportPrintAndView, where bai is 5.
                QCOMPARE(m_print.jobs.at(0).report.variable(QStringLiteral("wan")), QStringLiteral("￥"));
                // Three vouchers, as before the preview: F8 prints from the entered values without
                // writing a record.
                QCOMPARE(scalar("select count(*) from jxc_ghsfk"), QStringLiteral("3"));
                // Set up ahead of F5, which asks for confirmation in a box that blocks the key
                // click until it is answered.
                answerNextBox(nullptr, QMessageBox::Yes);
                QTest::keyClick(v, Qt::Key_F5);
            }));
        QVERIFY(saved);
        QCOMPARE(scalar("select xj_kmmc from jxc_xjyh where xj_dlx='付款单付款'"), QStringLiteral("现金"));
        editSettings().params.cashBank = kept;
    }

    // Page 4's "采购明细" lands on page 1 with the receipts of its period;
    // its print heads what is still to be paid as the list does.
    void accountsToPurchaseDetail()
    {
        QVERIFY(withWindow([&](TF_WlzwGhs *w) {
            w->setPage(TF_WlzwGhs::AccountsPage);
            QCOMPARE(w->cxGrid41->rowCount(), 2);
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btn_Prin4")), Qt::LeftButton);
            QCOMPARE(m_print.jobs.size(), 1);
            // Exactly one of each caption: none would mean a lost column, two a heading that is
            // printed twice.
            QCOMPARE(m_print.jobs.at(0).report.html().count(QStringLiteral("相差金额")), 1);
            QCOMPARE(m_print.jobs.at(0).report.html().count(QStringLiteral("未付金额")), 1);
            // Under the list's bands, as the window shows them.
            QVERIFY2(m_print.jobs.at(0).report.html().contains(
                         QStringLiteral("<th colspan=\"1\">供货商</th><th colspan=\"3\">供货商商品销售情况</th>"
                                        "<th colspan=\"3\">供货商账务情况</th>")),
                     qPrintable(m_print.jobs.at(0).report.html().left(1500)));
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btn_Xsmx")), Qt::LeftButton);
            QCOMPARE(w->page(), TF_WlzwGhs::DocumentsPage);
            QCOMPARE(w->cxGrid1->rowCount(), 2);
            // The "CJ" prefix marks receipts, so this shows that the returns and payment vouchers
            // listed on page 1 by default are left out here.
            for (int r = 0; r < 2; ++r)
                QVERIFY(w->cxGrid1->value(r, QStringLiteral("djh")).toString().startsWith(QStringLiteral("CJ")));
            w->close();
        }));
    }

    // Every list of every page and view shows its captions and cells whole
    // within the window, nothing scrolling sideways.
    void everyListFitsTheWindow()
    {
        QVERIFY(withWindow([&](TF_WlzwGhs *w) {
            // A fit check on empty grids would prove little, so the list must have rows before the
            // pages are walked.
            QVERIFY(w->cxGrid1->rowCount() > 0);
            // Collected over the pages and views and reported together at the end, so one run
            // names each misfit instead of stopping at the first.
            QStringList faults;
            for (int p = 0; p < w->cxPage->count(); ++p) {
                w->cxPage->setCurrentIndex(p);
                const QString page = w->cxPage->tabText(p);
                faults << gridFitFaults(w, page);
                // QILAN_SHOTS=<folder> keeps each page for a look by eye.
                if (!qEnvironmentVariableIsEmpty("QILAN_SHOTS"))
                    w->grab().save(qEnvironmentVariable("QILAN_SHOTS") + QStringLiteral("/wlzwghs-page%1.png").arg(p));
                for (QRadioButton *view : w->cxPage->currentWidget()->findChildren<QRadioButton *>()) {
                    // Radio buttons that are hidden on the page can't be chosen by a user, so the
                    // views behind them are not measured.
                    if (!view->isVisible())
                        continue;
                    // A click, not setChecked, so that handlers of the clicked signal run and the
                    // view really changes before it is measured.
                    view->click();
                    faults << gridFitFaults(w, page + QLatin1Char('/') + view->text());
                }
            }
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
            w->close();
        }));
    }

    // A supplier without documents: each action of page 1 says why it does
    // nothing instead of doing nothing.
    void actionsOnAnEmptyListSayWhy()
    {
        QVERIFY(withWindow([&](TF_WlzwGhs *w) {
            QCOMPARE(w->cxGrid1->rowCount(), 0);
            // Print and export are in the list too, so an empty grid must yield neither a blank
            // statement nor an empty workbook. The check on the print jobs below covers the first.
            for (QPushButton *b : {w->btn_FuKuan, w->btn_ChaKan, w->btn_Dele, w->btn_Zdth, w->btn_Prin, w->btn_Export})
                QCOMPARE(boxTextDuring([b] { b->click(); }), EmptyListMessage);
            QVERIFY(m_print.jobs.isEmpty());
            w->close();
        }, on(Openers::SupplierAccounts::Start::Documents, QStringLiteral("没有这个供货商"))));
    }

    // Page 1 exported and read back; its statement and a voucher previewed.
    void exportPrintAndView()
    {
        QVERIFY(withWindow([&](TF_WlzwGhs *w) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("往来账务.xlsx"));
            QString error;
            QVERIFY2(w->cxGrid1->exportTo(path, &error), qPrintable(error));
            WorkbookTable t;
            QVERIFY2(WorkbookReader::read(path, &t, &error), qPrintable(error));
            // The six documents only: the heading row is read into headers and doesn't count as a
            // row.
            QCOMPARE(t.rows.size(), 6);
            QVERIFY(t.headers.contains(QStringLiteral("欠款金额")));

            // The filter is set by a direct call this time, and the statement must follow it. Of
            // the six documents, Discounted and SpentVoucher are settled and must be missing from
            // the print.
            w->filterPopUpMenu(QString(), 1);
            QTest::mouseClick(w->btn_Prin, Qt::LeftButton);
            QCOMPARE(m_print.jobs.size(), 1);
            // Exactly the rows the grid shows: the open items only.
            const QString statement = m_print.jobs.at(0).report.html();
            QVERIFY(statement.contains(accountsworld::PartPaid) && statement.contains(accountsworld::Return) && statement.contains(accountsworld::OpenVoucher));
            QVERIFY(!statement.contains(accountsworld::Discounted) && !statement.contains(accountsworld::SpentVoucher));

            w->filterPopUpMenu(QString(), 0);
            QVERIFY(w->cxGrid1->locate(QStringLiteral("djh"), accountsworld::OpenVoucher));
            QTest::mouseClick(w->btn_ChaKan, Qt::LeftButton);
            QCOMPARE(m_print.jobs.size(), 2);
            // A reference into the job list, which stays usable because nothing further is printed
            // before its last use.
            const Report &voucher = m_print.jobs.at(1).report;
            QCOMPARE(voucher.name(), QStringLiteral("ghsfukuan"));
            // The amount paid, as the voucher's every copy states it.
            QCOMPARE(voucher.variable(QStringLiteral("bai")), QStringLiteral("5"));
            QCOMPARE(voucher.variable(QStringLiteral("qian")), QStringLiteral("￥"));
            QVERIFY(voucher.missingTemplateMessage().isEmpty());
            QVERIFY(voucher.html().contains(QStringLiteral("华东配件")));
            w->close();
        }));
    }

    // "删除单据": refused for a receipt a voucher for it alone pays (an
    // automatic voucher's part would go back to that voucher); a return deleted with
    // its reason after the empty reason was refused, the list refreshed and
    // the notice shown.
    void deleteDocuments()
    {
        QVERIFY(withWindow([&](TF_WlzwGhs *w) {
            // Ties the spent voucher to this receipt in both places, the voucher's own gl_djh and
            // a detail line of 10, so that the deletion is refused.
            dm().execSql("update jxc_ghsfk set gl_djh=? where gf_sn=?", {accountsworld::PartPaid, accountsworld::SpentVoucher});
            dm().execSql("insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values (?,?,10,1)", {accountsworld::SpentVoucher, accountsworld::PartPaid});
            QVERIFY(w->cxGrid1->locate(QStringLiteral("djh"), accountsworld::PartPaid));
            QCOMPARE(boxTextDuring([&] { QTest::mouseClick(w->btn_Dele, Qt::LeftButton); }),
                     QStringLiteral("不允许删除！该单据已经包含付款单据！"));
            // The refusal must also leave the record in place, not merely show the message.
            QCOMPARE(scalar("select count(*) from jxc_jhd where j_sn=?", {accountsworld::PartPaid}), QStringLiteral("1"));

            QVERIFY(w->cxGrid1->locate(QStringLiteral("djh"), accountsworld::Return));
            QString title, note, empty;
            int limit = 0;
            ModalSteps steps;
            // F5 with the reason still empty raises the warning, which the next step answers. The
            // dialog is then expected a second time, hence two steps with the same class name.
            steps.then("TF_WlzwGhs_Dele", [&](QWidget *d) {
                     title = d->findChild<QLabel *>("lTitle")->text() + d->findChild<QLabel *>("ldjh")->text();
                     note = d->findChild<QLabel *>("lsm")->text();
                     QTest::keyClick(d, Qt::Key_F5);
                 })
                .answer(QMessageBox::Ok, &empty)
                .then("TF_WlzwGhs_Dele", [&](QWidget *d) {
                    auto *box = d->findChild<QPlainTextEdit *>("tnote");
                    // 300 characters are more than the box can accept. The size read back
                    // afterwards is therefore the limit the dialog set.
                    box->setPlainText(QString(300, QChar(u'错')));
                    limit = int(box->toPlainText().size());
                    box->setPlainText(QStringLiteral("数量录错"));
                    QTest::keyClick(d, Qt::Key_F5);
                });
            steps.start();
            QTest::mouseClick(w->btn_Dele, Qt::LeftButton);
            QCOMPARE(title, QStringLiteral("即将删除采购退货单：") + accountsworld::Return);
            QCOMPARE(note, QStringLiteral("(说明：删除该单后库存将增加，原退货操作将撤销！)"));
            QCOMPARE(empty, QStringLiteral("删除原因不能为空！"));
            // The reason shares 200 characters with the fixed text of its log entry. That text
            // takes 5 characters before the number and 7 after it, so a 13-character number would
            // leave 200 - 25 = 175 for the reason.
            QCOMPARE(limit, 200 - int(QString(QStringLiteral("删除退货单") + accountsworld::Return + QStringLiteral(",删除原因为：")).size()));
            // The table is empty afterwards because the deleted return was its only row. The list
            // drops from six to five to match.
            QCOMPARE(scalar("select count(*) from jxc_thd"), QStringLiteral("0"));
            QCOMPARE(w->cxGrid1->rowCount(), 5);
            QVERIFY(!w->cxGrid1->locate(QStringLiteral("djh"), accountsworld::Return));
            // The newest log entry is the same fixed text followed by the reason, without the
            // refused first attempt leaving a trace as the latest line.
            QCOMPARE(scalar("select log_note from jxc_log order by id desc limit 1"),
                     QStringLiteral("删除退货单") + accountsworld::Return + QStringLiteral(",删除原因为：数量录错"));
            QCOMPARE(TF_Tips::shown()->text(), QStringLiteral("信息删除成功！"));
            w->close();
        }));
    }

    // "整单退货": a voucher row cannot be returned; a receipt opens the return
    // form with its lines; a receipt returned whole is refused.
    void returnWholeFromTheWindow()
    {
        QVERIFY(withWindow([&](TF_WlzwGhs *w) {
            QVERIFY(w->cxGrid1->locate(QStringLiteral("djh"), accountsworld::OpenVoucher));
            QCOMPARE(boxTextDuring([&] { QTest::mouseClick(w->btn_Zdth, Qt::LeftButton); }),
                     QStringLiteral("单据") + accountsworld::OpenVoucher + QStringLiteral("不能退货，只有“CJ”开头的单据才能退货！"));

            QVERIFY(w->cxGrid1->locate(QStringLiteral("djh"), accountsworld::PartPaid));
            int lines = -1;
            QString supplier, number;
            ModalSteps steps;
            // The form is closed without saving, which raises a question. The No queued after this
            // step answers it, so that the click on the button can return.
            steps.then("TF_Cgth", [&](QWidget *f) {
                     auto *form = qobject_cast<TF_Cgth *>(f);
                     lines = form->lineGrid->rowCount();
                     supplier = form->tghs->text();
                     number = form->number();
                     form->close();
                 })
                .answer(QMessageBox::No);
            steps.start();
            QTest::mouseClick(w->btn_Zdth, Qt::LeftButton);
            QCOMPARE(lines, 2);
            QCOMPARE(supplier, QStringLiteral("华东配件"));
            // The number was assigned while the form was open, before any saving. It is needed
            // after closing to look for lines stored under it.
            QVERIFY(number.startsWith(QStringLiteral("CT240320")));
            // Left unsaved: its lines are gone and the receipt can be returned again.
            QCOMPARE(scalar("select count(*) from jxc_thsp where gl_djh=?", {number}), QStringLiteral("0"));

            // Sets the mark of a wholly returned receipt straight in the database. The test
            // doesn't reload the list, and the next click must already respect the mark.
            dm().execSql("update jxc_jhd set j_th=1 where j_sn=?", {accountsworld::PartPaid});
            QCOMPARE(boxTextDuring([&] { QTest::mouseClick(w->btn_Zdth, Qt::LeftButton); }),
                     QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
            w->close();
        }));
    }

    // Opened from the return form: the receipt's lines go under that form's
    // own number and the window closes; a second time the form already
    // holds lines and is refused.
    void returnWholeIntoTheOpenReturnForm()
    {
        QVERIFY(whileOpen<TF_Cgth>([&](TF_Cgth *form) {
            // Remembered before the accounts are opened, to show later that the lines were put
            // under this number and no new one was drawn.
            const QString own = form->number();
            QVERIFY(!own.isEmpty());
            form->tghs->setText(QStringLiteral("华东配件"));
            auto *detail = form->findChild<QToolButton *>(QStringLiteral("btnDetail"));
            QVERIFY(detail && detail->menu());
            // "供货商往来账务": the accounts opened into this return.
            auto openAccounts = [detail] { detail->menu()->actions().at(1)->trigger(); };
            QVERIFY(whileOpen<TF_WlzwGhs>(openAccounts, [&](TF_WlzwGhs *w) {
                QVERIFY(w->cxGrid1->locate(QStringLiteral("djh"), accountsworld::PartPaid));
                QTest::mouseClick(w->btn_Zdth, Qt::LeftButton);
                // On success the window closes itself. In the refused second attempt it stays
                // open, so the user can go on from there.
                QVERIFY(!w->isVisible());
            }));
            QCOMPARE(form->number(), own);
            QCOMPARE(scalar("select count(*) from jxc_thsp where gl_djh=?", {own}), QStringLiteral("2"));
            QCOMPARE(form->lineGrid->rowCount(), 2);

            QVERIFY(whileOpen<TF_WlzwGhs>(openAccounts, [&](TF_WlzwGhs *w) {
                // A different receipt from the first time, so the refusal can only come from the
                // lines the form already holds and not from this receipt having been taken before.
                QVERIFY(w->cxGrid1->locate(QStringLiteral("djh"), accountsworld::Discounted));
                QCOMPARE(boxTextDuring([&] { QTest::mouseClick(w->btn_Zdth, Qt::LeftButton); }),
                         QStringLiteral("请先保存本次的退货单据！"));
                QVERIFY(w->isVisible());
            }));
            // Still the two lines of the first receipt: the refused attempt added nothing.
            QCOMPARE(scalar("select count(*) from jxc_thsp where gl_djh=?", {own}), QStringLiteral("2"));
        }));
    }

    // The two choices before an automatic payment is saved: spread it or put
    // it on the receipt stood on; and the rest it leaves, written off only
    // where that is allowed, else left owing.
    void paymentChoices()
    {
        const QString shots = qEnvironmentVariable("QILAN_SHOTS");
        // Returns the dialog's answer as text. A dialog that was cancelled or never shown gives a
        // word of its own, so neither can pass for the empty answer that stands for spreading the
        // payment.
        auto spread = [&](bool onReceipt) {
            std::optional<QString> answer;
            const bool shown = whileOpen<TF_WlzwGhs_FK1>(
                [&] { answer = TF_WlzwGhs_FK1::open(nullptr, QStringLiteral("CJ20261217001")); },
                [&](TF_WlzwGhs_FK1 *d) {
                    QVERIFY(d->rFk->isChecked());
                    QCOMPARE(d->rFk->text(), QStringLiteral("为单据CJ20261217001付款"));
                    QCOMPARE(d->rZd->text(), QStringLiteral("自动分配付款单"));
                    if (!shots.isEmpty())
                        d->grab().save(shots + QStringLiteral("/wlzwghs-fk1.png"));
                    (onReceipt ? d->rFk : d->rZd)->setChecked(true);
                    d->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
                });
            return shown ? answer.value_or(QStringLiteral("cancelled")) : QStringLiteral("not shown");
        };
        QCOMPARE(spread(true), QStringLiteral("CJ20261217001"));
        QCOMPARE(spread(false), QString());

        struct Case {
            bool allowed, pickWriteOff;
            const char *mode;
        };
        // The third case picks the write-off although it is not allowed. setChecked also works on
        // a disabled button, so the choice is really made, and the dialog must still answer "qk".
        for (const Case &c : {Case{true, true, "yh"}, Case{true, false, "qk"}, Case{false, true, "qk"}}) {
            std::optional<QString> mode;
            QVERIFY(whileOpen<TF_WlzwGhs_Fukuan_Chae>(
                [&] { mode = TF_WlzwGhs_Fukuan_Chae::open(nullptr, Money::fromInt(400), c.allowed); },
                [&](TF_WlzwGhs_Fukuan_Chae *d) {
                    // Leaving the rest owing is preselected even where the write-off is allowed,
                    // so confirming without a choice never cancels a debt.
                    QVERIFY(d->rQk->isChecked());
                    QCOMPARE(d->rHx->isEnabled(), c.allowed);
                    QCOMPARE(d->rHx->text(), QStringLiteral("对我方欠款400.00元进行核销"));
                    QCOMPARE(d->rQk->text(), QStringLiteral("我方欠款400.00元"));
                    if (!shots.isEmpty())
                        d->grab().save(shots + QStringLiteral("/wlzwghs-chae-%1.png").arg(c.allowed));
                    if (c.pickWriteOff)
                        d->rHx->setChecked(true);
                    d->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
                }));
            // Compared as an optional, so a cancelled dialog, which has no value, fails here too.
            QCOMPARE(mode, std::optional<QString>(QString::fromLatin1(c.mode)));
        }
    }
};

// Provides the program's entry point for this class. The moc include after it is needed because a
// Q_OBJECT class is defined in a .cpp file; without it the class has no meta-object code to link.
QILAN_TEST_MAIN(TestWlzwGhs)
#include "tst_wlzwghs.moc"
#include "core/datamodule.h"
