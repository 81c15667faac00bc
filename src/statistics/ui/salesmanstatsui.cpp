/*
 * Gives the salesman statistics windows their combo helpers, drill-down lists, printing and filter
 * dialog. In the dialog, typing or the "..." button opens the party panel narrowed to the text,
 * and a row taken there comes back through chosen. ask() puts the filter in force into the dialog,
 * runs it and reads the controls back only after acceptance. The Party value given at construction
 * settles captions, object names, field prefixes and whether there is a salesman combo. In the
 * combos item 0 stands for no restriction, so it has to stay first.
 */
#include "statistics/ui/salesmanstatsui.h"

#include "accounts/ui/documentview.h"
#include "core/dberror.h"
#include "core/querymodel.h"
#include "documents/ui/documentquerypanel.h"
#include "documents/ui/goodsgrids.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/combofill.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"
#include "statistics/filterlists.h"
#include "statistics/ui/statwidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace SalesmanStatsUi {

void fillSalesmen(QComboBox *combo, const QString &allText)
{
    fillCombo(combo, FilterLists::employees(allText));
}

void selectSalesman(QComboBox *combo, const QString &name)
{
    // Item 0 is the "all" entry. A name found at 3 selects 3, while a missing one gives -1 and
    // falls back to 0.
    const int i = name.isEmpty() ? -1 : combo->findText(name, Qt::MatchExactly);
    combo->setCurrentIndex(i > 0 ? i : 0);
}

QString chosenSalesman(const QComboBox *combo)
{
    // The test also covers -1, the index of a combo with nothing selected, which counts as "all"
    // too.
    return combo->currentIndex() > 0 ? combo->currentText() : QString();
}

void printList(QWidget *window, const QilanGrid *grid, const QString &title, const QDate &from, const QDate &to,
               const QList<QPair<QString, QString>> &columns, const QStringList &sums,
               const ListPrint::Notes &notes, const QString &sortField)
{
    // The three texts go into one arg() call, so a percent sign and digit inside one of them is
    // not taken for a place marker.
    const QString period = QStringLiteral("统计日期：%1 至 %2    打印日期：%3")
                               .arg(from.toString(DisplayFormat::DayFormat), to.toString(DisplayFormat::DayFormat),
                                    Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    PrintPreparation reading(window, *grid->model());
    std::optional<GridPrint> p = DocumentQueryPanel::listOf(reading, grid, title, period, columns, sums);
    if (!p)
        return;
    // The position of sortField among the columns is used as the cell position in each printed
    // row, so rows must hold their cells in the order of columns. A field that is not printed
    // cannot be sorted by and leaves the grid's order.
    const auto sortAt = std::find_if(columns.begin(), columns.end(),
                                     [&](const QPair<QString, QString> &c) { return c.first == sortField; });
    if (!sortField.isEmpty() && sortAt != columns.end()) {
        const int at = int(sortAt - columns.begin());
        // Cells are compared as text, so this suits fields whose text order is the wanted order,
        // such as codes of equal length. Rows with equal cells keep the grid's order, and a row
        // too short for the column counts as empty there.
        std::stable_sort(p->rows.begin(), p->rows.end(),
                         [at](const QStringList &a, const QStringList &b) { return a.value(at) < b.value(at); });
    }
    ReportLayouts::preview(ListPrint::withNotes(*p, *grid, notes), std::move(*p), window);
}

// A list with the drill-down below it: the list, a heading with its label,
// the drill-down grid.
QWidget *withDetail(QWidget *parent, const char *name, QilanGrid *top, const QString &heading, QLabel *label,
                    QilanGrid *bottom)
{
    // The widgets handed in move into this page: the splitter and the layouts reparent them, so
    // the page owns them afterwards.
    auto *page = named(new QWidget(parent), name);
    auto *split = new QSplitter(Qt::Vertical, page);
    split->addWidget(top);
    auto *lower = new QWidget(split);
    auto *v = new QVBoxLayout(lower);
    v->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(heading, lower));
    row->addWidget(label, 1);
    v->addLayout(row);
    v->addWidget(bottom, 1);
    split->addWidget(lower);
    // Both parts grow with the window, the upper list with the greater weight.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
    return page;
}

void viewDocument(QWidget *window, const QString &number, const QStringList &prefixes)
{
    // Just the first two characters count, in capitals, so the prefixes have to be two capital
    // letters: "ab001" gives "AB" and matches the prefix "AB". For other numbers the call does
    // nothing.
    if (prefixes.contains(number.left(2).toUpper()))
        DocumentPrint::viewReprint(window, number);
}

QilanGrid *grid(QWidget *parent, const char *name, const QList<GridColumn> &columns, const QString &stretchField,
                QueryModel **model)
{
    // The caller's model pointer is written without a check, so a valid address has to be passed.
    // An empty stretchField leaves the grid without a stretching column.
    auto *g = named(new QilanGrid(parent), name);
    *model = GoodsGrids::ownModel(g);
    g->setColumns(columns);
    if (!stretchField.isEmpty())
        g->setStretchColumn(stretchField);
    return g;
}

QilanGrid *documentLinesGrid(QWidget *parent, QueryModel **model)
{
    const QString &money = DisplayFormat::MoneyPattern;
    QilanGrid *g = grid(parent, "cxGrid11View",
                        {{"g_sn", QStringLiteral("商品编号"), 110},
                         {"g_name", QStringLiteral("商品名称"), 180},
                         {"dw_name", QStringLiteral("单位"), 50},
                         {"dj", QStringLiteral("单价"), 90, money},
                         {"sl", QStringLiteral("数量"), 70},
                         {"zje", QStringLiteral("总金额"), 100, money},
                         {"gg_name", QStringLiteral("规格型号"), 100},
                         {"color_name", QStringLiteral("颜色"), 60}},
                        QStringLiteral("g_name"), model);
    // Quantity and amount are summed and the goods lines counted; the unit price has no footer,
    // since a sum of prices would mean nothing.
    g->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("品种合计：")},
                  {"g_name", GridFooter::Count}, {"sl", GridFooter::Sum}, {"zje", GridFooter::Sum}});
    return g;
}

void showDocumentLines(QWidget *window, const QilanGrid *docs, const DocumentFields &fields, QLabel *label,
                       QueryModel *lines, const std::function<void(const QString &number)> &open)
{
    // Emptied before the test, so that the early return leaves no earlier document named above an
    // empty list.
    label->clear();
    if (docs->rowCount() == 0 || docs->currentRow() < 0) {
        lines->clear();
        return;
    }
    const QString number = docs->value(fields.number).toString();
    label->setText(number + QStringLiteral("  ") + docs->value(fields.salesman).toString() + QStringLiteral("  ")
                   + docs->value(fields.party).toString());
    GoodsGrids::open(window, lines, [&] { open(number); });
}

}

SalesmanPartyPanel::SalesmanPartyPanel(Party party, QWidget *parent) : QFrame(parent), m_party(party)
{
    const bool customers = party == Party::Customer;
    setObjectName(customers ? QStringLiteral("RzPanel_Kh") : QStringLiteral("RzPanel_Ghs"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    list = named(new QilanGrid(this), customers ? "cxGridKhView" : "cxGridGhsView");
    m_rows = GoodsGrids::ownModel(list);
    const QString prefix = customers ? QStringLiteral("kh_") : QStringLiteral("ghs_");
    // The prefix turns one column list into kh_ or ghs_ fields, and popup and take build their
    // field names the same way. The last column has no caption and no width; popup searches its
    // field as well.
    list->setColumns({{prefix + QStringLiteral("sn"), customers ? QStringLiteral("客户编号") : QStringLiteral("编号"), 90},
                      {prefix + QStringLiteral("name"),
                       customers ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"), 200},
                      {prefix + QStringLiteral("jm"), {}, 0, {}, true}});
    list->setStretchColumn(prefix + QStringLiteral("name"));
    btnOk2 = GoodsGrids::button(this, QStringLiteral("btnOk2"), QStringLiteral("确定"));
    btnExit2 = GoodsGrids::button(this, QStringLiteral("btnExit2"), QStringLiteral("退出"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(list, 1);
    v->addLayout(GoodsGrids::buttonRow({btnOk2, btnExit2}));
    connect(btnOk2, &QPushButton::clicked, this, &SalesmanPartyPanel::take);
    connect(list, &QilanGrid::rowDoubleClicked, this, &SalesmanPartyPanel::take);
    connect(btnExit2, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void SalesmanPartyPanel::reload()
{
    // The whole list is read here, and popup merely sets a keyword on the grid. If the read
    // throws, setResult is not reached and the former rows stay.
    m_rows->setResult(m_party == Party::Customer ? FilterLists::activeCustomers() : FilterLists::activeSuppliers());
}

void SalesmanPartyPanel::popup(const QString &text)
{
    const QString prefix = m_party == Party::Customer ? QStringLiteral("kh_") : QStringLiteral("ghs_");
    // Spaces at either end of the typed text are dropped and do not count in the search.
    list->setKeyword(text.trimmed(),
                     {prefix + QStringLiteral("name"), prefix + QStringLiteral("jm"), prefix + QStringLiteral("sn")});
    show();
    raise();
}

void SalesmanPartyPanel::take()
{
    // With no current row the panel stays open and reports nothing, so the dialog keeps its state.
    if (list->currentRow() < 0)
        return;
    const QString prefix = m_party == Party::Customer ? QStringLiteral("kh_") : QStringLiteral("ghs_");
    const QString sn = list->value(prefix + QStringLiteral("sn")).toString();
    const QString name = list->value(prefix + QStringLiteral("name")).toString();
    hide();
    emit chosen(sn, name);
}

SalesmanFilterDialog::SalesmanFilterDialog(SalesmanPartyPanel::Party party, QWidget *parent) : QilanForm(parent)
{
    const bool sales = party == SalesmanPartyPanel::Party::Customer;
    setWindowTitle(sales ? QStringLiteral("查询") : QStringLiteral("查找"));
    comCk = named(new QComboBox(this), "comCk");
    comDj = named(new QComboBox(this), "comDj");
    // These texts are data as well: filter() hands the chosen one out as the kind and FormActivate
    // looks it up again by text. Rewording an item changes what callers receive.
    comDj->addItems({QStringLiteral("所有单据"), sales ? QStringLiteral("销售单") : QStringLiteral("进货单"),
                     QStringLiteral("退货单"), QStringLiteral("付款单")});
    tParty = named(new QLineEdit(this), sales ? "tKh" : "tGhs");
    tParty->setPlaceholderText(sales ? QStringLiteral("客户名称、简码或编号") : QStringLiteral("供货商名称、简码或编号"));
    TypingFilter::install(tParty);
    btnSearch = GoodsGrids::button(this, QStringLiteral("btnSearch"), QStringLiteral("..."));
    btnOk = GoodsGrids::button(this, QStringLiteral("btnOk"), QStringLiteral("确定(F5)"));
    btnExit = GoodsGrids::button(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    panel = new SalesmanPartyPanel(party, this);

    auto *form = new QGridLayout;
    // The counter moves on after the last widget of a line. The party line thus lands on row 2 for
    // sales and on row 3 for purchases, where the salesman line comes before it.
    int row = 0;
    form->addWidget(new QLabel(sales ? QStringLiteral("仓库名称：") : QStringLiteral("仓        库："), this), row, 0);
    form->addWidget(comCk, row++, 1, 1, 2);
    form->addWidget(new QLabel(sales ? QStringLiteral("单据类型：") : QStringLiteral("单      据："), this), row, 0);
    form->addWidget(comDj, row++, 1, 1, 2);
    if (!sales) {
        // Created for purchases alone; for sales the pointer stays null, and other methods test it
        // before use.
        comUser = named(new QComboBox(this), "comUser");
        form->addWidget(new QLabel(QStringLiteral("业 务 员："), this), row, 0);
        form->addWidget(comUser, row++, 1, 1, 2);
    }
    form->addWidget(new QLabel(sales ? QStringLiteral("客户名称：") : QStringLiteral("供 货 商："), this), row, 0);
    form->addWidget(tParty, row, 1);
    form->addWidget(btnSearch, row, 2);
    form->setColumnStretch(1, 1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(panel, 1);
    // While the panel is hidden this spacer takes the free height and keeps the form at the top;
    // once shown, the panel takes it through its stretch of 1.
    v->addStretch();
    v->addLayout(GoodsGrids::buttonRow({btnOk, btnExit}));
    resize(440, 400);

    connect(btnSearch, &QPushButton::clicked, this, &SalesmanFilterDialog::showParties);
    // A typed text is no pick: only a party taken from the list filters.
    connect(tParty, &QLineEdit::textEdited, this, [this] {
        m_partySn.clear();
        showParties();
    });
    connect(panel, &SalesmanPartyPanel::chosen, this, [this](const QString &sn, const QString &name) {
        // setText does not emit textEdited, so writing the name into the box neither clears the
        // code just stored nor opens the panel again.
        m_partySn = sn;
        tParty->setText(name);
    });
    connect(btnOk, &QPushButton::clicked, this, &SalesmanFilterDialog::confirm);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

bool SalesmanFilterDialog::purchases() const
{
    // The presence of the salesman combo is the mark of the purchase form. It also decides whether
    // a warehouse is handled by code or by name.
    return comUser != nullptr;
}

// Sets the controls from m_shown, so that choices left over from a cancelled run are gone once
// this has run again.
void SalesmanFilterDialog::FormActivate()
{
    panel->hide();
    fillCombo(comCk, FilterLists::warehouses(QStringLiteral("所有仓库")));
    // Purchases look the warehouse up by the code in the item data, sales by the item text. One no
    // longer in the list gives -1, which the next step turns into 0, all warehouses.
    const int at = m_shown.warehouse.isEmpty()
                       ? 0
                       : (purchases() ? comCk->findData(m_shown.warehouse) : comCk->findText(m_shown.warehouse));
    comCk->setCurrentIndex(qMax(at, 0));
    // An empty kind matches no item, and the resulting -1 becomes item 0 in the same way.
    comDj->setCurrentIndex(qMax(comDj->findText(m_shown.kind), 0));
    if (comUser) {
        SalesmanStatsUi::fillSalesmen(comUser, QStringLiteral("所有业务员"));
        // The salesman is remembered as a position, which is held within the refilled list:
        // position 7 in a list of 5 items becomes 4. The "all" item keeps the upper bound from
        // falling below 0.
        comUser->setCurrentIndex(qBound(0, m_shown.salesmanIndex, comUser->count() - 1));
    }
    m_partySn = m_shown.partySn;
    // A name without a code would not filter, so it is not shown as if it did.
    tParty->setText(m_shown.partySn.isEmpty() ? QString() : m_shown.partyName);
    // A failed read is reported and the dialog carries on with the rows the panel already held.
    try {
        panel->reload();
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    tParty->setFocus();
}

SalesmanFilterDialog::Filter SalesmanFilterDialog::filter() const
{
    Filter f;
    // Returns the form that FormActivate looks up again; the two have to change together.
    if (comCk->currentIndex() > 0)
        f.warehouse = purchases() ? comboKey(comCk) : comCk->currentText();
    if (comDj->currentIndex() > 0)
        f.kind = comDj->currentText();
    f.partySn = m_partySn;
    // Text typed without a pick has no code, so the name is left out too and callers do not see a
    // party that is not filtered by.
    f.partyName = m_partySn.isEmpty() ? QString() : tParty->text();
    f.salesmanIndex = comUser ? comUser->currentIndex() : 0;
    return f;
}

bool SalesmanFilterDialog::ask(Filter &filter)
{
    // Has to come before exec(), because the controls are filled from the stored filter.
    setFilter(filter);
    if (exec() != QDialog::Accepted)
        return false;
    // The parameter hides the method of the same name, hence this->. The controls keep their
    // values after the dialog closes, so they can still be read here.
    filter = this->filter();
    return true;
}

void SalesmanFilterDialog::confirm()
{
    // The accepted result is what makes ask() take the choices over; btnExit rejects and leaves
    // the caller's filter unchanged.
    accept();
}

void SalesmanFilterDialog::showParties()
{
    // The whole text of the box is the keyword, so after a pick the "..." button shows the list
    // narrowed to the name picked.
    panel->popup(tParty->text());
}
