/*
 * Queries sales documents over a period, with a daily chart as a fourth view beside the panel's
 * document, summary and detail lists, and starts printing, export and returns from what is listed.
 * The panel owns the dates, key and filter; the chart reads through that same filter into m_chart,
 * and fillChart() draws from there. rTjt is the one mark of whether the chart is shown, and the
 * list actions ask it first. open() stores the key and the waiting return window before the window
 * runs, since FormActivate() puts the key in place and runs the first query. Returns are handed to
 * TF_Xsth, which does the taking.
 */
#include "sales/ui/xsdjcx.h"
#include "sales/ui/queryshow.h"

#include "sales/salesprints.h"
#include "documents/ui/firstscreenfill.h"
#include "core/textutil.h"
#include "masterdata/ui/partnerui.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/chart.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"
#include "ui/tips.h"
#include "sales/ui/salesdocprint.h"
#include "sales/ui/xsth.h"
#include "sales/ui/xsth_search.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The chart has no document under the cursor and no list to print or export;
// the buttons of the lists say so rather than doing nothing.
bool refusedInChart(QWidget *parent, bool chart)
{
    // Hands back its own argument, so a caller can warn and leave in a single test.
    if (chart)
        Msg::info(parent, QStringLiteral("统计图界面不能进行此操作，请切换到单据表、汇总表或明细表！"));
    return chart;
}
}

using PartnerUi::button;
namespace Q = Sales::SalesQuery;

namespace {

// Bound as a reference, so the pattern is not copied while statics are still being set up.
const QString &kMoney = DisplayFormat::MoneyPattern;

// Shorthand for a visible column. Those written out in braces below, with no caption and no width,
// carry values for the code rather than the operator.
GridColumn col(const char *field, const QString &caption, int width, const QString &format = {})
{
    return {QString::fromLatin1(field), caption, width, format};
}

DocumentQueryPanel::Setup panelSetup()
{
    // Everything here is data for the shared query panel. Field names must match what the
    // Sales::SalesQuery reads deliver, and each footer names fields of its own list's columns.
    DocumentQueryPanel::Setup s;
    s.keyCaption = QStringLiteral("按会员/单据号查询：");
    s.dateCaption = QStringLiteral("查询日期：");
    s.linesCaption = QStringLiteral("单据详细信息：");
    s.movesCaption = QStringLiteral("单据详细信息：");
    s.docLabelName = QStringLiteral("ghsname");
    s.goodsLabelName = QStringLiteral("gname");
    s.partyField = QStringLiteral("hy_name");
    // The hidden ls_th at the end is what the panel's constructor reads to colour the document
    // type; dropping it would lose the red marking.
    s.grids.documents.columns = {col("gl_djh", QStringLiteral("单据号"), 120), col("ls_xsrq", QStringLiteral("开单日期"), 80, DisplayFormat::DayFormat),
                                 col("hy_name", QStringLiteral("会员名称"), 70), col("ck_name", QStringLiteral("仓库名称"), 60),
                                 col("ls_yfje", QStringLiteral("应收金额"), 75, kMoney), col("ls_sfje", QStringLiteral("实收金额"), 75, kMoney),
                                 col("czkje", QStringLiteral("储值卡"), 80, DisplayFormat::StoredValuePattern), col("wfje", QStringLiteral("欠款金额"), 75, kMoney), col("ls_yhje", QStringLiteral("优惠金额"), 75, kMoney),
                                 col("gtype", QStringLiteral("单据类型"), 60), col("gl_djh2", QStringLiteral("原始单号"), 60),
                                 col("u_name", QStringLiteral("经办人"), 50), col("a_name", QStringLiteral("操作员"), 50),
                                 col("ls_note", QStringLiteral("备注"), 60), {QStringLiteral("ls_th"), {}, 0, {}, true},
                                 {QStringLiteral("hy_sn"), {}, 0, {}, true}};
    s.grids.documents.footer = {{"gl_djh", GridFooter::Count, QStringLiteral("单据合计：")}, {"ls_yfje", GridFooter::Sum},
                                {"ls_sfje", GridFooter::Sum}, {"czkje", GridFooter::Sum}, {"wfje", GridFooter::Sum},
                                {"ls_yhje", GridFooter::Sum}};
    // The hidden id identifies the sale line. returnLine() reads it from the current row to say
    // which line goes back.
    s.grids.lines.columns = {col("g_sn", QStringLiteral("商品编号"), 90), col("g_name", QStringLiteral("商品名称"), 160),
                             col("dw_name", QStringLiteral("单位"), 50), col("ls_dj", QStringLiteral("单价"), 80, kMoney),
                             col("ls_sl", QStringLiteral("数量"), 70), col("ls_zje", QStringLiteral("总金额"), 90, kMoney),
                             col("gg_name", QStringLiteral("规格型号"), 90), col("color_name", QStringLiteral("颜色"), 60),
                             {QStringLiteral("id"), {}, 0, {}, true}};
    s.grids.lines.footer = {{"g_sn", GridFooter::Count, QStringLiteral("品种合计：")}, {"ls_sl", GridFooter::Sum},
                            {"ls_zje", GridFooter::Sum}};
    s.grids.summary.columns = {col("g_sn", QStringLiteral("商品编号"), 90), col("g_name", QStringLiteral("商品名称"), 160),
                               col("dw_name", QStringLiteral("单位"), 50), col("sl", QStringLiteral("数量"), 70),
                               col("zje", QStringLiteral("总金额"), 90, kMoney), col("g_kc", QStringLiteral("库存数量"), 70),
                               col("gg_name", QStringLiteral("规格型号"), 90), col("color_name", QStringLiteral("颜色"), 60),
                               col("g_bz", QStringLiteral("备注"), 120)};
    s.grids.summary.footer = {{"g_sn", GridFooter::Count, QStringLiteral("品种合计：")}, {"sl", GridFooter::Sum},
                              {"zje", GridFooter::Sum}, {"g_kc", GridFooter::Sum}};
    s.grids.goodsMoves.columns = {col("hy_name", QStringLiteral("会员名称"), 90), col("gl_djh", QStringLiteral("单据号"), 120),
                                  col("gl_kdrq", QStringLiteral("开单日期"), 130, DisplayFormat::DayFormat), col("gl_dj", QStringLiteral("单价"), 80, kMoney),
                                  col("gl_sl", QStringLiteral("数量"), 70), col("gl_zje", QStringLiteral("总金额"), 90, kMoney),
                                  col("dw_name", QStringLiteral("单位"), 50), col("gg_name", QStringLiteral("规格型号"), 90),
                                  col("color_name", QStringLiteral("颜色"), 60), {QStringLiteral("ghs_sn"), {}, 0, {}, true}};
    s.grids.goodsMoves.footer = {{"hy_name", GridFooter::Count, QStringLiteral("单据合计：")}, {"gl_sl", GridFooter::Sum},
                                 {"gl_zje", GridFooter::Sum}};
    s.grids.detail.columns = {col("gl_kdrq", QStringLiteral("开单日期"), 80, DisplayFormat::DayFormat), col("gl_djh", QStringLiteral("单据号"), 120),
                              col("gl_djh2", QStringLiteral("原始单据号"), 60), col("g_sn", QStringLiteral("商品编号"), 70),
                              col("g_name", QStringLiteral("商品名称"), 100), col("gl_dj", QStringLiteral("单价"), 65, kMoney),
                              col("gl_sl", QStringLiteral("数量"), 40), col("gl_zje", QStringLiteral("总金额"), 75, kMoney),
                              col("lr", QStringLiteral("利润"), 65, kMoney), col("lrl", QStringLiteral("利润率"), 50, QStringLiteral("0.00")),
                              col("dw_name", QStringLiteral("单位"), 35), col("ck_name", QStringLiteral("仓库"), 55),
                              col("u_name", QStringLiteral("经办人"), 50), col("ghs_name", QStringLiteral("会员名称"), 60),
                              {QStringLiteral("ghs_sn"), {}, 0, {}, true}};
    s.grids.detail.footer = {{"gl_kdrq", GridFooter::Count, QStringLiteral("记录数：")}, {"gl_sl", GridFooter::Sum},
                             {"gl_zje", GridFooter::Sum}, {"lr", GridFooter::Sum}};
    // Put into the middle of the detail list below, so unit, specification and colour stand after
    // the amounts and before warehouse, clerk and customer.
    const QList<QPair<QString, QString>> goods{{"dw_name", QStringLiteral("单位")}, {"gg_name", QStringLiteral("规格型号")},
                                               {"color_name", QStringLiteral("颜色")}};
    s.lists.documents = {QStringLiteral("商品销售单据表"),
                         {{"ls_xsrq", QStringLiteral("日期")}, {"hy_name", QStringLiteral("客户名称")},
                          {"gl_djh", QStringLiteral("单据号")}, {"gtype", QStringLiteral("内容摘要")},
                          {"ls_yfje", QStringLiteral("应收金额")}, {"ls_sfje", QStringLiteral("实收金额")},
                          {"czkje", QStringLiteral("储值卡")}, {"u_name", QStringLiteral("经办人")}, {"a_name", QStringLiteral("操作员")},
                          {"ls_note", QStringLiteral("备注")}},
                         {"ls_yfje", "ls_sfje", "czkje"},
                         {{QStringLiteral("应收金额合计："), "ls_yfje"}, {QStringLiteral("实收金额合计："), "ls_sfje"}}};
    // The unit beside the name, as the purchase and return summaries print it.
    s.lists.summary = {QStringLiteral("商品销售总表"),
                       {{"g_sn", QStringLiteral("商品编号")}, {"g_name", QStringLiteral("商品名称")},
                        {"dw_name", QStringLiteral("单位")}, {"sl", QStringLiteral("数量")},
                        {"zje", QStringLiteral("总金额")}, {"g_kc", QStringLiteral("库存数量")},
                        {"gg_name", QStringLiteral("规格型号")}, {"color_name", QStringLiteral("颜色")}},
                       {"sl", "zje"}};
    s.lists.detail = {QStringLiteral("商品销售明细表"),
                      QList<QPair<QString, QString>>{{"gl_kdrq", QStringLiteral("开单日期")}, {"gl_djh", QStringLiteral("销售单号")},
                                                     {"g_name", QStringLiteral("商品名称")}, {"gl_dj", QStringLiteral("单价")},
                                                     {"gl_sl", QStringLiteral("数量")}, {"gl_zje", QStringLiteral("总金额")}}
                          + goods
                          + QList<QPair<QString, QString>>{{"ck_name", QStringLiteral("仓库")}, {"u_name", QStringLiteral("经办人")},
                                                           {"ghs_name", QStringLiteral("客户名称")}},
                      {"gl_sl", "gl_zje"}};
    return s;
}

}

// ================================================================ panel

SalesQueryPanel::SalesQueryPanel(QWidget *parent)
    : SalesDocsPanel(panelSetup(),
                     {&Q::documents, &Q::summary, &Q::detail, &Q::documentLines,
                      [](QueryModel &into, const QString &goodsSn, const Filter &f) { Q::openRead(into, &Q::goodsLines, goodsSn, f); },
                      true},
                     parent)
{
    // A period's documents come as a first screen, then the rest from a
    // worker: the operator's row stays where it was.
    GoodsGrids::keepRowWhenComplete(docGrid, qobject_cast<QueryModel *>(docGrid->model()->sourceModel()));
    // The top row is full (four views beside the dates): a hint short enough
    // to show whole, and a box never narrower than it in the skin's font.
    tchkKey->setPlaceholderText(QStringLiteral("单号、会员或卡号"));
    // Polishing applies the style's font before the text is measured; without it the width could
    // come from another font and cut the hint short.
    tchkKey->ensurePolished();
    // The 16 pixels leave room for frame and margins: a hint 120 pixels wide gives a box of at
    // least 136.
    tchkKey->setMinimumWidth(tchkKey->fontMetrics().horizontalAdvance(tchkKey->placeholderText()) + 16);
    docGrid->setToolTip(QStringLiteral("已做过“整单退货”的销售单，“单据类型”显示为红色文字。"));
    // Asked per cell. The row is the model's own, not the one on screen, so the flag is read
    // through sourceValue() and stays right when the grid is sorted or filtered. An invalid QColor
    // leaves the normal colour.
    docGrid->setForeground([this](int sourceRow, const QString &field) {
        if (field == QLatin1String("gtype")
            && docGrid->model()->sourceValue(sourceRow, QStringLiteral("ls_th")).toString() == QLatin1String("1"))
            return QColor(Qt::red);
        return QColor();
    });
}

// ================================================================ window

TF_Xsdjcx::TF_Xsdjcx(QWidget *parent)
    : QilanForm(parent)
    , m_goods(new QueryModel(this))
    , m_chart(new QueryModel(this))
{
    setObjectName(QStringLiteral("TF_Xsdjcx"));
    setWindowTitle(QStringLiteral("销售单据查询"));
    resize(1000, 660);
    // Must exist before the chart button and the chart page, which are both its children.
    panel = new SalesQueryPanel(this);
    // The chart is the fourth view beside the panel's three.
    rTjt = new QRadioButton(QStringLiteral("日销售统计图"), panel);
    rTjt->setObjectName(QStringLiteral("rTjt"));
    // showChart() sets this button on and off itself, as it is outside the group of the other
    // three. A click on it while checked would switch it off; the handler's showChart(true)
    // switches it back on.
    rTjt->setAutoExclusive(false);
    // Relies on the panel's first layout item being its top row; if that is no box layout, the
    // button is left out of the row.
    if (auto *top = qobject_cast<QBoxLayout *>(panel->layout()->itemAt(0)->layout()))
        top->addWidget(rTjt);
    buildChartPage();
    // Takes for granted that the panel's outer layout is a QVBoxLayout; the cast does not check
    // it.
    static_cast<QVBoxLayout *>(panel->layout())->addWidget(chartPage, 1);
    chartPage->hide();
    // Both signals come from clicks only, not from setChecked(), so showChart() can change the
    // buttons without calling itself again.
    connect(rTjt, &QRadioButton::clicked, this, [this] { showChart(true); });
    connect(panel->rbDjb->group(), &QButtonGroup::idClicked, this, [this] { showChart(false); });

    btn_ChaKan = button(this, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"));
    btn_ChaZhao = button(this, QStringLiteral("btn_ChaZhao"), QStringLiteral("详细查找"));
    btn_Prin = button(this, QStringLiteral("btn_Prin"), QStringLiteral("打印"));
    btn_Zdth = button(this, QStringLiteral("btn_Zdth"), QStringLiteral("整单退货"));
    btn_Export = button(this, QStringLiteral("btn_Export"), QStringLiteral("导出"));
    btn_Exit = button(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(panel, 1);
    v->addLayout(PartnerUi::buttonRow({btn_ChaKan, btn_ChaZhao, btn_Prin, btn_Zdth, btn_Export, btn_Exit}));

    auto *printMenu = new QMenu(this);
    auto *popPrin1 = printMenu->addAction(QStringLiteral("打印单据清单(&Y)"), panel, &SalesQueryPanel::printList);
    popPrin1->setObjectName(QStringLiteral("btnPopPrin1"));
    auto *popPrin2 = printMenu->addAction(QStringLiteral("打印单据内容(&Z)"), this, [this] { previewSale(true); });
    popPrin2->setObjectName(QStringLiteral("btnPopPrin2"));
    connect(btn_Prin, &QPushButton::clicked, this, [this, printMenu] {
        // In the document view the operator picks between the list and one document's contents;
        // the summary and detail views have only their list, so it prints at once.
        if (refusedInChart(this, chartShown()))
            return;
        if (panel->view() == DocumentQueryPanel::Documents)
            printMenu->popup(btn_Prin->mapToGlobal(QPoint(0, 57)));
        else
            panel->printList();
    });
    auto *exportMenu = new QMenu(this);
    // The flag picks the list: false is the upper one, true the lower.
    exportMenu->addAction(QStringLiteral("导出上表(&X)"), this, [this] { panel->exportList(false); });
    exportMenu->addAction(QStringLiteral("导出下表(&Y)"), this, [this] { panel->exportList(true); });
    connect(btn_Export, &QPushButton::clicked, this, [this, exportMenu] {
        if (refusedInChart(this, chartShown()))
            return;
        // The detail view has a single list, so there is nothing to choose and no menu opens.
        if (panel->view() == DocumentQueryPanel::Detail)
            panel->exportList(false);
        else
            exportMenu->popup(btn_Export->mapToGlobal(QPoint(0, 57)));
    });
    connect(btn_ChaKan, &QPushButton::clicked, this, [this] {
        if (!refusedInChart(this, chartShown()))
            previewSale(false);
    });
    connect(panel, &SalesQueryPanel::previewRequested, this, [this] { previewSale(false); });
    connect(btn_ChaZhao, &QPushButton::clicked, this, &TF_Xsdjcx::detailedSearch);
    connect(btn_Zdth, &QPushButton::clicked, this, &TF_Xsdjcx::returnWhole);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::close);
    // The grids' menus: the direct print, the returns.
    for (QilanGrid *g : {panel->docGrid, panel->summaryGrid}) {
        // Both grids print the panel's current document, even from the summary's menu. That is why
        // the entry is enabled by the rows of docGrid and not by those of the grid clicked.
        QAction *direct = g->addMenuAction(QStringLiteral("打印单据内容(&Z)"), [this] { previewSale(true); });
        direct->setObjectName(QStringLiteral("btnRPrin"));
        connect(g, &QilanGrid::menuAboutToShow, this, [this, direct] { direct->setEnabled(panel->docGrid->rowCount() > 0); });
    }
    panel->docGrid->addMenuAction(QStringLiteral("整单退货(&T)"), [this] { returnWhole(); });
    panel->lineGrid->addMenuAction(QStringLiteral("退回此商品(&T)"), [this] { returnLine(); });
    // Adds the chart to what the panel's search button does; with a list in view nothing more
    // happens here.
    connect(panel->btnSearch2, &QPushButton::clicked, this, [this] {
        if (chartShown())
            drawChart();
    });
}

void TF_Xsdjcx::buildChartPage()
{
    // Lays out the chart view: a bar of choices, the goods picker that opens under it, and the
    // chart. Nothing is read here; the goods come when the picker first shows and the figures when
    // showChart() or a chosen goods asks for them.
    chartPage = new QWidget(panel);
    chartPage->setObjectName(QStringLiteral("RzPanel_Tjt"));
    tTjtKey = PartnerUi::edit(chartPage, QStringLiteral("tTjtKey"), 32);
    tTjtKey->setPlaceholderText(QStringLiteral("商品编号、名称或简码"));
    auto *btnGoods = button(chartPage, QStringLiteral("btnGoods"), QStringLiteral("..."));
    comNr = new QComboBox(chartPage);
    comNr->setObjectName(QStringLiteral("comNr"));
    // The order is fixed: fillChart() chooses column, axis title and number format by index, the
    // tooltips below go by index too, and FormActivate() preselects 1, the quantity.
    comNr->addItems({QStringLiteral("销售总金额"), QStringLiteral("销售总数量"), QStringLiteral("销售总利润")});
    comNr->setItemData(1, QStringLiteral("销售单据上的商品数量：含计次消费，未扣退货"), Qt::ToolTipRole);
    comNr->setItemData(2, QStringLiteral("销售单据上各行金额减商品进货价：计次消费只计成本，未扣退货"), Qt::ToolTipRole);
    rQxt = new QRadioButton(QStringLiteral("以曲线图显示"), chartPage);
    rQxt->setObjectName(QStringLiteral("rQxt"));
    rZxt = new QRadioButton(QStringLiteral("以柱形图显示"), chartPage);
    rZxt->setObjectName(QStringLiteral("rZxt"));
    rZxt->setChecked(true);
    DBChart_Tjh = new QilanChart(chartPage);
    DBChart_Tjh->setObjectName(QStringLiteral("DBChart_Tjh"));
    goodsPanel = new QWidget(chartPage);
    goodsPanel->setObjectName(QStringLiteral("RzPanelGoods"));
    goodsGrid = new QilanGrid(goodsPanel);
    goodsGrid->setObjectName(QStringLiteral("cxGridGoods"));
    // The hidden g_jm is there for the keyword search, which looks in it as well as in name and
    // number.
    goodsGrid->setColumns({col("g_sn", QStringLiteral("商品编号"), 90), col("g_name", QStringLiteral("商品名称"), 160),
                           col("gc_name", QStringLiteral("商品类别"), 90), col("dw_name", QStringLiteral("单位"), 50),
                           col("gg_name", QStringLiteral("规格型号"), 90), col("color_name", QStringLiteral("颜色"), 60),
                           col("g_bz", QStringLiteral("备注"), 120), {QStringLiteral("g_jm"), {}, 0, {}, true}});
    goodsGrid->setFooter({{QStringLiteral("g_sn"), GridFooter::Count, QStringLiteral("记录数：")}});
    goodsGrid->view()->horizontalHeader()->setStretchLastSection(true);
    auto *btnKhOK = button(goodsPanel, QStringLiteral("btnKhOK"), QStringLiteral("确定(F5)"));
    auto *btnKhExit = button(goodsPanel, QStringLiteral("btnKhExit"), QStringLiteral("退出(Esc)"));
    auto *gv = new QVBoxLayout(goodsPanel);
    gv->setContentsMargins(0, 0, 0, 0);
    gv->addWidget(goodsGrid, 1);
    gv->addLayout(PartnerUi::buttonRow({btnKhOK, btnKhExit}));
    goodsPanel->hide();

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("统计商品："), chartPage));
    bar->addWidget(tTjtKey, 1);
    bar->addWidget(btnGoods);
    bar->addWidget(new QLabel(QStringLiteral("显示内容："), chartPage));
    bar->addWidget(comNr);
    bar->addWidget(rQxt);
    bar->addWidget(rZxt);
    auto *v = new QVBoxLayout(chartPage);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(bar);
    // With the picker open it shares the height with the chart at about one to three; hidden, it
    // leaves the chart all of it.
    v->addWidget(goodsPanel, 1);
    v->addWidget(DBChart_Tjh, 3);

    // Shared by the button and the double click. An empty grid has no current goods, so nothing
    // happens and the picker stays open.
    auto take = [this] {
        if (goodsGrid->rowCount() == 0)
            return;
        chartOfGoods(goodsGrid->value(QStringLiteral("g_sn")).toString(), goodsGrid->value(QStringLiteral("g_name")).toString());
    };
    // The goods must be read before the keyword narrows them. Reading happens once per opening, so
    // further keystrokes only change the keyword.
    auto showGoods = [this] {
        readGoods();
        goodsPanel->show();
        goodsGrid->setKeyword(tTjtKey->text().trimmed(),
                              {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")});
    };
    connect(btnGoods, &QPushButton::clicked, this, showGoods);
    // textEdited, not textChanged: chartOfGoods() writes the goods name into this box, and that
    // must not open the picker again.
    connect(tTjtKey, &QLineEdit::textEdited, this, showGoods);
    connect(btnKhOK, &QPushButton::clicked, this, take);
    connect(goodsGrid, &QilanGrid::rowDoubleClicked, this, take);
    connect(btnKhExit, &QPushButton::clicked, goodsPanel, &QWidget::hide);
    // The profit of the whole shop's sales comes from a worker: drawn when in.
    connect(m_chart, &QueryModel::completed, this, [this] {
        // An error met by the worker surfaces here and not as an exception in readChart(). The
        // chart is brought up to date either way, so that a note about reading does not outlast
        // the reading.
        if (!m_chart->restError().isEmpty())
            Msg::warn(this, m_chart->restError());
        fillChart(false);
    });
    connect(comNr, &QComboBox::currentIndexChanged, this, [this] { fillChart(); });
    connect(rQxt, &QRadioButton::clicked, this, [this] { fillChart(); });
    connect(rZxt, &QRadioButton::clicked, this, [this] { fillChart(); });
}

// ------------------------------------------------------------ lifecycle

void TF_Xsdjcx::open(QWidget *parent, const Opening &opening)
{
    Windows::Opening<TF_Xsdjcx> w(parent);
    // Both are set before the window runs, as FormActivate() already needs the key, and at each
    // opening, so neither is left from an earlier one.
    w->m_key = opening.key;
    w->m_intoReturn = opening.intoReturn;
    w.run();
}

void TF_Xsdjcx::open(QWidget *parent)
{
    // For callers with neither a key nor a waiting return window; the defaults of Opening apply.
    open(parent, Opening());
}

void TF_Xsdjcx::FormActivate()
{
    // Leaves the chart first, so the query at the end fills a list the operator can see.
    showChart(false);
    panel->resetRange();
    comNr->setCurrentIndex(1);
    rZxt->setChecked(true);
    tTjtKey->clear();
    goodsPanel->hide();
    // Read again when the panel shows, so it lists the goods as they are then.
    m_goodsRead = false;
    m_goods->clear();
    // Key and date range must stand before runQuery(), which is why it comes last.
    panel->tchkKey->setText(m_key);
    panel->runQuery();
}

void TF_Xsdjcx::readGoods()
{
    if (m_goodsRead)
        return;
    // Set ahead of the read and taken back on failure, so a failed read is tried again at the next
    // keystroke or click instead of leaving the picker empty until the window reopens.
    m_goodsRead = true;
    try {
        showRead(goodsGrid, m_goods, &Q::goodsOnSale);
    } catch (const DbError &e) {
        m_goodsRead = false;
        Msg::warn(this, e.message());
    }
}

bool TF_Xsdjcx::chartShown() const { return rTjt->isChecked(); }

void TF_Xsdjcx::showChart(bool on)
{
    rTjt->setChecked(on);
    if (on) {
        QButtonGroup *views = panel->rbDjb->group();
        // An exclusive group refuses to uncheck its checked button. Exclusivity is lifted while
        // the three are cleared, then restored so that the next click on one works as usual.
        views->setExclusive(false);
        for (QAbstractButton *b : views->buttons())
            b->setChecked(false);
        views->setExclusive(true);
        // The panel knows nothing of the fourth view, so its own three pages are hidden from here.
        for (QWidget *w : {panel->RzPanel_Djb, panel->RzPanel_Hzb, panel->RzPanel_Mxb})
            w->hide();
        chartPage->show();
        // The chart opens on the sales of all goods, so a name left from an earlier choice would
        // mislabel it.
        tTjtKey->clear();
        drawChart();
    } else {
        chartPage->hide();
        // After a click on one of the three views its button is already checked and that view
        // stands. With none checked, as when the window opens again after the chart, the documents
        // are shown.
        if (!panel->rbHzb->isChecked() && !panel->rbMxb->isChecked() && !panel->rbDjb->isChecked())
            panel->setView(DocumentQueryPanel::Documents);
    }
}

void TF_Xsdjcx::search()
{
    // F2 renews whichever view is in front.
    if (chartShown())
        drawChart();
    else
        panel->runQuery();
}

// ------------------------------------------------------------ chart

void TF_Xsdjcx::drawChart()
{
    // The filter is taken inside the function, so the chart follows the dates at the moment of
    // reading, and a database error falls within the try of readChart().
    readChart([this] { Q::openChart(*m_chart, panel->filter()); });
}

void TF_Xsdjcx::chartOfGoods(const QString &goodsSn, const QString &goodsName)
{
    // The name is only for display; the query goes by the goods number.
    tTjtKey->setText(goodsName);
    goodsPanel->hide();
    // Capturing by reference is fine because readChart() calls the function before it returns and
    // does not keep it.
    readChart([&] { Q::openRead(*m_chart, &Q::goodsChart, goodsSn, panel->filter()); });
}

bool TF_Xsdjcx::chartComplete() const { return m_chart->isComplete(); }

void TF_Xsdjcx::readChart(const std::function<void()> &open)
{
    // Runs either chart query and draws what has arrived so far; figures still with the worker
    // follow through the completed signal.
    try {
        open();
    } catch (const DbError &e) {
        // Old rows are dropped on failure, so the redraw below shows an empty chart and not the
        // figures of the previous query.
        m_chart->clear();
        Msg::warn(this, e.message());
    }
    fillChart();
}

void TF_Xsdjcx::fillChart(bool always)
{
    const int shown = comNr->currentIndex();
    // Until the worker has read the profit there is none to draw.
    const bool waiting = shown == 2 && !m_chart->isComplete();
    QStringList labels;
    QVector<double> values;
    if (!waiting) {
        const QueryResult &rows = m_chart->result();
        // Column 0 holds the label, 1 the quantity, 2 the amount and 3 the profit, while the box
        // lists amount, quantity, profit. So index 0 reads column 2, 1 reads 1 and 2 reads 3.
        const int column = shown == 0 ? 2 : shown == 2 ? 3 : 1;
        for (int row = 0; row < rows.rowCount(); ++row) {
            labels << rows.value(row, 0).toString();
            values << rows.value(row, column).toDouble();
        }
    }
    // Saves a pointless redraw when the worker finishes. With the quantity in view, the arriving
    // profit changes neither labels nor values, so the chart is left alone. A waiting note must
    // still be replaced, even when no rows came, hence the test of m_waitShown.
    if (!always && !m_waitShown && labels == m_labels && values == m_values)
        return;
    // Remembered as what is now on screen, for the comparison above at the next call.
    m_labels = labels;
    m_values = values;
    m_waitShown = waiting;
    DBChart_Tjh->clear();
    DBChart_Tjh->setLegendVisible(false);
    DBChart_Tjh->setTitle(QStringLiteral("日销售统计图"));
    // The documents' own lines: returns not taken off, unlike 销售数量 and
    // 利润 elsewhere; a count-card use's line counts its cost alone.
    DBChart_Tjh->setAxisTitle(shown == 1   ? QStringLiteral("销售总数量(未扣退货)")
                              : shown == 2 ? QStringLiteral("销售总利润(未扣退货，计次消费计成本)")
                                           : comNr->currentText());
    if (waiting)
        DBChart_Tjh->showNote(QStringLiteral("正在读取…"));
    else if (rQxt->isChecked())
        DBChart_Tjh->addLine(m_labels, m_values);
    else
        DBChart_Tjh->addBars(m_labels, m_values, shown == 1 ? QilanChart::Figures::Count : QilanChart::Figures::Money);
}

// ------------------------------------------------------------ printing

void TF_Xsdjcx::previewSale(bool direct)
{
    // Prints or previews the current document. The chart and an empty list are passed over
    // silently; the buttons have given their message before coming here.
    if (chartShown())
        return;
    const QString number = panel->currentNumber();
    if (number.isEmpty())
        return;
    try {
        // Built inside the try because it reads the sale again from the database and may fail.
        const Report report = SalesDocPrint::copy(number);
        if (direct)
            printService().printDirect(report, 1, this);
        else
            printService().preview(report, this);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

// ------------------------------------------------------------ returns

void TF_Xsdjcx::takeIntoReturn(const std::function<QString(TF_Xsth *)> &take, bool line)
{
    // Wraps the caller's function, which returns an error text, empty on success. Both captures
    // are by value, since the copy in the request is called from within the return window. The tip
    // appears for single lines only, and only after success.
    const auto taken = [take, line](TF_Xsth *ret) {
        const QString error = take(ret);
        if (error.isEmpty() && line)
            TF_Tips::notify(QStringLiteral("该商品信息已成功添加到\r\n\r\n当前退货单中。"));
        return error;
    };
    if (m_intoReturn) {
        // The return window that asked for the sale carries on.
        if (const QString error = taken(m_intoReturn); !error.isEmpty()) {
            // The query stays open after a refusal, so another sale can be picked for the same
            // waiting return.
            Msg::info(this, error);
            return;
        }
        // With a waiting return window the query closes after one success, for a single line as
        // well as for a whole sale.
        close();
        return;
    }
    TF_Xsth::Request request;
    // The new return window is handed the function to call instead of being filled from here; an
    // error text from open() means the return did not come about.
    request.take = taken;
    request.overSalesQuery = true;
    if (const QString error = TF_Xsth::open(this, request); !error.isEmpty()) {
        Msg::info(this, error);
        return;
    }
    // A whole sale taken back is done with here; after a single line the
    // query stays for the next one.
    if (!line) {
        close();
        return;
    }
    // Reads the list again, as the return just handled may have changed what it shows.
    panel->runQuery();
}

void TF_Xsdjcx::returnWhole()
{
    if (chartShown()) {
        // Has its own message, since a return needs a document from the list and the general one
        // speaks of all three list views.
        Msg::info(this, QStringLiteral("请在单据表界面完成退货操作！"));
        return;
    }
    const QString number = panel->currentNumber();
    if (number.isEmpty())
        return;
    // The number is copied into the function, so it stays the sale picked here whatever the list
    // shows later.
    takeIntoReturn([number](TF_Xsth *ret) { return ret->takeSale(number); }, false);
}

void TF_Xsdjcx::returnLine()
{
    // The line grid belongs to the document view, and without rows there is no id to read.
    if (panel->view() != DocumentQueryPanel::Documents || panel->lineGrid->rowCount() == 0)
        return;
    const qint64 id = panel->lineGrid->value(QStringLiteral("id")).toLongLong();
    takeIntoReturn([id](TF_Xsth *ret) { return ret->takeSaleLine(id); }, true);
}

// ------------------------------------------------------------ detailed search

void TF_Xsdjcx::detailedSearch()
{
    if (refusedInChart(this, chartShown()))
        return;
    const std::optional<Sales::SalesQuery::Filter> filter = TF_Xsth_Search::open(this);
    // Nothing comes back when the search was cancelled, and the present list then stays.
    if (!filter)
        return;
    // The date boxes are brought in line with the filter for the operator to see. The search
    // itself runs on the whole filter, because its further conditions have no place in those
    // boxes.
    panel->tdate1->setDate(filter->from);
    panel->tdate2->setDate(filter->to);
    panel->runFiltered(*filter);
}

void TF_Xsdjcx::keyPressEvent(QKeyEvent *event)
{
    // Plain keys only; combinations such as Ctrl+F2 go on to the base form.
    if (event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_F2:
            search();
            return;
        case Qt::Key_F5:
            // Same choice as the picker's confirm button. F5 ends here even with the picker
            // closed, so it does not reach the base form.
            if (goodsPanel->isVisible() && goodsGrid->rowCount() > 0)
                chartOfGoods(goodsGrid->value(QStringLiteral("g_sn")).toString(),
                             goodsGrid->value(QStringLiteral("g_name")).toString());
            return;
        case Qt::Key_Escape:
            // Esc hides the goods panel; the window closes through "退出" only.
            goodsPanel->hide();
            return;
        default:
            break;
        }
    }
    QilanForm::keyPressEvent(event);
}
