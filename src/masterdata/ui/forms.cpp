#include "masterdata/ui/forms.h"

#include "masterdata/ui/ghslx.h"
#include "masterdata/ui/htgl.h"
#include "masterdata/ui/sjtx.h"
#include "masterdata/ui/sjtxgl.h"
#include "masterdata/ui/spxxgl.h"
#include "masterdata/ui/spxxgl_import.h"
#include "masterdata/ui/spxxgl_jmmodi.h"
#include "masterdata/ui/spxxgl_remind.h"
#include "masterdata/ui/tjgl.h"
#include "masterdata/ui/tjgl_dxdz.h"
#include "masterdata/ui/ywygl.h"
#include "ui/formregistry.h"

namespace MasterdataUi {

void registerForms()
{
    Forms::add<TF_Ghslx_Add>();
    Forms::add<TF_Ghslx_Modi>();
    Forms::add<TF_Htgl_Add>();
    Forms::add<TF_Htgl_Modi>();
    Forms::add<TF_Sjtx>();
    Forms::addEntry<TF_Sjtxgl_Add>();
    Forms::add<TF_Sjtxgl_Modi>();
    Forms::add<TF_Spxxgl>();
    Forms::add<TF_Spxxgl_Dxdz>();
    Forms::add<TF_Spxxgl_Dxdz2>();
    Forms::add<TF_Spxxgl_Import>();
    Forms::add<TF_Spxxgl_JmModi>();
    Forms::add<TF_Spxxgl_Remind>();
    Forms::add<TF_Spxxgl_Tj>();
    Forms::addEntry<TF_Ywygl>();
    Forms::add<TF_Ywyrz_Add>();
    Forms::add<TF_Ywyrz_Modi>();
}

}
