/*
 * Runs the entry of one purchase receipt on top of DocumentForm: it supplies the form's setup, the
 * dialogs for goods, lines and suppliers, and the steps of saving. The lines are draft rows under
 * number(), so the line dialogs write there and post() reads them back by the same number.
 * settle() leaves the chosen treatment in m_settleMode and post() copies it into the receipt, so
 * settle() has to run first. The ledger work itself is done by Purchasing::postReceipt.
 */
#include "purchasing/ui/cgjh.h"
#include "ui/tips.h"

#include "core/codes.h"
#include "core/fieldtext.h"
#include "core/session.h"
#include "core/settings.h"
#include "documents/ui/linecolumns.h"
#include "documents/ui/programcontext.h"
#include "ui/combofill.h"
#include "ui/inputfilter.h"
#include "masterdata/ui/ghsgl.h"
#include "platform/displayformat.h"
#include "documents/ui/openers.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/windowentry.h"
#include "purchasing/purchaselookups.h"
#include "purchasing/receiptdraft.h"
#include "purchasing/receiptposting.h"
#include "purchasing/ui/cgjh_add.h"
#include "masterdata/ui/cgjh_goods_add.h"
#include "purchasing/ui/cgjh_ghs.h"
#include "purchasing/ui/cgjh_import.h"
#include "purchasing/ui/cgjh_modi.h"
#include "purchasing/ui/cgjh_save_cecl.h"
#include "purchasing/ui/cgjh_sele.h"
#include "purchasing/ui/cgjhprint.h"
#include "purchasing/ui/cgth.h"
#include "purchasing/ui/purchaseui.h"
#include "purchasing/ui/zdth.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

DocumentForm::Setup receiptSetup()
{
    auto s = DocumentForm::Setup::of(Documents::Kind::PurchaseReceipt, QStringLiteral("TF_Cgjh"), QStringLiteral("采购进货"));
    s.recentParties = true;
    s.chooserName = QStringLiteral("ghsPanel");
    s.linesName = QStringLiteral("cxGridView");
    const QString &money = DisplayFormat::MoneyPattern;
    // openLineDialog reads g_sn, jh_dj and jh_sl back from the grid by these names, which is why
    // g_sn stays in the list as a hidden column.
    s.lineColumns = LineColumns::goods()
                    + QList<GridColumn>{{"jh_dj", QStringLiteral("单价"), 90, money},
                                        {"jh_sl", QStringLiteral("数量"), 70},
                                        {"jh_zje", QStringLiteral("总金额"), 110, money}}
                    + LineColumns::hidden({QStringLiteral("id"), QStringLiteral("g_sn"), QStringLiteral("g_jm")});
    s.lineFooter = LineColumns::footer(QStringLiteral("jh_sl"), QStringLiteral("jh_zje"));
    s.confirmMessage = QStringLiteral("单据保存后不能再修改，是否确认保存！\n\n管理员可以在往来账目中整单删除错误的数据！");
    s.originalNumberLabel = QStringLiteral("lsn2");
    s.originalNumberLength = PurchaseLookups::originalNumberLength();
    s.newGoods = true;
    s.barcodeList = &Purchasing::addToBarcodeList;
    // Never shown: the receipt offers no import or export to the operator.
    s.inOutCaption = QStringLiteral("导入、导出");
    s.inOutTip = QStringLiteral("模板中标题为红色的列,要求必须输入！");
    s.imports = {QStringLiteral("从Excel导入采购进货单(&E)")};
    s.exportCaption = QStringLiteral("导出采购进货单到Excel(&X)");
    return s;
}

}

TF_Cgjh::TF_Cgjh(QWidget *parent)
    : DocumentForm(receiptSetup(), parent)
{
}

// ------------------------------------------------------------ the draft

void TF_Cgjh::documentStarted()
{
    // A new document begins without a treatment, so the choice made for the previous receipt
    // cannot reach this one.
    m_settleMode.clear();
}

QString TF_Cgjh::addBarcode(const QString &barcode)
{
    return Purchasing::addBarcodeLine(number(), barcode, currentSettings().params.purchasePriceMode, session().operatorName).error;
}

// ------------------------------------------------------------ goods

void TF_Cgjh::open(QWidget *parent)
{
    Windows::run<TF_Cgjh>(parent);
}

void TF_Cgjh::openPicker()
{
    // The picker takes its context by position: receipt number, warehouse, supplier, operator.
    // Warehouse and supplier are those selected at the moment of opening.
    TF_Cgjh_Add::open(this, {number(), comboKey(comCk), partySn(), session().operatorName});
}

void TF_Cgjh::addNewGoods()
{
    // The new goods goes straight on as a line of this receipt.
    TF_Cgjh_Goods_Add::open(this, [this](QWidget *over, const QString &goodsSn, const QString &) {
        // The line dialog opens over the goods dialog, with the new goods' code filled in. Its
        // callback receives the entered price and quantity, writes the draft line and returns the
        // error text of that write to the dialog.
        TF_Cgjh_Sele::open(over,
                           PurchaseLines::receiptLine(goodsSn, partySn(), PurchaseLines::stockOf(goodsSn, comboKey(comCk), true)),
                           [this, goodsSn](const Money &price, const Money &quantity) {
                               return Purchasing::addDraftLine(number(), goodsSn, price, quantity, session().operatorName).error;
                           });
    });
    // Nothing here tells whether a line was added, so the grid is read again in either case.
    reloadLines();
}

void TF_Cgjh::openLineDialog(qint64 lineId)
{
    // The goods, price and quantity shown come from the grid's current row, while the change is
    // written to lineId. The two must be the same line, so the caller has to open this dialog for
    // the current row.
    TF_Cgjh_Modi2::open(this,
                        PurchaseLines::draftLine(lineGrid->value(QStringLiteral("g_sn")).toString(),
                                                 Money::fromVariant(lineGrid->value(QStringLiteral("jh_dj"))),
                                                 Money::fromVariant(lineGrid->value(QStringLiteral("jh_sl"))), comboKey(comCk)),
                        [this, lineId](const Money &price, const Money &quantity) {
                            return Purchasing::modifyDraftLine(number(), lineId, price, quantity).error;
                        });
}

void TF_Cgjh::importLines(int)
{
    // The index of the chosen import is ignored because the setup lists a single one.
    TF_Cgjh_Import::open(this, number(), session().operatorName);
    reloadLines();
}

// ------------------------------------------------------------ party

void TF_Cgjh::partyDetail(int item)
{
    // Item 0 returns at once and skips the reload of the chooser at the end, which the other items
    // go through.
    if (item == 0) {
        TF_Cgjh_Ghs::open(this, partySn());
        return;
    }
    // The remaining windows are opened with the supplier text shown on the form as their key, not
    // with the supplier's code as in item 0.
    const QString key = tghs->text().trimmed();
    if (item == 2) {
        TF_Cgth_Zdth::open(this, {nullptr, key});
    } else if (item == 3) {
        TF_Cgth::openReturnsOf(this, key);
    } else {
        // Item 1 starts at the documents and what is left starts at the payments. The item also
        // picks the menu action whose text becomes the caption, so these numbers have to follow
        // the order of the detail menu.
        Openers::SupplierAccounts request;
        request.start = item == 1 ? Openers::SupplierAccounts::Start::Documents : Openers::SupplierAccounts::Start::Payments;
        request.key = key;
        Openers::openSupplierAccounts(this, request, detailMenu()->actions().value(item)->text());
    }
    chooser->reload();
}

void TF_Cgjh::addParty(int which)
{
    if (which == 0)
        TF_Ghsgl_Add::open(this);
    else
        TF_Ghsgl_Copy::open(this);
}

void TF_Cgjh::modifyParty(const QString &sn)
{
    TF_Ghsgl_Modi::open(this, sn);
}

// ------------------------------------------------------------ save

bool TF_Cgjh::settle(const Money &payable, const Money &paid)
{
    // A treatment chosen in an earlier, declined attempt does not carry over.
    m_settleMode.clear();
    // Only an unpaid rest raises the question. With 100 payable and 80 paid, "yh" makes
    // postReceipt lower the payable to 80 and record a discount of 20, "yfk" takes the 20 from the
    // supplier's prepayment, and an empty mode leaves the 20 owing.
    if (payable <= paid)
        return true;
    // Cancelled: the receipt is saved without a treatment.
    m_settleMode = TF_Cgjh_Save_Cecl::ask(this, payable, paid).value_or(QString());
    return true;
}

PostingOutcome TF_Cgjh::post()
{
    Purchasing::Receipt r;
    // Number, date, warehouse and handler are not set below, so they have to come from takeHeader;
    // postReceipt refuses a receipt that lacks any of the last three.
    takeHeader(r);
    r.supplierSn = partySn();
    r.lines = Purchasing::receiptLines(number());
    r.paid = paid();
    // An empty text is allowed: postReceipt then still journals the payment but moves no account
    // balance.
    r.accountName = comYhzh->currentText();
    r.settleMode = m_settleMode;
    r.remark = tnote->text();
    r.originalNo = tsn2->text();
    r.operatorName = session().operatorName;
    return Purchasing::postReceipt(r, programPostingContext());
}

void TF_Cgjh::afterPosting(const QString &number)
{
    // Said as the stock documents say it; the form then starts the next receipt.
    TF_Tips::notify(QStringLiteral("信息已成功保存！"));
    DocumentForm::afterPosting(number);
}

// ------------------------------------------------------------ printing

CgjhPrint::Values TF_Cgjh::printValues() const
{
    // Values is filled by position, so this order must match the order of its fields; several
    // neighbours are plain texts and a swap would still compile.
    return {number(),
            partySn(),
            tghs->text(),
            comCk->currentText(),
            dateCg->date().toString(DisplayFormat::DayFormat),
            tnote->text(),
            comUser->currentText(),
            payable().toString(),
            paid().toString()};
}

Report TF_Cgjh::documentReport() const
{
    return CgjhPrint::receiptReport(printValues());
}

void TF_Cgjh::keyPressEvent(QKeyEvent *event)
{
    // Plain F9 acts as a click on btnAddNew. While the chooser is visible, or with a modifier
    // held, the key goes on to the base form.
    if (event->key() == Qt::Key_F9 && event->modifiers() == Qt::NoModifier && !chooser->isVisible()) {
        btnAddNew->click();
        return;
    }
    DocumentForm::keyPressEvent(event);
}
