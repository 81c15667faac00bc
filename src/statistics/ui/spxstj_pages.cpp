/*
 * Lays out and runs two report tabs: purchases against sales per supplier, and the goods members
 * bought. On both, criteria() gathers the dates, the other filters and the picked code into one
 * struct, and the search slot hands it to a GoodsStatistics query that fills the grid's model. The
 * picked code is kept apart from the text in the box: typing clears it, picking a row sets it, and
 * the search slot settles which counts. On the supplier tab the current row of the upper grid
 * decides what the lower one lists. The constructors only build and connect; enter() resets the
 * filters and searches.
 */
#include "statistics/ui/spxstj_pages.h"
#include "statistics/filterlists.h"
#include "statistics/ui/goodsstatsui.h"

#include "accounts/purchaseamounts.h"
#include "accounts/ui/documentview.h"
#include "core/querymodel.h"
#include "core/textutil.h"
#include "documents/ui/goodsgrids.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "platform/figures.h"
#include "ui/datemenuui.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"
#include "statistics/ui/spxstj_ghs.h"
#include "statistics/ui/spxstj_picker.h"
#include "statistics/ui/statwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

using namespace GoodsStatistics;

namespace {
// Besides being shown, this text is a mark: while the class box holds it, criteria() passes no
// class on, so display and comparison must share the constant.
const QString PageAllClasses = QStringLiteral("所有类别");
// A mark as well: btnSearch2Click() reads it as "no supplier filter" and pickSupplier() as
// "nothing typed".
const QString AllSuppliers = QStringLiteral("全部供货商");
// Bound as a reference, so no string is copied while globals are still being set up, when one
// defined in another source file might not be built yet.
const QString &PageFigure = DisplayFormat::QuantityPattern;


// Installs the layout on the page with the filter row on top; callers append the rest below it in
// the order it should appear.
QVBoxLayout *pageLayout(QWidget *page, QHBoxLayout *filters)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(filters);
    return layout;
}

void label(QHBoxLayout *row, QWidget *parent, const QString &text)
{
    row->addWidget(new QLabel(text, parent));
}
}

namespace SpxstjUi {
// Works in three steps: the heading line is composed, the view is read into a GridPrint, and the
// field names to total are turned into positions among the printed columns. The positions can only
// be found after the view has been read.
void printList(QWidget *parent, QilanGrid *grid, const QString &title, const QDate &from, const QDate &to,
               const QStringList &sumFields, const QString &extra, const ListPrint::Notes &notes)
{
    QString period = QStringLiteral("统计日期：%1 至 %2")
                         .arg(from.toString(DisplayFormat::DayFormat), to.toString(DisplayFormat::DayFormat));
    if (!extra.isEmpty())
        period += QStringLiteral("  ") + extra;
    period += QStringLiteral("    打印日期：") + Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    PrintPreparation reading(parent, *grid->model());
    // An empty result ends the call quietly, with no preview opened.
    std::optional<GridPrint> p = GridPrint::fromView(*grid->view(), reading, title, period);
    if (!p)
        return;
    // A total column is found where it prints (its field among the printed
    // columns'), not where the grid's model keeps it: the operator may have
    // moved or hidden columns.
    for (const QString &f : sumFields) {
        // With printed fields g_name, sl, zje the name zje gives 2; a field that is not printed
        // gives -1 and gets no total.
        const int column = int(p->fields.indexOf(f));
        if (column >= 0)
            p->sumColumns << column;
    }
    ReportLayouts::preview(ListPrint::withFooter(*p, *grid, notes), std::move(*p), parent);
}
}

// The order of the calls matters: the member pointers have no value until their widgets are made,
// buildGrids() uses btn_Export2, and layOut() and connectActions() use the grids and the picker.
SpxstjSupplierPage::SpxstjSupplierPage(QWidget *parent) : QWidget(parent)
{
    const PeriodPickers period = buildPeriodPickers(this, "tdate21", "tdate22", "btnMenu2", [this] { btnSearch2Click(); });
    tdate21 = period.from;
    tdate22 = period.to;
    tghs = named(new QLineEdit(AllSuppliers, this), "tghs");
    tghs->setPlaceholderText(QStringLiteral("回车键开始查询"));
    TypingFilter::install(tghs);
    btnSearch = StatWidgets::button(this, "btnSearch", "...");
    tsplb2 = GoodsStatsUi::classBox(this, "tsplb2");
    // A line edit has no clicked signal, so the page watches the box's events itself and
    // eventFilter() turns a press into classBoxClicked().
    tsplb2->installEventFilter(this);
    btnSearch2 = GoodsGrids::button(this, QStringLiteral("btnSearch2"), QStringLiteral("查询(F2)"));
    btnGjcx = GoodsGrids::button(this, QStringLiteral("btnGjcx"), QStringLiteral("高级查询"));
    btn_ChaKan2 = GoodsGrids::button(this, QStringLiteral("btn_ChaKan2"), QStringLiteral("查看单据"));
    btn_Prin2 = GoodsGrids::button(this, QStringLiteral("btn_Prin2"), QStringLiteral("打印"));
    btn_Export2 = GoodsGrids::button(this, QStringLiteral("btn_Export2"), QStringLiteral("导出"));
    btn_Exit2 = GoodsGrids::button(this, QStringLiteral("btn_Exit2"), QStringLiteral("退出"));

    buildGrids();
    buildSupplierPicker();
    layOut(period);
    connectActions();
}

// The field names are keys used elsewhere on the page: setDjList() reads ghs_sn and ghs_name,
// btn_ChaKan2Click() reads gl_djh, a double click reads g_sn and g_name, and btn_Prin2Click()
// totals by name. Renaming one here means changing those too.
void SpxstjSupplierPage::buildGrids()
{
    cxGrid21View = named(new QilanGrid(this), "cxGrid21View");
    // The last column, ghs_sn, has neither caption nor width; it is there so that setDjList() can
    // get the supplier's code from the current row.
    cxGrid21View->setColumns({{"ghs_name", QStringLiteral("供货商名称"), 200},
                              {"jhsl", QStringLiteral("采购数量"), 80, PageFigure},
                              {"jhje", QStringLiteral("采购金额"), 110, DisplayFormat::MoneyPattern},
                              {"xssl", QStringLiteral("销售数量"), 80, PageFigure},
                              {"xsje", QStringLiteral("销售金额"), 110, DisplayFormat::MoneyPattern},
                              {"xswcl", QStringLiteral("销售完成率(%)"), 100, DisplayFormat::PercentPattern},
                              {"xslr", QStringLiteral("销售利润"), 110, DisplayFormat::MoneyPattern},
                              {"lrl", QStringLiteral("毛利率(%)"), 80, DisplayFormat::PercentPattern},
                              {"ghs_sn", {}, 0, {}, true}});
    // The two percentage columns have no total because rates do not add up: a profit of 100 on
    // 1000 (10%) and 90 on 300 (30%) make 190 on 1300, about 14.6%, not 40%.
    cxGrid21View->setFooter({{"ghs_name", GridFooter::Count, QStringLiteral("供货商数：")},
                             {"jhsl", GridFooter::Sum}, {"jhje", GridFooter::Sum}, {"xssl", GridFooter::Sum},
                             {"xsje", GridFooter::Sum}, {"xslr", GridFooter::Sum}});
    cxGrid21View->model()->setColumnTip(QStringLiteral("xssl"), QStringLiteral("已扣退货，含计次消费"));
    cxGrid21View->model()->setColumnTip(QStringLiteral("jhje"), PurchaseAmounts::LinesTip);
    cxGrid22View = named(new QilanGrid(this), "cxGrid22View");
    // In this grid ghs_name is captioned as the customer, while the same field name in the upper
    // grid is the supplier.
    cxGrid22View->setColumns({{"gl_djh", QStringLiteral("单据号"), 90},
                              {"gl_kdrq", QStringLiteral("销售日期"), 70, DisplayFormat::DayFormat},
                              {"g_sn", QStringLiteral("商品编号"), 60},
                              {"g_name", QStringLiteral("商品名称"), 60},
                              {"gl_dj", QStringLiteral("单价"), 65, DisplayFormat::MoneyPattern},
                              {"gl_sl", QStringLiteral("数量"), 45, PageFigure},
                              {"gl_zje", QStringLiteral("总金额"), 75, DisplayFormat::MoneyPattern},
                              {"gl_lr", QStringLiteral("利润"), 65, DisplayFormat::MoneyPattern},
                              {"lrl", QStringLiteral("毛利率(%)"), 60, DisplayFormat::PercentPattern},
                              {"dw_name", QStringLiteral("单位"), 35},
                              {"gg_name", QStringLiteral("规格型号"), 55},
                              {"color_name", QStringLiteral("颜色"), 35},
                              {"ck_name", QStringLiteral("仓库"), 50},
                              {"u_name", QStringLiteral("经办人"), 45},
                              {"ghs_name", QStringLiteral("客户名称"), 60}});
    // The unit price and the margin are left without a sum for the same reason as the rates above.
    cxGrid22View->setFooter({{"gl_djh", GridFooter::Count, QStringLiteral("记录数：")},
                             {"gl_sl", GridFooter::Sum}, {"gl_zje", GridFooter::Sum}, {"gl_lr", GridFooter::Sum}});
    // Kept because the searches write to the models directly: btnSearch2Click() fills the first,
    // setDjList() fills or clears the second.
    m_suppliers = GoodsGrids::ownModel(cxGrid21View);
    m_lines = GoodsGrids::ownModel(cxGrid22View);
    cxGrid21View->setStretchColumn(QStringLiteral("ghs_name"));
    cxGrid22View->setStretchColumn(QStringLiteral("g_name"));
    cxGrid21View->addMenuAction(QStringLiteral("导出Excel(&E)"), btn_Export2);
}

// The picker hands on ghs_sn as the code and ghs_name as the text for the box. Typed text is
// matched against ghs_name and ghs_jm, so a row can match through ghs_jm although that column has
// no caption or width; contact, telephone and address are for reading only.
void SpxstjSupplierPage::buildSupplierPicker()
{
    RzPanel_Ghs = new SpxstjPicker({"RzPanel_Ghs", "cxGridGhsView",
                                    {{"ghs_sn", QStringLiteral("编号"), 70}, {"ghs_name", QStringLiteral("供货商名称"), 160},
                                     {"ghs_lxr", QStringLiteral("联系人"), 70}, {"ghs_tele", QStringLiteral("联系电话"), 100},
                                     {"ghs_address", QStringLiteral("联系地址"), 140}, {"ghs_jm", {}, 0, {}, true}},
                                    {"ghs_name", "ghs_jm"}, QStringLiteral("ghs_sn"), QStringLiteral("ghs_name"),
                                    "btnGhs2OK", QStringLiteral("确定(F5)"), "btnGhs2Exit", QStringLiteral("退出(Esc)")},
                                   this);
    // A child of the panel, so it shows and hides with it; index 0 puts it above the grid.
    chkGhsAll = named(new QCheckBox(QStringLiteral("查询全部供货商"), RzPanel_Ghs), "chkGhsAll");
    RzPanel_Ghs->layout->insertWidget(0, chkGhsAll);
}

void SpxstjSupplierPage::layOut(const PeriodPickers &period)
{
    auto *filters = new QHBoxLayout;
    period.addTo(filters, this);
    label(filters, this, QStringLiteral("供货商名称："));
    filters->addWidget(tghs, 1);
    filters->addWidget(btnSearch);
    label(filters, this, QStringLiteral("商品类别："));
    filters->addWidget(tsplb2);
    filters->addWidget(btnSearch2);
    filters->addWidget(btnGjcx);
    auto *layout = pageLayout(this, filters);
    auto *note = new QLabel(QStringLiteral("说明：若某商品从多个供货商处进货，统计时，最后一次采购的供货商，将作为该商品的供货商。"), this);
    note->setStyleSheet(QStringLiteral("color: blue;"));
    layout->addWidget(note);
    auto *amounts = named(new QLabel(QStringLiteral("采购金额为进货单上的商品金额减采购退货金额，未扣付款时的优惠；"
                                                    "没有供货商的商品计在“无供货商”一行。"),
                                     this),
                          "noteAmounts");
    amounts->setStyleSheet(QStringLiteral("color: blue;"));
    layout->addWidget(amounts);
    // A splitter takes widgets, not layouts, so the caption and the lower grid are wrapped in one
    // widget that is resized as a whole.
    auto *lower = new QWidget(this);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    // Starts empty; setDjList() writes the name of the current supplier row here.
    ghsname = named(new QLabel(lower), "ghsname");
    auto *caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("供货商商品销售明细："), lower));
    caption->addWidget(ghsname, 1);
    lowerLayout->addLayout(caption);
    lowerLayout->addWidget(cxGrid22View, 1);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(cxGrid21View);
    split->addWidget(lower);
    layout->addWidget(split, 1);
    layout->addLayout(GoodsGrids::buttonRow({btn_ChaKan2, btn_Prin2, btn_Export2, btn_Exit2}));
}

void SpxstjSupplierPage::connectActions()
{
    connect(btnSearch2, &QPushButton::clicked, this, &SpxstjSupplierPage::btnSearch2Click);
    connect(tghs, &QLineEdit::returnPressed, this, &SpxstjSupplierPage::btnSearch2Click);
    connect(btnSearch, &QPushButton::clicked, this, &SpxstjSupplierPage::pickSupplier);
    // textEdited is emitted for typing but not for setText(), so the handlers below can write a
    // name into the box without wiping the code they have just stored.
    connect(tghs, &QLineEdit::textEdited, this, [this] {
        // The text no longer names the supplier picked before.
        m_supplier.clear();
        // Runs on each edit, so the list opens at the first key and narrows with the following
        // ones.
        pickSupplier();
    });
    // The code is stored before the search, which then finds m_supplier filled and does not take a
    // row from the list instead.
    connect(RzPanel_Ghs, &SpxstjPicker::chosen, this, [this](const QString &sn, const QString &name) {
        m_supplier = sn;
        tghs->setText(name);
        btnSearch2Click();
    });
    // Only ticking acts. Writing the "all" text matters as much as clearing the code, since the
    // search looks at the text first.
    connect(chkGhsAll, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            return;
        m_supplier.clear();
        tghs->setText(AllSuppliers);
        RzPanel_Ghs->hide();
        btnSearch2Click();
    });
    connect(btnGjcx, &QPushButton::clicked, this, &SpxstjSupplierPage::btnGjcxClick);
    // Moving through the supplier rows thus reruns the query for the lower grid on each change of
    // row.
    connect(cxGrid21View, &QilanGrid::currentRowChanged, this, &SpxstjSupplierPage::setDjList);
    connect(cxGrid22View, &QilanGrid::rowDoubleClicked, this, [this] {
        if (cxGrid22View->currentRow() >= 0)
            emit analyse(cxGrid22View->value(QStringLiteral("g_sn")).toString(),
                         cxGrid22View->value(QStringLiteral("g_name")).toString());
    });
    connect(btn_ChaKan2, &QPushButton::clicked, this, &SpxstjSupplierPage::btn_ChaKan2Click);
    connect(btn_Prin2, &QPushButton::clicked, this, &SpxstjSupplierPage::btn_Prin2Click);
    // Exports the supplier list, not the lines below it; the grid's menu entry is tied to this
    // same button.
    connect(btn_Export2, &QPushButton::clicked, cxGrid21View, &QilanGrid::exportWithDialog);
}

// Every filter is reset before the search at the end, because criteria() reads them all. Zone and
// type have no widget on the page; clearing the members is enough, as btnGjcxClick() passes them
// to the dialog when it opens.
void SpxstjSupplierPage::enter()
{
    m_supplier.clear();
    m_zone.clear();
    m_type.clear();
    m_classCode.clear();
    setThisMonth(tdate21, tdate22);
    tsplb2->setText(PageAllClasses);
    tghs->setText(AllSuppliers);
    // Marks the list as out of date, so the suppliers are read anew at the next popup rather than
    // now.
    RzPanel_Ghs->setRows(&FilterLists::suppliers);
    RzPanel_Ghs->hide();
    {
        // The tick is only being put back to its starting state, so no signal goes out; the braces
        // end the blocking before the search.
        const QSignalBlocker block(chkGhsAll);
        chkGhsAll->setChecked(false);
    }
    btnSearch2Click();
}

// Unticks "all" because one supplier is now being looked for. Left ticked, the box would untick at
// the operator's next click, and that does nothing.
void SpxstjSupplierPage::pickSupplier()
{
    {
        const QSignalBlocker block(chkGhsAll);
        chkGhsAll->setChecked(false);
    }
    // The "all" text would otherwise be used as a keyword and filter the list by that phrase; an
    // empty keyword is passed instead.
    RzPanel_Ghs->popup(tghs, tghs->text() == AllSuppliers ? QString() : tghs->text());
}

// Any mouse button counts. The event is not swallowed: the base class returns false, so the box
// still handles the press itself.
bool SpxstjSupplierPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tsplb2 && event->type() == QEvent::MouseButtonPress)
        emit classBoxClicked();
    return QWidget::eventFilter(watched, event);
}

// The code goes into the query and the name into the box. If the name is the "all classes" text,
// criteria() ignores the code, whatever it is.
void SpxstjSupplierPage::setClass(const QString &code, const QString &name)
{
    m_classCode = code;
    tsplb2->setText(name);
    btnSearch2Click();
}

// Reads the widgets and members afresh on each call, so both grids are queried with the filter as
// it stands at that moment.
SupplierCriteria SpxstjSupplierPage::criteria() const
{
    SupplierCriteria c;
    c.from = tdate21->date();
    c.to = tdate22->date();
    // The text decides, not the code: with m_classCode at "0102" but the box showing "所有类别",
    // classCode keeps its default.
    if (tsplb2->text() != PageAllClasses)
        c.classCode = m_classCode;
    // Empty when no single supplier is picked; zone and type are likewise empty for all.
    c.supplier = m_supplier;
    c.zone = m_zone;
    c.type = m_type;
    return c;
}

// Settles the supplier, closes the list, then fills the upper grid and after it the lower one.
void SpxstjSupplierPage::btnSearch2Click()
{
    // A name typed but not picked searches for the first supplier it matches.
    const QString typed = tghs->text().trimmed();
    // Three cases: an empty box or the "all" text drops the code; a code already picked stays;
    // text without a code takes the current row of the open list. Typing "Li" clears the code and
    // opens the filtered list, so Enter searches for the row then current. A closed list is not
    // consulted, so a row left over in it is never used.
    if (typed.isEmpty() || typed == AllSuppliers)
        m_supplier.clear();
    else if (m_supplier.isEmpty() && !RzPanel_Ghs->isHidden())
        m_supplier = RzPanel_Ghs->currentSn();
    // Has to follow the test above, which relies on the list still being open.
    RzPanel_Ghs->hide();
    GoodsGrids::open(window(), m_suppliers, [&] { GoodsStatistics::open(*m_suppliers, &GoodsStatistics::salesBySupplier, criteria()); });
    // Called directly so that the lines follow the new dates and class even if the refilled list
    // leaves the current row where it was and signals no change.
    setDjList();
}

// Runs both from the search and from a change of row, so it copes with a list that has no current
// row.
void SpxstjSupplierPage::setDjList()
{
    const bool any = cxGrid21View->currentRow() >= 0;
    ghsname->setText(any ? cxGrid21View->value(QStringLiteral("ghs_name")).toString() : QString());
    // Without this, an empty result would leave the lines of the supplier shown before.
    if (!any) {
        m_lines->clear();
        return;
    }
    // Passed beside the criteria because their own supplier field is empty while all suppliers are
    // listed.
    const QString supplier = cxGrid21View->value(QStringLiteral("ghs_sn")).toString();
    GoodsGrids::open(window(), m_lines, [&] { GoodsStatistics::open(*m_lines, &GoodsStatistics::supplierLines, criteria(), supplier); });
}

// The dialog is made at the first use, owned by the page and reused. It is therefore given the
// values in force before each opening; otherwise it would still show an old choice after enter()
// has cleared them.
void SpxstjSupplierPage::btnGjcxClick()
{
    if (!m_zoneDialog)
        m_zoneDialog = new TF_Spxstj_Ghs(this);
    m_zoneDialog->setChoice(m_zone, m_type);
    // Blocks until the dialog closes, so the two values read next are the final ones.
    m_zoneDialog->exec();
    m_zone = m_zoneDialog->zone();
    m_type = m_zoneDialog->type();
    btnSearch2Click();
}

// Works on the current row of the lower grid, whose gl_djh names the document; with no row it does
// nothing.
void SpxstjSupplierPage::btn_ChaKan2Click()
{
    if (cxGrid22View->currentRow() >= 0)
        DocumentPrint::viewReprint(window(), cxGrid22View->value(QStringLiteral("gl_djh")).toString());
}

// Totals the same five fields that have a sum in the grid's footer; a field added there must be
// added here to be totalled in print.
void SpxstjSupplierPage::btn_Prin2Click()
{
    SpxstjUi::printList(window(), cxGrid21View, QStringLiteral("供货商商品销售利润统计报表"), tdate21->date(),
                        tdate22->date(), {"jhsl", "jhje", "xssl", "xsje", "xslr"}, {},
                        {{QStringLiteral("总采购额："), "jhje"}, {QStringLiteral("总销售额："), "xsje"},
                         {QStringLiteral("总销售利润："), "xslr"}});
}

// Same pattern as the supplier page in one piece: widgets first, then layout, then connections,
// since each step uses pointers set by the one before.
SpxstjMemberPage::SpxstjMemberPage(QWidget *parent) : QWidget(parent)
{
    const PeriodPickers period = buildPeriodPickers(this, "tdate31", "tdate32", "btnMenu3", [this] { btnSearch3Click(); });
    tdate31 = period.from;
    tdate32 = period.to;
    tkh = named(new QLineEdit(this), "tkh");
    tkh->setPlaceholderText(QStringLiteral("回车键开始查询"));
    TypingFilter::install(tkh);
    btnSearch_3 = StatWidgets::button(this, "btnSearch_3", "...");
    comZt = named(new QComboBox(this), "comZt");
    // The order is fixed: criteria() casts the index to MemberCriteria::State, so inserting or
    // moving an entry changes what is queried.
    comZt->addItems({QStringLiteral("所有"), QStringLiteral("批发"), QStringLiteral("零售")});
    btnSearch3 = GoodsGrids::button(this, QStringLiteral("btnSearch3"), QStringLiteral("查询(F2)"));
    btn_Prin3 = GoodsGrids::button(this, QStringLiteral("btn_Prin3"), QStringLiteral("打印"));
    btn_Export3 = GoodsGrids::button(this, QStringLiteral("btn_Export3"), QStringLiteral("导出"));
    btn_Exit3 = GoodsGrids::button(this, QStringLiteral("btn_Exit3"), QStringLiteral("退出"));
    cxGrid31View = named(new QilanGrid(this), "cxGrid31View");
    cxGrid31View->setColumns({{"xsrq", QStringLiteral("消费日期"), 90, DisplayFormat::DayFormat},
                              {"hy_bh", QStringLiteral("会员卡号"), 80},
                              {"hy_name", QStringLiteral("会员姓名"), 70},
                              {"g_sn", QStringLiteral("商品编号"), 80},
                              {"g_name", QStringLiteral("商品名称"), 120},
                              {"dw_name", QStringLiteral("单位"), 40},
                              {"dj", QStringLiteral("单价"), 75, DisplayFormat::MoneyPattern},
                              {"dzl", QStringLiteral("折扣率"), 50, QStringLiteral("0.00;0.00")},
                              {"sl", QStringLiteral("数量"), 50, PageFigure},
                              {"zje", QStringLiteral("总金额"), 85, DisplayFormat::MoneyPattern},
                              {"a_name", QStringLiteral("操作员"), 55},
                              {"zffs", QStringLiteral("付款方式"), 75},
                              {"dnote", QStringLiteral("备注"), 80}});
    cxGrid31View->setFooter({{"xsrq", GridFooter::Count, QStringLiteral("记录数：")},
                             {"sl", GridFooter::Sum}, {"zje", GridFooter::Sum}});
    m_lines = GoodsGrids::ownModel(cxGrid31View);
    cxGrid31View->setStretchColumn(QStringLiteral("g_name"));
    cxGrid31View->addMenuAction(QStringLiteral("导出Excel(&E)"), btn_Export3);
    // The code handed on is hy_sn, not the card number hy_bh. Typed text is matched against four
    // fields, among them hy_sn and hy_jm, which have no caption or width.
    RzPanel_Hy = new SpxstjPicker({"RzPanel_Hy", "cxGrid4View",
                                   {{"hy_bh", QStringLiteral("会员卡号"), 90}, {"hy_name", QStringLiteral("会员姓名"), 90},
                                    {"hy_tele", QStringLiteral("固定电话"), 100}, {"hy_mobile", QStringLiteral("移动电话"), 100},
                                    {"hy_address", QStringLiteral("联系地址"), 140}, {"hy_sn", {}, 0, {}, true},
                                    {"hy_jm", {}, 0, {}, true}},
                                   {"hy_bh", "hy_name", "hy_sn", "hy_jm"}, QStringLiteral("hy_sn"),
                                   QStringLiteral("hy_name"), "btnOK4", QStringLiteral("确定(F5)"), "btnExit4",
                                   QStringLiteral("取消(Esc)")},
                                  this);

    auto *filters = new QHBoxLayout;
    period.addTo(filters, this);
    label(filters, this, QStringLiteral("会员卡号或姓名："));
    filters->addWidget(tkh, 1);
    filters->addWidget(btnSearch_3);
    label(filters, this, QStringLiteral("消费状态："));
    filters->addWidget(comZt);
    filters->addWidget(btnSearch3);
    auto *layout = pageLayout(this, filters);
    layout->addWidget(cxGrid31View, 1);
    layout->addLayout(GoodsGrids::buttonRow({btn_Prin3, btn_Export3, btn_Exit3}));

    // Shared by the button and by typing. It captures only `this`, by value, so the copies held by
    // the connections stay valid after the constructor returns.
    const auto pick = [this] { RzPanel_Hy->popup(tkh, tkh->text()); };
    connect(btnSearch_3, &QPushButton::clicked, this, pick);
    connect(tkh, &QLineEdit::textEdited, this, [this, pick] {
        m_member.clear();
        pick();
    });
    // setText() does not emit textEdited, so the code stored here survives; the box then shows the
    // name, whatever was typed to find it.
    connect(RzPanel_Hy, &SpxstjPicker::chosen, this, [this](const QString &sn, const QString &name) {
        m_member = sn;
        tkh->setText(name);
        btnSearch3Click();
    });
    connect(btnSearch3, &QPushButton::clicked, this, &SpxstjMemberPage::btnSearch3Click);
    connect(tkh, &QLineEdit::returnPressed, this, &SpxstjMemberPage::btnSearch3Click);
    connect(btn_Prin3, &QPushButton::clicked, this, &SpxstjMemberPage::btn_Prin3Click);
    connect(btn_Export3, &QPushButton::clicked, cxGrid31View, &QilanGrid::exportWithDialog);
}

// The day is captured by value because the reading happens at a later popup; the expiry is judged
// by the day given here, not by the day of the popup.
void SpxstjMemberPage::loadMembers(const QDate &today)
{
    RzPanel_Hy->setRows([today] { return FilterLists::currentMembers(today); });
}

// Leaves the picker's rows alone, unlike the supplier page; they come from loadMembers(). An empty
// box stands for all members, so there is no special text to restore.
void SpxstjMemberPage::enter()
{
    setThisMonth(tdate31, tdate32);
    comZt->setCurrentIndex(0);
    tkh->clear();
    m_member.clear();
    RzPanel_Hy->hide();
    btnSearch3Click();
}

MemberCriteria SpxstjMemberPage::criteria() const
{
    MemberCriteria c;
    c.from = tdate31->date();
    c.to = tdate32->date();
    c.member = m_member;
    // Index 0, 1 or 2 becomes the state of the same number: all, wholesale, retail.
    c.state = MemberCriteria::State(comZt->currentIndex());
    return c;
}

// Same rule as btnSearch2Click(), with just the empty box meaning "all": a picked code stays, and
// text without one takes the current row while the list is open. Hiding comes after that test.
void SpxstjMemberPage::btnSearch3Click()
{
    // A name typed but not picked searches for the first member it matches.
    if (tkh->text().trimmed().isEmpty())
        m_member.clear();
    else if (m_member.isEmpty() && !RzPanel_Hy->isHidden())
        m_member = RzPanel_Hy->currentSn();
    RzPanel_Hy->hide();
    GoodsGrids::open(window(), m_lines, [&] { GoodsStatistics::open(*m_lines, &GoodsStatistics::memberLines, criteria()); });
}

// Quantity and amount are both totalled under their columns and named in the notes passed to the
// footer.
void SpxstjMemberPage::btn_Prin3Click()
{
    SpxstjUi::printList(window(), cxGrid31View, QStringLiteral("会员消费情况表"), tdate31->date(), tdate32->date(),
                        {"sl", "zje"}, {}, {{QStringLiteral("数量合计："), "sl"}, {QStringLiteral("金额合计："), "zje"}});
}
