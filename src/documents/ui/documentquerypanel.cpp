/*
 * Lets the operator search saved documents in three views, with the reads supplied by a subclass.
 * The search button, the date menu and a change of view end in runQuery, which fills the view's
 * main grid through openView; in the documents and summary views the current row then decides what
 * the lower grid reads. The radio buttons are the one record of the chosen view, and querying,
 * printing and exporting ask them through view(). Reads go through guarded, which turns a DbError
 * into a warning. For printing, listOf copies a grid's rows into a GridPrint and previewList
 * passes it on with its report.
 */
#include "documents/ui/documentquerypanel.h"
#include "documents/choices.h"

#include "core/datemenu.h"
#include "core/dberror.h"
#include "core/querymodel.h"
#include "ui/datemenuui.h"
#include "ui/inputfilter.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

QRadioButton *radio(QWidget *parent, const QString &name, const QString &caption)
{
    auto *r = named(new QRadioButton(parent), name);
    r->setText(caption);
    return r;
}

// A caption, a label naming the current row above, and the grid.
QWidget *titled(const QString &caption, QLabel *label, QilanGrid *g)
{
    // Has no parent yet: the splitter it is added to takes it over, and with it the label and the
    // grid, which the layout makes its children.
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    if (!caption.isEmpty())
        v->addWidget(new QLabel(caption, w));
    v->addWidget(label);
    v->addWidget(g, 1);
    return w;
}

}

DocumentQueryPanel::DocumentQueryPanel(const Setup &setup, QWidget *parent)
    : QWidget(parent)
    , m_lists(setup.lists)
    , m_printed(setup.printedCaption)
    , m_numberField(setup.numberField)
    , m_partyField(setup.partyField)
{
    // The filter row and the panels are built first because the connections and resetRange below
    // use their widgets.
    QHBoxLayout *top = buildFilterRow(setup);

    buildPanels(setup);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(top);
    for (QWidget *p : {RzPanel_Djb, RzPanel_Hzb, RzPanel_Mxb})
        v->addWidget(p, 1);

    // runQuery is virtual, so the connection reaches a subclass's override as well.
    connect(btnSearch2, &QPushButton::clicked, this, &DocumentQueryPanel::runQuery);
    if (setup.runOnEnter)
        connect(tchkKey, &QLineEdit::returnPressed, this, &DocumentQueryPanel::runQuery);
    connect(docGrid, &QilanGrid::currentRowChanged, this, &DocumentQueryPanel::refreshLines);
    connect(summaryGrid, &QilanGrid::currentRowChanged, this, &DocumentQueryPanel::refreshGoodsMoves);
    connect(docGrid, &QilanGrid::rowDoubleClicked, this, &DocumentQueryPanel::previewRequested);
    connect(detailGrid, &QilanGrid::rowDoubleClicked, this, &DocumentQueryPanel::previewRequested);
    if (setup.previewSummary)
        connect(summaryGrid, &QilanGrid::rowDoubleClicked, this, &DocumentQueryPanel::previewRequested);
    // Sets dates and view without reading. A query must not start here: the reads are pure virtual
    // and the subclass is not constructed yet, so the first one has to come from a later runQuery
    // or setView.
    resetRange();
}

// The returned layout has no parent until the constructor adds it to the panel's own layout.
QHBoxLayout *DocumentQueryPanel::buildFilterRow(const Setup &setup)
{
    tchkKey = named(new QLineEdit(this), QStringLiteral("tchkKey"));
    tchkKey->setMaxLength(32);
    TypingFilter::install(tchkKey);
    tchkKey->setToolTip(QStringLiteral("回车键开始查询"));
    tdate1 = dayPicker(this, "tdate1");
    tdate2 = dayPicker(this, "tdate2");
    btnMenu = named(new QPushButton(this), QStringLiteral("btnMenu"));
    btnMenu->setText(QStringLiteral("▼"));
    btnSearch2 = named(new QPushButton(this), QStringLiteral("btnSearch2"));
    btnSearch2->setText(QStringLiteral("查询(F2)"));
    // Inside a dialog, Enter in the key box could otherwise also click one of these buttons, even
    // where runOnEnter is off.
    for (QPushButton *b : {btnMenu, btnSearch2})
        b->setAutoDefault(false);
    btnMenu->setFixedWidth(36);
    // Both dates are set before the one query. The date boxes have no connection of their own
    // here, so changing a date by hand reads nothing until a search is started.
    btnMenu->setMenu(buildDateMenu(btnMenu, [this](const QDate &from, const QDate &to) {
        tdate1->setDate(from);
        tdate2->setDate(to);
        runQuery();
    }));
    rbDjb = radio(this, QStringLiteral("rbDjb"), QStringLiteral("单据表"));
    rbHzb = radio(this, QStringLiteral("rbHzb"), QStringLiteral("汇总表"));
    rbMxb = radio(this, QStringLiteral("rbMxb"), QStringLiteral("明细表"));
    auto *group = new QButtonGroup(this);
    // The button ids are the View values themselves, which is what lets the handler below cast an
    // id straight back to a View.
    group->addButton(rbDjb, Documents);
    group->addButton(rbHzb, Summary);
    group->addButton(rbMxb, Detail);
    rbDjb->setChecked(true);
    // idClicked fires on the operator's click and not on setChecked, so setView and resetRange can
    // set the buttons without starting another query.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { setView(View(id)); });

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(setup.keyCaption, this));
    // The filter row keeps its boxes at their size and leaves the rest free.
    tchkKey->setMinimumWidth(160);
    tchkKey->setMaximumWidth(260);
    top->addWidget(tchkKey, 1);
    top->addWidget(new QLabel(setup.dateCaption, this));
    top->addWidget(tdate1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(tdate2);
    for (QWidget *w : QList<QWidget *>{btnMenu, btnSearch2, rbDjb, rbHzb, rbMxb})
        top->addWidget(w);
    top->addStretch();
    return top;
}

void DocumentQueryPanel::buildPanels(const Setup &setup)
{
    docGrid = named(new QilanGrid(this), QStringLiteral("cxGrid2"));
    lineGrid = named(new QilanGrid(this), QStringLiteral("cxGrid3"));
    summaryGrid = named(new QilanGrid(this), QStringLiteral("cxGrid4"));
    goodsMoveGrid = named(new QilanGrid(this), QStringLiteral("cxGrid1"));
    detailGrid = named(new QilanGrid(this), QStringLiteral("cxGrid5"));
    // The last column takes the free width: every grid fills its width.
    for (QilanGrid *g : {docGrid, lineGrid, summaryGrid, goodsMoveGrid, detailGrid}) {
        g->view()->horizontalHeader()->setStretchLastSection(true);
        // Each grid gets a QueryModel of its own. model() casts to that type without a check, so a
        // grid given another source model would break it.
        g->setSourceModel(new QueryModel(this));
    }
    setGrids(setup.grids);
    docLabel = named(new QLabel(this), setup.docLabelName);
    goodsLabel = named(new QLabel(this), setup.goodsLabelName);

    // The upper and lower parts share a splitter the operator can drag; a null lower leaves the
    // upper alone, as in the detail view. The splitter becomes the parent of what is added to it.
    auto panel = [this](const QString &name, QWidget *upper, QWidget *lower) {
        auto *p = named(new QWidget(this), name);
        auto *v = new QVBoxLayout(p);
        v->setContentsMargins(0, 0, 0, 0);
        auto *split = new QSplitter(Qt::Vertical, p);
        split->addWidget(upper);
        if (lower)
            split->addWidget(lower);
        v->addWidget(split);
        return p;
    };
    RzPanel_Djb = panel(QStringLiteral("RzPanel_Djb"), docGrid, titled(setup.linesCaption, docLabel, lineGrid));
    RzPanel_Hzb = panel(QStringLiteral("RzPanel_Hzb"), summaryGrid, titled(setup.movesCaption, goodsLabel, goodsMoveGrid));
    RzPanel_Mxb = panel(QStringLiteral("RzPanel_Mxb"), detailGrid, nullptr);
}

// Documents is the fallback when neither of the other two buttons is checked.
DocumentQueryPanel::View DocumentQueryPanel::view() const
{
    return rbHzb->isChecked() ? Summary : rbMxb->isChecked() ? Detail : Documents;
}

// The button has to be checked before runQuery is called, because runQuery takes the view from the
// buttons and not from v.
void DocumentQueryPanel::setView(View v)
{
    (v == Summary ? rbHzb : v == Detail ? rbMxb : rbDjb)->setChecked(true);
    RzPanel_Djb->setVisible(v == Documents);
    RzPanel_Hzb->setVisible(v == Summary);
    RzPanel_Mxb->setVisible(v == Detail);
    runQuery();
}

// The panels are switched by hand because setView would run a query. Rows read earlier stay in the
// grids until the next read or closeQueries.
void DocumentQueryPanel::resetRange()
{
    const auto range = DateMenu::range(DateMenu::Item::LastMonth, Clock::today());
    tdate1->setDate(range.first);
    tdate2->setDate(range.second);
    rbDjb->setChecked(true);
    RzPanel_Djb->show();
    RzPanel_Hzb->hide();
    RzPanel_Mxb->hide();
}

void DocumentQueryPanel::setGrids(const Grids &grids)
{
    // The pointers into grids are used within this call only, so the caller may pass a temporary.
    // Pairing grid and setup here keeps the five assignments in one place.
    const QList<std::pair<QilanGrid *, const GridSetup *>> each{{docGrid, &grids.documents},
                                                               {lineGrid, &grids.lines},
                                                               {summaryGrid, &grids.summary},
                                                               {goodsMoveGrid, &grids.goodsMoves},
                                                               {detailGrid, &grids.detail}};
    for (const auto &[grid, shown] : each) {
        grid->setColumns(shown->columns);
        grid->setFooter(shown->footer);
    }
}

QueryModel *DocumentQueryPanel::model(const QilanGrid *g) const
{
    return static_cast<QueryModel *>(g->model()->sourceModel());
}

// The first row is made current and the lower grid is then refreshed explicitly, so it follows the
// new list without relying on currentRowChanged. The result of guarded is not used: after a failed
// read the lower grid is still refreshed from whatever the upper one holds.
void DocumentQueryPanel::runQuery()
{
    const View v = view();
    QilanGrid *shown = v == Documents ? docGrid : v == Summary ? summaryGrid : detailGrid;
    guarded([&] { openView(v, *model(shown)); });
    if (v == Documents) {
        docGrid->setCurrentRow(0);
        refreshLines();
    } else if (v == Summary) {
        summaryGrid->setCurrentRow(0);
        refreshGoodsMoves();
    }
}

// Runs on every change of the current document. With an empty list the label is cleared and
// openLines is still called, with an empty number, so that the lines of an earlier document can be
// replaced; subclasses must accept that number.
void DocumentQueryPanel::refreshLines()
{
    const bool any = docGrid->rowCount() > 0;
    const QString number = any ? docGrid->value(m_numberField).toString() : QString();
    QString label = number;
    // The party follows after two spaces: number N1 and party P give "N1  P".
    if (any && !m_partyField.isEmpty())
        label += QStringLiteral("  ") + docGrid->value(m_partyField).toString();
    docLabel->setText(label);
    guarded([&] { openLines(*model(lineGrid), number); });
}

// Works like refreshLines, one level over goods: the label shows g_name while the read goes by
// g_sn, and an empty summary passes an empty g_sn to openGoodsMoves.
void DocumentQueryPanel::refreshGoodsMoves()
{
    const bool any = summaryGrid->rowCount() > 0;
    goodsLabel->setText(any ? summaryGrid->value(QStringLiteral("g_name")).toString() : QString());
    const QString goods = any ? summaryGrid->value(QStringLiteral("g_sn")).toString() : QString();
    guarded([&] { openGoodsMoves(*model(goodsMoveGrid), goods); });
}

// Closes all five models, since the views not shown may still hold rows from earlier queries.
void DocumentQueryPanel::closeQueries()
{
    for (QilanGrid *g : {docGrid, lineGrid, summaryGrid, goodsMoveGrid, detailGrid})
        model(g)->close();
}

const QilanGrid *DocumentQueryPanel::shownGrid() const
{
    const View v = view();
    // The summary's upper grid lists goods, so the lower one is taken there.
    return v == Documents ? docGrid : v == Summary ? goodsMoveGrid : detailGrid;
}

QString DocumentQueryPanel::currentValue(const QString &documentsField, const QString &field) const
{
    const QilanGrid *g = shownGrid();
    // Without rows there is no current row to ask, so callers get an empty string and must be
    // ready for it.
    if (g->rowCount() == 0)
        return {};
    return g->value(view() == Documents ? documentsField : field).toString();
}

QString DocumentQueryPanel::currentNumber() const
{
    return currentValue(m_numberField, QStringLiteral("gl_djh"));
}

void DocumentQueryPanel::printList()
{
    // The four texts go into a single arg() call, which fills the places in one pass: a percent
    // sign followed by a digit inside m_printed is not taken for another place.
    const QString period = QStringLiteral("查询日期：%1 至 %2    %3：%4")
                               .arg(tdate1->date().toString(DisplayFormat::DayFormat),
                                    tdate2->date().toString(DisplayFormat::DayFormat), m_printed,
                                    Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    const View v = view();
    const ListSetup &list = v == Documents ? m_lists.documents : v == Summary ? m_lists.summary : m_lists.detail;
    // Unlike shownGrid, this takes the upper grid in the summary view, because the report lists
    // the summed goods and not their movements.
    const QilanGrid *g = v == Documents ? docGrid : v == Summary ? summaryGrid : detailGrid;
    previewList(window(), g, list.title, period, list.columns, list.sums, {}, list.notes, list.countCaption);
}

void DocumentQueryPanel::exportList(bool lower)
{
    // The detail view has a single grid, so lower makes no difference there.
    QilanGrid *g = detailGrid;
    if (view() == Documents)
        g = lower ? lineGrid : docGrid;
    else if (view() == Summary)
        g = lower ? goodsMoveGrid : summaryGrid;
    g->exportWithDialog();
}

// Catches DbError alone; any other exception passes through to the caller. The work runs at once,
// so lambdas that capture by reference are fine.
bool DocumentQueryPanel::guarded(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return false;
    }
}

void DocumentQueryPanel::previewList(QWidget *parent, const QilanGrid *g, const QString &title, const QString &period,
                                     const QList<QPair<QString, QString>> &columns, const QStringList &sumFields,
                                     const QList<QPair<QString, QString>> &variables, const ListPrint::Notes &notes,
                                     const QString &countCaption)
{
    PrintPreparation reading(parent, *g->model());
    std::optional<GridPrint> list = listOf(reading, g, title, period, columns, sumFields);
    // No list means the reading did not complete; nothing is previewed then.
    if (!list)
        return;
    if (!countCaption.isEmpty())
        list->countCaption = countCaption;
    // The caption must be set before and the report built before the last line, which moves both
    // the list and the report away.
    Report report = ListPrint::withNotes(*list, *g, notes);
    for (const auto &[name, value] : variables)
        report.setVariable(name, value);
    ReportLayouts::preview(std::move(report), std::move(*list), parent);
}

std::optional<GridPrint> DocumentQueryPanel::listOf(PrintPreparation &reading, const QilanGrid *g, const QString &title,
                                                    const QString &period, const QList<QPair<QString, QString>> &columns,
                                                    const QStringList &sumFields)
{
    GridPrint p;
    p.title = title;
    p.period = period;
    p.figures = g->model();
    for (const auto &c : columns) {
        p.captions << c.second;
        p.fields << c.first;
        // Sums are kept as column positions. The caption has just been appended, so its index is
        // size - 1: the third column gives 2. A name in sumFields that is not among the columns is
        // ignored.
        if (sumFields.contains(c.first))
            p.sumColumns << p.captions.size() - 1;
    }
    // Column positions are looked up once, ahead of the rows, to spare a search by name for each
    // cell.
    QList<int> at;
    for (const auto &c : columns)
        at << g->model()->columnOf(c.first);
    const bool read = reading.readRows(*g->model(), [&](int r) {
        QStringList row;
        row.reserve(columns.size());
        // A field the model has as a column is taken as its displayed text; for one with a
        // negative position the grid is asked by field name instead. Both ways add one cell, so a
        // row stays aligned with the captions.
        for (int i = 0; i < columns.size(); ++i)
            row << (at.at(i) >= 0 ? g->model()->textAt(r, at.at(i)) : g->value(r, columns.at(i).first).toString());
        p.rows << std::move(row);
    });
    // An incomplete read gives no list at all: the rows gathered so far are handed to letGo, and
    // the caller gets nullopt and not a shortened report.
    if (!read) {
        PrintPreparation::letGo(std::move(p));
        return std::nullopt;
    }
    // Needs p.fields complete and in print order, as the bands are worked out over those columns.
    p.bands = g->bandsOver(p.fields);
    return p;
}
