/*
 * Lists saved purchase receipts and copies the lines of the chosen one into a sale in entry.
 * open() stores the sale number and operator, FormActivate() loads the list, and typing narrows it
 * through search(). The OK button, confirm() and a double click end in copyChosen(), which closes
 * the window only after a successful copy. FormClose() empties the list, so each showing has to
 * load it again.
 */
#include "sales/ui/spxs_cgd_import.h"

#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "masterdata/ui/partnerui.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/windowentry.h"
#include "sales/salelinesources.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// ghs_jm can be matched although its column has no caption and no width, so a row may stay in the
// list for text the operator does not see there.
const QStringList SearchFields{QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("j_sn"),
                               QStringLiteral("u_name"), QStringLiteral("a_name")};
}

TF_Spxs_Cgd_Import::TF_Spxs_Cgd_Import(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Spxs_Cgd_Import"));
    setWindowTitle(QStringLiteral("选择要导入到当前销售单的采购进货单据"));

    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setPlaceholderText(QStringLiteral("供货商、单据号、经办人或操作员"));
    tkey->setMinimumWidth(260);
    TypingFilter::install(tkey);
    btnSearch = PartnerUi::button(this, QStringLiteral("btnSearch"), QStringLiteral("查找"));

    const QString &money = DisplayFormat::MoneyPattern;
    cxGridView = new QilanGrid(this);
    cxGridView->setObjectName(QStringLiteral("cxGridView"));
    cxGridView->setToolTip(QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。"));
    cxGridView->setColumns({{QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 150},
                            {QStringLiteral("j_jhrq"), QStringLiteral("开单日期"), 90},
                            {QStringLiteral("j_sn"), QStringLiteral("单据号"), 120},
                            {QStringLiteral("j_yfje"), QStringLiteral("应付金额"), 90, money},
                            {QStringLiteral("j_sfje"), QStringLiteral("实付金额"), 90, money},
                            {QStringLiteral("wfje"), QStringLiteral("欠款金额"), 90, money},
                            {QStringLiteral("j_yhje"), QStringLiteral("优惠金额"), 80, money},
                            {QStringLiteral("u_name"), QStringLiteral("经办人"), 70},
                            {QStringLiteral("a_name"), QStringLiteral("操作员"), 70},
                            {QStringLiteral("j_note"), QStringLiteral("备注"), 120},
                            {QStringLiteral("ghs_jm"), {}, 0, {}, true}});
    cxGridView->setFooter({{QStringLiteral("ghs_name"), GridFooter::Text, QStringLiteral("单据数：")},
                           {QStringLiteral("j_jhrq"), GridFooter::Count}});
    GoodsGrids::stretch(cxGridView, QStringLiteral("j_note"));
    m_receipts = GoodsGrids::ownModel(cxGridView);

    btnOK = PartnerUi::button(this, QStringLiteral("btnOK"), QStringLiteral("确定(F5)"));
    btnCancel = PartnerUi::button(this, QStringLiteral("btnCancel"), QStringLiteral("退出(Esc)"));

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("输入单据信息进行查找(F2)："), this));
    search->addWidget(tkey, 1);
    search->addWidget(btnSearch);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(cxGridView, 1);
    layout->addLayout(PartnerUi::buttonRow({btnOK, btnCancel}));
    resize(1000, 480);

    connect(tkey, &QLineEdit::textChanged, this, &TF_Spxs_Cgd_Import::search);
    connect(btnSearch, &QPushButton::clicked, this, &TF_Spxs_Cgd_Import::search);
    connect(cxGridView, &QilanGrid::rowDoubleClicked, this, &TF_Spxs_Cgd_Import::copyChosen);
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxs_Cgd_Import::copyChosen);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

void TF_Spxs_Cgd_Import::open(QWidget *parent, const QString &saleNo, const QString &operatorName,
                              const std::optional<QPoint> &at)
{
    Windows::Opening<TF_Spxs_Cgd_Import> w(parent);
    // The sale number and operator must be set before run(), as copyChosen() reads them while the
    // window is up. Without `at`, the window is not moved here.
    w->m_saleNo = saleNo;
    w->m_operator = operatorName;
    if (at)
        w->move(*at);
    w.run();
}

void TF_Spxs_Cgd_Import::FormActivate()
{
    // A leftover keyword is dropped before the rows load: clear() on a filled box emits
    // textChanged, which runs search() with an empty keyword. The focus then goes to the grid,
    // ready for a choice.
    tkey->clear();
    GoodsGrids::open(this, m_receipts, [this] { Sales::openReceipts(*m_receipts); });
    cxGridView->setFocus();
}

void TF_Spxs_Cgd_Import::FormClose()
{
    m_receipts->setResult(QueryResult());
}

void TF_Spxs_Cgd_Import::search()
{
    // Blanks around the text are dropped, so " CG12 " searches for "CG12" and blanks alone count
    // as no text.
    cxGridView->setKeyword(tkey->text().trimmed(), SearchFields);
}

// A failed copy leaves the window open after its message, so another receipt can be tried. With no
// current row, as in an empty list, nothing happens at all.
void TF_Spxs_Cgd_Import::copyChosen()
{
    if (cxGridView->currentRow() < 0)
        return;
    const Documents::PostingOutcome copied =
        Sales::copyReceiptLines(m_saleNo, cxGridView->value(QStringLiteral("j_sn")).toString(), m_operator);
    if (!copied.ok) {
        Msg::warn(this, copied.error);
        return;
    }
    accept();
}

void TF_Spxs_Cgd_Import::keyPressEvent(QKeyEvent *event)
{
    // Only a plain F2 is taken here; with Shift or Ctrl it goes to the base class like other keys.
    // Selecting the text lets the next keystroke replace it.
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F2) {
        tkey->setFocus();
        tkey->selectAll();
        return;
    }
    QilanForm::keyPressEvent(event);
}
