/*
 * Shows wholesale members' accounts on three pages: the members with the purchase lines of the
 * current one, the consumption of a period, and the payments of a period. A search turns the
 * page's fields into a filter, opens a query into that page's model, and the grid and the prints
 * read from the model. Moving in the member list leads to setHyDetial, which remembers in
 * m_linesOf whose lines are loaded so as not to read them twice. The constructor builds pages,
 * columns and models once; FormActivate runs the first search and FormClose closes the models. A
 * payment is taken in TF_WlzwKh_SK, after which the member list is read again.
 */
#include "accounts/ui/pfzw.h"

#include "accounts/accountsql.h"
#include "core/dberror.h"
#include "core/pagedquerymodel.h"
#include "core/querymodel.h"
#include "documents/ui/documentquerypanel.h"
#include "members/ui/hygl_gjcx.h"
#include "members/ui/memberui.h"
#include "accounts/ui/wlzwkh_sk.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/combofill.h"
#include "ui/datemenuui.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/listprint.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/reported.h"
#include "ui/windowentry.h"
#include "ui/reportlayouts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace WholesaleMemberQueries;

namespace {

// Compared with the key hy_sn, not with the card number hy_bh that the operator sees.
// btn_FuKuanClick refuses a payment for this member.
const QString WalkInMember = QStringLiteral("100001");

// `parent` may be null: the two period grids are made before their pages, and buildPeriodPage
// gives them their parent.
QilanGrid *grid(QWidget *parent, const char *name)
{
    auto *g = named(new QilanGrid(parent), name);
    g->view()->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QLineEdit *searchBox(QWidget *parent, const char *name)
{
    auto *box = named(new QLineEdit(parent), name);
    box->setMaxLength(64);
    box->setMinimumWidth(150);
    TypingFilter::install(box);
    return box;
}

QString day(const QDateEdit *d)
{
    return AccountSql::day(d->date());
}

} // namespace

void TF_Pfzw::open(QWidget *parent)
{
    Windows::run<TF_Pfzw>(parent);
}

// The order of the steps matters. The date menu comes before the pages, since buildPeriodPage
// hangs it under their buttons, and the columns come after buildMembersPage, which makes cxGrid11
// and cxGrid12.
TF_Pfzw::TF_Pfzw(QWidget *parent)
    : QilanForm(parent)
    , m_members(new QueryModel(this))
    , m_consumption(new QueryModel(this))
    , m_payments(new QueryModel(this))
{
    setObjectName(QStringLiteral("TF_Pfzw"));
    setWindowTitle(QStringLiteral("批发会员账务"));
    setFixedSize(1000, 700);
    // One menu serves both period pages, so the callback asks which page is showing to know which
    // pair of dates to fill. Both dates are set before the search runs once; on the members page a
    // choice does nothing.
    PopupMenu_Date = buildDateMenu(this, [this](const QDate &from, const QDate &to) {
        if (page() == ConsumptionPage) {
            tdate21->setDate(from);
            tdate22->setDate(to);
            btnSearch2Click();
        } else if (page() == PaymentsPage) {
            tdate31->setDate(from);
            tdate32->setDate(to);
            btnSearch3Click();
        }
    }, {QStringLiteral("btnT"), QStringLiteral("btnU"), QStringLiteral("btnV"), QStringLiteral("btnW"),
        QStringLiteral("btnX"), QStringLiteral("btnY"), QStringLiteral("btnZ"), QStringLiteral("btnAllTime")});
    PopupMenu_Date->setObjectName(QStringLiteral("PopupMenu_Date"));

    cxPage = named(new QTabWidget(this), "cxPage");
    cxTab1 = buildMembersPage();
    cxGrid21 = grid(nullptr, "cxGrid21");
    cxTab2 = buildPeriodPage("cxTab2", tHyName2, tdate21, tdate22, "tHyName2", "tdate21", "tdate22", "btnMenu2",
                             "btnSearch2", cxGrid21, "btn_Export3", "btn_Prin3", "btn_Exit3",
                             [this] { btnSearch2Click(); }, [this] { printConsumption(); });
    cxGrid3 = grid(nullptr, "cxGrid3");
    cxTab3 = buildPeriodPage("cxTab3", tHyName3, tdate31, tdate32, "tHyName3", "tdate31", "tdate32", "btnMenu3",
                             "btnSearch3", cxGrid3, "btn_Export5", "btn_Prin5", "btn_Exit5",
                             [this] { btnSearch3Click(); }, [this] { printPayments(); });
    cxPage->addTab(cxTab1, QStringLiteral("会员综合信息"));
    cxPage->addTab(cxTab2, QStringLiteral("会员消费流水账"));
    cxPage->addTab(cxTab3, QStringLiteral("会员付款记录"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->addWidget(cxPage);

    // The last column, hy_sn, has no caption and no width. It carries the member's key, which
    // setHyDetial, the payment and locate read from the grid, so it must stay in the list.
    cxGrid11->setColumns({{"hy_bh", "会员卡号", 90}, {"hy_name", "会员姓名", 80}, {"hy_sex", "性别", 40},
                          {"hy_jrrq", "加入日期", 84}, {"hh_name", "优惠方式", 80}, {"hl_name", "会员等级", 80},
                          {"hy_jf", "会员积分", 70}, {"hy_zje", "累计消费", 96, DisplayFormat::MoneyPattern}, {"hy_zhje", "卡内余额", 96, DisplayFormat::MoneyPattern},
                          {"hy_sr", "出生日期", 84}, {"hy_tele", "固定电话", 90}, {"hy_mobile", "移动电话", 96},
                          {"hy_email", "电子邮件", 110}, {"hy_zjlx", "证件类型", 70}, {"hy_zjhm", "证件号码", 130},
                          {"hy_dwzy", "单位职务", 80}, {"hy_address", "联系地址", 140}, {"hy_qtxx", "其他信息", 100},
                          {"hy_sn", {}, 0, {}, true}});
    cxGrid11->setFooter({{"hy_bh", GridFooter::Count, "会员数："}, {"hy_zje", GridFooter::Sum},
                         {"hy_zhje", GridFooter::Sum, MemberUi::NetStoredCaption}});
    cxGrid11->setSourceModel(m_members);
    cxGrid12->setColumns({{"g_sn", "商品编号", 90}, {"g_name", "商品名称", 160}, {"dw_name", "单位", 50},
                          {"gl_dj", "单价", 80, DisplayFormat::MoneyPattern}, {"gl_dzl", "折扣率", 60, "0.00;0.00"}, {"gl_sl", "数量", 60},
                          {"gl_zje", "总金额", 90, DisplayFormat::MoneyPattern}, {"gg_name", "规格型号", 90}, {"color_name", "颜色", 60},
                          {"gl_kdrq", "销售日期", 90, DisplayFormat::DayFormat}});
    cxGrid12->setFooter({{"g_sn", GridFooter::Text, "记录数："}, {"g_name", GridFooter::Count},
                         {"gl_sl", GridFooter::Sum}, {"gl_zje", GridFooter::Sum}});
    // Has to exist before currentRowChanged is connected below, because setHyDetial opens or
    // closes this model.
    m_lines = new PagedQueryModel(this);
    cxGrid12->setSourceModel(m_lines);
    cxGrid21->setColumns({{"xsrq", "消费日期", 90, DisplayFormat::DayFormat}, {"hy_bh", "会员卡号", 70}, {"hy_name", "会员姓名", 76},
                          {"g_sn", "商品编号", 76}, {"g_name", "商品名称", 110}, {"dw_name", "单位", 40},
                          {"dj", "单价", 70, DisplayFormat::MoneyPattern}, {"dzl", "折扣率", 50, "0.00;0.00"}, {"zhj", "折后价", 70, DisplayFormat::MoneyPattern},
                          {"sl", "数量", 50}, {"zje", "总金额", 80, DisplayFormat::MoneyPattern}, {"a_name", "操作员", 60}});
    // The caption stands under the first column and the count under the second, so 12 rows read as
    // "记录数：" followed by 12.
    cxGrid21->setFooter({{"xsrq", GridFooter::Text, "记录数："}, {"hy_bh", GridFooter::Count},
                         {"sl", GridFooter::Sum}, {"zje", GridFooter::Sum}});
    cxGrid21->setSourceModel(m_consumption);
    cxGrid3->setColumns({{"xf_rq", "交费日期", 140}, {"hy_bh", "会员卡号", 100}, {"hy_name", "会员姓名", 100},
                         {"xf_je", "续费金额", 110, DisplayFormat::MoneyPattern}, {"sjje", "实际存入", 110, DisplayFormat::MoneyPattern}, {"dnote", "备注", 200}});
    cxGrid3->setFooter({{"xf_rq", GridFooter::Text, "记录数："}, {"hy_bh", GridFooter::Count},
                        {"xf_je", GridFooter::Sum}, {"sjje", GridFooter::Sum}});
    cxGrid3->setSourceModel(m_payments);

    connect(cxGrid11, &QilanGrid::currentRowChanged, this, [this] { setHyDetial(); });
    // A long history's rest is read when the operator scrolls to its end.
    QScrollBar *linesBar = cxGrid12->view()->verticalScrollBar();
    // The maximum is asked for at every move, because it grows as rows arrive. The operator can
    // reach the end more than once, so readDeferred may be called again.
    connect(linesBar, &QScrollBar::valueChanged, this, [this, linesBar](int value) {
        if (value == linesBar->maximum())
            m_lines->readDeferred();
    });
    cxGrid11->addMenuAction(QStringLiteral("会员付款(&V)"), btn_FuKuan);
    cxGrid11->addMenuAction(QStringLiteral("高级查询(&W)"), btn_Search1);
    // Connected last: adding the first tab already changes the current index, and that must not
    // reach pageChanged while the window is being built.
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_Pfzw::pageChanged);
}

QPushButton *TF_Pfzw::button(QWidget *page, const char *name, const QString &caption, std::function<void()> onClick)
{
    auto *b = named(new QPushButton(caption, page), name);
    connect(b, &QPushButton::clicked, this, std::move(onClick));
    return b;
}

QWidget *TF_Pfzw::buildMembersPage()
{
    auto *page = named(new QWidget, "cxTab1");
    btn_FuKuan = button(page, "btn_FuKuan", QStringLiteral("会员付款"), [this] { btn_FuKuanClick(); });
    btn_Search1 = button(page, "btn_Search1", QStringLiteral("高级查询"), [this] { btn_Search1Click(); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btn_FuKuan);
    buttons->addWidget(btn_Search1);
    buttons->addWidget(button(page, "btn_Export1", QStringLiteral("导出"), [this] {
        // An empty list opens no export dialog.
        if (cxGrid11->rowCount() > 0)
            cxGrid11->exportWithDialog();
    }));
    buttons->addWidget(button(page, "btn_Prin1", QStringLiteral("打印"), [this] { printMembers(); }));
    buttons->addStretch(1);
    buttons->addWidget(button(page, "btn_Exit1", QStringLiteral("退出"), [this] { close(); }));

    tHyName1 = searchBox(page, "tHyName1");
    comHyfl = named(new QComboBox(page), "comHyfl");
    comHyfl->setMinimumWidth(110);
    comQk = named(new QComboBox(page), "comQk");
    // memberFilter maps these entries by position: 0 is all, 1 owing, 2 not owing. Adding or
    // moving an entry means changing its array too.
    comQk->addItems({QStringLiteral("所有"), QStringLiteral("欠款"), QStringLiteral("未欠款")});
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("会员卡号或姓名："), page));
    filters->addWidget(tHyName1, 1);
    filters->addWidget(new QLabel(QStringLiteral("会员等级："), page));
    filters->addWidget(comHyfl);
    filters->addWidget(new QLabel(QStringLiteral("欠款情况："), page));
    filters->addWidget(comQk);
    filters->addWidget(button(page, "btnSearch1", QStringLiteral("查询(F2)"), [this] { btnSearch1Click(); }));
    connect(tHyName1, &QLineEdit::returnPressed, this, [this] { btnSearch1Click(); });

    cxGrid11 = grid(page, "cxGrid11");
    cxGrid12 = grid(page, "cxGrid12");
    gname = named(new QLabel(page), "gname");
    gname->setStyleSheet(QStringLiteral("color: #1f4e9a;"));
    auto *lower = new QWidget(page);
    auto *lv = new QVBoxLayout(lower);
    lv->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("会员消费情况："), lower));
    caption->addWidget(gname, 1);
    lv->addLayout(caption);
    lv->addWidget(cxGrid12, 1);
    auto *split = new QSplitter(Qt::Vertical, page);
    split->addWidget(cxGrid11);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto *v = new QVBoxLayout(page);
    v->addLayout(buttons);
    v->addLayout(filters);
    v->addWidget(split, 1);
    return page;
}

// Builds either period page. `box`, `from` and `to` are references to the window's own member
// pointers and are filled here, so the search callbacks, which read those members, work only once
// the page is built.
QWidget *TF_Pfzw::buildPeriodPage(const char *pageName, QLineEdit *&box, QDateEdit *&from, QDateEdit *&to,
                                  const char *boxName, const char *fromName, const char *toName, const char *menuName,
                                  const char *searchName, QilanGrid *list, const char *exportName, const char *printName,
                                  const char *exitName, std::function<void()> run, std::function<void()> print)
{
    auto *page = named(new QWidget, pageName);
    list->setParent(page);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button(page, exportName, QStringLiteral("导出"), [list] {
        if (list->rowCount() > 0)
            list->exportWithDialog();
    }));
    buttons->addWidget(button(page, printName, QStringLiteral("打印"), std::move(print)));
    buttons->addStretch(1);
    buttons->addWidget(button(page, exitName, QStringLiteral("退出"), [this] { close(); }));

    from = dayPicker(page, fromName);
    to = dayPicker(page, toName);
    auto *menuButton = named(new QPushButton(QStringLiteral("▼"), page), menuName);
    menuButton->setFixedWidth(32);
    menuButton->setMenu(PopupMenu_Date);
    box = searchBox(page, boxName);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("查询时间："), page));
    filters->addWidget(from);
    filters->addWidget(new QLabel(QStringLiteral("至"), page));
    filters->addWidget(to);
    filters->addWidget(menuButton);
    filters->addWidget(new QLabel(QStringLiteral("会员卡号或姓名："), page));
    filters->addWidget(box, 1);
    // `run` is copied, not moved, because the Enter key in the box needs it as well; `print` has
    // one user and is moved.
    filters->addWidget(button(page, searchName, QStringLiteral("查询(F2)"), run));
    connect(box, &QLineEdit::returnPressed, this, run);

    auto *v = new QVBoxLayout(page);
    v->addLayout(buttons);
    v->addLayout(filters);
    v->addWidget(list, 1);
    return page;
}

// Starts the window afresh on the members page. While m_activating is set, pageChanged returns at
// once, so the jump to that page sets off no period search. Clearing m_linesOf makes setHyDetial
// read the lines again even if the first member is the one shown before.
void TF_Pfzw::FormActivate()
{
    m_activating = true;
    m_linesOf.clear();
    gname->clear();
    cxPage->setCurrentIndex(MembersPage);
    QString error;
    // If the levels cannot be read the operator is told, and the member search below still runs.
    if (!fillCombo(comHyfl, levelChoices(), &error))
        Msg::warn(this, error);
    comHyfl->setCurrentIndex(0);
    btnSearch1Click();
    m_activating = false;
}

// m_linesOf is cleared together with the lines it describes; left standing, it would make
// setHyDetial skip the read for that member over a closed model. m_lines is closed apart from the
// others because it is a PagedQueryModel.
void TF_Pfzw::FormClose()
{
    m_linesOf.clear();
    m_lines->close();
    for (QueryModel *m : {m_members, m_consumption, m_payments})
        m->close();
}

// The cast holds only while the tabs are added in the order of the Page enum.
TF_Pfzw::Page TF_Pfzw::page() const
{
    return Page(cxPage->currentIndex());
}

// Entering a period page resets it: from the first of this month to today, with an empty name box,
// and then a search. On the 17th that gives the 1st to the 17th. Dates or a name entered earlier
// are therefore gone after a visit to another page, while the members page keeps its list.
void TF_Pfzw::pageChanged(int index)
{
    if (m_activating)
        return;
    const QDate today = Clock::today();
    const QDate first(today.year(), today.month(), 1);
    if (index == ConsumptionPage) {
        tdate21->setDate(first);
        tdate22->setDate(today);
        tHyName2->clear();
        btnSearch2Click();
    } else if (index == PaymentsPage) {
        tdate31->setDate(first);
        tdate32->setDate(today);
        tHyName3->clear();
        btnSearch3Click();
    }
}

void TF_Pfzw::search()
{
    switch (page()) {
    case MembersPage: btnSearch1Click(); break;
    case ConsumptionPage: btnSearch2Click(); break;
    case PaymentsPage: btnSearch3Click(); break;
    }
}

MemberFilter TF_Pfzw::memberFilter() const
{
    // Indexed by the position in comQk. qBound guards the array: with nothing selected the index
    // is -1, which becomes 0 and means all members; 2 gives NotOwing.
    const Owing owing[] = {Owing::All, Owing::Owing, Owing::NotOwing};
    return {tHyName1->text(), comboKey(comHyfl), owing[qBound(0, comQk->currentIndex(), 2)], std::nullopt};
}

PeriodFilter TF_Pfzw::periodFilter(QLineEdit *box, QDateEdit *from, QDateEdit *to) const
{
    return {from->date(), to->date(), box->text()};
}

// The common end of the plain and the advanced search. runReported deals with a failed read, and
// the code goes on with whatever rows the grid then has.
void TF_Pfzw::showMembers(const MemberFilter &f)
{
    runReported(this, [&] { openMembers(*m_members, f); });
    if (cxGrid11->rowCount() > 0)
        cxGrid11->setCurrentRow(0);
    // Needed besides the row signal: an empty list has no row to move to, and the current row may
    // not have changed. If the signal has already loaded this member's lines, the m_linesOf test
    // makes this call cheap.
    setHyDetial();
}

void TF_Pfzw::btnSearch1Click()
{
    showMembers(memberFilter());
}

// The criteria are added to the filters on the page rather than replacing them. They are not
// stored, so a later plain search builds its filter without them.
void TF_Pfzw::searchWith(const Members::MemberCriteria &criteria)
{
    MemberFilter f = memberFilter();
    f.criteria = criteria;
    showMembers(f);
}

// Brings the name and the purchase lines in step with the current member. With no members it
// empties both; standing again on the member in m_linesOf refreshes the name but reads nothing.
void TF_Pfzw::setHyDetial()
{
    if (cxGrid11->rowCount() == 0) {
        gname->clear();
        m_linesOf.clear();
        m_lines->close();
        return;
    }
    gname->setText(cxGrid11->value(QStringLiteral("hy_name")).toString());
    const QString sn = cxGrid11->value(QStringLiteral("hy_sn")).toString();
    if (sn == m_linesOf)
        return;
    // Noted before the read, so that a second call for the same member in the meantime returns
    // early. A failed read clears it again, otherwise selecting this member once more would not
    // retry.
    m_linesOf = sn;
    if (!runReported(this, [&] { openMemberLines(m_lines, sn); }))
        m_linesOf.clear();
}

// The result of runReported is not needed here: no detail list or remembered key depends on the
// consumption list.
void TF_Pfzw::btnSearch2Click()
{
    const PeriodFilter f = periodFilter(tHyName2, tdate21, tdate22);
    runReported(this, [&] { openConsumption(*m_consumption, f); });
}

void TF_Pfzw::btnSearch3Click()
{
    const PeriodFilter f = periodFilter(tHyName3, tdate31, tdate32);
    runReported(this, [&] { openPayments(*m_payments, f); });
}

// Takes a payment for the current member. The key is read before the dialog opens and serves
// afterwards to find the member in the list that has been read again.
void TF_Pfzw::btn_FuKuanClick()
{
    if (cxGrid11->rowCount() == 0)
        return;
    const QString sn = cxGrid11->value(QStringLiteral("hy_sn")).toString();
    if (sn == WalkInMember) {
        Msg::info(this, QStringLiteral("默认会员不能续费！"));
        return;
    }
    // The member's payment, put on the card at its card type's factor as a
    // top-up is, pays what the member owes on its sales first.
    TF_WlzwKh_SK::Request receipt;
    receipt.partySn = sn;
    receipt.member = true;
    receipt.cardFactor = true;
    // Without a completed payment nothing has changed, so the list and the current row are left
    // alone.
    if (!TF_WlzwKh_SK::open(this, receipt))
        return;
    // The payment credited the member by code; read the list again with the
    // same filters and stand on that member, so the new balance shows on
    // the row the operator chose.
    const int row = cxGrid11->currentRow();
    const MemberFilter f = memberFilter();
    // Uses openMembersWhole because a member is looked up by key afterwards; showMembers, which
    // just goes to the first row, uses openMembers.
    runReported(this, [&] { openMembersWhole(*m_members, f); });
    if (!cxGrid11->locate(QStringLiteral("hy_sn"), sn) && cxGrid11->rowCount() > 0)
        cxGrid11->setCurrentRow(qMin(row, cxGrid11->rowCount() - 1));
    // The member's key is the same as before the payment, so without this setHyDetial would take
    // the lines as loaded and not read them again.
    m_linesOf.clear();
    setHyDetial();
}

// Leaving the dialog without criteria gives an empty optional, and the list stays as it is.
void TF_Pfzw::btn_Search1Click()
{
    if (const auto criteria = TF_Hygl_Gjcx::ask(this))
        searchWith(*criteria);
}

// ---- prints -----------------------------------------------------------------

void TF_Pfzw::printMembers()
{
    if (cxGrid11->rowCount() == 0)
        return;
    // The report is built from the model through `reading`; an empty result ends the print without
    // a preview.
    PrintPreparation reading(this, *m_members);
    std::optional<Report> report = MemberUi::memberListReport(reading, *m_members, QStringLiteral("批发会员账务"));
    if (!report)
        return;
    printService().preview(*report, this);
    // Moves the report away, so it must follow the preview and `report` must not be used after it.
    PrintPreparation::letGo(std::move(*report));
}

// Prints either period list. The test against cxGrid21 picks the date format and the totals, and
// any other grid is treated as the payments list, so a third list would need its own branch.
void TF_Pfzw::printPeriodList(QilanGrid *list, const QString &title, QDateEdit *from, QDateEdit *to,
                              const QList<QPair<QString, QString>> &columns, const QStringList &sums)
{
    // The consumption sheet carries the print day alone, the payments sheet the time as well.
    const QString period = QStringLiteral("查询日期：") + day(from) + QStringLiteral(" 至 ") + day(to) +
                           QStringLiteral("    打印日期：") +
                           Clock::now().toString(list == cxGrid21 ? QStringLiteral("yyyy-MM-dd")
                                                                  : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    PrintPreparation reading(this, *list->model());
    // Columns and headings come from the caller, not from the grid: xf_rq is "交费日期" on screen but
    // "续费日期" on paper.
    std::optional<GridPrint> sheet = DocumentQueryPanel::listOf(reading, list, title, period, columns, sums);
    if (!sheet)
        return;
    // The totals under the table, as the operator reads them out; the row
    // count stands in the table's total row.
    const ListPrint::Notes totals =
        list == cxGrid21 ? ListPrint::Notes{{QStringLiteral("会员消费总数量："), QStringLiteral("sl")},
                                            {QStringLiteral("会员消费总金额："), QStringLiteral("zje")}}
                         : ListPrint::Notes{{QStringLiteral("续费金额："), QStringLiteral("xf_je")},
                                            {QStringLiteral("实际存入："), QStringLiteral("sjje")}};
    Report report = ListPrint::withNotes(*sheet, *list, totals);
    // The variables have to be set before the next call, which moves both the report and the sheet
    // away.
    report.setVariable(QStringLiteral("date1"), day(from));
    report.setVariable(QStringLiteral("date2"), day(to));
    ReportLayouts::preview(std::move(report), std::move(*sheet), this);
}

// The keys must be those of cxGrid21, but the order is the sheet's own: the unit stands before the
// product number here and after the product name on screen.
void TF_Pfzw::printConsumption()
{
    printPeriodList(cxGrid21, QStringLiteral("会员消费情况"), tdate21, tdate22,
                    {{"xsrq", "消费日期"}, {"hy_bh", "会员卡号"}, {"hy_name", "会员名称"}, {"dw_name", "单位"},
                     {"g_sn", "商品编号"}, {"g_name", "商品名称"}, {"dj", "单价"}, {"dzl", "折扣率"},
                     {"zhj", "折后价"}, {"sl", "数量"}, {"zje", "总金额"}, {"a_name", "操作员"}},
                    {"sl", "zje"});
}

// The last argument names the columns to be summed; they are the two amounts that printPeriodList
// also writes out under the table.
void TF_Pfzw::printPayments()
{
    printPeriodList(cxGrid3, QStringLiteral("会员续费情况表"), tdate31, tdate32,
                    {{"xf_rq", "续费日期"}, {"hy_bh", "会员卡号"}, {"hy_name", "会员姓名"}, {"xf_je", "续费金额"},
                     {"sjje", "实际存入"}, {"dnote", "备注"}},
                    {"xf_je", "sjje"});
}

// Makes the F2 shown on the search buttons work: their captions are plain text and set no
// shortcut. search() then runs the query of the page that is showing.
void TF_Pfzw::keyPressEvent(QKeyEvent *event)
{
    // F2 together with Shift, Ctrl or Alt is not taken here and goes on to QilanForm like other
    // keys.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        search();
        return;
    }
    QilanForm::keyPressEvent(event);
}
