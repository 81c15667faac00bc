/*
 * Connects the supplier windows to each other: each function opens one supplier dialog with the
 * calling window as its parent and, the import aside, passes the dialog's result back to the
 * caller.
 */
#include "masterdata/ui/ghsgl.h"

#include "masterdata/ui/ghsgl_import.h"

std::optional<QString> TF_Ghsgl::openAdd() { return TF_Ghsgl_Add::open(this); }
std::optional<QString> TF_Ghsgl::openModify(const QString &code) { return TF_Ghsgl_Modi::open(this, code); }
std::optional<PartnerSearch> TF_Ghsgl::openSearch() { return TF_Ghsgl_Search::open(this); }
void TF_Ghsgl::openImport() { TF_Ghsgl_Import::open(this); }
std::optional<QString> TF_Ghsgl::openCopy() { return TF_Ghsgl_Copy::open(this); }
std::optional<QString> TF_Ghsgl_Add::openTypes() { return TF_Ghsgl_Type::open(this); }
std::optional<QString> TF_Ghsgl_Modi::openTypes() { return TF_Ghsgl_Type::open(this); }
