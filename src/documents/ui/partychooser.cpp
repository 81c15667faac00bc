/*
 * Offers the parties of one kind in a drop-down frame and reports the one taken by signal. popup()
 * reads the rows on first use or after markStale(), places the frame under its anchor and filters
 * the list; typing or changing the tab filters again, and take() hides the frame and emits
 * chosen(). The kind selects a column prefix, and the grids, the filter and the returned code and
 * name all build their field names from it. Adding and editing are only requested by signal, and
 * the owner calls reload() afterwards.
 */
#include "documents/ui/partychooser.h"

#include "core/dberror.h"
#include "core/querymodel.h"
#include "ui/inputfilter.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The prefix and column names are plain ASCII, but the captions are UTF-8 and must be converted
// with fromUtf8(); read as Latin-1 they would come out garbled.
struct PartyTable {
    const char *prefix;   // column prefix: ghs_sn, ghs_name ...
    const char *typeName; // the type column and its caption
    const char *typeCaption;
    const char *nameCaption;
    const char *allCaption;
    const char *recentCaption;
    const char *addCaption;
};

const PartyTable &tableOf(PartyChooser::Kind kind)
{
    static const PartyTable supplier{"ghs", "gt_name", "供货商类型", "供货商名称", "全部供货商信息", "最近往来供货商",
                                     "添加供货商(F8)"};
    // The recent caption is empty here and for members; it is read only when the constructor
    // builds the recent tab.
    static const PartyTable customer{"kh", "kt_name", "客户类型", "客户名称", "全部客户信息", "", "添加客户(F8)"};
    static const PartyTable member{"hy", "hl_sn", "会员类别", "会员名称", "全部会员信息", "", "添加会员(F8)"};
    switch (kind) {
    case PartyChooser::Kind::Customer:
        return customer;
    case PartyChooser::Kind::Member:
        return member;
    default:
        return supplier;
    }
}

QString column(PartyChooser::Kind kind, const char *suffix)
{
    // For a customer and "name" this gives "kh" + "_" + "name", that is "kh_name". The type column
    // has another prefix, so PartyTable holds its whole name.
    return QString::fromLatin1(tableOf(kind).prefix) + QLatin1Char('_') + QLatin1String(suffix);
}


}

PartyChooser::PartyChooser(Kind kind, bool withRecent, QWidget *parent)
    : QFrame(parent)
    , m_kind(kind)
    , m_all(new QueryModel(this))
{
    const PartyTable &t = tableOf(kind);
    setFrameShape(QFrame::StyledPanel);
    // The frame lies over its sibling widgets, and a child widget does not paint its background by
    // default, so they would show through.
    setAutoFillBackground(true);
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    TypingFilter::install(tkey);
    tabs = new QTabWidget(this);
    cxGridGhs = makeGrid(QStringLiteral("cxGridGhs"));
    cxGridGhs->setFooter({{column(kind, "name"), GridFooter::Count, QStringLiteral("记录数：")}});
    tabs->addTab(cxGridGhs, QString::fromUtf8(t.allCaption));
    // The header gives this pointer no initial value; the loops over both grids rely on null when
    // there is no recent tab.
    cxGridGhsLs = nullptr;
    if (withRecent && Documents::Choices::hasRecentParties(kind)) {
        m_recent = new QueryModel(this);
        cxGridGhsLs = makeGrid(QStringLiteral("cxGridGhsLs"));
        tabs->addTab(cxGridGhsLs, QString::fromUtf8(t.recentCaption));
    }
    tabs->tabBar()->setVisible(tabs->count() > 1);

    btnGhsAdd = new QToolButton(this);
    btnGhsAdd->setObjectName(QStringLiteral("btnGhsAdd"));
    btnGhsAdd->setPopupMode(QToolButton::MenuButtonPopup);
    auto *addMenu = new QMenu(btnGhsAdd);
    QAction *addNew = addMenu->addAction(QStringLiteral("新增加供货商(&Y)"), this, [this] { emit addRequested(0); });
    if (kind == Kind::Supplier)
        addMenu->addAction(QStringLiteral("从客户资料中复制(&Z)"), this, [this] { emit addRequested(1); });
    btnGhsAdd->setMenu(addMenu);
    btnGhsAdd->setDefaultAction(addNew);
    // Must follow setDefaultAction(), which copies the action's text onto the button and would
    // replace this caption.
    btnGhsAdd->setText(QString::fromUtf8(t.addCaption));
    btnGhsAdd->setVisible(kind == Kind::Supplier && withRecent);
    btnGhsModi = new QPushButton(QStringLiteral("修改(F9)"), this);
    btnGhsModi->setObjectName(QStringLiteral("btnGhsModi"));
    btnGhsOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnGhsOK->setObjectName(QStringLiteral("btnGhsOK"));
    btnGhsExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnGhsExit->setObjectName(QStringLiteral("btnGhsExit"));
    // In a dialog, Enter in the search box could otherwise press one of these buttons.
    for (QPushButton *b : {btnGhsModi, btnGhsOK, btnGhsExit})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnGhsAdd);
    buttons->addWidget(btnGhsModi);
    buttons->addStretch();
    buttons->addWidget(btnGhsOK);
    buttons->addWidget(btnGhsExit);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_keyRow = new QHBoxLayout;
    m_keyRow->addWidget(tkey, 1);
    layout->addLayout(m_keyRow);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    connect(tkey, &QLineEdit::textChanged, this, [this](const QString &k) { filter(k); });
    // filter() reaches only the shown grid, so the other one may still hold an older key when its
    // tab is opened.
    connect(tabs, &QTabWidget::currentChanged, this, [this] { filter(tkey->text()); });
    connect(btnGhsOK, &QPushButton::clicked, this, &PartyChooser::take);
    connect(btnGhsExit, &QPushButton::clicked, this, &QWidget::hide);
    connect(btnGhsModi, &QPushButton::clicked, this, [this] {
        if (!currentSn().isEmpty())
            emit modifyRequested(currentSn());
    });
    for (QilanGrid *g : {cxGridGhs, cxGridGhsLs})
        if (g)
            connect(g, &QilanGrid::rowDoubleClicked, this, &PartyChooser::take);
    // Without an explicit hide, a child made before its parent is shown would appear together with
    // it.
    hide();
}

void PartyChooser::setKeyCaption(const QString &caption)
{
    // The label is made on the first call and put before the search box; later calls only change
    // its text. As its buddy, the box takes the focus when a key marked in the caption is pressed.
    if (!m_keyCaption) {
        m_keyCaption = new QLabel(this);
        m_keyCaption->setObjectName(QStringLiteral("lKey"));
        m_keyCaption->setBuddy(tkey);
        m_keyRow->insertWidget(0, m_keyCaption);
    }
    m_keyCaption->setText(caption);
}

QilanGrid *PartyChooser::makeGrid(const QString &name)
{
    auto *grid = new QilanGrid(this);
    grid->setObjectName(name);
    // The order matters: reload() stretches section 3, counted from 0, which is the address. The
    // code and short code have no width; they serve currentSn() and the filter.
    grid->setColumns({{column(m_kind, "name"), QString::fromUtf8(tableOf(m_kind).nameCaption), 160},
                      {column(m_kind, "lxr"), QStringLiteral("联系人"), 70},
                      {column(m_kind, "tele"), QStringLiteral("联系电话"), 100},
                      {column(m_kind, "address"), QStringLiteral("联系地址"), 160},
                      {QString::fromLatin1(tableOf(m_kind).typeName), QString::fromUtf8(tableOf(m_kind).typeCaption), 80},
                      {column(m_kind, "sn"), {}, 0, {}, true},
                      {column(m_kind, "jm"), {}, 0, {}, true}});
    return grid;
}

void PartyChooser::setColumns(const QList<GridColumn> &columns, const QString &stretch)
{
    // A name here keeps reload() from stretching section 3, which may be a different column in the
    // caller's list. That test is made only when the models are first attached, so set the columns
    // before the first load.
    m_stretch = stretch;
    for (QilanGrid *g : {cxGridGhs, cxGridGhsLs})
        if (g) {
            g->setColumns(columns);
            g->setStretchColumn(stretch);
        }
}

void PartyChooser::reload()
{
    try {
        // A source replaces only the full list; the recent list is read the same way with or
        // without one.
        if (m_source)
            m_source(*m_all);
        else
            Documents::Choices::openParties(*m_all, m_kind);
        if (m_recent)
            Documents::Choices::openRecentParties(*m_recent, m_kind);
        // Given to the grids only once they hold their rows.
        if (!m_loaded) {
            cxGridGhs->setSourceModel(m_all);
            if (m_recent)
                cxGridGhsLs->setSourceModel(m_recent);
            // The address takes what the other columns leave.
            for (QilanGrid *g : {cxGridGhs, cxGridGhsLs})
                if (g && m_stretch.isEmpty())
                    g->view()->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
        }
        // Reached only when each read succeeded. After a DbError on the first load m_loaded stays
        // false, and a stale mark stays set, so the next popup() reads again.
        m_loaded = true;
        m_stale = false;
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    filter(tkey->text());
}

void PartyChooser::popup(QWidget *anchor, const QString &key)
{
    if (!m_loaded || m_stale)
        reload();
    QWidget *host = parentWidget();
    // mapTo() needs an ancestor of the anchor, so the chooser must have a parent and the anchor
    // must lie inside it.
    const QPoint at = anchor->mapTo(host, QPoint(0, anchor->height()));
    // The width is what remains to the right less 8, held between 420 and 680: a host 1000 wide
    // with x 100 leaves 892, cut to 680. The height is at most 280: a host 600 high with y 400
    // gives 600 - 400 - 60 = 140.
    const int width = qMin(host->width() - at.x() - 8, 680);
    setGeometry(at.x(), at.y() + 2, qMax(width, 420), qMin(280, host->height() - at.y() - 60));
    raise();
    show();
    {
        // Blocked so that setting the text does not filter by itself. The explicit call below
        // filters once in either case, also when the key equals the old text and no change would
        // be signalled.
        const QSignalBlocker block(tkey);
        tkey->setText(key);
    }
    filter(key);
}

void PartyChooser::filter(const QString &key)
{
    QStringList fields{column(m_kind, "name"), column(m_kind, "jm"), column(m_kind, "sn"), column(m_kind, "tele"),
                       column(m_kind, "address")};
    // A member is also found by the number on the card.
    if (m_kind == Kind::Member)
        fields << QStringLiteral("hy_bh");
    shownGrid()->setKeyword(key.trimmed(), fields);
}

QilanGrid *PartyChooser::shownGrid() const
{
    // Index 1 exists only when the recent grid was built; otherwise the full list is used.
    return tabs->currentIndex() == 1 && cxGridGhsLs ? cxGridGhsLs : cxGridGhs;
}

QString PartyChooser::currentSn() const
{
    QilanGrid *g = shownGrid();
    // An empty code means that no row is current; take() and the modify button both test for it.
    return g->currentRow() < 0 ? QString() : g->value(column(m_kind, "sn")).toString();
}

QString PartyChooser::currentName() const
{
    QilanGrid *g = shownGrid();
    return g->currentRow() < 0 ? QString() : g->value(column(m_kind, "name")).toString();
}

bool PartyChooser::take()
{
    const QString sn = currentSn();
    if (sn.isEmpty())
        return false;
    // Both values are copied before the signal, since a receiver may reload the rows. Hiding first
    // keeps the frame from covering whatever the receiver opens. With no current row the chooser
    // stays open.
    const QString name = currentName();
    hide();
    emit chosen(sn, name);
    return true;
}
