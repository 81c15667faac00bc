/*
 * Supplies the shared import dialog with a sale's captions and with the three SaleImport functions
 * through which it stages the workbook, copies the rows into the sale and finds the template.
 */
#include "sales/ui/spxs_import.h"

#include "sales/saleimport.h"

namespace {

LineImportDialog::Setup importSetup()
{
    LineImportDialog::Setup s = LineImportDialog::goodsLines(
        QStringLiteral("TF_Spxs_Import"), QStringLiteral("销售单数据导入"),
        QStringLiteral("要销售的商品：商品编号、商品名称、单价和数量"), QStringLiteral("销售单"), true);
    s.stage = &SaleImport::stageWorkbook;
    s.copy = &SaleImport::copyToSale;
    s.templatePath = &SaleImport::templatePath;
    return s;
}

} // namespace

TF_Spxs_Import::TF_Spxs_Import(QWidget *parent)
    : LineImportEntry(importSetup(), parent)
{
}
