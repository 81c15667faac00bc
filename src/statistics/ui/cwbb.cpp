/*
 * Builds the financial statements window with four tabs: supplier balances with their documents,
 * an operating table with the entries behind a row, a balance sheet, and charts. Each search slot
 * reads its tab's pickers and runs its query inside runReported. The results go into a QueryModel
 * for document lists, into a QStandardItemModel for statement rows, or into m_chartRows for
 * charts. Two lists drive a second one: btnCxClick follows the supplier grid, and dispList indexes
 * m_rows, which has to match the operating table row for row. Entering any tab but the first
 * resets its inputs and searches at once, while FormActivate loads the first.
 */
#include "statistics/ui/cwbb.h"

#include "core/querymodel.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/chart.h"
#include "ui/datemenuui.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"
#include "ui/reported.h"
#include "statistics/ui/statwidgets.h"

#include <QAbstractAxis>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace FinancialStatements;
using StatWidgets::button;

namespace {

// The order here, the enum below and the tree's top-level items must agree, because showNode and
// btnSearch4Click compare an item's index with the enum. The texts also serve as chart titles, and
// drawMonthly picks its axis caption by looking for 利润 in the title, so rewording one can change
// that caption.
const char *const kNodes[] = {"收入类饼图", "支出类饼图", "按月的利润图", "按月的费用图"};
enum Node { IncomePie, ExpensePie, ProfitByMonth, ExpensesByMonth };

// Rows of the tables as a grid reads them: the row's code, caption and amounts.
const QStringList kRowFields{QStringLiteral("g_sn"), QStringLiteral("ts_note"), QStringLiteral("ts_dj"),
                             QStringLiteral("ts_zje")};

QString day(const QDateEdit *d)
{
    return d->date().toString(DisplayFormat::DayFormat);
}

QString printedAt()
{
    return QStringLiteral("打印时间：") + Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Turns a grid's view into a printable list and shows the preview. sums holds the positions of the
// columns to total, and an empty list switches the total row off. variables are name and value
// pairs handed to the report on top of the grid's own content.
void preview(QilanGrid *grid, const QString &title, const QString &line, const QList<int> &sums,
             const QList<std::pair<QString, QString>> &variables, QWidget *parent)
{
    PrintPreparation reading(parent, *grid->model());
    std::optional<GridPrint> g = GridPrint::fromView(*grid->view(), reading, title, line + QStringLiteral("　") + printedAt());
    // Without a GridPrint there is nothing to lay out, so the print ends here and no preview
    // opens.
    if (!g)
        return;
    g->sumColumns = sums;
    // The statements sum nothing: their rows hold their totals, and they
    // print no total row.
    g->totalRow = !sums.isEmpty();
    // The report has to be built while g still holds its data, since the last call moves both the
    // report and g away.
    Report r = ReportLayouts::gridList(*g);
    for (const auto &[name, value] : variables)
        r.setVariable(name, value);
    ReportLayouts::preview(std::move(r), std::move(*g), parent);
}

// Splits points into two lists that share an index: labels[i] belongs to values[i]. The amounts
// become doubles here, which is for drawing only; the grids take theirs from fill instead.
QilanChart::Series series(const QList<Point> &points)
{
    QilanChart::Series s;
    for (const Point &pt : points) {
        s.labels << pt.label;
        s.values << pt.value.toDouble();
    }
    return s;
}

} // namespace

// The three query models are children of the form, so they live as long as it does and are reused
// by every search. Each build function creates one page and stores the widgets that the slots use
// later, so all four must run before any slot does.
TF_Cwbb::TF_Cwbb(QWidget *parent)
    : QilanForm(parent)
    , m_summary(new QueryModel(this))
    , m_detail(new QueryModel(this))
    , m_statementDetail(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("财务报表管理"));
    resize(1000, 700);
    m_page = named(new QTabWidget(this), "cxPage");
    // The order of the addTab calls fixes the page numbers 0 to 3 that pageChanged, btnPrinClick
    // and keyPressEvent switch on. The pages are created without a parent, and addTab takes them
    // over.
    m_page->addTab(buildAccountsTab(), QStringLiteral("应收应付表"));
    m_page->addTab(buildStatementTab(), QStringLiteral("经营情况表"));
    m_page->addTab(buildBalanceTab(), QStringLiteral("资产负债表"));
    m_page->addTab(buildChartsTab(), QStringLiteral("财务图表"));

    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    auto *btnPrin = button(this, "btn_Prin", "打印");
    auto *btnExit = button(this, "btn_Exit", "退出");
    bar->addWidget(btnPrin);
    bar->addWidget(btnExit);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_page, 1);
    layout->addLayout(bar);
    connect(btnPrin, &QPushButton::clicked, this, &TF_Cwbb::btnPrinClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(m_page, &QTabWidget::currentChanged, this, &TF_Cwbb::pageChanged);
}

// Lays out suppliers above and the chosen supplier's documents below. The period pickers and the
// filter act on the lower grid only; the key acts on the upper one.
QWidget *TF_Cwbb::buildAccountsTab()
{
    auto *tab = named(new QWidget, "cxTab1");
    m_key = named(new QLineEdit(tab), "tkey");
    m_key->setPlaceholderText(QStringLiteral("供货商编码、名称或简码的开头"));
    m_key->setMinimumWidth(220);
    TypingFilter::install(m_key);
    auto *btnSearch1 = button(tab, "btnSearch1", "查询");
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("往来单位："), tab));
    top->addWidget(m_key);
    top->addWidget(btnSearch1);
    top->addStretch(1);

    m_grid11 = named(new QilanGrid(tab), "cxGrid11");
    m_grid11->view()->setObjectName(QStringLiteral("cxGrid11View"));
    // dwsn has no caption or width because it is there for code: btnCxClick reads it to find the
    // supplier's documents, while dwname is what the operator sees.
    m_grid11->setColumns({{"dwsn", {}, 0, {}, true},
                          {"dwname", QStringLiteral("往来单位"), 260},
                          {"dwlx", QStringLiteral("单位类型"), 100},
                          {"ysje", QStringLiteral("我方应收金额"), 140, DisplayFormat::MoneyPattern},
                          {"yfje", QStringLiteral("我方应付金额"), 140, DisplayFormat::MoneyPattern}});
    m_grid11->setStretchColumn(QStringLiteral("dwname"));
    m_grid11->setFooter({{"dwname", GridFooter::Text, QStringLiteral("合计：")},
                         {"ysje", GridFooter::Sum},
                         {"yfje", GridFooter::Sum}});

    // The callback is the supplier search rather than btnCxClick. It ends in btnCxClick, so both
    // grids are refreshed, the lower one with the new dates.
    const PeriodPickers period = buildPeriodPickers(tab, "tdate11", "tdate12", "btnMenu1", [this] { btnSearch1Click(); });
    m_from1 = period.from;
    m_to1 = period.to;
    m_party = named(new QLabel(tab), "ysyfmx");
    m_party->setMinimumWidth(120);
    m_filter = named(new QComboBox(tab), "comGl");
    m_filter->addItems(OpenFilterItems);
    auto *btnCx = button(tab, "btnCx", "查询");
    auto *btnDy = button(tab, "btnDy", "打印明细");
    auto *mid = new QHBoxLayout;
    mid->addWidget(new QLabel(QStringLiteral("应收应付明细："), tab));
    mid->addWidget(m_party);
    period.addTo(mid, tab);
    mid->addWidget(m_filter);
    mid->addWidget(btnCx);
    mid->addStretch(1);
    mid->addWidget(btnDy);

    m_grid12 = named(new QilanGrid(tab), "cxGrid12");
    m_grid12->view()->setObjectName(QStringLiteral("cxGrid12View"));
    m_grid12->setColumns({{"rq", QStringLiteral("日期"), 140},
                          {"djh", QStringLiteral("单据号"), 130},
                          {"zflx", QStringLiteral("内容摘要"), 90},
                          {"yfje", QStringLiteral("应付金额"), 110, DisplayFormat::MoneyPattern},
                          {"sfje", QStringLiteral("实付金额"), 110, DisplayFormat::MoneyPattern},
                          {"wfje", QStringLiteral("欠款金额"), 110, DisplayFormat::MoneyPattern, true},
                          {"a_name", QStringLiteral("操作员"), 70},
                          {"u_name", QStringLiteral("经办人"), 70},
                          {"dnote", QStringLiteral("备注"), 120}});
    m_grid12->view()->horizontalHeader()->setStretchLastSection(true);
    m_grid12->setFooter({{"rq", GridFooter::Text, QStringLiteral("记录数：")},
                         {"djh", GridFooter::Count},
                         {"yfje", GridFooter::Sum},
                         {"sfje", GridFooter::Sum},
                         {"wfje", GridFooter::Sum}});

    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(top);
    layout->addWidget(m_grid11, 2);
    layout->addLayout(mid);
    layout->addWidget(m_grid12, 3);

    connect(btnSearch1, &QPushButton::clicked, this, &TF_Cwbb::btnSearch1Click);
    connect(m_key, &QLineEdit::returnPressed, this, &TF_Cwbb::btnSearch1Click);
    connect(btnCx, &QPushButton::clicked, this, &TF_Cwbb::btnCxClick);
    connect(btnDy, &QPushButton::clicked, this, &TF_Cwbb::btnDyClick);
    connect(m_grid11->view(), &QTableView::clicked, this, &TF_Cwbb::btnCxClick);
    // Connected after addItems, which moves the current index from -1 to 0. Connected before it,
    // that change would run btnCxClick while m_grid12 is not yet assigned.
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            btnCxClick();
    });
    return tab;
}

QWidget *TF_Cwbb::buildStatementTab()
{
    auto *tab = named(new QWidget, "cxTab2");
    const PeriodPickers period = buildPeriodPickers(tab, "tdate21", "tdate22", "btnMenu2", [this] { btnSearch2Click(); });
    m_from2 = period.from;
    m_to2 = period.to;
    auto *btnSearch2 = button(tab, "btnSearch2", "查询(F2)");
    auto *top = new QHBoxLayout;
    period.addTo(top, tab);
    top->addWidget(btnSearch2);
    top->addStretch(1);

    m_statement = new QStandardItemModel(this);
    // The header labels are the field names that setColumns refers to below, in the same order in
    // which fill appends its cells.
    m_statement->setHorizontalHeaderLabels(kRowFields);
    m_grid21 = named(new QilanGrid(tab), "cxGrid21");
    m_grid21->view()->setObjectName(QStringLiteral("cxGrid21View"));
    m_grid21->setColumns({{"g_sn", {}, 0, {}, true},
                          {"ts_note", QStringLiteral("科目名称"), 150},
                          {"ts_dj", QStringLiteral("发生金额"), 110, DisplayFormat::MoneyPattern},
                          {"ts_zje", QStringLiteral("累计金额"), 110, DisplayFormat::MoneyPattern}});
    m_grid21->setStretchColumn(QStringLiteral("ts_note"));
    m_grid21->setSourceModel(m_statement);

    m_grid22 = named(new QilanGrid(tab), "cxGrid22");
    m_grid22->view()->setObjectName(QStringLiteral("cxGrid22View"));
    m_grid22->setColumns({{"rq", QStringLiteral("日期"), 140},
                          {"lx", QStringLiteral("说明"), 90},
                          {"je", QStringLiteral("金额"), 110, DisplayFormat::MoneyPattern},
                          {"u_name", QStringLiteral("经办人"), 70},
                          {"dnote", QStringLiteral("备注"), 100}});
    m_grid22->view()->horizontalHeader()->setStretchLastSection(true);
    m_grid22->setFooter({{"rq", GridFooter::Text, QStringLiteral("记录数：")},
                         {"lx", GridFooter::Count},
                         {"je", GridFooter::Sum}});

    auto *left = new QWidget(tab);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("经营情况表"), left));
    leftLayout->addWidget(m_grid21);
    auto *right = new QWidget(tab);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(new QLabel(QStringLiteral("经营情况明细表"), right));
    rightLayout->addWidget(m_grid22);
    auto *split = new QSplitter(tab);
    split->addWidget(left);
    split->addWidget(right);
    split->setSizes({420, 560});

    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(top);
    layout->addWidget(split, 1);

    connect(btnSearch2, &QPushButton::clicked, this, &TF_Cwbb::btnSearch2Click);
    // dispList looks the row up in m_rows, which follows the order of the source model, so it is
    // given the source row and not the position in the view.
    connect(m_grid21->view(), &QTableView::clicked, this, [this] { dispList(m_grid21->currentSourceRow()); });
    return tab;
}

QWidget *TF_Cwbb::buildBalanceTab()
{
    auto *tab = named(new QWidget, "cxTab3");
    m_day3 = dayPicker(tab, "tdate31");
    auto *btnSearch3 = button(tab, "btnSearch3", "查询(F2)");
    m_day = named(new QLabel(tab), "zcfzr");
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("截止日期："), tab));
    top->addWidget(m_day3);
    top->addWidget(btnSearch3);
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("资产负债日："), tab));
    top->addWidget(m_day);
    top->addStretch(1);

    // The balance sheet uses the same four fields as the operating table, so fill serves both. The
    // grid leaves out ts_dj and shows only the closing amount from ts_zje.
    m_balance = new QStandardItemModel(this);
    m_balance->setHorizontalHeaderLabels(kRowFields);
    m_grid2 = named(new QilanGrid(tab), "cxGrid2");
    m_grid2->view()->setObjectName(QStringLiteral("cxGrid2View"));
    m_grid2->setColumns({{"g_sn", {}, 0, {}, true},
                         {"ts_note", QStringLiteral("科目名称"), 300},
                         {"ts_zje", QStringLiteral("期末金额"), 160, DisplayFormat::MoneyPattern}});
    m_grid2->setStretchColumn(QStringLiteral("ts_note"));
    m_grid2->setSourceModel(m_balance);

    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(top);
    layout->addWidget(m_grid2, 1);
    connect(btnSearch3, &QPushButton::clicked, this, &TF_Cwbb::btnSearch3Click);
    return tab;
}

// The pie and the month panel share one place beside the tree. The panel starts hidden, and from
// then on showPie and drawMonthly show one and hide the other.
QWidget *TF_Cwbb::buildChartsTab()
{
    auto *tab = named(new QWidget, "cxTab4");
    m_tree = named(new QTreeWidget(tab), "xmTreeView");
    m_tree->setHeaderHidden(true);
    m_tree->setMaximumWidth(170);
    for (const char *n : kNodes)
        m_tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromUtf8(n)}));

    m_pie = named(new QilanChart(tab), "DBChart_Tjh");
    m_monthPanel = named(new QWidget(tab), "RzPanel_Tjt");
    const StatWidgets::MonthRange range = StatWidgets::monthRange(m_monthPanel);
    m_year1 = range.year1;
    m_month1 = range.month1;
    m_year2 = range.year2;
    m_month2 = range.month2;
    auto *btnSearch4 = button(m_monthPanel, "btnSearch4", "统计(F2)");
    m_bars = named(new QRadioButton(QStringLiteral("柱状图形"), m_monthPanel), "rZxt");
    m_line = named(new QRadioButton(QStringLiteral("曲线图形"), m_monthPanel), "rQxt");
    m_bars->setChecked(true);
    auto *months = new QHBoxLayout;
    range.addTo(months, m_monthPanel);
    months->addWidget(btnSearch4);
    months->addSpacing(12);
    months->addWidget(m_bars);
    months->addWidget(m_line);
    months->addStretch(1);
    m_monthly = named(new QilanChart(m_monthPanel), "DBChart1");
    auto *panelLayout = new QVBoxLayout(m_monthPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addLayout(months);
    panelLayout->addWidget(m_monthly, 1);
    m_monthPanel->hide();

    auto *charts = new QVBoxLayout;
    charts->addWidget(m_pie, 1);
    charts->addWidget(m_monthPanel, 1);
    auto *layout = new QHBoxLayout(tab);
    layout->addWidget(m_tree);
    layout->addLayout(charts, 1);

    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { showNode(node); });
    connect(btnSearch4, &QPushButton::clicked, this, &TF_Cwbb::btnSearch4Click);
    // Switching between the two buttons toggles both, one off and one on; testing on gives a
    // single redraw. The visibility test keeps a toggle from bringing the month panel up while the
    // pie is shown, because drawMonthly itself shows the panel.
    for (QRadioButton *r : {m_bars, m_line})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on && m_monthPanel->isVisibleTo(this))
                drawMonthly();
        });
    return tab;
}

// Puts the first page back to its starting state and loads it. The dates are set before the search
// because btnSearch1Click goes on to btnCxClick, which reads them. While m_loading is set, a
// change of the filter box starts no query of its own.
void TF_Cwbb::FormActivate()
{
    m_loading = true;
    m_key->clear();
    setThisMonth(m_from1, m_to1);
    {
        const QSignalBlocker quiet(m_page);
        m_page->setCurrentIndex(0);
    }
    btnSearch1Click();
    m_loading = false;
}

// Closes the three query models. The operating table and the balance sheet are plain item models
// filled by copy, so they have no query to close.
void TF_Cwbb::FormClose()
{
    for (QueryModel *m : {m_summary, m_detail, m_statementDetail})
        m->close();
}

// Reloads the suppliers that match the key, then the documents below, so that the lower grid does
// not go on showing a supplier from the former list. An empty result ends in the clearing branch
// of btnCxClick.
void TF_Cwbb::btnSearch1Click()
{
    runReported(this, [this] {
        openSupplierBalances(*m_summary, m_key->text());
        m_grid11->setSourceModel(m_summary);
    });
    btnCxClick();
}

void TF_Cwbb::btnCxClick()
{
    if (m_grid11->rowCount() == 0) {
        // No supplier, no documents: an old supplier's rows would read as someone's.
        m_party->clear();
        m_detail->close();
        m_grid12->setSourceModel(m_detail);
        return;
    }
    // The supplier is identified by dwsn, and the name goes only into the label. btnDyClick later
    // prints that label's text, so the heading names the supplier whose documents were last
    // requested.
    const QString sn = m_grid11->value(QStringLiteral("dwsn")).toString();
    m_party->setText(m_grid11->value(QStringLiteral("dwname")).toString());
    // The box's index is cast straight to OpenFilter, so OpenFilterItems must list its texts in
    // the order of that enum's values. With nothing selected the index is -1, and qMax turns it
    // into 0, the first filter.
    const auto filter = OpenFilter(qMax(0, m_filter->currentIndex()));
    runReported(this, [&] {
        openSupplierDetail(*m_detail, sn, Period::of(m_from1->date(), m_to1->date()), filter);
        m_grid12->setSourceModel(m_detail);
    });
}

// Replaces the model's rows with one row of four cells per entry, in the order of kRowFields. Only
// rows are removed, because clear() would also drop the header labels that hold the field names.
// appendRow takes ownership of the new items.
void TF_Cwbb::fill(QStandardItemModel *model, const QList<Row> &rows)
{
    model->removeRows(0, model->rowCount());
    for (const Row &r : rows) {
        QList<QStandardItem *> cells;
        for (const QVariant &v : {QVariant(r.code), QVariant(r.caption), r.period.toVariant(), r.total.toVariant()}) {
            auto *item = new QStandardItem;
            // The value is stored as a variant and not as text, so amounts reach the grid
            // unformatted and its MoneyPattern does the formatting.
            item->setData(v, Qt::DisplayRole);
            cells << item;
        }
        model->appendRow(cells);
    }
}

// m_rows and the table must change together, since dispList uses a table row as an index into
// m_rows. The assignment happens only after operatingStatement has returned, so an exception from
// it leaves both as they were.
void TF_Cwbb::btnSearch2Click()
{
    runReported(this, [this] {
        m_rows = operatingStatement(Period::of(m_from2->date(), m_to2->date()));
        fill(m_statement, m_rows);
    });
}

// Lists the entries behind one row of the operating table. The range check covers a negative row
// as well as a table that has not been filled yet.
void TF_Cwbb::dispList(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    runReported(this, [&] {
        // A false result means that no detail was opened for this row, and the right-hand grid
        // then keeps the source model it has.
        if (openStatementDetail(*m_statementDetail, m_rows.at(row), Period::of(m_from2->date(), m_to2->date())))
            m_grid22->setSourceModel(m_statementDetail);
    });
}

// The label takes the date of this search, so moving the picker alone changes neither label nor
// table. balanceSheet is evaluated before fill starts, which means that an exception from it
// leaves the old rows in place.
void TF_Cwbb::btnSearch3Click()
{
    m_day->setText(m_day3->date().toString(QStringLiteral("yyyy-MM-dd")));
    runReported(this, [this] { fill(m_balance, balanceSheet(m_day3->date())); });
}

// Reads the chosen pie's points, then swaps the month panel for the pie and redraws it.
// m_chartRows and m_chartTitle are shared with the monthly charts and always describe the chart
// drawn last.
void TF_Cwbb::showPie(bool income)
{
    runReported(this, [&] { m_chartRows = income ? incomePie() : expensePie(); });
    m_chartTitle = QString::fromUtf8(kNodes[income ? IncomePie : ExpensePie]);
    m_monthPanel->hide();
    m_pie->show();
    m_pie->clear();
    m_pie->setLegendVisible(true);
    m_pie->setTitle(m_chartTitle);
    const QilanChart::Series data = series(m_chartRows);
    // The legend beside the pie names each slice with its share, one a line,
    // so that many types stay readable; the slices carry their shares.
    m_pie->addPie(data.labels, data.values, QilanChart::PieLabels::Percent);
    // value(0) yields null when the chart has no series, and the cast then skips the loop.
    // percentage() is a fraction of 1: in a total of 10000, a slice of 150 gives 0.015 and loses
    // its label, while one of 200 gives 0.02 and keeps it.
    if (auto *pie = qobject_cast<QPieSeries *>(m_pie->chart()->series().value(0)))
        for (QPieSlice *slice : pie->slices())
            slice->setLabelVisible(slice->percentage() >= 0.02); // thin slices' marks would overlap
}

void TF_Cwbb::showNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const int n = m_tree->indexOfTopLevelItem(node);
    if (n == IncomePie || n == ExpensePie) {
        showPie(n == IncomePie);
        return;
    }
    // The four boxes are passed in the field order of MonthRange: first year and month, then last
    // year and month. Each click on a monthly node thus starts again from the current year,
    // whatever was entered before.
    StatWidgets::MonthRange{m_year1, m_month1, m_year2, m_month2}.setYear(Clock::today().year());
    {
        // Without the blockers, resetting to bars would fire the toggled handler and draw the
        // former node's points once before btnSearch4Click reads the new ones.
        const QSignalBlocker quiet(m_bars);
        const QSignalBlocker quiet2(m_line);
        m_bars->setChecked(true);
        m_line->setChecked(false);
    }
    btnSearch4Click();
}

void TF_Cwbb::btnSearch4Click()
{
    // No current item gives -1, which is the state right after the charts page is entered. That
    // value and the two pie nodes return below, so F2 does nothing unless a monthly node is
    // selected.
    const int n = m_tree->currentItem() ? m_tree->indexOfTopLevelItem(m_tree->currentItem()) : -1;
    if (n != ProfitByMonth && n != ExpensesByMonth)
        return;
    const QString from = BusinessAnalysis::monthKey(m_year1->value(), m_month1->value());
    const QString to = BusinessAnalysis::monthKey(m_year2->value(), m_month2->value());
    runReported(this, [&] { m_chartRows = n == ProfitByMonth ? monthlyProfit(from, to) : monthlyExpenses(from, to); });
    m_chartTitle = QString::fromUtf8(kNodes[n]);
    drawMonthly();
}

// Draws the points already in m_chartRows without a query, which is why the bar and line buttons
// can call it directly. btnSearch4Click has to set the rows and the title first.
void TF_Cwbb::drawMonthly()
{
    m_pie->hide();
    m_monthPanel->show();
    m_monthly->clear();
    m_monthly->setTitle(m_chartTitle);
    m_monthly->setAxisTitle(m_chartTitle.contains(QStringLiteral("利润")) ? QStringLiteral("利润(元)")
                                                                         : QStringLiteral("费用(元)"));
    const QilanChart::Series data = series(m_chartRows);
    if (m_bars->isChecked())
        m_monthly->addBars(data.labels, data.values, QilanChart::Figures::Money);
    else
        m_monthly->addLine(data.labels, data.values);
    m_monthly->setLegendVisible(false);
    // Twelve "yyyy-MM" labels fit side by side only a size smaller.
    for (QAbstractAxis *axis : m_monthly->chart()->axes(Qt::Horizontal)) {
        // The font can be changed only once addBars or addLine has run, as the loop works on the
        // axes the chart has by then. A 10 point label font becomes 8 points.
        QFont small = axis->labelsFont();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        axis->setLabelsFont(small);
    }
}

// An index outside the list yields a default Point instead of failing.
Point TF_Cwbb::chartPoint(int i) const
{
    return m_chartRows.value(i);
}

// Resets a page's dates to today or to this month so far and searches, on every visit, so dates
// entered earlier are not kept. Page 0 has no branch and keeps its rows. On 15 March the operating
// table opens with 1 to 15 March.
void TF_Cwbb::pageChanged(int index)
{
    const QDate today = Clock::today();
    if (index == 1) {
        m_from2->setDate(QDate(today.year(), today.month(), 1));
        m_to2->setDate(today);
        btnSearch2Click();
    } else if (index == 2) {
        m_day3->setDate(today);
        btnSearch3Click();
    } else if (index == 3) {
        // The income pie opens by itself with no tree node marked, so a selection left from an
        // earlier visit cannot make F2 run a monthly chart.
        m_tree->setCurrentItem(nullptr);
        showPie(true);
    }
}

void TF_Cwbb::btnPrinClick()
{
    switch (m_page->currentIndex()) {
    case 0:
        // Positions 2 and 3 are ysje and yfje when the captionless dwsn is not counted: dwname is
        // 0 and dwlx is 1. Inserting or moving a column in m_grid11 means changing these numbers
        // too.
        preview(m_grid11, QStringLiteral("应收应付汇总表"), QString(), {2, 3}, {}, this);
        break;
    case 1:
        preview(m_grid21, QStringLiteral("经营情况表"), day(m_from2) + QStringLiteral(" 至 ") + day(m_to2), {},
                {{QStringLiteral("date1"), day(m_from2)}, {QStringLiteral("date2"), day(m_to2)}}, this);
        break;
    case 2:
        preview(m_grid2, QStringLiteral("资产负债表"), QStringLiteral("截止日期：") + day(m_day3), {},
                {{QStringLiteral("date1"), day(m_day3)}}, this);
        break;
    default:
        // The charts have no printed form; a silent button read as broken.
        Msg::info(this, QStringLiteral("财务图表不能打印，请切换到应收应付表、经营情况表或资产负债表！"));
        break;
    }
}

// Prints the lower grid with supplier and period in the heading line and again as report
// variables. Positions 3 and 4 are yfje and sfje, counted from rq as 0, and must follow any change
// to the columns of m_grid12.
void TF_Cwbb::btnDyClick()
{
    preview(m_grid12, QStringLiteral("应收应付明细表"),
            QStringLiteral("往来单位：") + m_party->text() + QStringLiteral("　") + day(m_from1) + QStringLiteral(" 至 ")
                + day(m_to1),
            {3, 4},
            {{QStringLiteral("dwName"), m_party->text()},
             {QStringLiteral("date1"), day(m_from1)},
             {QStringLiteral("date2"), day(m_to1)}},
            this);
}

// F2 is consumed on every page, including the first, and does not reach QilanForm; other keys do.
// Modifiers are not looked at, so F2 with Shift or Ctrl searches as well.
void TF_Cwbb::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        // The page's own search; on the supplier page F2 starts nothing.
        switch (m_page->currentIndex()) {
        case 1:
            btnSearch2Click();
            break;
        case 2:
            btnSearch3Click();
            break;
        case 3:
            btnSearch4Click();
            break;
        default:
            break;
        }
        return;
    }
    QilanForm::keyPressEvent(event);
}
