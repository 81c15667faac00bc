#include "masterdata/ui/khgl_import.h"

#include "platform/ui/formregistry.h"

QILAN_REGISTER_FORM(TF_Khgl_Import);
