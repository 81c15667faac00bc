/*
 * Ties the supplier windows to one another: each hook of the partner base classes answers with the
 * matching supplier class from the form registry, with the calling window as parent, except that
 * the search dialog asks for the list window without one.
 */
#include "documents/ui/ghsgl.h"

#include "documents/ui/ghsgl_import.h"
#include "platform/ui/formregistry.h"

PartnerEditDialog *TF_Ghsgl::addDialog() { return Forms::instance<TF_Ghsgl_Add>(this); }
PartnerEditDialog *TF_Ghsgl::modifyDialog() { return Forms::instance<TF_Ghsgl_Modi>(this); }
QDialog *TF_Ghsgl::searchDialog() { return Forms::instance<TF_Ghsgl_Search>(this); }
QDialog *TF_Ghsgl::importDialog() { return Forms::instance<TF_Ghsgl_Import>(this); }
PartnerCopyDialog *TF_Ghsgl::copyDialog() { return Forms::instance<TF_Ghsgl_Copy>(this); }
PartnerTypeDialog *TF_Ghsgl_Add::typeDialog() { return Forms::instance<TF_Ghsgl_Type>(this); }
PartnerTypeDialog *TF_Ghsgl_Modi::typeDialog() { return Forms::instance<TF_Ghsgl_Type>(this); }
PartnerListForm *TF_Ghsgl_Search::listWindow() { return Forms::instance<TF_Ghsgl>(); }
