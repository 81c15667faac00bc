/*
 * Runs the sale window on top of the general document form. Lines live in a draft under the
 * document number, and the picker, barcodes, imports and newly created goods add to it, while the
 * chosen member decides the rate passed to the picker. Saving depends on an order: settle leaves
 * the choice for the unpaid rest, post writes the sale with it and keeps the member's earlier
 * figures, and afterPosting prints from those. A print before the save works out the same card
 * figures in advance.
 */
#include "sales/ui/spxs.h"
#include "masterdata/ui/user.h"
#include "sales/ui/memberchooser.h"

#include "core/fieldtext.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/lookup.h"
#include "core/schema.h"
#include "ui/combofill.h"
#include "ui/inputfilter.h"
#include "documents/ui/linecolumns.h"
#include "documents/ui/programcontext.h"
#include "documents/ui/partychooser.h"
#include "platform/clock.h"
#include "platform/figures.h"
#include "ui/grid.h"
#include "documents/ui/openers.h"
#include "sales/ui/xsth.h"
#include "sales/ui/xsdjcx.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "purchasing/receiptdraft.h"
#include "masterdata/ui/cgjh_goods_add.h"
#include "purchasing/ui/purchaseui.h"
#include "sales/parkedsale.h"
#include "sales/saledraft.h"
#include "sales/saleposting.h"
#include "sales/ui/spxs_add.h"
#include "sales/ui/spxs_cgd_import.h"
#include "sales/ui/spxs_import.h"
#include "sales/ui/spxs_kh.h"
#include "sales/ui/spxs_save_cecl.h"
#include "sales/ui/spxs_sele.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

DocumentForm::Setup saleSetup()
{
    auto s = MemberChooser::documentSetup(Documents::Kind::Sale, QStringLiteral("TF_Spxs"), QStringLiteral("商品销售"),
                                          QStringLiteral("会员："), QStringLiteral("出货仓库："),
                                          QStringLiteral("出货日期："));
    const QString &money = DisplayFormat::MoneyPattern;
    // The hidden columns are needed as data: openLineDialog reads g_sn and g_kc from the current
    // row, so dropping them would leave it without goods number and total stock.
    s.lineColumns = LineColumns::goods()
                    + QList<GridColumn>{{"ls_dj", QStringLiteral("单价"), 90, money},
                                        {"ls_sl", QStringLiteral("数量"), 70},
                                        {"ls_dzl", QStringLiteral("折扣"), 60, QStringLiteral("0.00")},
                                        {"sj", QStringLiteral("折后价"), 90, money},
                                        {"ls_zje", QStringLiteral("总金额"), 110, money}}
                    + LineColumns::hidden({QStringLiteral("id"), QStringLiteral("g_sn"), QStringLiteral("g_jm"),
                                           QStringLiteral("g_sccs"), QStringLiteral("g_kc"), QStringLiteral("g_bz"),
                                           QStringLiteral("ls_zhje")});
    s.lineFooter = LineColumns::footer(QStringLiteral("ls_sl"), QStringLiteral("ls_zje"));
    s.addCaption = QStringLiteral("商品添加(F2)");
    s.partyRefusal = QStringLiteral("请选择会员！");
    s.confirmMessage = QStringLiteral("单据保存后不能再修改，是否确认保存！\n\n管理员可以在往来账目中整单删除错误的数据！");
    s.gridMenu = {QStringLiteral("增加商品(&T)"), QStringLiteral("修改商品(&U)"), QStringLiteral("删除商品(&V)"),
                  QStringLiteral("打印单据(&W)"), QStringLiteral("客户信息(&Y)")};
    s.barcodeName = QStringLiteral("RzPanel_Tm");
    s.gridPrintMenu = {QStringLiteral("打印单据(&X)"), QStringLiteral("预览单据(&Z)")};
    s.originalNumberLabel = QStringLiteral("LSN2");
    s.newGoods = true;
    s.newGoodsShown = false; // F9 reaches it
    s.barcodeList = &Purchasing::addToBarcodeList;
    s.inOutCaption = QStringLiteral("导入、导出");
    s.inOutTip = QStringLiteral("模板中标题为红色的列,要求必须输入！");
    s.imports = {QStringLiteral("从Excel导入商品销售单(&E)"), QStringLiteral("从采购进货单导入商品(&Z)")};
    s.exportCaption = QStringLiteral("导出商品销售单到Excel(&X)");
    return s;
}

}

TF_Spxs::TF_Spxs(QWidget *parent)
    : DocumentForm(saleSetup(), parent)
{
    MemberChooser::setup(chooser);
    chooser->setKeyCaption(QStringLiteral("查找客户(F2)："));
    // "新增经办人....." of the handler list: the employee picker.
    connect(btnUser, &QPushButton::clicked, this,
            [this] { TF_User2::pickInto(this, QStringLiteral("xs"), comUser, [this] { fillHandlers(true); }); });

    auto *parking = lineGrid->menu()->addMenu(QStringLiteral("单据内容暂存(&X)"));
    actPark = parking->addAction(QStringLiteral("本单据数据暂存(挂单)(&Y)"), this, &TF_Spxs::park);
    actRestore = parking->addAction(QStringLiteral("取出暂存单据(解挂)(&Z)"), this, &TF_Spxs::restore);
    // The states are read afresh each time the menu is about to show, and just one of the two
    // actions is enabled. An operator with a parked sale can restore it but not park another over
    // it.
    connect(lineGrid, &QilanGrid::menuAboutToShow, this, [this] {
        const bool parked = Sales::ParkedSale::hasParked(session().operatorName);
        actRestore->setEnabled(parked);
        actPark->setEnabled(!parked);
    });
}

// ------------------------------------------------------------ the draft

void TF_Spxs::documentStarted()
{
    // Choice, rate and labels go back to neutral values before the default member is set, so
    // nothing of the previous document's member carries over into this one.
    m_settleMode.clear();
    m_memberRate = Money::fromInt(1);
    lGhsYf->setText(QStringLiteral("0 元"));
    lGhsSf->setText(QStringLiteral("0 元"));
    lGhsWf->setText(DisplayFormat::discount(1.0));
    setParty(firstWholesaleMemberSn(), firstWholesaleMemberName());
    MemberChooser::offer(chooser, true);
}

void TF_Spxs::openLines(QueryModel &into) const
{
    Sales::openSaleDraftLines(into, number());
}

QString TF_Spxs::addBarcode(const QString &barcode)
{
    return Sales::addBarcodeLine(draft(), barcode, currentSettings().params.salesPriceMode, session().operatorName).error;
}

void TF_Spxs::park()
{
    // The question comes only when some sale is already parked. If that cannot be read, the sale
    // stays unparked, because parking might clear another one unasked.
    try {
        if (Sales::ParkedSale::anyParked()
            && !Msg::ask(this, QStringLiteral("暂存本单数据会清除上一次暂存的单据信息，确定要暂存本单据数据吗？")))
            return;
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return;
    }
    const Documents::PostingOutcome parked = Sales::ParkedSale::park(number(), session().operatorName);
    if (!parked.ok)
        Msg::warn(this, parked.error);
    // Read again after a refusal too, so the grid shows what the draft holds in either case.
    reloadLines();
}

void TF_Spxs::restore()
{
    // The parked content comes back under the number of the document now open.
    const Documents::PostingOutcome restored = Sales::ParkedSale::restore(number());
    if (!restored.ok)
        Msg::warn(this, restored.error);
    reloadLines();
}

// ------------------------------------------------------------ goods

bool TF_Spxs::haveWarehouse()
{
    // Guards the picker and the new goods dialog; both stop here while the warehouse list is
    // empty.
    if (comCk->count() > 0)
        return true;
    Msg::info(this, QStringLiteral("请添加仓库信息！"));
    return false;
}

void TF_Spxs::openPicker()
{
    if (!haveWarehouse())
        return;
    // The picker gets m_memberRate as partyChosen last set it, so the member should be chosen
    // before goods are picked.
    TF_Spxs_Add::open(this, {number(), comboKey(comCk), partySn(), session().operatorName}, m_memberRate);
}

void TF_Spxs::addNewGoods()
{
    if (!haveWarehouse())
        return;
    // The new goods goes straight on as a line of this sale, at no discount.
    TF_Cgjh_Goods_Add::open(this, [this](QWidget *over, const QString &goodsSn, const QString &openingStock) {
        // The opening stock serves twice, as the stock shown and as the limit for the negative
        // stock question. With 10 in stock, selling 12 asks and selling 10 does not.
        const Money stock = Money::fromString(openingStock);
        LineRequest line;
        try {
            // If the price cannot be read, only the sale line is given up; the callback ends
            // before the line dialog opens.
            line = SaleLineDialog::newLine(goodsSn, stock);
        } catch (const DbError &e) {
            Msg::warn(over, e.message());
            return;
        }
        // Cost and purchase price are one number here: a price at or below
        // it is questioned twice, as for any new goods.
        TF_Spxs_Sele::open(over, line, Money::fromInt(1), {QString(), stock, true},
                           [this, goodsSn](const Money &price, const Money &quantity, const Money &rate) {
                               // The rate written is the one confirmed in the dialog, which may
                               // differ from the 1 proposed. The returned text is the error
                               // message, empty when the line was added.
                               Documents::DocumentLine l;
                               l.goodsSn = goodsSn;
                               l.price = price;
                               l.quantity = quantity;
                               l.discountRate = rate;
                               l.operatorName = session().operatorName;
                               return draft().addLine(l).error;
                           });
    });
    reloadLines();
}

void TF_Spxs::importWorkbook()
{
    TF_Spxs_Import::open(this, number(), session().operatorName);
    reloadLines();
}

void TF_Spxs::importReceipt()
{
    // The point is relative to this window and mapped to the screen, so the import dialog opens at
    // the same place over the window wherever that stands.
    TF_Spxs_Cgd_Import::open(this, number(), session().operatorName, mapToGlobal(QPoint(15, 178)));
    reloadLines();
}

void TF_Spxs::openLineDialog(qint64 lineId)
{
    LineRequest r;
    // Goods, price, quantity and rate come from the grid's current row, while the change is
    // written to lineId. The caller must therefore pass the id of that same row.
    r.goodsSn = lineGrid->value(QStringLiteral("g_sn")).toString();
    r.price = Money::fromVariant(lineGrid->value(QStringLiteral("ls_dj")));
    r.quantity = Money::fromVariant(lineGrid->value(QStringLiteral("ls_sl")));
    const Money rate = Money::fromVariant(lineGrid->value(QStringLiteral("ls_dzl")));
    // The total limits the quantity, and the warehouse stock is only shown. With 2 in the
    // warehouse and 5 in total, a quantity of 4 raises no stock question, but 6 does.
    const Money total = Money::fromVariant(lineGrid->value(QStringLiteral("g_kc")));
    try {
        r.stock = Money::fromString(stockInWarehouse(comboKey(comCk), r.goodsSn));
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return;
    }
    // The stock shown is the warehouse's; negative stock is judged on the goods' total.
    TF_Spxs_Modi::open(this, r, rate, {QString(), total},
                       [this, lineId](const Money &price, const Money &quantity, const Money &rate) {
                           // Writes through the draft; the grid row read above supplies only the
                           // starting values.
                           return draft().changeLine(lineId, price, quantity, rate).error;
                       });
}

// ------------------------------------------------------------ member

void TF_Spxs::partyChosen()
{
    // The default member counts as no member here: no account is read, and the sale runs at rate
    // 1.
    const bool member = !partySn().isEmpty() && partySn() != defaultMemberSn();
    PartyBalance b;
    if (member) {
        try {
            b = memberAccount(partySn());
        } catch (const DbError &e) {
            // A failed read warns but does not undo the choice of member; the code goes on with
            // the balance as it was constructed.
            Msg::warn(this, e.message());
        }
    }
    if (member && b.found) {
        lGhsYf->setText(DisplayFormat::money(b.due.toDouble()));
        lGhsSf->setText(DisplayFormat::money(b.paid.toDouble()));
        lGhsWf->setText(DisplayFormat::discount(b.opening.toDouble()));
        // The opening field of the balance carries the member's discount rate here: "0.8" makes
        // the rate 0.8, and an empty text means 1, no discount.
        m_memberRate = b.opening.isEmpty() ? Money::fromInt(1) : Money::fromString(b.opening);
    } else {
        // The walk-in member buys at no class discount.
        m_memberRate = Money::fromInt(1);
    }
    // The labels are not reset when there is no account, so hiding the panel keeps the previous
    // member's figures out of sight.
    RzPanel_Ghs1->setVisible(member && b.found);
}

void TF_Spxs::openAccounts(Openers::CustomerAccounts::Start start, const QString &caption)
{
    Openers::CustomerAccounts request;
    request.start = start;
    // The text in the member box becomes the search key of the accounts window. The chooser is
    // reloaded once the call returns, so its list is read afresh.
    request.key = tghs->text().trimmed();
    Openers::openCustomerAccounts(this, request, caption);
    chooser->reload();
}

void TF_Spxs::partyDetail(int item)
{
    // The index is a position in the detail menu, so the order of its actions must match the cases
    // below. It must also be a valid position, because value() gives a null action for any other.
    const QString caption = detailMenu()->actions().value(item)->text();
    switch (item) {
    case 0:
        TF_Spxs_Kh::open(this, partySn(), true);
        break;
    case 1:
        openAccounts(Openers::CustomerAccounts::Start::Documents, caption);
        break;
    case 2:
        // The main menu's windows, behind the main menu's rights.
        if (!Windows::mayEnter(this, QStringLiteral("销售单据查询"), {{"xsgl", 4}}))
            return;
        TF_Xsdjcx::open(this, {tghs->text().trimmed()});
        chooser->reload();
        break;
    case 3: {
        // Without the right, the method ends before the window opens, and the chooser is not
        // reloaded.
        if (!Windows::mayEnter(this, QStringLiteral("销售退货"), {{"xsgl", 2}}))
            return;
        TF_Xsth::Request request;
        request.historyKey = tghs->text().trimmed();
        TF_Xsth::open(this, request);
        chooser->reload();
        break;
    }
    default:
        openAccounts(Openers::CustomerAccounts::Start::Receipts, caption);
    }
}

// ------------------------------------------------------------ save

bool TF_Spxs::settle(const Money &payable, const Money &paid)
{
    // A choice holds for this attempt only, and only for an unpaid rest.
    m_settleMode.clear();
    // Nothing is left to settle when the payment equals or exceeds the amount due, so the save
    // goes on with an empty choice.
    if (payable <= paid)
        return true;
    bool covers = false;
    try {
        covers = cardCoversRest(payable, paid);
    } catch (const DbError &e) {
        // A failed read stops the save, unlike a cancelled dialog: without the card's figures the
        // question could not be put correctly.
        Msg::warn(this, e.message());
        return false;
    }
    // Cancelled: the sale is saved without a choice.
    m_settleMode = TF_Spxs_Save_Cecl::ask(this, payable, paid, covers).value_or(QString());
    return true;
}

bool TF_Spxs::cardCoversRest(const Money &payable, const Money &paid) const
{
    // The card pays with what this sale adds to it.
    return partySn() != defaultMemberSn()
           && payable - paid <= Sales::storedValueForRest(partySn(), payable, paid, programPostingContext());
}

PostingOutcome TF_Spxs::post()
{
    // Relies on settle having run in this attempt, since m_settleMode goes into the sale as settle
    // left it.
    Sales::Sale s;
    takeHeader(s);
    s.memberSn = partySn();
    // The lines are taken from the draft, not from the grid.
    s.lines = draft().lines();
    s.paid = paid();
    s.accountName = comYhzh->currentText();
    s.settleMode = m_settleMode;
    s.remark = tnote->text();
    s.operatorName = session().operatorName;
    const Sales::SaleResult result = Sales::postSale(s, programPostingContext());
    // Kept aside because posting moves the member's balance; printValues needs the earlier one to
    // work out the bonus.
    m_memberBefore = result.memberBefore;
    return result;
}

void TF_Spxs::afterPosting(const QString &number)
{
    // While the flag is set, printValues uses the posted figures. It must span the whole base call
    // and be cleared afterwards, or the next document in entry would print with this sale's
    // figures.
    m_printingPosted = true;
    // The print states the settle the sale was saved with.
    m_postedStored = Money();
    try {
        m_postedStored = Sales::SalesPrints::saleHeader(number).stored;
    } catch (const DbError &e) {
        // The sale is already written at this point, so a failed read only warns; the card's part
        // then stays zero and the base step still runs.
        Msg::warn(this, e.message());
    }
    DocumentForm::afterPosting(number);
    m_printingPosted = false;
}

// ------------------------------------------------------------ printing

Sales::SalePrintValues TF_Spxs::printValues() const
{
    // A posted sale prints the member as he stood before it, a sale in entry the member as he
    // stands now.
    Sales::SalePrintValues v =
        SalesDocPrint::entryValues(*this, m_printingPosted ? m_memberBefore : Sales::memberSnapshot(partySn()));
    if (m_printingPosted) {
        v.stored = m_postedStored;
        // The balance after the save as it was written; the bonus the sale
        // put on the card is what the balance moved beyond the card's part.
        if (m_memberBefore.exists) {
            // The balance is read again here, after the save. With 100 before, 30 paid by the card
            // and 80 now, the bonus is 80 - 100 + 30 = 10.
            v.storedAfter = Sales::memberSnapshot(partySn()).stored;
            v.cardBonus = v.storedAfter - m_memberBefore.stored + v.stored;
        }
        return v;
    }
    // Before saving: the settle the save makes with the choice its dialog
    // preselects (the card, when it pays the rest); a rest the card does not
    // pay waits for the choice at the save, and the print says so.
    const bool covers = v.due > v.paid && cardCoversRest(v.due, v.paid);
    // The card's choice is passed only when it covers the whole rest, otherwise an empty one. With
    // 100 due, 60 paid and nothing from the card, 40 remains as unsettled.
    v.stored = Sales::settleFor(v.due, v.paid, covers ? QStringLiteral("qk") : QString()).stored;
    if (v.due - v.paid - v.stored > Money())
        v.unsettled = v.due - v.paid - v.stored;
    // The card's part is known unless the save still asks how to settle.
    if (v.unsettled.isZero() && v.member.exists && partySn() != defaultMemberSn()) {
        // This value already includes the bonus. If the card holds 100 and the call gives 120, the
        // bonus is 20; with 40 taken from the card, 80 is left after the sale.
        const Money withBonus = Sales::storedValueForRest(partySn(), v.due, v.paid, programPostingContext());
        v.cardBonus = withBonus - v.member.stored;
        v.storedAfter = withBonus - v.stored;
    }
    return v;
}

Report TF_Spxs::documentReport() const
{
    // Only the number is given, so the defaults of Document apply: the "spxs" template, sale
    // lines, and lines at rate 0 kept in the print.
    return SalesDocPrint::report({.number = number()}, printValues());
}

void TF_Spxs::keyPressEvent(QKeyEvent *event)
{
    // Only plain keys are handled here; with Shift, Ctrl or Alt they go to the base form.
    if (event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_F9) {
            // click() acts on a hidden button too, but does nothing while the button is disabled.
            btnAddNew->click();
            return;
        }
        // F2 goes to the member search only while the chooser is visible. Otherwise the key
        // reaches the base form, whose add button names F2 in its caption.
        if (event->key() == Qt::Key_F2 && chooser->isVisible()) {
            chooser->tkey->setFocus();
            chooser->tkey->selectAll();
            return;
        }
    }
    DocumentForm::keyPressEvent(event);
}
