/*
 * Connects the customer windows to each other: each hook opens the matching window with the caller
 * as parent and passes on its answer, except the import, which returns nothing.
 */
#include "masterdata/ui/khgl.h"

#include "masterdata/ui/khgl_import.h"

std::optional<QString> TF_Khgl::openAdd() { return TF_Khgl_Add::open(this); }
std::optional<QString> TF_Khgl::openModify(const QString &code) { return TF_Khgl_Modi::open(this, code); }
std::optional<PartnerSearch> TF_Khgl::openSearch() { return TF_Khgl_Search::open(this); }
void TF_Khgl::openImport() { TF_Khgl_Import::open(this); }
std::optional<QString> TF_Khgl::openCopy() { return TF_Khgl_Copy::open(this); }
std::optional<QString> TF_Khgl_Add::openTypes() { return TF_Khgl_Type::open(this); }
std::optional<QString> TF_Khgl_Modi::openTypes() { return TF_Khgl_Type::open(this); }
