/*
 * Shows the parked orders in the upper grid and the goods of the current one in the lower, and
 * lets the operator take an order back or delete it. The upper grid's current row drives the
 * window: its ls_xsrq value, the time of parking, is the key handed to the detail query, the
 * take-back and the delete. pick() sets the operator and runs the window, FormActivate fills the
 * upper grid, and a reload ends by filling the lower one. A take-back that succeeds closes the
 * window through accept(); a refused one shows its reason and re-reads the list.
 */
#include "sales/ui/qtxs_jg.h"

#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "platform/figures.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "sales/counterlines.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Qtxs_Jg::TF_Qtxs_Jg(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Qtxs_Jg"));
    setWindowTitle(QStringLiteral("会员取挂"));
    cxGrid1View = named(new QilanGrid(this), "cxGrid1View");
    m_orders = GoodsGrids::ownModel(cxGrid1View);
    cxGrid1View->setColumns({{QStringLiteral("ls_xsrq"), QStringLiteral("挂单时间"), 150},
                             {QStringLiteral("hybh"), QStringLiteral("会员编号"), 100},
                             {QStringLiteral("hyname"), QStringLiteral("会员姓名"), 140},
                             {QStringLiteral("sl"), QStringLiteral("总数量"), 80},
                             {QStringLiteral("zje"), QStringLiteral("总金额"), 110, DisplayFormat::MoneyPattern},
                             {QStringLiteral("aname"), QStringLiteral("操作员"), 100},
                             {QStringLiteral("hysn"), {}, 0, {}, true}});
    cxGrid1View->setFooter({{QStringLiteral("ls_xsrq"), GridFooter::Count, QStringLiteral("单据数：")},
                            {QStringLiteral("sl"), GridFooter::Sum, QStringLiteral("合计：")},
                            {QStringLiteral("zje"), GridFooter::Sum, QStringLiteral("合计：")}});
    GoodsGrids::stretch(cxGrid1View, QStringLiteral("hyname"));
    cxGrid2View = named(new QilanGrid(this), "cxGrid2View");
    m_lines = GoodsGrids::ownModel(cxGrid2View);
    cxGrid2View->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                             {QStringLiteral("g_name"), QStringLiteral("商品名称"), 180},
                             {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                             {QStringLiteral("ls_dj"), QStringLiteral("单价"), 90, DisplayFormat::MoneyPattern},
                             {QStringLiteral("ls_sl"), QStringLiteral("数量"), 70},
                             {QStringLiteral("ls_dzl"), QStringLiteral("打折率"), 60, DisplayFormat::DiscountPattern},
                             {QStringLiteral("ls_zje"), QStringLiteral("总金额"), 100, DisplayFormat::MoneyPattern},
                             {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90},
                             {QStringLiteral("color_name"), QStringLiteral("颜色"), 60},
                             {QStringLiteral("id"), {}, 0, {}, true}});
    cxGrid2View->setFooter({{QStringLiteral("g_sn"), GridFooter::Count, QStringLiteral("商品数：")},
                            {QStringLiteral("ls_sl"), GridFooter::Sum, QStringLiteral("合计：")},
                            {QStringLiteral("ls_zje"), GridFooter::Sum, QStringLiteral("合计：")}});
    GoodsGrids::stretch(cxGrid2View, QStringLiteral("g_name"));

    btn_Qd = named(new QPushButton(QStringLiteral("取单(F5)"), this), "btn_Qd");
    btn_Dele = named(new QPushButton(QStringLiteral("删除(Del)"), this), "btn_Dele");
    btn_Export = named(new QPushButton(QStringLiteral("导出"), this), "btn_Export");
    btn_Exit = named(new QPushButton(QStringLiteral("退出(Esc)"), this), "btn_Exit");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {btn_Qd, btn_Dele, btn_Export, btn_Exit})
        buttons->addWidget(b);
    auto *root = new QVBoxLayout(this);
    root->addWidget(cxGrid1View, 3);
    root->addWidget(new QLabel(QStringLiteral("单据详细信息"), this));
    root->addWidget(cxGrid2View, 2);
    root->addLayout(buttons);

    connect(btn_Qd, &QPushButton::clicked, this, &TF_Qtxs_Jg::takeBack);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Qtxs_Jg::removeOrder);
    connect(btn_Export, &QPushButton::clicked, this, [this] {
        if (cxGrid1View->rowCount() > 0)
            cxGrid1View->exportWithDialog();
    });
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::close);
    // Moving through the orders refreshes the lower grid, so the lines shown belong to the row
    // that takeBack() and removeOrder() would act on.
    connect(cxGrid1View, &QilanGrid::currentRowChanged, this, &TF_Qtxs_Jg::showDetail);
    connect(cxGrid1View, &QilanGrid::rowDoubleClicked, this, &TF_Qtxs_Jg::takeBack);
    resize(900, 600);
}

bool TF_Qtxs_Jg::pick(QWidget *parent, const QString &operatorName)
{
    Windows::Opening<TF_Qtxs_Jg> w(parent);
    // Set before run(), because takeBack() hands m_operator on while the window is still open.
    w->setOperator(operatorName);
    return w.run();
}

void TF_Qtxs_Jg::FormActivate()
{
    reloadOrders();
}

void TF_Qtxs_Jg::reloadOrders()
{
    GoodsGrids::open(this, m_orders, [this] { Sales::CounterLines::openParkedOrders(*m_orders); });
    if (cxGrid1View->rowCount() > 0)
        cxGrid1View->setCurrentRow(0);
    // Called directly as well as through currentRowChanged: an empty list has no row to select
    // above, and without this call the lines of an order just deleted could stay in the lower
    // grid.
    showDetail();
}

void TF_Qtxs_Jg::showDetail()
{
    if (cxGrid1View->currentRow() < 0) {
        m_lines->clear();
        return;
    }
    // The callback captures parkedAt by reference, so it may use it no later than the return of
    // this method.
    const QString parkedAt = cxGrid1View->value(QStringLiteral("ls_xsrq")).toString();
    GoodsGrids::open(this, m_lines, [&] { Sales::CounterLines::openParkedLines(*m_lines, parkedAt); });
}

bool TF_Qtxs_Jg::takeBack()
{
    if (cxGrid1View->currentRow() < 0)
        return false;
    const Documents::PostingOutcome taken =
        Sales::CounterLines::takeBack(m_operator, cxGrid1View->value(QStringLiteral("ls_xsrq")).toString());
    // A refusal keeps the window open. The list is read again, so the next choice is made from the
    // orders as they now stand.
    if (!taken.ok) {
        Msg::info(this, taken.error);
        reloadOrders();
        return false;
    }
    accept();
    return true;
}

void TF_Qtxs_Jg::removeOrder()
{
    // The row is tested first; with nothing chosen the || stops there and no question is asked.
    if (cxGrid1View->currentRow() < 0 || !Msg::ask(this, QStringLiteral("您确定要删除当前的单据吗！")))
        return;
    const Documents::PostingOutcome removed =
        Sales::CounterLines::removeParked(cxGrid1View->value(QStringLiteral("ls_xsrq")).toString());
    // A refused delete is reported and the reload still follows, so both results end with a
    // freshly read list and its first row selected.
    if (!removed.ok)
        Msg::warn(this, removed.error);
    reloadOrders();
}

void TF_Qtxs_Jg::keyPressEvent(QKeyEvent *event)
{
    // Delete is used up here and does not reach the base form; other keys are passed on so that
    // the base form's own handling keeps working. A focused child that accepts the key itself
    // keeps it from getting this far.
    if (event->key() == Qt::Key_Delete) {
        removeOrder();
        return;
    }
    QilanForm::keyPressEvent(event);
}
