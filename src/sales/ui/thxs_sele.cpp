/*
 * Enters one goods of a transfer sale on top of the common line dialog, adding a supplier and a
 * transfer price to its price and quantity. openTransfer() proposes sale price and stock and hands
 * the dialog a save function; FormActivate() empties the supplier and proposes the transfer price;
 * confirmLine() asks for a supplier chosen from the list. The save function then stages the line
 * or adds it to the document, as the request says. m_transfer and m_supplierSn carry the state
 * between these steps, so openTransfer() must come before the window runs.
 */
#include "sales/ui/thxs_sele.h"
#include "sales/salepickers.h"
#include "sales/salelookups.h"

#include "core/fieldtext.h"
#include "core/settings.h"
#include "documents/ui/partychooser.h"
#include "masterdata/ui/ghsgl.h"
#include "platform/figures.h"
#include "ui/windowentry.h"
#include "ui/messages.h"
#include "sales/saledraft.h"
#include "sales/salelinesources.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QToolButton>

namespace {

LineDialog::History history()
{
    const QString &money = DisplayFormat::MoneyPattern;
    LineDialog::History h;
    h.caption = QStringLiteral("客户消费该商品记录");
    h.gridName = QStringLiteral("cxGridXsLs");
    h.source = Sales::Pickers::openSaleHistory;
    h.columns = {{QStringLiteral("ls_xsrq"), QStringLiteral("销售日期"), 130},
                 {QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120},
                 {QStringLiteral("ls_dj"), QStringLiteral("销售单价"), 90, money},
                 {QStringLiteral("ls_sl"), QStringLiteral("数量"), 70},
                 {QStringLiteral("ls_zje"), QStringLiteral("总金额"), 100, money}};
    // The three fields named here must be among the columns above: they tell document number,
    // price and quantity apart by field name, not by position.
    h.numberField = QStringLiteral("gl_djh");
    h.priceField = QStringLiteral("ls_dj");
    h.quantityField = QStringLiteral("ls_sl");
    return h;
}

LineDialog::Quotes quotes()
{
    const QString &money = DisplayFormat::MoneyPattern;
    LineDialog::Quotes q;
    q.caption = QStringLiteral("报价记录");
    q.gridName = QStringLiteral("cxGridKhbj");
    q.source = Sales::Pickers::openCustomerQuotes;
    q.columns = {{QStringLiteral("kb_bjrq"), QStringLiteral("报价日期"), 90},
                 {QStringLiteral("kb_bj"), QStringLiteral("报价"), 80, money},
                 {QStringLiteral("g_jj"), QStringLiteral("预设进价"), 80, money},
                 {QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80, money},
                 {QStringLiteral("u_name"), QStringLiteral("报价人"), 70},
                 {QStringLiteral("kb_note"), QStringLiteral("备注"), 100}};
    q.priceField = QStringLiteral("kb_bj");
    return q;
}


}

TF_Thxs_Sele::TF_Thxs_Sele(QWidget *parent)
    : LineDialog({QStringLiteral("TF_Thxs_Sele"), QStringLiteral("调货销售商品信息(调货销售)"), QStringLiteral("销售价：")}, parent)
{
    // No new box: txsj is the base dialog's own price box under a second name, so what is set on
    // it here changes the base's widget.
    txsj = tgpjjj;
    txsj->setObjectName(QStringLiteral("txsj"));
    tthj = new QLineEdit(this);
    tthj->setObjectName(QStringLiteral("tthj"));
    // Digits with at most four decimals and no sign: typing 12.3456 passes, a fifth decimal is
    // refused. An empty box also matches, so the pattern does not force a price.
    tthj->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*\\.?\\d{0,4}$")), tthj));
    tghs = new QLineEdit(this);
    tghs->setObjectName(QStringLiteral("tghs"));
    tghs->setPlaceholderText(QStringLiteral("输入供货商编号、名称、简码查找(F2)"));
    lzje = new QLabel(this);
    lzje->setObjectName(QStringLiteral("lzje"));
    QFormLayout *input = inputLayout();
    // The supplier comes first: its list opens below it, over the goods data.
    input->insertRow(0, QStringLiteral("供货商："), tghs);
    // Row 1 counts on the supplier row having been put in at 0 just before; both push the base's
    // own rows down.
    input->insertRow(1, QStringLiteral("调货价："), tthj);
    input->addRow(QStringLiteral("总计："), lzje);
    setHistory(history());
    setQuotes(quotes());
    resize(900, 600);

    RzPanelGhs = new PartyChooser(PartyChooser::Kind::Supplier, false, this);
    RzPanelGhs->setObjectName(QStringLiteral("RzPanelGhs"));
    RzPanelGhs->hide();
    // "添加供货商(F8)" adds a new supplier only: the copy from a customer
    // belongs to the purchase window.
    RzPanelGhs->btnGhsAdd->setVisible(true);
    RzPanelGhs->btnGhsAdd->setPopupMode(QToolButton::DelayedPopup);
    RzPanelGhs->btnGhsAdd->setMenu(nullptr);
    connect(RzPanelGhs, &PartyChooser::addRequested, this, [this] {
        TF_Ghsgl_Add::open(this);
        RzPanelGhs->reload();
    });
    connect(RzPanelGhs, &PartyChooser::modifyRequested, this, [this](const QString &sn) {
        TF_Ghsgl_Modi::open(this, sn);
        RzPanelGhs->reload();
    });
    connect(RzPanelGhs, &PartyChooser::chosen, this, [this](const QString &sn, const QString &name) {
        // The number is kept apart from the name shown. confirmLine() and the save go by the
        // number alone, and this is the only place that fills it.
        m_supplierSn = sn;
        tghs->blockSignals(true);
        tghs->setText(name);
        tghs->blockSignals(false);
    });
    // Typing a supplier looks it up; the name typed is no supplier until chosen.
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString &key) {
        // Cleared at each keystroke, before the list opens, so an edited name cannot go on
        // standing for the supplier chosen earlier.
        m_supplierSn.clear();
        RzPanelGhs->popup(tghs, key);
    });
    // The transfer price is left out because the total is sale price times quantity and does not
    // depend on it.
    for (QLineEdit *e : {txsj, tsl})
        connect(e, &QLineEdit::textChanged, this, &TF_Thxs_Sele::showTotal);
}

void TF_Thxs_Sele::openTransfer(const Request &request)
{
    // Kept as a member because the save function below reads it later, when the operator confirms.
    m_transfer = request;
    LineRequest r;
    r.goodsSn = request.goodsSn;
    r.partnerSn = request.partySn;
    r.quantity = Money::fromInt(1);
    r.zeroQuantityMessage = QStringLiteral("数量不能为0，重新输入！");
    r.stock = Money::fromString(request.stock);
    try {
        // A failed read is reported and the window still opens: the price stays at its default if
        // its own read failed, and the stock stays as the request gave it.
        r.price = Sales::proposedSalePrice(request.goodsSn, currentSettings().params.salesPriceMode);
        if (!request.staged)
            r.stock = Sales::goodsTotalStock(request.goodsSn);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    // Runs at saving, so transfer price and supplier are those in the window then. The line is
    // filled by position: sale price first, transfer price second, and swapping them would still
    // compile. The error text goes back to the dialog.
    open(r, [this](const Money &price, const Money &quantity) {
        const Sales::TransferSaleLine line{m_transfer.goodsSn, price, transferPrice(), quantity, m_supplierSn,
                                           m_transfer.operatorName};
        return (m_transfer.staged ? Sales::stageTransferSaleLine(line)
                                  : Sales::addTransferSaleLine(m_transfer.documentNo, line))
            .error;
    });
}

TF_Cgjh_Goods_Add::FollowUp TF_Thxs_Sele::followUp(Request request)
{
    // The request is captured by value, as the function runs after followUp() has returned. It is
    // mutable because each run writes the new goods and its opening stock into that copy, while
    // document number, customer and operator stay as given.
    return [request](QWidget *over, const QString &goodsSn, const QString &openingStock) mutable {
        request.goodsSn = goodsSn;
        request.stock = openingStock;
        Windows::Opening<TF_Thxs_Sele> sele(over);
        sele->openTransfer(request);
        sele.run();
    };
}

void TF_Thxs_Sele::FormActivate()
{
    // The base goes first; the resets below then work on a dialog it has already prepared.
    LineDialog::FormActivate();
    m_supplierSn.clear();
    tghs->clear();
    RzPanelGhs->hide();
    try {
        tthj->setText(Sales::proposedTransferPrice(request().goodsSn, currentSettings().params.purchasePriceMode).toString());
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    // The setting locks the sale price only; the transfer price stays open to editing.
    txsj->setEnabled(currentSettings().params.allowPriceEdit);
    // Called outright, since textChanged fires only when a text differs from the one before.
    showTotal();
    tsl->setFocus();
    tsl->selectAll();
}

Money TF_Thxs_Sele::transferPrice() const
{
    return Money::fromString(tthj->text());
}

void TF_Thxs_Sele::showTotal()
{
    // A price of 12.50 and a quantity of 3 give 37.50.
    lzje->setText(DisplayFormat::money((price() * quantity()).toDouble()));
}

void TF_Thxs_Sele::openSuppliers()
{
    RzPanelGhs->popup(tghs, QString());
}

bool TF_Thxs_Sele::confirmLine()
{
    // Tests the chosen number, not the text: a name typed but not picked is refused too, and the
    // list opens at once for the choice.
    if (m_supplierSn.isEmpty()) {
        Msg::info(this, QStringLiteral("供货商必须输入！"));
        openSuppliers();
        return false;
    }
    return true;
}

void TF_Thxs_Sele::keyPressEvent(QKeyEvent *event)
{
    // While the supplier list is open these keys belong to it, and each returns before the base
    // sees it. Esc therefore hides the list and leaves the dialog open.
    if (event->modifiers() == Qt::NoModifier && RzPanelGhs->isVisible()) {
        if (event->key() == Qt::Key_F5) {
            RzPanelGhs->take();
            return;
        }
        if (event->key() == Qt::Key_F8) {
            RzPanelGhs->btnGhsAdd->defaultAction()->trigger();
            return;
        }
        if (event->key() == Qt::Key_F9) {
            RzPanelGhs->btnGhsModi->click();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            RzPanelGhs->hide();
            return;
        }
    }
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F2) {
        openSuppliers();
        return;
    }
    LineDialog::keyPressEvent(event);
}
