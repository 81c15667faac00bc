#include "masterdata/ui/khgl.h"

#include "platform/ui/formregistry.h"

QILAN_REGISTER_FORM(TF_Khgl);
QILAN_REGISTER_FORM(TF_Khgl_Add);
QILAN_REGISTER_FORM(TF_Khgl_Modi);
QILAN_REGISTER_FORM(TF_Khgl_Search);
QILAN_REGISTER_FORM(TF_Khgl_Type);
QILAN_REGISTER_FORM(TF_Khgl_Copy);
