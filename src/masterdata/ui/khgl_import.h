#pragma once
#include "masterdata/ui/import.h"
#include "ui/windowentry.h"

// "导入客户数据": customers from a workbook, opened by the customer list's "导入".
class TF_Khgl_Import : public PartnerImportWizard {
    Q_OBJECT
public:
    explicit TF_Khgl_Import(QWidget *parent = nullptr) : PartnerImportWizard(true, parent) { setObjectName(QStringLiteral("TF_Khgl_Import")); }
    static void open(QWidget *parent) { Windows::run<TF_Khgl_Import>(parent); }
};
