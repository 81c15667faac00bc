/*
 * Fills three sub-tabs: consumption grouped by customer type, the same grouped by region, and
 * customers without business for a number of days. Both groupings share one set of methods that
 * take a GroupView, so each handler works on the widgets and models of the view it was bound to. A
 * search loads the group rows first; the customers of the current group or the chart follow from
 * them. The third sub-tab pairs its customer list with the history lines of the current customer.
 * The constructor starts no search, so prepare() has to run when the page is entered.
 */
#include "accounts/ui/wlzwkh_analysis.h"

#include "accounts/ui/emptylist.h"
#include "core/querymodel.h"
#include "documents/ui/documentquerypanel.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/chart.h"
#include "ui/combofill.h"
#include "ui/grid.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/reported.h"
#include "ui/reportlayouts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using CustomerConsumption::Grouping;

namespace {

// The value combo's entries and the column each draws.
const QStringList kValueCaptions{QStringLiteral("按销售金额显示"), QStringLiteral("按销售数量显示"),
                                 QStringLiteral("按销售利润显示")};
// Position ties three things together: the captions above, these fields, and the test for index 1
// in drawChart() that switches to count figures. Reordering one means reordering all.
const char *const kValueFields[] = {"xsje", "xssl", "xslr"};

QPushButton *button(QWidget *parent, const QByteArray &name, const QString &caption)
{
    auto *b = named(new QPushButton(caption, parent), name.constData());
    b->setAutoDefault(false);
    return b;
}

QilanGrid *grid(QWidget *parent, const QByteArray &name)
{
    auto *g = named(new QilanGrid(parent), name.constData());
    g->view()->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QList<GridColumn> sumColumns(const char *field, const QString &caption, int width)
{
    return {{QLatin1String(field), caption, width}, {"xssl", "消费数量", 90}, {"xsje", "消费金额", 110, DisplayFormat::MoneyPattern},
            {"xslr", "利润", 100, DisplayFormat::MoneyPattern}};
}

// Counts the rows under the first column and sums the three figures. The list of lost customers
// uses it as well as both groupings, so xssl, xsje and xslr must exist in all of them.
QList<GridFooter> sumFooter(const char *field, const QString &text)
{
    return {{QLatin1String(field), GridFooter::Count, text}, {"xssl", GridFooter::Sum}, {"xsje", GridFooter::Sum},
            {"xslr", GridFooter::Sum}};
}

QDate monthStart(const QDate &d)
{
    // For 17 March this gives 1 March, the start of the period that resetGroupView() sets.
    return QDate(d.year(), d.month(), 1);
}

} // namespace

CustomerAnalysisPage::CustomerAnalysisPage(QWidget *parent)
    : QWidget(parent), m_lost(new QueryModel(this)), m_lostLines(new QueryModel(this))
{
    setObjectName(QStringLiteral("cxTab6"));
    // The grouping has no default value and buildGroupTab() reads it to pick names and captions,
    // so it must be set before the tabs are built.
    byType.grouping = Grouping::Type;
    byRegion.grouping = Grouping::Region;
    cxPage6 = named(new QTabWidget(this), "cxPage6");
    cxTab61 = buildGroupTab(byType, 1);
    cxTab62 = buildGroupTab(byRegion, 2);
    cxTab63 = buildLostTab();
    // The tabs go in in the order of the SubTab values, because subTab() and setSubTab() cast
    // between the tab index and the enum. A tab inserted in between needs a matching enum value.
    cxPage6->addTab(cxTab61, QStringLiteral("按客户类型统计"));
    cxPage6->addTab(cxTab62, QStringLiteral("按所属地区统计"));
    cxPage6->addTab(cxTab63, QStringLiteral("客户流失分析"));

    btn_Prin6 = button(this, "btn_Prin6", QStringLiteral("打印"));
    btn_Export6 = button(this, "btn_Export6", QStringLiteral("导出"));
    btnExit = button(this, "btn_Exit6", QStringLiteral("退出"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {btn_Prin6, btn_Export6, btnExit})
        buttons->addWidget(b);
    auto *v = new QVBoxLayout(this);
    v->addWidget(cxPage6, 1);
    v->addLayout(buttons);

    connect(cxPage6, &QTabWidget::currentChanged, this, &CustomerAnalysisPage::subTabChanged);
    connect(btn_Prin6, &QPushButton::clicked, this, &CustomerAnalysisPage::btn_Prin6Click);
    connect(btn_Export6, &QPushButton::clicked, this, &CustomerAnalysisPage::btn_Export6Click);
}

// Builds one grouping sub-tab and stores its widgets in v. The handlers keep a reference to v, so
// it has to live as long as the page; byType and byRegion do, being its members.
QWidget *CustomerAnalysisPage::buildGroupTab(GroupView &v, int n)
{
    const bool type = v.grouping == Grouping::Type;
    const QByteArray num = QByteArray::number(60 + n);
    auto *page = named(new QWidget, ("cxTab" + num).constData());
    v.group = named(new QComboBox(page), type ? "comKhtype61" : "comZone");
    v.group->setMinimumWidth(120);
    v.period = buildPeriodPickers(page, ("tdate" + num + "1").constData(), ("tdate" + num + "2").constData(),
                                  ("btnMenu" + num).constData(), [this, &v] { search(v); });
    v.search = button(page, "btnSearch" + num, QStringLiteral("统计"));
    v.table = named(new QRadioButton(QStringLiteral("表格显示"), page), type ? "rBg" : "rBg2");
    v.chart = named(new QRadioButton(QStringLiteral("图形显示"), page), type ? "rTx" : "rTx2");
    v.table->setChecked(true);
    v.value = named(new QComboBox(page), ("comNr" + num).constData());
    v.value->addItems(kValueCaptions);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(type ? QStringLiteral("客户类型：") : QStringLiteral("所属地区："), page));
    row->addWidget(v.group);
    row->addSpacing(6);
    v.period.addTo(row, page);
    row->addWidget(v.search);
    row->addSpacing(12);
    row->addWidget(v.table);
    row->addWidget(v.chart);
    row->addWidget(v.value);
    row->addStretch(1);

    // The grids are numbered in pairs: n = 1 gives cxGrid61 and cxGrid62, n = 2 gives cxGrid63 and
    // cxGrid64.
    const QByteArray groupsName = "cxGrid" + QByteArray::number(59 + 2 * n);
    const QByteArray customersName = "cxGrid" + QByteArray::number(60 + 2 * n);
    v.groups = grid(page, groupsName);
    // Both groupings deliver the name of the group in the field khtype, regions too;
    // showCustomers() and drawChart() read it under that name for either one.
    v.groups->setColumns(sumColumns("khtype", type ? QStringLiteral("客户类型") : QStringLiteral("客户所属地区"), 140));
    v.groups->setFooter(sumFooter("khtype", QStringLiteral("数量：")));
    v.groupRows = new QueryModel(this);
    v.groups->setSourceModel(v.groupRows);
    v.groups->addMenuAction(QStringLiteral("导出为Excel(&E)"), [this] { btn_Export6Click(); });
    v.customers = grid(page, customersName);
    v.customers->setColumns(sumColumns("kh_name", QStringLiteral("客户名称"), 160) << GridColumn{"kh_sn", {}, 0, {}, true});
    v.customers->setFooter(sumFooter("kh_name", type ? QStringLiteral("客户数量：") : QStringLiteral("数量：")));
    v.customerRows = new QueryModel(this);
    v.customers->setSourceModel(v.customerRows);
    v.caption = named(new QLabel(page), type ? "lkhxx" : "lKhZone");
    v.caption->setStyleSheet(QStringLiteral("color: #1f4e9a;"));

    // The caption of the customers stands in a row of its own over both
    // lists, so the two start level and their header rows line up.
    auto *tablePanel = named(new QWidget, ("RzPanel" + num).constData());
    auto *tv = new QGridLayout(tablePanel);
    tv->setContentsMargins(0, 0, 0, 0);
    tv->addWidget(v.caption, 0, 1);
    tv->addWidget(v.groups, 1, 0);
    tv->addWidget(v.customers, 1, 1);
    tv->setColumnStretch(0, 1);
    tv->setColumnStretch(1, 1);
    tv->setRowStretch(1, 1);
    v.drawing = named(new QilanChart, ("DBChart" + num).constData());
    v.drawing->setTitle(type ? QStringLiteral("按客户类型统计") : QStringLiteral("按所属地区统计"));
    v.panels = new QStackedWidget(page);
    v.panels->addWidget(tablePanel);
    v.panels->addWidget(v.drawing);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addWidget(v.panels, 1);

    connect(v.search, &QPushButton::clicked, this, [this, &v] { search(v); });
    connect(v.groups, &QilanGrid::currentRowChanged, this, [this, &v] { showCustomers(v); });
    // Either button runs the search for what it shows.
    for (QRadioButton *r : {v.table, v.chart})
        connect(r, &QRadioButton::toggled, this, [this, &v, r](bool on) {
            // One switch makes both buttons emit toggled, the one going off and the one going on.
            // Only the latter acts, so a switch costs one search.
            if (!on)
                return;
            v.panels->setCurrentIndex(r == v.chart ? 1 : 0);
            search(v);
        });
    // Changing the figure redraws from the group rows already loaded and runs no query.
    connect(v.value, &QComboBox::currentIndexChanged, this, [this, &v] { drawChart(v); });
    return page;
}

QWidget *CustomerAnalysisPage::buildLostTab()
{
    auto *page = named(new QWidget, "cxTab63");
    tlsts = named(new QSpinBox(page), "tlsts");
    tlsts->setRange(0, 9999);
    tlsts->setValue(60);
    tlsts->setButtonSymbols(QAbstractSpinBox::NoButtons);
    tlsts->setMinimumWidth(60);
    tlsts->installEventFilter(this);
    auto *search = button(page, "btnSearch63", QStringLiteral("统计"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("最近"), page));
    row->addWidget(tlsts);
    row->addWidget(new QLabel(QStringLiteral("天没有发生业务往来的客户"), page));
    row->addWidget(search);
    row->addStretch(1);

    lostGrid = grid(page, "cxGrid65");
    // kh_sn has neither caption nor width: it is there for setKhList(), which reads it from the
    // current row to open that customer's lines. Without it the lower list would have no key.
    lostGrid->setColumns({{"kh_name", "客户名称", 150}, {"kh_lxr", "联系人", 80}, {"kh_tele", "联系电话", 110},
                          {"kt_name", "客户类型", 90}, {"z_name", "所属地区", 90}, {"xssl", "历史消费总数量", 110},
                          {"xsje", "历史消费总金额", 120, DisplayFormat::MoneyPattern}, {"xslr", "历史销售利润总金额", 130, DisplayFormat::MoneyPattern},
                          {"kh_sn", {}, 0, {}, true}});
    lostGrid->setFooter(sumFooter("kh_name", QStringLiteral("数量：")));
    lostGrid->setSourceModel(m_lost);
    lostGrid->addMenuAction(QStringLiteral("导出为Excel(&E)"), [this] { btn_Export6Click(); });
    lostLines = grid(page, "cxGrid66");
    lostLines->setColumns({{"gl_djh", "单据号", 120}, {"gl_kdrq", "开单日期", 90, DisplayFormat::DayFormat}, {"g_sn", "商品编号", 90},
                           {"g_name", "商品名称", 140}, {"dw_name", "单位", 50}, {"gg_name", "规格型号", 90},
                           {"color_name", "颜色", 60}, {"gl_dj", "单价", 80, DisplayFormat::MoneyPattern}, {"gl_sl", "数量", 70},
                           {"gl_zje", "总金额", 100, DisplayFormat::MoneyPattern}});
    lostLines->setFooter({{"gl_djh", GridFooter::Text, "单据合计："}, {"gl_kdrq", GridFooter::Count},
                          {"gl_sl", GridFooter::Sum}, {"gl_zje", GridFooter::Sum}});
    lostLines->setSourceModel(m_lostLines);
    lMsg = named(new QLabel(QStringLiteral("客户：历史消费清单"), page), "lMsg");
    lMsg->setStyleSheet(QStringLiteral("color: #1f4e9a;"));
    auto *lower = new QWidget(page);
    auto *lv = new QVBoxLayout(lower);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(lMsg);
    lv->addWidget(lostLines, 1);
    auto *split = new QSplitter(Qt::Vertical, page);
    split->addWidget(lostGrid);
    split->addWidget(lower);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addWidget(split, 1);

    connect(search, &QPushButton::clicked, this, &CustomerAnalysisPage::btnSearch63Click);
    connect(lostGrid, &QilanGrid::currentRowChanged, this, &CustomerAnalysisPage::setKhList);
    return page;
}

bool CustomerAnalysisPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tlsts && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Commits the typed text first, so that value() in btnSearch63Click() returns the
            // number just entered.
            tlsts->interpretText();
            btnSearch63Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

CustomerAnalysisPage::SubTab CustomerAnalysisPage::subTab() const
{
    return SubTab(cxPage6->currentIndex());
}

void CustomerAnalysisPage::setSubTab(SubTab t)
{
    cxPage6->setCurrentIndex(int(t));
}

// Refills the group box and selects its first entry, the one search() treats as no condition. If
// the list cannot be read, that entry is added by hand with the key -1, so the box still offers an
// unrestricted search.
void CustomerAnalysisPage::fillGroupList(GroupView &v)
{
    const ComboSource source = CustomerConsumption::groupChoices(v.grouping);
    const QSignalBlocker quiet(v.group);
    QString error;
    if (!fillCombo(v.group, source, &error))
        v.group->addItem(source.extraItem, QStringLiteral("-1"));
    v.group->setCurrentIndex(0);
}

// Each entry to a grouping starts from this month, the whole list and the table.
static void resetGroupView(CustomerAnalysisPage::GroupView &v)
{
    const QDate today = Clock::today();
    v.period.from->setDate(monthStart(today));
    v.period.to->setDate(today);
    // The toggled handler would start a search of its own, and the callers search afterwards
    // themselves. With both buttons silenced the handler does not switch the stack either, so the
    // index is set by hand.
    const QSignalBlocker quiet(v.table);
    const QSignalBlocker quietChart(v.chart);
    v.table->setChecked(true);
    v.panels->setCurrentIndex(0);
}

// The order matters: the view is reset, the tab is switched with its signal blocked, and the one
// search at the end reads the pickers and the group box in their final state. The other two
// sub-tabs are not touched; they load when they are opened.
void CustomerAnalysisPage::prepare()
{
    fillGroupList(byType);
    resetGroupView(byType);
    {
        const QSignalBlocker quiet(cxPage6);
        setSubTab(ByType);
    }
    search(byType);
}

// The region and lost-customer tabs start afresh on each visit, and the days go back to 60. The
// type tab has no branch, so returning to it runs nothing and shows the lists it last loaded.
void CustomerAnalysisPage::subTabChanged(int index)
{
    if (index == ByRegion) {
        fillGroupList(byRegion);
        resetGroupView(byRegion);
        search(byRegion);
    } else if (index == Lost) {
        tlsts->setValue(60);
        btnSearch63Click();
    }
}

void CustomerAnalysisPage::search(GroupView &v)
{
    // The first entry ("所有类型" / "所有地区") means no condition.
    const QString group = v.group->currentIndex() > 0 ? v.group->currentText() : QString();
    const CustomerConsumption::Filter f{v.grouping, v.period.from->date(), v.period.to->date(), group};
    // The table is read in both views: the chart draws it and the print
    // prints it, so neither can show an older period than the pickers.
    if (!runReported(this, [&] { CustomerConsumption::openGroups(*v.groupRows, f); }))
        return;
    // The chart branch does not ask for the customers. Going back to the table runs this search
    // again through the toggled handler, and they are read then.
    if (v.chart->isChecked())
        drawChart(v);
    else
        showCustomers(v);
}

// The text in khtype serves twice, as part of the heading and as the group passed to the query. An
// empty group list clears the heading and closes the customer rows, so none remain from an earlier
// group.
void CustomerAnalysisPage::showCustomers(GroupView &v)
{
    if (v.groups->rowCount() == 0) {
        v.caption->clear();
        v.customerRows->close();
        return;
    }
    const QString caption = v.groups->value(QStringLiteral("khtype")).toString();
    v.caption->setText(QLatin1Char('[') + caption
                       + (v.grouping == Grouping::Type ? QStringLiteral("]类型客户的详细消费")
                                                       : QStringLiteral("]地区客户的详细消费")));
    const QDate from = v.period.from->date(), to = v.period.to->date();
    runReported(this, [&] { CustomerConsumption::openGroupCustomers(*v.customerRows, v.grouping, caption, from, to); });
}

void CustomerAnalysisPage::drawChart(GroupView &v)
{
    // An index of -1, which a combo box without a selection gives, is bound to 0. Index 1 draws
    // xssl with count figures, index 2 draws xslr with money figures.
    const int i = qBound(0, v.value->currentIndex(), 2);
    v.drawing->clear();
    v.drawing->setAxisTitle(v.value->currentText());
    const auto data = QilanChart::columns(*v.groupRows,
                                          QStringLiteral("khtype"), QLatin1String(kValueFields[i]));
    v.drawing->addBars(data.labels, data.values, i == 1 ? QilanChart::Figures::Count : QilanChart::Figures::Money);
}

void CustomerAnalysisPage::btnSearch63Click()
{
    // The number is stored before the query, because the lines and the printed note go by the
    // stored one. If 90 is then typed over 60 without a search, both still speak of 60 days, like
    // the list on screen.
    m_lostDays = tlsts->value();
    if (runReported(this, [this] { CustomerConsumption::openLost(*m_lost, m_lostDays, Clock::today()); }))
        setKhList();
}

// Runs after a search and when the current customer changes. The name only goes into the heading;
// the lines are opened by kh_sn, with the day count of the last search, so that both lists use the
// same limit.
void CustomerAnalysisPage::setKhList()
{
    if (lostGrid->rowCount() == 0) {
        lMsg->setText(QStringLiteral("客户：历史消费清单"));
        m_lostLines->close();
        return;
    }
    lMsg->setText(QStringLiteral("客户：") + lostGrid->value(QStringLiteral("kh_name")).toString()
                  + QStringLiteral(" 历史消费清单"));
    const QString sn = lostGrid->value(QStringLiteral("kh_sn")).toString();
    runReported(this, [&] { CustomerConsumption::openLostLines(*m_lostLines, sn, m_lostDays, Clock::today()); });
}

void CustomerAnalysisPage::closeLists()
{
    for (QueryModel *m : {byType.groupRows, byType.customerRows, byRegion.groupRows, byRegion.customerRows, m_lost,
                          m_lostLines})
        m->close();
}

// Prints the upper list of the active sub-tab, even while its chart is shown. When listOf()
// returns no list the method ends there and no preview opens.
void CustomerAnalysisPage::btn_Prin6Click()
{
    const bool lost = subTab() == Lost;
    QilanGrid *grid = lost ? lostGrid : (subTab() == ByType ? byType : byRegion).groups;
    if (!listHasRows(grid, this))
        return;
    PrintPreparation reading(this, *grid->model());
    Report report;
    std::optional<GridPrint> list;
    if (lost) {
        const QString note = QStringLiteral("最近") + QString::number(m_lostDays)
            + QStringLiteral("天没有发生业务往来的客户信息清单");
        list = DocumentQueryPanel::listOf(
            reading, lostGrid, QStringLiteral("客户流失分析"), note,
            {{"kh_name", "客户名称"}, {"kh_lxr", "联系人"}, {"kh_tele", "联系电话"}, {"kt_name", "客户类型"},
             {"z_name", "所属地区"}, {"xssl", "历史消费总数量"}, {"xsje", "历史消费总额"}, {"xslr", "历史利润总金额"}},
            {"xssl", "xsje", "xslr"});
        if (!list)
            return;
        list->numberRows();
        report = ReportLayouts::gridList(*list);
        report.setVariable(QStringLiteral("note"), note);
    } else {
        GroupView &v = subTab() == ByType ? byType : byRegion;
        const QString from = v.period.from->date().toString(DisplayFormat::DayFormat);
        const QString to = v.period.to->date().toString(DisplayFormat::DayFormat);
        list = DocumentQueryPanel::listOf(
            reading, v.groups, QStringLiteral("按客户类型/地区统计"), QStringLiteral("统计日期：") + from + QStringLiteral(" 至 ") + to,
            {{"khtype", "客户类型/地区"}, {"xssl", "消费数量"}, {"xsje", "消费金额"}, {"xslr", "消费利润"}},
            {"xssl", "xsje", "xslr"});
        if (!list)
            return;
        report = ReportLayouts::gridList(*list);
        report.setVariable(QStringLiteral("date1"), from);
        report.setVariable(QStringLiteral("date2"), to);
    }
    // Both objects are moved away here, so the report had to be built from the list before this
    // call and neither may be used after it.
    ReportLayouts::preview(std::move(report), std::move(*list), this);
}

// Exports the upper list of the active sub-tab; the customers of a group and the history lines are
// not part of it. While a chart is shown, the group list behind it is exported.
void CustomerAnalysisPage::btn_Export6Click()
{
    QilanGrid *g = subTab() == ByType ? byType.groups : subTab() == ByRegion ? byRegion.groups : lostGrid;
    if (listHasRows(g, this))
        g->exportWithDialog();
}
