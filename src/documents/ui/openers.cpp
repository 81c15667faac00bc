/*
 * Keeps one replaceable function per window and runs it on request, so that the calling library
 * needs no link to the one that owns the window. An install function moves the entry into its
 * slot; the matching open function calls it with the parent and any request, or shows a message
 * while the slot is empty. An install therefore has to come before the first open that should
 * reach the window.
 */
#include "documents/ui/openers.h"

#include "ui/windowentry.h"
#include "ui/messages.h"

#include <QRegularExpression>

namespace Openers {
namespace {
// The static is built on the first call, so a slot is ready even for an installer that runs during
// static initialisation. It is returned by reference because the install function assigns to it.
SupplierAccountsEntry &supplierAccounts()
{
    static SupplierAccountsEntry entry;
    return entry;
}

SalesmanStatisticsEntry &salesmanStatistics()
{
    static SalesmanStatisticsEntry entry;
    return entry;
}

CustomerAccountsEntry &customerAccounts()
{
    static CustomerAccountsEntry entry;
    return entry;
}

SplitBundleEntry &splitBundle()
{
    static SplitBundleEntry entry;
    return entry;
}

SavedDocumentEntry &savedDocument()
{
    static SavedDocumentEntry entry;
    return entry;
}

WindowEntry &windowEntry(Window window)
{
    // Indexed by the enum's value: StockQuery is 0, GoodsSalesStatistics is 1. A new Window value
    // needs a larger array, or the index runs past its end.
    static WindowEntry entries[2];
    return entries[int(window)];
}

// Runs the installed entry, or tells the operator the window is not there
// (the caption is the menu item's text, its key dropped).
template <class Entry, class Request>
void openOrSay(const Entry &entry, QWidget *parent, const Request &request, const QString &caption)
{
    if (!entry) {
        QString shown = caption;
        // Drops only a one-character key at the very end: "往来账务(供货商)(&W)" becomes "往来账务(供货商)", as
        // brackets without "&" do not match.
        shown.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
        Msg::info(parent, Windows::unavailableText(shown));
        return;
    }
    entry(parent, request);
}
}

void installSupplierAccounts(SupplierAccountsEntry entry)
{
    // Installing again replaces the earlier entry; installing an empty function brings back the
    // message.
    supplierAccounts() = std::move(entry);
}

void openSupplierAccounts(QWidget *parent, const SupplierAccounts &request, const QString &caption)
{
    openOrSay(supplierAccounts(), parent, request, caption);
}

void installSalesmanStatistics(SalesmanStatisticsEntry entry)
{
    salesmanStatistics() = std::move(entry);
}

void openSalesmanStatistics(QWidget *parent, const SalesmanStatistics &request, const QString &caption)
{
    openOrSay(salesmanStatistics(), parent, request, caption);
}

void installWindow(Window window, WindowEntry entry)
{
    windowEntry(window) = std::move(entry);
}

void openWindow(QWidget *parent, Window window, const QString &caption)
{
    // This entry takes no request, so it cannot go through openOrSay(), which calls with two
    // arguments.
    const WindowEntry &entry = windowEntry(window);
    if (!entry) {
        Msg::info(parent, Windows::unavailableText(caption));
        return;
    }
    entry(parent);
}

void installCustomerAccounts(CustomerAccountsEntry entry)
{
    customerAccounts() = std::move(entry);
}

void openCustomerAccounts(QWidget *parent, const CustomerAccounts &request, const QString &caption)
{
    // The request travels by reference, its intoOpenReturn callback included; an entry that needs
    // it after returning must keep a copy.
    openOrSay(customerAccounts(), parent, request, caption);
}

void installSplitBundle(SplitBundleEntry entry)
{
    splitBundle() = std::move(entry);
}

void openSplitBundle(QWidget *parent, const SplitBundle &request, const QString &caption)
{
    openOrSay(splitBundle(), parent, request, caption);
}

void installSavedDocument(SavedDocumentEntry entry)
{
    savedDocument() = std::move(entry);
}

void openSavedDocument(QWidget *parent, const SavedDocument &request, const QString &caption)
{
    openOrSay(savedDocument(), parent, request, caption);
}

}
