/*
 * Fills the shared goods line import dialog with the texts of the purchase receipt and plugs in
 * three ReceiptImport functions, which do the staging, the copying and the template lookup.
 */
#include "purchasing/ui/cgjh_import.h"

#include "purchasing/receiptimport.h"

namespace {

LineImportDialog::Setup importSetup()
{
    LineImportDialog::Setup s = LineImportDialog::goodsLines(
        QStringLiteral("TF_Cgjh_Import"), QStringLiteral("采购单据导入"),
        QStringLiteral("要导入的商品：商品编号、商品名称、单价和数量"), QStringLiteral("进货单"), true);
    s.stage = &ReceiptImport::stageWorkbook;
    s.copy = &ReceiptImport::copyToReceipt;
    s.templatePath = &ReceiptImport::templatePath;
    return s;
}

} // namespace

TF_Cgjh_Import::TF_Cgjh_Import(QWidget *parent)
    : LineImportEntry(importSetup(), parent)
{
}
