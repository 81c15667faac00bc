/*
 * Registers the window classes of this library one by one with the form catalogue. The work is a
 * flat run of Forms::add calls, one per class, with no condition and no result. Since each class
 * is a template argument, the header that declares it has to be among the includes above.
 */
#include "masterdata/ui/forms.h"

#include "masterdata/ui/cgjh_goods_add.h"
#include "masterdata/ui/ckgl.h"
#include "masterdata/ui/dictionarywindow.h"
#include "masterdata/ui/fkfs.h"
#include "masterdata/ui/ghsgl.h"
#include "masterdata/ui/ghsgl_import.h"
#include "masterdata/ui/ghslx.h"
#include "masterdata/ui/htgl.h"
#include "masterdata/ui/khgl.h"
#include "masterdata/ui/khgl_import.h"
#include "masterdata/ui/sjtx.h"
#include "masterdata/ui/sjtxgl.h"
#include "masterdata/ui/spxxgl.h"
#include "masterdata/ui/spxxgl_edit.h"
#include "masterdata/ui/spxxgl_import.h"
#include "masterdata/ui/spxxgl_jmmodi.h"
#include "masterdata/ui/spxxgl_pic.h"
#include "masterdata/ui/spxxgl_price.h"
#include "masterdata/ui/spxxgl_remind.h"
#include "masterdata/ui/tjgl.h"
#include "masterdata/ui/tjgl_dxdz.h"
#include "masterdata/ui/user.h"
#include "masterdata/ui/yhzh.h"
#include "masterdata/ui/ywygl.h"
#include "masterdata/ui/zonedialog.h"
#include "ui/formregistry.h"

namespace MasterdataUi {

// The calls follow the alphabetical order of the class names, which makes a missing window easy to
// spot. A new window needs its include and its own line here; nothing in this function finds
// classes by itself.
void registerForms()
{
    Forms::add<TF_Cgjh_Goods_Add>();
    Forms::add<TF_Ckgl>();
    Forms::add<TF_Ckgl_Add>();
    Forms::add<TF_Ckgl_Modi>();
    Forms::add<TF_Ckgl_Search>();
    Forms::add<TF_Color>();
    Forms::add<TF_Color_Add>();
    Forms::add<TF_Dwgl>();
    Forms::add<TF_Dwgl_Add>();
    // These three come from one header, fkfs.h: a header can bring several windows, and each still
    // needs its own line.
    Forms::add<TF_Fkfs>();
    Forms::add<TF_Fkfs_Add>();
    Forms::add<TF_Fylx>();
    Forms::add<TF_Ggxh>();
    Forms::add<TF_Ggxh_Add>();
    // The supplier windows share their behaviour through templates, but registration goes by the
    // concrete class, so each is listed.
    Forms::add<TF_Ghsgl>();
    Forms::add<TF_Ghsgl_Add>();
    Forms::add<TF_Ghsgl_Copy>();
    Forms::add<TF_Ghsgl_Import>();
    Forms::add<TF_Ghsgl_Modi>();
    Forms::add<TF_Ghsgl_Search>();
    Forms::add<TF_Ghsgl_Type>();
    // Only the two concrete dialogs appear: their base GhslxForm has a pure virtual saveValue()
    // and cannot be created. The same holds for HtglForm and the two contract dialogs below.
    Forms::add<TF_Ghslx_Add>();
    Forms::add<TF_Ghslx_Modi>();
    Forms::add<TF_Htgl_Add>();
    Forms::add<TF_Htgl_Modi>();
    Forms::add<TF_Khgl>();
    Forms::add<TF_Khgl_Add>();
    Forms::add<TF_Khgl_Copy>();
    Forms::add<TF_Khgl_Import>();
    Forms::add<TF_Khgl_Modi>();
    Forms::add<TF_Khgl_Search>();
    Forms::add<TF_Khgl_Type>();
    Forms::add<TF_Sjtx>();
    Forms::add<TF_Sjtxgl_Add>();
    Forms::add<TF_Sjtxgl_Modi>();
    Forms::add<TF_Spxxgl>();
    Forms::add<TF_Spxxgl_Add>();
    Forms::add<TF_Spxxgl_Dxdz>();
    Forms::add<TF_Spxxgl_Dxdz2>();
    Forms::add<TF_Spxxgl_Import>();
    Forms::add<TF_Spxxgl_JmModi>();
    Forms::add<TF_Spxxgl_Modi>();
    Forms::add<TF_Spxxgl_Pic>();
    Forms::add<TF_Spxxgl_Price>();
    Forms::add<TF_Spxxgl_Price_Modi>();
    Forms::add<TF_Spxxgl_Remind>();
    Forms::add<TF_Spxxgl_Tj>();
    Forms::add<TF_User>();
    Forms::add<TF_User2>();
    Forms::add<TF_User_Add>();
    Forms::add<TF_User_Modi>();
    Forms::add<TF_User_Search>();
    Forms::add<TF_Yhzh>();
    Forms::add<TF_Yhzh_Add>();
    Forms::add<TF_Yhzh_Modi>();
    Forms::add<TF_Yhzh_Qcjz>();
    Forms::add<TF_Ywygl>();
    Forms::add<TF_Ywyrz_Add>();
    Forms::add<TF_Ywyrz_Modi>();
    Forms::add<TF_Zone>();
}

}
