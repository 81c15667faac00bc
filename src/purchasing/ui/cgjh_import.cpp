#include "purchasing/ui/cgjh_import.h"

#include "ui/windowentry.h"
#include "purchasing/receiptimport.h"

namespace {

LineImportDialog::Setup importSetup()
{
    LineImportDialog::Setup s;
    s.objectName = QStringLiteral("TF_Cgjh_Import");
    s.title = QStringLiteral("采购单据导入");
    s.help = QStringLiteral("操作说明：\n"
                            "1. 按照软件提供的Excel模板填写要导入的商品：商品编号、商品名称、单价和数量；"
                            "工作表的名称须与文件名相同。\n"
                            "2. 点击“打开文件(F2)”选择填好的Excel文件，软件会逐行检查数据。\n"
                            "3. 点击“下一步”查看检查结果，再点击“导入(F5)”把可以导入的商品加入当前进货单。");
    s.columns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                 {QStringLiteral("g_name"), QStringLiteral("商品名称"), 150},
                 {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                 {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80},
                 {QStringLiteral("ts_dj"), QStringLiteral("单价"), 70},
                 {QStringLiteral("ts_sl"), QStringLiteral("数量"), 70},
                 {QStringLiteral("ts_note"), QStringLiteral("提示信息"), 160}};
    return s;
}

} // namespace

void TF_Cgjh_Import::open(QWidget *parent, const QString &number, const QString &operatorName)
{
    Windows::Opening<TF_Cgjh_Import> w(parent);
    w->LineImportDialog::open(number, operatorName);
    w.run();
}

TF_Cgjh_Import::TF_Cgjh_Import(QWidget *parent)
    : LineImportDialog(importSetup(), parent)
{
}

Documents::LineImport::Examined TF_Cgjh_Import::stageFile(const QString &path)
{
    return ReceiptImport::stageWorkbook(path, operatorName());
}

QString TF_Cgjh_Import::copyRows()
{
    return ReceiptImport::copyToReceipt(number(), operatorName());
}

QString TF_Cgjh_Import::templatePath() const
{
    return ReceiptImport::templatePath();
}
