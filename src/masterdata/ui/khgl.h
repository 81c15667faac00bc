#pragma once
#include "masterdata/ui/khgl_import.h"
#include "masterdata/ui/partnerforms.h"

// The customer register: its windows (declared here, defined below) and their kind.
struct CustomerWindows : PartnerWindows<PartnerKind::Customer, class TF_Khgl, class TF_Khgl_Add, class TF_Khgl_Modi,
                                      class TF_Khgl_Search, class TF_Khgl_Type, class TF_Khgl_Copy, TF_Khgl_Import> {};

// The customer list.
class TF_Khgl : public PartnerListOf<CustomerWindows> {
    Q_OBJECT
public:
    using PartnerListOf::PartnerListOf;
};

class TF_Khgl_Add : public PartnerAddOf<CustomerWindows> {
    Q_OBJECT
public:
    using PartnerAddOf::PartnerAddOf;
};

// Opened by the customer list and by customer pickers of other windows:
// the entry names the customer, the opener re-reads its list afterwards.
class TF_Khgl_Modi : public PartnerModiOf<CustomerWindows> {
    Q_OBJECT
public:
    using PartnerModiOf::PartnerModiOf;
};

class TF_Khgl_Search : public PartnerSearchOf<CustomerWindows> {
    Q_OBJECT
public:
    using PartnerSearchOf::PartnerSearchOf;
};

class TF_Khgl_Type : public PartnerTypeOf<CustomerWindows> {
    Q_OBJECT
public:
    using PartnerTypeOf::PartnerTypeOf;
};

// "复制供货商信息到客户资料".
class TF_Khgl_Copy : public PartnerCopyOf<CustomerWindows> {
    Q_OBJECT
public:
    using PartnerCopyOf::PartnerCopyOf;
};
