/*
 * Shows one list for a key text and a period: customer accounts, receipts or events, depending on
 * the kind given at construction. The constructor builds the query row, the grid and the buttons;
 * search() reads the boxes and refills m_list, which the grid displays and from which printing and
 * export work. The owing filter only hides rows of the loaded list, and the next search drops it.
 * Picking a customer and viewing a document are left to whoever receives the page's signals.
 */
#include "accounts/ui/wlzwkh_stats.h"

#include "accounts/ui/customerqueryrow.h"
#include "accounts/ui/emptylist.h"
#include "accounts/ui/wlzwnote.h"

#include "accounts/customerstatistics.h"
#include "core/money.h"
#include "core/querymodel.h"
#include "documents/ui/documentquerypanel.h"
#include "platform/displayformat.h"
#include "ui/datemenuui.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/named.h"
#include "ui/reported.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


// Puts the tab's number inside a widget name: "tdate", 4 and "1" give "tdate41".
QByteArray nameOf(const char *base, int n, const char *suffix = "")
{
    return QByteArray(base) + QByteArray::number(n) + suffix;
}

QPushButton *statsButton(QWidget *parent, const QByteArray &name, const QString &caption)
{
    auto *b = named(new QPushButton(caption, parent), name.constData());
    // An auto-default button in a dialog can be pressed by Enter, which in the key box is meant to
    // start the search.
    b->setAutoDefault(false);
    return b;
}

// The result becomes part of the widget names, so changing a number renames the widgets of that
// tab. Whatever is neither Accounts nor Receipts gets 7.
int tabNumber(CustomerStatsPage::Kind k)
{
    return k == CustomerStatsPage::Accounts ? 4 : k == CustomerStatsPage::Receipts ? 5 : 7;
}

} // namespace

CustomerStatsPage::CustomerStatsPage(Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_list(new QueryModel(this))
{
    const int n = tabNumber(kind);
    setObjectName(QString::fromLatin1(nameOf("cxTab", n)));
    // The nameOf() temporaries live only until the end of this declaration, so the pointers handed
    // over here must not be used after it.
    const CustomerQueryRow query(this,
                                 {nameOf("tKhName", n).constData(), nameOf("btnKhSele", n).constData(),
                                  nameOf("tdate", n, "1").constData(), nameOf("tdate", n, "2").constData(),
                                  nameOf("btnMenu", n).constData(), nameOf("btnSearch", n).constData()},
                                 [this] { search(); }, [this](QLineEdit *box, bool typed) { emit pickAsked(box, typed); });
    // The row object is local to the constructor; the widgets needed later are copied to members,
    // and its layout is placed in the page further down.
    tKhName = query.box;
    tKhName->setPlaceholderText(QStringLiteral("空白为全部客户，回车键开始查询"));
    tKhName->setMinimumWidth(160);
    btnKhSele = query.pickButton;
    tdateFrom = query.period.from;
    tdateTo = query.period.to;
    btnSearch = query.searchButton;
    QHBoxLayout *row = query.layout;

    // Only the accounts grid has a further digit: the names are cxGrid41, cxGrid5 and cxGrid7.
    grid = named(new QilanGrid(this), nameOf("cxGrid", n, n == 4 ? "1" : "").constData());
    grid->view()->horizontalHeader()->setStretchLastSection(true);
    buildGrid();

    auto *buttons = new QHBoxLayout;
    // chkQk is created for Accounts alone, hence the null tests in search() and
    // applyOwingFilter().
    if (kind == Accounts) {
        chkQk = named(new QCheckBox(QStringLiteral("只显示欠款客户账户"), this), "chkQk");
        buttons->addWidget(chkQk);
        btnXsmx = statsButton(this, "btn_Xsmx", QStringLiteral("销售明细"));
        btnThmx = statsButton(this, "btn_Thmx", QStringLiteral("退货明细"));
        btnHkmx = statsButton(this, "btn_Hkmx", QStringLiteral("回款明细"));
        buttons->addStretch(1);
        for (QPushButton *b : {btnXsmx, btnThmx, btnHkmx})
            buttons->addWidget(b);
        grid->addMenuAction(QStringLiteral("销售明细(&X)"), btnXsmx);
        grid->addMenuAction(QStringLiteral("退货明细(&Y)"), btnThmx);
        grid->addMenuAction(QStringLiteral("回款明细(&Z)"), btnHkmx);
        // clicked fires for the user's click but not for setChecked(), so search() can untick the
        // box without running the filter.
        connect(chkQk, &QCheckBox::clicked, this, &CustomerStatsPage::applyOwingFilter);
    } else {
        buttons->addStretch(1);
        auto *view = statsButton(this, nameOf("btn_ChaKan", n), QStringLiteral("查看单据"));
        buttons->addWidget(view);
        // Checks the row count itself because a double click comes here directly, while the button
        // passes listHasRows first. The document is identified by the djh of the grid's current
        // value.
        auto ask = [this] {
            if (grid->rowCount() > 0)
                emit viewAsked(grid->value(QStringLiteral("djh")).toString());
        };
        connect(view, &QPushButton::clicked, this, [this, ask] {
            if (listHasRows(grid, this))
                ask();
        });
        connect(grid, &QilanGrid::rowDoubleClicked, this, ask);
        grid->addMenuAction(n == 5 ? QStringLiteral("查看单据(&Z)") : QStringLiteral("查看单据(&Y)"), view);
    }
    btnPrin = statsButton(this, nameOf("btn_Prin", n), QStringLiteral("打印"));
    btnExport = statsButton(this, nameOf("btn_Export", n), QStringLiteral("导出"));
    btnExit = statsButton(this, nameOf("btn_Exit", n), QStringLiteral("退出"));
    for (QPushButton *b : {btnPrin, btnExport, btnExit})
        buttons->addWidget(b);
    grid->addMenuAction(QStringLiteral("导出为Excel(&E)"), btnExport);

    auto *v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addWidget(grid, 1);
    v->addLayout(buttons);

    connect(btnPrin, &QPushButton::clicked, this, &CustomerStatsPage::print);
    connect(btnExport, &QPushButton::clicked, this, &CustomerStatsPage::exportGrid);
}

void CustomerStatsPage::closeList()
{
    m_list->close();
}

void CustomerStatsPage::buildGrid()
{
    switch (m_kind) {
    case Accounts:
        grid->setColumns({{"kh_name", "客户名称", 150}, {"xsje", "商品消费额", 100, DisplayFormat::MoneyPattern}, {"thje", "商品退货额", 100, DisplayFormat::MoneyPattern},
                          {"hjje", "合计金额", 100, DisplayFormat::MoneyPattern}, {"ysje", "我方应收金额", 110, DisplayFormat::MoneyPattern}, {"ssje", "我方实收金额", 110, DisplayFormat::MoneyPattern},
                          {"czje", "储值卡", 90, DisplayFormat::StoredValuePattern}, {"qkje", "未收金额", 100, DisplayFormat::MoneyPattern}, {"kh_sn", {}, 0, {}, true}, {"kh_jm", {}, 0, {}, true}});
        // The three bands cover the eight captioned columns, one, three and four in turn; kh_sn
        // and kh_jm have no caption and belong to none.
        grid->setBands({{QStringLiteral("客户"), {"kh_name"}},
                        {QStringLiteral("客户消费商品情况"), {"xsje", "thje", "hjje"}},
                        {QStringLiteral("客户账务情况"), {"ysje", "ssje", "czje", "qkje"}}});
        grid->setFooter({{"kh_name", GridFooter::Count, "客户数目："}, {"xsje", GridFooter::Sum},
                         {"thje", GridFooter::Sum}, {"hjje", GridFooter::Sum}, {"ysje", GridFooter::Sum},
                         {"ssje", GridFooter::Sum}, {"czje", GridFooter::Sum}, {"qkje", GridFooter::Sum}});
        break;
    case Receipts:
        grid->setColumns({{"djh", "单据编号", 130}, {"rq", "单据日期", 90, DisplayFormat::DayFormat}, {"fktype", "收款方式/类型", 110},
                          {"sfje", "收款金额", 100, DisplayFormat::MoneyPattern}, {"kh_name", "客户名称", 130}, {"u_name", "经办人", 70},
                          {"a_name", "操作员", 70}, {"dnote", "备注", 120}, {"kh_sn", {}, 0, {}, true},
                          {"ck_name", {}, 0, {}, true}});
        // The label stands under djh and the count under rq, so that the two read on as one
        // phrase.
        grid->setFooter({{"djh", GridFooter::Text, "记录数量："}, {"rq", GridFooter::Count},
                         {"sfje", GridFooter::Sum}});
        break;
    case Events:
        // As the document list: the columns keep to their figures, the note
        // takes what is left.
        grid->setColumns({{"kh_name", "客户名称", 50}, {"rq", "事件时间", 72, DisplayFormat::DayFormat}, {"djh", "单据号", 102},
                          {"fktype", "事件类型", 66}, {"yfje", "应收金额", 56, DisplayFormat::MoneyPattern}, {"sfje", "实收金额", 56, DisplayFormat::MoneyPattern},
                          {"czkje", "储值卡", 48, DisplayFormat::StoredValuePattern}, {"yhje", "优惠金额", 52, DisplayFormat::MoneyPattern}, {"wfje", "欠款金额", 56, DisplayFormat::MoneyPattern}, {"u_name", "经办人", 36},
                          {"a_name", "操作员", 36}, {"dnote", "备注", 54}, {"kh_sn", {}, 0, {}, true}});
        // Events are counted but no amount is summed, and the printed list likewise passes no sum
        // columns.
        grid->setFooter({{"kh_name", GridFooter::Text, "合计："}, {"rq", GridFooter::Count}});
        WlzwNote::showWhole(grid, QStringLiteral("dnote"));
        break;
    }
    // The grid stays attached to this one model; each search refills m_list instead of replacing
    // it.
    grid->setSourceModel(m_list);
}

void CustomerStatsPage::setPeriod(const QDate &from, const QDate &to)
{
    tdateFrom->setDate(from);
    tdateTo->setDate(to);
}

void CustomerStatsPage::search()
{
    // Goes first because a row test left by the owing filter would go on hiding rows of the new
    // list. The box is unticked along with it, so it never claims a filter that is gone.
    grid->clearFilter();
    if (chkQk)
        chkQk->setChecked(false);
    // The boxes are read once, before the query runs, and the lambda works on its own copy of the
    // conditions.
    const CustomerStatistics::Filter f{tKhName->text(), tdateFrom->date(), tdateTo->date()};
    runReported(this, [this, f] {
        switch (m_kind) {
        case Accounts: CustomerStatistics::openAccounts(*m_list, f); break;
        case Receipts: CustomerStatistics::openReceipts(*m_list, f); break;
        case Events: CustomerStatistics::openEvents(*m_list, f); break;
        }
    });
}

void CustomerStatsPage::applyOwingFilter()
{
    // Serves both directions: unticking ends here with the full list back, while ticking starts
    // from an unfiltered list and adds the test.
    grid->clearFilter();
    if (!chkQk || !chkQk->isChecked())
        return;
    QueryModel *m = m_list;
    // The whole list is read first: the test must see every customer.
    m->waitComplete();
    // Strictly above zero: a customer with 120.00 in qkje stays, one with 0.00 or -30.00 is
    // hidden. The row passed in is used as a row of m_list itself.
    grid->model()->setRowTest([m](int r) { return Money::fromVariant(m->value(r, QStringLiteral("qkje"))) > Money(); });
}

void CustomerStatsPage::print()
{
    if (!listHasRows(grid, this))
        return;
    // Trimmed so that a box holding only spaces prints as all customers, just like an empty one.
    const QString name = tKhName->text().trimmed();
    const QString from = tdateFrom->date().toString(DisplayFormat::DayFormat);
    const QString to = tdateTo->date().toString(DisplayFormat::DayFormat);
    QString title;
    QList<QPair<QString, QString>> columns;
    QStringList sums;
    switch (m_kind) {
    case Accounts:
        title = QStringLiteral("客户财务表");
        // The printed captions speak from the customer's side: ysje is headed 我方应收金额 in the grid
        // but 客户应付金额 on paper.
        columns = {{"kh_name", "客户名称"}, {"xsje", "商品销售额"}, {"thje", "商品退货额"}, {"hjje", "相差金额"},
                   {"ysje", "客户应付金额"}, {"ssje", "客户实付金额"}, {"czje", "储值卡"}, {"qkje", "未收金额"}};
        sums = {"xsje", "thje", "hjje", "ysje", "ssje", "czje", "qkje"};
        break;
    case Receipts:
        title = QStringLiteral("客户回款明细表");
        columns = {{"djh", "单据编号"}, {"rq", "日期"}, {"fktype", "收款方式/类型"}, {"sfje", "收款金额"},
                   {"kh_name", "客户名称"}, {"u_name", "经办人"}, {"a_name", "操作员"}, {"dnote", "备注"}};
        sums = {"sfje"};
        break;
    case Events:
        title = QStringLiteral("(") + (name.isEmpty() ? QStringLiteral("全部客户") : name) + QStringLiteral(")事件跟踪");
        // Fewer columns than in the grid: yhje and wfje are shown there but not printed.
        columns = {{"kh_name", "客户名称"}, {"rq", "事件时间"}, {"djh", "单据编号"}, {"fktype", "事件类型"},
                   {"yfje", "应收金额"}, {"sfje", "实收金额"}, {"czkje", "储值卡"}, {"u_name", "经办人"},
                   {"a_name", "操作员"}, {"dnote", "备注"}};
        break;
    }
    // The period is passed both as one line of text and as the separate values date1 and date2;
    // the title and the customer's name also go along as named values.
    DocumentQueryPanel::previewList(this, grid, title, QStringLiteral("查询日期：") + from + QStringLiteral(" 至 ") + to,
                                    columns, sums,
                                    {{QStringLiteral("title"), title},
                                     {QStringLiteral("khName"), name.isEmpty() ? QStringLiteral("全部客户") : name},
                                     {QStringLiteral("date1"), from},
                                     {QStringLiteral("date2"), to}});
}

void CustomerStatsPage::exportGrid()
{
    // An empty list ends here, before any export dialog opens.
    if (listHasRows(grid, this))
        grid->exportWithDialog();
}
