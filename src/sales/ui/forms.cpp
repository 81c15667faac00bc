/*
 * Adds the sales module's windows to the form registry, one Forms::add call for each window class.
 */
#include "sales/ui/forms.h"

#include "sales/ui/qtxs.h"
#include "sales/ui/qtxs_add.h"
#include "sales/ui/qtxs_add2.h"
#include "sales/ui/qtxs_fk.h"
#include "sales/ui/qtxs_jc.h"
#include "sales/ui/qtxs_jg.h"
#include "sales/ui/qtxs_prinset.h"
#include "sales/ui/qtxs_th.h"
#include "sales/ui/qtxs_zp.h"
#include "sales/ui/spxs.h"
#include "sales/ui/spxs_add.h"
#include "sales/ui/spxs_cgd_import.h"
#include "sales/ui/spxs_import.h"
#include "sales/ui/spxs_kh.h"
#include "sales/ui/spxs_save_cecl.h"
#include "sales/ui/spxs_sele.h"
#include "sales/ui/thxs_sele.h"
#include "sales/ui/xsdjcx.h"
#include "sales/ui/xsth.h"
#include "sales/ui/xsth_add.h"
#include "sales/ui/xsth_search.h"
#include "sales/ui/xsth_sele.h"
#include "ui/formregistry.h"

namespace SalesUi {

// Each call names a window by its type alone and passes no arguments; no window is opened here. A
// new sales window needs its header included above and a line of its own below. Some classes share
// a header with a related window, so there are fewer includes than calls. The registry can know
// these windows only after this function has run, so it has to be called before any of them is
// looked up there.
void registerForms()
{
    Forms::add<TF_Qtxs>();
    Forms::add<TF_Qtxs_Add>();
    Forms::add<TF_Qtxs_Add2>();
    Forms::add<TF_Qtxs_Th>();
    Forms::add<TF_Qtxs_Th_Add>();
    Forms::add<TF_Qtxs_Fk>();
    Forms::add<TF_Qtxs_Fk2>();
    Forms::add<TF_Qtxs_Jc>();
    Forms::add<TF_Qtxs_Jg>();
    Forms::add<TF_PosPrinSet>();
    Forms::add<TF_Qtxs_ZpAdd>();
    Forms::add<TF_Qtxs_ZpModi>();
    Forms::add<TF_Qtxs_ZpSele>();
    Forms::add<TF_Qtxs_Modi>();
    Forms::add<TF_Qtxs_Sele>();
    Forms::add<TF_Spxs>();
    Forms::add<TF_Spxs_Add>();
    Forms::add<TF_Spxs_Modi>();
    Forms::add<TF_Spxs_Save_Cecl>();
    Forms::add<TF_Spxs_Sele>();
    Forms::add<TF_Spxs_Kh>();
    Forms::add<TF_Spxs_Import>();
    Forms::add<TF_Spxs_Cgd_Import>();
    Forms::add<TF_Thxs_Sele>();
    Forms::add<TF_Xsth>();
    Forms::add<TF_Xsth_Add>();
    Forms::add<TF_Xsth_Sele>();
    Forms::add<TF_Xsdjcx>();
    Forms::add<TF_Xsth_Search>();
    Forms::add<TF_Xsth_Search_KhSele>();
}

}
