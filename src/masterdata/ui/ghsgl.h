#pragma once
#include "masterdata/ui/partnerforms.h"

// The supplier register windows.
class TF_Ghsgl : public PartnerListForm {
    Q_OBJECT
public:
    explicit TF_Ghsgl(QWidget *parent = nullptr) : PartnerListForm(PartnerKind::Supplier, parent) {}
    static void open(QWidget *parent) { Windows::run<TF_Ghsgl>(parent); }

protected:
    std::optional<QString> openAdd() override;
    std::optional<QString> openModify(const QString &code) override;
    std::optional<PartnerSearch> openSearch() override;
    void openImport() override;
    std::optional<QString> openCopy() override;
};

class TF_Ghsgl_Add : public PartnerEditDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Add(QWidget *parent = nullptr) : PartnerEditDialog(PartnerKind::Supplier, false, parent) {}
    // The code of the partner added; nothing when none was.
    static std::optional<QString> open(QWidget *parent) { return run<TF_Ghsgl_Add>(parent, QString()); }

protected:
    std::optional<QString> openTypes() override;
};

// Opened by the supplier list and by supplier pickers of other windows:
// the entry names the supplier, the opener re-reads its list afterwards.
class TF_Ghsgl_Modi : public PartnerEditDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Modi(QWidget *parent = nullptr) : PartnerEditDialog(PartnerKind::Supplier, true, parent) {}
    // Opened on the partner `code`; its code when it was saved.
    static std::optional<QString> open(QWidget *parent, const QString &code) { return run<TF_Ghsgl_Modi>(parent, code); }

protected:
    std::optional<QString> openTypes() override;
};

class TF_Ghsgl_Search : public PartnerSearchDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Search(QWidget *parent = nullptr) : PartnerSearchDialog(PartnerKind::Supplier, parent) {}
    static std::optional<PartnerSearch> open(QWidget *parent) { return run<TF_Ghsgl_Search>(parent); }
};

class TF_Ghsgl_Type : public PartnerTypeDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Type(QWidget *parent = nullptr) : PartnerTypeDialog(PartnerKind::Supplier, parent) {}
    static std::optional<QString> open(QWidget *parent) { return run<TF_Ghsgl_Type>(parent); }
};

// "复制客户资料到供货商信息".
class TF_Ghsgl_Copy : public PartnerCopyDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Copy(QWidget *parent = nullptr) : PartnerCopyDialog(PartnerKind::Supplier, parent) {}
    // The code of the partner copied in; nothing when none was.
    static std::optional<QString> open(QWidget *parent) { return run<TF_Ghsgl_Copy>(parent); }
};
