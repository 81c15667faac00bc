#include "purchasing/ui/cgjh_import.h"

#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "masterdata/ui/partnerui.h"
#include "platform/ui/desktop.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "purchasing/receiptimport.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *symbol(QWidget *parent, const QString &text, const char *colour)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(QLatin1String(colour)));
    return l;
}

void colourLink(QLabel *link, bool hovered)
{
    link->setStyleSheet(hovered ? QStringLiteral("color: red; text-decoration: underline;")
                                : QStringLiteral("color: blue; text-decoration: underline;"));
}
} // namespace

TF_Cgjh_Import::TF_Cgjh_Import(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Cgjh_Import"));
    setWindowTitle(QStringLiteral("采购单据导入"));

    grpStep1 = new QGroupBox(QStringLiteral("第一步：准备导入数据"), this);
    grpStep1->setObjectName(QStringLiteral("grpStep1"));
    lblHelp = new QLabel(QStringLiteral("操作说明：\n"
                                           "1. 按照软件提供的Excel模板填写要导入的商品：商品编号、商品名称、单价和数量；"
                                           "工作表的名称须与文件名相同。\n"
                                           "2. 点击“打开文件(F2)”选择填好的Excel文件，软件会逐行检查数据。\n"
                                           "3. 点击“下一步”查看检查结果，再点击“导入(F5)”把可以导入的商品加入当前进货单。"),
                            grpStep1);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblHelp->setWordWrap(true);
    lblTemplate = new QLabel(QStringLiteral("软件提供的Excel模板"), grpStep1);
    lblTemplate->setObjectName(QStringLiteral("lblTemplate"));
    lblTemplate->setCursor(Qt::PointingHandCursor);
    lblTemplate->installEventFilter(this);
    colourLink(lblTemplate, false);
    btnOpen = PartnerUi::button(grpStep1, QStringLiteral("btnOpen"), QStringLiteral("打开文件(F2)"));
    btnNext = PartnerUi::button(grpStep1, QStringLiteral("btnNext"), QStringLiteral("下一步(&N)"));
    btnCancel = PartnerUi::button(grpStep1, QStringLiteral("btnCancel"), QStringLiteral("取消(Esc)"));
    auto *step1 = new QVBoxLayout(grpStep1);
    step1->addWidget(lblHelp);
    step1->addWidget(lblTemplate);
    step1->addStretch();
    step1->addLayout(PartnerUi::buttonRow({btnOpen, btnNext, btnCancel}));

    grpStep2 = new QGroupBox(QStringLiteral("选择要导入的 商品"), this);
    grpStep2->setObjectName(QStringLiteral("grpStep2"));
    auto *legend = new QHBoxLayout;
    legend->addWidget(new QLabel(QStringLiteral("符号："), grpStep2));
    legend->addWidget(symbol(grpStep2, QStringLiteral("√"), "green"));
    legend->addWidget(new QLabel(QStringLiteral("表示数据正确"), grpStep2));
    legend->addWidget(symbol(grpStep2, QStringLiteral("!"), "darkorange"));
    legend->addWidget(new QLabel(QStringLiteral("表示数据存在问题，但可导入"), grpStep2));
    legend->addWidget(symbol(grpStep2, QStringLiteral("×"), "red"));
    legend->addWidget(new QLabel(QStringLiteral("表示不可导入"), grpStep2));
    legend->addWidget(new QLabel(QStringLiteral("“提示信息”列有详细说明"), grpStep2));
    legend->addStretch();
    cxGridView = new QilanGrid(grpStep2);
    cxGridView->setObjectName(QStringLiteral("cxGridView"));
    cxGridView->setRowNumbers(true);
    cxGridView->setColumns({{QStringLiteral("ts_fh"), QString(), 30},
                            {QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                            {QStringLiteral("g_name"), QStringLiteral("商品名称"), 150},
                            {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                            {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80},
                            {QStringLiteral("ts_dj"), QStringLiteral("单价"), 70},
                            {QStringLiteral("ts_sl"), QStringLiteral("数量"), 70},
                            {QStringLiteral("ts_note"), QStringLiteral("提示信息"), 160},
                            {QStringLiteral("ts_dzl"), QString(), 0, QString(), true}});
    cxGridView->setForeground([this](int sourceRow, const QString &field) {
        if (field != QLatin1String("ts_fh"))
            return QColor();
        const int status = cxGridView->model()->sourceValue(sourceRow, statusColumn()).toInt();
        return status == ReceiptImport::Importable     ? QColor(Qt::darkGreen)
             : status == ReceiptImport::NameMismatch ? QColor(255, 140, 0)
                                                       : QColor(Qt::red);
    });
    m_rows = GoodsGrids::ownModel(cxGridView);
    btnPrior = PartnerUi::button(grpStep2, QStringLiteral("btnPrior"), QStringLiteral("上一步(&P)"));
    btnImport = PartnerUi::button(grpStep2, QStringLiteral("btnImport"), QStringLiteral("导入(F5)"));
    btnCancel2 = PartnerUi::button(grpStep2, QStringLiteral("btnCancel2"), QStringLiteral("取消(Esc)"));
    auto *step2 = new QVBoxLayout(grpStep2);
    step2->addLayout(legend);
    step2->addWidget(cxGridView, 1);
    step2->addLayout(PartnerUi::buttonRow({btnPrior, btnImport, btnCancel2}));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grpStep1);
    layout->addWidget(grpStep2);
    resize(760, 460);

    connect(btnOpen, &QPushButton::clicked, this, &TF_Cgjh_Import::openFile);
    connect(btnNext, &QPushButton::clicked, this, &TF_Cgjh_Import::nextStep);
    connect(btnPrior, &QPushButton::clicked, this, [this] { showStep(1); });
    connect(btnImport, &QPushButton::clicked, this, &TF_Cgjh_Import::importRows);
    for (QPushButton *b : {btnCancel, btnCancel2})
        connect(b, &QPushButton::clicked, this, &QDialog::close);
}

void TF_Cgjh_Import::FormActivate()
{
    totalRows = failedRows = 0;
    showStep(1);
    btnNext->setEnabled(false);
}

void TF_Cgjh_Import::FormClose()
{
    m_rows->setResult(QueryResult());
}

void TF_Cgjh_Import::showStep(int step)
{
    grpStep1->setVisible(step == 1);
    grpStep2->setVisible(step == 2);
}

void TF_Cgjh_Import::openFile()
{
    const QString path = FileDialogs::getOpenFileName(this, QStringLiteral("打开文件"), QString(),
                                                      QStringLiteral("Excel 文件 (*.xls *.xlsx)"));
    if (path.isEmpty())
        return;
    const ReceiptImport::Examined e = stageFile(path);
    totalRows = e.total;
    failedRows = e.failures;
    btnNext->setEnabled(e.error.isEmpty());
    if (!e.error.isEmpty())
        Msg::info(this, e.error);
}

void TF_Cgjh_Import::nextStep()
{
    showStep(2);
    GoodsGrids::fill(this, m_rows,
                     QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,"
                                    "case cast(a.%1 as integer) when 0 then '√' when 1 then '!' else '×' end as ts_fh "
                                    "from jxc_tempspxf a left outer join jxc_goods b on a.g_sn=b.g_sn "
                                    "where a.a_name=? order by a.id")
                         .arg(statusColumn()),
                     {m_operator});
}

void TF_Cgjh_Import::importRows()
{
    if (totalRows == 0) {
        Msg::info(this, QStringLiteral("模板中没有数据，不能进行导入操作！"));
        return;
    }
    const QString error = copyRows();
    if (!error.isEmpty()) {
        Msg::warn(this, error);
        return;
    }
    Msg::info(this, ReceiptImport::summary(totalRows, failedRows));
    totalRows = failedRows = 0;
    accept();
}

ReceiptImport::Examined TF_Cgjh_Import::stageFile(const QString &path)
{
    return ReceiptImport::stageWorkbook(path, m_operator);
}

QString TF_Cgjh_Import::copyRows()
{
    return ReceiptImport::copyToReceipt(m_receiptNo, m_operator);
}

QString TF_Cgjh_Import::templateFile() const
{
    return ReceiptImport::templatePath();
}

void TF_Cgjh_Import::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F2) {
        openFile();
        return;
    }
    QilanForm::keyPressEvent(event);
}

bool TF_Cgjh_Import::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblTemplate) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
            colourLink(lblTemplate, event->type() == QEvent::Enter);
        else if (event->type() == QEvent::MouseButtonRelease)
            Desktop::openFile(templateFile());
    }
    return QilanForm::eventFilter(watched, event);
}
