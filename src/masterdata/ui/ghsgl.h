#pragma once
#include "masterdata/ui/ghsgl_import.h"
#include "masterdata/ui/partnerforms.h"

// The supplier register: its windows (declared here, defined below) and their kind.
struct SupplierWindows : PartnerWindows<PartnerKind::Supplier, class TF_Ghsgl, class TF_Ghsgl_Add, class TF_Ghsgl_Modi,
                                      class TF_Ghsgl_Search, class TF_Ghsgl_Type, class TF_Ghsgl_Copy, TF_Ghsgl_Import> {};

// The supplier list.
class TF_Ghsgl : public PartnerListOf<SupplierWindows> {
    Q_OBJECT
public:
    using PartnerListOf::PartnerListOf;
};

class TF_Ghsgl_Add : public PartnerAddOf<SupplierWindows> {
    Q_OBJECT
public:
    using PartnerAddOf::PartnerAddOf;
};

// Opened by the supplier list and by supplier pickers of other windows:
// the entry names the supplier, the opener re-reads its list afterwards.
class TF_Ghsgl_Modi : public PartnerModiOf<SupplierWindows> {
    Q_OBJECT
public:
    using PartnerModiOf::PartnerModiOf;
};

class TF_Ghsgl_Search : public PartnerSearchOf<SupplierWindows> {
    Q_OBJECT
public:
    using PartnerSearchOf::PartnerSearchOf;
};

class TF_Ghsgl_Type : public PartnerTypeOf<SupplierWindows> {
    Q_OBJECT
public:
    using PartnerTypeOf::PartnerTypeOf;
};

// "复制客户资料到供货商信息".
class TF_Ghsgl_Copy : public PartnerCopyOf<SupplierWindows> {
    Q_OBJECT
public:
    using PartnerCopyOf::PartnerCopyOf;
};
