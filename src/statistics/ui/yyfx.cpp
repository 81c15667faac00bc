/*
 * Builds and runs a business-analysis window with three tabs: a summary of figures in linked
 * blocks, a per-day grid or chart and a per-month grid or chart. The summary is table-driven: the
 * names in kBlocks create the value labels, showSummary and showStock write their texts, and
 * printing reads those texts back into an HTML template. The stock totals come apart from the
 * other figures: btnSearch1Click starts the valuation, a timer polls it and showStock writes the
 * outcome. The day and month tabs load a query model and hand it to their grid, which chart, print
 * and export then read, so the grid must be filled first. FormActivate starts the first tab, and
 * pageChanged resets and reloads the other two when they are entered.
 */
#include "statistics/ui/yyfx.h"

#include "accounts/purchaseamounts.h"

#include "statistics/filterlists.h"
#include "statistics/ui/statwidgets.h"
#include "inventory/ui/bsby.h"
#include "inventory/ui/kccx.h"
#include "inventory/ui/kcdb.h"
#include "inventory/stockcost.h"
#include "statistics/ui/cwbb.h"
#include "statistics/ui/spcgtj.h"
#include "statistics/ui/spxsph.h"
#include "statistics/ui/spxstj.h"

#include "core/querymodel.h"
#include "core/session.h"
#include "core/lookup.h"
#include "core/textutil.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "platform/figures.h"
#include "ui/chart.h"
#include "ui/combofill.h"
#include "ui/datemenuui.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"
#include "ui/reported.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace BusinessAnalysis;
using StatWidgets::button;

namespace {


// The stock documents open on their query page.
template <class Window>
void openOnQuery(QWidget *parent)
{
    Window::open(parent, true);
}

// Gives TF_Kccx::open, which takes a second argument here, the plain one-argument shape that
// Link::open can point to.
void openStockQuery(QWidget *parent)
{
    TF_Kccx::open(parent, QStringLiteral("库存商品变动查询"));
}

// The heading of one block and the window behind it. The name serves twice: as the label's object
// name and as the link target that openLink gets back, so it has to be unique in kLinks. Since
// open is a bare function pointer, a window whose open needs more arguments wants a wrapper such
// as openStockQuery. The group and position are handed to Windows::mayEnter as the right to check.
struct Link {
    const char *name, *caption;
    void (*open)(QWidget *parent);
    const char *group;
    int position;
};
// Each block opens the window of its menu item, under that item's right.
const Link kLinks[] = {
    {"cgqk", "采购情况", &TF_Spcgtj::open, "tjgl", 2},
    {"xsqk", "销售情况", &TF_Spxstj::open, "tjgl", 5},
    {"kcdbqk", "库存调拨情况", &openOnQuery<TF_Kcdb>, "kcgl", 1},
    {"bsbyqk", "报损报溢情况", &openOnQuery<TF_Bsby>, "kcgl", 3},
    {"kczk", "库存状况", &openStockQuery, "tjgl", 7},
    {"fkskqk", "付款收款情况", &TF_Cwbb::open, "rcgl", 9},
    {"cwfx", "财务分析", &TF_Spxsph::open, "tjgl", 10},
};

// One figure of the summary. The name is the key that ties everything together: the label's object
// name, its entry in m_labels, the name used by setText and the placeholder in the printed
// template. Renaming one means changing all of these, as a mismatch raises no error.
struct AnalysisFigure {
    const char *name, *caption;
    const char *counts = nullptr; // what the figure counts, where two pages count alike-named figures apart
};
// A block of figures under one heading. The link is an index into kLinks and is used unchecked, so
// moving or removing an entry there means renumbering the blocks here.
struct BlockLayout {
    int link;
    QList<AnalysisFigure> figures;
};
// The order here is the order on the screen, two blocks to a row, and also the order of the
// printed rows. A new figure needs three more things: a setText in showSummary, or its label stays
// at 0, an entry in kPrinted, or its placeholder on paper gets no value, and a name not used in
// another block.
const QList<BlockLayout> kBlocks = {
    // The receipts' and sales' own lines read "(未扣退货)": alone, 采购数量 and
    // 销售数量 mean the net figures the other windows show.
    {0, {{"cgds", "采购单数"}, {"cgthds", "退货单数"}, {"cgsl", "采购数量(未扣退货)", "进货单上的商品数量：未扣采购退货"},
         {"cgje", "采购金额(未扣退货)", "进货单上的商品金额：未扣采购退货"}, {"cgthsl", "退货数量"},
         {"cgthje", "退货金额"}, {"cgzsl", "合计 总数量", "采购数量减退货数量：已扣退货"}, {"cgzje", "合计 总金额"}}},
    {1, {{"xsds", "销售单数"}, {"xsthds", "退货单数"}, {"xssl", "销售数量(未扣退货)", "销售单据上的商品数量：含计次消费，未扣退货"},
         {"xsje", "销售金额(未扣退货)", "销售单据上的商品金额：未扣退货"}, {"xsthsl", "退货数量", "顾客退货和前台退货的商品数量"},
         {"xsthje", "退货金额"}, {"xszsl", "合计 总数量", "销售数量减退货数量：含计次消费，已扣退货"},
         {"xszje", "合计 总金额"}}},
    {2, {{"djzs", "单据总数"}, {"dczl", "调出总量"}, {"drzl", "调入总量"}}},
    {3, {{"bsds", "报损单数"}, {"byds", "报溢单数"}, {"bssl", "报损数量"}, {"bsje", "报损金额"}, {"bysl", "报溢数量"},
         {"byje", "报溢金额"}}},
    {4, {{"kczl", "库存总量"}, {"kczj", "库存总价"}}},
    {5, {{"ghsds", "向供货商付款单数"}, {"khds", "向客户收款单数"}, {"yfghs", "应付供货商"}, {"sfghs", "实付供货商"},
         {"yskh", "应收客户"}, {"sskh", "实收客户(含储值卡)", "销售单与退货单的实收(含储值卡支付的部分)，加收款单"}}},
    {6, {{"xscb", "销售成本"}, {"xslr", "销售利润"}, {"xsmll", "销售毛利率"}}},
};

// Every label whose text goes into the printed summary, in report order.
const char *const kPrinted[] = {"date3", "week", "cgds", "cgthds", "cgsl", "cgje", "cgthsl", "cgthje", "cgzsl",
                                "cgzje", "xsds", "xsthds", "xssl", "xsje", "xsthsl", "xsthje", "xszsl", "xszje",
                                "djzs", "dczl", "bsds", "byds", "bssl", "bsje", "bysl", "byje", "kczl", "kczj",
                                "ghsds", "khds", "yfghs", "sfghs", "yskh", "sskh", "xscb", "xslr", "xsmll"};

const QString SoldNetWithoutCardUses = QStringLiteral("已扣退货，不含计次消费");
// The day's and month's rows leave count-card uses out (they move no
// stock), so their sold quantity says so in its caption.
const QString SoldWithoutCardUses = QStringLiteral("销售数量(不含计次)");
// Their purchase amount is the receipts' payable less the returns, with what
// a payment wrote off taken off too (PurchaseAmounts::PayableTip).
const QString PurchasedLessWriteOffs = QStringLiteral("采购金额(已扣优惠)");

// What a summary figure counts, as its tip says: the purchased goods'
// amounts leave what a payment wrote off in, the suppliers' payable not.
QString countsOf(const AnalysisFigure &f)
{
    // A null text becomes an empty string, which buildFigureBlocks takes as "no tip".
    const QString counts = f.counts ? QString::fromUtf8(f.counts) : QString();
    // This one adds to its own text, so the tip reads "进货单上的商品金额：未扣采购退货，未扣付款时的优惠". The next two
    // names have no text in kBlocks and take a shared one instead; PayableTip is the same tip that
    // the purchase amount columns of the day and month grids carry.
    if (qstrcmp(f.name, "cgje") == 0)
        return counts + QStringLiteral("，未扣付款时的优惠");
    if (qstrcmp(f.name, "cgzje") == 0)
        return PurchaseAmounts::LinesTip;
    if (qstrcmp(f.name, "yfghs") == 0)
        return PurchaseAmounts::PayableTip;
    return counts;
}

// The positions matter, not only the texts: rebuildChart picks the field by this index, so 0 must
// stay the amount, 1 the quantity and 2 the profit. A fourth entry would need a fourth field in
// both of its arrays and a wider bound.
const QStringList kContents{QStringLiteral("销售金额"), QStringLiteral("销售数量"), QStringLiteral("销售利润")};

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    QDateEdit *e = dayPicker(parent, name);
    e->setMaximumWidth(108);
    return e;
}

// Builds the HTML of the printed summary from the same kBlocks that lay out the screen, so a
// figure added there gets its row on paper too. The double-braced names are filled in later by
// btnPrin1Click.
QString summaryTemplate()
{
    QString rows;
    for (const BlockLayout &b : kBlocks) {
        rows += QStringLiteral("<tr><th colspan=\"2\" align=\"left\">%1</th></tr>").arg(QString::fromUtf8(kLinks[b.link].caption));
        for (const AnalysisFigure &f : b.figures) {
            QString caption = QString::fromUtf8(f.caption);
            // On paper the transfers are shortened to a document count and one quantity. The
            // outgoing total dczl stands for that quantity and is captioned without a direction.
            if (qstrcmp(f.name, "djzs") == 0)
                caption = QStringLiteral("调拨单数");
            if (qstrcmp(f.name, "dczl") == 0)
                caption = QStringLiteral("调拨数量");
            // The incoming total stays on the screen only. It is missing from kPrinted as well, so
            // a row for it here would have a placeholder that nobody fills.
            if (qstrcmp(f.name, "drzl") == 0)
                continue;
            // Both arguments go into one arg call, which replaces %1 and %2 in a single pass. For
            // cgds the row gets the caption 采购单数 and the placeholder {{cgds}}.
            rows += QStringLiteral("<tr><td>%1：</td><td>{{%2}}</td></tr>").arg(caption, QLatin1String(f.name));
        }
    }
    return QStringLiteral("<h2 align=\"center\">营业(综合)分析</h2><p>统计时间：{{date1}} 至 {{date2}}　"
                          "制表时间：{{date3}} {{week}}</p><table width=\"100%\">")
           + rows + QStringLiteral("</table><p>制表人：{{aName}}</p>");
}

} // namespace

TF_Yyfx::TF_Yyfx(QWidget *parent)
    : QilanForm(parent)
    , m_daily(new QueryModel(this))
    , m_monthly(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("营业分析"));
    resize(1000, 700);
    m_page = named(new QTabWidget(this), "cxPage");
    // The order of adding sets the page indexes 0, 1 and 2 that pageChanged, keyPressEvent and
    // exportActive test for. Inserting a page in between shifts them all.
    m_page->addTab(buildSummaryTab(), QStringLiteral("综合分析"));
    m_page->addTab(buildDailyTab(), QStringLiteral("按日分析"));
    m_page->addTab(buildMonthlyTab(), QStringLiteral("按月分析"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_page);
    connect(m_page, &QTabWidget::currentChanged, this, &TF_Yyfx::pageChanged);
    m_stockPoll = new QTimer(this);
    // Milliseconds. The timer does not run yet; btnSearch1Click starts it when a valuation is
    // still under way.
    m_stockPoll->setInterval(15);
    // A tick only asks whether the valuation is done. The first tick that finds it ready calls
    // showStock, which stops the timer, so the result is shown once.
    connect(m_stockPoll, &QTimer::timeout, this, [this] {
        if (m_stock.ready())
            showStock();
    });
}

QWidget *TF_Yyfx::buildSummaryTab()
{
    auto *tab = named(new QWidget, "cxTab1");
    m_from1 = dateEdit(tab, "tdate11");
    m_to1 = dateEdit(tab, "tdate12");
    m_warehouse = named(new QComboBox(tab), "comCk");
    m_warehouse->setMinimumWidth(110);
    auto *btnMenu1 = button(tab, "btnMenu1", "▼");
    auto *btnSearch1 = button(tab, "btnSearch1", "统计(F2)");
    auto *btnSearch11 = button(tab, "btnSearch11", "今日统计(F3)");
    auto *btnPrin = button(tab, "btn_Prin", "打印");
    auto *btnExit = button(tab, "btn_Exit", "退出");
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("统计时间："), tab));
    bar->addWidget(m_from1);
    bar->addWidget(new QLabel(QStringLiteral("至"), tab));
    bar->addWidget(m_to1);
    bar->addWidget(btnMenu1);
    bar->addWidget(new QLabel(QStringLiteral("仓库："), tab));
    bar->addWidget(m_warehouse);
    bar->addWidget(btnSearch1);
    bar->addWidget(btnSearch11);
    bar->addStretch(1);
    bar->addWidget(btnPrin);
    bar->addWidget(btnExit);

    QHBoxLayout *when = buildHeading(tab);
    QGridLayout *blocks = buildFigureBlocks(tab);

    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(bar);
    layout->addLayout(when);
    layout->addLayout(blocks, 1);

    // A period chosen from the menu is applied at once. Dates changed by hand have no handler
    // connected here and wait for the button or F2.
    QMenu *menu = buildDateMenu(tab, [this](const QDate &from, const QDate &to) {
        m_from1->setDate(from);
        m_to1->setDate(to);
        btnSearch1Click();
    });
    // Opens the menu 26 pixels below the button's top left corner, so it drops down under the
    // button.
    connect(btnMenu1, &QPushButton::clicked, this, [menu, btnMenu1] { menu->popup(btnMenu1->mapToGlobal(QPoint(0, 26))); });
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Yyfx::btnSearch1Click);
    connect(btnSearch11, &QPushButton::clicked, this, &TF_Yyfx::btnSearch11Click);
    connect(btnPrin, &QPushButton::clicked, this, &TF_Yyfx::btnPrin1Click);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    // Filling the list and setting its index in FormActivate also raise this signal. The m_loading
    // guard keeps them from running the statistics again on top of the one explicit call there.
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            btnSearch1Click();
    });
    return tab;
}

QHBoxLayout *TF_Yyfx::buildHeading(QWidget *tab)
{
    auto *heading = new QLabel(QStringLiteral("营业分析"), tab);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    heading->setFont(big);
    auto *when = new QHBoxLayout;
    when->addWidget(heading);
    when->addSpacing(20);
    // The second item of each pair is the label's name. The week has a null caption because it
    // directly follows date3 and reads on from it.
    const QList<std::pair<const char *, const char *>> stamps{
        {"统计时间：", "date1"}, {"至", "date2"}, {"制表时间：", "date3"}, {nullptr, "week"}};
    for (const auto &[caption, n] : stamps) {
        if (caption)
            when->addWidget(new QLabel(QString::fromUtf8(caption), tab));
        // Registering the stamps in the same map as the figures lets setText and figure reach them
        // by name. They stay empty until btnSearch1Click fills them.
        m_labels.insert(QLatin1String(n), named(new QLabel(tab), n));
        when->addWidget(m_labels.value(QLatin1String(n)));
    }
    when->addStretch(1);
    return when;
}

QGridLayout *TF_Yyfx::buildFigureBlocks(QWidget *tab)
{
    auto *blocks = new QGridLayout;
    int i = 0;
    for (const BlockLayout &b : kBlocks) {
        const Link &l = kLinks[b.link];
        auto *box = new QGroupBox(tab);
        auto *grid = new QGridLayout(box);
        // The link target is the entry's name, not an address. linkActivated passes it to
        // openLink, which looks it up in kLinks.
        auto *link = named(new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(QLatin1String(l.name), QString::fromUtf8(l.caption)), box),
                           l.name);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        connect(link, &QLabel::linkActivated, this, &TF_Yyfx::openLink);
        grid->addWidget(link, 0, 0, 1, 4);
        int k = 0;
        for (const AnalysisFigure &f : b.figures) {
            auto *value = named(new QLabel(QStringLiteral("0"), box), f.name);
            value->setStyleSheet(QStringLiteral("color:#0000c0"));
            m_labels.insert(QLatin1String(f.name), value);
            auto *caption = new QLabel(QString::fromUtf8(f.caption) + QStringLiteral("："), box);
            const QString counts = countsOf(f);
            if (!counts.isEmpty()) {
                caption->setToolTip(counts);
                value->setToolTip(counts);
            }
            // Two figures share a row, each taking a caption column and a value column. With k = 0
            // the pair lands in row 1, columns 0 and 1; k = 1 gives row 1, columns 2 and 3; k = 2
            // starts row 2. Row 0 belongs to the link.
            grid->addWidget(caption, 1 + k / 2, (k % 2) * 2);
            grid->addWidget(value, 1 + k / 2, (k % 2) * 2 + 1);
            ++k;
        }
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        // A block with fewer figures than its neighbour keeps its rows under
        // its link at the common spacing; the spare height stays below them.
        grid->setRowStretch(1 + (k + 1) / 2, 1);
        // Blocks fill the outer grid from left to right: i = 3 goes to row 1, column 1, and the
        // seventh block, i = 6, stands alone at the left of row 3.
        blocks->addWidget(box, i / 2, i % 2);
        ++i;
    }
    return blocks;
}

// The grid-or-chart tabs share their bar: radio buttons, content, print, export, exit.
static QHBoxLayout *viewBar(QWidget *tab, const char *grid, const char *chart, const char *content, const char *print,
                            const char *exportName, const char *exitName, QRadioButton **chartButton, QComboBox **combo)
{
    // Both radio buttons have the tab as their parent, so Qt makes them exclude each other within
    // that tab. Watching the chart button's toggled signal therefore covers a switch in either
    // direction. That button and the combo are returned through the pointers because the callers
    // keep them as members; the other controls are looked up later by object name.
    auto *rGrid = named(new QRadioButton(QStringLiteral("表格显示"), tab), grid);
    *chartButton = named(new QRadioButton(QStringLiteral("图表显示"), tab), chart);
    // Must agree with the stacked widget of the caller, which shows its page 0, the grid, at the
    // start.
    rGrid->setChecked(true);
    *combo = named(new QComboBox(tab), content);
    (*combo)->addItems(kContents);
    auto *bar = new QHBoxLayout;
    bar->setSpacing(4);
    bar->addWidget(rGrid);
    bar->addWidget(*chartButton);
    bar->addWidget(new QLabel(QStringLiteral("内容："), tab));
    bar->addWidget(*combo);
    bar->addStretch(1);
    bar->addWidget(button(tab, print, "打印"));
    bar->addWidget(button(tab, exportName, "导出"));
    bar->addWidget(button(tab, exitName, "退出"));
    return bar;
}

QWidget *TF_Yyfx::buildDailyTab()
{
    auto *tab = named(new QWidget, "cxTab2");
    m_from2 = dateEdit(tab, "tdate21");
    m_to2 = dateEdit(tab, "tdate22");
    auto *btnMenu2 = button(tab, "btnMenu2", "▼");
    auto *btnSearch2 = button(tab, "btnSearch2", "统计(F2)");
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("统计时间："), tab));
    top->addWidget(m_from2);
    top->addWidget(new QLabel(QStringLiteral("至"), tab));
    top->addWidget(m_to2);
    top->addWidget(btnMenu2);
    top->addWidget(btnSearch2);
    top->addSpacing(8);
    top->addLayout(viewBar(tab, "rBg2", "rTb2", "comNr", "btn_Prin2", "btn_Export2", "btn_Exit2", &m_chart2, &m_content2), 1);

    m_stack2 = new QStackedWidget(tab);
    auto *gridPanel = named(new QWidget, "RzPanel_RBg");
    m_grid1 = named(new QilanGrid(gridPanel), "cxGrid1");
    (new QVBoxLayout(gridPanel))->addWidget(m_grid1);
    // The print depends on this order: btnPrin2Click names the columns to add up by number,
    // counted from the date as 0 without the id. Adding or moving a column means changing those
    // numbers too.
    m_grid1->setColumns({{"id", {}, 0, {}, true},
                         {"yy_rq", QStringLiteral("日期"), 150},
                         {"yy_cgsl", QStringLiteral("采购数量"), 90, DisplayFormat::QuantityPattern},
                         {"yy_cgje", PurchasedLessWriteOffs, 120, DisplayFormat::MoneyPattern},
                         {"yy_xssl", SoldWithoutCardUses, 110, DisplayFormat::QuantityPattern},
                         {"yy_xsje", QStringLiteral("销售金额"), 110, DisplayFormat::MoneyPattern},
                         {"yy_xscb", QStringLiteral("销售成本"), 110, DisplayFormat::MoneyPattern},
                         {"yy_xslr", QStringLiteral("销售利润"), 110, DisplayFormat::MoneyPattern},
                         {"lrl", QStringLiteral("毛利率(%)"), 90, DisplayFormat::PercentPattern}});
    m_grid1->view()->horizontalHeader()->setStretchLastSection(true);
    // The day's and month's rows are written by the postings: returns taken
    // off, count-card uses not among them.
    m_grid1->model()->setColumnTip(QStringLiteral("yy_xssl"), SoldNetWithoutCardUses);
    m_grid1->model()->setColumnTip(QStringLiteral("yy_cgje"), PurchaseAmounts::PayableTip);
    QList<GridFooter> sums{{"yy_rq", GridFooter::Count, QStringLiteral("记录数：")}};
    // The margin column lrl is left out, since adding up percentages gives no meaningful total.
    for (const char *f : {"yy_cgsl", "yy_cgje", "yy_xssl", "yy_xsje", "yy_xscb", "yy_xslr"})
        sums.append({QLatin1String(f), GridFooter::Sum});
    m_grid1->setFooter(sums);
    m_grid1->addMenuAction(QStringLiteral("导出为Excel(&E)"), [this] { exportActive(); });
    auto *chartPanel = named(new QWidget, "RzPanel_RTb");
    m_chartDaily = named(new QilanChart(chartPanel), "DBChart_Tjh");
    m_chartDaily->setTitle(QStringLiteral("按日分析"));
    (new QVBoxLayout(chartPanel))->addWidget(m_chartDaily);
    // The grid has to be page 0 and the chart page 1, as the toggled handler below switches by
    // these numbers.
    m_stack2->addWidget(gridPanel);
    m_stack2->addWidget(chartPanel);

    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(top);
    layout->addWidget(m_stack2, 1);

    QMenu *menu = buildDateMenu(tab, [this](const QDate &from, const QDate &to) {
        m_from2->setDate(from);
        m_to2->setDate(to);
        btnSearch2Click();
    });
    connect(btnMenu2, &QPushButton::clicked, this, [menu, btnMenu2] { menu->popup(btnMenu2->mapToGlobal(QPoint(0, 26))); });
    connect(btnSearch2, &QPushButton::clicked, this, &TF_Yyfx::btnSearch2Click);
    // Turning the chart on rebuilds it, because btnSearch2Click leaves a hidden chart alone and
    // its bars may belong to an earlier query.
    connect(m_chart2, &QRadioButton::toggled, this, [this](bool on) {
        m_stack2->setCurrentIndex(on ? 1 : 0);
        if (on)
            rebuildChart(1);
    });
    // Connected only after viewBar has filled the combo and the grid and chart exist. Otherwise
    // the first item becoming current would call rebuildChart on members that are not set yet.
    connect(m_content2, &QComboBox::currentIndexChanged, this, [this] { rebuildChart(1); });
    // The names looked up from here on must be the ones given to viewBar above. With a name that
    // does not match, findChild returns null and the button stays without effect.
    connect(tab->findChild<QPushButton *>(QStringLiteral("btn_Prin2")), &QPushButton::clicked, this, &TF_Yyfx::btnPrin2Click);
    connect(tab->findChild<QPushButton *>(QStringLiteral("btn_Export2")), &QPushButton::clicked, this, &TF_Yyfx::exportActive);
    connect(tab->findChild<QPushButton *>(QStringLiteral("btn_Exit2")), &QPushButton::clicked, this, &QDialog::close);
    return tab;
}

QWidget *TF_Yyfx::buildMonthlyTab()
{
    auto *tab = named(new QWidget, "cxTab3");
    // The helper object is local, but its spin boxes live on in the tab. They are kept in members
    // because btnSearch3Click reads them and pageChanged puts the four together again to reset the
    // year.
    const StatWidgets::MonthRange months = StatWidgets::monthRange(tab);
    m_year1 = months.year1;
    m_month1 = months.month1;
    m_year2 = months.year2;
    m_month2 = months.month2;
    auto *btnSearch3 = button(tab, "btnSearch3", "统计(F2)");
    auto *top = new QHBoxLayout;
    months.addTo(top, tab);
    top->addWidget(btnSearch3);
    top->addSpacing(8);
    top->addLayout(viewBar(tab, "rBg3", "rTb3", "comNr3", "btn_Prin3", "btn_Export3", "btn_Exit3", &m_chart3, &m_content3), 1);

    m_stack3 = new QStackedWidget(tab);
    auto *gridPanel = named(new QWidget, "RzPanel_YBg");
    m_grid2 = named(new QilanGrid(gridPanel), "cxGrid2");
    (new QVBoxLayout(gridPanel))->addWidget(m_grid2);
    // Narrow enough for the ten columns to fit a 1024×768 screen beside the
    // two qualified captions; a caption or figure wider still widens its own.
    m_grid2->setColumns({{"js_rq", QStringLiteral("统计月份"), 75},
                         {"sl", QStringLiteral("库存数量"), 70, DisplayFormat::QuantityPattern},
                         {"zje", QStringLiteral("库存总金额"), 95, DisplayFormat::MoneyPattern},
                         {"cgsl", QStringLiteral("采购数量"), 70, DisplayFormat::QuantityPattern},
                         {"cgje", PurchasedLessWriteOffs, 110, DisplayFormat::MoneyPattern},
                         {"xssl", SoldWithoutCardUses, 110, DisplayFormat::QuantityPattern},
                         {"xsje", QStringLiteral("销售金额"), 90, DisplayFormat::MoneyPattern},
                         {"xscb", QStringLiteral("销售成本"), 90, DisplayFormat::MoneyPattern},
                         {"xslr", QStringLiteral("销售利润"), 90, DisplayFormat::MoneyPattern},
                         {"lrl", QStringLiteral("毛利率(%)"), 75, DisplayFormat::PercentPattern}});
    m_grid2->view()->horizontalHeader()->setStretchLastSection(true);
    m_grid2->model()->setColumnTip(QStringLiteral("xssl"), SoldNetWithoutCardUses);
    m_grid2->model()->setColumnTip(QStringLiteral("zje"), Inventory::StockCost::MonthValueTip);
    m_grid2->model()->setColumnTip(QStringLiteral("cgje"), PurchaseAmounts::PayableTip);
    // The record count takes two cells: the text stands under the month and the number under the
    // stock quantity. Stock quantity and stock value get no sum, because they are the stock of
    // each month, and adding months together would count the same goods repeatedly.
    QList<GridFooter> sums{{"js_rq", GridFooter::Text, QStringLiteral("记录数：")}, {"sl", GridFooter::Count}};
    for (const char *f : {"cgsl", "cgje", "xssl", "xsje", "xscb", "xslr"})
        sums.append({QLatin1String(f), GridFooter::Sum});
    m_grid2->setFooter(sums);
    m_grid2->addMenuAction(QStringLiteral("导出为Excel(&E)"), [this] { exportActive(); });
    auto *chartPanel = named(new QWidget, "RzPanel_YTb");
    m_chartMonthly = named(new QilanChart(chartPanel), "DBChart3");
    m_chartMonthly->setTitle(QStringLiteral("按月分析"));
    (new QVBoxLayout(chartPanel))->addWidget(m_chartMonthly);
    m_stack3->addWidget(gridPanel);
    m_stack3->addWidget(chartPanel);

    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(top);
    layout->addWidget(m_stack3, 1);

    connect(btnSearch3, &QPushButton::clicked, this, &TF_Yyfx::btnSearch3Click);
    connect(m_chart3, &QRadioButton::toggled, this, [this](bool on) {
        m_stack3->setCurrentIndex(on ? 1 : 0);
        if (on)
            rebuildChart(2);
    });
    connect(m_content3, &QComboBox::currentIndexChanged, this, [this] { rebuildChart(2); });
    connect(tab->findChild<QPushButton *>(QStringLiteral("btn_Prin3")), &QPushButton::clicked, this, &TF_Yyfx::btnPrin3Click);
    connect(tab->findChild<QPushButton *>(QStringLiteral("btn_Export3")), &QPushButton::clicked, this, &TF_Yyfx::exportActive);
    connect(tab->findChild<QPushButton *>(QStringLiteral("btn_Exit3")), &QPushButton::clicked, this, &QDialog::close);
    return tab;
}

void TF_Yyfx::FormActivate()
{
    // Holds off the warehouse combo's handler while its list is filled. The flag does not affect
    // the direct call to btnSearch1Click below, which does the one calculation wanted here.
    m_loading = true;
    m_from1->setDate(Clock::today());
    m_to1->setDate(Clock::today());
    QString error;
    fillCombo(m_warehouse, FilterLists::warehouses(QStringLiteral("所有仓库")), &error);
    m_warehouse->setCurrentIndex(0);
    // Keeps the tab widget's currentChanged from reaching pageChanged while the first page is
    // brought to the front. Only the signals of m_page itself are blocked, so the page still
    // switches. The block lasts until the method ends.
    const QSignalBlocker quiet(m_page);
    m_page->setCurrentIndex(0);
    btnSearch1Click();
    m_loading = false;
}

void TF_Yyfx::setText(const char *label, const QString &text)
{
    // A name without a label gives a null pointer and is passed over silently, so a misspelt name
    // shows up only as a figure that does not change.
    if (QLabel *l = m_labels.value(QLatin1String(label)))
        l->setText(text);
}

// Returns the text as shown on the screen, already formatted; a name without a label gives an
// empty string. This is how the print comes to carry the same rounding as the window.
QString TF_Yyfx::figure(const QString &label) const
{
    const QLabel *l = m_labels.value(label);
    return l ? l->text() : QString();
}

// Writes each figure of kBlocks except kczl and kczj, the stock totals, which showStock fills when
// their valuation is done.
void TF_Yyfx::showSummary(const Summary &s)
{
    setText("cgds", count(s.purchases.documents));
    setText("cgsl", quantity(s.purchases.quantity));
    setText("cgje", yuan(s.purchases.amount));
    setText("cgthds", count(s.purchaseReturns.documents));
    setText("cgthsl", quantity(s.purchaseReturns.quantity));
    setText("cgthje", yuan(s.purchaseReturns.amount));
    setText("cgzsl", quantity(netQuantity(s.purchases, s.purchaseReturns)));
    // The net amount is worked out here rather than read from the summary: purchases of 1000 with
    // returns of 150 give 850. The net quantity goes through netQuantity instead.
    setText("cgzje", twoDecimals(s.purchases.amount - s.purchaseReturns.amount));
    setText("xsds", count(s.sales.documents));
    setText("xssl", quantity(s.sales.quantity));
    setText("xsje", yuan(s.sales.amount));
    setText("xsthds", count(s.salesReturns.documents));
    setText("xsthsl", quantity(s.salesReturns.quantity));
    setText("xsthje", yuan(s.salesReturns.amount));
    setText("xszsl", quantity(netQuantity(s.sales, s.salesReturns)));
    setText("xszje", twoDecimals(s.sales.amount - s.salesReturns.amount));
    setText("djzs", count(s.transferDocuments));
    setText("dczl", quantity(s.transferredOut));
    setText("drzl", quantity(s.transferredIn));
    setText("bsds", count(s.losses.documents));
    setText("bssl", quantity(s.losses.quantity));
    setText("bsje", yuan(s.losses.amount));
    setText("byds", count(s.overflows.documents));
    setText("bysl", quantity(s.overflows.quantity));
    setText("byje", yuan(s.overflows.amount));
    setText("ghsds", count(s.supplierVouchers));
    setText("khds", count(s.customerVouchers));
    setText("yfghs", settlement(s.supplierDue));
    setText("sfghs", settlement(s.supplierPaid));
    setText("yskh", settlement(s.customerDue));
    setText("sskh", settlement(s.customerReceived));
    setText("xscb", yuan(s.salesCost));
    setText("xslr", yuan(s.salesProfit));
    setText("xsmll", rate(s.profitRate));
}

void TF_Yyfx::btnSearch1Click()
{
    setText("date1", m_from1->date().toString(QStringLiteral("yyyy-MM-dd")));
    setText("date2", m_to1->date().toString(QStringLiteral("yyyy-MM-dd")));
    setText("date3", Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    setText("week", weekdayName());
    // Two cases end up as all warehouses: no current entry, as with an empty list, and an entry
    // whose key is empty.
    const QString ck = m_warehouse->currentIndex() < 0 ? AllWarehouses : comboKey(m_warehouse);
    const QString warehouse = ck.isEmpty() ? AllWarehouses : ck;
    // When the calculation does not succeed, the method ends here and no stock valuation is
    // started.
    if (!runReported(this, [&] { showSummary(summary(Period::of(m_from1->date(), m_to1->date()), warehouse, false)); }))
        return;
    // The whole stock is valued behind the rest (or known at once when
    // nothing changed since it last was).
    m_stock.start(warehouse);
    // With a result already at hand the figures appear at once, without a flash of the waiting
    // sign and without the timer.
    if (m_stock.ready()) {
        showStock();
        return;
    }
    // Marks both totals as pending, so that figures from an earlier warehouse are not read as the
    // new ones while the valuation runs.
    setText("kczl", QStringLiteral("…"));
    setText("kczj", QStringLiteral("…"));
    m_stockPoll->start();
}

void TF_Yyfx::showStock()
{
    // Comes first and on every path. It also ends a poll left over from an earlier search, and no
    // further tick can call this method again while the warning below is open.
    m_stockPoll->stop();
    if (!m_stock.error().isEmpty()) {
        // On an error the totals are blanked, not set to 0, which would read as an empty stock.
        setText("kczl", QString());
        setText("kczj", QString());
        Msg::warn(this, m_stock.error());
        return;
    }
    setText("kczl", quantity(m_stock.quantity()));
    setText("kczj", yuan(m_stock.value()));
}

// Changes only the period; the chosen warehouse stays in force.
void TF_Yyfx::btnSearch11Click()
{
    m_from1->setDate(Clock::today());
    m_to1->setDate(Clock::today());
    btnSearch1Click();
}

void TF_Yyfx::btnSearch2Click()
{
    runReported(this, [this] {
        // The model is opened before the grid gets it. Should opening throw, the grid is not
        // handed the model in this run.
        openDaily(*m_daily, m_from2->date(), m_to2->date());
        m_grid1->setSourceModel(m_daily);
    });
    // Has to follow the query, because the bars are read from the grid's rows. With the grid in
    // view nothing is drawn; switching to the chart does that.
    if (m_chart2->isChecked())
        rebuildChart(1);
}

void TF_Yyfx::btnSearch3Click()
{
    runReported(this, [this] {
        openMonthly(*m_monthly, monthKey(m_year1->value(), m_month1->value()),
                    monthKey(m_year2->value(), m_month2->value()));
        m_grid2->setSourceModel(m_monthly);
    });
    if (m_chart3->isChecked())
        rebuildChart(2);
}

// Tab 1 means the day page, and any other value the month page. No query is run for the chart: it
// takes the rows that the last search put into the grid.
void TF_Yyfx::rebuildChart(int tab)
{
    // Both lists follow the order of kContents. Choosing 销售利润 gives i = 2, hence yy_xslr on the
    // day page and xslr on the month page.
    static const char *const daily[] = {"yy_xsje", "yy_xssl", "yy_xslr"};
    static const char *const monthly[] = {"xsje", "xssl", "xslr"};
    QComboBox *content = tab == 1 ? m_content2 : m_content3;
    QilanChart *chart = tab == 1 ? m_chartDaily : m_chartMonthly;
    // A combo without a current item reports -1, which becomes 0, so the arrays are not read out
    // of range.
    const int i = qBound(0, content->currentIndex(), 2);
    chart->clear();
    // For the quantity the axis takes the grid's longer caption, which says that count-card uses
    // are left out; the combo's own text does not.
    chart->setAxisTitle(i == 1 ? SoldWithoutCardUses : content->currentText());
    // The bars follow the grid's rows; values straight from the query fields.
    QStringList labels;
    QVector<double> values;
    const QilanGrid *grid = tab == 1 ? m_grid1 : m_grid2;
    const QString labelField = tab == 1 ? QStringLiteral("yy_rq") : QStringLiteral("js_rq");
    const QString valueField = QLatin1String(tab == 1 ? daily[i] : monthly[i]);
    for (int r = 0; r < grid->rowCount(); ++r) {
        labels << grid->value(r, labelField).toString();
        values << Money::fromVariant(grid->value(r, valueField)).toDouble();
    }
    chart->addBars(labels, values, i == 1 ? QilanChart::Figures::Count : QilanChart::Figures::Money);
}

// Entering the day or month page starts it afresh, so a range or chart view chosen there earlier
// is lost. The summary page, index 0, keeps what it shows.
void TF_Yyfx::pageChanged(int index)
{
    if (index == 1) {
        const QDate today = Clock::today();
        // From the first of the current month to today: on 17 March the range is 1 to 17 March.
        m_from2->setDate(QDate(today.year(), today.month(), 1));
        m_to2->setDate(today);
        // Done before the search on purpose: it switches the chart button off, so the search that
        // follows fills the grid and skips the chart. The result of findChild is used unchecked,
        // so the name must match the one given to viewBar.
        findChild<QRadioButton *>(QStringLiteral("rBg2"))->setChecked(true);
        btnSearch2Click();
    } else if (index == 2) {
        StatWidgets::MonthRange{m_year1, m_month1, m_year2, m_month2}.setYear(Clock::today().year());
        findChild<QRadioButton *>(QStringLiteral("rBg3"))->setChecked(true);
        btnSearch3Click();
    }
}

void TF_Yyfx::openLink(const QString &name)
{
    for (const Link &l : kLinks) {
        if (name != QLatin1String(l.name))
            continue;
        const QString caption = QString::fromUtf8(l.caption);
        // The right is asked for before the window is opened, with the group and position of the
        // block's own entry. If it is refused, nothing opens. A name not found in kLinks falls
        // through the loop without effect.
        if (!Windows::mayEnter(this, caption, {{l.group, l.position}}))
            return;
        l.open(this);
        return;
    }
}

void TF_Yyfx::btnPrin1Click()
{
    // An active timer means that the labels still show the waiting sign. Waiting for the valuation
    // and showing it first puts real totals on paper, at the price of holding up the window until
    // it is done.
    if (m_stockPoll->isActive()) {
        m_stock.wait();
        showStock();
    }
    Report r;
    r.setTemplate(summaryTemplate(), QStringLiteral("营业(综合)分析"));
    r.setVariable(QStringLiteral("date1"), m_from1->date().toString(DisplayFormat::DayFormat));
    r.setVariable(QStringLiteral("date2"), m_to1->date().toString(DisplayFormat::DayFormat));
    // Takes the texts from the labels instead of calculating again, so the print repeats the
    // figures of the last statistics run.
    for (const char *n : kPrinted)
        r.setVariable(QLatin1String(n), figure(QLatin1String(n)));
    r.setVariable(QStringLiteral("aName"), session().operatorName);
    printService().preview(r, this);
}

void TF_Yyfx::btnPrin2Click()
{
    PrintPreparation reading(this, *m_grid1->model());
    std::optional<GridPrint> g = GridPrint::fromView(*m_grid1->view(), reading, QStringLiteral("营业(每日)分析"),
                                                     m_from2->date().toString(DisplayFormat::DayFormat)
                                                         + QStringLiteral(" 至 ")
                                                         + m_to2->date().toString(DisplayFormat::DayFormat));
    // No value means that there is nothing to preview, so the method ends quietly.
    if (!g)
        return;
    // Counted from the date as 0, these are the columns from purchase quantity to sales profit,
    // the same ones that the grid's footer adds up. The margin, column 7, stays out.
    g->sumColumns = {1, 2, 3, 4, 5, 6};
    ReportLayouts::preview(ReportLayouts::gridList(*g), std::move(*g), this);
}

void TF_Yyfx::btnPrin3Click()
{
    // The month is padded to two digits: year 2024 and month 3 give "2024年 03月".
    auto month = [](QSpinBox *y, QSpinBox *m) {
        return QStringLiteral("%1年 %2月").arg(y->value()).arg(m->value(), 2, 10, QLatin1Char('0'));
    };
    PrintPreparation reading(this, *m_grid2->model());
    std::optional<GridPrint> g = GridPrint::fromView(*m_grid2->view(), reading, QStringLiteral("营业(每月)分析"),
                                                     month(m_year1, m_month1) + QStringLiteral(" 至 ")
                                                         + month(m_year2, m_month2));
    if (!g)
        return;
    // Counted from the month as 0, the sums begin at column 3, the purchase quantity. Columns 1
    // and 2 are the stock figures, which are not added up over months, and column 9 is the margin.
    g->sumColumns = {3, 4, 5, 6, 7, 8};
    ReportLayouts::preview(ReportLayouts::gridList(*g), std::move(*g), this);
}

// Exports the grid even while the chart is in view. Only the day and month pages connect to this,
// so treating every index other than 2 as the day page is enough.
void TF_Yyfx::exportActive()
{
    (m_page->currentIndex() == 2 ? m_grid2 : m_grid1)->exportWithDialog();
}

void TF_Yyfx::keyPressEvent(QKeyEvent *event)
{
    const int tab = m_page->currentIndex();
    if (event->key() == Qt::Key_F2) {
        // F2 runs the search of the page in front, matching the label on each page's button.
        tab == 0 ? btnSearch1Click() : tab == 1 ? btnSearch2Click() : btnSearch3Click();
        return;
    }
    // F3 works on the summary page only, where its button is. On the other pages it goes on to the
    // base class like any other key.
    if (event->key() == Qt::Key_F3 && tab == 0) {
        btnSearch11Click();
        return;
    }
    QilanForm::keyPressEvent(event);
}
