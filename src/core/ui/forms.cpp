/*
 * Registers the core window classes with the Forms registry, one Forms::add call per class.
 * MenuTable::declareCaptions() runs before the first of them, so whatever it declares is in place
 * by the time a class is added. Each class is named as a template argument, so a new window needs
 * its header among the includes as well as its own line in the list. TF_MainForm is not in the
 * list.
 */
#include "core/ui/forms.h"

#include "core/ui/about.h"
#include "core/ui/backup.h"
#include "core/ui/backup2.h"
#include "core/ui/djbz.h"
#include "core/ui/fdexport.h"
#include "core/ui/fdsz.h"
#include "core/ui/guide.h"
#include "core/ui/jbgl2.h"
#include "core/ui/login.h"
#include "core/ui/logview.h"
#include "core/ui/menutable.h"
#include "core/ui/mryt.h"
#include "core/ui/nzjs.h"
#include "core/ui/qcjz.h"
#include "core/ui/reportlist.h"
#include "core/ui/rjbz.h"
#include "core/ui/sjql.h"
#include "core/ui/skin.h"
#include "core/ui/tips.h"
#include "core/ui/tmdy.h"
#include "core/ui/tmset.h"
#include "core/ui/xtcs.h"
#include "core/ui/xtsd.h"
#include "core/ui/xtwh.h"
#include "core/ui/ztgl.h"
#include "platform/ui/formregistry.h"

namespace CoreUi {

// Keeps no record of having run: a second call would declare the captions and add every class
// again.
void registerForms()
{
    MenuTable::declareCaptions();
    Forms::add<TF_About>();
    Forms::add<TF_Backup>();
    Forms::add<TF_Backup2>();
    Forms::add<TF_Bbsj>();
    Forms::add<TF_Djbz>();
    Forms::add<TF_Djbz_Add>();
    Forms::add<TF_FdExport>();
    Forms::add<TF_Fdsz>();
    Forms::add<TF_Guide>();
    Forms::add<TF_Jbgl2>();
    Forms::add<TF_Login>();
    Forms::add<TF_Mryt>();
    Forms::add<TF_Nzjs>();
    Forms::add<TF_Qcjz>();
    Forms::add<TF_Qcjz_Add>();
    Forms::add<TF_Rjbz>();
    Forms::add<TF_Sjql>();
    Forms::add<TF_Skin>();
    Forms::add<TF_Tips>();
    Forms::add<TF_Tmdy>();
    Forms::add<TF_Tmdy_Modi>();
    Forms::add<TF_Tmset>();
    Forms::add<TF_ViewLog>();
    Forms::add<TF_Xtcs>();
    Forms::add<TF_Xtsd>();
    Forms::add<TF_Xtwh>();
    Forms::add<TF_Ztgl>();
    Forms::add<TF_Ztgl_Add>();
    Forms::add<TF_Ztgl_BackUp>();
    Forms::add<TF_Ztgl_Modi>();
    Forms::add<TF_Ztgl_Restore>();
}

}
