/*
 * Runs the counter window: a member is found by card, the figures, history, gifts and note are
 * shown, and consumptions, returns and renewals start from there. m_memberSn is the shared state:
 * lookUp sets it through showMember, clearMember and a failed look-up empty it, and needMember
 * guards the actions that depend on it. After a child window returns, showMemberAgain reads the
 * member anew, which in turn reloads history, lines and redemptions. Keys arrive by two ways,
 * eventFilter for the card box and keyPressEvent for the rest of the window, and both lead to the
 * same methods as the buttons.
 */
#include "sales/ui/qtxs.h"
#include "core/dberror.h"
#include "sales/memberfigures.h"
#include "ui/captionfit.h"

#include "core/pagedquerymodel.h"
#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "members/ui/hyxf.h"
#include "platform/clock.h"
#include "platform/figures.h"
#include "ui/grid.h"
#include "documents/ui/openers.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "sales/countermember.h"
#include "sales/countergifts.h"
#include "sales/ui/counterreceipt.h"
#include "sales/ui/qtxs_add.h"
#include "sales/ui/qtxs_prinset.h"
#include "sales/ui/qtxs_th.h"
#include "members/ui/hygl.h"
#include "members/ui/hyksz.h"
#include "purchasing/ui/cgjh.h"
#include "sales/ui/qtxs_jc.h"
#include "sales/ui/qtxs_zp.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace CounterMember = Sales::CounterMember;

namespace {

// Must stay above the longer message, which is built from it: constants of one source file are
// initialised in the order they are defined.
const QString NeedMemberToAdd = QStringLiteral("请先选择会员，再添加消费！");
// A consumption may be the walk-in customer's: the message says how.
const QString NeedMemberToAddOrWalkIn =
    NeedMemberToAdd + QStringLiteral("无卡客户消费请按“HOME”键或输入“0000”。");
const QString NeedMember = QStringLiteral("请先选择会员！");

// The tab's buttons, made in a row at the left.
QHBoxLayout *buttonRow(QWidget *tab, std::initializer_list<RowButton> buttons)
{
    // addButtons stores each new button through the pointer it is paired with, so members such as
    // btn_Add can be used only after this call.
    auto *row = new QHBoxLayout;
    addButtons(row, tab, buttons);
    row->addStretch();
    return row;
}

// The pick list's query takes the day as text, whereas findByCard takes the date itself.
QString dayText() { return Clock::today().toString(QStringLiteral("yyyy-MM-dd")); }

}

TF_Qtxs::TF_Qtxs(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Qtxs"));
    setWindowTitle(QStringLiteral("前台销售"));
    buildLayout();
    resize(1000, 720);
}

// Creates the widgets first and connects them last. The tabs must be built before the connections,
// because btn_Sz comes into being in buildGiftTab and is connected here.
void TF_Qtxs::buildLayout()
{
    auto *bar = new QHBoxLayout;
    addButtons(bar, this,
               {{&btn_Hygl, "会员管理", "btn_Hygl"},
                {&btn_Hysz, "会员设置", "btn_Hysz"},
                {&btn_Kccx, "查看库存", "btn_Kccx"},
                {&btn_Cgjh, "商品进货", "btn_Cgjh"},
                {&btn_Xstj, "消费查询", "btn_Xstj"},
                {&btn_Prin, "打印设置", "btn_Prin"}});
    bar->addStretch();
    addButtons(bar, this, {{&btn_Exit, "退出", "btn_Exit"}});

    tbh = named(new QLineEdit(this), "tbh");
    tbh->setPlaceholderText(QStringLiteral("会员卡号、姓名或简码"));
    // With the hint beside it in the skin's font the card row has to fit
    // a 1024-pixel screen.
    tbh->setMinimumWidth(180);
    TypingFilter::install(tbh);
    // The window sees the card box's keys before the box does. Without this, Home and End would
    // only move the cursor in the text.
    tbh->installEventFilter(this);
    btnSele = namedButton(this, "...", "btnSele");
    CaptionFit::button(btnSele);
    btnCx = namedButton(this, "查询(F2)", "btnCx");
    btnClear = namedButton(this, "清除信息(F3)", "btnClear");
    auto *card = new QHBoxLayout;
    card->addWidget(new QLabel(QStringLiteral("输入会员卡："), this));
    card->addWidget(tbh);
    card->addWidget(btnSele);
    card->addWidget(btnCx);
    card->addWidget(btnClear);
    auto *hint = new QLabel(QStringLiteral("按“HOME”键或输入“0000”用无卡会员消费，按“END”键打开钱箱，F12读IC卡。"), this);
    hint->setStyleSheet(QStringLiteral("color:#b03030;"));
    card->addWidget(hint, 1);

    auto *info = new QGridLayout;
    const QList<QPair<const char *, const char *>> fields = {
        {"hy_bh", "会员卡号："},   {"hy_name", "会员姓名："}, {"hh_name", "优惠方式："}, {"hl_name", "会员等级："},
        {"hy_status", "会员状态："}, {"hy_jf", "会员积分："},  {"hy_zje", "累计消费："},  {"hy_zhje", "卡内金额："},
        {"hy_jrrq", "入会日期："},  {"hy_xfcs", "消费次数："}, {"hy_cs", "剩余次数："},   {"hy_zjhm", "证件号码："},
        {"hy_tele", "固定电话："},  {"hy_mobile", "移动电话："}, {"hy_email", "电子邮件："}, {"hy_dwzy", "单位职业："},
        {"hy_address", "联系地址："}, {"hy_qtxx", "其他信息："}};
    // Four fields to a row, each taking a caption column and a value column: field 5 goes to row
    // 1, caption in column 2, value in column 3. The labels are kept by field name so that
    // showMember can fill them.
    for (int i = 0; i < fields.size(); ++i) {
        auto *value = named(new QLabel(this), fields[i].first);
        value->setStyleSheet(QStringLiteral("color:#1a3d8f;"));
        value->setMinimumWidth(110);
        labels.insert(QString::fromLatin1(fields[i].first), value);
        info->addWidget(new QLabel(QString::fromUtf8(fields[i].second), this), i / 4, (i % 4) * 2, Qt::AlignRight);
        info->addWidget(value, i / 4, (i % 4) * 2 + 1);
    }
    // Only the value columns, 1, 3, 5 and 7, share the spare width; the captions keep theirs.
    for (int c = 1; c < 8; c += 2)
        info->setColumnStretch(c, 1);

    cxPageControl = named(new QTabWidget(this), "cxPageControl");
    // The order of the tabs matters: keyPressEvent picks its row of buttons by tab index, and
    // clearMember returns to index 0.
    cxPageControl->addTab(buildMemberTab(), QStringLiteral("会员消费"));
    cxPageControl->addTab(buildGiftTab(), QStringLiteral("积分换商品"));
    cxPageControl->addTab(buildNoteTab(), QStringLiteral("会员备注"));

    auto *root = new QVBoxLayout(this);
    root->addLayout(bar);
    root->addLayout(card);
    root->addLayout(info);
    root->addWidget(cxPageControl, 1);
    // The panel is a child of the window but in none of its layouts, so it can float; showPickList
    // sets its place each time.
    buildPickPanel();

    connect(btnCx, &QPushButton::clicked, this, &TF_Qtxs::lookUp);
    connect(btnClear, &QPushButton::clicked, this, &TF_Qtxs::clearMember);
    connect(btnSele, &QPushButton::clicked, this, &TF_Qtxs::showPickList);
    // textEdited fires for typing only, not for setText or clear. The box can therefore be filled
    // from the list or emptied after a look-up without the panel opening again.
    connect(tbh, &QLineEdit::textEdited, this, &TF_Qtxs::showPickList);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::close);
    // The bar's windows are the main menu's: each asks the menu's right for it.
    connect(btn_Hygl, &QPushButton::clicked, this, [this] {
        if (Windows::mayEnter(this, QStringLiteral("会员管理"), {{"rcgl", 5}, {"qtcz", 6}}))
            TF_Hygl::open(this);
    });
    connect(btn_Hysz, &QPushButton::clicked, this, [this] {
        if (Windows::mayEnter(this, QStringLiteral("会员卡设置"), {{"rcgl", 3}, {"qtcz", 3}}))
            TF_Hyksz::open(this);
    });
    // Passes the click on to the member settings button, so the same right is asked for from
    // either place.
    connect(btn_Sz, &QPushButton::clicked, btn_Hysz, &QPushButton::click);
    connect(btn_Kccx, &QPushButton::clicked, this, [this] {
        if (Windows::mayEnter(this, QStringLiteral("当前库存查询"), {{"cggl", 5}, {"xsgl", 5}, {"kcgl", 6}, {"tjgl", 7}, {"rcgl", 10}}))
            Openers::openWindow(this, Openers::Window::StockQuery, QStringLiteral("查看库存"));
    });
    connect(btn_Cgjh, &QPushButton::clicked, this, [this] {
        if (Windows::mayEnter(this, QStringLiteral("采购进货"), {{"cggl", 1}}))
            TF_Cgjh::open(this);
    });
    connect(btn_Xstj, &QPushButton::clicked, this, [this] {
        if (Windows::mayEnter(this, QStringLiteral("商品销售统计"), {{"tjgl", 5}}))
            Openers::openWindow(this, Openers::Window::GoodsSalesStatistics, QStringLiteral("消费查询"));
    });
    connect(btn_Prin, &QPushButton::clicked, this, [this] {
        // Opened from here, every setting can be changed.
        showPosPrintSettings(this, false);
    });
}

// Builds the history above and the lines of its current document below. The upper grid's current
// row drives the lower one and gives the document number to the print buttons.
QWidget *TF_Qtxs::buildMemberTab()
{
    auto *tab = named(new QWidget(this), "cxTab1");
    cxGrid2View = named(new QilanGrid(tab), "cxGrid2View");
    // Paged, unlike the models of the other grids here, because one member's history can be very
    // long.
    m_history = new PagedQueryModel(cxGrid2View);
    cxGrid2View->setSourceModel(m_history);
    cxGrid2View->setColumns({{QStringLiteral("xsrq"), QStringLiteral("消费日期"), 150},
                             {QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130},
                             {QStringLiteral("sfje"), QStringLiteral("消费金额"), 100, DisplayFormat::MoneyPattern},
                             // The uses of count cards; the header's 消费次数 counts sale documents.
                             {QStringLiteral("pos_xfcs"), QStringLiteral("计次次数"), 70},
                             {QStringLiteral("dnote"), QStringLiteral("备注"), 120}});
    cxGrid2View->setFooter({{QStringLiteral("xsrq"), GridFooter::Count, QStringLiteral("记录数：")},
                            {QStringLiteral("sfje"), GridFooter::Sum, QStringLiteral("合计：")},
                            {QStringLiteral("pos_xfcs"), GridFooter::Sum, QStringLiteral("合计：")}});
    GoodsGrids::stretch(cxGrid2View, QStringLiteral("dnote"));
    cxGrid1View = named(new QilanGrid(tab), "cxGrid1View");
    m_lines = GoodsGrids::ownModel(cxGrid1View);
    cxGrid1View->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                             {QStringLiteral("g_name"), QStringLiteral("商品名称"), 160},
                             {QStringLiteral("dw_name"), QStringLiteral("单位"), 45},
                             {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80},
                             {QStringLiteral("dj"), QStringLiteral("单价"), 80, DisplayFormat::MoneyPattern},
                             {QStringLiteral("sl"), QStringLiteral("数量"), 60},
                             {QStringLiteral("dzl"), QStringLiteral("折扣率"), 55, DisplayFormat::DiscountPattern},
                             {QStringLiteral("zje"), QStringLiteral("总金额"), 90, DisplayFormat::MoneyPattern}});
    cxGrid1View->setFooter({{QStringLiteral("g_sn"), GridFooter::Count, QStringLiteral("记录数：")},
                            {QStringLiteral("sl"), GridFooter::Sum, QStringLiteral("合计：")},
                            {QStringLiteral("zje"), GridFooter::Sum, QStringLiteral("合计：")}});
    GoodsGrids::stretch(cxGrid1View, QStringLiteral("g_name"));
    connect(cxGrid2View, &QilanGrid::currentRowChanged, this, &TF_Qtxs::loadHistoryLines);
    // A long history's rest is read when the operator scrolls to its end.
    QScrollBar *historyBar = cxGrid2View->view()->verticalScrollBar();
    connect(historyBar, &QScrollBar::valueChanged, this, [this, historyBar](int value) {
        // Reaching the bottom of the scroll bar asks the model for the rows it has held back.
        if (value == historyBar->maximum())
            m_history->readDeferred();
    });
    connect(cxGrid2View, &QilanGrid::rowDoubleClicked, this, &TF_Qtxs::previewHistorySlip);

    auto *buttons = buttonRow(tab, {{&btn_Add, "添加消费(F4)", "btn_Add"},
                                    {&btn_Jcxf, "计次卡消费(F5)", "btn_Jcxf"},
                                    {&btn_Qtth, "前台退货(F6)", "btn_Qtth"},
                                    {&btn_Hyxf, "会员续费(F7)", "btn_Hyxf"},
                                    // The customer's slip again, and the sale's half sheet.
                                    {&btnReprint, "重打小票", "btnReprint"},
                                    {&btnPrintDoc, "打印销售单", "btnPrintDoc"}});
    auto *grids = new QVBoxLayout;
    grids->addWidget(cxGrid2View, 1);
    grids->addWidget(cxGrid1View, 1);
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(buttons);
    layout->addLayout(grids, 1);

    connect(btn_Add, &QPushButton::clicked, this, &TF_Qtxs::addConsumption);
    connect(btnReprint, &QPushButton::clicked, this, [this] {
        // With no current row there is no document number to print.
        if (cxGrid2View->currentRow() >= 0)
            CounterReceipt::reprintSlip(cxGrid2View->value(QStringLiteral("gl_djh")).toString(), this);
    });
    connect(btnPrintDoc, &QPushButton::clicked, this, &TF_Qtxs::printHistoryRow);
    connect(btn_Jcxf, &QPushButton::clicked, this, [this] {
        if (!needMember(NeedMemberToAdd))
            return;
        // The use changes the uses left and the history, so the member is read again once the
        // window returns.
        TF_Qtxs_Jc::open(this, m_memberSn);
        showMemberAgain();
    });
    connect(btn_Qtth, &QPushButton::clicked, this,
            [this] { openReturnForMember(); });
    connect(btn_Hyxf, &QPushButton::clicked, this, [this] {
        if (!needMember(NeedMember))
            return;
        TF_Hyxf::open(this, m_memberSn);
        // The new balance shows at once.
        showMemberAgain();
    });
    return tab;
}

// Builds the tab of gift redemptions. The grid lists those of all members, so changing or deleting
// a row needs no chosen member, while adding one does.
QWidget *TF_Qtxs::buildGiftTab()
{
    auto *tab = named(new QWidget(this), "cxTab2");
    cxGrid3View = named(new QilanGrid(tab), "cxGrid3View");
    m_redemptions = redemptionGrid(cxGrid3View, true);
    auto *buttons = buttonRow(tab, {{&btn_Add2, "添加(F4)", "btn_Add2"},
                                    {&btn_Modi, "修改(F5)", "btn_Modi"},
                                    {&btn_Dele, "删除(F6)", "btn_Dele"},
                                    {&btn_Sz, "赠品设置(F7)", "btn_Sz"}});
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(buttons);
    layout->addWidget(cxGrid3View, 1);
    connect(btn_Add2, &QPushButton::clicked, this, [this] {
        if (!needMember(NeedMember))
            return;
        // The walk-in serial stands for many customers and not for one card holder, so it passes
        // needMember and has to be refused separately.
        if (m_memberSn == QLatin1String("100001")) {
            Msg::info(this, QStringLiteral("无卡客户不能添加赠品！"));
            return;
        }
        TF_Qtxs_ZpAdd::open(this, m_memberSn);
        giftsChanged();
    });
    connect(btn_Modi, &QPushButton::clicked, this, [this] {
        // The reload follows only when the call answers true; a cancelled change leaves the grid
        // as it is.
        if (cxGrid3View->currentRow() >= 0
            && TF_Qtxs_ZpModi::change(this, cxGrid3View->value(QStringLiteral("id")).toLongLong()))
            giftsChanged();
    });
    connect(btn_Dele, &QPushButton::clicked, this, [this] {
        if (cxGrid3View->currentRow() >= 0
            && TF_Qtxs_ZpModi::removeAsked(this, cxGrid3View->value(QStringLiteral("id")).toLongLong()))
            giftsChanged();
    });
    return tab;
}

// The text is filled in by lookUp and written back only by the save button, or F5 on this tab.
QWidget *TF_Qtxs::buildNoteTab()
{
    auto *tab = named(new QWidget(this), "cxTab3");
    tnote = named(new QPlainTextEdit(tab), "tnote");
    auto *buttons = buttonRow(tab, {{&btn_Save, "保存(F5)", "btn_Save"}});
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(buttons);
    layout->addWidget(tnote, 1);
    connect(btn_Save, &QPushButton::clicked, this, &TF_Qtxs::saveNote);
    return tab;
}

// Builds the list shown while a card, name or short code is typed. The OK button and a double
// click both go through takePicked.
void TF_Qtxs::buildPickPanel()
{
    // Floats under the card box, over the member's figures.
    RzPanel_Hy = named(new QFrame(this), "RzPanel_Hy");
    RzPanel_Hy->setFrameShape(QFrame::Box);
    RzPanel_Hy->setAutoFillBackground(true);
    cxGrid4View = named(new QilanGrid(RzPanel_Hy), "cxGrid4View");
    m_pick = GoodsGrids::ownModel(cxGrid4View);
    // The last two columns are hidden; they are there so that showPickList can match the typed
    // text against hy_sn and hy_jm.
    cxGrid4View->setColumns({{QStringLiteral("hy_bh"), QStringLiteral("会员卡号"), 100},
                             {QStringLiteral("hy_name"), QStringLiteral("会员姓名"), 100},
                             {QStringLiteral("hy_tele"), QStringLiteral("固定电话"), 100},
                             {QStringLiteral("hy_mobile"), QStringLiteral("移动电话"), 110},
                             {QStringLiteral("hy_address"), QStringLiteral("联系地址"), 160},
                             {QStringLiteral("hy_sn"), {}, 0, {}, true},
                             {QStringLiteral("hy_jm"), {}, 0, {}, true}});
    GoodsGrids::stretch(cxGrid4View, QStringLiteral("hy_address"));
    btnOK4 = namedButton(RzPanel_Hy, "确定(F5)", "btnOK4");
    btnExit4 = namedButton(RzPanel_Hy, "取消(Esc)", "btnExit4");
    auto *buttons = buttonsAtRight({btnOK4, btnExit4});
    auto *layout = new QVBoxLayout(RzPanel_Hy);
    layout->addWidget(cxGrid4View, 1);
    layout->addLayout(buttons);
    RzPanel_Hy->hide();
    connect(btnOK4, &QPushButton::clicked, this, &TF_Qtxs::takePicked);
    connect(cxGrid4View, &QilanGrid::rowDoubleClicked, this, &TF_Qtxs::takePicked);
    connect(btnExit4, &QPushButton::clicked, RzPanel_Hy, &QWidget::hide);
}

// Starts the window with no member chosen. The pick list is read here once and then filtered while
// typing, and the redemptions are loaded although no member is shown.
void TF_Qtxs::FormActivate()
{
    // The whole screen, with or without a window manager to maximize it.
    if (const QScreen *shown = screen())
        setGeometry(shown->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    RzPanel_Hy->hide();
    clearMember();
    GoodsGrids::open(this, m_pick, [this] { CounterMember::openPickList(*m_pick, dayText()); });
    loadRedemptions();
}

// Releases the rows of all four models; the next FormActivate loads the pick list and the
// redemptions again.
void TF_Qtxs::FormClose()
{
    m_history->close();
    for (QueryModel *m : {m_lines, m_redemptions, m_pick})
        m->clear();
}

// Finds the member by the text in the card box and shows everything about them; answers whether
// one was found. A database error leaves the member shown before in place. Home reaches this with
// an empty box to ask for the customer without a card.
bool TF_Qtxs::lookUp()
{
    std::optional<CounterMember::Shown> found;
    try {
        found = CounterMember::findByCard(tbh->text(), Clock::today());
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return false;
    }
    if (!found) {
        Msg::info(this, QStringLiteral("会员不存在，请重新查询！"));
        // With the serial empty, the actions guarded by needMember refuse until a member is found.
        m_memberSn.clear();
        tbh->clear();
        tbh->setFocus();
        return false;
    }
    // Must come before loadHistory, which reads the history by the serial that showMember stores.
    showMember(*found);
    // The note is set here and not in showMember, because a refresh through showMemberAgain must
    // not overwrite text being typed.
    tnote->setPlainText(found->note);
    loadHistory();
    // The box is emptied and focused again, ready for the next card.
    tbh->clear();
    tbh->setFocus();
    return true;
}

// Makes this member the current one and fills the labels. The note and the history are left to the
// caller.
void TF_Qtxs::showMember(const CounterMember::Shown &m)
{
    m_memberSn = m.memberSn;
    const QMap<QString, QString> values = {
        {QStringLiteral("hy_bh"), m.card},
        {QStringLiteral("hy_name"), m.name},
        {QStringLiteral("hh_name"), m.cardType},
        {QStringLiteral("hl_name"), m.level},
        {QStringLiteral("hy_status"), m.enabled ? QStringLiteral("可用") : QStringLiteral("不可用")},
        {QStringLiteral("hy_jf"), m.points.toString()},
        {QStringLiteral("hy_zje"), DisplayFormat::money(m.spend.toDouble())},
        {QStringLiteral("hy_zhje"), DisplayFormat::money(m.stored.toDouble())},
        {QStringLiteral("hy_jrrq"), m.joined},
        {QStringLiteral("hy_xfcs"), QString::number(m.saleCount)},
        {QStringLiteral("hy_cs"), m.timesLeft.toString()},
        {QStringLiteral("hy_zjhm"), m.idNo},
        {QStringLiteral("hy_tele"), m.tele},
        {QStringLiteral("hy_mobile"), m.mobile},
        {QStringLiteral("hy_email"), m.email},
        {QStringLiteral("hy_dwzy"), m.work},
        {QStringLiteral("hy_address"), m.address},
        {QStringLiteral("hy_qtxx"), m.other}};
    // A key missing from the labels would give a null pointer here, so each field named above must
    // also be in the list in buildLayout.
    for (auto it = values.begin(); it != values.end(); ++it)
        labels.value(it.key())->setText(it.value());
}

// Reads the current member again by serial, not by card, since the card box is empty after a
// look-up. Does nothing without a member. If the member is no longer found the labels stay, but
// the history is still reloaded.
void TF_Qtxs::showMemberAgain()
{
    if (m_memberSn.isEmpty())
        return;
    std::optional<CounterMember::Shown> found;
    try {
        found = CounterMember::findByMember(m_memberSn);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return;
    }
    // A note being typed stays as it is.
    if (found)
        showMember(*found);
    loadHistory();
}

// Returns the window to its state without a member. The redemptions stay, since that grid is not
// tied to one member.
void TF_Qtxs::clearMember()
{
    tbh->clear();
    for (QLabel *l : std::as_const(labels))
        l->clear();
    tnote->clear();
    m_memberSn.clear();
    cxPageControl->setCurrentIndex(0);
    m_history->close();
    m_lines->clear();
    tbh->setFocus();
}

// Reloads the history of m_memberSn, then the lines of its first document, then the redemptions.
void TF_Qtxs::loadHistory()
{
    // Its first page: the walk-in member's whole history grows with every sale.
    GoodsGrids::open(this, m_history, [this] { CounterMember::openHistory(*m_history, m_memberSn); });
    if (cxGrid2View->rowCount() > 0)
        cxGrid2View->setCurrentRow(0);
    // Called directly so that an empty history also clears the lines left from the member before;
    // there is then no row to select.
    loadHistoryLines();
    loadRedemptions();
}

// Runs whenever the history's current row changes and after each reload.
void TF_Qtxs::loadHistoryLines()
{
    if (cxGrid2View->currentRow() < 0) {
        m_lines->clear();
        return;
    }
    const QString number = cxGrid2View->value(QStringLiteral("gl_djh")).toString();
    GoodsGrids::open(this, m_lines, [&] { CounterMember::openHistoryLines(*m_lines, number); });
}

void TF_Qtxs::printHistoryRow()
{
    if (cxGrid2View->currentRow() < 0)
        return;
    try {
        // historyReport answers nothing for a number outside the XS and XT series, and then no
        // preview opens.
        if (const auto report = CounterReceipt::historyReport(cxGrid2View->value(QStringLiteral("gl_djh")).toString()))
            printService().preview(*report, this);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

// Prefers the till slip and falls back on the full document. tillSlip gets no checkout, so the
// preview is marked as a reprint: for an XS number it shows the slip, for an XT number it answers
// nothing and printHistoryRow takes over.
void TF_Qtxs::previewHistorySlip()
{
    if (cxGrid2View->currentRow() < 0)
        return;
    const QString number = cxGrid2View->value(QStringLiteral("gl_djh")).toString();
    try {
        // A sale shows its slip; a return, which has none, its print.
        if (const auto slip = CounterReceipt::tillSlip(number))
            printService().preview(*slip, this);
        else
            printHistoryRow();
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Qtxs::loadRedemptions()
{
    GoodsGrids::open(this, m_redemptions, [this] { Sales::GiftRedemption::openAllRedemptions(*m_redemptions); });
}

// With a member chosen the figures have to be read again as well, since a gift is paid for in
// points; that path ends in loadRedemptions too. Without one, only the grid needs reloading.
void TF_Qtxs::giftsChanged()
{
    if (m_memberSn.isEmpty())
        loadRedemptions();
    else
        showMemberAgain();
}

// The guard of the member actions: answers true when a member is chosen, otherwise shows the
// message and answers false, so callers simply return.
bool TF_Qtxs::needMember(const QString &message)
{
    if (!m_memberSn.isEmpty())
        return true;
    Msg::info(this, message);
    return false;
}

void TF_Qtxs::openReturnForMember()
{
    if (!needMember(NeedMember))
        return;
    TF_Qtxs_Th::open(this, m_memberSn);
    showMemberAgain();
}

// Uses the longer message, which tells how to choose the customer without a card; a count-card use
// gets the shorter one.
void TF_Qtxs::addConsumption()
{
    if (!needMember(NeedMemberToAddOrWalkIn))
        return;
    TF_Qtxs_Add::open(this, m_memberSn);
    showMemberAgain();
}

// Writes the text as it stands, so an emptied box clears the stored note. A failure comes back in
// the outcome, and the typed text stays in the box for another try.
void TF_Qtxs::saveNote()
{
    if (!needMember(NeedMember))
        return;
    const Documents::PostingOutcome saved = CounterMember::saveNote(m_memberSn, tnote->toPlainText());
    if (!saved.ok) {
        Msg::warn(this, saved.error);
        return;
    }
    Msg::info(this, QStringLiteral("信息更新成功！"));
}

void TF_Qtxs::showPickList()
{
    // Places the panel 2 pixels below the card box and keeps it 8 pixels inside the window. With
    // the box at x = 100 in a window 600 wide, the width is 492 instead of 640.
    const QPoint at = tbh->mapTo(this, QPoint(0, tbh->height() + 2));
    RzPanel_Hy->setGeometry(at.x(), at.y(), qMin(640, width() - at.x() - 8), qMin(300, height() - at.y() - 8));
    RzPanel_Hy->raise();
    RzPanel_Hy->show();
    // Runs on every edit. From the "..." button with an empty box the keyword is empty as well.
    cxGrid4View->setKeyword(tbh->text().trimmed(), {QStringLiteral("hy_bh"), QStringLiteral("hy_name"),
                                                    QStringLiteral("hy_sn"), QStringLiteral("hy_jm")});
}

void TF_Qtxs::takePicked()
{
    RzPanel_Hy->hide();
    if (cxGrid4View->currentRow() < 0)
        return;
    // Puts the picked card number into the box and goes through the same look-up as a typed one.
    tbh->setText(cxGrid4View->value(QStringLiteral("hy_bh")).toString());
    lookUp();
}

// Handles the card box's own keys. Answering true ends the key press here; other keys go on to the
// box.
bool TF_Qtxs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tbh && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // If Enter went on to the dialog, it could also press its default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RzPanel_Hy->hide();
            lookUp();
            return true;
        }
        if (key == Qt::Key_Home) {
            RzPanel_Hy->hide();
            // The emptied box is what asks lookUp for the customer without a card, whatever had
            // been typed.
            tbh->clear();
            lookUp();
            return true;
        }
        if (key == Qt::Key_End) {
            CounterReceipt::openDrawer(this);
            return true;
        }
    }
    return QilanForm::eventFilter(watched, event);
}

// Handles keys that the focused widget has not used itself. Home and End repeat what eventFilter
// does, for when the focus is outside the card box.
void TF_Qtxs::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const int tab = cxPageControl->currentIndex();
    switch (key) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Home:
        tbh->clear();
        lookUp();
        return;
    case Qt::Key_End: CounterReceipt::openDrawer(this); return;
    case Qt::Key_F2: lookUp(); return;
    case Qt::Key_F3: clearMember(); return;
    default: break;
    }
    // One row for each tab and one place for each key from F4 to F7: F6 on the gift tab is
    // keys[1].at(2), btn_Dele. A nullptr marks a key without a use on that tab.
    const QList<QPushButton *> keys[] = {{btn_Add, btn_Jcxf, btn_Qtth, btn_Hyxf},
                                         {btn_Add2, btn_Modi, btn_Dele, btn_Sz},
                                         {nullptr, btn_Save, nullptr, nullptr}};
    // The tab index is checked because it is -1 when no tab is current, and because the table has
    // just three rows.
    if (key >= Qt::Key_F4 && key <= Qt::Key_F7 && tab >= 0 && tab < 3) {
        if (QPushButton *b = keys[tab].at(key - Qt::Key_F4))
            b->click();
        // F4 to F7 end here even where the tab has no button for them, such as F4 on the note tab.
        return;
    }
    QilanForm::keyPressEvent(event);
}
