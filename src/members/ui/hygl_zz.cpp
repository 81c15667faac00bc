/*
 * Moves stored money from one member's card to another's, in two windows. The first asks for the
 * giving member's password; the second shows both cards, lets the operator pick a receiver from a
 * filtered list and choose all or part of the balance. TF_Hygl_Zz2::open() ties them together:
 * balance check, then password, then transfer window. Both windows need setMember() before they
 * run, because FormActivate() reads the card by that sn. The picked receiver is kept in
 * m_receiverSn until save() passes it to the transfer.
 */
#include "members/ui/hygl_zz.h"

#include "core/querymodel.h"
#include "ui/fieldgrid.h"
#include "ui/moneybox.h"
#include "ui/named.h"
#include "documents/ui/goodsgrids.h"
#include "documents/ui/programcontext.h"
#include "masterdata/ui/partnerui.h"
#include "members/membercard.h"
#include "members/memberlists.h"
#include "members/transfers.h"
#include "members/ui/memberui.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>


using namespace PartnerUi;

TF_Hygl_Zz::TF_Hygl_Zz(QWidget *parent) : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Hygl_Zz"));
    setWindowTitle(QStringLiteral("输入密码"));
    hy_bh = MemberUi::valueLabel(this, "hy_bh");
    hy_name = MemberUi::valueLabel(this, "hy_name");
    tmm = edit(this, QStringLiteral("tmm"), 16, false);
    tmm->setEchoMode(QLineEdit::Password);
    auto *form = new QGridLayout;
    addFields(form, {{"会员卡号：", hy_bh}, {"会员姓名：", hy_name}, {"输入密码：", tmm}});
    auto *btnSave = button(this, QStringLiteral("btnSave"), QStringLiteral("确定(F5)"));
    auto *btnExit = button(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    connect(btnSave, &QPushButton::clicked, this, &TF_Hygl_Zz::check);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the password box does the same as the save button.
    connect(tmm, &QLineEdit::returnPressed, this, &TF_Hygl_Zz::check);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({btnSave, btnExit}));
}

// Reads the card afresh and empties the password box at each activation, so no earlier entry is
// left in it.
void TF_Hygl_Zz::FormActivate()
{
    const Members::MemberCard c = Members::readCard(m_memberSn);
    hy_bh->setText(c.card);
    hy_name->setText(c.name);
    tmm->clear();
    tmm->setFocus();
}

// Only a matching password closes the window as accepted, which is what lets open() answer true. A
// wrong one shows the message and leaves the window open for another try.
bool TF_Hygl_Zz::check()
{
    if (!Members::Transfers::passwordMatches(m_memberSn, tmm->text())) {
        Msg::info(this, QStringLiteral("密码不正确，请重新输入！"));
        return false;
    }
    accept();
    return true;
}

TF_Hygl_Zz2::TF_Hygl_Zz2(QWidget *parent) : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Hygl_Zz2"));
    setWindowTitle(QStringLiteral("会员转账"));
    resize(760, 560);
    // The panel is given the addresses of the label members and fills them in, so hy_bh and the
    // others can be used only after this call.
    auto *from = MemberUi::cardPanel(this, QStringLiteral("转出卡信息"),
                                     {{&hy_bh, "hy_bh", "会员卡号："}, {&hy_name, "hy_name", "会员姓名："},
                                      {&hy_zhje, "hy_zhje", "卡内余额："}, {&hy_zje, "hy_zje", "累计消费："}}, 1);
    auto *to = MemberUi::cardPanel(this, QStringLiteral("转入卡信息"),
                                   {{&bh, "bh", "会员卡号："}, {&name, "name", "会员姓名："},
                                    {&zhje, "zhje", "卡内余额："}, {&zje, "zje", "累计消费："}}, 1);

    tbh = edit(this, QStringLiteral("tbh"), 32, false);
    tbh->setPlaceholderText(QStringLiteral("卡号、姓名或编号"));
    // The punctuation the search cannot take is dropped as it is typed.
    tbh->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^!-/?@]*")), tbh));
    auto *btnCx = button(this, QStringLiteral("btnCx"), QStringLiteral("查询"));
    // rAll and rBfje have the same parent, so Qt makes them exclusive. That is why rBfje needs no
    // handler: choosing it unchecks rAll, whose toggled signal then frees the amount box.
    rAll = named(new QRadioButton(QStringLiteral("全部金额"), this), "rAll");
    rBfje = named(new QRadioButton(QStringLiteral("部分金额"), this), "rBfje");
    tje = amountEdit(this, QStringLiteral("tje"));
    // The lower bound of 0 keeps a negative amount, which would turn the transfer round, from
    // being entered.
    tje->setRange(0, 9999999.99);
    auto *entry = new QGridLayout;
    addRow(entry, 0, QStringLiteral("转入会员卡号："), tbh);
    entry->addWidget(btnCx, 0, 2);
    entry->addWidget(new QLabel(QStringLiteral("转入金额："), this), 1, 0);
    auto *amount = new QHBoxLayout;
    amount->addWidget(rAll);
    amount->addWidget(rBfje);
    amount->addWidget(tje);
    entry->addLayout(amount, 1, 1, 1, 2);

    RzPanel_Hy = named(new QWidget(this), "RzPanel_Hy");
    cxGrid1View = named(new QilanGrid(RzPanel_Hy), "cxGrid1View");
    // The last two columns have no caption and no width. They are there because pick() reads hy_sn
    // and hy_zje from the current row.
    cxGrid1View->setColumns({{"hy_bh", QStringLiteral("会员卡号"), 120},
                             {"hy_name", QStringLiteral("会员姓名"), 140},
                             {"hh_name", QStringLiteral("优惠方式"), 100},
                             {"hl_name", QStringLiteral("会员等级"), 100},
                             {"hy_zhje", QStringLiteral("卡内余额"), 100, DisplayFormat::MoneyPattern},
                             {"hy_sn", {}, 0, {}, true},
                             {"hy_zje", {}, 0, {}, true}});
    GoodsGrids::stretch(cxGrid1View, QStringLiteral("hy_name"));
    cxGrid1View->setFooter({{"hy_bh", GridFooter::Count, QStringLiteral("记录数：")},
                            {"hy_zhje", GridFooter::Sum, QStringLiteral("合计：")}});
    auto *btnOK = button(RzPanel_Hy, QStringLiteral("btnOK"), QStringLiteral("确定"));
    auto *btnExit2 = button(RzPanel_Hy, QStringLiteral("btnExit2"), QStringLiteral("退出"));
    auto *pl = new QVBoxLayout(RzPanel_Hy);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(cxGrid1View);
    pl->addLayout(buttonRow({btnOK, btnExit2}));

    auto *btnSave = button(this, QStringLiteral("btnSave"), QStringLiteral("确定(F5)"));
    auto *btnExit = button(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    auto *cards = new QHBoxLayout;
    cards->addWidget(from);
    cards->addWidget(to);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cards);
    layout->addLayout(entry);
    layout->addWidget(RzPanel_Hy, 1);
    // Takes up the free height while the pick list is hidden, so the cards and the entry fields
    // stay together at the top.
    layout->addStretch();
    layout->addLayout(buttonRow({btnSave, btnExit}));

    connect(btnCx, &QPushButton::clicked, RzPanel_Hy, &QWidget::show);
    connect(btnOK, &QPushButton::clicked, this, &TF_Hygl_Zz2::pick);
    connect(cxGrid1View, &QilanGrid::rowDoubleClicked, this, &TF_Hygl_Zz2::pick);
    connect(btnExit2, &QPushButton::clicked, RzPanel_Hy, &QWidget::hide);
    // textEdited fires only for typing, not for setText() or clear(). With textChanged, pick()
    // writing the card number into tbh would open the list again and filter it.
    connect(tbh, &QLineEdit::textEdited, this, [this](const QString &text) {
        RzPanel_Hy->show();
        cxGrid1View->setKeyword(text.trimmed(), {QStringLiteral("hy_bh"), QStringLiteral("hy_name"), QStringLiteral("hy_sn")});
    });
    connect(tbh, &QLineEdit::returnPressed, this, &TF_Hygl_Zz2::pick);
    // Going back to the whole amount also restores the balance, overwriting a part typed before.
    // Choosing a part keeps the balance as the starting value.
    connect(rAll, &QRadioButton::toggled, this, [this](bool all) {
        tje->setEnabled(!all);
        if (all)
            tje->setValue(m_stored);
    });
    connect(btnSave, &QPushButton::clicked, this, &TF_Hygl_Zz2::save);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
}

bool TF_Hygl_Zz::open(QWidget *parent, const QString &memberSn)
{
    // The sn has to be set before run(), as FormActivate() looks the card up by it.
    Windows::Opening<TF_Hygl_Zz> w(parent);
    w->setMember(memberSn);
    return w.run();
}

// Each step runs only if the one before it succeeded. A balance of zero or less ends with a
// message before any password is asked for, and a cancelled password window ends without one. True
// comes back only when the transfer window was accepted.
bool TF_Hygl_Zz2::open(QWidget *parent, const QString &memberSn)
{
    if (!(Members::readCard(memberSn).stored > Money())) {
        Msg::info(parent, QStringLiteral("卡内金额为0不能转账！"));
        return false;
    }
    if (!TF_Hygl_Zz::open(parent, memberSn))
        return false;
    Windows::Opening<TF_Hygl_Zz2> w(parent);
    w->setMember(memberSn);
    return w.run();
}

void TF_Hygl_Zz2::FormActivate()
{
    const Members::MemberCard c = Members::readCard(m_memberSn);
    m_stored = c.stored.toDouble();
    hy_bh->setText(c.card);
    hy_name->setText(c.name);
    hy_zhje->setText(DisplayFormat::money(m_stored));
    hy_zje->setText(DisplayFormat::money(c.spent.toDouble()));
    // The amount and its disabled state are set by hand because rAll emits toggled only when its
    // state changes. If it is still checked from before, its handler does not run.
    tje->setValue(m_stored);
    tbh->clear();
    rAll->setChecked(true);
    tje->setEnabled(false);
    for (QLabel *l : {bh, name, zhje, zje})
        l->clear();
    // Forgets the receiver of an earlier run, so that save() cannot pass it on unless pick() sets
    // one again.
    m_receiverSn.clear();
    Members::Lists::openPickList(*m_members, c.card);
    cxGrid1View->setSourceModel(m_members);
    // Clearing tbh does not emit textEdited, so a keyword filter from earlier typing has to be
    // removed here for the full list to show.
    cxGrid1View->clearFilter();
    RzPanel_Hy->hide();
    tbh->setFocus();
}

// Used by the button, a double click and Enter in tbh. The list is hidden in each case; when it
// has no rows or no current one, the receiver chosen before stays as it is. Otherwise the sn is
// kept for save() and the receiver's card is filled from the row, without another read of the
// member.
void TF_Hygl_Zz2::pick()
{
    RzPanel_Hy->hide();
    if (cxGrid1View->rowCount() == 0 || cxGrid1View->currentRow() < 0)
        return;
    m_receiverSn = cxGrid1View->value(QStringLiteral("hy_sn")).toString();
    tbh->setText(cxGrid1View->value(QStringLiteral("hy_bh")).toString());
    bh->setText(tbh->text());
    name->setText(cxGrid1View->value(QStringLiteral("hy_name")).toString());
    zje->setText(DisplayFormat::money(cxGrid1View->value(QStringLiteral("hy_zje")).toDouble()));
    zhje->setText(DisplayFormat::money(cxGrid1View->value(QStringLiteral("hy_zhje")).toDouble()));
}

// Passes both the picked sn and the text now in tbh, along with the amount. With rAll chosen the
// amount box is disabled but still holds the balance, so one call serves both choices. On failure
// the error from the transfer is shown and the window stays open with its entries.
bool TF_Hygl_Zz2::save()
{
    const auto res = Members::Transfers::transfer(
        {m_memberSn, m_receiverSn, tbh->text(), amountOf(tje)}, programPostingContext());
    if (!res.ok) {
        Msg::info(this, res.error);
        return false;
    }
    Msg::info(this, QStringLiteral("转账成功"));
    accept();
    return true;
}
