/*
 * Adds members, one at a time or as a run of cards. Both ways follow the same path: gather the
 * fields, let MemberService check them, collect the payment through TF_Hygl_Sf, and only then post
 * and close the window, so a refusal or a payment given up leaves the entries in place. Count-card
 * items chosen for a new member are staged under the operator's name outside this window, which is
 * why they are cleared on opening and closing. FormActivate sets the starting values, and the
 * introducer panel takes turns with the detail pages on the first tab.
 */
#include "members/ui/hygl_add.h"

#include "core/session.h"
#include "core/settings.h"
#include "documents/ui/goodsgrids.h"
#include "documents/ui/programcontext.h"
#include "masterdata/ui/partnerui.h"
#include "members/countcards.h"
#include "members/memberlists.h"
#include "members/memberservice.h"
#include "members/ui/hygl_sf.h"
#include "members/ui/hyxf_jc.h"
#include "members/ui/membereditor.h"
#include "members/ui/memberui.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/datemenuui.h"
#include "ui/fieldgrid.h"
#include "ui/combofill.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/moneybox.h"
#include "ui/named.h"
#include "ui/reported.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

using namespace PartnerUi;
using namespace Members;

namespace {

QLabel *helpText(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color:#0000c0;"));
    return l;
}

}

TF_Hygl_Add::TF_Hygl_Add(QWidget *parent) : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Hygl_Add"));
    setWindowTitle(QStringLiteral("增加会员信息"));
    resize(820, 600);
    cxPage = named(new QTabWidget(this), "cxPage");
    QWidget *tab1 = buildMemberPage();
    QWidget *tab2 = buildBatchPage();
    cxPage->addTab(tab1, QStringLiteral("添加一个新会员"));
    cxPage->addTab(tab2, QStringLiteral("批量添加会员(批量发卡)"));
    (new QVBoxLayout(this))->addWidget(cxPage);
    // editor exists only once buildMemberPage has run, so this connection has to follow the pages.
    connect(editor->btnJsr, &QToolButton::clicked, this, &TF_Hygl_Add::showIntroducers);
    watchEdits(this);
}

// Page 1: one member.
QWidget *TF_Hygl_Add::buildMemberPage()
{
    auto *tab1 = named(new QWidget(cxPage), "cxTab1");
    editor = new MemberEditor(tab1, MemberService::customCaptions());
    cxInner = named(new QTabWidget(tab1), "cxInner");
    cxInner->addTab(editor->detailPage, QStringLiteral("详细信息(可选)"));
    cxInner->addTab(buildCaptionsPage(), QStringLiteral("自定义字段"));
    cxInner->addTab(buildCountCardPage(), QStringLiteral("计次卡操作"));
    cxInner->addTab(helpText(cxInner, QStringLiteral(
                        "1. 会员卡号、会员姓名必须填写，会员卡号不能与已有会员重复。\n"
                        "2. 储值金额大于0时，保存前先收取储值金额（连同计次项目的金额）。\n"
                        "3. 勾选“该会员卡按积分自动升级”后，会员等级随会员积分自动确定。\n"
                        "4. 介绍人可在“详细信息(可选)”中选择，介绍成功后介绍人可获得推荐积分。\n"
                        "5. 自定义字段的名称可在“自定义字段”页中修改。")),
                    QStringLiteral("操作提示"));

    // Has to come before the layout below, which takes RzPanel_Hy. Panel and cxInner share the
    // space, one hidden while the other shows.
    buildIntroducerPanel(tab1);
    auto *btnSave = button(tab1, QStringLiteral("btnSave"), QStringLiteral("保存(F5)"));
    auto *btnExit = button(tab1, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    auto *l1 = new QVBoxLayout(tab1);
    l1->addWidget(editor->memberGroup);
    l1->addWidget(cxInner, 1);
    l1->addWidget(RzPanel_Hy, 1);
    // Hidden from the start, as every showing hides it: laid out beside the
    // detail pages at the first showing it made the window taller than the screen.
    RzPanel_Hy->hide();
    l1->addLayout(buttonRow({btnSave, btnExit}));
    connect(btnSave, &QPushButton::clicked, this, &TF_Hygl_Add::saveMember);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    return tab1;
}

QWidget *TF_Hygl_Add::buildCaptionsPage()
{
    auto *zdyPage = named(new QWidget(cxInner), "cxTabZdy");
    auto *zl = new QGridLayout(zdyPage);
    for (int i = 0; i < 6; ++i) {
        // Two boxes to a row: i = 3 makes zdy4 in row 1 at column offset 2. The place in zdy is
        // also the place of the caption in the stored list.
        zdy[i] = edit(zdyPage, QStringLiteral("zdy%1").arg(i + 1), 16, false);
        addRow(zl, i / 2, QStringLiteral("自定义%1：").arg(i + 1), zdy[i], (i % 2) * 2);
    }
    auto *btnSaveZdy = button(zdyPage, QStringLiteral("btnSaveZdy"), QStringLiteral("保存"));
    zl->addLayout(buttonRow({btnSaveZdy}), 3, 0, 1, 4);
    zl->setRowStretch(4, 1);
    connect(btnSaveZdy, &QPushButton::clicked, this, &TF_Hygl_Add::saveCaptions);
    return zdyPage;

}

QWidget *TF_Hygl_Add::buildCountCardPage()
{
    auto *csPage = named(new QWidget(cxInner), "cxTabJc");
    cxGridCs = named(new QilanGrid(csPage), "cxGridCs");
    cxGridCs->setColumns(StagedItemsUi::columns());
    GoodsGrids::stretch(cxGridCs, QStringLiteral("g_name"));
    auto *btnAdd = button(csPage, QStringLiteral("btnAdd"), QStringLiteral("增加"));
    auto *btnModi = button(csPage, QStringLiteral("btnModi"), QStringLiteral("修改"));
    auto *btnDele = button(csPage, QStringLiteral("btnDele"), QStringLiteral("删除"));
    auto *cl = new QVBoxLayout(csPage);
    cl->addWidget(cxGridCs, 1);
    cl->addLayout(buttonRow({btnAdd, btnModi, btnDele}));
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        if (StagedItemsUi::add(this))
            reloadStaged();
    });
    connect(btnModi, &QPushButton::clicked, this, [this] {
        if (StagedItemsUi::modify(this, cxGridCs))
            reloadStaged();
    });
    // Goes through the button, so that a double click and btnModi share one handler and its
    // reload.
    connect(cxGridCs, &QilanGrid::rowDoubleClicked, btnModi, &QPushButton::click);
    connect(btnDele, &QPushButton::clicked, this, [this] {
        if (StagedItemsUi::remove(this, cxGridCs))
            reloadStaged();
    });
    return csPage;
}

void TF_Hygl_Add::buildIntroducerPanel(QWidget *tab1)
{
    RzPanel_Hy = named(new QGroupBox(QStringLiteral("选择介绍人"), tab1), "RzPanel_Hy");
    tKey = edit(RzPanel_Hy, QStringLiteral("tKey"), 32);
    tKey->setPlaceholderText(QStringLiteral("会员卡号、姓名或简码"));
    cxGridHy = named(new QilanGrid(RzPanel_Hy), "cxGridHy");
    cxGridHy->setColumns({{"hy_bh", QStringLiteral("会员卡号"), 110},
                          {"hy_name", QStringLiteral("会员姓名"), 120},
                          {"hl_name", QStringLiteral("会员等级"), 90},
                          {"hh_name", QStringLiteral("优惠方式"), 90},
                          {"hy_tele", QStringLiteral("联系电话"), 110},
                          {"hy_jf", QStringLiteral("会员积分"), 80},
                          {"hy_sn", {}, 0, {}, true},
                          {"hy_jm", {}, 0, {}, true}});
    GoodsGrids::stretch(cxGridHy, QStringLiteral("hy_name"));
    auto *btnOK4 = button(RzPanel_Hy, QStringLiteral("btnOK4"), QStringLiteral("确定(F5)"));
    auto *btnExit4 = button(RzPanel_Hy, QStringLiteral("btnExit4"), QStringLiteral("取消(Esc)"));
    auto *pl = new QGridLayout(RzPanel_Hy);
    addRow(pl, 0, QStringLiteral("输入会员卡号或姓名："), tKey);
    pl->addWidget(cxGridHy, 1, 0, 1, 2);
    pl->addLayout(buttonRow({btnOK4, btnExit4}), 2, 0, 1, 2);
    connect(btnOK4, &QPushButton::clicked, this, &TF_Hygl_Add::pickIntroducer);
    connect(cxGridHy, &QilanGrid::rowDoubleClicked, this, &TF_Hygl_Add::pickIntroducer);
    // Gives the search up without touching m_introducerSn, so an introducer picked before stays.
    connect(btnExit4, &QPushButton::clicked, this, [this] {
        RzPanel_Hy->hide();
        cxInner->show();
    });
    // Works on the rows already in the grid as the operator types, with no new query from here.
    // hy_sn and hy_jm are matched too, though the grid has them without caption or width.
    connect(tKey, &QLineEdit::textChanged, this, [this](const QString &text) {
        cxGridHy->setKeyword(text.trimmed(), {QStringLiteral("hy_bh"), QStringLiteral("hy_name"), QStringLiteral("hy_sn"),
                                              QStringLiteral("hy_jm")});
    });
}

// Page 2: a run of cards.
QWidget *TF_Hygl_Add::buildBatchPage()
{
    auto *tab2 = named(new QWidget(cxPage), "cxTab2");
    auto *cards = new QGroupBox(QStringLiteral("会员卡信息(必填)"), tab2);
    tkhqz = edit(cards, QStringLiteral("tkhqz"), 8, false);
    tkhhz = edit(cards, QStringLiteral("tkhhz"), 8, false);
    tkhjs = MemberUi::digitsEdit(cards, QStringLiteral("tkhjs"), 16);
    tsl = MemberUi::digitsEdit(cards, QStringLiteral("tsl"), 7);
    chkStatus2 = named(new QCheckBox(QStringLiteral("启用该会员卡"), cards), "chkStatus2");
    tmm = MemberUi::passwordEdit(cards, QStringLiteral("tmm"));
    tmm1 = MemberUi::passwordEdit(cards, QStringLiteral("tmm1"));
    comHyfl2 = named(new QComboBox(cards), "comHyfl2");
    comHyyh2 = named(new QComboBox(cards), "comHyyh2");
    tzhje = amountEdit(cards, QStringLiteral("tzhje"));
    tzhje->setRange(-9999.99, 9999.99);
    tjf = MemberUi::digitsEdit(cards, QStringLiteral("tjf"), 8);
    tjrrq = dayPicker(cards, "tjrrq");
    tdqrq = dayPicker(cards, "tdqrq");
    chkQx2 = named(new QCheckBox(QStringLiteral("该会员有失效日期"), cards), "chkQx2");
    chkSj2 = named(new QCheckBox(QStringLiteral("该会员卡按积分自动升级"), cards), "chkSj2");
    auto *bl = new QGridLayout(cards);
    addFields(bl, {{"卡号前缀：", tkhqz}, {"卡号后缀：", tkhhz}, {"卡号基数：", tkhjs}, {"会员卡数量：", tsl},
                   {"会员密码：", tmm}, {"确认密码：", tmm1}, {"会员等级：", comHyfl2}, {"优惠方式：", comHyyh2},
                   {"储值金额：", tzhje}, {"会员积分：", tjf}, {"加入日期：", tjrrq}}, 2);
    // Eleven fields, two to a row, fill rows 0 to 5 and leave the right half of row 5 free for
    // this box. Another field above would take this place, and the fixed rows here would have to
    // move down.
    bl->addWidget(chkStatus2, 5, 3);
    bl->addWidget(chkQx2, 6, 1);
    addRow(bl, 6, QStringLiteral("失效日期："), tdqrq, 2);
    bl->addWidget(chkSj2, 7, 1, 1, 3);
    bl->setColumnStretch(1, 1);
    bl->setColumnStretch(3, 1);
    auto *btnAdd2 = button(tab2, QStringLiteral("btnAdd2"), QStringLiteral("开始添加"));
    auto *btnExit2 = button(tab2, QStringLiteral("btnExit2"), QStringLiteral("退出"));
    auto *l2 = new QVBoxLayout(tab2);
    l2->addWidget(cards);
    l2->addWidget(helpText(tab2, QStringLiteral(
        "会员卡号由“卡号前缀 + 卡号基数起的连续数字 + 卡号后缀”组成，数字不补零。\n"
        "例如：前缀 HY00，后缀 Vip，基数 2，数量 10，生成的卡号为 HY002Vip、HY003Vip、……、HY0011Vip。\n"
        "已存在的卡号不会重复添加；储值金额按每张卡收取，一次付清。")));
    l2->addStretch();
    l2->addLayout(buttonRow({btnAdd2, btnExit2}));
    connect(btnAdd2, &QPushButton::clicked, this, &TF_Hygl_Add::issueBatch);
    connect(btnExit2, &QPushButton::clicked, this, &QDialog::close);
    // Only a change of the tick sends toggled, so FormActivate also disables tdqrq itself.
    connect(chkQx2, &QCheckBox::toggled, tdqrq, &QWidget::setEnabled);
    return tab2;
}

void TF_Hygl_Add::FormActivate()
{
    // Filling stays on until the lists and staged items are in, so the editor can tell these
    // changes from typed ones.
    editor->setFilling(true);
    cxPage->setCurrentIndex(0);
    cxInner->setCurrentIndex(0);
    // Goes with the clearing of e.tjsr below: the box shows the name, this holds the code, and one
    // must not outlast the other.
    m_introducerSn.clear();
    RzPanel_Hy->hide();
    cxInner->show();

    const QDate today = Clock::today();
    MemberEditor &e = *editor;
    e.hy_bh->clear();
    e.hy_name->clear();
    e.fillLists();
    e.hy_mm->clear();
    e.hy_mm1->clear();
    e.hy_jf->setValue(0);
    e.hy_zhje->setValue(0);
    e.chkStatus->setChecked(true);
    e.chkSj->setChecked(true);
    e.hy_dqrq->setDate(today.addMonths(12));
    e.chkQx->setChecked(false);
    e.hy_dqrq->setEnabled(false);
    // 360 months back is 30 years. addMonths goes to the month's last valid day, so 29 February
    // becomes the 28th in a year without the 29th.
    e.hy_sr->setDate(today.addMonths(-360));
    e.comSex->setCurrentIndex(0);
    for (QLineEdit *l : e.customEdits() + QList<QLineEdit *>{e.hy_tele, e.hy_mobile, e.hy_note, e.tjsr})
        l->clear();
    e.hy_jrrq->setDate(today);

    for (QLineEdit *l : {tkhqz, tkhhz, tkhjs, tmm, tmm1})
        l->clear();
    tsl->setText(QStringLiteral("1"));
    tzhje->setValue(0);
    tjf->setText(QStringLiteral("0"));
    tjrrq->setDate(today);
    tdqrq->setDate(today.addMonths(12));
    chkQx2->setChecked(false);
    tdqrq->setEnabled(false);
    chkSj2->setChecked(true);
    chkStatus2->setChecked(true);
    // The batch page copies the lists that fillLists read for the first page, key included, as
    // issueBatch needs it through comboKey. clear comes first, so opening the window again does
    // not double the entries.
    for (auto [to, from] : {std::pair{comHyyh2, e.comHyyh}, {comHyfl2, e.comHyfl}}) {
        to->clear();
        for (int i = 0; i < from->count(); ++i)
            to->addItem(from->itemText(i), from->itemData(i));
    }

    readCaptions();
    Lists::openIntroducerList(*m_introducers);
    cxGridHy->setSourceModel(m_introducers);
    // Sends textChanged only if something was left in the box, and the handler then sets an empty
    // keyword on the grid.
    tKey->clear();
    // Items staged earlier under this operator name would otherwise be counted by addDue for the
    // new member.
    CountCards::clear(session().operatorName);
    reloadStaged();
    editor->setFilling(false);
    e.hy_bh->setFocus();
    // Last, because the values set above are the starting point and not edits by the operator.
    markSaved();
}

// The staged items do not live in this window, so closing it does not remove them by itself.
void TF_Hygl_Add::FormClose()
{
    CountCards::clear(session().operatorName);
}

void TF_Hygl_Add::readCaptions()
{
    const QStringList captions = MemberService::customCaptions();
    editor->setCaptions(captions);
    // value(i) gives an empty string past the end, so a list shorter than six leaves the remaining
    // boxes blank.
    for (int i = 0; i < 6; ++i)
        zdy[i]->setText(captions.value(i));
}

void TF_Hygl_Add::reloadStaged()
{
    Lists::openStagedItems(*m_staged, session().operatorName);
    cxGridCs->setSourceModel(m_staged);
}

// The panel goes first while it is visible. On the batch page nothing happens: issuing a run of
// cards takes a click on btnAdd2. isVisible is false there even with the panel left open, since
// its tab is hidden.
void TF_Hygl_Add::confirm()
{
    if (RzPanel_Hy->isVisible())
        pickIntroducer();
    else if (cxPage->currentIndex() == 0)
        saveMember();
}

void TF_Hygl_Add::escape()
{
    if (RzPanel_Hy->isVisible()) {
        RzPanel_Hy->hide();
        cxInner->show();
    } else {
        close();
    }
}

void TF_Hygl_Add::showIntroducers()
{
    // Hidden before the panel appears, so the layout does not have to make room for both at once.
    cxInner->hide();
    RzPanel_Hy->show();
    tKey->setFocus();
}

void TF_Hygl_Add::pickIntroducer()
{
    RzPanel_Hy->hide();
    cxInner->show();
    // With no row to take, the panel is closed all the same and an earlier choice stays.
    if (cxGridHy->rowCount() == 0 || cxGridHy->currentRow() < 0)
        return;
    m_introducerSn = cxGridHy->value(QStringLiteral("hy_sn")).toString();
    editor->tjsr->setText(cxGridHy->value(QStringLiteral("hy_name")).toString());
}

void TF_Hygl_Add::saveCaptions()
{
    QStringList captions;
    for (QLineEdit *e : zdy)
        captions << e->text();
    if (const Documents::PostingOutcome saved = MemberService::saveCustomCaptions(captions); !saved) {
        Msg::info(this, saved.error);
        return;
    }
    // Read back from the service, so the labels in the editor and the boxes show what is stored.
    // After an error the typed texts stay as they are.
    readCaptions();
    Msg::info(this, QStringLiteral("更新成功！"));
}

bool TF_Hygl_Add::saveMember()
{
    MemberData m = editor->data();
    m.introducerSn = m_introducerSn;
    // Checked before any payment is asked for, so money is not taken for a card that this check
    // refuses.
    const QString refusal = MemberService::checkAdd(m);
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return false;
    }
    // The opening stored value and the staged count-card items are paid together.
    const Money due = MemberService::addDue(m, session().operatorName);
    // An empty result ends the method with the window still open; the staged items remain for
    // another try.
    const auto payment = TF_Hygl_Sf::collect(this, due);
    if (!payment)
        return false;
    const auto r = MemberService::add(m, *payment, currentSettings().points.referralBonus, programPostingContext());
    if (!r.ok) {
        Msg::info(this, r.error);
        return false;
    }
    // Reached only after the posting went through; a failed one keeps the window and its entries.
    accept();
    return true;
}

bool TF_Hygl_Add::issueBatch()
{
    BatchIssue b;
    b.prefix = tkhqz->text();
    b.suffix = tkhhz->text();
    b.base = tkhjs->text();
    b.count = tsl->text();
    b.password = tmm->text();
    b.password2 = tmm1->text();
    b.stored = amountOf(tzhje);
    b.points = tjf->text();
    b.levelSn = comboKey(comHyfl2);
    b.cardTypeSn = comboKey(comHyyh2);
    b.enabled = chkStatus2->isChecked();
    b.followsPoints = chkSj2->isChecked();
    b.hasExpiry = chkQx2->isChecked();
    // The date goes along even when the box is not ticked; hasExpiry carries the tick.
    b.expiry = tdqrq->date().toString(DisplayFormat::DayFormat);
    b.joined = tjrrq->date().toString(DisplayFormat::DayFormat);
    QString refusal = MemberService::checkBatch(b);
    BatchPlan plan;
    // Refusal comes in two steps: checkBatch looks at the entries, then planBatch works out the
    // cards and may refuse through plan.refusal. If planning itself fails, runReported returns
    // false and the method ends without a message of its own.
    if (refusal.isEmpty()) {
        if (!runReported(this, [&] { plan = MemberService::planBatch(b); }))
            return false;
        refusal = plan.refusal;
    }
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return false;
    }
    // One payment for the cards that will really be issued.
    const Money due = b.stored * Money::fromInt(plan.fresh.size());
    // Example: 10 cards asked for at 50.00 each, 3 of them already there, leaves 7 in plan.fresh
    // and 350.00 to pay.
    const auto payment = TF_Hygl_Sf::collect(this, due);
    if (!payment)
        return false;
    // Gets the entries and the payment but not the plan, which served to find refusals and the
    // amount due.
    const BatchResult r = MemberService::issueBatch(b, *payment, programPostingContext());
    Msg::info(this, r.ok ? r.message : r.error);
    if (!r.ok)
        return false;
    accept();
    return true;
}
