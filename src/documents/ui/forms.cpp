#include "documents/ui/forms.h"

#include "documents/ui/cgjh_goods_add.h"
#include "documents/ui/dictionarywindow.h"
#include "documents/ui/spxxgl_edit.h"
#include "documents/ui/spxxgl_pic.h"
#include "documents/ui/spxxgl_price.h"
#include "documents/ui/user.h"
#include "platform/ui/formregistry.h"

namespace DocumentsUi {

void registerForms()
{
    Forms::add<TF_Cgjh_Goods_Add>();
    Forms::add<TF_Color>();
    Forms::add<TF_Color_Add>();
    Forms::add<TF_Dwgl>();
    Forms::add<TF_Dwgl_Add>();
    Forms::add<TF_Ggxh>();
    Forms::add<TF_Ggxh_Add>();
    Forms::add<TF_Spxxgl_Add>();
    Forms::add<TF_Spxxgl_Modi>();
    Forms::add<TF_Spxxgl_Pic>();
    Forms::add<TF_Spxxgl_Price>();
    Forms::add<TF_Spxxgl_Price_Modi>();
    Forms::add<TF_User>();
    Forms::add<TF_User2>();
    Forms::add<TF_User_Add>();
    Forms::add<TF_User_Modi>();
    Forms::add<TF_User_Search>();
}

}
