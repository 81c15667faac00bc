/*
 * Gives the shared partner windows their supplier versions. The classes pass PartnerKind::Supplier
 * to their bases and add no state of their own, so a change in behaviour belongs in the bases and
 * reaches the other partner kinds too. The overrides only choose which supplier window the base
 * opens next.
 */
#pragma once
#include "documents/ui/partnerforms.h"

// The supplier register windows.
class TF_Ghsgl : public PartnerListForm {
    Q_OBJECT
public:
    explicit TF_Ghsgl(QWidget *parent = nullptr) : PartnerListForm(PartnerKind::Supplier, parent) {}

protected:
    PartnerEditDialog *addDialog() override;
    PartnerEditDialog *modifyDialog() override;
    QDialog *searchDialog() override;
    QDialog *importDialog() override;
    PartnerCopyDialog *copyDialog() override;
};

class TF_Ghsgl_Add : public PartnerEditDialog {
    Q_OBJECT
public:
    // The flag is all that the constructors of the two edit windows differ in: false here, true in
    // TF_Ghsgl_Modi, which works on a supplier that already has a code.
    explicit TF_Ghsgl_Add(QWidget *parent = nullptr) : PartnerEditDialog(PartnerKind::Supplier, false, parent) {}

protected:
    PartnerTypeDialog *typeDialog() override;
};

// Opened by the supplier list and by supplier pickers of other windows:
// setCode() names the supplier, the opener re-reads its list afterwards.
class TF_Ghsgl_Modi : public PartnerEditDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Modi(QWidget *parent = nullptr) : PartnerEditDialog(PartnerKind::Supplier, true, parent) {}

protected:
    PartnerTypeDialog *typeDialog() override;
};

class TF_Ghsgl_Search : public PartnerSearchDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Search(QWidget *parent = nullptr) : PartnerSearchDialog(PartnerKind::Supplier, parent) {}

protected:
    PartnerListForm *listWindow() override;
};

class TF_Ghsgl_Type : public PartnerTypeDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Type(QWidget *parent = nullptr) : PartnerTypeDialog(PartnerKind::Supplier, parent) {}
};

// "复制客户资料到供货商信息".
class TF_Ghsgl_Copy : public PartnerCopyDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Copy(QWidget *parent = nullptr) : PartnerCopyDialog(PartnerKind::Supplier, parent) {}
};
