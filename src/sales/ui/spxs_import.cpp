#include "sales/ui/spxs_import.h"

#include "sales/saleimport.h"

#include <QLabel>

TF_Spxs_Import::TF_Spxs_Import(QWidget *parent)
    : TF_Cgjh_Import(parent)
{
    setObjectName(QStringLiteral("TF_Spxs_Import"));
    setWindowTitle(QStringLiteral("销售单数据导入"));
    lblHelp->setText(QStringLiteral("操作说明：\n"
                                    "1. 按照软件提供的Excel模板填写要销售的商品：商品编号、商品名称、单价和数量；"
                                    "工作表的名称须与文件名相同。\n"
                                    "2. 点击“打开文件(F2)”选择填好的Excel文件，软件会逐行检查数据。\n"
                                    "3. 点击“下一步”查看检查结果，再点击“导入(F5)”把可以导入的商品加入当前销售单。"));
}

ReceiptImport::Examined TF_Spxs_Import::stageFile(const QString &path)
{
    return SaleImport::stageWorkbook(path, operatorName());
}

QString TF_Spxs_Import::copyRows()
{
    return SaleImport::copyToSale(documentNo(), operatorName());
}

QString TF_Spxs_Import::templateFile() const
{
    return SaleImport::templatePath();
}
