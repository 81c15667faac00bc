/*
 * Adds the shell's five window types to the form registry; a new shell window needs its own line
 * here.
 */
#include "shell/ui/forms.h"

#include "shell/ui/about.h"
#include "shell/ui/login.h"
#include "shell/ui/rjbz.h"
#include "shell/ui/skin.h"
#include "shell/ui/xtsd.h"
#include "system/ui/menutable.h"
#include "ui/formregistry.h"

namespace ShellUi {

void registerForms()
{
    Forms::add<TF_About>();
    Forms::add<TF_Login>();
    Forms::add<TF_Rjbz>();
    Forms::add<TF_Skin>();
    Forms::add<TF_Xtsd>();
}

}
