/*
 * Registers the purchasing dialogs, one Forms::add call per class, for receipts, returns and their
 * search and picker windows. The class is the only thing passed.
 */
#include "purchasing/ui/forms.h"

#include "purchasing/ui/cgjh.h"
#include "purchasing/ui/cgjh_add.h"
#include "purchasing/ui/cgjh_ghs.h"
#include "purchasing/ui/cgjh_import.h"
#include "purchasing/ui/cgjh_modi.h"
#include "purchasing/ui/cgjh_save_cecl.h"
#include "purchasing/ui/cgjh_sele.h"
#include "purchasing/ui/cgth.h"
#include "purchasing/ui/cgth_add.h"
#include "purchasing/ui/cgth_ghs.h"
#include "purchasing/ui/purchasequerypanel.h"
#include "purchasing/ui/zdth.h"
#include "ui/formregistry.h"

namespace PurchasingUi {

void registerForms()
{
    // A new dialog needs its own line in this list and its header among the includes; nothing here
    // finds classes by itself.
    Forms::add<TF_Cgjh>();
    Forms::add<TF_Cgjh_Add>();
    Forms::add<TF_Cgjh_Ghs>();
    Forms::add<TF_Cgjh_Import>();
    Forms::add<TF_Cgjh_Modi>();
    Forms::add<TF_Cgjh_Modi2>();
    Forms::add<TF_Cgjh_Save_Cecl>();
    Forms::add<TF_Cgjh_Sele>();
    Forms::add<TF_Cgjh_Sele_Search>();
    Forms::add<TF_Cgth>();
    Forms::add<TF_Cgth_Add>();
    Forms::add<TF_Cgth_Ghs>();
    Forms::add<TF_Cgth_Sele>();
    Forms::add<TF_Cgth_Zdth>();
    Forms::add<TF_Cgth_Zdth_Search>();
    Forms::add<TF_Cgth_Zdth_Search_GhsSele>();
}

}
