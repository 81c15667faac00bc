/*
 * Reconciles open count sheets with the stock in four pages: tick the sheets, check and correct
 * their lines, optionally look at goods not counted, then view the differences and correct the
 * stock. The ticks are stored through SC and not in the window, which is why the later lists are
 * opened without naming a sheet. The handlers that lead forward load a page's model before they
 * show the page. FormActivate releases leftovers before it lists the sheets and FormClose clears
 * the candidates; in between, btnXzkcClick is the one handler that corrects the stock.
 */
#include "inventory/ui/kcpd_pd.h"

#include "inventory/stockcount.h"
#include "inventory/ui/kcpdui.h"
#include "inventory/ui/kcwarehouse.h"

#include "core/querymodel.h"
#include "documents/ui/programcontext.h"
#include "platform/clock.h"
#include "documents/ui/goodsgrids.h"
#include "ui/grid.h"
#include "ui/reported.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/printservice.h"

#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace SC = Inventory::StockCount;

namespace {

// The leading stretch pushes the buttons to the right. The row is created without a parent, so the
// caller has to add it to a layout, which then takes it over.
QHBoxLayout *buttonRow(const QList<QPushButton *> &buttons)
{
    auto *l = new QHBoxLayout;
    l->addStretch();
    for (QPushButton *b : buttons)
        l->addWidget(b);
    return l;
}

// Adding the box to the stack gives it the next free index, so the order of the calls decides the
// page numbers.
QGroupBox *panel(QStackedWidget *host, const char *name, const QString &title)
{
    auto *g = named(new QGroupBox(title, host), name);
    host->addWidget(g);
    return g;
}

// Reads the clock on each call, so a printout carries the time it was requested and not the time
// its list was loaded.
QString printedAt()
{
    return QStringLiteral("打印日期：") + Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}

TF_Kcpd_Pd::TF_Kcpd_Pd(QWidget *parent)
    : QilanForm(parent)
    , m_candidates(new QueryModel(this))
    , m_chosen(new QueryModel(this))
    , m_uncounted(new QueryModel(this))
    , m_differences(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("盘盈盘亏"));
    resize(900, 600);
    steps = named(new QStackedWidget(this), "steps");
    // The order is fixed: these calls produce the indexes 0 to 3 that the handlers pass to
    // setCurrentIndex. Swapping two of them would send the buttons to the wrong pages.
    buildStep1();
    buildStep2();
    buildStep3();
    buildStep4();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(steps);
}

// Builds the page where sheets are ticked. The rows come from btnSearch1Click, and the footer sums
// cover the listed sheets, whether ticked or not.
QWidget *TF_Kcpd_Pd::buildStep1()
{
    auto *p = panel(steps, "RzPanel_Step1", QStringLiteral("选择盘点单"));
    auto *text = new QLabel(QStringLiteral("第一步：根据查询条件，查询出相应的盘点单，然后再列表中选择要盘点的单号。"
                                           "可以多选，但至少要选择一个盘点单。"),
                            p);
    text->setWordWrap(true);
    comCk = named(new QComboBox(p), "comCk");
    comUser = named(new QComboBox(p), "comUser");
    comUser->setMinimumContentsLength(8);
    btnSearch1 = namedButton(p, "查询", "btnSearch1");
    gridStep1 = named(new QilanGrid(p), "cxGrid1View");
    gridStep1->setColumns({{"pd_status", QStringLiteral("选择"), 50, {}, false, true, true},
                           {"gl_djh", QStringLiteral("盘点单号"), 130},
                           {"pd_rq", QStringLiteral("日期"), 90},
                           {"ck_name", QStringLiteral("仓库名称"), 120},
                           {"a_name", QStringLiteral("操作员"), 90},
                           {"sp_sl", QStringLiteral("商品条数"), 80},
                           {"pd_sl", QStringLiteral("商品数量"), 80}});
    gridStep1->setFooter({{"gl_djh", GridFooter::Count, QStringLiteral("单据合计：")},
                          {"sp_sl", GridFooter::Sum},
                          {"pd_sl", GridFooter::Sum}});
    gridStep1->setSourceModel(m_candidates);
    GoodsGrids::stretch(gridStep1, QStringLiteral("ck_name"));
    // A tick is stored at once under its sheet number, so leaving the page needs no collecting
    // step. The result of runReported goes back to the grid to tell it whether the write
    // succeeded. The row is a source row, hence sourceValue.
    gridStep1->setTickWriter([this](int sourceRow, const QString &, bool on) {
        const QString number = gridStep1->model()->sourceValue(sourceRow, QStringLiteral("gl_djh")).toString();
        return runReported(this, [&] { SC::setTicked(number, on); });
    });
    btnNext1 = namedButton(p, "下一步", "btnNext1");
    btnExit1 = namedButton(p, "退出", "btnExit1");
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("仓库名称"), p));
    filters->addWidget(comCk);
    filters->addWidget(new QLabel(QStringLiteral("操作员"), p));
    filters->addWidget(comUser);
    filters->addWidget(btnSearch1);
    filters->addStretch();
    auto *l = new QVBoxLayout(p);
    l->addWidget(text);
    l->addLayout(filters);
    l->addWidget(gridStep1, 1);
    l->addLayout(buttonRow({btnNext1, btnExit1}));
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Kcpd_Pd::btnSearch1Click);
    connect(btnNext1, &QPushButton::clicked, this, &TF_Kcpd_Pd::btnNext1Click);
    connect(btnExit1, &QPushButton::clicked, this, &QDialog::close);
    return p;
}

// Builds the page with the lines of the ticked sheets. The group box is kept in step2Group because
// btnNext1Click writes the number of sheets into its title, which is empty until then.
QWidget *TF_Kcpd_Pd::buildStep2()
{
    auto *p = step2Group = panel(steps, "RzPanel_Step2", QString());
    gridStep2 = named(new QilanGrid(p), "cxGrid2View");
    // The two hidden fields serve the correction of a count: id names the line to change, and
    // gl_djh tells the user in the panel which sheet it comes from.
    gridStep2->setColumns({{"g_sn", QStringLiteral("商品编号"), 100},
                           {"g_name", QStringLiteral("商品名称"), 180},
                           {"dw_name", QStringLiteral("单位"), 50},
                           {"gg_name", QStringLiteral("规格型号"), 100},
                           {"pd_sl", QStringLiteral("盘点数量"), 80},
                           {"ck_name", QStringLiteral("仓库名称"), 110},
                           {"id", {}, 0, {}, true},
                           {"gl_djh", {}, 0, {}, true}});
    gridStep2->setFooter({{"g_sn", GridFooter::Count, QStringLiteral("记录数：")}, {"pd_sl", GridFooter::Sum}});
    gridStep2->setSourceModel(m_chosen);
    GoodsGrids::stretch(gridStep2, QStringLiteral("g_name"));
    btnWpsp = namedButton(p, "未盘商品", "btnWpsp");
    btnPrev2 = namedButton(p, "上一步", "btnPrev2");
    btnNext2 = namedButton(p, "下一步", "btnNext2");
    btnExit2 = namedButton(p, "退出", "btnExit2");
    // Changing a quantity has no button on this page; this menu entry and a double click on the
    // row both lead to btnModiCountClick.
    gridStep2->addMenuAction(QStringLiteral("修改数量(&Y)"), [this] { btnModiCountClick(); });
    gridStep2->addMenuAction(QStringLiteral("未盘数量(&Z)"), btnWpsp);
    RzPanel_Input = new CountUi::CountPanel(p, {QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                                                QStringLiteral("盘点单号")},
                                            "btnOk", "btnCancel");
    auto *body = new QHBoxLayout;
    body->addWidget(gridStep2, 1);
    body->addWidget(RzPanel_Input, 0, Qt::AlignTop);
    auto *l = new QVBoxLayout(p);
    l->addLayout(body, 1);
    l->addLayout(buttonRow({btnWpsp, btnPrev2, btnNext2, btnExit2}));
    connect(btnWpsp, &QPushButton::clicked, this, &TF_Kcpd_Pd::btnWpspClick);
    connect(btnPrev2, &QPushButton::clicked, this, &TF_Kcpd_Pd::btnPrev2Click);
    connect(btnNext2, &QPushButton::clicked, this, &TF_Kcpd_Pd::btnNext2Click);
    connect(btnExit2, &QPushButton::clicked, this, &QDialog::close);
    connect(gridStep2, &QilanGrid::rowDoubleClicked, this, &TF_Kcpd_Pd::btnModiCountClick);
    // The panel reports its confirmation through its own button, and saveCount then works on the
    // line that btnModiCountClick noted in m_lineId.
    connect(RzPanel_Input->ok, &QPushButton::clicked, this, &TF_Kcpd_Pd::saveCount);
    return p;
}

// Builds a side page off the second one: it is reached from there through btnWpsp and leads back
// there, and the way to the differences does not pass through it.
QWidget *TF_Kcpd_Pd::buildStep3()
{
    auto *p = panel(steps, "RzPanel_Step3", QStringLiteral("未盘商品列表"));
    gridStep3 = named(new QilanGrid(p), "cxGrid3View");
    gridStep3->setColumns({{"g_sn", QStringLiteral("商品编号"), 100},
                           {"g_name", QStringLiteral("商品名称"), 200},
                           {"dw_name", QStringLiteral("单位"), 50},
                           {"gg_name", QStringLiteral("规格型号"), 110},
                           {"kc_sl", QStringLiteral("库存数量"), 80},
                           {"ck_name", QStringLiteral("仓库名称"), 120}});
    gridStep3->setFooter({{"g_sn", GridFooter::Count, QStringLiteral("记录数：")}, {"kc_sl", GridFooter::Sum}});
    gridStep3->setSourceModel(m_uncounted);
    GoodsGrids::stretch(gridStep3, QStringLiteral("g_name"));
    btnPrint3 = namedButton(p, "打印", "btnPrint3");
    btnBack3 = namedButton(p, "返回", "btnBack3");
    auto *l = new QVBoxLayout(p);
    l->addWidget(gridStep3, 1);
    l->addLayout(buttonRow({btnPrint3, btnBack3}));
    connect(btnPrint3, &QPushButton::clicked, this, &TF_Kcpd_Pd::printStep3);
    // Index 1 is the page with the chosen lines. Its model was not touched meanwhile, so it is
    // shown again without a query.
    connect(btnBack3, &QPushButton::clicked, this, [this] { steps->setCurrentIndex(1); });
    return p;
}

// Builds the last page, the comparison of count and stock. Its grid columns are ordered
// differently from the printed list in printStep4, so positions in one do not apply to the other.
QWidget *TF_Kcpd_Pd::buildStep4()
{
    auto *p = panel(steps, "RzPanel_Step4", QStringLiteral("盘点差异表"));
    gridStep4 = named(new QilanGrid(p), "cxGrid4View");
    gridStep4->setColumns({{"g_sn", QStringLiteral("商品编号"), 100},
                           {"g_name", QStringLiteral("商品名称"), 180},
                           {"dw_name", QStringLiteral("单位"), 50},
                           {"gg_name", QStringLiteral("规格型号"), 100},
                           {"pd_sl", QStringLiteral("盘点数量"), 75},
                           {"kc_sl", QStringLiteral("库存数量"), 75},
                           {"cysl", QStringLiteral("差异数量"), 75},
                           {"ck_name", QStringLiteral("所在仓库"), 110}});
    gridStep4->setFooter({{"g_sn", GridFooter::Count, QStringLiteral("记录数：")},
                          {"pd_sl", GridFooter::Sum},
                          {"kc_sl", GridFooter::Sum},
                          {"cysl", GridFooter::Sum}});
    gridStep4->setSourceModel(m_differences);
    GoodsGrids::stretch(gridStep4, QStringLiteral("g_name"));
    // Just the difference column is coloured: -3 comes out red, 2 dark green, and 0 keeps the
    // default colour, as do the other fields.
    gridStep4->setForeground([this](int sourceRow, const QString &field) {
        if (field != QLatin1String("cysl"))
            return QColor();
        const double d = gridStep4->model()->sourceValue(sourceRow, field).toDouble();
        return d < 0 ? QColor(Qt::red) : d > 0 ? QColor(Qt::darkGreen) : QColor();
    });
    btnPrint4 = namedButton(p, "打印", "btnPrint4");
    btnPrev4 = namedButton(p, "上一步", "btnPrev4");
    btnXzkc = namedButton(p, "修正库存", "btnXzkc");
    btnExit4 = namedButton(p, "退出", "btnExit4");
    auto *l = new QVBoxLayout(p);
    l->addWidget(gridStep4, 1);
    l->addLayout(buttonRow({btnPrint4, btnPrev4, btnXzkc, btnExit4}));
    connect(btnPrint4, &QPushButton::clicked, this, &TF_Kcpd_Pd::printStep4);
    // Goes back two places in the stack, from index 3 to 1, because index 2 is the side page with
    // the uncounted goods.
    connect(btnPrev4, &QPushButton::clicked, this, [this] { steps->setCurrentIndex(1); });
    connect(btnXzkc, &QPushButton::clicked, this, &TF_Kcpd_Pd::btnXzkcClick);
    connect(btnExit4, &QPushButton::clicked, this, &QDialog::close);
    return p;
}

// Counts from one, while the stack counts from zero: the page with the differences has index 3 and
// is reported as 4.
int TF_Kcpd_Pd::step() const
{
    return steps->currentIndex() + 1;
}

void TF_Kcpd_Pd::FormActivate()
{
    // Has to run before the search at the end, so that the sheets are listed in the state it
    // leaves behind.
    runReported(this, [] { SC::releaseLeftovers(); });
    // Both choices are filled before btnSearch1Click, which reads its filter from them.
    fillWarehouseChoice(comCk, this);
    CountUi::fillOperators(comUser);
    steps->setCurrentIndex(0);
    RzPanel_Input->hide();
    // A successful correction switches this button off, so it has to be switched on again when the
    // window is activated.
    btnXzkc->setEnabled(true);
    btnSearch1Click();
}

void TF_Kcpd_Pd::FormClose()
{
    // Nothing marks the sheets themselves: forgetting the ticks is all it
    // takes to leave every sheet open.
    runReported(this, [] { SC::clearCandidates(); });
    // Releases the query results of all four pages; the models themselves belong to the window.
    for (QueryModel *m : {m_candidates, m_chosen, m_uncounted, m_differences})
        m->close();
}

// Lists the sheets for the chosen warehouse and operator. The two dates are passed as null dates
// because this page offers no period to choose.
void TF_Kcpd_Pd::btnSearch1Click()
{
    runReported(this, [&] {
        SC::listCandidates(*m_candidates, {QDate(), QDate(), CountUi::warehouseKey(comCk), CountUi::operatorKey(comUser)});
    });
}

void TF_Kcpd_Pd::btnNext1Click()
{
    // Starting from zero makes a failed count behave like no tick at all: the user stays on the
    // first page and no lines are opened.
    int chosen = 0;
    // The number comes from SC, where the tick writer stores the ticks, and not from the rows of
    // the grid.
    runReported(this, [&] { chosen = SC::tickedCount(); });
    if (chosen == 0) {
        Msg::info(this, QStringLiteral("请选择盘点单！"));
        return;
    }
    step2Group->setTitle(QStringLiteral("所选盘点商品(共选中了%1个盘点单，下列为已选盘点单的汇总记录)").arg(chosen));
    runReported(this, [this] { SC::openChosenLines(*m_chosen); });
    // The panel may still be open from an earlier visit, with m_lineId pointing at a line of the
    // previous selection.
    RzPanel_Input->hide();
    steps->setCurrentIndex(1);
}

// Returns without searching again or clearing anything, so the ticks stay as they were and the
// selection can be extended.
void TF_Kcpd_Pd::btnPrev2Click()
{
    steps->setCurrentIndex(0);
}

void TF_Kcpd_Pd::btnWpspClick()
{
    runReported(this, [this] { SC::openUncounted(*m_uncounted); });
    steps->setCurrentIndex(2);
}

// The differences are opened anew on each pass. After going back and changing a count from 10 to
// 12, the next click therefore compares with 12.
void TF_Kcpd_Pd::btnNext2Click()
{
    runReported(this, [this] { SC::openDifferences(*m_differences); });
    steps->setCurrentIndex(3);
}

// Opens the panel for the current row and notes its id for saveCount. The sheet number is shown as
// well, because rows from several sheets can stand in this list together.
void TF_Kcpd_Pd::btnModiCountClick()
{
    if (gridStep2->rowCount() == 0)
        return;
    m_lineId = gridStep2->value(QStringLiteral("id")).toLongLong();
    RzPanel_Input->showLine({gridStep2->value(QStringLiteral("g_sn")).toString(),
                             gridStep2->value(QStringLiteral("g_name")).toString(),
                             gridStep2->value(QStringLiteral("gl_djh")).toString()},
                            gridStep2->model()->textAt(gridStep2->currentRow(),
                                                       gridStep2->model()->columnOf(QStringLiteral("pd_sl"))));
}

void TF_Kcpd_Pd::saveCount()
{
    Money counted;
    if (!RzPanel_Input->quantity(&counted))
        return;
    // Writing the count and reading the lines again form one reported step. If either fails, the
    // panel stays open with the typed quantity and the lines below are skipped. The note is not
    // passed, unlike in the entry window.
    if (!runReported(this, [&] {
            SC::changeCount(m_lineId, counted);
            SC::openChosenLines(*m_chosen);
        }))
        return;
    RzPanel_Input->hide();
    // Opening the lines again replaces the rows, so the changed line is looked up by its id to
    // keep the user's place.
    gridStep2->locate(QStringLiteral("id"), m_lineId);
}

// Corrects the stock after a confirmation. If the correction fails, the method returns before
// anything is cleared: the ticks remain, the button stays enabled, and the user can try again
// after reading the error.
void TF_Kcpd_Pd::btnXzkcClick()
{
    if (!Msg::ask(this, QStringLiteral("建议在修正库存之前先备份数据库，以免数据丢失。\n\n现在就对库存进行修正吗？")))
        return;
    const auto outcome = SC::correct(programPostingContext());
    if (!outcome.ok) {
        Msg::warn(this, outcome.error);
        return;
    }
    // The list is read again while the ticks still stand; clearCandidates at the end forgets them,
    // so it must not move ahead of this line.
    runReported(this, [this] { SC::openDifferences(*m_differences); });
    Msg::info(this, QStringLiteral("库存现在完成！"));
    // Keeps the correction from being started a second time. Going back through the pages does not
    // enable the button again; that takes another FormActivate.
    btnXzkc->setEnabled(false);
    runReported(this, [] { SC::clearCandidates(); });
}

// The printed columns are listed separately from those of the grid, with the warehouse placed
// before the quantity. A column added to gridStep3 therefore does not reach the printout by
// itself.
void TF_Kcpd_Pd::printStep3()
{
    const GridPrint g = CountUi::gridPrint(gridStep3, QStringLiteral("未盘商品信息"), printedAt(),
                                           {{"g_sn", QStringLiteral("商品编号")},
                                            {"g_name", QStringLiteral("商品名称")},
                                            {"dw_name", QStringLiteral("单位")},
                                            {"gg_name", QStringLiteral("规格型号")},
                                            {"ck_name", QStringLiteral("所在仓库")},
                                            {"kc_sl", QStringLiteral("库存数量")}},
                                           {});
    printService().preview(ReportLayouts::gridList(g), this);
}

void TF_Kcpd_Pd::printStep4()
{
    // The positions 5, 6 and 7 at the end count from zero within this list and mean kc_sl, pd_sl
    // and cysl. In the grid, position 7 would be the warehouse name. Whoever inserts or moves a
    // column here has to adjust these numbers too.
    const GridPrint g = CountUi::gridPrint(gridStep4, QStringLiteral("库存盘点差异"), printedAt(),
                                           {{"g_sn", QStringLiteral("商品编号")},
                                            {"g_name", QStringLiteral("商品名称")},
                                            {"dw_name", QStringLiteral("单位")},
                                            {"gg_name", QStringLiteral("规格型号")},
                                            {"ck_name", QStringLiteral("所在仓库")},
                                            {"kc_sl", QStringLiteral("库存数量")},
                                            {"pd_sl", QStringLiteral("盘点数量")},
                                            {"cysl", QStringLiteral("差异数量")}},
                                           {5, 6, 7});
    printService().preview(ReportLayouts::gridList(g), this);
}
