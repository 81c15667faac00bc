#pragma once
#include "documents/ui/lineimportdialog.h"

// "库存调拨单导入": a workbook of the transfer template becomes draft lines
// of the transfer in entry (rows of status 0 and 1).
class TF_Kcdb_Import : public LineImportEntry<TF_Kcdb_Import> {
    Q_OBJECT
public:
    explicit TF_Kcdb_Import(QWidget *parent = nullptr);
};
