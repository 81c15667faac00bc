#include "masterdata/ui/ghsgl.h"

#include "platform/ui/formregistry.h"

QILAN_REGISTER_FORM(TF_Ghsgl);
QILAN_REGISTER_FORM(TF_Ghsgl_Add);
QILAN_REGISTER_FORM(TF_Ghsgl_Modi);
QILAN_REGISTER_FORM(TF_Ghsgl_Search);
QILAN_REGISTER_FORM(TF_Ghsgl_Type);
QILAN_REGISTER_FORM(TF_Ghsgl_Copy);
