/*
 * Sells count items to a member: goods that may be used a set number of times for a set amount.
 * Items are first staged under the operator's name, on the second tab of the window, where small
 * dialogs add or change one at a time. Saving collects one payment for all staged items and posts
 * them to the member, after which the first tab shows the member's items read anew. Staging is
 * cleared when the window is activated, when the second tab is entered and when the window closes,
 * so it holds only work in progress.
 */
#include "members/ui/hyxf_jc.h"
#include "members/memberquery.h"

#include "core/session.h"
#include "core/querymodel.h"
#include "ui/fieldgrid.h"
#include "ui/moneybox.h"
#include "ui/named.h"
#include "documents/ui/goodsgrids.h"
#include "documents/ui/programcontext.h"
#include "masterdata/ui/partnerui.h"
#include "members/membercard.h"
#include "members/memberlists.h"
#include "members/ui/hygl_sf.h"
#include "members/ui/memberui.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>


using namespace PartnerUi;

namespace {

// Serves the grids of both tabs and, through StagedItemsUi::columns, other callers. The field
// names matter beyond display: modify and remove read the current row by them, including the id
// from a hidden column.
QList<GridColumn> itemColumns()
{
    return {{"g_sn", QStringLiteral("商品编号"), 100},
            {"g_name", QStringLiteral("计次商品"), 180},
            {"hc_rq", QStringLiteral("添加日期"), 140},
            {"hc_je", QStringLiteral("续费金额"), 90, DisplayFormat::MoneyPattern},
            {"hc_cs", QStringLiteral("使用次数"), 70},
            {"a_name", QStringLiteral("操作员"), 80},
            {"hc_note", QStringLiteral("备注"), 120},
            {"id", {}, 0, {}, true},
            {"hy_sn", {}, 0, {}, true}};
}

}

TF_Hycs_Add::TF_Hycs_Add(QWidget *parent, bool modify) : QilanForm(parent), m_modify(modify)
{
    setObjectName(modify ? QStringLiteral("TF_Hycs_Modi") : QStringLiteral("TF_Hycs_Add"));
    setWindowTitle(modify ? QStringLiteral("修改计次商品") : QStringLiteral("添加计次商品"));
    auto *goods = new QGroupBox(QStringLiteral("商品信息"), this);
    tkey = edit(goods, QStringLiteral("tkey"), 32, false);
    tkey->setPlaceholderText(QStringLiteral("商品编号、名称或简码"));
    auto *btnSele = button(goods, QStringLiteral("btnSele"), QStringLiteral("…"));
    g_name = MemberUi::valueLabel(goods, "g_name");
    dw_name = MemberUi::valueLabel(goods, "dw_name");
    gg_name = MemberUi::valueLabel(goods, "gg_name");
    auto *gg = new QGridLayout(goods);
    addRow(gg, 0, QStringLiteral("商品编号："), tkey);
    gg->addWidget(btnSele, 0, 2);
    addFields(gg, {{"商品名称：", g_name}, {"商品单位：", dw_name}, {"规格型号：", gg_name}}, 1, 1);

    RzPanel_Goods = named(new QWidget(this), "RzPanel_Goods");
    cxGridView = named(new QilanGrid(RzPanel_Goods), "cxGridView");
    // g_jm is hidden but has to be present, since the search on tkey filters by it as well as by
    // name and code.
    cxGridView->setColumns({{"g_sn", QStringLiteral("商品编号"), 100},
                            {"g_name", QStringLiteral("商品名称"), 180},
                            {"dw_name", QStringLiteral("单位"), 60},
                            {"gg_name", QStringLiteral("规格型号"), 100},
                            {"id", {}, 0, {}, true},
                            {"g_jm", {}, 0, {}, true}});
    GoodsGrids::stretch(cxGridView, QStringLiteral("g_name"));
    auto *btnOK = button(RzPanel_Goods, QStringLiteral("btnOK"), QStringLiteral("确定"));
    auto *btnExit2 = button(RzPanel_Goods, QStringLiteral("btnExit2"), QStringLiteral("退出"));
    auto *pl = new QVBoxLayout(RzPanel_Goods);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(cxGridView);
    pl->addLayout(buttonRow({btnOK, btnExit2}));
    connect(btnOK, &QPushButton::clicked, this, &TF_Hycs_Add::pick);
    connect(cxGridView, &QilanGrid::rowDoubleClicked, this, &TF_Hycs_Add::pick);
    connect(btnExit2, &QPushButton::clicked, RzPanel_Goods, &QWidget::hide);
    connect(btnSele, &QPushButton::clicked, RzPanel_Goods, &QWidget::show);
    // textEdited reports typing only, not setText or clear, so picking a row or resetting the form
    // does not open the list again.
    connect(tkey, &QLineEdit::textEdited, this, [this](const QString &text) {
        RzPanel_Goods->show();
        cxGridView->setKeyword(text.trimmed(), {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")});
        // Edited text no longer stands for the goods picked before, so the name is dropped. save
        // hands the name to checkItem together with the code.
        g_name->clear();
    });
    connect(tkey, &QLineEdit::returnPressed, this, &TF_Hycs_Add::pick);

    auto *money = new QGroupBox(QStringLiteral("会员续费情况"), this);
    tje = amountEdit(money, QStringLiteral("tje"));
    // Unlike the stored value window, this one admits no negative amount.
    tje->setRange(0, 9999.99);
    tcs = edit(money, QStringLiteral("tcs"), 6, false);
    // Digits only, so no sign or decimal point can be entered, and with six characters the most is
    // 999999. The pattern also matches empty text, which is why save has to check for a blank
    // count.
    tcs->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), tcs));
    tnote = edit(money, QStringLiteral("tnote"), 64, false);
    auto *mg = new QGridLayout(money);
    addFields(mg, {{"所需金额：", tje}, {"可用次数：", tcs}, {"备注信息：", tnote}});
    auto *note = new QLabel(QStringLiteral("此次交费金额是本计次项目的可用次数的服务金额。\n与会员储值卡内金额无关。"), money);
    note->setStyleSheet(QStringLiteral("color:#c00000;"));
    mg->addWidget(note, 3, 0, 1, 2);

    auto *btnSave = button(this, QStringLiteral("btnSave"), QStringLiteral("保存(F5)"));
    auto *btnExit = button(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    connect(btnSave, &QPushButton::clicked, this, &TF_Hycs_Add::save);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(goods);
    layout->addWidget(RzPanel_Goods, 1);
    layout->addWidget(money);
    layout->addLayout(buttonRow({btnSave, btnExit}));
    // The goods of a staged item stay fixed; only amount, count and remark can be changed. This is
    // also why save skips the goods check when modifying.
    if (modify) {
        tkey->setEnabled(false);
        btnSele->hide();
    }
    watchEdits(this);
}

void TF_Hycs_Add::pick()
{
    // The list closes even when nothing can be picked.
    RzPanel_Goods->hide();
    // A search that matches nothing leaves the typed text in tkey and the name blank.
    if (cxGridView->rowCount() == 0 || cxGridView->currentRow() < 0)
        return;
    tkey->setText(cxGridView->value(QStringLiteral("g_sn")).toString());
    g_name->setText(cxGridView->value(QStringLiteral("g_name")).toString());
    dw_name->setText(cxGridView->value(QStringLiteral("dw_name")).toString());
    gg_name->setText(cxGridView->value(QStringLiteral("gg_name")).toString());
}

void TF_Hycs_Add::FormActivate()
{
    RzPanel_Goods->hide();
    // setItem has already filled the fields before the dialog runs, and the reset below would wipe
    // them.
    if (m_modify)
        return;
    // A fresh item drops whatever id and values the last one had, so save stages a new row.
    m_item = {};
    for (QLabel *l : {g_name, dw_name, gg_name})
        l->clear();
    tkey->clear();
    tje->setValue(0);
    tcs->setText(QStringLiteral("0"));
    tnote->clear();
    Members::Lists::openCountGoods(*m_goods);
    cxGridView->setSourceModel(m_goods);
    // Removes the keyword of the previous search, so the list starts with all goods.
    cxGridView->clearFilter();
    tkey->setFocus();
    markSaved();
}

// Has to run before the dialog is shown, as FormActivate fills nothing in for a modification.
void TF_Hycs_Modi::setItem(const Members::StagedItem &item, const QString &goodsName)
{
    // The whole item is kept, not just the shown fields: its id tells change which staged row to
    // update, and save overwrites only goods code, amount, uses and note.
    m_item = item;
    tkey->setText(item.goodsSn);
    g_name->setText(goodsName);
    tje->setValue(item.amount.toDouble());
    tcs->setText(QString::number(item.uses));
    tnote->setText(item.note);
    // Unit and model are looked up by goods code because the staged list has no columns for them.
    const Members::MemberLists::GoodsUnit g = Members::MemberLists::goodsUnit(item.goodsSn);
    dw_name->setText(g.unit);
    gg_name->setText(g.model);
}

bool TF_Hycs_Add::save()
{
    // Modifying needs only a count, as the goods cannot change. Adding has the code, the name and
    // the count checked together; an empty result means the entry is accepted.
    const QString refusal = m_modify ? (tcs->text().trimmed().isEmpty() ? QStringLiteral("可用次数必须填写！") : QString())
                                     : Members::CountCards::checkItem(tkey->text(), g_name->text(), tcs->text());
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return false;
    }
    m_item.goodsSn = tkey->text().trimmed();
    m_item.amount = amountOf(tje);
    // Leading zeros vanish in the conversion, so 012 is stored as 12 uses.
    m_item.uses = tcs->text().trimmed().toLongLong();
    m_item.note = tnote->text();
    // A database error is shown and the dialog stays open, so the entries are not lost.
    try {
        if (m_modify)
            Members::CountCards::change(m_item);
        else
            Members::CountCards::stage(session().operatorName, m_item);
    } catch (const DbError &e) {
        Msg::info(this, e.message());
        return false;
    }
    accept();
    return true;
}

TF_Hyxf_Jc::TF_Hyxf_Jc(QWidget *parent) : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Hyxf_Jc"));
    setWindowTitle(QStringLiteral("计次卡续费"));
    resize(860, 560);
    cxPage = named(new QTabWidget(this), "cxPage");
    auto *tab1 = named(new QWidget(cxPage), "cxTab1");
    auto *card = MemberUi::cardPanel(tab1, QStringLiteral("会员卡信息"),
                                     {{&hy_bh, "hy_bh", "会员卡号："}, {&hy_name, "hy_name", "会员姓名："},
                                      {&hy_zhje, "hy_zhje", "卡内余额："}}, 3);
    auto *items = new QGroupBox(QStringLiteral("该会员已存在的计次项目"), tab1);
    cxGrid1View = named(new QilanGrid(items), "cxGrid1View");
    cxGrid1View->setColumns(itemColumns());
    (new QVBoxLayout(items))->addWidget(cxGrid1View);
    auto *btnChangePage = button(tab1, QStringLiteral("btnChangePage"), QStringLiteral("添加新的计次项目"));
    auto *btnExit = button(tab1, QStringLiteral("btnExit"), QStringLiteral("退出"));
    auto *l1 = new QVBoxLayout(tab1);
    l1->addWidget(card);
    l1->addWidget(items, 1);
    l1->addLayout(buttonRow({btnChangePage, btnExit}));
    // Goes through the tab widget, so the button has the same effect as clicking the tab:
    // currentChanged fires and staging is cleared.
    connect(btnChangePage, &QPushButton::clicked, this, [this] { cxPage->setCurrentIndex(1); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);

    auto *tab2 = named(new QWidget(cxPage), "cxTab2");
    cxGridView = named(new QilanGrid(tab2), "cxGridView");
    cxGridView->setColumns(itemColumns());
    GoodsGrids::stretch(cxGridView, QStringLiteral("g_name"));
    // The footer gives the number of items, the total to be paid and the total of uses.
    cxGridView->setFooter({{"g_sn", GridFooter::Count, QStringLiteral("记录数：")},
                           {"hc_je", GridFooter::Sum, QStringLiteral("合计：")},
                           {"hc_cs", GridFooter::Sum}});
    GoodsGrids::stretch(cxGrid1View, QStringLiteral("g_name"));
    auto *btnAdd = button(tab2, QStringLiteral("btnAdd"), QStringLiteral("增加"));
    auto *btnModi = button(tab2, QStringLiteral("btnModi"), QStringLiteral("修改"));
    auto *btnDele = button(tab2, QStringLiteral("btnDele"), QStringLiteral("删除"));
    auto *btnSave = button(tab2, QStringLiteral("btnSave"), QStringLiteral("保存"));
    auto *l2 = new QVBoxLayout(tab2);
    l2->addWidget(cxGridView, 1);
    l2->addLayout(buttonRow({btnAdd, btnModi, btnDele, btnSave}));
    connect(btnAdd, &QPushButton::clicked, this, &TF_Hyxf_Jc::add);
    connect(btnModi, &QPushButton::clicked, this, &TF_Hyxf_Jc::modify);
    connect(cxGridView, &QilanGrid::rowDoubleClicked, this, &TF_Hyxf_Jc::modify);
    connect(btnDele, &QPushButton::clicked, this, &TF_Hyxf_Jc::remove);
    connect(btnSave, &QPushButton::clicked, this, &TF_Hyxf_Jc::save);

    cxPage->addTab(tab1, QStringLiteral("该会员计次消费情况"));
    cxPage->addTab(tab2, QStringLiteral("添加新的计次项目"));
    // Connected once both tabs are in place, so adding them does not reach this handler. Only a
    // move to page 1 matters; going back to the first tab changes nothing in staging.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            showStaging();
    });
    (new QVBoxLayout(this))->addWidget(cxPage);
}

bool TF_Hycs_Add::open(QWidget *parent)
{
    Windows::Opening<TF_Hycs_Add> w(parent);
    return w.run();
}

bool TF_Hycs_Modi::open(QWidget *parent, const Members::StagedItem &item, const QString &goodsName)
{
    Windows::Opening<TF_Hycs_Modi> w(parent);
    w->setItem(item, goodsName);
    return w.run();
}

// Answers true in every case: saving leaves the window open, so the result of the run does not
// tell whether anything was posted.
bool TF_Hyxf_Jc::open(QWidget *parent, const QString &memberSn)
{
    Windows::Opening<TF_Hyxf_Jc> w(parent);
    w->setMember(memberSn);
    w.run();
    return true;
}

void TF_Hyxf_Jc::FormActivate()
{
    const Members::MemberCard c = Members::readCard(m_memberSn);
    hy_bh->setText(c.card);
    hy_name->setText(c.name);
    hy_zhje->setText(DisplayFormat::money(c.stored.toDouble()));
    // These are the items the member already has, as opposed to the staged ones, which belong to
    // the operator until saved.
    Members::Lists::openCountItems(*m_items, m_memberSn);
    cxGrid1View->setSourceModel(m_items);
    // Staging is kept per operator, not per member, so rows left from work on another member have
    // to go before this one is served.
    Members::CountCards::clear(session().operatorName);
    reloadStaged();
    // Silences the tab widget's signals to the end of the function. The page still switches,
    // because only signals sent by cxPage itself are held back.
    const QSignalBlocker block(cxPage);
    cxPage->setCurrentIndex(0);
}

// Items that were staged but not saved do not outlive the window.
void TF_Hyxf_Jc::FormClose()
{
    Members::CountCards::clear(session().operatorName);
}

// Leaving the page discards its work: with two items staged, a look at the first tab and back
// gives an empty list.
void TF_Hyxf_Jc::showStaging()
{
    // Staging starts anew each time: items left from a save are not paid twice.
    Members::CountCards::clear(session().operatorName);
    reloadStaged();
}

// Has to follow each change to the staged rows, since the grid shows the result of a query and not
// the table itself.
void TF_Hyxf_Jc::reloadStaged()
{
    Members::Lists::openStagedItems(*m_staged, session().operatorName);
    cxGridView->setSourceModel(m_staged);
}

// The three staging handlers reload only when the helper answers true, so a cancelled dialog or a
// declined question leaves the grid and its current row alone.
void TF_Hyxf_Jc::add()
{
    if (StagedItemsUi::add(this))
        reloadStaged();
}

void TF_Hyxf_Jc::modify()
{
    if (StagedItemsUi::modify(this, cxGridView))
        reloadStaged();
}

void TF_Hyxf_Jc::remove()
{
    if (StagedItemsUi::remove(this, cxGridView))
        reloadStaged();
}

namespace StagedItemsUi {

// Gives callers elsewhere the column set that modify and remove rely on, so a grid built with it
// can be passed to both.
QList<GridColumn> columns()
{
    return itemColumns();
}

bool add(QWidget *parent)
{
    return TF_Hycs_Add::open(parent);
}

bool modify(QWidget *parent, QilanGrid *grid)
{
    // With no rows there is no current item to read, so no dialog opens.
    if (grid->rowCount() == 0)
        return false;
    // Filled by position: id, goods code, amount, uses, note. A row with 100 for 10 uses opens the
    // dialog with exactly those figures. The goods name travels separately, as setItem expects it.
    const Members::StagedItem item{grid->value(QStringLiteral("id")).toLongLong(), grid->value(QStringLiteral("g_sn")).toString(),
                                   Money::fromVariant(grid->value(QStringLiteral("hc_je"))),
                                   grid->value(QStringLiteral("hc_cs")).toLongLong(), grid->value(QStringLiteral("hc_note")).toString()};
    return TF_Hycs_Modi::open(parent, item, grid->value(QStringLiteral("g_name")).toString());
}

bool remove(QWidget *parent, QilanGrid *grid)
{
    // The empty grid is tested first, so the user is not asked to confirm deleting nothing.
    if (grid->rowCount() == 0 || !Msg::ask(parent, QStringLiteral("您确定要删除该信息吗！")))
        return false;
    // The id comes from the hidden column, as the same goods could be staged in more than one row.
    Members::CountCards::remove(grid->value(QStringLiteral("id")).toLongLong());
    return true;
}

}

// Answers the number of the posting, or an empty string when no payment was made or the posting
// was refused. In both of those cases the staged items stay on the page.
QString TF_Hyxf_Jc::save()
{
    const Members::StagedTotals t = Members::CountCards::totals(session().operatorName);
    // One payment covers all staged items: 100 and 50 are collected as 150. With nothing staged no
    // payment is asked for; a default one goes on to CountCards::save, which gives the answer for
    // an empty list.
    const auto payment = t.rows > 0 ? TF_Hygl_Sf::collect(this, t.amount) : Members::MemberPayment{};
    if (!payment)
        return QString();
    const auto res = Members::CountCards::save(m_memberSn, *payment, programPostingContext());
    if (!res.ok) {
        Msg::info(this, res.error);
        return QString();
    }
    // Read again so that the first tab includes the items just posted.
    Members::Lists::openCountItems(*m_items, m_memberSn);
    cxGrid1View->setSourceModel(m_items);
    // Returning to the first tab also means that the next visit to the second goes through
    // showStaging and starts with an empty list.
    const QSignalBlocker block(cxPage);
    cxPage->setCurrentIndex(0);
    return res.number;
}
