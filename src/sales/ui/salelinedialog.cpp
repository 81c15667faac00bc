/*
 * Adds a discount rate to the base line dialog and puts the sale's questions between the
 * operator's confirmation and the write. openSale stores rate and checks first, FormActivate then
 * fills the boxes, and each later edit of price, rate or quantity runs through showResults. The
 * boxes hold the current values: price(), quantity() and rate() are read again wherever they are
 * needed. confirmLine has the last word, and a false from it keeps the line from being written.
 */
#include "sales/ui/salelinedialog.h"
#include "sales/salelookups.h"

#include "platform/figures.h"
#include "core/fieldtext.h"
#include "core/settings.h"
#include "sales/saledraft.h"
#include "masterdata/ui/spxxgl_price.h"
#include "ui/captionfit.h"
#include "ui/messages.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

SaleLineDialog::SaleLineDialog(const QString &objectName, const QString &caption, QWidget *parent, bool namedPrices)
    : LineDialog({objectName, caption, QStringLiteral("参考售价：")}, parent)
{
    tgpjjj->setObjectName(QStringLiteral("tgsj"));
    tdzl = new QLineEdit(this);
    tdzl->setObjectName(QStringLiteral("tdzl"));
    tdzl->setMaxLength(6);
    // The pattern admits no sign and at most four decimals, but an empty box matches too. It
    // therefore does not prove a usable rate; confirmLine still refuses zero.
    tdzl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*\\.?\\d{0,4}$")), tdzl));
    ldazhe = new QLabel(QStringLiteral("1为不打折,0.8为打8折"), this);
    ldazhe->setObjectName(QStringLiteral("ldazhe"));
    lzhj = new QLabel(this);
    lzhj->setObjectName(QStringLiteral("lzhj"));
    lzje = new QLabel(this);
    lzje->setObjectName(QStringLiteral("lzje"));
    QFormLayout *input = inputLayout();
    if (namedPrices) {
        btnSpsj = new QPushButton(QStringLiteral("..."), this);
        btnSpsj->setObjectName(QStringLiteral("btnSpsj"));
        btnSpsj->setToolTip(QStringLiteral("商品售价列表"));
        btnSpsj->setAutoDefault(false);
        CaptionFit::button(btnSpsj);
        // The button stands beside the price, in the price's row.
        int row = 0;
        QFormLayout::ItemRole role;
        // The row has to be read while the layout still holds the box. Removing the box empties
        // the field cell, which setLayout needs free.
        input->getWidgetPosition(tgpjjj, &row, &role);
        input->removeWidget(tgpjjj);
        auto *price = new QHBoxLayout;
        price->setSpacing(2);
        price->addWidget(tgpjjj, 1);
        price->addWidget(btnSpsj);
        input->setLayout(row, QFormLayout::FieldRole, price);
        connect(btnSpsj, &QPushButton::clicked, this, &SaleLineDialog::chooseNamedPrice);
    }
    // The hint goes in at row 2 after the rate took row 1, so it stands directly below the rate.
    input->insertRow(1, QStringLiteral("打折率："), tdzl);
    input->insertRow(2, QString(), ldazhe);
    input->addRow(QStringLiteral("折后单价："), lzhj);
    input->addRow(QStringLiteral("总计："), lzje);
    // Tab goes down the boxes as they stand: price (and its list), rate,
    // quantity, then the buttons.
    QWidget *beforeRate = tgpjjj;
    if (btnSpsj) {
        setTabOrder(tgpjjj, btnSpsj);
        beforeRate = btnSpsj;
    }
    setTabOrder(beforeRate, tdzl);
    setTabOrder(tdzl, tsl);
    // textChanged also fires for setText, so a price taken from the list refreshes the results
    // like a typed one.
    for (QLineEdit *e : {tgpjjj, tdzl, tsl})
        connect(e, &QLineEdit::textChanged, this, &SaleLineDialog::showResults);
    // The hint appears on the first entry into the rate box and stays until the next FormActivate
    // hides it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now == tdzl)
            ldazhe->show();
    });
}

void SaleLineDialog::openSale(const LineRequest &request, const Money &rate, const Checks &checks, SaveFn save)
{
    // Both must be stored before open, since FormActivate reads m_rate and confirmLine reads
    // m_checks.
    m_rate = rate;
    m_checks = checks;
    open(request, std::move(save));
}

Money SaleLineDialog::rate() const
{
    return Money::fromString(tdzl->text());
}

LineRequest SaleLineDialog::newLine(const QString &goodsSn, const Money &stock)
{
    LineRequest r;
    r.goodsSn = goodsSn;
    r.price = Sales::proposedSalePrice(goodsSn, currentSettings().params.salesPriceMode);
    r.quantity = Money::fromInt(1);
    r.stock = stock;
    return r;
}

void SaleLineDialog::FormActivate()
{
    LineDialog::FormActivate();
    tdzl->setText(DisplayFormat::discount(m_rate.toDouble()));
    setPriceEditable(currentSettings().params.allowPriceEdit);
    ldazhe->hide();
    // Called outright because setText sends no textChanged when the text stays the same.
    showResults();
    tsl->setFocus();
    tsl->selectAll();
}

void SaleLineDialog::setPriceEditable(bool on)
{
    // The button is locked with the box; otherwise the list could still change a price that may
    // not be edited.
    tgpjjj->setEnabled(on);
    if (btnSpsj)
        btnSpsj->setEnabled(on);
}

void SaleLineDialog::chooseNamedPrice()
{
    const QString before = tgpjjj->text();
    if (const auto chosen = TF_Spxxgl_Price::open(this, {QStringLiteral("spxs_sele"), request().goodsSn}))
        tgpjjj->setText(*chosen);
    // A price taken from the list reads like one the box was opened with.
    if (tgpjjj->text() != before)
        setPrice(price());
}

void SaleLineDialog::showResults()
{
    // Price 50 at rate 0.8 gives 40 after discount, and quantity 3 gives a total of 120. The total
    // uses the net amount itself, not the formatted label.
    const Money net = price() * rate();
    lzhj->setText(DisplayFormat::money(net.toDouble()));
    lzje->setText(DisplayFormat::money((net * quantity()).toDouble()));
}

bool SaleLineDialog::confirmLine()
{
    if (rate() <= Money()) {
        Msg::info(this, QStringLiteral("打折率错误，重新输入！"));
        return false;
    }
    const Money net = price() * rate();
    try {
        const Money purchase = Sales::referencePurchasePrice(request().goodsSn);
        // Equality asks as well: a net price of 40 against a purchase price of 40 needs a yes.
        if (net <= purchase && !Msg::ask(this, QStringLiteral("打折后售价小于进价，继续销售吗?")))
            return false;
        if (m_checks.costQuestion || !m_checks.costWarehouseSn.isEmpty()) {
            const std::optional<Money> avg = m_checks.costWarehouseSn.isEmpty()
                                                 ? std::nullopt
                                                 : Sales::warehouseCost(m_checks.costWarehouseSn, request().goodsSn);
            // Without a warehouse, or without an average cost in it, the purchase price serves as
            // the cost.
            const Money cost = avg.value_or(purchase);
            if (net <= cost && !Msg::ask(this, QStringLiteral("该商品销售价格低于其成本价格，是否继续操作?")))
                return false;
        }
    } catch (const DbError &e) {
        // When the prices cannot be read, the line is refused instead of passing unchecked.
        Msg::warn(this, e.message());
        return false;
    }
    if (quantity() > m_checks.stockLimit
        && !Msg::ask(this, QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?")))
        return false;
    return !m_checks.returnQuestion || !returnTooMuch(this, quantity(), m_checks.returnLimit);
}

bool SaleLineDialog::returnTooMuch(QWidget *parent, const Money &quantity, const Money &limit)
{
    // A quantity up to and including the limit returns false without a question.
    return quantity > limit && !Msg::ask(parent, QStringLiteral("退货数量大于该会员的购买数量，继续退货吗？"));
}
