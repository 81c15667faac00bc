#include "system/ui/forms.h"

#include "ui/remarkpicker.h"
#include "system/ui/admin.h"
#include "system/ui/backup.h"
#include "system/ui/backup2.h"
#include "system/ui/djbz.h"
#include "system/ui/fdexport.h"
#include "system/ui/fdsz.h"
#include "system/ui/guide.h"
#include "system/ui/jbgl2.h"
#include "system/ui/logview.h"
#include "system/ui/mryt.h"
#include "system/ui/nzjs.h"
#include "system/ui/pwdmodi.h"
#include "system/ui/reportlist.h"
#include "system/ui/role.h"
#include "system/ui/sjql.h"
#include "system/ui/tmdy.h"
#include "system/ui/tmset.h"
#include "system/ui/xtcs.h"
#include "system/ui/xtwh.h"
#include "system/ui/ztgl.h"
#include "ui/formregistry.h"

namespace SystemUi {

// The windows the menu, the maintenance window or the guide open by class
// name are registered with their entry; the dialogs they open for a row or a
// set are listed for the tests that walk every window.
void registerForms()
{
    RemarkPicker::install(&TF_Djbz::open);
    Forms::addEntry<TF_Admin>();
    Forms::add<TF_Admin_Add>();
    Forms::add<TF_Admin_Modi>();
    Forms::addEntry<TF_Backup>();
    Forms::addEntry<TF_Backup2>();
    Forms::addEntry<TF_Bbsj>();
    Forms::add<TF_Djbz>();
    Forms::add<TF_Djbz_Add>();
    Forms::addEntry<TF_FdExport>();
    Forms::addEntry<TF_Fdsz>();
    Forms::addEntry<TF_Guide>();
    Forms::add<TF_Jbgl2>();
    Forms::addEntry<TF_Mryt>();
    Forms::addEntry<TF_Nzjs>();
    Forms::addEntry<TF_PwdModi>();
    Forms::addEntry<TF_Role>();
    Forms::add<TF_Role_Add>();
    Forms::add<TF_Role_Modi>();
    Forms::addEntry<TF_Sjql>();
    Forms::addEntry<TF_Tmdy>();
    Forms::add<TF_Tmdy_Modi>();
    Forms::addEntry<TF_Tmset>();
    Forms::addEntry<TF_ViewLog>();
    Forms::addEntry<TF_Xtcs>();
    Forms::addEntry<TF_Xtwh>();
    Forms::addEntry<TF_Ztgl>();
    Forms::add<TF_Ztgl_Add>();
    Forms::add<TF_Ztgl_BackUp>();
    Forms::add<TF_Ztgl_Modi>();
    Forms::add<TF_Ztgl_Restore>();
}

}
