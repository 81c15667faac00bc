/*
 * Announces the system windows to the rest of the program in one call. registerForms first hands
 * the remark picker a function that opens TF_Djbz, then adds the window types one after another to
 * the Forms registry. Code that does not link this library reaches the remark window through that
 * function, so the call has to come before the picker is used.
 */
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

// Every window of the library, for the tests that walk every window; the
// remark picker for the document windows, which cannot link this library.
void registerForms()
{
    RemarkPicker::install(&TF_Djbz::open);
    // A window type missing from this list is not met by a walk over the registry, so a new window
    // needs its own line, dialogs such as TF_Role_Add included.
    Forms::add<TF_Admin>();
    Forms::add<TF_Admin_Add>();
    Forms::add<TF_Admin_Modi>();
    Forms::add<TF_Backup>();
    Forms::add<TF_Backup2>();
    Forms::add<TF_Bbsj>();
    Forms::add<TF_Djbz>();
    Forms::add<TF_Djbz_Add>();
    Forms::add<TF_FdExport>();
    Forms::add<TF_Fdsz>();
    Forms::add<TF_Guide>();
    Forms::add<TF_Jbgl2>();
    Forms::add<TF_Mryt>();
    Forms::add<TF_Nzjs>();
    Forms::add<TF_PwdModi>();
    Forms::add<TF_Role>();
    Forms::add<TF_Role_Add>();
    Forms::add<TF_Role_Modi>();
    Forms::add<TF_Sjql>();
    Forms::add<TF_Tmdy>();
    Forms::add<TF_Tmdy_Modi>();
    Forms::add<TF_Tmset>();
    Forms::add<TF_ViewLog>();
    Forms::add<TF_Xtcs>();
    Forms::add<TF_Xtwh>();
    Forms::add<TF_Ztgl>();
    Forms::add<TF_Ztgl_Add>();
    Forms::add<TF_Ztgl_BackUp>();
    Forms::add<TF_Ztgl_Modi>();
    Forms::add<TF_Ztgl_Restore>();
}

}
