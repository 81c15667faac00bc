/*
 * Builds the member card settings window and handles its edits: member levels and discount types,
 * points rules with card options and specially counted goods, gift goods, and a query of gifts
 * handed out. The constructor creates the four pages with their grids and models. FormActivate
 * then fills the first page and the gift query, while pageChanged loads the second and third pages
 * when they are entered. Edits follow one path: the handler takes the current row's code, a dialog
 * or a CardSettings or GoodsMarks call does the change, and the lists concerned are read again.
 * The class chosen on the points page is kept in m_classSn and narrows the goods offered there.
 */
#include "members/ui/hyksz.h"
#include "members/memberquery.h"

#include "core/dberror.h"
#include "core/params.h"
#include "core/settings.h"
#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "masterdata/goodsclass.h"
#include "ui/priceedit.h"
#include "members/cardsettings.h"
#include "members/goodsmarks.h"
#include "members/pricequeries.h"
#include "members/ui/hyksz_dialogs.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/classtree.h"
#include "ui/datemenuui.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/reported.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlField>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Members;

namespace {

// Shared by the four goods lists on the points and gifts pages, so a change here shows in all of
// them.
const QList<GridColumn> kGoodsColumns{{"g_sn", QStringLiteral("商品编号"), 90},
                                      {"g_name", QStringLiteral("商品名称"), 150},
                                      {"dw_name", QStringLiteral("单位"), 45},
                                      {"gg_name", QStringLiteral("规格型号"), 80},
                                      {"color_name", QStringLiteral("颜色"), 50}};

// A goods grid with the shared columns, an extra column and the count footer.
QilanGrid *goodsGrid(QWidget *parent, const char *name, const GridColumn *extra, QueryModel **model)
{
    auto *grid = named(new QilanGrid(parent), name);
    // A copy, so that the extra column of one list does not reach the others. A null extra leaves
    // the shared five columns.
    QList<GridColumn> columns = kGoodsColumns;
    if (extra)
        columns << *extra;
    grid->setColumns(columns);
    grid->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("合计：")},
                     {"g_name", GridFooter::Count, QStringLiteral("记录数：")}});
    *model = GoodsGrids::ownModel(grid);
    GoodsGrids::stretch(grid, QStringLiteral("g_name"));
    return grid;
}

// A whole number box accepts 0 to 99999 through a validator, the other kind is a price box with 2
// decimals. maxLength counts characters including the decimal point: with 6, "999.99" fits and
// "1000.00" does not.
QLineEdit *numberBox(QWidget *parent, const char *name, int maxLength, bool whole)
{
    QLineEdit *e = whole ? named(new QLineEdit(parent), name) : priceEdit(parent, name, 2);
    // The box is the validator's parent, so both are destroyed together.
    if (whole)
        e->setValidator(new QIntValidator(0, 99999, e));
    e->setMaxLength(maxLength);
    e->setMaximumWidth(80);
    return e;
}

// A group with a grid and, below it, its buttons.
QGroupBox *gridGroup(QWidget *parent, const QString &title, QWidget *top, QilanGrid *grid,
                     const QList<QWidget *> &buttons)
{
    // Adding the widgets to this layout makes the box their parent, whatever parent they were
    // created with. The grid takes the spare height, and a null top simply leaves out the filter
    // row.
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    if (top)
        layout->addWidget(top);
    layout->addWidget(grid, 1);
    layout->addLayout(GoodsGrids::buttonRow(buttons));
    return box;
}

// Puts a caption to the left of an existing widget. The widget moves under the new row, so callers
// must place the returned row in their layout, not the widget itself.
QWidget *captioned(QWidget *parent, const QString &caption, QWidget *box)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    // Without margins the row lines up with the neighbours in the layout that receives it.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption, row));
    layout->addWidget(box, 1);
    return row;
}

// The current goods of a list as the dialogs read it.
QSqlRecord goodsRecord(const QilanGrid *grid)
{
    // The values are copied into a record of its own, so a dialog works from the row as it was
    // when opened. Some fields, such as g_sccs and g_kc, are not among the grid's columns and are
    // asked for by field name. A dialog that needs another field needs it added to this list.
    QSqlRecord r;
    for (const char *f : {"g_sn", "g_name", "gg_name", "dw_name", "g_sccs", "color_name", "g_kc", "g_bz", "g_tsjf",
                          "g_zpjf", "g_zpck"}) {
        const QString name = QLatin1String(f);
        r.append(QSqlField(name));
        r.setValue(name, grid->value(name));
    }
    return r;
}

} // namespace

TF_Hyksz::TF_Hyksz(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("会员卡设置"));
    // The tab widget is created first, but the pages are built with the form as parent and move
    // into it through addTab. Their order fixes the indexes that pageChanged tests: 1 for points,
    // 2 for gifts.
    cxPage = named(new QTabWidget(this), "cxPage");
    cxTab1 = buildLevelsPage();
    cxTab2 = buildPointsPage();
    cxTab3 = buildGiftsPage();
    cxTab4 = buildQueryPage();
    cxPage->addTab(cxTab1, QStringLiteral("会员卡设置"));
    cxPage->addTab(cxTab2, QStringLiteral("IC卡、积分设置"));
    cxPage->addTab(cxTab3, QStringLiteral("赠品设置"));
    cxPage->addTab(cxTab4, QStringLiteral("赠品查询"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxPage);
    // QTabWidget emits currentChanged when it receives its first tab. Connecting after the tabs
    // are added means pageChanged hears only of later switches.
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_Hyksz::pageChanged);
    resize(1000, 700);
}

// Creates the two lists of the first page, levels above and discount types below, each with its
// own model. Models are filled later, by reloadLevels and reloadCardTypes.
QWidget *TF_Hyksz::buildLevelsPage()
{
    auto *page = named(new QWidget(this), "cxTab1");
    cxGridView = named(new QilanGrid(page), "cxGridView");
    cxGridView->setColumns({{"hl_sn", QStringLiteral("编号"), 80},
                            {"hl_name", QStringLiteral("级别名称"), 200},
                            {"hl_zk", QStringLiteral("级别折扣"), 90, QStringLiteral("0.00;0.00")},
                            {"hl_jfxx", QStringLiteral("积分下限"), 90},
                            {"hl_jfsx", QStringLiteral("积分上限"), 90},
                            {"hl_pfsp", QStringLiteral("批发商品"), 80, {}, false, true}});
    cxGridView->setFooter({{"hl_name", GridFooter::Count, QStringLiteral("记录数：")}});
    m_levels = GoodsGrids::ownModel(cxGridView);
    GoodsGrids::stretch(cxGridView, QStringLiteral("hl_name"));
    btnAdd2 = GoodsGrids::button(page, QStringLiteral("btnAdd2"), QStringLiteral("增加"));
    btnModi2 = GoodsGrids::button(page, QStringLiteral("btnModi2"), QStringLiteral("修改"));
    btnDele2 = GoodsGrids::button(page, QStringLiteral("btnDele2"), QStringLiteral("删除"));
    btnExit2 = GoodsGrids::button(page, QStringLiteral("btnExit2"), QStringLiteral("退出"));

    cxGrid1View = named(new QilanGrid(page), "cxGrid1View");
    // hh_sn has no caption and no width. It is the key that modifyCardType and deleteCardType read
    // from the current row and that reloadCardTypes locates by, so it must stay in the grid.
    cxGrid1View->setColumns({{"hh_sn", {}, 0, {}, true},
                             {"hh_name", QStringLiteral("会员卡名称"), 200},
                             {"hh_zlname", QStringLiteral("优惠种类"), 150},
                             {"hh_note", QStringLiteral("优惠说明"), 300}});
    cxGrid1View->setFooter({{"hh_name", GridFooter::Count, QStringLiteral("记录数：")}});
    m_cards = GoodsGrids::ownModel(cxGrid1View);
    GoodsGrids::stretch(cxGrid1View, QStringLiteral("hh_note"));
    btnAdd1 = GoodsGrids::button(page, QStringLiteral("btnAdd1"), QStringLiteral("增加"));
    btnModi1 = GoodsGrids::button(page, QStringLiteral("btnModi1"), QStringLiteral("修改"));
    btnDele1 = GoodsGrids::button(page, QStringLiteral("btnDele1"), QStringLiteral("删除"));

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(gridGroup(page, QStringLiteral("会员等级设置"), nullptr, cxGridView, {btnAdd2, btnModi2, btnDele2, btnExit2}), 1);
    layout->addWidget(gridGroup(page, QStringLiteral("优惠方式设置"), nullptr, cxGrid1View, {btnAdd1, btnModi1, btnDele1}), 1);

    connect(btnAdd2, &QPushButton::clicked, this, &TF_Hyksz::addLevel);
    connect(btnModi2, &QPushButton::clicked, this, &TF_Hyksz::modifyLevel);
    connect(btnDele2, &QPushButton::clicked, this, &TF_Hyksz::deleteLevel);
    connect(btnExit2, &QPushButton::clicked, this, &QDialog::close);
    // A double click takes the same road as the modify button, including the check whether the
    // level may be changed.
    connect(cxGridView, &QilanGrid::rowDoubleClicked, this, &TF_Hyksz::modifyLevel);
    connect(btnAdd1, &QPushButton::clicked, this, &TF_Hyksz::addCardType);
    connect(btnModi1, &QPushButton::clicked, this, &TF_Hyksz::modifyCardType);
    connect(btnDele1, &QPushButton::clicked, this, &TF_Hyksz::deleteCardType);
    connect(cxGrid1View, &QilanGrid::rowDoubleClicked, this, &TF_Hyksz::modifyCardType);
    return page;
}

// Assembles the page from four builders, then connects their widgets. The connections come last
// because they use members such as btnSave1, tKey and btnOK that the builders assign; connecting
// earlier would use unset pointers.
QWidget *TF_Hyksz::buildPointsPage()
{
    auto *page = named(new QWidget(this), "cxTab2");
    cxPage2 = named(new QTabWidget(page), "cxPage2");
    // Both builders parent their tab to cxPage2, so it has to exist before they run.
    buildPointRulesTab();
    buildCardOptionsTab();
    cxPage2->addTab(cxTab11, QStringLiteral("普通商品积分设置"));
    cxPage2->addTab(cxTab12, QStringLiteral("IC卡及其他设置"));

    QGroupBox *special = buildSpecialGoods(page);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(cxPage2);
    layout->addWidget(special, 1);

    // The panel is a child of the page but is not added to its layout, so it can lie over the
    // lists and be moved freely.
    buildClassPanel(page);

    connect(btnSave1, &QPushButton::clicked, this, &TF_Hyksz::savePoints);
    connect(btnSave2, &QPushButton::clicked, this, &TF_Hyksz::saveCardOptions);
    connect(btnKxsz, &QPushButton::clicked, this,
            [this] { Msg::info(this, Windows::unavailableText(QStringLiteral("客显设置"))); });
    // Narrows the candidates at each change of the text, without reading the goods again. The
    // keyword is matched against three fields, of which g_jm is not shown as a column.
    connect(tKey, &QLineEdit::textChanged, this, [this](const QString &text) {
        cxGridGoods1View->setKeyword(text.trimmed(), {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")});
    });
    connect(btnOK, &QPushButton::clicked, this, &TF_Hyksz::chooseClass);
    connect(DBTreeView, &QTreeWidget::itemDoubleClicked, this, &TF_Hyksz::chooseClass);
    // Leaving the panel this way only hides it: the class chosen before and the filter it set stay
    // in force.
    connect(btnQuit, &QPushButton::clicked, RzPanel_Class, &QWidget::hide);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Hyksz::addSpecial);
    connect(cxGridGoods1View, &QilanGrid::rowDoubleClicked, this, &TF_Hyksz::addSpecial);
    connect(btnModi, &QPushButton::clicked, this, &TF_Hyksz::modifySpecial);
    connect(cxGrid2View, &QilanGrid::rowDoubleClicked, this, &TF_Hyksz::modifySpecial);
    connect(btnDele, &QPushButton::clicked, this, &TF_Hyksz::deleteSpecial);
    return page;
}

void TF_Hyksz::buildPointRulesTab()
{
    cxTab11 = named(new QWidget(cxPage2), "cxTab11");
    comJfgz = named(new QComboBox(cxTab11), "comJfgz");
    // The position of an entry is the value that savePoints stores and loadSettings reads: 0 for
    // the first rule, 1 for the second. Reordering the entries would swap the meaning of saved
    // settings.
    comJfgz->addItems({QStringLiteral("储值时积分"), QStringLiteral("消费时积分")});
    // The amount per point may have decimals, while the three boxes below hold whole numbers and
    // are read with toInt on saving.
    tmfje = numberBox(cxTab11, "tmfje", 6, false);
    tjsrjf = numberBox(cxTab11, "tjsrjf", 5, true);
    tjsrjl = numberBox(cxTab11, "tjsrjl", 5, true);
    tdbjf = numberBox(cxTab11, "tdbjf", 5, true);
    tdate1 = dayPicker(cxTab11, "tdate1");
    tdate2 = dayPicker(cxTab11, "tdate2");
    btnSave1 = GoodsGrids::button(cxTab11, QStringLiteral("btnSave1"), QStringLiteral("保存"));
    {
        auto *g = new QGridLayout(cxTab11);
        // The labels start as children of the tab; those added to a group's layout become children
        // of that group.
        auto text = [this](const QString &t) { return new QLabel(t, cxTab11); };
        g->addWidget(text(QStringLiteral("会员积分规则")), 0, 0);
        g->addWidget(comJfgz, 0, 1);
        g->addWidget(text(QStringLiteral("每消费")), 0, 2);
        g->addWidget(tmfje, 0, 3);
        g->addWidget(text(QStringLiteral("元积一分(0表示不积分)")), 0, 4);
        auto *pyramid = new QGroupBox(QStringLiteral("多级会员积分(金字塔模式)设置"), cxTab11);
        auto *pl = new QHBoxLayout(pyramid);
        pl->addWidget(text(QStringLiteral("每当会员积")));
        pl->addWidget(tjsrjf);
        pl->addWidget(text(QStringLiteral("分,介绍人积一分(0表示不积分)")));
        pl->addSpacing(20);
        pl->addWidget(text(QStringLiteral("每推荐一名会员,一次奖励")));
        pl->addWidget(tjsrjl);
        pl->addWidget(text(QStringLiteral("分")));
        pl->addStretch();
        g->addWidget(pyramid, 1, 0, 1, 6);
        auto *multiple = new QGroupBox(QStringLiteral("会员多倍积分设置"), cxTab11);
        auto *ml = new QHBoxLayout(multiple);
        ml->addWidget(tdate1);
        ml->addWidget(text(QStringLiteral("至")));
        ml->addWidget(tdate2);
        ml->addWidget(text(QStringLiteral("日会员可以积")));
        ml->addWidget(tdbjf);
        ml->addWidget(text(QStringLiteral("倍积分(0表示无多倍)")));
        ml->addStretch();
        ml->addWidget(btnSave1);
        g->addWidget(multiple, 2, 0, 1, 6);
        // Column 5 holds nothing in the first row and takes the spare width, which keeps the
        // rule's widgets together on the left. The two groups below span columns 0 to 5 and so
        // fill the full width.
        g->setColumnStretch(5, 1);
    }
}

void TF_Hyksz::buildCardOptionsTab()
{
    cxTab12 = named(new QWidget(cxPage2), "cxTab12");
    chkYelj = named(new QCheckBox(QStringLiteral("本次积分剩余金额累加到下次使用"), cxTab12), "chkYelj");
    chkHysk = named(new QCheckBox(QStringLiteral("会员只能刷卡消费"), cxTab12), "chkHysk");
    chkQchy = named(new QCheckBox(QStringLiteral("会员消费完后自动清除会员信息"), cxTab12), "chkQchy");
    chkXgxf = named(new QCheckBox(QStringLiteral("会员零售消费时允许修改合计金额"), cxTab12), "chkXgxf");
    chkIck = named(new QCheckBox(QStringLiteral("启用IC卡读卡"), cxTab12), "chkIck");
    comICK = named(new QComboBox(cxTab12), "comICK");
    // As with the points rule, the index is what gets stored: 0 for the contact card, 1 for the
    // contactless one.
    comICK->addItems({QStringLiteral("接触式IC卡"), QStringLiteral("感应式IC卡")});
    btnSave2 = GoodsGrids::button(cxTab12, QStringLiteral("btnSave2"), QStringLiteral("保存"));
    btnKxsz = GoodsGrids::button(cxTab12, QStringLiteral("btnKxsz"), QStringLiteral("客显设置"));
    {
        auto *g = new QGridLayout(cxTab12);
        g->addWidget(chkYelj, 0, 0);
        g->addWidget(chkHysk, 0, 1);
        g->addWidget(chkQchy, 1, 0);
        g->addWidget(chkXgxf, 1, 1);
        g->addWidget(chkIck, 2, 0);
        g->addWidget(comICK, 2, 1);
        g->addLayout(GoodsGrids::buttonRow({btnKxsz, btnSave2}), 3, 0, 1, 3);
        g->setColumnStretch(2, 1);
    }
}

// Creates the candidates on the left and the goods already marked on the right. They are filled
// together by reloadSpecial, and the filter row above the left list affects that list alone.
QGroupBox *TF_Hyksz::buildSpecialGoods(QWidget *page)
{
    tname = named(new QLineEdit(page), "tname");
    tname->setReadOnly(true);
    tname->setPlaceholderText(QStringLiteral("点击选择类别"));
    // A read-only line edit has no click signal, so the form watches its events and opens the
    // class panel from eventFilter.
    tname->installEventFilter(this);
    tKey = named(new QLineEdit(page), "tKey");
    tKey->setPlaceholderText(QStringLiteral("商品编号、名称或简码"));
    TypingFilter::install(tKey);
    const GridColumn perPiece{"g_tsjf", QStringLiteral("每件积分"), 70};
    cxGridGoods1View = goodsGrid(page, "cxGridGoods1View", nullptr, &m_goods1);
    cxGrid2View = goodsGrid(page, "cxGrid2View", &perPiece, &m_special);
    btnAdd = GoodsGrids::button(page, QStringLiteral("btnAdd"), QStringLiteral("添加"));
    btnModi = GoodsGrids::button(page, QStringLiteral("btnModi"), QStringLiteral("修改"));
    btnDele = GoodsGrids::button(page, QStringLiteral("btnDele"), QStringLiteral("删除"));

    auto *filters = new QWidget(page);
    auto *fl = new QHBoxLayout(filters);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(captioned(filters, QStringLiteral("商品类别："), tname));
    fl->addWidget(captioned(filters, QStringLiteral("编号或名称："), tKey));
    auto *special = new QGroupBox(QStringLiteral("特殊商品积分(特殊商品是按件数积分)"), page);
    auto *sl = new QHBoxLayout(special);
    sl->addWidget(gridGroup(special, QStringLiteral("所有商品"), filters, cxGridGoods1View, {btnAdd}), 1);
    sl->addWidget(gridGroup(special, QStringLiteral("特殊商品列表"), nullptr, cxGrid2View, {btnModi, btnDele}), 1);
    return special;
}

// The class panel floats over the goods list until a class is chosen.
void TF_Hyksz::buildClassPanel(QWidget *page)
{
    RzPanel_Class = named(new QFrame(page), "RzPanel_Class");
    RzPanel_Class->setFrameShape(QFrame::Box);
    // Child widgets do not paint a background by default; without this the lists beneath would
    // show through the panel.
    RzPanel_Class->setAutoFillBackground(true);
    DBTreeView = named(new ClassTree(RzPanel_Class), "DBTreeView");
    btnOK = GoodsGrids::button(RzPanel_Class, QStringLiteral("btnOK"), QStringLiteral("确认"));
    btnQuit = GoodsGrids::button(RzPanel_Class, QStringLiteral("btnQuit"), QStringLiteral("退出"));
    auto *cl = new QVBoxLayout(RzPanel_Class);
    cl->addWidget(DBTreeView, 1);
    cl->addLayout(GoodsGrids::buttonRow({btnOK, btnQuit}));
    RzPanel_Class->resize(260, 320);
    // A child not explicitly hidden would appear together with the page, at its default position,
    // before anyone clicked the class box.
    RzPanel_Class->hide();
}

// Works like the special goods lists, with candidates on the left and gifts with the points they
// need on the right, but without a class filter.
QWidget *TF_Hyksz::buildGiftsPage()
{
    auto *page = named(new QWidget(this), "cxTab3");
    tKey3 = named(new QLineEdit(page), "tKey3");
    tKey3->setPlaceholderText(QStringLiteral("商品编号、名称或简码"));
    TypingFilter::install(tKey3);
    const GridColumn needed{"g_zpjf", QStringLiteral("所需积分"), 70};
    cxGrid3View = goodsGrid(page, "cxGrid3View", nullptr, &m_goodsC);
    cxGrid4View = goodsGrid(page, "cxGrid4View", &needed, &m_gifts);
    btnZpAdd = GoodsGrids::button(page, QStringLiteral("btnZpAdd"), QStringLiteral("添加"));
    btnZpModi = GoodsGrids::button(page, QStringLiteral("btnZpModi"), QStringLiteral("修改"));
    btnZpDele = GoodsGrids::button(page, QStringLiteral("btnZpDele"), QStringLiteral("删除"));
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(gridGroup(page, QStringLiteral("所有商品"), captioned(page, QStringLiteral("编号或名称："), tKey3),
                                cxGrid3View, {btnZpAdd}),
                      1);
    layout->addWidget(gridGroup(page, QStringLiteral("赠品列表"), nullptr, cxGrid4View, {btnZpModi, btnZpDele}), 1);
    // Filters the loaded candidates while typing. The gift list on the right is not affected.
    connect(tKey3, &QLineEdit::textChanged, this, [this](const QString &text) {
        cxGrid3View->setKeyword(text.trimmed(), {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")});
    });
    connect(btnZpAdd, &QPushButton::clicked, this, &TF_Hyksz::addGift);
    connect(cxGrid3View, &QilanGrid::rowDoubleClicked, this, &TF_Hyksz::addGift);
    connect(btnZpModi, &QPushButton::clicked, this, &TF_Hyksz::modifyGift);
    connect(cxGrid4View, &QilanGrid::rowDoubleClicked, this, &TF_Hyksz::modifyGift);
    connect(btnZpDele, &QPushButton::clicked, this, &TF_Hyksz::deleteGift);
    return page;
}

QWidget *TF_Hyksz::buildQueryPage()
{
    auto *page = named(new QWidget(this), "cxTab4");
    // The helper builds both date boxes and the menu button and receives searchGifts as its
    // callback. The members assigned below must be set before a search runs, since searchGifts
    // reads the dates from them.
    const PeriodPickers period = buildPeriodPickers(page, "tdate11", "tdate12", "btnMenu", [this] { searchGifts(); });
    tdate11 = period.from;
    tdate12 = period.to;
    btnMenu = period.menu;
    btnMenu->setArrowType(Qt::DownArrow);
    tKey4 = named(new QLineEdit(page), "tKey4");
    tKey4->setPlaceholderText(QStringLiteral("商品编号、名称或简码"));
    TypingFilter::install(tKey4);
    btnSearch1 = GoodsGrids::button(page, QStringLiteral("btnSearch1"), QStringLiteral("查询"));
    cxGrid5View = named(new QilanGrid(page), "cxGrid5View");
    cxGrid5View->setColumns({{"hz_rq", QStringLiteral("赠送日期"), 100},
                             {"g_sn", QStringLiteral("商品编号"), 100},
                             {"g_name", QStringLiteral("商品名称"), 200},
                             {"dw_name", QStringLiteral("单位"), 50},
                             {"hz_sl", QStringLiteral("赠送数量"), 80},
                             {"hz_dhjf", QStringLiteral("兑换积分"), 80},
                             {"hy_bh", QStringLiteral("会员卡号"), 100},
                             {"hy_name", QStringLiteral("会员姓名"), 100}});
    // Quantities and exchanged points are totalled in the footer, next to the number of records.
    cxGrid5View->setFooter({{"hz_rq", GridFooter::Text, QStringLiteral("合计：")},
                            {"g_sn", GridFooter::Count, QStringLiteral("记录数：")},
                            {"hz_sl", GridFooter::Sum},
                            {"hz_dhjf", GridFooter::Sum}});
    m_given = GoodsGrids::ownModel(cxGrid5View);
    GoodsGrids::stretch(cxGrid5View, QStringLiteral("g_name"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询日期："), page));
    top->addWidget(tdate11);
    top->addWidget(new QLabel(QStringLiteral("至"), page));
    top->addWidget(tdate12);
    top->addWidget(btnMenu);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("商品编号或名称："), page));
    top->addWidget(tKey4, 1);
    top->addWidget(btnSearch1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(cxGrid5View, 1);
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Hyksz::searchGifts);
    // This box starts a search on Enter or through the button, not while typing, because each
    // search runs the gift query again.
    connect(tKey4, &QLineEdit::returnPressed, this, &TF_Hyksz::searchGifts);
    return page;
}

// Brings the window back to its starting state on activation: first page, today's dates, empty
// search boxes, fresh class tree. Special goods, gifts and stored settings are not read here but
// in pageChanged.
void TF_Hyksz::FormActivate()
{
    reloadLevels();
    reloadCardTypes();
    const QDate today = Clock::today();
    // Only a starting value: loadSettings replaces both dates when the points page is entered.
    tdate1->setDate(today);
    tdate2->setDate(today);
    {
        // Signals are held back so that returning to the first page does not run pageChanged; that
        // page's lists were loaded just above.
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentIndex(0);
    }
    cxPage2->setCurrentIndex(0);
    QList<ClassNode> nodes;
    // The classes are read before the first node is added, so a failed read leaves nodes empty and
    // the tree is given no classes.
    runReported(this, [&] {
        for (const GoodsClass::Node &n : GoodsClass::all())
            nodes << ClassNode{n.cid, n.pid, n.name, n.sn};
    });
    DBTreeView->setNodes(nodes);
    DBTreeView->expandAll();
    // The first class without children, as the operator most often marks a leaf.
    for (QTreeWidgetItemIterator it(DBTreeView); *it; ++it)
        if ((*it)->childCount() == 0) {
            // With a leaf already current, the panel's confirm button has something to choose
            // without a prior click in the tree.
            DBTreeView->setCurrentItem(*it);
            break;
        }
    RzPanel_Class->hide();
    m_classSn.clear();
    // If tKey or tKey3 held text, clearing it fires textChanged, which hands its grid an empty
    // keyword.
    for (QLineEdit *e : {tname, tKey, tKey3, tKey4})
        e->clear();
    // The query starts with the current month up to today: on 17 May it runs from 1 May to 17 May.
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    // Comes last because it reads tKey4 and both dates, which are reset just above.
    searchGifts();
}

// Reads the data of the points and gifts pages each time they are entered. Settings typed but not
// saved are therefore replaced by the stored ones when the operator leaves the points page and
// comes back. The other two pages need nothing here.
void TF_Hyksz::pageChanged(int index)
{
    if (index == 1) {
        loadSettings();
        reloadSpecial();
    } else if (index == 2) {
        reloadGifts();
    }
}

void TF_Hyksz::reloadLevels(const QString &sn)
{
    GoodsGrids::open(this, m_levels, [this] { Members::MemberLists::openLevels(*m_levels); });
    // Loading the rows anew loses the operator's place, so a caller that knows the level's code
    // passes it to have that row found again. An empty code skips this, as after a deletion.
    if (!sn.isEmpty())
        cxGridView->locate(QStringLiteral("hl_sn"), sn);
}

void TF_Hyksz::reloadCardTypes(const QString &sn)
{
    GoodsGrids::open(this, m_cards, [this] { Members::MemberLists::openCardTypes(*m_cards); });
    // Locates by the hidden key column, since that is the code the add and modify handlers pass.
    if (!sn.isEmpty())
        cxGrid1View->locate(QStringLiteral("hh_sn"), sn);
}

// The two lists complement each other: goods that gain or lose the special mark leave one and
// enter the other. Both are read again so that no item shows in both or in neither.
void TF_Hyksz::reloadSpecial()
{
    GoodsGrids::open(this, m_goods1, [this] { GoodsMarks::openList(*m_goods1, GoodsMarks::List::NotSpecial); });
    GoodsGrids::open(this, m_special, [this] { GoodsMarks::openList(*m_special, GoodsMarks::List::Special); });
}

// Gifts and candidates change together in the same way, so both lists are read again.
void TF_Hyksz::reloadGifts()
{
    GoodsGrids::open(this, m_goodsC, [this] { GoodsMarks::openList(*m_goodsC, GoodsMarks::List::NotGift); });
    GoodsGrids::open(this, m_gifts, [this] { GoodsMarks::openList(*m_gifts, GoodsMarks::List::Gift); });
}

// Fills the boxes of both settings tabs from the stored values. This member hides the global
// function of the same name, which the save methods therefore call as ::loadSettings.
void TF_Hyksz::loadSettings()
{
    CardSettings::Points p;
    CardSettings::CardOptions o;
    // Both groups are read into locals before a widget is touched. If either read fails, the boxes
    // keep what they showed instead of mixing old and new values.
    if (!runReported(this, [&] {
            p = CardSettings::points();
            o = CardSettings::cardOptions();
        }))
        return;
    // Rule 0 selects the first entry and any other value the second, so a stored 2 shows like 1.
    comJfgz->setCurrentIndex(p.rule == 0 ? 0 : 1);
    tmfje->setText(p.amountPerPoint.toString());
    tjsrjf->setText(QString::number(p.referrerRatio));
    tjsrjl->setText(QString::number(p.referralBonus));
    tdbjf->setText(QString::number(p.multiple));
    const QDate today = Clock::today();
    // A period that was never set has invalid dates, which a date box cannot show; today stands in
    // for them.
    tdate1->setDate(p.from.isValid() ? p.from : today);
    tdate2->setDate(p.to.isValid() ? p.to : today);
    chkYelj->setChecked(o.carryRemainder);
    chkHysk->setChecked(o.cardOnly);
    chkQchy->setChecked(o.autoClear);
    chkXgxf->setChecked(o.allowTotalEdit);
    chkIck->setChecked(o.icCard);
    // Here the fallback is the first entry: only a stored 1 selects the second, while 0 or 5
    // selects the first.
    comICK->setCurrentIndex(o.icCardType == 1 ? 1 : 0);
}

// Both saves reload the parameters, so sales and top-ups follow at once.
void TF_Hyksz::savePoints()
{
    // The values are matched to the fields of Points by position, and several are plain integers,
    // so a swapped pair would still compile. An empty whole number box gives 0 through toInt,
    // which the captions describe as switched off.
    const CardSettings::Points p{comJfgz->currentIndex(), priceOf(tmfje), tjsrjf->text().toInt(),
                                 tjsrjl->text().toInt(), tdbjf->text().toInt(), tdate1->date(), tdate2->date()};
    QString error = CardSettings::savePoints(p).error;
    // Runs only after a successful save and may fill error itself. The success message therefore
    // needs both steps to succeed; if only the reload fails, its error is shown although the
    // values are already stored.
    if (error.isEmpty())
        ::loadSettings(&error);
    Msg::info(this, error.isEmpty() ? QStringLiteral("保存成功！") : error);
}

void TF_Hyksz::saveCardOptions()
{
    // Five flags in a row are matched by position: their order must follow the fields of
    // CardOptions, as the compiler cannot notice two exchanged flags.
    const CardSettings::CardOptions o{chkYelj->isChecked(), chkHysk->isChecked(), chkQchy->isChecked(),
                                      chkXgxf->isChecked(), chkIck->isChecked(), comICK->currentIndex()};
    // Follows savePoints: an empty error means stored, then the parameters are reloaded, and one
    // message reports the result of both.
    QString error = CardSettings::saveCardOptions(o).error;
    if (error.isEmpty())
        ::loadSettings(&error);
    Msg::info(this, error.isEmpty() ? QStringLiteral("保存成功！") : error);
}

void TF_Hyksz::addLevel()
{
    // The dialog returns the new level's code, or nothing when no level was saved. The code lets
    // the reloaded list stand on the new row.
    if (const auto saved = TF_Hyfl_Add::open(this))
        reloadLevels(*saved);
}

void TF_Hyksz::modifyLevel()
{
    if (cxGridView->currentRow() < 0)
        return;
    const QString sn = cxGridView->value(QStringLiteral("hl_sn")).toString();
    // An empty text means the level may be changed. Otherwise the reason is shown and the dialog
    // is not opened.
    if (const QString refusal = CardSettings::levelModifyRefusal(sn); !refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    if (TF_Hyfl_Modi::open(this, sn))
        reloadLevels(sn);
}

// Goes from the cheapest check to the irreversible step: a current row, then the rules, then the
// operator's answer, then the removal.
void TF_Hyksz::deleteLevel()
{
    if (cxGridView->currentRow() < 0)
        return;
    const QString sn = cxGridView->value(QStringLiteral("hl_sn")).toString();
    QString refusal;
    // If the check itself fails, refusal is still empty, which would read as permission. Returning
    // here keeps a failed check from leading to a deletion.
    if (!runReported(this, [&] { refusal = CardSettings::levelRemoveRefusal(sn); }))
        return;
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    if (!Msg::ask(this, QStringLiteral("您确定要删除该等级信息吗！")))
        return;
    if (const Documents::PostingOutcome removed = CardSettings::removeLevel(sn); !removed)
        Msg::info(this, removed.error);
    // Runs after a failed removal too, so the list shows what is stored and not what was
    // attempted.
    reloadLevels();
}

void TF_Hyksz::addCardType()
{
    // As with levels, nothing is reloaded when the dialog ends without a saved card type.
    if (const auto saved = TF_Hyyh_Add::open(this))
        reloadCardTypes(*saved);
}

void TF_Hyksz::modifyCardType()
{
    if (cxGrid1View->currentRow() < 0)
        return;
    const QString sn = cxGrid1View->value(QStringLiteral("hh_sn")).toString();
    // The rules for changing a card type are asked before the dialog opens, so the operator does
    // not fill in a form that would be turned down.
    if (const QString refusal = CardSettings::cardTypeModifyRefusal(sn); !refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    if (TF_Hyyh_Modi::open(this, sn))
        reloadCardTypes(sn);
}

void TF_Hyksz::deleteCardType()
{
    if (cxGrid1View->currentRow() < 0)
        return;
    const QString sn = cxGrid1View->value(QStringLiteral("hh_sn")).toString();
    QString refusal;
    // As in deleteLevel, an unanswered check must stop here, because the empty refusal would
    // otherwise count as consent.
    if (!runReported(this, [&] { refusal = CardSettings::cardTypeRemoveRefusal(sn); }))
        return;
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    if (!Msg::ask(this, QStringLiteral("您确定要删除该优惠选项信息吗！")))
        return;
    if (const Documents::PostingOutcome removed = CardSettings::removeCardType(sn); !removed)
        Msg::info(this, removed.error);
    reloadCardTypes();
}

// Opens the class panel when the class box is pressed; other events go on to the base class.
bool TF_Hyksz::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tname && event->type() == QEvent::MouseButtonPress) {
        // The panel is placed in the coordinates of its parent, the points page. If the box is 24
        // pixels high and sits at (90, 200) on that page, the panel's corner goes to (90, 224),
        // right under it.
        const QPoint below = tname->mapTo(cxTab2, QPoint(0, tname->height()));
        RzPanel_Class->move(below);
        // Brings the panel above the other children of the page, which could otherwise cover it.
        RzPanel_Class->raise();
        RzPanel_Class->show();
        DBTreeView->setFocus();
        // The press ends here; passed on, the line edit would handle it as an ordinary click after
        // the tree has received the focus.
        return true;
    }
    return QilanForm::eventFilter(watched, event);
}

// Takes over the tree's current item, from the confirm button or a double click, and filters the
// candidates by it. Without a current item the panel stays open and nothing changes.
void TF_Hyksz::chooseClass()
{
    QTreeWidgetItem *item = DBTreeView->currentItem();
    if (!item)
        return;
    m_classSn = ClassTree::codeOf(item);
    // An item without a code stands for no restriction, so the box is left empty. markGoods later
    // reads this text to tell whether a class is chosen.
    tname->setText(m_classSn.isEmpty() ? QString() : item->text(0));
    RzPanel_Class->hide();
    filterSpecialCandidates();
}

// For a class coded 01, goods in 01 and 0103 stay and those in 02 drop out. An empty code must
// take the other branch, which removes the filter.
void TF_Hyksz::filterSpecialCandidates()
{
    // By prefix: the class's own goods and those of the classes coded below it.
    if (m_classSn.isEmpty())
        cxGridGoods1View->clearFilter();
    else
        cxGridGoods1View->setConditions({{QStringLiteral("gc_sn"), m_classSn, GridCondition::StartsWith}});
}

// Common step of the four add and modify handlers: checks for a current row, copies it and opens
// the dialog passed in. False means no row or a dialog that reported no change, so callers reload
// only on true. The dialog's open must be static and have exactly this signature.
bool TF_Hyksz::markGoods(bool (*open)(QWidget *, const QSqlRecord &, bool), QilanGrid *list)
{
    if (list->currentRow() < 0)
        return false;
    // The last argument tells the dialog whether the class box on the points page holds a name; it
    // is passed for the gift lists as well.
    return open(this, goodsRecord(list), !tname->text().isEmpty());
}

void TF_Hyksz::addSpecial()
{
    // Takes the row from the candidates, while modifySpecial takes it from the goods already
    // marked.
    if (markGoods(&TF_Hyksz_Add::open, cxGridGoods1View))
        reloadSpecial();
}

void TF_Hyksz::modifySpecial()
{
    if (markGoods(&TF_Hyksz_Modi::open, cxGrid2View))
        reloadSpecial();
}

void TF_Hyksz::deleteSpecial()
{
    // The row is tested first, so with an empty list the question does not appear.
    if (cxGrid2View->currentRow() < 0 || !Msg::ask(this, QStringLiteral("您确定要删除该特殊商品信息吗！")))
        return;
    if (const Documents::PostingOutcome cleared = GoodsMarks::clearSpecial(cxGrid2View->value(QStringLiteral("g_sn")).toString());
        !cleared)
        Msg::info(this, cleared.error);
    // Runs whether or not the call succeeded, and refreshes both lists because the item may have
    // to return to the candidates.
    reloadSpecial();
}

void TF_Hyksz::addGift()
{
    // Works on the gift candidates; a confirmed dialog moves the item to the right-hand list
    // through the reload.
    if (markGoods(&TF_Hyksz_ZpAdd::open, cxGrid3View))
        reloadGifts();
}

void TF_Hyksz::modifyGift()
{
    if (markGoods(&TF_Hyksz_ZpModi::open, cxGrid4View))
        reloadGifts();
}

void TF_Hyksz::deleteGift()
{
    // As in deleteSpecial, the operator is asked only when there is a current row.
    if (cxGrid4View->currentRow() < 0 || !Msg::ask(this, QStringLiteral("您确定要删除该赠品信息吗！")))
        return;
    if (const Documents::PostingOutcome cleared = GoodsMarks::clearGift(cxGrid4View->value(QStringLiteral("g_sn")).toString());
        !cleared)
        Msg::info(this, cleared.error);
    reloadGifts();
}

// Runs the gift query with the text and dates as they stand in the boxes at that moment.
// FormActivate, the button, Enter and the period pickers' callback all come here, so a change to
// the search conditions belongs in this one place.
void TF_Hyksz::searchGifts()
{
    GoodsGrids::open(this, m_given, [this] { GiftQuery::open(*m_given, tKey4->text(), tdate11->date(), tdate12->date()); });
}
