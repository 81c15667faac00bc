#pragma once
#include "documents/ui/lineimportdialog.h"

// "库存调拨单导入": a workbook of the transfer template becomes draft lines
// of the transfer in entry (rows of status 0 and 1).
class TF_Kcdb_Import : public LineImportDialog {
    Q_OBJECT
public:
    explicit TF_Kcdb_Import(QWidget *parent = nullptr);
    // Imports into the transfer `number` in entry.
    static void open(QWidget *parent, const QString &number, const QString &operatorName)
    {
        openInto<TF_Kcdb_Import>(parent, number, operatorName);
    }
};
