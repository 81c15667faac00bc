/*
 * Adds the seven operator, role and password windows to the form registry, from which callers
 * fetch them by class name.
 */
#include "admin/ui/forms.h"

#include "admin/ui/admin.h"
#include "admin/ui/pwdmodi.h"
#include "admin/ui/role.h"
#include "platform/ui/formregistry.h"

namespace AdminUi {

void registerForms()
{
    Forms::add<TF_Admin>();
    Forms::add<TF_Admin_Add>();
    Forms::add<TF_Admin_Modi>();
    Forms::add<TF_PwdModi>();
    Forms::add<TF_Role>();
    Forms::add<TF_Role_Add>();
    Forms::add<TF_Role_Modi>();
}

}
