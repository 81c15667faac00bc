/*
 * Connects the inventory windows to the rest of the program at start-up. One function installs two
 * callbacks in Openers, so code elsewhere can ask for the split/bundle wizard or the stock query
 * without including those form headers, and then adds a list of inventory form types to the form
 * registry. Until it has run, neither opener has a handler from here.
 */
#include "inventory/ui/forms.h"

#include "inventory/ui/bsby.h"
#include "inventory/ui/bsby_add.h"
#include "inventory/ui/cfkb.h"
#include "inventory/ui/kcbj.h"
#include "inventory/ui/kccb.h"
#include "inventory/ui/kccx.h"
#include "inventory/ui/kccx_add.h"
#include "inventory/ui/kccx_cx.h"
#include "inventory/ui/kccx_jj.h"
#include "inventory/ui/kccx_jth.h"
#include "inventory/ui/kccxmx.h"
#include "inventory/ui/kcdb.h"
#include "inventory/ui/kcdb_add.h"
#include "inventory/ui/kcdb_import.h"
#include "inventory/ui/kcpd.h"
#include "inventory/ui/kcpd_add.h"
#include "inventory/ui/kcpd_pd.h"
#include "inventory/ui/qcjz.h"
#include "documents/ui/openers.h"
#include "ui/formregistry.h"

namespace InventoryUi {
namespace {
void openSplitBundle(QWidget *parent, const Openers::SplitBundle &request)
{
    // The request's flag picks the wizard: true gives Bundle, false gives Split. Opening is filled
    // by position, so goods must stay ahead of warehouse.
    TF_Cfkb::open(parent, TF_Cfkb::Opening{request.bundle ? CfkbWizard::Bundle : CfkbWizard::Split, request.goodsSn,
                                           request.warehouseSn});
}
}

void registerForms()
{
    // openSplitBundle has internal linkage, so this pointer is the way other files reach it.
    Openers::installSplitBundle(&openSplitBundle);
    Openers::installWindow(Openers::Window::StockQuery, [](QWidget *parent) { TF_Kccx::open(parent); });
    Forms::add<TF_Bsby>();
    Forms::add<TF_Bsby_Add>();
    Forms::add<TF_Bsby_Confirm>();
    Forms::add<TF_Bsby_Cx>();
    Forms::add<TF_Bsby_Modi>();
    Forms::add<TF_Bsby_Sele>();
    Forms::add<TF_Cfkb>();
    Forms::add<TF_Cfkb_Cx>();
    Forms::add<TF_Kcbj>();
    Forms::add<TF_Kcbj_Modi>();
    Forms::add<TF_Kccb>();
    Forms::add<TF_Kccx>();
    Forms::add<TF_Kccx_Add>();
    Forms::add<TF_Kccx_Cx>();
    Forms::add<TF_Kccx_Jj>();
    Forms::add<TF_Kccx_Jth>();
    Forms::add<TF_Kccx_Mx>();
    Forms::add<TF_Kccx_Sele>();
    Forms::add<TF_Kcdb>();
    Forms::add<TF_Kcdb_Add>();
    Forms::add<TF_Kcdb_Cx>();
    Forms::add<TF_Kcdb_Import>();
    Forms::add<TF_Kcdb_Modi>();
    Forms::add<TF_Kcdb_Sele>();
    Forms::add<TF_Kcpd>();
    Forms::add<TF_Kcpd_Add>();
    Forms::add<TF_Kcpd_Cx>();
    Forms::add<TF_Kcpd_Pd>();
    Forms::add<TF_Qcjz>();
    Forms::add<TF_Qcjz_Add>();
}

}
