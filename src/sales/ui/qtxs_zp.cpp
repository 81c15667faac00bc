/*
 * Lets a member redeem points for gifts, and lets today's redemptions be changed or deleted.
 * TF_Qtxs_ZpAdd is the main window, with the gifts on offer above and the day's redemptions below;
 * it opens TF_Qtxs_ZpSele for a new redemption and TF_Qtxs_ZpModi for an existing one. Both
 * dialogs share GiftDialog's goods labels, quantity field and buttons, and differ in how they fill
 * and save them. The static entry points set the keys before the dialog runs, because FormActivate
 * reads them. They return true when something was posted, which tells the main window to reload.
 */
#include "sales/ui/qtxs_zp.h"
#include "sales/salelookups.h"

#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "core/session.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "sales/countergifts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

namespace Gifts = Sales::GiftRedemption;

// Gives 0 when no row is chosen. change() and removeAsked() turn down an id of 0 or less, so the
// callers need no row check of their own.
qint64 currentId(const QilanGrid *grid)
{
    return grid->currentRow() < 0 ? 0 : grid->value(QStringLiteral("id")).toLongLong();
}

}

// Sets up a grid of redemptions and returns its model still unfilled; the caller runs the query.
// The day column is optional because a list of a single day has no need of it.
QueryModel *redemptionGrid(QilanGrid *grid, bool withDay)
{
    QueryModel *model = GoodsGrids::ownModel(grid);
    QList<GridColumn> columns{{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                              {QStringLiteral("g_name"), QStringLiteral("商品名称"), 180},
                              {QStringLiteral("dw_name"), QStringLiteral("单位"), 45},
                              {QStringLiteral("hz_sl"), QStringLiteral("兑换数量"), 70},
                              {QStringLiteral("hz_dhjf"), QStringLiteral("兑换积分"), 80},
                              {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90},
                              {QStringLiteral("color_name"), QStringLiteral("颜色"), 60}};
    if (withDay)
        columns.append({QStringLiteral("hz_rq"), QStringLiteral("兑换日期"), 140});
    // Added last, so the optional day stays to its left: eight columns without the day, nine with
    // it. It has no caption, but currentId() reads it to find the redemption to change or delete.
    columns.append({QStringLiteral("id"), {}, 0, {}, true});
    grid->setColumns(columns);
    grid->setFooter({{QStringLiteral("g_sn"), GridFooter::Count, QStringLiteral("记录数：")},
                     {QStringLiteral("hz_sl"), GridFooter::Sum, QStringLiteral("合计：")},
                     {QStringLiteral("hz_dhjf"), GridFooter::Sum, QStringLiteral("合计：")}});
    GoodsGrids::stretch(grid, QStringLiteral("g_name"));
    return model;
}

GiftDialog::GiftDialog(const QString &objectName, QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("赠品管理"));
    auto *form = new QFormLayout;
    // Addresses of the members, filled by the loop below. Names and captions are matched by index,
    // so the three arrays must keep the same order and length.
    QLabel **labels[] = {&gsn, &gname, &ggname, &dwname, &gsccs, &colorname, &gkc, &gbz};
    const char *names[] = {"gsn", "gname", "ggname", "dwname", "gsccs", "colorname", "gkc", "gbz"};
    const char *captions[] = {"商品编号：", "商品名称：", "规格型号：", "单        位：",
                              "生产厂商：", "颜        色：", "当前库存：", "备        注："};
    for (int i = 0; i < 8; ++i) {
        *labels[i] = named(new QLabel(this), names[i]);
        form->addRow(QString::fromUtf8(captions[i]), *labels[i]);
    }
    tsl = named(new QLineEdit(this), "tsl");
    tsl->setMaxLength(7);
    // An optional minus, digits, and at most four decimals, within seven characters: "12.3456" can
    // be typed, "1.23456" cannot. An empty text or a lone "-" also matches, so this guides typing
    // and the quantity itself is judged in save().
    tsl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?\\d*\\.?\\d{0,4}$")), tsl));
    form->addRow(QStringLiteral("数        量："), tsl);
    btnOK = named(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOK");
    btnCancel = named(new QPushButton(QStringLiteral("退出(Esc)"), this), "btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(buttons);
    // The call is made at the click, so it reaches the save() of the dialog that is open, be it a
    // new redemption or a change.
    connect(btnOK, &QPushButton::clicked, this, [this] { save(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(340, 330);
    watchEdits(this);
}

// Returns false both for goods that are not found and for a database error, but shows a message
// only for the error. The card is read in full before the first label is set, so in both cases the
// labels keep their earlier text.
bool GiftDialog::showGoods(const QString &goodsSn)
{
    try {
        const std::optional<Sales::GoodsCard> g = Sales::goodsCard(goodsSn);
        if (!g)
            return false;
        gsn->setText(g->goodsSn);
        gname->setText(g->name);
        ggname->setText(g->spec);
        dwname->setText(g->unit);
        gsccs->setText(g->maker);
        colorname->setText(g->colour);
        gkc->setText(g->stock.toString());
        gbz->setText(g->remark);
        return true;
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return false;
    }
}

TF_Qtxs_ZpSele::TF_Qtxs_ZpSele(QWidget *parent)
    : GiftDialog(QStringLiteral("TF_Qtxs_ZpSele"), parent)
{
}

bool TF_Qtxs_ZpSele::redeem(QWidget *parent, const QString &memberSn, const QString &goodsSn)
{
    Windows::Opening<TF_Qtxs_ZpSele> w(parent);
    w->m_memberSn = memberSn;
    w->m_goodsSn = goodsSn;
    return w.run();
}

void TF_Qtxs_ZpSele::FormActivate()
{
    showGoods(m_goodsSn);
    // One piece is the usual start; the text is selected so that typing a number replaces it.
    tsl->setText(QStringLiteral("1"));
    tsl->setFocus();
    tsl->selectAll();
}

// Works in three stages: a refusal by the check ends it, a shortage of stock is merely asked
// about, and then the redemption is posted. The posting can still refuse, and the dialog closes
// only when it succeeds.
void TF_Qtxs_ZpSele::save()
{
    // Parsed once, so the check and the posting work with the same quantity.
    const Money quantity = Money::fromString(tsl->text());
    const Gifts::Check c = Gifts::checkRedeem(m_memberSn, m_goodsSn, quantity);
    if (!c.refusal.isEmpty()) {
        Msg::info(this, c.refusal);
        return;
    }
    // Asked after the refusals, so nobody confirms a shortage for a redemption that would be
    // turned down anyway.
    if (c.beyondStock && !Msg::ask(this, QStringLiteral("仓库中的赠品数量不足，继续兑换吗？")))
        return;
    const Documents::PostingOutcome redeemed =
        Gifts::redeem(m_memberSn, m_goodsSn, quantity, session().operatorName, Clock::today());
    if (!redeemed.ok) {
        Msg::info(this, redeemed.error);
        return;
    }
    accept();
}

TF_Qtxs_ZpModi::TF_Qtxs_ZpModi(QWidget *parent)
    : GiftDialog(QStringLiteral("TF_Qtxs_ZpModi"), parent)
{
}

bool TF_Qtxs_ZpModi::change(QWidget *parent, qint64 id)
{
    if (id <= 0)
        return false;
    Windows::Opening<TF_Qtxs_ZpModi> w(parent);
    w->m_id = id;
    return w.run();
}

// Needs no dialog of its own, just the question. False covers no row chosen, the question declined
// and a refused delete; a refusal is also shown, and the caller reloads only on true.
bool TF_Qtxs_ZpModi::removeAsked(QWidget *parent, qint64 id)
{
    if (id <= 0 || !Msg::ask(parent, QStringLiteral("您确定要删除该赠品信息吗！")))
        return false;
    const Documents::PostingOutcome removed = Gifts::remove(id);
    if (!removed.ok)
        Msg::info(parent, removed.error);
    return removed.ok;
}

void TF_Qtxs_ZpModi::FormActivate()
{
    try {
        // The redemption supplies the quantity and the goods number, and showGoods() then looks up
        // the labels. The catch below serves this read; showGoods() handles its own database
        // errors.
        const Gifts::Redemption r = Gifts::redemptionOf(m_id);
        if (r.exists) {
            tsl->setText(r.quantity.toString());
            showGoods(r.goodsSn);
        }
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Qtxs_ZpModi::save()
{
    const Money quantity = Money::fromString(tsl->text());
    const QString refusal = Gifts::checkChange(m_id, quantity).refusal;
    // A refusal by the check is wrapped as a refused outcome, so it shares the message and the
    // early return with a refusal by the change itself. The change is not attempted when the check
    // refuses.
    const Documents::PostingOutcome changed =
        refusal.isEmpty() ? Gifts::change(m_id, quantity) : Documents::PostingOutcome::refused(refusal);
    if (!changed.ok) {
        Msg::info(this, changed.error);
        return;
    }
    accept();
}

TF_Qtxs_ZpAdd::TF_Qtxs_ZpAdd(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Qtxs_ZpAdd"));
    setWindowTitle(QStringLiteral("会员赠品"));
    tKey3 = named(new QLineEdit(this), "tKey3");
    tKey3->setPlaceholderText(QStringLiteral("赠品编号、名称或简码"));
    tKey3->setMinimumWidth(240);
    TypingFilter::install(tKey3);
    cxGrid4View = named(new QilanGrid(this), "cxGrid4View");
    m_gifts = GoodsGrids::ownModel(cxGrid4View);
    // g_jm has no caption but must stay in the list: the keyword search matches it besides the
    // name and the number.
    cxGrid4View->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100},
                             {QStringLiteral("g_name"), QStringLiteral("商品名称"), 200},
                             {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                             {QStringLiteral("g_zpjf"), QStringLiteral("所需积分"), 80},
                             {QStringLiteral("kc_sl"), QStringLiteral("库存量"), 80},
                             {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 100},
                             {QStringLiteral("g_jm"), {}, 0, {}, true}});
    cxGrid4View->setFooter({{QStringLiteral("g_sn"), GridFooter::Count, QStringLiteral("记录数：")}});
    GoodsGrids::stretch(cxGrid4View, QStringLiteral("g_name"));
    cxGrid3View = named(new QilanGrid(this), "cxGrid3View");
    m_today = redemptionGrid(cxGrid3View, false);
    btnZpAdd = named(new QPushButton(QStringLiteral("添加"), this), "btnZpAdd");
    btnZpModi = named(new QPushButton(QStringLiteral("修改"), this), "btnZpModi");
    btnZpDele = named(new QPushButton(QStringLiteral("删除"), this), "btnZpDele");
    btnExit = named(new QPushButton(QStringLiteral("退出"), this), "btnExit");

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("所有赠品    编号或名称："), this));
    search->addWidget(tKey3);
    search->addStretch();
    search->addWidget(btnZpAdd);
    auto *today = new QHBoxLayout;
    today->addWidget(new QLabel(QStringLiteral("当天已赠商品"), this));
    today->addStretch();
    for (QPushButton *b : {btnZpModi, btnZpDele, btnExit})
        today->addWidget(b);
    auto *root = new QVBoxLayout(this);
    root->addLayout(search);
    root->addWidget(cxGrid4View, 1);
    root->addLayout(today);
    root->addWidget(cxGrid3View, 1);

    connect(tKey3, &QLineEdit::textChanged, this, [this](const QString &text) {
        cxGrid4View->setKeyword(text.trimmed(), {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")});
    });
    connect(btnZpAdd, &QPushButton::clicked, this, &TF_Qtxs_ZpAdd::addGift);
    connect(cxGrid4View, &QilanGrid::rowDoubleClicked, this, &TF_Qtxs_ZpAdd::addGift);
    // Shared by the button and the double click. With no redemption chosen the id is 0, change()
    // returns false at once and nothing is reloaded.
    auto modify = [this] {
        if (TF_Qtxs_ZpModi::change(this, currentId(cxGrid3View)))
            reload();
    };
    connect(btnZpModi, &QPushButton::clicked, this, modify);
    connect(cxGrid3View, &QilanGrid::rowDoubleClicked, this, modify);
    connect(btnZpDele, &QPushButton::clicked, this, [this] {
        if (TF_Qtxs_ZpModi::removeAsked(this, currentId(cxGrid3View)))
            reload();
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    resize(820, 600);
}

void TF_Qtxs_ZpAdd::open(QWidget *parent, const QString &memberSn)
{
    Windows::Opening<TF_Qtxs_ZpAdd> w(parent);
    w->setMember(memberSn);
    w.run();
}

void TF_Qtxs_ZpAdd::FormActivate()
{
    // Cleared before reload(), which applies the text of this field as the filter; the window so
    // opens with the whole gift list.
    tKey3->clear();
    reload();
    tKey3->setFocus();
}

void TF_Qtxs_ZpAdd::FormClose()
{
    // Both lists are emptied on closing; FormActivate reads them again at the next opening,
    // perhaps for another member.
    m_gifts->clear();
    m_today->clear();
}

void TF_Qtxs_ZpAdd::reload()
{
    GoodsGrids::open(this, m_gifts, [this] { Gifts::openGifts(*m_gifts); });
    // Applied again after the gifts are read, so a search typed before a redemption still holds
    // when the list comes back. The fields are the same three as in the textChanged handler and
    // should be changed together.
    cxGrid4View->setKeyword(tKey3->text().trimmed(),
                            {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")});
    // The day is taken from the clock at each reload, so a window left open past midnight moves on
    // to the new day's redemptions.
    GoodsGrids::open(this, m_today,
                     [this] { Gifts::openRedemptionsOfDay(*m_today, Clock::today().toString(QStringLiteral("yyyy-MM-dd"))); });
}

void TF_Qtxs_ZpAdd::addGift()
{
    if (cxGrid4View->currentRow() < 0)
        return;
    // False means the dialog was left without a redemption; the lists then stay as they are, and
    // so does the chosen row.
    if (TF_Qtxs_ZpSele::redeem(this, m_memberSn, cxGrid4View->value(QStringLiteral("g_sn")).toString()))
        reload();
}
