#include "app/forms.h"

#include "admin/ui/forms.h"
#include "core/ui/forms.h"
#include "inventory/ui/forms.h"
#include "masterdata/ui/forms.h"
#include "purchasing/ui/forms.h"

void registerAllForms()
{
    CoreUi::registerForms();
    AdminUi::registerForms();
    MasterdataUi::registerForms();
    PurchasingUi::registerForms();
    InventoryUi::registerForms();
}
