/*
 * Fits the shared line import dialog to transfers: the setup plugs in the TransferImport functions
 * that stage a workbook, copy its rows to the transfer and name the template, and the constructor
 * renames the inherited widgets.
 */
#include "inventory/ui/kcdb_import.h"

#include "inventory/transferimport.h"
#include "ui/grid.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

LineImportDialog::Setup importSetup()
{
    LineImportDialog::Setup s = LineImportDialog::goodsLines(
        QStringLiteral("TF_Kcdb_Import"), QStringLiteral("库存调拨单导入"),
        QStringLiteral("要调拨的商品：商品编号、商品名称、单位、规格型号和数量（整数）"), QStringLiteral("调拨单"), false);
    s.stage = &TransferImport::stageWorkbook;
    s.copy = &TransferImport::copyToTransfer;
    s.templatePath = &TransferImport::templatePath;
    return s;
}

} // namespace

TF_Kcdb_Import::TF_Kcdb_Import(QWidget *parent)
    : LineImportEntry(importSetup(), parent)
{
    // The base constructor has already run, so these names replace any it gave; lookups by object
    // name must use them.
    grpStep1->setObjectName(QStringLiteral("RzPanel3"));
    grpStep2->setObjectName(QStringLiteral("RzPanel4"));
    lblTemplate->setObjectName(QStringLiteral("urlExcel"));
    btnNext->setObjectName(QStringLiteral("btnNext3"));
    btnCancel->setObjectName(QStringLiteral("btnExit3"));
    btnPrior->setObjectName(QStringLiteral("btnPrev4"));
    btnCancel2->setObjectName(QStringLiteral("btnExit4"));
    cxGridView->setObjectName(QStringLiteral("cxGrid4View"));
}
