#pragma once
#include <QString>

#include <functional>

class QWidget;

// Typed entries of windows that a lower window library opens although the
// window lives in a higher one (the purchase forms open the suppliers'
// accounts). The request type lives here, where both sides see it; the
// higher library installs the entry when its registerForms() runs, so the
// tie is checked by the compiler and visible in one place.
namespace Openers {

// "往来账务(供货商)" opened for a supplier or a search.
struct SupplierAccounts {
    enum class Start { Default, Documents, Payments };
    // Documents: page 1 searched for key; Payments: page 5 searched for key.
    Start start = Start::Default;
    QString key;
    // Opened from a purchase return: a receipt chosen for a whole return
    // goes into that open return, which copies it under its own number and
    // answers whether it took it (the window then closes; a refusal is shown
    // over `over`). Empty: the receipt goes into a new return.
    std::function<bool(QWidget *over, const QString &receiptNo)> intoOpenReturn;
    // The supplier workbench: page 1 searched for this supplier's name first.
    QString supplierName;
};
using SupplierAccountsEntry = std::function<void(QWidget *parent, const SupplierAccounts &)>;
void installSupplierAccounts(SupplierAccountsEntry entry);
// Opens the window; without an installed entry, tells the operator
// "该功能尚未提供：" + caption (the menu item's text, its key dropped).
void openSupplierAccounts(QWidget *parent, const SupplierAccounts &request, const QString &caption);

// "业务员销售统计" / "业务员采购统计" opened on one salesman (by name), as
// the salesman window opens them.
struct SalesmanStatistics {
    enum class Side { Sales, Purchases };
    Side side = Side::Sales;
    QString salesman;
};
using SalesmanStatisticsEntry = std::function<void(QWidget *parent, const SalesmanStatistics &)>;
void installSalesmanStatistics(SalesmanStatisticsEntry entry);
// Opens the window; without an installed entry, tells the operator so as
// openSupplierAccounts() does.
void openSalesmanStatistics(QWidget *parent, const SalesmanStatistics &request, const QString &caption);

// Windows of a higher library that a lower one opens as they are, with no
// request (the counter console's "查看库存" and "消费查询").
enum class Window { StockQuery, GoodsSalesStatistics };
using WindowEntry = std::function<void(QWidget *parent)>;
void installWindow(Window window, WindowEntry entry);
// Opens it; without an installed entry, tells the operator so as
// openSupplierAccounts() does.
void openWindow(QWidget *parent, Window window, const QString &caption);

// "往来账务(客户)" opened from a sale or a customer return.
struct CustomerAccounts {
    enum class Start { Default, Documents, Receipts };
    // Documents: page 1 searched for key; Receipts: page 5 searched for key.
    Start start = Start::Default;
    QString key;
    // Opened from a customer return: a sale chosen for a whole return goes
    // into that open return, which copies it under its own number and
    // answers whether it took it (the window then closes; a refusal is shown
    // over `over`). Empty: the sale goes into a new return.
    std::function<bool(QWidget *over, const QString &saleNo)> intoOpenReturn;
};
using CustomerAccountsEntry = std::function<void(QWidget *parent, const CustomerAccounts &)>;
void installCustomerAccounts(CustomerAccountsEntry entry);
void openCustomerAccounts(QWidget *parent, const CustomerAccounts &request, const QString &caption);

// "商品拆分捆绑" opened on a goods of a warehouse (by code), as the sale's goods
// picker opens it.
struct SplitBundle {
    bool bundle = false;
    QString goodsSn;
    QString warehouseSn;
};
using SplitBundleEntry = std::function<void(QWidget *parent, const SplitBundle &)>;
void installSplitBundle(SplitBundleEntry entry);
void openSplitBundle(QWidget *parent, const SplitBundle &request, const QString &caption);

// A saved document of any kind opened on its number: the preview of its
// print, as the salesman window's "查看单据" shows it.
struct SavedDocument {
    QString number;
};
using SavedDocumentEntry = std::function<void(QWidget *parent, const SavedDocument &)>;
void installSavedDocument(SavedDocumentEntry entry);
void openSavedDocument(QWidget *parent, const SavedDocument &request, const QString &caption);

}
