#pragma once
#include "documents/ui/lineimportdialog.h"

// "销售单数据导入": a workbook of the sale template becomes draft lines of
// the sale in entry (rows of status 0 only, at rate 1).
class TF_Spxs_Import : public LineImportDialog {
    Q_OBJECT
public:
    explicit TF_Spxs_Import(QWidget *parent = nullptr);
    // Imports a workbook into the sale `number` through the operator's rows.
    using LineImportDialog::open;
    static void open(QWidget *parent, const QString &number, const QString &operatorName)
    {
        openInto<TF_Spxs_Import>(parent, number, operatorName);
    }
};
