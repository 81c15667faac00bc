#include "inventory/ui/kcdb_import.h"

#include "inventory/transferimport.h"
#include "ui/grid.h"
#include "ui/windowentry.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

LineImportDialog::Setup importSetup()
{
    LineImportDialog::Setup s;
    s.objectName = QStringLiteral("TF_Kcdb_Import");
    s.title = QStringLiteral("库存调拨单导入");
    s.help = QStringLiteral("操作说明：\n"
                            "1. 按照软件提供的Excel模板填写要调拨的商品：商品编号、商品名称、单位、规格型号和数量（整数）；"
                            "工作表的名称须与文件名相同。\n"
                            "2. 点击“打开文件(F2)”选择填好的Excel文件，软件会逐行检查数据。\n"
                            "3. 点击“下一步”查看检查结果，再点击“导入(F5)”把可以导入的商品加入当前调拨单。");
    s.columns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                 {QStringLiteral("g_name"), QStringLiteral("商品名称"), 150},
                 {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                 {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80},
                 {QStringLiteral("ts_sl"), QStringLiteral("数量"), 70},
                 {QStringLiteral("ts_note"), QStringLiteral("提示信息"), 160}};
    return s;
}

} // namespace

void TF_Kcdb_Import::open(QWidget *parent, const QString &number, const QString &operatorName)
{
    Windows::Opening<TF_Kcdb_Import> w(parent);
    w->LineImportDialog::open(number, operatorName);
    w.run();
}

TF_Kcdb_Import::TF_Kcdb_Import(QWidget *parent)
    : LineImportDialog(importSetup(), parent)
{
    grpStep1->setObjectName(QStringLiteral("RzPanel3"));
    grpStep2->setObjectName(QStringLiteral("RzPanel4"));
    lblTemplate->setObjectName(QStringLiteral("urlExcel"));
    btnNext->setObjectName(QStringLiteral("btnNext3"));
    btnCancel->setObjectName(QStringLiteral("btnExit3"));
    btnPrior->setObjectName(QStringLiteral("btnPrev4"));
    btnCancel2->setObjectName(QStringLiteral("btnExit4"));
    cxGridView->setObjectName(QStringLiteral("cxGrid4View"));
}

Documents::LineImport::Examined TF_Kcdb_Import::stageFile(const QString &path)
{
    return TransferImport::stageWorkbook(path, operatorName());
}

QString TF_Kcdb_Import::copyRows()
{
    return TransferImport::copyToTransfer(number(), operatorName());
}

QString TF_Kcdb_Import::templatePath() const
{
    return TransferImport::templatePath();
}
