/*
 * Makes the windows of this subsystem available through the form registry, one line per window
 * class. Code elsewhere, such as TF_Ghsgl::addDialog, then gets a window by its type through
 * Forms::instance. The registry has two calls, add and addEntry, and the windows whose names end
 * in _Modi all go through add. Only the type is passed, so no parent or data is given to a window
 * here.
 */
#include "documents/ui/forms.h"

#include "documents/ui/cgjh_goods_add.h"
#include "documents/ui/ckgl.h"
#include "documents/ui/dictionarywindow.h"
#include "documents/ui/fkfs.h"
#include "documents/ui/ghsgl.h"
#include "documents/ui/ghsgl_import.h"
#include "documents/ui/khgl.h"
#include "documents/ui/khgl_import.h"
#include "documents/ui/spxxgl_edit.h"
#include "documents/ui/spxxgl_pic.h"
#include "documents/ui/spxxgl_price.h"
#include "documents/ui/user.h"
#include "documents/ui/yhzh.h"
#include "documents/ui/zonedialog.h"
#include "ui/formregistry.h"

namespace DocumentsUi {

// A new window needs its header included above and one line here. The lines stand in alphabetical
// order of the class names, so a window left out or entered twice is easy to spot.
void registerForms()
{
    Forms::add<TF_Cgjh_Goods_Add>();
    Forms::addEntry<TF_Ckgl>();
    Forms::addEntry<TF_Ckgl_Add>();
    Forms::add<TF_Ckgl_Modi>();
    Forms::addEntry<TF_Ckgl_Search>();
    Forms::addEntry<TF_Color>();
    Forms::addEntry<TF_Color_Add>();
    Forms::addEntry<TF_Dwgl>();
    Forms::addEntry<TF_Dwgl_Add>();
    Forms::addEntry<TF_Fkfs>();
    Forms::addEntry<TF_Fkfs_Add>();
    Forms::add<TF_Fylx>();
    Forms::addEntry<TF_Ggxh>();
    Forms::addEntry<TF_Ggxh_Add>();
    Forms::addEntry<TF_Ghsgl>();
    Forms::addEntry<TF_Ghsgl_Add>();
    Forms::addEntry<TF_Ghsgl_Copy>();
    Forms::addEntry<TF_Ghsgl_Import>();
    Forms::add<TF_Ghsgl_Modi>();
    Forms::addEntry<TF_Ghsgl_Search>();
    Forms::addEntry<TF_Ghsgl_Type>();
    Forms::addEntry<TF_Khgl>();
    Forms::addEntry<TF_Khgl_Add>();
    Forms::addEntry<TF_Khgl_Copy>();
    Forms::addEntry<TF_Khgl_Import>();
    Forms::add<TF_Khgl_Modi>();
    Forms::addEntry<TF_Khgl_Search>();
    Forms::addEntry<TF_Khgl_Type>();
    Forms::add<TF_Spxxgl_Add>();
    Forms::add<TF_Spxxgl_Modi>();
    Forms::add<TF_Spxxgl_Pic>();
    Forms::add<TF_Spxxgl_Price>();
    Forms::add<TF_Spxxgl_Price_Modi>();
    Forms::addEntry<TF_User>();
    Forms::add<TF_User2>();
    Forms::addEntry<TF_User_Add>();
    Forms::add<TF_User_Modi>();
    Forms::addEntry<TF_User_Search>();
    Forms::addEntry<TF_Yhzh>();
    Forms::addEntry<TF_Yhzh_Add>();
    Forms::add<TF_Yhzh_Modi>();
    Forms::add<TF_Yhzh_Qcjz>();
    Forms::addEntry<TF_Zone>();
}

}
