/*
 * Registers the library's window classes with the Forms registry. registerForms makes one
 * Forms::add call per class and passes nothing but the type, so a window missing from the list is
 * not registered here.
 */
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

// Every window of the library, for the tests that walk every window.
void registerForms()
{
    // A new window needs its own line here and its header among the includes above; some of those
    // headers declare more than one of these classes.
    Forms::add<TF_Hycs_Add>();
    Forms::add<TF_Hycs_Modi>();
    Forms::add<TF_Hyfl_Add>();
    Forms::add<TF_Hyfl_Modi>();
    Forms::add<TF_Hygl>();
    Forms::add<TF_Hygl_Add>();
    Forms::add<TF_Hygl_Gjcx>();
    Forms::add<TF_Hygl_Hk>();
    Forms::add<TF_Hygl_Import>();
    Forms::add<TF_Hygl_Mobile>();
    Forms::add<TF_Hygl_Modi>();
    Forms::add<TF_Hygl_Pwd>();
    Forms::add<TF_Hygl_Sf>();
    Forms::add<TF_Hygl_Zz>();
    Forms::add<TF_Hygl_Zz2>();
    Forms::add<TF_Hyksz>();
    Forms::add<TF_Hyksz_Add>();
    Forms::add<TF_Hyksz_Modi>();
    Forms::add<TF_Hyksz_ZpAdd>();
    Forms::add<TF_Hyksz_ZpModi>();
    Forms::add<TF_Hyxf>();
    Forms::add<TF_Hyxf_Jc>();
    Forms::add<TF_Hyxf_pl>();
    Forms::add<TF_Hyyh_Add>();
    Forms::add<TF_Sptj>();
    Forms::add<TF_Hyyh_Modi>();
}

}
