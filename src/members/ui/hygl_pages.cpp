/*
 * Builds two pages of the member window: a searchable list over a period, and a tree of members by
 * introducer with a detail card and a grid. The period page knows nothing of its data: run() hands
 * the two dates and the key to the reader given at construction, which fills a model the page
 * keeps for its whole life, and printList() prints the grid as it then stands. In the tree page,
 * build() has to run before there is anything to choose. After that a click, the "所有" box and the
 * search all end in showNext(), which refills card and grid from the current tree item and the
 * state of chkAll.
 */
#include "members/ui/hygl_pages.h"
#include "core/querymodel.h"
#include "members/memberquery.h"

#include "core/textutil.h"
#include "masterdata/ui/partnerui.h"
#include "members/memberhistory.h"
#include "members/memberservice.h"
#include "members/ui/memberui.h"
#include "platform/displayformat.h"
#include "ui/datemenuui.h"
#include "ui/grid.h"
#include "ui/listprint.h"
#include "ui/inputfilter.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace Members;

// The names become the object names of the widgets, so one class serves several pages that differ
// only in names, title, reader and close action. `read` and `close` are stored and called later,
// so whatever they capture must outlive the page.
MemberPeriodPage::MemberPeriodPage(QWidget *parent, const Names &n, const QString &title, Reader read,
                                   std::function<void()> close)
    : ListPanel(parent, QString::fromLatin1(n.grid)), m_title(title), m_read(std::move(read)),
      m_rows(new QueryModel(this))
{
    QLineEdit *key = addKeywordRow(QStringLiteral("会员卡号或姓名："), [this] { run(); }, QStringLiteral("查询(F3)"),
                                   QString::fromLatin1(n.key), QString::fromLatin1(n.search));
    key->setPlaceholderText(QStringLiteral("会员卡号、姓名或简码"));
    TypingFilter::install(key);
    dateFrom = dayPicker(this, n.from);
    dateTo = dayPicker(this, n.to);
    btnMenu = named(new QToolButton(this), n.menu);
    btnMenu->setText(QStringLiteral("▼"));
    // Choosing a period from the menu sets both boxes and reads at once. Changing a date box by
    // hand reads nothing until the search is started.
    QMenu *menu = buildDateMenu(this, [this](const QDate &from, const QDate &to) {
        setPeriod(from, to);
        run();
    });
    // exec() wants screen coordinates, so the point 26 pixels below the button's top left corner
    // is mapped first; the menu then drops under the button.
    connect(btnMenu, &QToolButton::clicked, this, [this, menu] { menu->exec(btnMenu->mapToGlobal(QPoint(0, 26))); });
    // The keyword row already holds the key box and its button. Inserting at 0, 1, 2, 3, 4 puts
    // the period in front of them in reading order; inserting each at 0 would reverse it.
    int at = 0;
    for (QWidget *w : QList<QWidget *>{new QLabel(QStringLiteral("查询时间："), this), dateFrom,
                                       new QLabel(QStringLiteral("至"), this), dateTo, btnMenu})
        keywordRow()->insertWidget(at++, w);
    addButton(QString::fromLatin1(n.print), QStringLiteral("打印"), [this] { printList(); });
    addButton(QString::fromLatin1(n.exportList), QStringLiteral("导出"), [this] { exportList(); });
    addButtonStretch();
    addButton(QString::fromLatin1(n.exit), QStringLiteral("退出"), std::move(close));
}

// Only fills the two boxes. A caller that wants the matching rows has to call run() afterwards, as
// the date menu does.
void MemberPeriodPage::setPeriod(const QDate &from, const QDate &to)
{
    dateFrom->setDate(from);
    dateTo->setDate(to);
}

void MemberPeriodPage::run()
{
    // The period and the key are copied into the callable here, so it reads what stood in the
    // boxes when run() was called. The same m_rows is refilled by each search and handed back as
    // the model to show.
    show([this, from = dateFrom->date(), to = dateTo->date(), key = keyBox()->text()] {
        m_read(*m_rows, from, to, key);
        return m_rows;
    });
}

void MemberPeriodPage::printList()
{
    const QString from = dateFrom->date().toString(DisplayFormat::DayFormat);
    const QString to = dateTo->date().toString(DisplayFormat::DayFormat);
    PrintPreparation reading(this, *grid()->model());
    // The period goes in as text beside the title. An empty result means there is no list to
    // print, and the method ends without a preview.
    std::optional<GridPrint> list = GridPrint::fromView(*grid()->view(), reading, m_title, from + QStringLiteral(" 至 ") + to);
    if (!list)
        return;
    // Its total row is the list's own footer: the count and the sums as shown.
    Report r = ListPrint::withFooter(*list, *grid());
    // The variables have to be set before the report is moved into preview(). The list is moved
    // there too, which is why the footer was taken from it earlier.
    r.setVariable(QStringLiteral("date1"), from);
    r.setVariable(QStringLiteral("date2"), to);
    ReportLayouts::preview(std::move(r), std::move(*list), this);
}

// ------------------------------------------------------------ introducer tree

MemberTreePage::MemberTreePage(QWidget *parent) : QWidget(parent), m_introduced(new QueryModel(this))
{
    // The groups say what they hold: the members by introducer, and the
    // chosen member with the members it introduced.
    auto *left = new QGroupBox(QStringLiteral("会员推荐关系"), this);
    tname = PartnerUi::edit(left, QStringLiteral("tname"), 32);
    tname->setPlaceholderText(QStringLiteral("卡号或姓名，回车查找"));
    chkAll = named(new QCheckBox(QStringLiteral("所有"), left), "chkAll");
    DBTreeView = named(new QTreeWidget(left), "DBTreeView");
    DBTreeView->setHeaderHidden(true);
    // The card box the whole width of the group, its hint whole.
    auto *ll = new QGridLayout(left);
    ll->addWidget(new QLabel(QStringLiteral("会员卡号："), left), 0, 0);
    ll->addWidget(chkAll, 0, 1, Qt::AlignRight);
    ll->addWidget(tname, 1, 0, 1, 2);
    ll->addWidget(DBTreeView, 2, 0, 1, 2);

    auto *right = new QGroupBox(QStringLiteral("会员信息及其推荐的会员"), this);
    // The three arrays run in parallel: entry i gives the member pointer to fill, the object name
    // and the caption. A new field needs an entry at the same place in each, and the size 9 and
    // the loop bound changed with them.
    QLabel **labels[9] = {&hy_bh, &hy_name, &hy_jrrq, &hl_name, &hh_name, &hy_jf, &hy_zje, &hy_zhje, &hy_zt};
    const char *names[9] = {"hy_bh", "hy_name", "hy_jrrq", "hl_name", "hh_name", "hy_jf", "hy_zje", "hy_zhje", "hy_zt"};
    const char *captions[9] = {"会员卡号：", "会员名称：", "加入日期：", "会员级别：", "优惠方式：",
                               "会员积分：", "累计消费：", "卡内余额：", "会员状态："};
    auto *card = new QGridLayout;
    for (int i = 0; i < 9; ++i) {
        *labels[i] = MemberUi::valueLabel(right, names[i]);
        // Three fields to a row, each taking two grid columns for caption and value. For i = 4
        // (hh_name) this gives row 1 and column 2, the middle field of the second row.
        PartnerUi::addRow(card, i / 3, QString::fromUtf8(captions[i]), *labels[i], (i % 3) * 2);
    }
    cxGridView = named(new QilanGrid(right), "cxGridView");
    const QString m = DisplayFormat::MoneyPattern;
    // Card to the count-card uses left in view at the size the window
    // opens; the least used columns follow.
    cxGridView->setColumns({{"hy_bh", QStringLiteral("会员卡号"), 62},
                            {"hy_name", QStringLiteral("会员姓名"), 62},
                            {"hy_jrrq", QStringLiteral("加入日期"), 74},
                            {"hh_name", QStringLiteral("优惠方式"), 60},
                            {"hl_name", QStringLiteral("会员等级"), 60},
                            {"hy_jf", QStringLiteral("会员积分"), 60},
                            {"hy_zje", QStringLiteral("累计消费"), 84, m},
                            {"hy_zhje", QStringLiteral("卡内余额"), 100, m},
                            {"hy_cs", QStringLiteral("剩余次数"), 60},
                            {"hy_sex", QStringLiteral("性别"), 36},
                            {"hy_sr", QStringLiteral("出生日期"), 85},
                            {"hy_address", QStringLiteral("联系地址"), 120},
                            {"hy_qtxx", QStringLiteral("其他信息"), 90},
                            {"hy_tele", QStringLiteral("联系电话"), 90},
                            {"hy_zjhm", QStringLiteral("证件号码"), 110},
                            {"hy_dwzy", QStringLiteral("单位职业"), 90},
                            {"hy_email", QStringLiteral("电子邮件"), 110},
                            {"hy_sn", {}, 0, {}, true}});
    cxGridView->setFooter({{"hy_bh", GridFooter::Count, QStringLiteral("记录数：")},
                           {"hy_name", GridFooter::Count},
                           {"hy_jf", GridFooter::Sum},
                           {"hy_zje", GridFooter::Sum},
                           {"hy_zhje", GridFooter::Sum, MemberUi::NetStoredCaption},
                           {"hy_cs", GridFooter::Sum}});
    cxGridView->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lHint = named(new QLabel(QStringLiteral("在左侧选择一位会员，这里显示其资料和他推荐的会员；勾选“所有”列出全部会员。"), right),
                  "lHint");
    lHint->setWordWrap(true);
    auto *rl = new QVBoxLayout(right);
    rl->addWidget(lHint);
    rl->addLayout(card);
    rl->addWidget(cxGridView, 1);

    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 3);
    split->setSizes({215, 765});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split);

    // chkAll is cleared first because showNext() looks at it before the tree; with the box still
    // ticked the click would list all members again.
    connect(DBTreeView, &QTreeWidget::itemClicked, this, [this] {
        chkAll->setChecked(false);
        showNext();
    });
    connect(chkAll, &QCheckBox::clicked, this, &MemberTreePage::showNext);
    connect(tname, &QLineEdit::returnPressed, this, &MemberTreePage::find);
}

// Gives the sn that build() stored under UserRole, or an empty string when the tree has no current
// item. The item's text is the name and would not do as a key.
QString MemberTreePage::currentSn() const
{
    const QTreeWidgetItem *item = DBTreeView->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// Works in two passes, since a member may come before its introducer in the rows. With B (parent
// A) listed before A, the first pass makes both items and the second hangs B under A and puts A at
// the top. It relies on each sn being unique and on a non-empty parentSn naming a row of the same
// list.
void MemberTreePage::build()
{
    // Deletes the old items, so no pointer to a tree item may be kept across build().
    DBTreeView->clear();
    const QList<MemberHistory::TreeRow> rows = MemberHistory::tree();
    QHash<QString, QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const MemberHistory::TreeRow &r : rows) {
        auto *item = new QTreeWidgetItem(QStringList{r.name});
        item->setData(0, Qt::UserRole, r.sn);
        items.insert(r.sn, item);
    }
    QList<QTreeWidgetItem *> top;
    for (const MemberHistory::TreeRow &r : rows) {
        QTreeWidgetItem *item = items.value(r.sn);
        if (r.parentSn.isEmpty())
            top << item;
        else
            items.value(r.parentSn)->addChild(item);
    }
    DBTreeView->addTopLevelItems(top);
    // setChecked() does not emit clicked, the signal this page listens to, so showNext() is called
    // by hand.
    chkAll->setChecked(true);
    showNext();
}

// Clears the card first, so that nothing of the previous member remains when no member is read.
// With chkAll ticked the card stays empty and the grid lists all members; otherwise the chosen
// member fills the card and those it introduced fill the grid.
void MemberTreePage::showNext()
{
    for (QLabel *l : {hy_bh, hy_name, hy_jrrq, hl_name, hh_name, hy_jf, hy_zje, hy_zhje, hy_zt})
        l->clear();
    const QString sn = chkAll->isChecked() ? QString() : currentSn();
    if (!chkAll->isChecked()) {
        const MemberView v = MemberService::read(sn);
        if (v.exists) {
            hy_bh->setText(v.data.card);
            hy_name->setText(v.data.name);
            hy_jrrq->setText(v.data.joined);
            hl_name->setText(v.levelName);
            hh_name->setText(v.cardTypeName);
            hy_jf->setText(v.data.points.toString());
            hy_zje->setText(DisplayFormat::money(v.spent.toDouble()));
            hy_zhje->setText(DisplayFormat::money(v.data.stored.toDouble()));
            hy_zt->setText(v.data.enabled ? QStringLiteral("可用") : QStringLiteral("不可用"));
        }
    }
    // The card number serves as the sign that a member is shown: the hint appears while it is
    // empty.
    lHint->setVisible(hy_bh->text().isEmpty());
    // An empty sn already stands for all members here. With nothing chosen in the tree, the text
    // "\x01" is passed instead, so that case is kept apart from a ticked chkAll.
    MemberHistory::openIntroduced(*m_introduced, chkAll->isChecked() ? QString() : (sn.isEmpty() ? QStringLiteral("\x01") : sn));
    cxGridView->setSourceModel(m_introduced);
}

// Tree items carry only names, so a key that is not itself a name is first turned into one by
// firstNameMatching(). The walk goes parent before children and stops at the first item whose text
// equals the key or that name, so among members of the same name the topmost is taken. An empty
// key or no match leaves the current item as it was, and showNext() then shows that one.
void MemberTreePage::find()
{
    const QString key = storedText(tname->text());
    if (!key.isEmpty()) {
        const QString name = MemberQuery::firstNameMatching(key);
        for (QTreeWidgetItemIterator it(DBTreeView); *it; ++it) {
            if ((*it)->text(0) == key || (!name.isEmpty() && (*it)->text(0) == name)) {
                DBTreeView->setCurrentItem(*it);
                (*it)->setExpanded(true);
                break;
            }
        }
    }
    chkAll->setChecked(false);
    showNext();
}
