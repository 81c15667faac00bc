/*
 * Shows the movements of one goods within a period in the upper grid and its stock in the lower
 * one. A search fills both models in one call from the date fields and the warehouse box, so these
 * have to be set before it runs, as FormActivate does. The document kind menu works differently:
 * it puts a condition on the document number in the upper grid and starts no search.
 */
#include "inventory/ui/kccxmx.h"

#include "core/querymodel.h"
#include "inventory/stockquery.h"
#include "inventory/ui/ledgerreprint.h"
#include "inventory/ui/stockui.h"
#include "platform/clock.h"
#include "masterdata/ui/partnerui.h"
#include "ui/grid.h"
#include "ui/windowentry.h"
#include "platform/displayformat.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TF_Kccx_Mx::TF_Kccx_Mx(QWidget *parent, const QString &goodsSn)
    : QilanForm(parent)
    , m_goodsSn(goodsSn)
    , m_ledger(new QueryModel(this))
    , m_stock(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("商品库存明细表"));
    resize(1000, 600);
    // The callback reaches btnSearch1Click, which uses comCk and the grids created further down,
    // so it must not run before the constructor has finished.
    const StockUi::Period period = StockUi::periodControls(this, [this] { btnSearch1Click(); });
    tdate1 = period.from;
    tdate2 = period.to;
    btnMenu = period.menu;
    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    btnSearch1 = PartnerUi::button(this, QStringLiteral("btnSearch1"), QStringLiteral("查询"));
    btn_ChaKan = PartnerUi::button(this, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"));
    btn_Dele = PartnerUi::button(this, QStringLiteral("btn_Dele"), QStringLiteral("单据过滤"));
    btn_Export = PartnerUi::button(this, QStringLiteral("btn_Export"), QStringLiteral("导出"));
    btn_Exit = PartnerUi::button(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"));

    // The order matters from here: the filter menu hangs on btn_Dele and the grid's context menu
    // uses btn_Export, so the buttons come first, and the layout below needs the finished grids.
    buildKindFilter();

    buildGrids();

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    top->addWidget(tdate1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(tdate2);
    top->addWidget(btnMenu);
    top->addWidget(new QLabel(QStringLiteral("所在仓库："), this));
    top->addWidget(comCk);
    for (QPushButton *b : {btnSearch1, btn_ChaKan, btn_Dele, btn_Export, btn_Exit})
        top->addWidget(b);
    top->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // Stretch 3 to 1 gives the ledger three quarters of the height that can be shared out.
    layout->addWidget(cxGrid1View, 3);
    layout->addWidget(cxGrid2View, 1);

    connect(btnSearch1, &QPushButton::clicked, this, &TF_Kccx_Mx::btnSearch1Click);
    connect(btn_Export, &QPushButton::clicked, this, &TF_Kccx_Mx::exportLedger);
    connect(btn_ChaKan, &QPushButton::clicked, this, &TF_Kccx_Mx::btn_ChaKanClick);
    connect(cxGrid1View, &QilanGrid::rowDoubleClicked, this, &TF_Kccx_Mx::btn_ChaKanClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::close);
}

void TF_Kccx_Mx::buildKindFilter()
{
    auto *kinds = new QMenu(btn_Dele);
    // Each entry pairs a menu caption with the letters its document numbers start with; the last
    // has an empty prefix and stands for all documents.
    const QList<QPair<QString, QString>> filters = {
        {QStringLiteral("进货入库单(&Q)"), QStringLiteral("CJ")}, {QStringLiteral("退货出库单(&R)"), QStringLiteral("CT")},
        {QStringLiteral("出货出库单(&S)"), QStringLiteral("XS")}, {QStringLiteral("退货入库单(&T)"), QStringLiteral("XT")},
        {QStringLiteral("库存调拨单(&U)"), QStringLiteral("DB")}, {QStringLiteral("商品报损单(&V)"), QStringLiteral("BS")},
        {QStringLiteral("商品报溢单(&W)"), QStringLiteral("BY")}, {QStringLiteral("商品拆分单(&X)"), QStringLiteral("CF")},
        {QStringLiteral("商品捆绑单(&Y)"), QStringLiteral("KB")}, {QStringLiteral("所有单据(&Z)"), QString()}};
    for (const auto &f : filters) {
        QAction *a = kinds->addAction(f.first);
        // Gives names such as "filterCJ", and "filterAll" for the entry without a prefix.
        a->setObjectName(QStringLiteral("filter") + (f.second.isEmpty() ? QStringLiteral("All") : f.second));
        // A copy for the lambda to keep, since the loop variable and the list are gone by the time
        // the menu is used.
        const QString prefix = f.second;
        connect(a, &QAction::triggered, this, [this, prefix] { setFilter(prefix); });
    }
    btn_Dele->setMenu(kinds);
}

void TF_Kccx_Mx::buildGrids()
{
    const QString money = DisplayFormat::MoneyPattern;
    cxGrid1View = new QilanGrid(this);
    cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
    cxGrid1View->setColumns({{"rq", "日期", 125},
                             {"djh", "单据号", 120},
                             {"dnote", "说明", 130},
                             {"ghskh", "供货商/客户", 110},
                             {"rksl", "入库数", 60},
                             {"cksl", "出库数", 60},
                             {"dj", "单价", 80, money},
                             {"zje", "总金额", 90, money},
                             {"ck_name", "仓库名称", 75},
                             {"u_name", "经办人", 60},
                             {"a_name", "操作员", 60}});
    // The footer counts the documents and sums the quantities in and out; unit price and amount
    // get no total.
    cxGrid1View->setFooter({{"rq", GridFooter::Text, QStringLiteral("单据合计：")},
                            {"djh", GridFooter::Count},
                            {"rksl", GridFooter::Sum},
                            {"cksl", GridFooter::Sum}});
    cxGrid1View->setSourceModel(m_ledger);
    cxGrid1View->addMenuAction(QStringLiteral("导出为Excel(&E)"), btn_Export);

    cxGrid2View = new QilanGrid(this);
    cxGrid2View->setObjectName(QStringLiteral("cxGrid2View"));
    cxGrid2View->setColumns({{"g_sn", "商品编号", 120},
                             {"g_name", "商品名称", 250},
                             {"ck_name", "所在仓库", 140},
                             {"kc_sl", "当前库存", 100},
                             {"dw_name", "单位", 80},
                             {"gg_name", "规格型号", 160},
                             {"color_name", "颜色", 100}});
    cxGrid2View->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("合计：")}, {"kc_sl", GridFooter::Sum}});
    cxGrid2View->setSourceModel(m_stock);
}

void TF_Kccx_Mx::open(QWidget *parent, const QString &goodsSn, const QString &goodsName)
{
    Windows::Opening<TF_Kccx_Mx> w(parent, goodsSn);
    // The constructor knows the goods by number alone and sets a general caption, so the name is
    // put in here, before the window runs.
    w->setWindowTitle(QStringLiteral("商品库存明细表(") + goodsName + QLatin1Char(')'));
    w.run();
}

void TF_Kccx_Mx::FormActivate()
{
    // The box is filled before the search at the end, which takes its warehouse key from it.
    StockUi::fillWarehouses(comCk);
    const QDate today = Clock::today();
    // The period starts on the first of the current month and ends today: opened on 17 May, it
    // covers 1 to 17 May.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    btnSearch1Click();
}

void TF_Kccx_Mx::FormClose()
{
    m_ledger->close();
    m_stock->close();
}

void TF_Kccx_Mx::btnSearch1Click()
{
    // Drops the grid's filter before reading, so a condition left from earlier does not hide lines
    // of the new result.
    cxGrid1View->clearFilter();
    // One call opens both models for the same goods and warehouse key, which keeps the two grids
    // in step.
    StockQuery::openLedger(*m_ledger, *m_stock, m_goodsSn, tdate1->date(), tdate2->date(), StockUi::warehouseKey(comCk));
}

// Hands the grid a single condition on djh and leaves the period and warehouse as searched. With
// "CJ" the lines whose number starts with CJ remain.
void TF_Kccx_Mx::setFilter(const QString &prefix)
{
    // The prefix is the start of the number, not any part of it.
    cxGrid1View->setConditions({{QStringLiteral("djh"), prefix, GridCondition::StartsWith}});
}

void TF_Kccx_Mx::btn_ChaKanClick()
{
    // Without a current line, as in an empty ledger, there is no document to preview.
    if (cxGrid1View->currentRow() < 0)
        return;
    auto value = [&](const char *field) { return cxGrid1View->value(QString::fromLatin1(field)).toString(); };
    // The document number alone is passed on, so LedgerReprint has to tell the kind of document
    // from it.
    LedgerReprint::preview(this, value("djh"));
}

void TF_Kccx_Mx::exportLedger()
{
    StockUi::exportGrid(cxGrid1View);
}

