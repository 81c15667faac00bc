#include "members/ui/forms.h"

#include "members/ui/hygl.h"
#include "members/ui/hyksz.h"
#include "members/ui/hyksz_dialogs.h"
#include "members/ui/hygl_add.h"
#include "members/ui/hygl_gjcx.h"
#include "members/ui/hygl_import.h"
#include "members/ui/hygl_modi.h"
#include "members/ui/hygl_sf.h"
#include "members/ui/hygl_zz.h"
#include "members/ui/hyxf.h"
#include "members/ui/hyxf_jc.h"
#include "members/ui/hyxf_pl.h"
#include "members/ui/sptj.h"
#include "ui/formregistry.h"

namespace MembersUi {

// The menu opens the windows registered with their entry; the others are
// opened for a member, a level or a goods row by the windows above and are
// listed for the tests that walk every window.
void registerForms()
{
    Forms::add<TF_Hycs_Add>();
    Forms::add<TF_Hycs_Modi>();
    Forms::add<TF_Hyfl_Add>();
    Forms::add<TF_Hyfl_Modi>();
    Forms::addEntry<TF_Hygl>();
    Forms::addEntry<TF_Hygl_Add>();
    Forms::add<TF_Hygl_Gjcx>();
    Forms::add<TF_Hygl_Hk>();
    Forms::addEntry<TF_Hygl_Import>();
    Forms::addEntry<TF_Hygl_Mobile>();
    Forms::add<TF_Hygl_Modi>();
    Forms::add<TF_Hygl_Pwd>();
    Forms::add<TF_Hygl_Sf>();
    Forms::add<TF_Hygl_Zz>();
    Forms::add<TF_Hygl_Zz2>();
    Forms::addEntry<TF_Hyksz>();
    Forms::add<TF_Hyksz_Add>();
    Forms::add<TF_Hyksz_Modi>();
    Forms::add<TF_Hyksz_ZpAdd>();
    Forms::add<TF_Hyksz_ZpModi>();
    Forms::add<TF_Hyxf>();
    Forms::add<TF_Hyxf_Jc>();
    Forms::addEntry<TF_Hyxf_pl>();
    Forms::add<TF_Hyyh_Add>();
    Forms::addEntry<TF_Sptj>();
    Forms::add<TF_Hyyh_Modi>();
}

}
