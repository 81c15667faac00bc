/*
 * Supplies the concrete customer windows the shared partner forms ask for through their virtual
 * hooks, each obtained by type from Forms::instance. Adding and modifying a customer both use the
 * same type dialog, TF_Khgl_Type.
 */
#include "documents/ui/khgl.h"

#include "documents/ui/khgl_import.h"
#include "platform/ui/formregistry.h"

PartnerEditDialog *TF_Khgl::addDialog() { return Forms::instance<TF_Khgl_Add>(this); }
PartnerEditDialog *TF_Khgl::modifyDialog() { return Forms::instance<TF_Khgl_Modi>(this); }
QDialog *TF_Khgl::searchDialog() { return Forms::instance<TF_Khgl_Search>(this); }
QDialog *TF_Khgl::importDialog() { return Forms::instance<TF_Khgl_Import>(this); }
PartnerCopyDialog *TF_Khgl::copyDialog() { return Forms::instance<TF_Khgl_Copy>(this); }
PartnerTypeDialog *TF_Khgl_Add::typeDialog() { return Forms::instance<TF_Khgl_Type>(this); }
PartnerTypeDialog *TF_Khgl_Modi::typeDialog() { return Forms::instance<TF_Khgl_Type>(this); }
// Unlike the hooks above, this one hands no window to Forms::instance.
PartnerListForm *TF_Khgl_Search::listWindow() { return Forms::instance<TF_Khgl>(); }
