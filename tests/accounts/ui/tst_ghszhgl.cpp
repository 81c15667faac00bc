/*
 * Works the supplier accounts window through its own widgets and checks the result on screen, in
 * the database and in the recorded prints. The clock and the print service are replaced once for
 * the class, while the account set is opened and seeded again for each test, so a test may delete
 * or post freely. Each test body runs while the window is open and closes it at the end. Answers
 * to message boxes and dialogs are set up before the click that brings them up.
 */
#include "accountswindowtest.h"
#include "testmain.h"

#include "accounts/ui/ghszhgl.h"
#include "accounts/ui/supplierpickpanel.h"
#include "accounts/ui/wlzwghs.h"
#include "masterdata/contact.h"
#include "masterdata/contract.h"
#include "masterdata/ui/forms.h"
#include "modal.h"
#include "openwindow.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "widgethelpers.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace accountsworld;

class TestGhsZhgl : public AccountsWindowTest {
    Q_OBJECT
    QTemporaryDir m_src;

    // The text "contract" is written to a real file, since a contract is added from a file path.
    // The folder belongs to the test object and outlasts the single tests.
    QString sourceFile(const QString &name) { return writeTestFile(m_src.path(), name, "contract"); }

private slots:
    void initTestCase() { startCase(); }
    void cleanupTestCase() { endCase(); }
    void init() { openWorld(); }
    void cleanup() { closeSet(); }

    // The first supplier at opening; part of a mnemonic typed picks
    // 华东配件: its documents, totals, goods of a receipt, none of a voucher,
    // a reprint, and the accounts window on its documents.
    void pickDocumentsAndTotals()
    {
        QVERIFY(whileOpen<TF_GhsZhgl>([&](TF_GhsZhgl *w) {
            QCOMPARE(w->ghs_name->text(), QStringLiteral("普通供货商"));
            QCOMPARE(w->chae->text(), QStringLiteral("我方预支："));
            QCOMPARE(w->wfyz->text(), QStringLiteral("￥0.00"));

            QTest::keyClicks(w->tkey, QStringLiteral("hdp"));
            QVERIFY(w->RzPanel_Ghs1->isVisible());
            QCOMPARE(w->RzPanel_Ghs1->grid()->rowCount(), 1);
            // With the pick panel open, Escape closes the panel alone; the window behind it has to
            // stay.
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(!w->RzPanel_Ghs1->isVisible());
            QVERIFY(w->isVisible());
            QTest::keyClicks(w->tkey, QStringLiteral("j"));
            // F5 takes the supplier found in the panel and hides the panel again.
            QTest::keyClick(w, Qt::Key_F5);
            QVERIFY(!w->RzPanel_Ghs1->isVisible());
            QCOMPARE(w->ghs_name->text(), QStringLiteral("华东配件"));
            QVERIFY(w->btnGhszw2->isVisible());
            // 120 + 70 − 50 + the opening 300 payable; 60 + 70 − 30 + the voucher's 200 paid.
            QCOMPARE(w->wfyf->text(), QStringLiteral("￥440.00"));
            // 440 payable less 300 paid leaves the 140 shown as owed.
            QCOMPARE(w->wfsf->text(), QStringLiteral("￥300.00"));
            QCOMPARE(w->chae->text(), QStringLiteral("未付金额："));
            QCOMPARE(w->wfyz->text(), QStringLiteral("￥140.00"));
            QCOMPARE(w->cxGrid11View->rowCount(), 6);

            // Moving to a row is enough to fill the goods grid below; no click is needed.
            QVERIFY(w->cxGrid11View->locate(QStringLiteral("djh"), accountsworld::PartPaid));
            QCOMPARE(w->cxGrid12View->rowCount(), 2);
            QVERIFY(w->cxGrid11View->locate(QStringLiteral("djh"), accountsworld::OpenVoucher));
            QCOMPARE(w->cxGrid12View->rowCount(), 0);
            // Back to the receipt, so that the reprint has it as the current document.
            QVERIFY(w->cxGrid11View->locate(QStringLiteral("djh"), accountsworld::PartPaid));
            w->reprint();
            QCOMPARE(m_print.jobs.size(), 1);
            QCOMPARE(m_print.jobs.at(0).action, QStringLiteral("preview"));

            // A start of -1 tells a window that never opened from one that listed nothing.
            int listed = -1;
            ModalSteps steps;
            steps.then("TF_WlzwGhs", [&](QWidget *a) {
                listed = qobject_cast<TF_WlzwGhs *>(a)->cxGrid1->rowCount();
                a->close();
            });
            steps.start();
            QTest::mouseClick(w->btnGhszw2, Qt::LeftButton);
            QCOMPARE(listed, 6);
            w->close();
        }));
    }

    // The remark is saved; of two contracts one is deleted with its file
    // while the other keeps its own; the views switch.
    void remarkAndContracts()
    {
        QVERIFY(whileOpen<TF_GhsZhgl>([&](TF_GhsZhgl *w) {
            w->chooseSupplier(accountsworld::Supplier);
            // Added before the contacts page is shown, so that turning to the page brings it into
            // the grid.
            QVERIFY(SupplierContacts::add({"2024-03-18", "谈了'账期", "100002", accountsworld::Supplier}).ok);
            w->cxPage->setCurrentWidget(w->cxTab2);
            QCOMPARE(w->cxGrid21View->rowCount(), 1);
            // The answer has to be waiting before the click, because the click does not come back
            // until the question is closed.
            answerNextBox(nullptr, QMessageBox::Yes);
            QTest::mouseClick(w->btnDele, Qt::LeftButton);
            QCOMPARE(w->cxGrid21View->rowCount(), 0);
            QCOMPARE(scalar("select count(*) from jxc_ghslx"), QStringLiteral("0"));
            w->tnote->setPlainText(QStringLiteral("月结30天"));
            QTest::mouseClick(w->btnSave, Qt::LeftButton);
            QCOMPARE(scalar("select ghs_note from jxc_ghsxx where ghs_sn=?", {accountsworld::Supplier}), QStringLiteral("月结30天"));

            // Both contracts are taken from a source of the same name, a.pdf, so their stored
            // copies must not share one file: deleting the first would otherwise take the second's
            // copy with it.
            const Documents::PostingOutcome a = SupplierContracts::add({"2024-03-01", "供货合同", sourceFile("a.pdf"), "100002", accountsworld::Supplier});
            const Documents::PostingOutcome b = SupplierContracts::add({"2024-03-02", "补充协议", sourceFile("a.pdf"), "100002", accountsworld::Supplier});
            QVERIFY(a.ok && b.ok);
            const QString pathB = scalar("select ht_path from jxc_htgl where ht_sn=?", {b.number});
            w->cxPage->setCurrentWidget(w->cxTab3);
            QCOMPARE(w->contractModel->rowCount(), 2);
            // The first entry is the contract of 2024-03-01. It is also the one deleteContract
            // must remove below, so the changes of view in between must not move the choice to the
            // other contract.
            w->listView_Ht->setCurrentIndex(w->contractModel->index(0, 0));
            QCOMPARE(w->title2->text(), QStringLiteral("供货合同"));
            QCOMPARE(w->htsm->text(), QStringLiteral("加入日期：2024-03-01"));
            // The details have a list widget of their own; going back to List shows the first
            // widget in list mode.
            w->setContractView(TF_GhsZhgl::ContractView::Details);
            QVERIFY(w->listView_HtDetails->isVisible() && !w->listView_Ht->isVisible());
            w->setContractView(TF_GhsZhgl::ContractView::List);
            QCOMPARE(w->listView_Ht->viewMode(), QListView::ListMode);

            answerNextBox(nullptr, QMessageBox::Yes);
            w->deleteContract();
            QCOMPARE(w->contractModel->rowCount(), 1);
            QCOMPARE(scalar("select ht_sn from jxc_htgl"), b.number);
            QVERIFY(QFileInfo::exists(pathB));
            // The second copy is the only file in its folder, so nothing of the deleted contract
            // is left beside it.
            QCOMPARE(QDir(QFileInfo(pathB).path()).entryList(QDir::Files), QStringList{QFileInfo(pathB).fileName()});
            w->close();
        }));
    }
};

QILAN_TEST_MAIN(TestGhsZhgl)
#include "tst_ghszhgl.moc"
