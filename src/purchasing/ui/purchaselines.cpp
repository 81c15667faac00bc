/*
 * Prepares what a purchase line dialog opens with and sets up the dialog itself. The functions
 * receiptLine, draftLine and returnLine each build a LineRequest through lineOf() and differ in
 * where price and stock come from. PurchaseLineDialog adds the receipt history, the quotes and a
 * running total to the general line dialog. No state is kept here: settings and stock are read at
 * each call.
 */
#include "purchasing/ui/purchaselines.h"

#include "core/settings.h"
#include "core/lookup.h"
#include "platform/displayformat.h"
#include "purchasing/purchaselookups.h"
#include "purchasing/purchasereturnpick.h"
#include "purchasing/receiptdraft.h"
#include "purchasing/ui/cgjh_sele.h"
#include "ui/grid.h"
#include "ui/named.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace PurchaseLines {

namespace {
LineRequest lineOf(const QString &goodsSn, const Money &price, const Money &quantity, const Money &stock)
{
    LineRequest r;
    r.goodsSn = goodsSn;
    r.price = price;
    r.quantity = quantity;
    r.stock = stock;
    return r;
}
}

void addLineTotal(LineDialog *dialog, QFormLayout *input)
{
    auto *total = named(new QLabel(dialog), "lzje");
    total->setTextInteractionFlags(Qt::TextSelectableByMouse);
    input->addRow(QStringLiteral("总金额："), total);
    // Captures the two pointers by value, since it runs long after this function has returned. A
    // price of 411.5 and a quantity of 3 make 1234.5, shown as "￥1,234.50".
    const auto show = [dialog, total] {
        total->setText(DisplayFormat::money((dialog->price() * dialog->quantity()).toDouble()));
    };
    // The label is the context object of both connections, so Qt drops them when it is destroyed
    // and the lambda can't write to a dead label.
    QObject::connect(dialog->tgpjjj, &QLineEdit::textChanged, total, show);
    QObject::connect(dialog->tsl, &QLineEdit::textChanged, total, show);
    // Run once by hand, as textChanged comes only with a later edit.
    show();
}

Money proposedPrice(const QString &goodsSn)
{
    // The price setting is the operator's choice of the moment, read when the line opens.
    return Purchasing::proposedPurchasePrice(goodsSn, currentSettings().params.purchasePriceMode);
}

LineRequest receiptLine(const QString &goodsSn, const QString &supplierSn, const Money &stock)
{
    // The quantity is a default Money, as the user has yet to enter it; the stock is the caller's
    // figure and isn't read again.
    LineRequest r = lineOf(goodsSn, proposedPrice(goodsSn), Money(), stock);
    r.partnerSn = supplierSn;
    return r;
}

LineRequest draftLine(const QString &goodsSn, const Money &price, const Money &quantity, const QString &warehouseSn)
{
    // Passing false limits the stock to the given warehouse, whereas returnLine() takes the goods'
    // total.
    return lineOf(goodsSn, price, quantity, stockOf(goodsSn, warehouseSn, false));
}

LineRequest returnLine(const QString &goodsSn, const QString &supplierSn, const Money &price, const Money &quantity)
{
    LineRequest r = lineOf(goodsSn, price, quantity, PurchaseReturn::totalStock(goodsSn));
    r.partnerSn = supplierSn;
    r.priceCaption = QStringLiteral("退货单价：");
    r.overStockMessage = QStringLiteral("库存数量小于退货数量，不能退货！");
    return r;
}

Money stockOf(const QString &goodsSn, const QString &warehouseSn, bool total)
{
    // With total set, the "all" argument asks for the overall figure; otherwise only the
    // warehouse's own stock is read.
    return Money::fromString(total ? stockQty(warehouseSn, goodsSn, QStringLiteral("all"))
                                   : stockInWarehouse(warehouseSn, goodsSn));
}

}

PurchaseLineDialog::PurchaseLineDialog(const Setup &setup, QWidget *parent)
    : LineDialog(setup, parent)
{
    const QString &money = DisplayFormat::MoneyPattern;
    // The setup is filled by position. The field names after the column list (j_sn, jh_dj, then
    // jh_sl twice) must keep their order and match fields of the history query.
    setHistory({QStringLiteral("该商品进货记录"),
                QStringLiteral("cxGridJhLs"),
                PurchaseLookups::openReceiptHistory,
                {{QStringLiteral("j_jhrq"), QStringLiteral("供货日期"), 90},
                 {QStringLiteral("j_sn"), QStringLiteral("单据号"), 130},
                 {QStringLiteral("jh_dj"), QStringLiteral("采购单价"), 90, money},
                 {QStringLiteral("jh_sl"), QStringLiteral("数量"), 60},
                 {QStringLiteral("jh_zje"), QStringLiteral("总金额"), 100, money}},
                QStringLiteral("j_sn"),
                QStringLiteral("jh_dj"),
                QStringLiteral("jh_sl"),
                QStringLiteral("jh_sl")});
    // The history sums what was bought as well as how many.
    historyGrid->setFooter({{QStringLiteral("jh_sl"), GridFooter::Sum}, {QStringLiteral("jh_zje"), GridFooter::Sum}});
    setQuotes({QStringLiteral("报价记录"),
               QStringLiteral("cxGridZjbj"),
               PurchaseLookups::openQuotesOfGoods,
               {{QStringLiteral("gb_bjrq"), QStringLiteral("报价日期"), 90},
                {QStringLiteral("gb_bj"), QStringLiteral("报价"), 90, money},
                {QStringLiteral("g_jj"), QStringLiteral("预设进价"), 90, money},
                {QStringLiteral("g_sj"), QStringLiteral("预设售价"), 90, money},
                {QStringLiteral("u_name"), QStringLiteral("报价人"), 70},
                {QStringLiteral("gb_note"), QStringLiteral("备注"), 140}},
               QStringLiteral("gb_bj")});
    // The base constructor has already made the price and quantity boxes, which addLineTotal()
    // connects to and reads at once.
    PurchaseLines::addLineTotal(this, inputLayout());
}

void PurchaseLineDialog::searchHistory()
{
    TF_Cgjh_Sele_Search::open(this);
}
