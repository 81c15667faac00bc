/*
 * Runs the member list window: the constructor builds the grid, buttons, menus and pages,
 * FormActivate resets them and makes the first search, and later actions work on the current
 * member or on the whole list. A search stores its conditions in m_filter and shows the list from
 * it; printing and clearing the listed points query by the same filter, so they follow the last
 * search and not what has been typed since. Actions go to MemberService or a dialog and then
 * re-read the list. As the rows can arrive in two parts, keepPlace notes where to stand and the
 * completed signal goes there.
 */
#include "members/ui/hygl.h"
#include "members/ui/memberui.h"

#include "core/settings.h"
#include "core/querymodel.h"
#include "documents/ui/firstscreenfill.h"
#include "documents/ui/programcontext.h"
#include "members/memberquery.h"
#include "members/memberservice.h"
#include "members/ui/hygl_add.h"
#include "members/ui/hygl_gjcx.h"
#include "members/ui/hygl_import.h"
#include "members/ui/hyksz.h"
#include "members/ui/hygl_modi.h"
#include "members/ui/hygl_pages.h"
#include "members/memberhistory.h"
#include "platform/clock.h"
#include "ui/inputfilter.h"
#include "members/ui/hygl_zz.h"
#include "members/ui/hyxf.h"
#include "members/ui/hyxf_jc.h"
#include "members/ui/hyxf_pl.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/gridmodel.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/combofill.h"
#include "ui/printservice.h"
#include "ui/report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

using namespace Members;

namespace {
// The order counts: applyCaptions gives the caption at position i to the field at position i, so
// hy_email takes the first caption and hy_qtxx the sixth.
const QStringList CustomFields = {"hy_email", "hy_zjlx", "hy_zjhm", "hy_dwzy", "hy_address", "hy_qtxx"};
// Compared with hy_sn, the member's code, not with the card number hy_bh; ordinaryMember refuses
// the actions it guards for this one.
const QString WalkIn = QStringLiteral("100001");
}

TF_Hygl::TF_Hygl(QWidget *parent) : ListForm(parent, QStringLiteral("cxGrid1View"))
{
    setObjectName(QStringLiteral("TF_Hygl"));
    m_list = new QueryModel(this);
    setWindowTitle(QStringLiteral("会员管理"));
    resize(1010, 690);
    QLineEdit *key = list()->addKeywordRow(QStringLiteral("会员卡号或姓名："), [this] { search(); },
                                           QStringLiteral("查询(F2)"), QStringLiteral("tKey"), QStringLiteral("btnSearch2"));
    key->setPlaceholderText(QStringLiteral("会员卡号、姓名或简码，F2开始查询"));
    comHyfl = named(new QComboBox(this), "comHyfl");
    // Filled when the window shows, after its first layout: it widens to the
    // entries then, as the skin's font would cut "所有等级".
    comHyfl->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    comStatus = named(new QComboBox(this), "comStatus");
    // search casts the chosen index straight to MemberQuery::Status, so these entries must stay in
    // the order of that enum.
    comStatus->addItems({QStringLiteral("所有状态"), QStringLiteral("可用状态"), QStringLiteral("不可用状态")});
    // Each insert at 0 pushes the earlier ones to the right, so the widgets go in backwards: the
    // row reads level label, level box, status label, status box, then what addKeywordRow put
    // there.
    list()->keywordRow()->insertWidget(0, comStatus);
    list()->keywordRow()->insertWidget(0, new QLabel(QStringLiteral("会员状态："), this));
    list()->keywordRow()->insertWidget(0, comHyfl);
    list()->keywordRow()->insertWidget(0, new QLabel(QStringLiteral("会员等级："), this));

    buildMemberGrid();

    buildButtons();
    buildMenus();

    cxPage = named(new QTabWidget(this), "cxPage");
    auto *tab1 = named(new QWidget(cxPage), "cxTab1");
    cxPage->addTab(tab1, QStringLiteral("会员基本信息"));
    placeListIn(tab1, cxPage);
    buildPages();
}

void TF_Hygl::buildMemberGrid()
{
    const QString m = DisplayFormat::MoneyPattern;
    QList<GridColumn> columns = {{"hy_bh", QStringLiteral("会员编号"), 100},
                                 {"hy_name", QStringLiteral("会员姓名"), 100},
                                 {"status", QStringLiteral("会员状态"), 70},
                                 {"hy_sex", QStringLiteral("性别"), 40},
                                 {"hy_jrrq", QStringLiteral("加入日期"), 90},
                                 {"hh_name", QStringLiteral("优惠方式"), 80},
                                 {"hl_name", QStringLiteral("会员级别"), 80},
                                 {"hy_jf", QStringLiteral("会员积分"), 70},
                                 {"hy_zje", QStringLiteral("累计消费"), 90, m},
                                 {"hy_zhje", QStringLiteral("卡内金额"), 90, m},
                                 {"jfsj", QStringLiteral("按积分升级"), 70},
                                 {"hy_cs", QStringLiteral("剩余次数"), 60},
                                 {"qx", QStringLiteral("使用期限"), 60},
                                 {"hy_dqrq", QStringLiteral("失效日期"), 90},
                                 {"hy_sr", QStringLiteral("会员生日"), 90},
                                 {"hy_tele", QStringLiteral("固定电话"), 100},
                                 {"hy_mobile", QStringLiteral("移动电话"), 100}};
    // The field name serves as the caption until applyCaptions puts the stored one in its place.
    for (const QString &f : CustomFields)
        columns << GridColumn{f, f, 90};
    // Columns without caption or width carry values for the code: currentMember and the completed
    // handler below use hy_sn, captionToggles uses hy_status.
    columns << GridColumn{"hy_note", QStringLiteral("备注"), 120} << GridColumn{"hy_sn", {}, 0, {}, true}
            << GridColumn{"hy_status", {}, 0, {}, true} << GridColumn{"id", {}, 0, {}, true};
    grid()->setColumns(columns);
    grid()->setFooter({{"hy_bh", GridFooter::Count, QStringLiteral("记录数：")},
                       {"hy_name", GridFooter::Count},
                       {"hy_zje", GridFooter::Sum, QStringLiteral("合计：")},
                       {"hy_zhje", GridFooter::Sum, MemberUi::NetStoredCaption}});
    // A long list shows its first screen at once and the rest when read; the
    // footers say "…" until then.
    GoodsGrids::keepRowWhenComplete(grid(), m_list);
    connect(m_list, &QueryModel::completed, this, [this] {
        // Both marks are taken and reset in one step, so a place noted for one reading is used
        // once, and a later completion without a mark does not move the operator from here.
        const QString sn = std::exchange(m_placeSn, QString());
        const int row = std::exchange(m_placeRow, -1);
        // A noted member wins over a noted row. The row is cut to the last one there is: with row
        // 180 noted and 150 rows read, the operator lands on row 149; an empty list is left alone.
        if (!sn.isEmpty())
            grid()->locate(QStringLiteral("hy_sn"), sn);
        else if (row >= 0 && grid()->rowCount() > 0)
            grid()->setCurrentRow(qMin(row, grid()->rowCount() - 1));
    });
    connect(grid(), &QilanGrid::rowDoubleClicked, this, [this] { modify(); });
    // Qt sends clicked for the mouse only, so moving through the rows by keyboard does not run the
    // consumption search through this connection.
    connect(grid()->view(), &QTableView::clicked, this, &TF_Hygl::setPosxsd);
}

void TF_Hygl::buildButtons()
{
    list()->addButton(QStringLiteral("btn_Add"), QStringLiteral("增加会员"), [this] { add(); });
    list()->addButton(QStringLiteral("btn_Modi"), QStringLiteral("修改会员"), [this] { modify(); });
    list()->addButton(QStringLiteral("btn_Dele"), QStringLiteral("删除会员"), [this] { remove(); });
    list()->addButton(QStringLiteral("btn_In"), QStringLiteral("导入会员"), [this] {
        TF_Hygl_Import::open(this);
        reloadList();
    });
    list()->addButton(QStringLiteral("btn_Out"), QStringLiteral("导出会员"), [this] { list()->exportList(); });
    list()->addButton(QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { print(); });
    // The check on the default member comes first in the condition, so the dialog does not open
    // for that one; the list is re-read only when the dialog returns true.
    list()->addButton(QStringLiteral("btn_Cz"), QStringLiteral("储值续费"), [this] {
        if (ordinaryMember(QStringLiteral("默认会员不能续费！")) && TF_Hyxf::open(this, currentMember()))
            reloadList(currentMember());
    });
    list()->addButton(QStringLiteral("btn_Jc"), QStringLiteral("计次续费"), [this] {
        if (ordinaryMember(QStringLiteral("默认会员不能续费！"))) {
            const QString sn = currentMember();
            TF_Hyxf_Jc::open(this, sn);
            reloadList(sn);
        }
    });
    list()->addButton(QStringLiteral("btn_Hyxf"), QStringLiteral("批量续费"), [this] {
        if (list()->isEmpty())
            return;
        TF_Hyxf_pl::open(this);
        reloadList();
    });
    list()->addButton(QStringLiteral("btn_Hysz"), QStringLiteral("会员设置"), [this] { cardSettings(); });
    list()->addButton(QStringLiteral("btn_Gjcx"), QStringLiteral("高级查询"), [this] { advancedQuery(); });
    auto *btnQtsz = named(new QPushButton(QStringLiteral("其他设置"), this), "btn_Qtsz");
    list()->addToButtonRow(btnQtsz);
    list()->addButtonStretch();
    list()->addButton(QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    // Runs before buildPages, so only buttons already on the window are reached. The underscore in
    // the prefix matters: it passes over names such as btnSearch2.
    for (QPushButton *b : findChildren<QPushButton *>())
        if (b->objectName().startsWith(QLatin1String("btn_")))
            b->setMinimumWidth(60);
    // exec holds until the menu closes, so the toggle caption is made to suit the current row
    // beforehand. The point (0, button height) puts the menu under the button's lower left corner.
    connect(btnQtsz, &QPushButton::clicked, this, [this, btnQtsz] {
        captionToggles();
        PopupMenu_Qtsz->exec(btnQtsz->mapToGlobal(QPoint(0, btnQtsz->height())));
    });
}

void TF_Hygl::buildPages()
{
    const QString m = DisplayFormat::MoneyPattern;
    consumption = new MemberPeriodPage(cxPage, {"cxGrid21View", "tdate21", "tdate22", "btnMenu", "tKey2", "btnSearch3",
                                                "cxButton2", "btn_Export", "cxButton3"},
                                       QStringLiteral("会员消费情况"), &MemberHistory::openConsumption, [this] { close(); });
    consumption->setObjectName(QStringLiteral("cxTab2"));
    consumption->grid()->setColumns({{"xsrq", QStringLiteral("消费日期"), 140},
                                     {"hy_bh", QStringLiteral("会员卡号"), 90},
                                     {"hy_name", QStringLiteral("会员姓名"), 80},
                                     {"g_sn", QStringLiteral("商品编号"), 90},
                                     {"g_name", QStringLiteral("商品名称"), 140},
                                     {"dw_name", QStringLiteral("单位"), 45},
                                     {"dj", QStringLiteral("单价"), 75, m},
                                     {"dzl", QStringLiteral("折扣率"), 55, QStringLiteral("0.00;0.00")},
                                     {"zhj", QStringLiteral("折后价"), 75, m},
                                     {"sl", QStringLiteral("数量"), 55},
                                     {"zje", QStringLiteral("总金额"), 115, m},
                                     {"a_name", QStringLiteral("操作员"), 60},
                                     {"zffs", QStringLiteral("付款方式"), 80}});
    consumption->grid()->setFooter({{"xsrq", GridFooter::Count, QStringLiteral("记录数：")},
                                    {"hy_bh", GridFooter::Count},
                                    {"sl", GridFooter::Sum},
                                    {"zje", GridFooter::Sum, QStringLiteral("合计：")}});
    cxPage->addTab(consumption, QStringLiteral("会员消费情况"));

    topUps = new MemberPeriodPage(cxPage, {"cxGrid3View", "tdate31", "tdate32", "btnMenu3", "tKey3", "btnSearch4",
                                           "btnPrin3", "btnExport3", "btnExit3"},
                                  QStringLiteral("会员续费情况表"), &MemberHistory::openTopUps, [this] { close(); });
    topUps->setObjectName(QStringLiteral("cxTab3"));
    topUps->grid()->setColumns({{"xf_rq", QStringLiteral("交费日期"), 140},
                                {"hy_bh", QStringLiteral("会员卡号"), 100},
                                {"hy_name", QStringLiteral("会员姓名"), 100},
                                {"xf_je", QStringLiteral("续费金额"), 120, m},
                                {"sjje", QStringLiteral("实际存入"), 100, m},
                                {"xf_zt", QStringLiteral("续费类别"), 100},
                                {"xf_note", QStringLiteral("备注"), 200},
                                {"hy_sn", {}, 0, {}, true},
                                {"xf_yhje", {}, 0, {}, true},
                                {"id", {}, 0, {}, true}});
    topUps->grid()->setFooter({{"xf_rq", GridFooter::Count, QStringLiteral("记录数：")},
                               {"hy_bh", GridFooter::Count},
                               {"xf_je", GridFooter::Sum, QStringLiteral("合计：")},
                               {"sjje", GridFooter::Sum}});
    cxPage->addTab(topUps, QStringLiteral("会员续费情况"));

    tree = named(new MemberTreePage(cxPage), "cxTab4");
    TypingFilter::install(tree->tname);
    cxPage->addTab(tree, QStringLiteral("会员多级显示"));
    // Top-ups and the tree are read on choosing their page, by index, so the order of addTab is
    // fixed: list 0, consumption 1, top-ups 2, tree 3. Page 1 needs no branch, since setPosxsd
    // runs the consumption with each search and click.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 2)
            topUps->run();
        else if (page == 3)
            tree->build();
    });
}

void TF_Hygl::setPosxsd()
{
    consumption->run();
}

void TF_Hygl::keyPressEvent(QKeyEvent *event)
{
    // Plain F3 is used up here; with Shift, Ctrl or another modifier it goes on to ListForm like
    // the other keys.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        setPosxsd();
        return;
    }
    ListForm::keyPressEvent(event);
}

void TF_Hygl::buildMenus()
{
    const auto act = [this](QMenu *menu, const QString &caption, auto fn) {
        QAction *a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, fn);
        return a;
    };
    PopupMenu_Qtsz = named(new QMenu(this), "PopupMenu_Qtsz");
    QMenu *q = PopupMenu_Qtsz;
    act(q, QStringLiteral("会员换卡(&T)"), [this] { openOnMember(&TF_Hygl_Hk::open); });
    act(q, QStringLiteral("会员转账(&U)"), [this] { transfer(); });
    m_toggleMenu = act(q, QStringLiteral("设置会员状态为“不可用”(&V)"), [this] { toggleStatus(); });
    act(q, QStringLiteral("修改会员密码(&W)"), [this] { openOnMember(&TF_Hygl_Pwd::open); });
    QMenu *clear = q->addMenu(QStringLiteral("清除会员积分(&X)"));
    act(clear, QStringLiteral("清除当前会员的积分(&Y)"), [this] { clearCurrentPoints(); });
    act(clear, QStringLiteral("清除所有会员的积分(&Z)"), [this] { clearListedPoints(); });
    q->addSeparator();
    act(q, QStringLiteral("导出会员手机号(&Y)"), [this] { TF_Hygl_Mobile::open(this); });
    act(q, QStringLiteral("导出会员信息(&Z)"), [this] { list()->exportList(); });

    QMenu *c = grid()->menu();
    m_toggleContext = act(c, QStringLiteral("设置会员状态为“不可用”(&U)"), [this] { toggleStatus(); });
    act(c, QStringLiteral("修改会员密码(&V)"), [this] { openOnMember(&TF_Hygl_Pwd::open); });
    QMenu *topUps = c->addMenu(QStringLiteral("会员续费(&W)"));
    // Each entry clicks the button of that name, so the button's own checks and reload apply to
    // the menu too. The names must match those given in buildButtons, as the button is looked up
    // only when the entry is chosen.
    for (auto [caption, button] : {std::pair{"储值续费(&X)", "btn_Cz"}, {"计次续费(&Y)", "btn_Jc"}, {"批量续费(&Z)", "btn_Hyxf"}})
        act(topUps, QString::fromUtf8(caption), [this, name = QString::fromLatin1(button)] {
            findChild<QPushButton *>(name)->click();
        });
    QMenu *points = c->addMenu(QStringLiteral("清除会员积分(&X)"));
    act(points, QStringLiteral("清除当前会员积分(&Y)"), [this] { clearCurrentPoints(); });
    act(points, QStringLiteral("清除所有会员积分(&Z)"), [this] { clearListedPoints(); });
    c->addSeparator();
    act(c, QStringLiteral("修改会员信息(&Y)"), [this] { modify(); });
    act(c, QStringLiteral("删除会员信息(&Z)"), [this] { remove(); });
    connect(grid(), &QilanGrid::menuAboutToShow, this, &TF_Hygl::captionToggles);
}

void TF_Hygl::captionToggles()
{
    // An empty list counts as enabled, so there is a caption even without a row. Status 0 is the
    // unavailable one, and the caption names the state the click is to bring: 0 offers 可用, any
    // other value 不可用.
    const bool enabled = list()->isEmpty() || list()->value(QStringLiteral("hy_status")).toInt() != 0;
    const QString to = enabled ? QStringLiteral("设置会员状态为“不可用”") : QStringLiteral("设置会员状态为“可用”");
    m_toggleMenu->setText(to + QStringLiteral("(&V)"));
    m_toggleContext->setText(to + QStringLiteral("(&U)"));
}

// Brings the window back to its opening state; the search comes last because it reads the boxes
// and the consumption period set before it.
void TF_Hygl::FormActivate()
{
    {
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentIndex(0);
    }
    const QDate today = Clock::today();
    consumption->setPeriod(today, today);
    // On the 15th this gives the 1st to the 15th, while the consumption covers the 15th alone.
    topUps->setPeriod(QDate(today.year(), today.month(), 1), today);
    for (QLineEdit *box : {list()->keyBox(), consumption->keyBox(), topUps->keyBox(), tree->tname})
        box->clear();
    ComboSource levels = MemberLists::levels();
    levels.extraItem = QStringLiteral("所有等级");
    QString error;
    // A failure to read the levels is shown but does not stop the opening: the member search still
    // runs.
    if (!fillCombo(comHyfl, levels, &error))
        Msg::warn(this, error);
    comHyfl->setCurrentIndex(0);
    comStatus->setCurrentIndex(0);
    applyCaptions();
    search();
}

void TF_Hygl::applyCaptions()
{
    const QStringList captions = MemberService::customCaptions();
    QList<GridColumn> columns = grid()->model()->columns();
    for (GridColumn &c : columns) {
        // Fields outside CustomFields give -1 and keep their caption; so does a custom field when
        // fewer captions are stored. With four captions, the fields at positions 4 and 5 are left
        // as they were.
        const int i = int(CustomFields.indexOf(c.field));
        if (i >= 0 && i < captions.size())
            c.caption = captions.at(i);
    }
    grid()->setColumns(columns);
}

void TF_Hygl::search()
{
    // Fills ListFilter in the order of its members: text, level key, status, criteria. nullopt
    // drops the criteria of an earlier advanced search.
    m_filter = {list()->keyBox()->text(), comHyfl->currentData().toString(),
                MemberQuery::Status(comStatus->currentIndex()), std::nullopt};
    showList();
}

void TF_Hygl::showList()
{
    const int row = grid()->currentRow();
    if (list()->show([this] {
            MemberQuery::openList(*m_list, m_filter);
            return m_list;
        }))
        keepPlace(row, QString());
    setPosxsd();
}

void TF_Hygl::reloadList(const QString &memberSn)
{
    const int row = grid()->currentRow();
    if (list()->reload(memberSn.isEmpty() ? QString() : QStringLiteral("hy_sn"), memberSn))
        keepPlace(row, memberSn);
}

// Decides what is left for the completed handler. Marks from an earlier reading are dropped first;
// a complete list needs none, nor does a member already current or a row already read in. Example:
// with 50 rows in and row 180 wanted, m_placeRow becomes 180, while row 30 leaves it at -1.
void TF_Hygl::keepPlace(int row, const QString &memberSn)
{
    m_placeSn.clear();
    m_placeRow = -1;
    if (m_list->isComplete())
        return;
    if (!memberSn.isEmpty()) {
        if (currentMember() != memberSn)
            m_placeSn = memberSn;
    } else if (row >= grid()->rowCount()) {
        m_placeRow = row;
    }
}

void TF_Hygl::searchWith(const MemberCriteria &criteria)
{
    // Same as search but for the criteria: the key box, level and status go into the filter as
    // well.
    m_filter = {list()->keyBox()->text(), comHyfl->currentData().toString(),
                MemberQuery::Status(comStatus->currentIndex()), criteria};
    showList();
}

void TF_Hygl::advancedQuery()
{
    if (const auto criteria = TF_Hygl_Gjcx::ask(this))
        searchWith(*criteria);
}

QString TF_Hygl::currentMember() const
{
    return list()->value(QStringLiteral("hy_sn")).toString();
}

// Gate for actions closed to the default member. An empty list is refused silently, the default
// member with the caller's own message; so true also means that the list has a member to work on.
bool TF_Hygl::ordinaryMember(const QString &refusal)
{
    if (list()->isEmpty())
        return false;
    if (currentMember() == WalkIn) {
        Msg::info(this, refusal);
        return false;
    }
    return true;
}

// The list is re-read after an error as well, so it shows what is stored. No member code is
// passed: after a removal that code is gone, and the row number is what keeps the place.
void TF_Hygl::afterPosting(const QString &error)
{
    if (!error.isEmpty())
        Msg::info(this, error);
    reloadList();
}

void TF_Hygl::add()
{
    TF_Hygl_Add::open(this);
    // The add dialog may have renamed the custom fields.
    applyCaptions();
    reloadList();
}

void TF_Hygl::modify()
{
    if (!ordinaryMember(QStringLiteral("该会员为系统默认会员，不能修改！")))
        return;
    const QString sn = currentMember();
    if (TF_Hygl_Modi::open(this, sn))
        reloadList(sn);
}

void TF_Hygl::openOnMember(bool (*open)(QWidget *, const QString &))
{
    if (list()->isEmpty())
        return;
    const QString sn = currentMember();
    if (open(this, sn))
        reloadList(sn);
}

void TF_Hygl::transfer()
{
    if (list()->isEmpty())
        return;
    const QString sn = currentMember();
    if (TF_Hygl_Zz2::open(this, sn))
        reloadList(sn);
}

void TF_Hygl::cardSettings()
{
    // The settings change how every member is priced: the same rights as the main menu's item.
    if (!Windows::mayEnter(this, QStringLiteral("会员卡设置"), {{"rcgl", 3}, {"qtcz", 3}}))
        return;
    TF_Hyksz::open(this);
    reloadList();
}

void TF_Hygl::toggleStatus()
{
    if (list()->isEmpty())
        return;
    // Only the member code is sent, not the wanted state: the menu caption is a hint, and the
    // service settles what the new status is.
    afterPosting(MemberService::toggleStatus(currentMember(), programPostingContext()).error);
}

void TF_Hygl::clearCurrentPoints()
{
    if (list()->isEmpty() || !Msg::ask(this, QStringLiteral("您确定要清除该会员的积分吗？")))
        return;
    afterPosting(MemberService::clearPoints({currentMember()}, programPostingContext()).error);
}

void TF_Hygl::clearListedPoints()
{
    // Asks the query and not the grid, whose rows may still be incomplete. It reaches the members
    // of the last filter, even though the menu speaks of all; the list counted in the question is
    // the same one that is cleared.
    const QStringList listed = MemberQuery::listedMembers(m_filter);
    if (listed.isEmpty()
        || !Msg::ask(this, QStringLiteral("您确定要清除当前%1会员的积分吗？").arg(listed.size())))
        return;
    afterPosting(MemberService::clearPoints(listed, programPostingContext()).error);
}

void TF_Hygl::remove()
{
    if (list()->isEmpty())
        return;
    // The refusal is asked for before the question, so the operator does not confirm a removal
    // that this check turns down.
    const QString refusal = MemberService::checkRemove(currentMember());
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    if (!Msg::ask(this, QStringLiteral("您确定要删除该会员信息吗！")))
        return;
    afterPosting(MemberService::remove(currentMember(), currentSettings().points.referralBonus, programPostingContext()).error);
}

void TF_Hygl::print()
{
    if (list()->isEmpty())
        return;
    // Printing reads its own rows with the filter, so the list on the screen keeps its model and
    // place. rows is declared before report and so outlives it.
    QueryModel rows;
    std::optional<Report> report;
    try {
        MemberQuery::openList(rows, m_filter);
        PrintPreparation reading(this, rows);
        report = MemberUi::memberListReport(reading, rows, QStringLiteral("会员管理"));
        if (report)
            printService().preview(*report, this);
    } catch (const DbError &e) {
        Msg::info(this, e.message());
    }
    // Outside the try, so a report already built is let go even if the preview threw a DbError.
    if (report)
        PrintPreparation::letGo(std::move(*report));
}
