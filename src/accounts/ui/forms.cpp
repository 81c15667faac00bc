#include "accounts/ui/forms.h"

#include "accounts/ui/wlzwghs.h"
#include "accounts/ui/wlzwghs_ghsgh.h"
#include "platform/ui/formregistry.h"

namespace AccountsUi {

void registerForms()
{
    Forms::add<TF_WlzwGhs>();
    Forms::add<TF_WlzwGhs_GhsGh>();
}

}
