/*
 * Runs a counter checkout for one member, from picking goods to the posted sale and its receipt.
 * Lines are staged under the operator's name rather than kept in the window, so an action that may
 * change them ends in reloadLines, which reads them back and sets the amount to what is due.
 * Activation loads the member first, because the points line, the payment choice and the discount
 * rate all depend on it. The quick goods panel is one way to stage a line and the add dialog
 * another. Checkout gathers the amount, handler, warehouse and payment, posts them as one sale,
 * and closes the window only when posting succeeds.
 */
#include "sales/ui/qtxs_add.h"
#include "documents/choices.h"
#include "ui/captionfit.h"

#include "core/session.h"
#include "core/settings.h"
#include "core/lookup.h"
#include "core/querymodel.h"
#include "documents/stagedlines.h"
#include "documents/ui/firstscreenfill.h"
#include "documents/ui/goodsgrids.h"
#include "documents/ui/programcontext.h"
#include "ledger/pointsrules.h"
#include "platform/clock.h"
#include "platform/figures.h"
#include "ui/combofill.h"
#include "ui/windowentry.h"
#include "ui/remarkpicker.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/moneybox.h"
#include "ui/fieldgrid.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "sales/counterlines.h"
#include "sales/countermember.h"
#include "sales/salelookups.h"
#include "sales/salescommon.h"
#include "sales/counterprintsettings.h"
#include "sales/counterprice.h"
#include "sales/countersale.h"
#include "sales/ui/counterreceipt.h"
#include "sales/ui/qtxs_add2.h"
#include "sales/ui/qtxs_fk.h"
#include "sales/ui/qtxs_jg.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The barcode too: what a scanner types at the counter.
const QStringList kQuickKeys = {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn"),
                                QStringLiteral("g_sptm")};

// Passed to addValues as the maker of the value labels, so the member figures share one look and
// each label gets the object name listed beside it.
QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *l = named(new QLabel(parent), name);
    l->setMinimumWidth(90);
    l->setStyleSheet(QStringLiteral("color:#1a3d8f;"));
    return l;
}

}

TF_Qtxs_Add::TF_Qtxs_Add(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Qtxs_Add"));
    setWindowTitle(QStringLiteral("增加消费"));
    buildLayout();
    resize(1000, 700);
}

// Creates the widgets in parts and then stacks them. The parts must be built before the root
// layout is filled, since it takes RzPanel_Goods and cxGrid1View by pointer, and the signals are
// connected last because connectActions needs every button, box and grid to exist.
void TF_Qtxs_Add::buildLayout()
{
    auto *member = new QGridLayout;
    addValues(member, this, valueLabel,
              {{&hy_bh, "hy_bh", "会员卡号："},
               {&hy_name, "hy_name", "会员姓名："},
               {&hh_name, "hh_name", "优惠方式："},
               {&hl_name, "hl_name", "会员等级："},
               {&hy_jf, "hy_jf", "会员积分："},
               {&hy_zje, "hy_zje", "累计消费："},
               {&hy_zhje, "hy_zhje", "卡内金额："},
               {&hl_zk, "hl_zk", "会员折扣："}},
              4, 0, Qt::AlignRight);

    tKey = named(new QLineEdit(this), "tKey");
    tKey->setPlaceholderText(QStringLiteral("商品编号、名称或简码"));
    tKey->setMinimumWidth(260);
    TypingFilter::install(tKey);
    btnSele = named(new QPushButton(QStringLiteral("..."), this), "btnSele");
    CaptionFit::button(btnSele);
    auto *entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("输入商品编号或名称："), this));
    entry->addWidget(tKey);
    entry->addWidget(btnSele);
    entry->addStretch();

    buildGoodsPanel();
    buildLinesGrid();
    QGridLayout *settle = buildSettlement();
    QHBoxLayout *buttons = buildButtons();

    auto *root = new QVBoxLayout(this);
    root->addLayout(member);
    root->addLayout(entry);
    // While it is open the goods panel takes the larger part: the cashier
    // picks from it, the lines below only follow.
    root->addWidget(RzPanel_Goods, 3);
    root->addWidget(cxGrid1View, 2);
    root->addLayout(settle);
    root->addLayout(buttons);

    connectActions();
}

// The grid, the quantity box and both buttons are children of RzPanel_Goods, so showing or hiding
// that frame switches the whole picker. The model is only attached here; rows are read when
// showQuickGoods first needs them.
void TF_Qtxs_Add::buildGoodsPanel()
{
    RzPanel_Goods = named(new QFrame(this), "RzPanel_Goods");
    RzPanel_Goods->setFrameShape(QFrame::StyledPanel);
    cxGridGoodsView = named(new QilanGrid(RzPanel_Goods), "cxGridGoodsView");
    m_goods = GoodsGrids::ownModel(cxGridGoodsView);
    // A code or barcode typed before the whole list is in is found through
    // their indexes at once.
    m_goods->setDatabaseSearch({QStringLiteral("g_sn"), QStringLiteral("g_sptm")});
    // g_jm and g_sptm have no caption or width but must stay in the column list's data, because
    // the quick search matches on them through kQuickKeys.
    cxGridGoodsView->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100},
                                 {QStringLiteral("g_name"), QStringLiteral("商品名称"), 220},
                                 {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                                 {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 120},
                                 {QStringLiteral("color_name"), QStringLiteral("颜色"), 60},
                                 {QStringLiteral("g_sj"), QStringLiteral("单价"), 100, DisplayFormat::MoneyPattern},
                                 {QStringLiteral("kc"), QStringLiteral("库存数量"), 90},
                                 {QStringLiteral("ck_name"), QStringLiteral("仓库"), 90},
                                 {QStringLiteral("g_jm"), {}, 0, {}, true},
                                 {QStringLiteral("g_sptm"), {}, 0, {}, true},
                                 {QStringLiteral("ck_sn"), {}, 0, {}, true}});
    cxGridGoodsView->setFooter({{QStringLiteral("g_sn"), GridFooter::Count, QStringLiteral("记录数：")}});
    GoodsGrids::stretch(cxGridGoodsView, QStringLiteral("g_name"));
    // Search texts made as the list is read, not on a keystroke.
    cxGridGoodsView->model()->prepareKeyword(kQuickKeys);
    GoodsGrids::keepRowWhenComplete(cxGridGoodsView, m_goods);
    tsl = named(new QLineEdit(QStringLiteral("1"), RzPanel_Goods), "tsl");
    tsl->setMaxLength(7);
    tsl->setFixedWidth(80);
    // A leading minus can be typed here, so this pattern does not guarantee a usable quantity:
    // "-3" and a lone "-" both pass. quickAdd is what refuses a value that is not above zero. The
    // sign counts towards the seven characters allowed.
    tsl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?\\d*$")), tsl));
    btnOk2 = named(new QPushButton(QStringLiteral("确定(F5)"), RzPanel_Goods), "btnOk2");
    btnExit2 = named(new QPushButton(QStringLiteral("退出(Esc)"), RzPanel_Goods), "btnExit2");
    auto *panelRow = new QHBoxLayout;
    panelRow->addWidget(new QLabel(QStringLiteral("消费数量："), RzPanel_Goods));
    panelRow->addWidget(tsl);
    panelRow->addStretch();
    panelRow->addWidget(btnOk2);
    panelRow->addWidget(btnExit2);
    auto *panel = new QVBoxLayout(RzPanel_Goods);
    panel->addWidget(cxGridGoodsView);
    panel->addLayout(panelRow);
    RzPanel_Goods->hide();
}

// The id column carries no caption, yet modifyLine and deleteLine read it to tell which staged
// line is meant. The goods number would not do for that if the same goods stood on two lines.
void TF_Qtxs_Add::buildLinesGrid()
{
    cxGrid1View = named(new QilanGrid(this), "cxGrid1View");
    m_lines = GoodsGrids::ownModel(cxGrid1View);
    cxGrid1View->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                             {QStringLiteral("g_name"), QStringLiteral("商品名称"), 180},
                             {QStringLiteral("dw_name"), QStringLiteral("单位"), 45},
                             {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90},
                             {QStringLiteral("color_name"), QStringLiteral("颜色"), 50},
                             {QStringLiteral("ts_dj"), QStringLiteral("单价"), 90, DisplayFormat::MoneyPattern},
                             {QStringLiteral("ts_sl"), QStringLiteral("数量"), 60},
                             {QStringLiteral("ts_dzl"), QStringLiteral("折扣率"), 60, DisplayFormat::DiscountPattern},
                             {QStringLiteral("ts_zhdj"), QStringLiteral("折后单价"), 90, DisplayFormat::MoneyPattern},
                             {QStringLiteral("ts_zje"), QStringLiteral("总金额"), 100, DisplayFormat::MoneyPattern},
                             {QStringLiteral("id"), {}, 0, {}, true}});
    cxGrid1View->setFooter({{QStringLiteral("g_sn"), GridFooter::Count, QStringLiteral("记录数：")},
                            {QStringLiteral("ts_sl"), GridFooter::Sum, QStringLiteral("合计：")},
                            {QStringLiteral("ts_zje"), GridFooter::Sum, QStringLiteral("合计：")}});
    GoodsGrids::stretch(cxGrid1View, QStringLiteral("g_name"));
}

QGridLayout *TF_Qtxs_Add::buildSettlement()
{
    thjje = named(new QLineEdit(this), "thjje");
    // Accepts digits with at most two decimals and no sign: "12.50" and ".5" can be typed,
    // "12.345" and "-1" cannot. An empty box passes too. The pattern limits typing only;
    // reloadLines sets the text directly.
    thjje->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*\\.?\\d{0,2}$")), thjje));
    thjje->setFixedWidth(110);
    thjje->setStyleSheet(QStringLiteral("color:red;font-weight:bold;"));
    tjf = named(new QLineEdit(this), "tjf");
    // Whole amounts of up to six digits, the spend that earns one point. FormActivate fills it
    // from the settings, and what the cashier leaves in it goes into the sale as its rate.
    tjf->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,6}$")), tjf));
    tjf->setFixedWidth(50);
    labelJf = named(new QLabel(this), "labelJf");
    comCk = named(new QComboBox(this), "comCk");
    comUser = named(new QComboBox(this), "comUser");
    comNote = named(new QComboBox(this), "comNote");
    comNote->setEditable(true);
    comNote->setMinimumWidth(220);
    btnDjbz = named(new QPushButton(QStringLiteral("..."), this), "btnDjbz");
    CaptionFit::button(btnDjbz);
    // The five radio buttons are exclusive because they share one parent, which is Qt's default
    // for radio buttons, so there is no button group. Giving one of them another parent would let
    // two payment kinds be checked together.
    rXj = named(new QRadioButton(QStringLiteral("现金结账"), this), "rXj");
    rCzk = named(new QRadioButton(QStringLiteral("储值卡结账"), this), "rCzk");
    rDjq = named(new QRadioButton(QStringLiteral("代金券结账"), this), "rDjq");
    rYhk = named(new QRadioButton(QStringLiteral("信用卡结账"), this), "rYhk");
    rLhjz = named(new QRadioButton(QStringLiteral("联合结账"), this), "rLhjz");

    auto *settle = new QGridLayout;
    settle->addWidget(new QLabel(QStringLiteral("金额合计："), this), 0, 0, Qt::AlignRight);
    settle->addWidget(withYen(thjje), 0, 1);
    auto *points = new QHBoxLayout;
    points->addWidget(new QLabel(QStringLiteral("消费"), this));
    points->addWidget(tjf);
    points->addWidget(new QLabel(QStringLiteral("元积一分"), this));
    points->addWidget(labelJf);
    points->addStretch();
    settle->addLayout(points, 0, 2, 1, 3);
    settle->addWidget(new QLabel(QStringLiteral("仓库："), this), 1, 0, Qt::AlignRight);
    settle->addWidget(comCk, 1, 1);
    settle->addWidget(new QLabel(QStringLiteral("经办人："), this), 1, 2, Qt::AlignRight);
    settle->addWidget(comUser, 1, 3);
    auto *pay = new QHBoxLayout;
    for (QRadioButton *r : {rXj, rCzk, rDjq, rYhk, rLhjz})
        pay->addWidget(r);
    pay->addStretch();
    settle->addLayout(pay, 2, 0, 1, 5);
    auto *note = new QHBoxLayout;
    note->addWidget(comNote, 1);
    note->addWidget(btnDjbz);
    settle->addWidget(new QLabel(QStringLiteral("消费备注："), this), 3, 0, Qt::AlignRight);
    settle->addLayout(note, 3, 1, 1, 4);
    settle->setColumnStretch(4, 1);
    return settle;
}

QHBoxLayout *TF_Qtxs_Add::buildButtons()
{
    btnAdd = named(new QPushButton(QStringLiteral("添加商品(F8)"), this), "btnAdd");
    btnModi = named(new QPushButton(QStringLiteral("修改(F9)"), this), "btnModi");
    btnDele = named(new QPushButton(QStringLiteral("删除(Del)"), this), "btnDele");
    btnGd = named(new QPushButton(QStringLiteral("挂单(F3)"), this), "btnGd");
    btnQd = named(new QPushButton(QStringLiteral("取单(F4)"), this), "btnQd");
    btnOk = named(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOk");
    btnExit = named(new QPushButton(QStringLiteral("返回(Esc)"), this), "btnExit");
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnAdd, btnModi, btnDele, btnGd, btnQd})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnExit);
    return buttons;
}

// Buttons and double clicks lead to the same methods as the keys in keyPressEvent, so a rule
// placed in one of those methods holds for either way in.
void TF_Qtxs_Add::connectActions()
{
    connect(btnAdd, &QPushButton::clicked, this, &TF_Qtxs_Add::addGoods);
    connect(btnModi, &QPushButton::clicked, this, &TF_Qtxs_Add::modifyLine);
    connect(btnDele, &QPushButton::clicked, this, &TF_Qtxs_Add::deleteLine);
    connect(btnSele, &QPushButton::clicked, this, &TF_Qtxs_Add::showQuickGoods);
    // textEdited fires for the user's typing but not for clear() or setText(). FormActivate and
    // quickAdd both clear this box from code, and with textChanged that would open the goods panel
    // again.
    connect(tKey, &QLineEdit::textEdited, this, &TF_Qtxs_Add::showQuickGoods);
    connect(btnOk2, &QPushButton::clicked, this, &TF_Qtxs_Add::quickAdd);
    connect(btnExit2, &QPushButton::clicked, RzPanel_Goods, &QWidget::hide);
    connect(cxGridGoodsView, &QilanGrid::rowDoubleClicked, this, &TF_Qtxs_Add::quickAdd);
    connect(cxGrid1View, &QilanGrid::rowDoubleClicked, this, &TF_Qtxs_Add::modifyLine);
    connect(btnGd, &QPushButton::clicked, this, &TF_Qtxs_Add::park);
    connect(btnQd, &QPushButton::clicked, this, &TF_Qtxs_Add::takeBack);
    connect(btnOk, &QPushButton::clicked, this, &TF_Qtxs_Add::checkout);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    // Here textChanged is wanted: reloadLines sets the amount from code, and the points line has
    // to follow that as well as typing.
    connect(thjje, &QLineEdit::textChanged, this, &TF_Qtxs_Add::updateJf);
    connect(tjf, &QLineEdit::textChanged, this, &TF_Qtxs_Add::updateJf);
    connect(btnDjbz, &QPushButton::clicked, this, [this] {
        // The list is filled again even when the picker was left without a choice. The text is
        // saved before the refill and put back after it, so neither a picked remark nor one typed
        // by hand is lost to the new list.
        if (const std::optional<QString> remark = RemarkPicker::pick(this, {m_remarkTag}))
            comNote->setEditText(*remark);
        const QString typed = comNote->currentText();
        fillCombo(comNote, Sales::remarkList());
        comNote->setEditText(typed);
    });
}

bool TF_Qtxs_Add::open(QWidget *parent, const QString &memberSn)
{
    Windows::Opening<TF_Qtxs_Add> w(parent);
    // The member has to be set before the window runs, because activation loads the account by
    // m_memberSn.
    w->setMember(memberSn);
    return w.run();
}

// Resets the window for a new checkout. loadMember comes before the points line and the payment
// choice, since walkIn() reads the card number and the stored-value test reads the balance it
// fetches. reloadLines comes after the staged lines are cleared, so the grid and the amount show
// the state after clearing.
void TF_Qtxs_Add::FormActivate()
{
    RzPanel_Goods->hide();
    m_goodsLoaded = false;
    loadMember();
    tKey->clear();
    tsl->setText(QStringLiteral("1"));
    // Dividing the raw figure by the scale gives whole units, in keeping with a box that takes
    // digits only.
    tjf->setText(QString::number(currentSettings().points.amountPerPoint.raw() / Money::Scale));
    // The walk-in customer earns no points: the line says nothing of them.
    labelJf->setText(walkIn() ? QString() : pointsText(0));
    fillCombos();
    // The walk-in customer has no stored value to pay with, whatever its row holds.
    rCzk->setEnabled(true);
    // Cash is checked first so that a stored-value choice from an earlier opening is undone;
    // disabling a radio button does not uncheck it. With a balance of 50 a member then starts on
    // stored value, while with 0, or as a walk-in, cash stays checked and stored value is
    // disabled.
    rXj->setChecked(true);
    if (!walkIn() && m_stored > Money())
        rCzk->setChecked(true);
    else
        rCzk->setEnabled(false);
    comNote->setEditText(QString());
    // A checkout starts empty: what an earlier one left goes.
    if (const Documents::PostingOutcome cleared = Documents::StagedLines(session().operatorName).clear(); !cleared)
        Msg::warn(this, cleared.error);
    reloadLines();
    tKey->setFocus();
}

// Drops the goods rows together with the loaded flag, so that the next use of the panel reads the
// list again instead of searching an emptied grid.
void TF_Qtxs_Add::FormClose()
{
    m_goods->setResult(QueryResult());
    m_goodsLoaded = false;
}

// Besides filling the labels, this keeps the card number and the balance as fields: walkIn() tests
// the first, and checkout compares the second with the amount. A database error is shown as a
// warning and the window goes on.
void TF_Qtxs_Add::loadMember()
{
    try {
        const std::optional<Sales::CounterMember::Shown> m = Sales::CounterMember::findByMember(m_memberSn);
        if (!m)
            return;
        m_cardNo = m->card;
        m_stored = m->stored;
        hy_bh->setText(m_cardNo);
        hy_name->setText(m->name);
        hh_name->setText(m->cardType);
        hl_name->setText(m->level);
        hy_jf->setText(m->points.toString());
        hy_zje->setText(DisplayFormat::money(m->spend.toDouble()));
        hy_zhje->setText(DisplayFormat::money(m_stored.toDouble()));
        // A member without a level rate gets an empty label, which levelRate() reads as no
        // discount.
        hl_zk->setText(m->levelRate ? DisplayFormat::discount(m->levelRate->toDouble()) : QString());
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Qtxs_Add::fillCombos()
{
    QString error;
    // The fills are chained, so the first failure stops the rest and only its error is shown. The
    // default handler and warehouse are then not chosen either.
    if (!fillCombo(comUser, Documents::Choices::handlers(Documents::HandlerRole::Any), &error) || !fillCombo(comCk, Documents::Choices::warehouses(), &error)
        || !fillCombo(comNote, Sales::remarkList(), &error)) {
        Msg::warn(this, error);
        return;
    }
    // The operator's own employee, else the first with a name: the list
    // also offers employees without one (the fresh account set's first).
    int handler = comUser->findText(session().operatorName);
    // Runs only when the operator's name was not found. With a blank first entry and a named
    // second one it picks index 1. If no entry has a name the index stays -1, nothing is selected,
    // and handlerRefused() asks for a handler at checkout.
    for (int i = 0; handler < 0 && i < comUser->count(); ++i)
        if (!comUser->itemText(i).trimmed().isEmpty())
            handler = i;
    comUser->setCurrentIndex(handler);
    try {
        // A default warehouse that is not in the list falls back to the first entry.
        const int at = comCk->findText(defaultWarehouseName());
        comCk->setCurrentIndex(at >= 0 ? at : 0);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

// Reads the rate back from the member label, so it has the precision shown there. A blank label or
// a rate of zero or less counts as 1, the full price; passing on a zero would bring the discounted
// price to nothing.
Money TF_Qtxs_Add::levelRate() const
{
    const Money rate = Money::fromString(hl_zk->text());
    return hl_zk->text().trimmed().isEmpty() || rate <= Money() ? Money::fromInt(1) : rate;
}

// The amount the cashier means to take, which may differ from what the lines add up to. checkout()
// compares it with the due amount before posting.
Money TF_Qtxs_Add::charged() const
{
    return Money::fromString(thjje->text());
}

// Call this after anything that may have changed the staged lines. It replaces an amount the
// cashier typed with the newly computed due, and setting that text also refreshes the points line
// through textChanged.
void TF_Qtxs_Add::reloadLines()
{
    GoodsGrids::open(this, m_lines, [this] { Sales::CounterMember::openCheckoutLines(*m_lines, session().operatorName); });
    // A typed amount stands until the lines change.
    thjje->setText(Sales::counterDue(session().operatorName).toFixed(2));
}

// Either mark is enough: the walk-in card number or the walk-in member key. The card number comes
// from loadMember, so the first test means something only after that has run.
bool TF_Qtxs_Add::walkIn() const
{
    return m_cardNo == QLatin1String("0000") || m_memberSn == Sales::WalkInMemberSn;
}

// Runs on a change of the amount or of the spend per point. Both must be above zero before points
// are worked out, so a zero rate never reaches the calculation.
void TF_Qtxs_Add::updateJf()
{
    if (walkIn()) {
        labelJf->clear();
        return;
    }
    const Money perPoint = Money::fromString(tjf->text());
    const Money amount = charged();
    if (perPoint > Money() && amount > Money())
        labelJf->setText(pointsText(pointsFor(amount, perPoint).raw() / Money::Scale));
}

// The rule itself lives in the ledger, so the window does not keep a second formula for points.
Money TF_Qtxs_Add::pointsFor(const Money &amount, const Money &perPoint) const
{
    return Ledger::PointsRules::pointsIn(amount, perPoint);
}

QString TF_Qtxs_Add::pointsText(qint64 points) const
{
    return QStringLiteral("本次消费共积%1分").arg(points);
}

void TF_Qtxs_Add::openQuickGoods(QueryModel &into) const
{
    Sales::CounterMember::openQuickGoods(into);
}

// Called by the search button and on each typed character. The keyword is applied every time, but
// the rows are requested just once until FormActivate or FormClose resets the flag.
void TF_Qtxs_Add::showQuickGoods()
{
    RzPanel_Goods->show();
    // The search is set before the rows come, so the first screen arrives
    // searched, in one reset of the grid.
    cxGridGoodsView->setKeyword(tKey->text().trimmed(), kQuickKeys);
    if (!m_goodsLoaded) {
        // Set before the read begins, so that characters typed while the list is still loading do
        // not start a second read.
        m_goodsLoaded = true;
        // The first screen at once; a long list is read on a worker while
        // the cashier types on, and the search then covers all of it.
        GoodsGrids::openFirstScreen(this, m_goods, [this] { openQuickGoods(*m_goods); });
    }
}

// Stages the selected goods with the quantity from the panel. The checks run while the panel is
// still open, so a refused quantity can be corrected on the spot without searching again.
void TF_Qtxs_Add::quickAdd()
{
    const Money qty = Money::fromString(tsl->text());
    if (qty <= Money()) {
        Msg::info(this, QStringLiteral("消费数量必须大于0！"));
        return;
    }
    if (cxGridGoodsView->currentRow() < 0)
        return;
    const QString goodsSn = cxGridGoodsView->value(QStringLiteral("g_sn")).toString();
    // When returningMember() gives a value the line is a return, and the quantity is held against
    // what this member can still return of these goods as of today. If that limit cannot be read,
    // nothing is staged.
    if (!returningMember().isEmpty()) {
        try {
            const Money limit = Sales::CounterLines::returnable(session().operatorName, m_memberSn, goodsSn, Clock::today());
            if (SaleLineDialog::returnTooMuch(this, qty, limit))
                return;
        } catch (const DbError &e) {
            Msg::warn(this, e.message());
            return;
        }
    }
    RzPanel_Goods->hide();
    QString error;
    try {
        // The price is worked out for this member at this moment and handed over together with the
        // level rate. A refusal from staging and a database exception end up in the same error
        // text, so one warning covers both, and the lines are reloaded in either case.
        const Money price = Sales::counterPriceOf(goodsSn, m_memberSn, Clock::now());
        error = Sales::CounterLines::stage(session().operatorName, m_memberSn, goodsSn, price, levelRate(), qty).error;
    } catch (const DbError &e) {
        error = e.message();
    }
    if (!error.isEmpty())
        Msg::warn(this, error);
    reloadLines();
    tKey->clear();
    tKey->setFocus();
}

// Hands the dialog the warehouse chosen here and the member's rate. The lines are reloaded
// whatever the dialog's outcome, because its result is not looked at.
void TF_Qtxs_Add::addGoods()
{
    TF_Qtxs_Add2::open(this, {QString(), comboKey(comCk), QString(), session().operatorName}, m_memberSn, levelRate());
    reloadLines();
}

void TF_Qtxs_Add::modifyLine()
{
    if (cxGrid1View->currentRow() < 0)
        return;
    // The id is taken before the dialog and the reload, as the reload reads the rows anew.
    // Afterwards it is used to put the cursor back on the edited line.
    const qint64 id = cxGrid1View->value(QStringLiteral("id")).toLongLong();
    if (TF_Qtxs_Modi::editRow(this, session().operatorName, id, cxGrid1View->value(QStringLiteral("g_sn")).toString(),
                              comboKey(comCk), returningMember())) {
        reloadLines();
        cxGrid1View->locate(QStringLiteral("id"), id);
    }
}

// Without a selected row the question is not even asked. The reload also follows a failed removal,
// so the grid shows what is really staged.
void TF_Qtxs_Add::deleteLine()
{
    if (cxGrid1View->currentRow() < 0 || !Msg::ask(this, QStringLiteral("您确定要删除该商品信息吗！")))
        return;
    const Documents::PostingOutcome removed =
        Sales::CounterLines::remove(session().operatorName, cxGrid1View->value(QStringLiteral("id")).toLongLong());
    if (!removed.ok)
        Msg::warn(this, removed.error);
    reloadLines();
}

// Sets the current lines aside for this member; an empty checkout cannot be parked. If parking
// fails the method stops before the reload, leaving the grid and a typed amount as they were.
void TF_Qtxs_Add::park()
{
    if (cxGrid1View->rowCount() == 0 || !Msg::ask(this, QStringLiteral("您确定要进行挂单操作吗！")))
        return;
    const Documents::PostingOutcome parked = Sales::CounterLines::park(session().operatorName, m_memberSn, Clock::now());
    if (!parked.ok) {
        Msg::warn(this, parked.error);
        return;
    }
    reloadLines();
    if (Msg::ask(this, QStringLiteral("挂单成功，要关闭当前窗口吗？"))) {
        // The staged lines are cleared before the window closes. A failure here only warns, and
        // the window still closes.
        if (const Documents::PostingOutcome cleared = Documents::StagedLines(session().operatorName).clear(); !cleared)
            Msg::warn(this, cleared.error);
        close();
    }
}

// Parked lines are taken back only into an empty checkout, so they cannot mix with a sale already
// being entered.
void TF_Qtxs_Add::takeBack()
{
    if (cxGrid1View->rowCount() > 0) {
        Msg::info(this, QStringLiteral("商品正在销售，不能取单！"));
        return;
    }
    TF_Qtxs_Jg::pick(this, session().operatorName);
    reloadLines();
}

// Returns true when the checkout must stop. Both the shown name and the key are tested, because
// the handler list can hold employees without a name, and a selected entry of that kind has to be
// refused too.
bool TF_Qtxs_Add::handlerRefused()
{
    if (!comUser->currentText().trimmed().isEmpty() && !comboKey(comUser).isEmpty())
        return false;
    Msg::info(this, QStringLiteral("请选择经办人！"));
    comUser->setFocus();
    return true;
}

// Checks the input, settles the payment, posts the sale, then prints. Each false return comes
// before the sale is posted or after posting was refused, and leaves the window open with its
// lines so the cashier can correct and try again.
bool TF_Qtxs_Add::checkout()
{
    if (cxGrid1View->rowCount() == 0 || handlerRefused())
        return false;
    // Computed again from the staged lines instead of being taken from the box, which the cashier
    // may have overwritten. With 100.00 due, 95.00 in the box asks whether to waive 5; 105.00 goes
    // on without a question.
    const Money due = Sales::counterDue(session().operatorName);
    const Money amount = charged();
    if (amount < due
        && !Msg::ask(this, QStringLiteral("实际金额比应收金额少%1元，系统将作为优惠处理，是否继续？").arg((due - amount).toString())))
        return false;

    Sales::CounterSale s;
    s.memberSn = m_memberSn;
    s.warehouseSn = comboKey(comCk);
    s.handlerSn = comboKey(comUser);
    s.charged = amount;
    // This is the spend per point from tjf, not the member's discount rate, which already went
    // into the lines when they were staged.
    s.rate = Money::fromString(tjf->text());
    s.remark = comNote->currentText();
    s.operatorName = session().operatorName;
    if (rLhjz->isChecked()) {
        // A walk-in is offered a stored balance of zero, whatever its account row holds. Leaving
        // the dialog without a payment ends the checkout with nothing posted.
        const auto payment = TF_Qtxs_Fk2::ask(this, amount, walkIn() ? Money() : m_stored);
        if (!payment)
            return false;
        s.payment = *payment;
    } else if (rCzk->isChecked()) {
        // Stored value alone must cover the whole amount: a balance of 80 against 100 is refused,
        // and the cashier is pointed to combined payment. The balance is the one loadMember read.
        if (m_stored < amount) {
            Msg::info(this, QStringLiteral("储值卡金额不足，请选择联合结账！"));
            return false;
        }
        s.payment.kind = Sales::CounterPayKind::StoredValue;
    } else if (rYhk->isChecked()) {
        s.payment.kind = Sales::CounterPayKind::Card;
    } else if (rDjq->isChecked()) {
        s.payment.kind = Sales::CounterPayKind::Voucher;
    } else {
        // Cash is what remains once the other four choices are ruled out, so a payment kind added
        // to the window needs its own branch above or it would be taken as cash.
        const auto tendered = TF_Qtxs_Fk::ask(this, amount);
        if (!tendered)
            return false;
        s.payment.kind = Sales::CounterPayKind::Cash;
        s.payment.tendered = *tendered;
    }
    // Posting comes before printing because the receipt is looked up by the number the posted sale
    // returns.
    const Sales::CounterSaleResult result = Sales::postCounterSale(s, programPostingContext());
    if (!result.ok) {
        Msg::info(this, result.error);
        return false;
    }
    CounterReceipt::Checkout checkout;
    // The tendered sum is passed to the receipt for cash only, and points only when they are not
    // zero; otherwise those fields stay unset.
    if (s.payment.kind == Sales::CounterPayKind::Cash)
        checkout.tendered = s.payment.tendered;
    if (result.member.points != Money())
        checkout.points = result.member.points;
    CounterReceipt::printAfterCheckout(result.number, checkout, this);
    accept();
    return true;
}

// F5 and Esc act on the goods panel while it is open and on the checkout otherwise, so the panel
// is tested first. Other keys then go straight to QDialog, which keeps Delete or F3 from changing
// the sale behind the panel. A key arrives here only if the focused widget did not use it, so
// Delete inside a text box still edits the text.
void TF_Qtxs_Add::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (RzPanel_Goods->isVisible()) {
        if (key == Qt::Key_F5)
            quickAdd();
        else if (key == Qt::Key_Escape)
            RzPanel_Goods->hide();
        else
            QDialog::keyPressEvent(event);
        return;
    }
    switch (key) {
    case Qt::Key_Delete: deleteLine(); return;
    case Qt::Key_F9: modifyLine(); return;
    case Qt::Key_F8: addGoods(); return;
    case Qt::Key_F5: checkout(); return;
    case Qt::Key_F4: takeBack(); return;
    case Qt::Key_F3: park(); return;
    default: QilanForm::keyPressEvent(event);
    }
}
