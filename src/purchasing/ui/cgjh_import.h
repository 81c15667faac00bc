#pragma once
#include "documents/ui/lineimportdialog.h"

// "采购单据导入": a workbook of the receipt template becomes lines of the
// receipt in entry (rows of status 0 only).
class TF_Cgjh_Import : public LineImportDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Import(QWidget *parent = nullptr);
    // Imports into the receipt `number` as the operator's rows.
    static void open(QWidget *parent, const QString &number, const QString &operatorName)
    {
        openInto<TF_Cgjh_Import>(parent, number, operatorName);
    }
};
