#include "finance/ui/forms.h"

#include "finance/ui/fyjsr.h"
#include "finance/ui/gdzc.h"
#include "finance/ui/xjyh.h"
#include "ui/formregistry.h"

namespace FinanceUi {

void registerForms()
{
    Forms::addEntry<TF_Fyjsr>();
    Forms::addEntry<TF_Fyjsr_Add>();
    Forms::addEntry<TF_Fyjsr_Add1>();
    Forms::addEntry<TF_Gdzc>();
    Forms::addEntry<TF_Gdzc_Js>();
    Forms::addEntry<TF_Gdzc_Qc>();
    Forms::addEntry<TF_Gdzc_Zj>();
    Forms::addEntry<TF_Xjyh>();
    Forms::addEntry<TF_Xjyh_Ck>();
    Forms::addEntry<TF_Xjyh_Jk>();
    Forms::addEntry<TF_Xjyh_Zz>();
}

}
