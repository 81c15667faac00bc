#pragma once
#include "documents/ui/lineimportdialog.h"

// "采购单据导入": a workbook of the receipt template becomes lines of the
// receipt in entry (rows of status 0 only).
class TF_Cgjh_Import : public LineImportEntry<TF_Cgjh_Import> {
    Q_OBJECT
public:
    explicit TF_Cgjh_Import(QWidget *parent = nullptr);
};
