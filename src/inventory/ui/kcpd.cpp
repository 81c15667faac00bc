/*
 * Runs the stock count window: the open sheets with the lines of the current one on the first tab,
 * a search of past counts on the second, and the dialog that filters the sheet list. Moving to
 * another sheet calls setKcpd2(), which loads its lines. Edits go through SCount or a child window
 * and end in reloadSheets(), which rereads the list, restores the row and loads the lines again.
 * m_activating mutes the row and tab signals while the code itself moves them. m_filter narrows
 * the first tab only; the history reads its own pickers. SCount calls run inside runReported().
 */
#include "inventory/ui/kcpd.h"

#include "inventory/stockcount.h"
#include "inventory/ui/kcpd_add.h"
#include "inventory/ui/kcpdui.h"
#include "inventory/ui/kcwarehouse.h"

#include "core/querymodel.h"
#include "platform/displayformat.h"
#include "ui/datemenuui.h"
#include "inventory/ui/kcpd_pd.h"
#include "documents/ui/goodsgrids.h"
#include "ui/grid.h"
#include "ui/reported.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace SCount = Inventory::StockCount;

namespace {

// Packs the widgets to the start of the row, or to its end with stretchFirst, by placing the one
// stretch after or before them. The layout has no parent yet: the caller's addLayout() takes
// ownership.
QHBoxLayout *row(const QList<QWidget *> &widgets, bool stretchFirst = false)
{
    auto *l = new QHBoxLayout;
    if (!stretchFirst)
        for (QWidget *w : widgets)
            l->addWidget(w);
    l->addStretch();
    if (stretchFirst)
        for (QWidget *w : widgets)
            l->addWidget(w);
    return l;
}

}

TF_Kcpd_Cx::TF_Kcpd_Cx(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("盘点单查询"));
    tdate1 = dayPicker(this, "tdate1");
    tdate2 = dayPicker(this, "tdate2");
    comCk = named(new QComboBox(this), "comCk");
    comUser = named(new QComboBox(this), "comUser");
    for (QComboBox *c : {comCk, comUser})
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    btnOK = namedButton(this, "确定(F5)", "btnOK");
    btnExit = namedButton(this, "退出(Esc)", "btnExit");
    auto *layout = new QVBoxLayout(this);
    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("查询时间"), this));
    period->addWidget(tdate1);
    period->addWidget(new QLabel(QStringLiteral("至"), this));
    period->addWidget(tdate2);
    layout->addLayout(period);
    auto *choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("仓库名称"), this));
    choices->addWidget(comCk, 1);
    choices->addWidget(new QLabel(QStringLiteral("操作员"), this));
    choices->addWidget(comUser, 1);
    layout->addLayout(choices);
    layout->addLayout(row({btnOK, btnExit}, true));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Kcpd_Cx::Filter TF_Kcpd_Cx::open(QWidget *parent)
{
    Windows::Opening<TF_Kcpd_Cx> w(parent);
    w.run();
    // The pickers are read after run() has returned, so the window must still exist. If it does
    // not, the caller gets a default Filter, the same value TF_Kcpd::FormActivate() uses to clear
    // its own.
    if (!w.window())
        return {};
    // Filled by position: first day, last day, warehouse key, operator key. reloadSheets() hands
    // the fields on to openSheets() in the same order.
    return {w->tdate1->date(), w->tdate2->date(), CountUi::warehouseKey(w->comCk), CountUi::operatorKey(w->comUser)};
}

void TF_Kcpd_Cx::FormActivate()
{
    setThisMonth(tdate1, tdate2);
    fillWarehouseChoice(comCk, this);
    CountUi::fillOperators(comUser);
    // Filled after the first layout, which shared the row out by stretch
    // and cut "所有仓库" and "所有操作员" in the skin's font.
    for (QComboBox *c : {comCk, comUser})
        c->setMinimumWidth(c->sizeHint().width());
}

// The three models are made in the initializer list because the page builders called from the body
// attach them to the grids. The window is their parent and deletes them.
TF_Kcpd::TF_Kcpd(QWidget *parent)
    : QilanForm(parent)
    , m_sheets(new QueryModel(this))
    , m_lines(new QueryModel(this))
    , m_history(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("库存盘点"));
    resize(1000, 700);
    cxPage = named(new QTabWidget(this), "cxPage");
    cxPage->addTab(buildListPage(), QStringLiteral("盘点列表"));
    cxPage->addTab(buildHistoryPage(), QStringLiteral("历史盘点查询"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxPage);
    // Page 1 is the history tab, by the order of the addTab() calls. Each visit refills the
    // choices and sets the period back to this month; this has to come before the search, which
    // reads those four widgets.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int page) {
        if (m_activating || page != 1)
            return;
        fillWarehouseChoice(comCk, this);
        CountUi::fillOperators(comUser);
        setThisMonth(tdate1, tdate2);
        btnSearch1Click();
    });
}

QWidget *TF_Kcpd::buildListPage()
{
    auto *page = named(new QWidget(cxPage), "cxTab1");
    // Both groups are built before anything is connected, since they create the grids, the buttons
    // and the RzPanel_Input used below.
    QGroupBox *sheets = buildSheetList(page);
    QGroupBox *lines = buildSheetLines(page);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(sheets, 1);
    layout->addWidget(lines, 1);
    // btnExit was created as a child of the sheet group, but adding this row to the page's layout
    // moves it to the page, so it sits below both groups.
    layout->addLayout(row({btnExit}, true));

    // reloadSheets() raises m_activating while it refills the list and places the row, then calls
    // setKcpd2() itself. Without the test the lines could be queried for rows passed on the way.
    connect(cxGrid1View, &QilanGrid::currentRowChanged, this, [this] {
        if (!m_activating)
            setKcpd2();
    });
    connect(cxGrid1View, &QilanGrid::rowDoubleClicked, this, &TF_Kcpd::btnAddClick);
    connect(btnAddPdd, &QPushButton::clicked, this, &TF_Kcpd::btnAddPddClick);
    connect(btnModiPdd, &QPushButton::clicked, this, &TF_Kcpd::btnModiPddClick);
    connect(btnDelePdd, &QPushButton::clicked, this, &TF_Kcpd::btnDelePddClick);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Kcpd::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Kcpd::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Kcpd::btnDeleClick);
    connect(btnPandian, &QPushButton::clicked, this, &TF_Kcpd::btnPandianClick);
    connect(btnChaxun, &QPushButton::clicked, this, &TF_Kcpd::btnChaxunClick);
    connect(btnChakan, &QPushButton::clicked, this, &TF_Kcpd::btnChakanClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(RzPanel_Input->ok, &QPushButton::clicked, this, &TF_Kcpd::saveCount);
    return page;
}

QGroupBox *TF_Kcpd::buildSheetList(QWidget *page)
{
    auto *sheets = new QGroupBox(QStringLiteral("盘点单列表(列表中显示的是所有未修正库存前 的盘点单)"), page);
    btnChakan = namedButton(sheets, "查看单据", "btnChakan");
    btnPandian = namedButton(sheets, "开始盘点", "btnPandian");
    btnExit = namedButton(sheets, "退出", "btnExit");
    btnChaxun = namedButton(sheets, "高级查询", "btnChaxun");
    btnAddPdd = namedButton(sheets, "新增盘点单", "btnAddPdd");
    btnModiPdd = namedButton(sheets, "修改盘点单", "btnModiPdd");
    btnDelePdd = namedButton(sheets, "删除盘点单", "btnDelePdd");
    cxGrid1View = named(new QilanGrid(sheets), "cxGrid1View");
    // cksn has no title and no width: it is there so that openEntry() can read the warehouse key
    // of the current sheet.
    cxGrid1View->setColumns({{"gl_djh", QStringLiteral("盘点单号"), 130},
                             {"rq", QStringLiteral("日期"), 90},
                             {"ckname", QStringLiteral("仓库名称"), 110},
                             {"aname", QStringLiteral("操作员"), 80},
                             {"djsl", QStringLiteral("商品条数"), 80},
                             {"pdsl", QStringLiteral("商品数量"), 80},
                             {"dnote", QStringLiteral("备注"), 220},
                             {"cksn", {}, 0, {}, true}});
    cxGrid1View->setFooter({{"gl_djh", GridFooter::Text, QStringLiteral("合计：")},
                            {"rq", GridFooter::Count},
                            {"djsl", GridFooter::Sum},
                            {"pdsl", GridFooter::Sum}});
    cxGrid1View->setSourceModel(m_sheets);
    GoodsGrids::stretch(cxGrid1View, QStringLiteral("dnote"));
    cxGrid1View->addMenuAction(QStringLiteral("添加(&W)"), btnAddPdd);
    cxGrid1View->addMenuAction(QStringLiteral("修改(&X)"), btnModiPdd);
    cxGrid1View->addMenuAction(QStringLiteral("删除(&Y)"), btnDelePdd);
    cxGrid1View->addMenuAction(QStringLiteral("盘盈盘亏(&Z)"), btnPandian);
    auto *sheetsLayout = new QVBoxLayout(sheets);
    sheetsLayout->addLayout(row({btnAddPdd, btnModiPdd, btnDelePdd, btnChaxun, btnChakan, btnPandian}));
    sheetsLayout->addWidget(cxGrid1View);
    return sheets;
}

QGroupBox *TF_Kcpd::buildSheetLines(QWidget *page)
{
    auto *lines = new QGroupBox(QStringLiteral("盘点商品明细"), page);
    gldjh = named(new QLabel(lines), "gldjh");
    btnAdd = namedButton(lines, "新增商品", "btnAdd");
    btnModi = namedButton(lines, "修改商品", "btnModi");
    btnDele = namedButton(lines, "删除商品", "btnDele");
    cxGrid2View = named(new QilanGrid(lines), "cxGrid2View");
    // The untitled id column identifies a line for btnModiClick() and btnDeleClick(), and
    // saveCount() finds the row again by it.
    cxGrid2View->setColumns({{"g_sn", QStringLiteral("商品编号"), 100},
                             {"g_name", QStringLiteral("商品名称"), 180},
                             {"gc_name", QStringLiteral("商品类别"), 100},
                             {"dw_name", QStringLiteral("单位"), 50},
                             {"gg_name", QStringLiteral("规格型号"), 100},
                             {"kc_sl", QStringLiteral("库存数量"), 80},
                             {"pd_sl", QStringLiteral("盘点数量"), 80},
                             {"id", {}, 0, {}, true}});
    cxGrid2View->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("合计：")},
                            {"kc_sl", GridFooter::Sum},
                            {"pd_sl", GridFooter::Sum}});
    cxGrid2View->setSourceModel(m_lines);
    GoodsGrids::stretch(cxGrid2View, QStringLiteral("g_name"));
    cxGrid2View->addMenuAction(QStringLiteral("增加商品(&X)"), btnAdd);
    cxGrid2View->addMenuAction(QStringLiteral("修改商品(&Y)"), btnModi);
    cxGrid2View->addMenuAction(QStringLiteral("删除商品(&Z)"), btnDele);
    // The three captions pair by position with the three texts btnModiClick() passes to
    // showLine().
    RzPanel_Input = new CountUi::CountPanel(lines, {QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                                                    QStringLiteral("库存数量")},
                                            "btnOk2", "btnExit2");
    auto *linesRow = new QHBoxLayout;
    // The grid takes all the spare width, so it also fills the panel's place while RzPanel_Input
    // is hidden.
    linesRow->addWidget(cxGrid2View, 1);
    linesRow->addWidget(RzPanel_Input, 0, Qt::AlignTop);
    auto *linesLayout = new QVBoxLayout(lines);
    auto *head = new QHBoxLayout;
    head->addWidget(gldjh, 1);
    for (QPushButton *b : {btnAdd, btnModi, btnDele})
        head->addWidget(b);
    linesLayout->addLayout(head);
    linesLayout->addLayout(linesRow);
    return lines;
}

QWidget *TF_Kcpd::buildHistoryPage()
{
    auto *page = named(new QWidget(cxPage), "cxTab2");
    // The callback runs a search that reads tdate1, tdate2, comCk and comUser, which are assigned
    // only in the lines below. It must not fire while the page is still being built.
    const PeriodPickers dates = buildPeriodPickers(page, "tdate1", "tdate2", "btnMenu7", [this] { btnSearch1Click(); });
    tdate1 = dates.from;
    tdate2 = dates.to;
    btnMenu7 = dates.menu;
    btnMenu7->setArrowType(Qt::DownArrow);
    comCk = named(new QComboBox(page), "comCk");
    comUser = named(new QComboBox(page), "comUser");
    btnSearch1 = namedButton(page, "查询", "btnSearch1");
    btn_ChaKan = namedButton(page, "查看单据", "btn_ChaKan");
    btn_Dele = namedButton(page, "打印", "btn_Dele");
    btn_Exit = namedButton(page, "退出", "btn_Exit");
    cxGrid3View = named(new QilanGrid(page), "cxGrid3View");
    // a_name and pd_note are untitled columns that btn_ChaKanClick() reads for the header of the
    // previewed sheet.
    cxGrid3View->setColumns({{"gl_djh", QStringLiteral("盘点单号"), 120},
                             {"pd_rq", QStringLiteral("盘点日期"), 85},
                             {"g_sn", QStringLiteral("商品编号"), 90},
                             {"g_name", QStringLiteral("商品名称"), 150},
                             {"gc_name", QStringLiteral("商品类别"), 80},
                             {"dw_name", QStringLiteral("单位"), 45},
                             {"gg_name", QStringLiteral("规格型号"), 80},
                             {"pd_sl", QStringLiteral("盘点数量"), 70},
                             {"kc_sl", QStringLiteral("库存数量"), 70},
                             {"cysl", QStringLiteral("数量差值"), 70},
                             {"ck_name", QStringLiteral("仓库名称"), 90},
                             {"a_name", {}, 0, {}, true},
                             {"pd_note", {}, 0, {}, true}});
    cxGrid3View->setFooter({{"gl_djh", GridFooter::Count, QStringLiteral("合计：")},
                            {"pd_sl", GridFooter::Sum},
                            {"kc_sl", GridFooter::Sum},
                            {"cysl", GridFooter::Sum}});
    cxGrid3View->setSourceModel(m_history);
    GoodsGrids::stretch(cxGrid3View, QStringLiteral("g_name"));
    auto *filters = new QHBoxLayout;
    dates.addTo(filters, page, QStringLiteral("查询日期"));
    filters->addWidget(new QLabel(QStringLiteral("仓库名称"), page));
    filters->addWidget(comCk);
    filters->addWidget(new QLabel(QStringLiteral("操作员"), page));
    filters->addWidget(comUser);
    filters->addWidget(btnSearch1);
    filters->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(filters);
    layout->addWidget(cxGrid3View, 1);
    layout->addLayout(row({btn_ChaKan, btn_Dele, btn_Exit}, true));
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Kcpd::btnSearch1Click);
    connect(btn_ChaKan, &QPushButton::clicked, this, &TF_Kcpd::btn_ChaKanClick);
    connect(cxGrid3View, &QilanGrid::rowDoubleClicked, this, &TF_Kcpd::btn_ChaKanClick);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Kcpd::btn_DeleClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::close);
    return page;
}

// Brings the window to its starting state: first tab, no input panel, no filter. The leftovers are
// released before reloadSheets(), so the sheets this opens again can appear in the list it reads.
// A reported failure there does not stop the list from loading.
void TF_Kcpd::FormActivate()
{
    m_activating = true;
    cxPage->setCurrentIndex(0);
    RzPanel_Input->hide();
    m_filter = {};
    // Sheets an older version left marked by the reconciliation are open.
    runReported(this, [] { SCount::releaseLeftovers(); });
    m_activating = false;
    reloadSheets();
}

void TF_Kcpd::FormClose()
{
    for (QueryModel *m : {m_sheets, m_lines, m_history})
        m->close();
}

// An empty text means that the list has no row. The button handlers test for it before they act on
// a sheet.
QString TF_Kcpd::currentSheet() const
{
    return cxGrid1View->rowCount() > 0 ? cxGrid1View->value(QStringLiteral("gl_djh")).toString() : QString();
}

// Rereads the list and goes back to the sheet numbered keep. With an empty keep, or one the list
// no longer holds, the first row becomes current: after a delete, for instance, no number is
// passed and the cursor lands on row 0.
void TF_Kcpd::reloadSheets(const QString &keep)
{
    m_activating = true;
    runReported(this, [&] {
        SCount::openSheets(*m_sheets, {m_filter.from, m_filter.to, m_filter.warehouseSn, m_filter.operatorName});
    });
    if (keep.isEmpty() || !cxGrid1View->locate(QStringLiteral("gl_djh"), keep))
        cxGrid1View->setCurrentRow(0);
    m_activating = false;
    // Called outright because the row signal was muted above; otherwise the lines shown could
    // belong to the sheet that was current before the reload.
    setKcpd2();
}

void TF_Kcpd::setKcpd2()
{
    const QString number = currentSheet();
    gldjh->setText(QStringLiteral("盘点单号：") + number);
    runReported(this, [&] {
        // With no sheet left the model is closed, so the lines of the previous sheet do not stay
        // on screen.
        if (number.isEmpty())
            m_lines->close();
        else
            SCount::openSheetLines(*m_lines, number);
    });
}

// Opens the entry window for a new or the current sheet. For a new one the request carries only
// the flag; for an existing one the header is taken from the current grid row, so callers must
// make sure there is one.
void TF_Kcpd::openEntry(bool newSheet)
{
    TF_Kcpd_Add::Request r;
    r.newSheet = newSheet;
    if (!newSheet) {
        r.number = currentSheet();
        r.warehouseSn = cxGrid1View->value(QStringLiteral("cksn")).toString();
        r.operatorName = cxGrid1View->value(QStringLiteral("aname")).toString();
        r.note = cxGrid1View->value(QStringLiteral("dnote")).toString();
        // The rq text has to be in DayFormat, as any other form parses to an invalid QDate.
        r.date = QDate::fromString(cxGrid1View->value(QStringLiteral("rq")).toString(), DisplayFormat::DayFormat);
    }
    // When the entry window returns nothing, shown is empty and a new entry ends on the first row.
    // For an existing sheet the result is ignored and its own number is kept.
    const QString shown = TF_Kcpd_Add::open(this, r).value_or(QString());
    // A new sheet is shown once it has lines.
    reloadSheets(newSheet ? shown : r.number);
}

void TF_Kcpd::btnAddPddClick()
{
    openEntry(true);
}

void TF_Kcpd::btnModiPddClick()
{
    if (!currentSheet().isEmpty())
        openEntry(false);
}

// Goods are added in the same entry window that changes a sheet, so this button, and a double
// click on a sheet, do just what btnModiPdd does.
void TF_Kcpd::btnAddClick()
{
    btnModiPddClick();
}

void TF_Kcpd::btnDelePddClick()
{
    const QString number = currentSheet();
    // The emptiness test comes first, so no question is asked when there is no sheet to delete.
    if (number.isEmpty() || !Msg::ask(this, QStringLiteral("是否要删除该盘点单据？")))
        return;
    runReported(this, [&] { SCount::deleteSheet(number); });
    reloadSheets();
}

void TF_Kcpd::btnModiClick()
{
    if (cxGrid2View->rowCount() == 0)
        return;
    // Remembered for saveCount(), which changes the line with this id and not whichever row is
    // current when the operator confirms.
    m_lineId = cxGrid2View->value(QStringLiteral("id")).toLongLong();
    RzPanel_Input->showLine({cxGrid2View->value(QStringLiteral("g_sn")).toString(),
                             cxGrid2View->value(QStringLiteral("g_name")).toString(),
                             cxGrid2View->model()->textAt(cxGrid2View->currentRow(),
                                                          cxGrid2View->model()->columnOf(QStringLiteral("kc_sl")))},
                            cxGrid2View->model()->textAt(cxGrid2View->currentRow(),
                                                         cxGrid2View->model()->columnOf(QStringLiteral("pd_sl"))));
}

// Stores the count typed in RzPanel_Input. If the quantity is not accepted or changeCount() fails,
// the panel stays open with the entry, and nothing is reloaded.
void TF_Kcpd::saveCount()
{
    Money counted;
    if (!RzPanel_Input->quantity(&counted))
        return;
    const QString number = currentSheet();
    if (!runReported(this, [&] { SCount::changeCount(m_lineId, counted); }))
        return;
    RzPanel_Input->hide();
    // The sheets are reread too, since their pdsl column and its footer show counted quantities.
    // This reloads the lines as well, so the row just edited has to be located again by its id.
    reloadSheets(number);
    cxGrid2View->locate(QStringLiteral("id"), m_lineId);
}

void TF_Kcpd::btnDeleClick()
{
    if (cxGrid2View->rowCount() == 0 || !Msg::ask(this, QStringLiteral("是否要删除该商品？")))
        return;
    const qint64 id = cxGrid2View->value(QStringLiteral("id")).toLongLong();
    // Read before the reload, which may move the current row. If the sheet is no longer listed
    // once the line is gone, reloadSheets() falls back to the first row.
    const QString number = currentSheet();
    runReported(this, [&] { SCount::deleteLine(id); });
    reloadSheets(number);
}

void TF_Kcpd::btnPandianClick()
{
    TF_Kcpd_Pd::open(this);
    // The list is reread whatever was done in the child window. The argument is evaluated before
    // the reload starts, so it still names the sheet chosen earlier.
    reloadSheets(currentSheet());
}

void TF_Kcpd::btnChaxunClick()
{
    // The new filter replaces the old one whole and lasts until the next choice or FormActivate().
    m_filter = TF_Kcpd_Cx::open(this);
    reloadSheets();
}

void TF_Kcpd::btnChakanClick()
{
    if (currentSheet().isEmpty())
        return;
    // The header goes in by position: number, date, operator, warehouse, note. It comes from the
    // grid row, and btn_ChaKanClick() fills the same five from the history's columns but passes
    // true as the last argument.
    CountUi::previewSheet(this,
                          {currentSheet(), cxGrid1View->value(QStringLiteral("rq")).toString(),
                           cxGrid1View->value(QStringLiteral("aname")).toString(),
                           cxGrid1View->value(QStringLiteral("ckname")).toString(),
                           cxGrid1View->value(QStringLiteral("dnote")).toString()},
                          false);
}

void TF_Kcpd::btnSearch1Click()
{
    runReported(this, [&] {
        // The two choices are passed as keys, while the printed heading in btn_DeleClick() uses
        // their visible texts.
        SCount::openHistory(*m_history, {tdate1->date(), tdate2->date(), CountUi::warehouseKey(comCk), CountUi::operatorKey(comUser)});
    });
}

void TF_Kcpd::btn_ChaKanClick()
{
    if (cxGrid3View->rowCount() == 0)
        return;
    CountUi::previewSheet(this,
                          {cxGrid3View->value(QStringLiteral("gl_djh")).toString(),
                           cxGrid3View->value(QStringLiteral("pd_rq")).toString(),
                           cxGrid3View->value(QStringLiteral("a_name")).toString(),
                           cxGrid3View->value(QStringLiteral("ck_name")).toString(),
                           cxGrid3View->value(QStringLiteral("pd_note")).toString()},
                          true);
}

// Despite its name this deletes nothing: it opens a print preview of the history grid.
void TF_Kcpd::btn_DeleClick()
{
    // The four texts go into a single arg() call, which replaces all the places in one pass, so a
    // warehouse name that itself contains "%4" is printed as it stands.
    const QString period = QStringLiteral("查询日期：%1 至 %2    仓库名称：%3    操作员：%4")
                               .arg(tdate1->date().toString(DisplayFormat::DayFormat),
                                    tdate2->date().toString(DisplayFormat::DayFormat), comCk->currentText(),
                                    comUser->currentText());
    // Counted from 0, positions 3 and 4 in this column list are the quantities pd_sl and kc_sl. A
    // column inserted before them would shift both, and the numbers in the last argument would
    // have to follow.
    const GridPrint g = CountUi::gridPrint(cxGrid3View, QStringLiteral("历史盘点查询"), period,
                                           {{"g_name", QStringLiteral("商品名称")},
                                            {"dw_name", QStringLiteral("单位")},
                                            {"gg_name", QStringLiteral("规格型号")},
                                            {"pd_sl", QStringLiteral("盘点数量")},
                                            {"kc_sl", QStringLiteral("库存数量")},
                                            {"ck_name", QStringLiteral("仓库名称")},
                                            {"pd_rq", QStringLiteral("盘点日期")}},
                                           {3, 4});
    printService().preview(ReportLayouts::gridList(g), this);
}
