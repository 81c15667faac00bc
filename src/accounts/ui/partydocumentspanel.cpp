/*
 * Builds the widgets of a party accounts page and wires its query row; what a search or a typed
 * key does comes in as callbacks. The PartyDocumentsPanel constructor has PartyQueryRow make the
 * query row, copies the row's pointers into its own members and adds the sort buttons to the same
 * layout. It then stacks the lists and the bottom row that buildButtons returns. The date menu and
 * the picker must exist before a page is built, because the row hooks them to its buttons. The
 * bottom buttons are left unconnected here.
 */
#include "accounts/ui/partydocumentspanel.h"

#include "accounts/ui/supplierpickpanel.h"
#include "platform/displayformat.h"
#include "ui/datemenuui.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/named.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

QMenu *partyDateMenu(QWidget *window, std::function<void(const QDate &from, const QDate &to)> pick)
{
    QMenu *menu = buildDateMenu(window, std::move(pick),
                                {QStringLiteral("btnT1"), QStringLiteral("btnU1"), QStringLiteral("btnV1"),
                                 QStringLiteral("btnW1"), QStringLiteral("btnX1"), QStringLiteral("btnY1"),
                                 QStringLiteral("btnZ1"), QStringLiteral("btnAllTime")});
    menu->setObjectName(QStringLiteral("PopupMenu_Date"));
    return menu;
}

void layOutPartyPages(QWidget *window, QTabWidget *pages, QWidget *picker, QWidget *otherPicker)
{
    auto *v = new QVBoxLayout(window);
    // The pages reach the window's sides but for a hair: their lists need the room.
    v->setContentsMargins(2, 6, 2, 6);
    v->addWidget(pages);
    // raise() lifts a widget above the siblings it has at that moment. It comes after addWidget,
    // which may give the pages a new parent and so put them on top; a child added to the window
    // later would again cover the pickers.
    picker->raise();
    otherPicker->raise();
}

QilanGrid *partyGrid(QWidget *parent, const char *name)
{
    auto *g = named(new QilanGrid(parent), name);
    g->view()->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The widgets belong to `page`, but the layout has no parent yet, so the caller has to add it to
// the page's own layout. The struct itself may go as soon as its pointers are copied, since the
// connections hold copies of the pointers and callbacks.
PartyQueryRow::PartyQueryRow(QWidget *page, const QString &partyCaption, const Names &n, QMenu *dateMenu,
                             SupplierPickPanel *picker, const std::function<void()> &run,
                             const std::function<void(QLineEdit *)> &typed)
{
    box = named(new QLineEdit(page), n.box);
    box->setMaxLength(64);
    box->setPlaceholderText(QStringLiteral("回车键开始查询"));
    box->setToolTip(QStringLiteral("回车键开始查询"));
    box->setMinimumWidth(150);
    TypingFilter::install(box);
    auto *pick = named(new QToolButton(page), n.pick);
    pick->setText(QStringLiteral("..."));
    from = dayPicker(page, n.from);
    to = dayPicker(page, n.to);
    auto *menuButton = named(new QPushButton(QStringLiteral("▼"), page), n.menu);
    menuButton->setFixedWidth(32);
    // A push button does not take ownership of its menu, so one date menu can hang under the
    // buttons of several pages and must outlive them through its own parent.
    menuButton->setMenu(dateMenu);
    search = named(new QPushButton(QStringLiteral("查询(F2)"), page), n.search);
    layout = new QHBoxLayout;
    layout->addWidget(new QLabel(partyCaption, page));
    layout->addWidget(box, 1);
    layout->addWidget(pick);
    layout->addWidget(new QLabel(QStringLiteral("日期："), page));
    layout->addWidget(from);
    layout->addWidget(new QLabel(QStringLiteral("至"), page));
    layout->addWidget(to);
    layout->addWidget(menuButton);
    layout->addWidget(search);
    QObject::connect(search, &QPushButton::clicked, page, run);
    QObject::connect(box, &QLineEdit::returnPressed, page, run);
    // The lambdas below need a local copy. Naming `box` in them would capture `this`, the row
    // struct, which is a local of the panel's constructor and is gone by the time a key is typed.
    QLineEdit *edit = box;
    // textEdited follows the operator's own edits but not setText, so filling the box from code
    // does not call `typed`.
    QObject::connect(box, &QLineEdit::textEdited, page, [edit, typed] { typed(edit); });
    QObject::connect(pick, &QToolButton::clicked, page, [picker, edit] {
        // A picker may come without these check boxes. chkAll is tested for both, so a picker that
        // has it must have chkCurrent too.
        if (picker->chkAll) {
            picker->chkAll->setChecked(false);
            picker->chkCurrent->setChecked(false);
        }
        picker->popUp(edit);
    });
}

PartyDocumentsPanel::PartyDocumentsPanel(const Setup &setup, const char *boxName, SupplierPickPanel *picker,
                                         QMenu *dateMenu, std::function<void()> run,
                                         std::function<void(QLineEdit *)> typed, QWidget *parent)
    : QWidget(parent)
{
    // The picker and menu buttons get the same object names whichever party the page serves; the
    // other names come from the caller.
    PartyQueryRow query(this, setup.partyCaption, {boxName, "btnGhsSele", setup.from, setup.to, "btnMenu", setup.search},
                        dateMenu, picker, run, typed);
    box = query.box;
    from = query.from;
    to = query.to;
    searchButton = query.search;
    auto *row = query.layout;
    rSortRq = named(new QRadioButton(QStringLiteral("按日期排序"), this), "rSortRq");
    rSortLx = named(new QRadioButton(QStringLiteral("按类型排序"), this), "rSortLx");
    // The two radio buttons share a parent, so Qt lets just one be checked. The default is set
    // before a window can connect to them, and so starts no search.
    rSortRq->setChecked(true);
    row->addSpacing(8);
    row->addWidget(rSortRq);
    row->addWidget(rSortLx);

    // The window's own factory makes the lists, so setup.grid must not be empty: calling an empty
    // std::function throws.
    documents = setup.grid(this, setup.documents);
    goods = setup.grid(this, setup.goods);
    money = setup.grid(this, setup.money);
    caption = named(new QLabel(this), setup.caption);
    caption->setStyleSheet(QStringLiteral("color: #1f4e9a;"));
    // A long note after the document goes on to a second line, not out of sight.
    caption->setWordWrap(true);
    details = named(new QTabWidget(this), "cxPageDetail");
    // Goods become tab 0 and money tab 1. A null or "" name leaves the tab page without an object
    // name; the tab widget takes over the page, which is made without a parent.
    for (auto [grid, name, title] : {std::tuple{goods, setup.goodsTab, QStringLiteral("单据的商品信息")},
                                     std::tuple{money, setup.moneyTab, setup.moneyCaption}}) {
        auto *tab = new QWidget;
        if (name && *name)
            tab->setObjectName(QString::fromLatin1(name));
        auto *l = new QVBoxLayout(tab);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(grid);
        details->addTab(tab, title);
    }
    auto *lower = new QWidget(this);
    auto *lv = new QVBoxLayout(lower);
    lv->setContentsMargins(0, 0, 0, 0);
    auto *captionRow = new QHBoxLayout;
    captionRow->addWidget(new QLabel(QStringLiteral("单据的详细信息："), lower));
    captionRow->addWidget(caption, 1);
    lv->addLayout(captionRow);
    lv->addWidget(details, 1);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(documents);
    split->addWidget(lower);
    // Extra height is shared about 3 to 2: when the page grows by 100 pixels, the documents get
    // some 60 and the details 40.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    QHBoxLayout *buttons = buildButtons(setup.moneyButton);

    // The lists reach the page's sides, where the document list's note gets
    // the room; the rows of words and buttons keep a margin.
    const int side = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    for (QHBoxLayout *words : {row, captionRow, buttons})
        words->setContentsMargins(side, 0, side, 0);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, side, 0, side);
    v->addLayout(row);
    v->addWidget(split, 1);
    v->addLayout(buttons);
}

// Sets the button members as it goes and returns a layout without a parent, which the constructor
// must add to the page. PopupMenu_Filter gets no items here.
QHBoxLayout *PartyDocumentsPanel::buildButtons(const QString &moneyButton)
{
    auto button = [this](const char *name, const QString &text) { return named(new QPushButton(text, this), name); };
    btn_FuKuan = button("btn_FuKuan", moneyButton);
    btn_ChaKan = button("btn_ChaKan", QStringLiteral("查看单据"));
    btn_Dele = button("btn_Dele", QStringLiteral("删除单据"));
    btn_Zdth = button("btn_Zdth", QStringLiteral("整单退货"));
    btn_Prin = button("btn_Prin", QStringLiteral("打印"));
    btn_Export = button("btn_Export", QStringLiteral("导出"));
    btn_Exit = button("btn_Exit", QStringLiteral("退出"));
    btn_GuoLv = named(new QToolButton(this), "btn_GuoLv");
    btn_GuoLv->setText(QStringLiteral("数据过滤"));
    // With InstantPopup a press opens the menu at once, so the button has no click action of its
    // own to connect.
    btn_GuoLv->setPopupMode(QToolButton::InstantPopup);
    btn_GuoLv->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The width is measured from the caption in the button's own font, with 32 pixels to spare, so
    // the text is not cut when the menu arrow is drawn.
    btn_GuoLv->setMinimumWidth(btn_GuoLv->fontMetrics().horizontalAdvance(btn_GuoLv->text()) + 32);
    PopupMenu_Filter = new QMenu(btn_GuoLv);
    PopupMenu_Filter->setObjectName(QStringLiteral("PopupMenu_Filter"));
    btn_GuoLv->setMenu(PopupMenu_Filter);
    auto *buttons = new QHBoxLayout;
    for (QWidget *w : QList<QWidget *>{btn_FuKuan, btn_ChaKan, btn_Dele, btn_Zdth, btn_Prin, btn_GuoLv, btn_Export})
        buttons->addWidget(w);
    buttons->addStretch(1);
    buttons->addWidget(btn_Exit);
    return buttons;
}
