#pragma once
#include "masterdata/ui/import.h"
#include "ui/windowentry.h"

// "导入供货商信息": suppliers from a workbook, opened by the supplier list's "导入".
class TF_Ghsgl_Import : public PartnerImportWizard {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Import(QWidget *parent = nullptr) : PartnerImportWizard(false, parent) { setObjectName(QStringLiteral("TF_Ghsgl_Import")); }
    static void open(QWidget *parent) { Windows::run<TF_Ghsgl_Import>(parent); }
};
