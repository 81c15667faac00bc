#pragma once
#include "documents/ui/linedialog.h"

// The purchase line dialogs: the goods' purchase history and the supplier's
// quotes to take values from, and what each opener proposes.
namespace PurchaseLines {

// The purchase price the price setting proposes for the goods.
Money proposedPrice(const QString &goodsSn);
// A new purchase line: the price the price setting proposes, and the stock
// figure the opener shows.
LineRequest receiptLine(const QString &goodsSn, const QString &supplierSn, const Money &stock);
// A line of the receipt in entry (or one staged for it): its values and
// the stock in the receipt's warehouse.
LineRequest draftLine(const QString &goodsSn, const Money &price, const Money &quantity, const QString &warehouseSn);
// A line going back to the supplier: "退货单价：", the goods' total stock,
// and no more may go back than that stock.
LineRequest returnLine(const QString &goodsSn, const QString &supplierSn, const Money &price, const Money &quantity);
// The stock in the warehouse, or the goods' total stock.
Money stockOf(const QString &goodsSn, const QString &warehouseSn, bool total);
// "总金额：" `lzje` under price and quantity: the line's amount as the two
// boxes make it, "￥1,234.50", following every change of either.
void addLineTotal(LineDialog *dialog, class QFormLayout *input);

}

// A line dialog with the goods' purchase history ("查询(&Z)" finds a receipt
// number in it) and the supplier's quotes.
class PurchaseLineDialog : public LineDialog {
    Q_OBJECT
public:
    explicit PurchaseLineDialog(const Setup &setup, QWidget *parent = nullptr);

protected:
    void searchHistory() override;
};
