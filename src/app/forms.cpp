/*
 * Calls the registration of ten window libraries and then fills the menu table. main() runs it
 * once, after the log has started and before the application is set up and run.
 */
#include "app/forms.h"
#include "app/menuentries.h"

#include "accounts/ui/forms.h"
#include "finance/ui/forms.h"
#include "inventory/ui/forms.h"
#include "masterdata/ui/forms.h"
#include "members/ui/forms.h"
#include "purchasing/ui/forms.h"
#include "sales/ui/forms.h"
#include "shell/ui/forms.h"
#include "statistics/ui/forms.h"
#include "system/ui/forms.h"

void registerAllForms()
{
    ShellUi::registerForms();
    SystemUi::registerForms();
    MasterdataUi::registerForms();
    MembersUi::registerForms();
    PurchasingUi::registerForms();
    InventoryUi::registerForms();
    SalesUi::registerForms();
    AccountsUi::registerForms();
    StatisticsUi::registerForms();
    FinanceUi::registerForms();
    installMenuEntries();
}
