/*
 * Binds the shared partner windows to customers: the constructors pass PartnerKind::Customer to
 * their bases, which hold the behaviour. The list, edit and search classes override hooks that
 * name their companion windows, so the base code can open the customer versions without knowing
 * these types. The type and copy dialogs need no hooks and only fix the kind.
 */
#pragma once
#include "documents/ui/partnerforms.h"

// The customer register windows.
class TF_Khgl : public PartnerListForm {
    Q_OBJECT
public:
    explicit TF_Khgl(QWidget *parent = nullptr) : PartnerListForm(PartnerKind::Customer, parent) {}

protected:
    PartnerEditDialog *addDialog() override;
    PartnerEditDialog *modifyDialog() override;
    QDialog *searchDialog() override;
    QDialog *importDialog() override;
    PartnerCopyDialog *copyDialog() override;
};

class TF_Khgl_Add : public PartnerEditDialog {
    Q_OBJECT
public:
    // The false passed here, against true in TF_Khgl_Modi, is all that the two edit windows'
    // constructors do differently.
    explicit TF_Khgl_Add(QWidget *parent = nullptr) : PartnerEditDialog(PartnerKind::Customer, false, parent) {}

protected:
    PartnerTypeDialog *typeDialog() override;
};

// Opened by the customer list and by customer pickers of other windows:
// setCode() names the customer, the opener re-reads its list afterwards.
class TF_Khgl_Modi : public PartnerEditDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Modi(QWidget *parent = nullptr) : PartnerEditDialog(PartnerKind::Customer, true, parent) {}

protected:
    PartnerTypeDialog *typeDialog() override;
};

class TF_Khgl_Search : public PartnerSearchDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Search(QWidget *parent = nullptr) : PartnerSearchDialog(PartnerKind::Customer, parent) {}

protected:
    PartnerListForm *listWindow() override;
};

class TF_Khgl_Type : public PartnerTypeDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Type(QWidget *parent = nullptr) : PartnerTypeDialog(PartnerKind::Customer, parent) {}
};

// "复制供货商信息到客户资料".
class TF_Khgl_Copy : public PartnerCopyDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Copy(QWidget *parent = nullptr) : PartnerCopyDialog(PartnerKind::Customer, parent) {}
};
