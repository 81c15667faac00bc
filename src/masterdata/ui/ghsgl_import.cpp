#include "masterdata/ui/ghsgl_import.h"

#include "platform/ui/formregistry.h"

QILAN_REGISTER_FORM(TF_Ghsgl_Import);
