#include "documents/ui/openers.h"

#include "platform/ui/formregistry.h"
#include "platform/ui/messages.h"

#include <QRegularExpression>

namespace Openers {
namespace {
SupplierAccountsEntry &supplierAccounts()
{
    static SupplierAccountsEntry entry;
    return entry;
}
}

void installSupplierAccounts(SupplierAccountsEntry entry)
{
    supplierAccounts() = std::move(entry);
}

void openSupplierAccounts(QWidget *parent, const SupplierAccounts &request, const QString &caption)
{
    if (!supplierAccounts()) {
        QString shown = caption;
        shown.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
        Msg::info(parent, Forms::unavailableText(shown));
        return;
    }
    supplierAccounts()(parent, request);
}

}
