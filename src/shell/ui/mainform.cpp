/*
 * Builds the main window from a menu table and carries the program from log-in to exit. The
 * constructor lays out the bars and six group panels, whose buttons lead into menuClick: it
 * closes, hands over the shift, refuses for a missing right or opens a window. start comes after
 * construction and runs the log-in, then the one-time steps that need an operator, then the file
 * check behind the windows. Three members tie these phases together: m_activated tells a later
 * log-in from the one at start-up, m_quitting lets a decided close pass unasked, and Timer1 holds
 * the start-up windows back until nothing is in their way.
 */
#include "shell/ui/mainform.h"

#include "system/backup.h"
#include "core/accountset.h"
#include "core/longjob.h"
#include "system/ui/backup.h"
#include "system/ui/jbgl2.h"
#include "core/dberror.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/oplog.h"
#include "core/params.h"
#include "ledger/daybook.h"
#include "ledger/stockbook.h"
#include "core/rights.h"
#include "system/shift.h"
#include "system/skinsetting.h"
#include "system/tips.h"
#include "shell/ui/brand.h"
#include "shell/ui/login.h"
#include "system/ui/menutable.h"
#include "shell/ui/skin.h"
#include "shell/ui/xtsd.h"
#include "platform/apppaths.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "platform/singleinstance.h"
#include "ui/desktop.h"
#include "ui/messages.h"
#include "ui/qilanform.h"
#include "ui/reported.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <atomic>
#include <QToolButton>
#include <QVBoxLayout>

// This only declares the category; its definition has to exist in another source file of the
// program, or the link fails.
Q_DECLARE_LOGGING_CATEGORY(lcAccountSet)

namespace {

// The desktop behind the panels: a small bitmap tiled over the window.
class DesktopBackground : public QWidget {
public:
    explicit DesktopBackground(QWidget *parent)
        : QWidget(parent), m_bg(32, 32)
    {
        // A new pixmap has undefined contents, so the whole tile is filled before the line is
        // drawn.
        m_bg.fill(QColor(0xe9, 0xf0, 0xf7));
        QPainter p(&m_bg);
        p.setPen(QColor(0xdc, 0xe6, 0xf1));
        // The line ends at (31,0), and the tile up and to the right begins its own at (0,31), the
        // next pixel on the same diagonal. Tiled, the short lines therefore join into unbroken
        // slanting ones; other end points would show gaps at the seams.
        p.drawLine(0, 31, 31, 0);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawTiledPixmap(rect(), m_bg);
    }

private:
    QPixmap m_bg;
};

// Two characters that stand for an item on its tile.
QString glyphFor(const QString &caption)
{
    // Built on the first call and kept. The keys must equal the captions of the menu table
    // character for character, so a caption reworded there needs its key changed here too.
    static const QHash<QString, QString> glyphs = {
        {QStringLiteral("采购进货"), QStringLiteral("进货")}, {QStringLiteral("采购退货"), QStringLiteral("退货")},
        {QStringLiteral("往来账务"), QStringLiteral("往来")}, {QStringLiteral("采购单据查询"), QStringLiteral("单据")},
        {QStringLiteral("当前库存查询"), QStringLiteral("库存")}, {QStringLiteral("商品管理"), QStringLiteral("商品")},
        {QStringLiteral("供货商设置"), QStringLiteral("供应")}, {QStringLiteral("仓库设置"), QStringLiteral("仓库")},
        {QStringLiteral("员工设置"), QStringLiteral("员工")}, {QStringLiteral("零售销售"), QStringLiteral("零售")},
        {QStringLiteral("批发销售"), QStringLiteral("批发")}, {QStringLiteral("销售退货"), QStringLiteral("退货")},
        {QStringLiteral("批发账务"), QStringLiteral("账务")}, {QStringLiteral("销售单据查询"), QStringLiteral("单据")},
        {QStringLiteral("会员管理"), QStringLiteral("会员")}, {QStringLiteral("库存调拨"), QStringLiteral("调拨")},
        {QStringLiteral("拆分、捆绑"), QStringLiteral("拆捆")}, {QStringLiteral("库存报损报溢"), QStringLiteral("损溢")},
        {QStringLiteral("库存盘点"), QStringLiteral("盘点")}, {QStringLiteral("库存变动情况"), QStringLiteral("变动")},
        {QStringLiteral("库存报警查询"), QStringLiteral("报警")}, {QStringLiteral("库存成本统计"), QStringLiteral("成本")},
        {QStringLiteral("供货商统计"), QStringLiteral("供应")}, {QStringLiteral("商品采购统计"), QStringLiteral("采购")},
        {QStringLiteral("业务员采购统计"), QStringLiteral("业采")}, {QStringLiteral("库存变动查询"), QStringLiteral("变动")},
        {QStringLiteral("批发会员账务"), QStringLiteral("批发")}, {QStringLiteral("业务员销售统计"), QStringLiteral("业销")},
        {QStringLiteral("商品销售统计"), QStringLiteral("销售")}, {QStringLiteral("商品销售排行"), QStringLiteral("排行")},
        {QStringLiteral("营业分析"), QStringLiteral("分析")}, {QStringLiteral("供货商管理"), QStringLiteral("供应")},
        {QStringLiteral("业务员管理"), QStringLiteral("业务")}, {QStringLiteral("会员卡设置"), QStringLiteral("卡")},
        {QStringLiteral("事件提醒"), QStringLiteral("提醒")}, {QStringLiteral("费用及收入"), QStringLiteral("收支")},
        {QStringLiteral("现金银行"), QStringLiteral("现金")}, {QStringLiteral("固定资产"), QStringLiteral("资产")},
        {QStringLiteral("财务报表"), QStringLiteral("报表")}, {QStringLiteral("操作员设置"), QStringLiteral("操作")},
        {QStringLiteral("系统设置"), QStringLiteral("设置")}, {QStringLiteral("价格管理"), QStringLiteral("价格")},
        {QStringLiteral("系统维护"), QStringLiteral("维护")}, {QStringLiteral("交班管理"), QStringLiteral("交班")},
        {QStringLiteral("单据查询"), QStringLiteral("单据")}, {QStringLiteral("软件帮助"), QStringLiteral("帮助")},
        {QStringLiteral("退出系统"), QStringLiteral("退出")},
    };
    // A caption without an entry gets its first character alone, and an empty caption gives an
    // empty text.
    return glyphs.value(caption, caption.left(1));
}

const QString kHelpFile = QStringLiteral("readme.htm");

// A bar of the window's frame: named for its style sheet to address it.
QFrame *frameBar(QWidget *parent, const char *name, const QString &styleSheet)
{
    // The style sheets passed in select by "#name", so the name given here must be the one written
    // in the sheet; otherwise none of its rules apply to the bar or its children.
    auto *bar = new QFrame(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setStyleSheet(styleSheet);
    return bar;
}

}

TF_MainForm::TF_MainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TF_MainForm"));
    setWindowTitle(QString::fromUtf8(Brand::ProductName));
    resize(1000, 720);

    auto *desktop = new DesktopBackground(this);
    desktop->setObjectName(QStringLiteral("desktop"));
    auto *outer = new QVBoxLayout(desktop);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Each build function for a bar sets the matching RzPanel member and leaves placing it to the
    // caller, so it has to run before the addWidget that uses that member.
    buildTopBar(desktop);
    outer->addWidget(RzPanel_Top);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    buildLeftColumn(desktop);
    middle->addWidget(RzPanel_Left);
    auto *menus = new QVBoxLayout;
    menus->setContentsMargins(18, 14, 18, 14);
    // Groups count from 1 and the arrays from 0, hence g - 1 throughout: group 6 lies in
    // m_menus[5]. All six panels go into one layout, which gives hidden widgets no room, so the
    // one on show takes the whole space.
    for (int g = 1; g <= 6; ++g) {
        m_menus[g - 1] = buildPanel(g, desktop);
        menus->addWidget(m_menus[g - 1]);
    }
    middle->addLayout(menus, 1);
    outer->addLayout(middle, 1);

    buildStatusBar(desktop);
    outer->addWidget(RzPanel_Foot);
    setCentralWidget(desktop);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One shot per start: after firing, the timer stays quiet until a log-in, a postponed prompt
    // or a called-off close starts it again.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TF_MainForm::Timer1Timer);

    // Comes after the panels and the left column are built, since it touches all three arrays of
    // widgets.
    showGroup(1);

    // F1 and F2 work the same in every window opened from here.
    QilanForm::setHelpHandler([this](QWidget *) { openHelp(); });
    QilanForm::setLockHandler([this](QWidget *) { lockScreen(); });
}

TF_MainForm::~TF_MainForm()
{
    // Stopped, the check lets go of the set within milliseconds.
    m_fileCheck.reset();
    // Both handlers are kept outside this object and capture it, so they are emptied here; a key
    // pressed in a window that outlives this one would otherwise call into a destroyed object.
    QilanForm::setHelpHandler({});
    QilanForm::setLockHandler({});
}

// ---- layout ----------------------------------------------------------------

QToolButton *TF_MainForm::menuButton(const QString &control, QWidget *parent)
{
    // The control's name is the key to everything about the button, and the result is used without
    // a test: callers must pass a name the table holds. The build functions do so by taking names
    // from the table itself.
    const MenuTable::Item *item = MenuTable::find(control);
    auto *b = new QToolButton(parent);
    b->setObjectName(control);
    b->setText(item->caption);
    b->setToolTip(item->windowCaption.isEmpty() ? item->caption : item->windowCaption);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    // The colour follows the item's group; the kinds then vary it, darker for the large picture
    // and lighter for the bottom row. Items of the top bar ignore it.
    const QColor color = Brand::groupColor(item->panel);
    switch (item->kind) {
    case MenuTable::Item::Centre:
        b->setIcon(Brand::tileIcon(glyphFor(item->caption), color, 64));
        b->setIconSize(QSize(64, 64));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFixedSize(128, 108);
        break;
    case MenuTable::Item::Picture:
        b->setIcon(Brand::tileIcon(glyphFor(item->caption), color.darker(115), 120));
        b->setIconSize(QSize(120, 120));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFixedSize(170, 168);
        break;
    case MenuTable::Item::Bottom:
        b->setIcon(Brand::tileIcon(glyphFor(item->caption), color.lighter(115), 36));
        b->setIconSize(QSize(36, 36));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setFixedHeight(48);
        b->setMinimumWidth(140);
        break;
    case MenuTable::Item::Top:
        // Translucent white (alpha 50 of 255) lets the bar's own gradient show through the tile.
        b->setIcon(Brand::tileIcon(glyphFor(item->caption), QColor(255, 255, 255, 50), 44));
        b->setIconSize(QSize(44, 44));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFixedSize(84, 80);
        break;
    }
    // The name is captured by value, because the reference passed in need not live as long as the
    // button.
    connect(b, &QToolButton::clicked, this, [this, control] { menuClick(control); });
    return b;
}

void TF_MainForm::buildTopBar(QWidget *parent)
{
    RzPanel_Top = frameBar(parent, "RzPanel_Top", QStringLiteral(
        "#RzPanel_Top { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f4e79, stop:1 #2e75b6); }"
        "#RzPanel_Top QToolButton { color: white; background: transparent; border: 1px solid transparent; border-radius: 6px; }"
        "#RzPanel_Top QToolButton:hover { background: rgba(255,255,255,40); }"
        "#RzPanel_Top QLabel { color: white; }"));
    RzPanel_Top->setFixedHeight(100);
    auto *h = new QHBoxLayout(RzPanel_Top);
    h->setContentsMargins(20, 8, 16, 8);
    auto *title = new QLabel(RzPanel_Top);
    title->setObjectName(QStringLiteral("lTitle"));
    title->setTextFormat(Qt::RichText);
    title->setText(QStringLiteral("<div style='font-size:22pt; font-weight:bold;'>") +
                   QString::fromUtf8(Brand::ProductName) +
                   QStringLiteral("</div><div style='font-size:10pt;'>进销存 · 往来账务 · 会员 · 统计分析</div>"));
    h->addWidget(title);
    h->addStretch(1);
    // Panel 0 of the menu table is the top bar; the six groups are panels 1 to 6.
    for (const MenuTable::Item &item : MenuTable::itemsOfPanel(0))
        h->addWidget(menuButton(item.control, RzPanel_Top));
    h->addSpacing(12);
    // The address "help" is never loaded: a QLabel that does not open external links itself
    // reports the click through linkActivated, and that calls openHelp. The link tag still has to
    // be there for the click to be noticed.
    auto *link = new QLabel(QStringLiteral("<a style='color:white' href='help'>麒澜软件</a>"), RzPanel_Top);
    link->setObjectName(QStringLiteral("RzURLLabel1"));
    connect(link, &QLabel::linkActivated, this, [this] { openHelp(); });
    h->addWidget(link, 0, Qt::AlignBottom);
}

void TF_MainForm::buildLeftColumn(QWidget *parent)
{
    RzPanel_Left = frameBar(parent, "RzPanel_Left", QStringLiteral(
        "#RzPanel_Left { background: #24405e; }"
        "#RzPanel_Left QToolButton { color: #e6eef7; background: transparent; border: none; padding: 4px; text-align: left; }"
        "#RzPanel_Left QToolButton:hover { background: #2f5478; }"
        "#RzPanel_Left QLabel { color: white; }"));
    RzPanel_Left->setFixedWidth(144);
    auto *v = new QVBoxLayout(RzPanel_Left);
    v->setContentsMargins(0, 10, 0, 10);
    v->setSpacing(2);
    const QList<MenuTable::Group> &groups = MenuTable::groups();
    // The loop needs at least six groups in the table, in the order of their numbers, as group g
    // is read at index g - 1.
    for (int g = 1; g <= 6; ++g) {
        const QString caption = groups.at(g - 1).caption;
        auto *up = new QToolButton(RzPanel_Left);
        up->setObjectName(QStringLiteral("img_Menu%1_Up").arg(g));
        up->setText(caption);
        up->setIcon(Brand::tileIcon(caption.left(1), Brand::groupColor(g), 32));
        up->setIconSize(QSize(32, 32));
        up->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        up->setFixedSize(144, 52);
        up->setCursor(Qt::PointingHandCursor);
        // g is copied into the handler; a reference would dangle once the loop has moved on.
        connect(up, &QToolButton::clicked, this, [this, g] { showGroup(g); });
        // The pressed look of the header on show stands where the header was.
        auto *down = new QLabel(RzPanel_Left);
        down->setObjectName(QStringLiteral("img_Menu%1_Down").arg(g));
        // The same size as the button above, so that swapping the two in showGroup does not shift
        // the headers below.
        down->setFixedSize(144, 52);
        down->setText(QStringLiteral("  ") + caption);
        QFont f = down->font();
        f.setBold(true);
        down->setFont(f);
        down->setStyleSheet(QStringLiteral("background: %1; border-left: 5px solid #f5c242;")
                                .arg(Brand::groupColor(g).name()));
        m_upHeaders[g - 1] = up;
        m_downHeaders[g - 1] = down;
        v->addWidget(up);
        v->addWidget(down);
    }
    v->addStretch(1);
    auto *link = new QLabel(QStringLiteral("<a style='color:#9cc3e8' href='help'>使用帮助</a>"), RzPanel_Left);
    link->setObjectName(QStringLiteral("RzURLLabel2"));
    link->setAlignment(Qt::AlignCenter);
    connect(link, &QLabel::linkActivated, this, [this] { openHelp(); });
    v->addWidget(link);
}

// Builds one group's panel: the title, a grid of tiles with an optional large picture to its
// right, and an optional bottom row. The items are sorted by kind in one pass and laid out
// afterwards, so their order in the table matters only among items of the same kind.
QWidget *TF_MainForm::buildPanel(int group, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("RzPanel_Menu%1").arg(group));
    // A single arg call fills all three places, because QString replaces every occurrence of the
    // same marker.
    panel->setStyleSheet(QStringLiteral(
        "#RzPanel_Menu%1 { background: rgba(255,255,255,215); border: 1px solid #c8d6e5; border-radius: 10px; }"
        "#RzPanel_Menu%1 QToolButton { border-radius: 8px; color: #1d2b3a; }"
        "#RzPanel_Menu%1 QToolButton:hover { background: #dceaf7; }")
                             .arg(group));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(24, 16, 24, 16);
    auto *title = new QLabel(MenuTable::groups().at(group - 1).caption, panel);
    title->setObjectName(QStringLiteral("lMenu%1_Title").arg(group));
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    title->setFont(f);
    title->setStyleSheet(QStringLiteral("color: %1; border: none; background: transparent;")
                             .arg(Brand::groupColor(group).name()));
    v->addWidget(title);

    auto *centre = new QHBoxLayout;
    auto *grid = new QGridLayout;
    grid->setSpacing(14);
    QToolButton *picture = nullptr;
    QList<QToolButton *> bottoms;
    int n = 0;
    for (const MenuTable::Item &item : MenuTable::itemsOfPanel(group)) {
        QToolButton *b = menuButton(item.control, panel);
        if (item.kind == MenuTable::Item::Centre) {
            // Four tiles to a row, filled from the left: the sixth tile has n = 5 and lands in row
            // 5 / 4 = 1, column 5 % 4 = 1. Only centre items advance n, so other kinds in between
            // leave no holes.
            grid->addWidget(b, n / 4, n % 4);
            ++n;
        } else if (item.kind == MenuTable::Item::Picture) {
            picture = b;
        } else {
            bottoms << b;
        }
    }
    centre->addLayout(grid);
    centre->addStretch(1);
    if (picture) {
        centre->addWidget(picture, 0, Qt::AlignTop);
        centre->addSpacing(20);
    }
    v->addSpacing(10);
    v->addLayout(centre);
    v->addStretch(1);
    // A group without bottom items gets neither the dividing line nor the caption.
    if (!bottoms.isEmpty()) {
        auto *line = new QFrame(panel);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: #c8d6e5;"));
        v->addWidget(line);
        auto *h = new QHBoxLayout;
        auto *caption = new QLabel(QStringLiteral("基础资料："), panel);
        caption->setStyleSheet(QStringLiteral("color: #5a6b7d; border: none; background: transparent;"));
        h->addWidget(caption);
        for (QToolButton *b : bottoms)
            h->addWidget(b);
        h->addStretch(1);
        v->addLayout(h);
    }
    return panel;
}

void TF_MainForm::buildStatusBar(QWidget *parent)
{
    RzPanel_Foot = frameBar(parent, "RzPanel_Foot", QStringLiteral(
        "#RzPanel_Foot { background: #e3e9f0; border-top: 1px solid #b8c6d6; }"
        "#RzPanel_Foot QLabel { color: #2b3d50; padding: 0 10px; border-right: 1px solid #c3cfdc; }"));
    RzPanel_Foot->setFixedHeight(24);
    auto *h = new QHBoxLayout(RzPanel_Foot);
    h->setContentsMargins(4, 0, 4, 0);
    h->setSpacing(0);
    // Makes one named label and appends it to the bar, so the order of the calls below is the
    // order on screen from left to right.
    auto pane = [&](const char *name, const QString &text) {
        auto *l = new QLabel(text, RzPanel_Foot);
        l->setObjectName(QString::fromLatin1(name));
        h->addWidget(l);
        return l;
    };
    RzStatusPane_Rj = pane("RzStatusPane_Rj", QStringLiteral("麒澜软件"));
    RzStatusPane_Admin = pane("RzStatusPane_Admin", QString());
    RzStatusPane_Admin->setMinimumWidth(160);
    RzStatusPane_Btns = pane("RzStatusPane_Btns", QStringLiteral("按F2键锁定屏幕"));
    // The stretch takes the free width, which pushes the help pane to the right edge.
    h->addStretch(1);
    RzStatusPane_Help = pane("RzStatusPane_Help", QStringLiteral("<a href='help'>按F1键查看帮助文档</a>"));
    RzStatusPane_Help->setCursor(Qt::PointingHandCursor);
    connect(RzStatusPane_Help, &QLabel::linkActivated, this, [this] { openHelp(); });
}

// ---- start and activation ------------------------------------------------

bool TF_MainForm::start(LongJob *preparing)
{
    // When the log-in ends the program, the activation steps are skipped and the window is never
    // shown; the caller learns it from the false.
    if (!FormShow(preparing))
        return false;
    FormActivate();
    return true;
}

bool TF_MainForm::FormShow(LongJob *preparing)
{
    // The skin comes before the log-in so that the dialog already wears it. A failure here is
    // reported and does not keep the operator from logging in.
    runReported(this, [&] {
        // A skin whose file is missing leaves the plain style.
        TF_Skin::ChangeSkin(SkinSetting::stored());
    });
    const TF_Login::Outcome login = TF_Login::open(this, TF_Login::Occasion::StartUp, preparing);
    if (login.loggedIn())
        onLoggedIn(login.operatorName);
    // Tests the way the dialog closed rather than whether somebody logged in; the name has been
    // dealt with above.
    return !login.endsProgram;
}

void TF_MainForm::FormActivate()
{
    // The steps run once per window. The flag is set before them, so a step that fails is not
    // tried again, and onLoginEndsProgram reads it to know that start-up is past.
    if (m_activated)
        return;
    m_activated = true;
    // A failing step is shown and ends the steps; the window opens all the same.
    runReported(this, [&] {
        // A refused shift comes back as a value; thrown, it takes the same way out as a failure of
        // a later step. The settings are then not loaded here, the title stays the plain product
        // name and no automatic backup is armed.
        if (const Documents::PostingOutcome shift = beginShift(); !shift)
            throw Refusal(shift.error);
        QString error;
        if (!loadSettings(&error))
            throw DbError(error);
        // The clock is read once for both rows, so the day and the month cannot fall on different
        // sides of midnight.
        const QDate today = Clock::today();
        Ledger::ensureDayRow(today.toString(DisplayFormat::DayFormat), session().operatorName);
        Ledger::ensureMonthStockRows(today.toString(QStringLiteral("yyyy-MM")));
        // The parameters just loaded hold the company's short name.
        setWindowTitle(QString::fromUtf8(Brand::ProductName) + QStringLiteral(" [") + currentSettings().company.shortName +
                       QStringLiteral("] 2012V1"));
        if (currentSettings().backup.autoBackup)
            BackupScheduler::instance().arm(currentSettings().backup.hours);
    });
    showMaximized();
    startFileCheck();
}

void TF_MainForm::startFileCheck()
{
    const QString path = AccountSet::openPath();
    // Without an open set there is nothing to check. The finished check object is kept, so its
    // pointer also bars a second check in the same window.
    if (path.isEmpty() || m_fileCheck)
        return;
    // The operator works from the first second: the check runs behind the
    // windows. Closing the set (a restore, the quit) stops it first.
    m_fileCheck = std::make_unique<AccountSet::CheckBehindWindows>(path, [this](bool damaged, const QString &why, const QString &finding) {
        if (damaged) {
            // The operation log keeps what was found where beside the message.
            // The damage is told whether or not its log row can be written;
            // a row that cannot is said in the program's log with its cause.
            try {
                writeLog(QStringLiteral("帐套数据库检查发现错误：%1").arg(finding));
            } catch (const DbError &e) {
                qCWarning(lcFileCheck).noquote() << "the damage found could not be written to the operation log:"
                                                 << e.message();
            }
            reportDamage(why);
        }
        // Sent after reportDamage has returned, which means after the operator has answered and a
        // restore, if chosen, has ended. An undamaged set gets here directly.
        emit fileCheckEnded();
    });
}

void TF_MainForm::reportDamage(const QString &why)
{
    const QString text = QStringLiteral("帐套数据库检查发现错误（%1），继续使用可能丢失数据，请尽快用备份恢复！").arg(why);
    // The damaged set may not be readable: its company is then the one the
    // log-in read.
    Backup::SetSummary current = Backup::summarizeCurrent();
    if (current.company.isEmpty())
        current.company = currentSettings().company.name;
    // Backups are looked up by company name, which is why the name has to be settled first.
    const QString last = Backup::lastBackup(current.company);
    if (last.isEmpty()) {
        Msg::warn(this, text + QStringLiteral("\n\n没有找到备份文件。"));
        return;
    }
    if (!Msg::ask(this, text + QStringLiteral("\n\n") + Backup::damageRestoreOffer(last, Backup::summarize(last), current)))
        return;
    // Reached only after a yes. Declining, or a restore that fails, leaves the program running,
    // and the damage is not announced again from here.
    const Backup::Result r = Backup::restoreInWindow(this, last);
    if (!r.ok) {
        Msg::warn(this, r.error);
        return;
    }
    Msg::info(this, QStringLiteral("恢复完成！"));
}

// Shared by the log-in at start-up and the one after a hand-over, so both refresh the status bar
// and both bring up the start-up windows.
void TF_MainForm::onLoggedIn(const QString &name)
{
    RzStatusPane_Admin->setText(QStringLiteral("操作员：") + name);
    RzStatusPane_Rj->setText(QStringLiteral("麒澜软件"));
    // The delay lets the caller finish: at start-up the activation steps still follow this call.
    // Starting a running timer begins its 200 ms anew, so two log-ins close together prompt once.
    Timer1->start(200);
}

void TF_MainForm::onLoginEndsProgram()
{
    // Only a log-in of a running program (the hand-over) gets here with the
    // event loop running; at start-up start() reports it instead.
    if (!m_activated)
        return;
    // Must be set before close(): closeEvent then accepts at once, without the question, the exit
    // backup or another end of the shift, which the shift window has closed already.
    m_quitting = true;
    close();
    // Ends the event loop itself, so the program does not depend on this having been the last open
    // window.
    QCoreApplication::exit(0);
}

void TF_MainForm::Timer1Timer()
{
    Timer1->stop();
    // No start-up window over a question or a long job (a restore chosen
    // there would wait behind it): they come once it has ended.
    if (QApplication::activeModalWidget() || LongJob::anyRunning()) {
        // Without an argument the timer keeps its last interval, so the test is repeated every 200
        // ms until the way is clear.
        Timer1->start();
        return;
    }
    StartUpWindows open;
    try {
        // Both choices are read before either window opens, so a failed read opens neither.
        open = startUpWindows();
    } catch (const DbError &e) {
        // Only the tip of the day and the reminders wait on this read; the
        // operator works on without them.
        qCWarning(lcAccountSet).noquote() << "the start-up windows' settings could not be read:" << e.message();
        return;
    }
    if (open.tipOfDay)
        MenuTable::openStartUpWindow(MenuTable::StartUpWindow::TipOfDay, this);
    if (open.reminders)
        MenuTable::openStartUpWindow(MenuTable::StartUpWindow::Reminders, this);
}


// ---- menus -----------------------------------------------------------------

void TF_MainForm::showGroup(int group)
{
    // Expects 1 to 6. Exactly one panel is then visible, and for each group either the button or
    // the pressed label; any other number would hide all panels and show all buttons.
    m_group = group;
    for (int g = 1; g <= 6; ++g) {
        m_menus[g - 1]->setVisible(g == group);
        m_upHeaders[g - 1]->setVisible(g != group);
        m_downHeaders[g - 1]->setVisible(g == group);
    }
}

void TF_MainForm::dispMsg(const QString &item)
{
    Msg::info(this, MenuTable::refusalText(item));
}

void TF_MainForm::menuClick(const QString &control)
{
    const MenuTable::Item *item = MenuTable::find(control);
    // The function is public and takes any text; a name that is not in the table does nothing.
    if (!item)
        return;
    // Leaving and handing over are recognised by name before the rights test, so neither is held
    // back here by a missing right. close() still goes through the questions of closeEvent.
    if (control == QLatin1String("btn_Tcxt")) {
        close();
        return;
    }
    if (control == QLatin1String("btn_Hbgl")) {
        handOver();
        return;
    }
    // An item with an empty group needs no right. For the others the group and the position within
    // it together name the right to look up.
    if (!item->group.isEmpty() && !hasRight(item->group, item->position)) {
        dispMsg(item->caption);
        return;
    }
    MenuTable::open(item->window, item->caption, this);
}

// Three ways lead out of the log-in: it ends the program, a new operator takes over, or the cancel
// leaves the window as it was. In the last case the old shift is closed and no new one is begun
// here.
void TF_MainForm::handOver()
{
    // The shift window answers whether it closed the shift.
    if (!TF_Jbgl2::open(this))
        return;
    const TF_Login::Outcome login = TF_Login::open(this, TF_Login::Occasion::HandOver);
    if (login.endsProgram) {
        onLoginEndsProgram();
        return;
    }
    if (login.loggedIn()) {
        onLoggedIn(login.operatorName);
        // At this point the operator is logged in already, so a shift that cannot begin is only a
        // warning; at start-up the same failure ends the activation steps.
        if (const Documents::PostingOutcome shift = beginShift(); !shift)
            Msg::warn(this, shift.error);
    }
}

// ---- keys and closing ----------------------------------------------------

void TF_MainForm::lockScreen()
{
    TF_Xtsd::open(this);
}

void TF_MainForm::openHelp()
{
    // The links in the top bar, left column and status bar, the F1 key and the help handler of the
    // other windows all end here.
    Desktop::openFile(AppPaths::fileOnDisk(kHelpFile));
}

void TF_MainForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        lockScreen();
        return;
    case Qt::Key_F1:
        openHelp();
        return;
    case Qt::Key_Escape:
        // Escape only asks to leave: closeEvent still puts its question and can call the closing
        // off.
        close();
        return;
    default:
        // Keys not handled here go to the base class, which lets them travel on as usual.
        QMainWindow::keyPressEvent(event);
    }
}

void TF_MainForm::closeEvent(QCloseEvent *event)
{
    // Once closing has begun no start-up window opens: the boxes and the
    // closing backup below run the event loop, where the log-in's timer
    // would otherwise open the tip of the day over them. A close that is
    // called off shows them after all.
    const bool promptsDue = Timer1->isActive();
    Timer1->stop();
    // Used by each path that keeps the program open. A prompt that was due starts its full 200 ms
    // again; one that was not due is not brought up by a cancelled close.
    const auto calledOff = [&] {
        if (promptsDue)
            Timer1->start();
        event->ignore();
    };
    // Set once the closing is decided, so a further close event neither asks again nor repeats the
    // log row, the backup and the end of the shift.
    if (m_quitting) {
        event->accept();
        return;
    }
    // The set stays open while a long job works on it.
    if (LongJob::anyRunning()) {
        Msg::info(this, LongJob::busyMessage());
        calledOff();
        return;
    }
    if (!Msg::ask(this, QStringLiteral("是否要退出系统？"))) {
        calledOff();
        return;
    }
    // From here a second start hears that this copy is closing.
    SingleInstance::markClosing();
    // A log row that cannot be written is reported, and the closing goes on.
    runReported(this, [] { writeLog(QStringLiteral("退出系统")); });
    // The copy is made while the set is still open and before the shift is ended below, so it does
    // not contain that ending.
    if (currentSettings().backup.onExit) {
        // The operator leaves trusting the copy: a failed one is said.
        const Backup::Result backup = Backup::exitBackupInWindow(this);
        if (!backup.ok)
            Msg::warn(this, backup.error);
    }
    // After a hand-over whose log-in was cancelled the shift can be over already; the test keeps
    // it from being ended twice.
    if (!session().shiftEnded) {
        if (const Documents::PostingOutcome shift = endShift(); !shift)
            Msg::warn(this, shift.error);
    }
    m_quitting = true;
    event->accept();
}
