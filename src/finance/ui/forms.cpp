/*
 * Registers the expense and income, fixed asset and cash windows, along with the dialogs they
 * open, so that the form registry knows each class.
 */
#include "finance/ui/forms.h"

#include "finance/ui/fyjsr.h"
#include "finance/ui/gdzc.h"
#include "finance/ui/xjyh.h"
#include "ui/formregistry.h"

namespace FinanceUi {

void registerForms()
{
    Forms::add<TF_Fyjsr>();
    Forms::add<TF_Fyjsr_Add>();
    Forms::add<TF_Fyjsr_Add1>();
    Forms::add<TF_Gdzc>();
    Forms::add<TF_Gdzc_Js>();
    Forms::add<TF_Gdzc_Qc>();
    Forms::add<TF_Gdzc_Zj>();
    Forms::add<TF_Xjyh>();
    Forms::add<TF_Xjyh_Ck>();
    Forms::add<TF_Xjyh_Jk>();
    Forms::add<TF_Xjyh_Zz>();
}

}
