#pragma once
#include "masterdata/ui/partnerforms.h"

// The customer register windows.
class TF_Khgl : public PartnerListForm {
    Q_OBJECT
public:
    explicit TF_Khgl(QWidget *parent = nullptr) : PartnerListForm(PartnerKind::Customer, parent) {}
    static void open(QWidget *parent) { Windows::run<TF_Khgl>(parent); }

protected:
    std::optional<QString> openAdd() override;
    std::optional<QString> openModify(const QString &code) override;
    std::optional<PartnerSearch> openSearch() override;
    void openImport() override;
    std::optional<QString> openCopy() override;
};

class TF_Khgl_Add : public PartnerEditDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Add(QWidget *parent = nullptr) : PartnerEditDialog(PartnerKind::Customer, false, parent) {}
    // The code of the partner added; nothing when none was.
    static std::optional<QString> open(QWidget *parent) { return run<TF_Khgl_Add>(parent, QString()); }

protected:
    std::optional<QString> openTypes() override;
};

// Opened by the customer list and by customer pickers of other windows:
// the entry names the customer, the opener re-reads its list afterwards.
class TF_Khgl_Modi : public PartnerEditDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Modi(QWidget *parent = nullptr) : PartnerEditDialog(PartnerKind::Customer, true, parent) {}
    // Opened on the partner `code`; its code when it was saved.
    static std::optional<QString> open(QWidget *parent, const QString &code) { return run<TF_Khgl_Modi>(parent, code); }

protected:
    std::optional<QString> openTypes() override;
};

class TF_Khgl_Search : public PartnerSearchDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Search(QWidget *parent = nullptr) : PartnerSearchDialog(PartnerKind::Customer, parent) {}
    static std::optional<PartnerSearch> open(QWidget *parent) { return run<TF_Khgl_Search>(parent); }
};

class TF_Khgl_Type : public PartnerTypeDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Type(QWidget *parent = nullptr) : PartnerTypeDialog(PartnerKind::Customer, parent) {}
    static std::optional<QString> open(QWidget *parent) { return run<TF_Khgl_Type>(parent); }
};

// "复制供货商信息到客户资料".
class TF_Khgl_Copy : public PartnerCopyDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Copy(QWidget *parent = nullptr) : PartnerCopyDialog(PartnerKind::Customer, parent) {}
    // The code of the partner copied in; nothing when none was.
    static std::optional<QString> open(QWidget *parent) { return run<TF_Khgl_Copy>(parent); }
};
