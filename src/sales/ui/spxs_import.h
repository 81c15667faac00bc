#pragma once
#include "documents/ui/lineimportdialog.h"

// "销售单数据导入": a workbook of the sale template becomes draft lines of
// the sale in entry (rows of status 0 only, at rate 1).
class TF_Spxs_Import : public LineImportEntry<TF_Spxs_Import> {
    Q_OBJECT
public:
    explicit TF_Spxs_Import(QWidget *parent = nullptr);
};
