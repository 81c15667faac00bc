#include "accounts/ui/forms.h"

#include "accounts/ui/pfzw.h"
#include "accounts/ui/wlzwghs.h"
#include "accounts/ui/wlzwghs_fukuan.h"
#include "accounts/ui/wlzwghs_ghsgh.h"
#include "platform/ui/formregistry.h"

namespace AccountsUi {

void registerForms()
{
    Forms::add<TF_WlzwGhs>();
    Forms::add<TF_WlzwGhs_GhsGh>();
    Forms::add<TF_WlzwGhs_FK1>();
    Forms::add<TF_WlzwGhs_FuKuan>();
    Forms::add<TF_Pfzw>();
    Forms::add<TF_WlzwGhs_Fukuan_Chae>();
    Forms::add<TF_Wlzwghs_Fukuan_Chae2>();
}

}
