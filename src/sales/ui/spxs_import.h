#pragma once
#include "purchasing/ui/cgjh_import.h"

// "销售单数据导入": the receipt import's two steps for a sale: a workbook of
// the sale template is examined into the operator's scratch rows and the
// importable rows become draft lines of the sale in entry (open() takes the
// sale's number).
class TF_Spxs_Import : public TF_Cgjh_Import {
    Q_OBJECT
public:
    explicit TF_Spxs_Import(QWidget *parent = nullptr);

protected:
    ReceiptImport::Examined stageFile(const QString &path) override;
    QString copyRows() override;
    QString templateFile() const override;
    QString statusColumn() const override { return QStringLiteral("ghs_sn"); }
};
