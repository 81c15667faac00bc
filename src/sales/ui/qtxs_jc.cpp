/*
 * Uses up counts from a member's count card items. Ticks and counts are not held in the window:
 * each goes at once through CountCardUse, and reload then reads the rows again, so the grid shows
 * what was stored. The current row drives the count box through showCurrent, and commitCount
 * writes the box back to that row. confirmUse therefore hands over just the member and the note,
 * then prints and closes. setMember must come before the window runs, as every read and write is
 * made for m_memberSn.
 */
#include "sales/ui/qtxs_jc.h"
#include "sales/countermember.h"

#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "documents/ui/programcontext.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "sales/countercarduse.h"
#include "sales/ui/counterreceipt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TF_Qtxs_Jc::TF_Qtxs_Jc(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Qtxs_Jc"));
    setWindowTitle(QStringLiteral("计次卡消费"));
    hy_bh = named(new QLabel(this), "hy_bh");
    hy_name = named(new QLabel(this), "hy_name");
    hl_name = named(new QLabel(this), "hl_name");
    auto *member = new QHBoxLayout;
    member->addWidget(new QLabel(QStringLiteral("会员卡号："), this));
    member->addWidget(hy_bh, 1);
    member->addWidget(new QLabel(QStringLiteral("会员姓名："), this));
    member->addWidget(hy_name, 1);
    member->addWidget(new QLabel(QStringLiteral("会员等级："), this));
    member->addWidget(hl_name, 1);

    cxGrid2View = named(new QilanGrid(this), "cxGrid2View");
    m_items = GoodsGrids::ownModel(cxGrid2View);
    // The id column is hidden but needed: reload finds its row again by it, and commitCount takes
    // the item to write from it.
    cxGrid2View->setColumns({{QStringLiteral("hc_sele"), QStringLiteral("选择"), 45, {}, false, true, true},
                             {QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100},
                             {QStringLiteral("g_name"), QStringLiteral("商品名称"), 180},
                             {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                             {QStringLiteral("hc_cs"), QStringLiteral("剩余次数"), 80},
                             {QStringLiteral("hc_sycs"), QStringLiteral("本次消费次数"), 100},
                             {QStringLiteral("hc_note"), QStringLiteral("备注"), 120},
                             {QStringLiteral("id"), {}, 0, {}, true}});
    cxGrid2View->setFooter({{QStringLiteral("g_sn"), GridFooter::Count, QStringLiteral("记录数：")},
                            {QStringLiteral("hc_cs"), GridFooter::Sum, QStringLiteral("合计：")},
                            {QStringLiteral("hc_sycs"), GridFooter::Sum, QStringLiteral("合计：")}});
    GoodsGrids::stretch(cxGrid2View, QStringLiteral("g_name"));
    // sourceRow counts in the model's result, so the id is read from there and not from the grid's
    // current row. False tells the grid that the tick was not written.
    cxGrid2View->setTickWriter([this](int sourceRow, const QString &, bool on) {
        const QueryResult &rows = m_items->result();
        // Copied before reload, which fills the same model anew and would leave the row number
        // pointing at other data.
        const qint64 id = rows.value(sourceRow, rows.indexOf(QStringLiteral("id"))).toLongLong();
        const Documents::PostingOutcome ticked = Sales::CountCardUse::setTicked(m_memberSn, id, on);
        if (!ticked.ok) {
            Msg::warn(this, ticked.error);
            return false;
        }
        reload(id);
        // Focus comes after reload, because showCurrent enables the count box there and a disabled
        // box cannot take focus. Unticking leaves the box disabled, so nothing is focused.
        if (on) {
            tsycs->setFocus();
            tsycs->selectAll();
        }
        return true;
    });

    tsycs = named(new QLineEdit(this), "tsycs");
    tsycs->setMaxLength(3);
    tsycs->setFixedWidth(70);
    tsycs->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,3}$")), tsycs));
    tnote = named(new QLineEdit(this), "tnote");
    tnote->setMaxLength(32);
    TypingFilter::install(tnote);
    chkrin = named(new QCheckBox(QStringLiteral("打印消费小票"), this), "chkrin");
    btnOk = named(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOk");
    btnExit = named(new QPushButton(QStringLiteral("返回(Esc)"), this), "btnExit");
    auto *count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("本次消费次数："), this));
    count->addWidget(tsycs);
    count->addSpacing(16);
    count->addWidget(new QLabel(QStringLiteral("备注："), this));
    count->addWidget(tnote, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkrin);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnExit);
    auto *root = new QVBoxLayout(this);
    root->addLayout(member);
    root->addWidget(cxGrid2View, 1);
    root->addLayout(count);
    root->addLayout(buttons);

    connect(cxGrid2View, &QilanGrid::currentRowChanged, this, &TF_Qtxs_Jc::showCurrent);
    connect(tsycs, &QLineEdit::returnPressed, this, &TF_Qtxs_Jc::commitCount);
    connect(btnOk, &QPushButton::clicked, this, &TF_Qtxs_Jc::confirmUse);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    resize(760, 520);
    watchEdits(this);
}

bool TF_Qtxs_Jc::open(QWidget *parent, const QString &memberSn)
{
    // Gives true only when confirmUse accepted the dialog.
    Windows::Opening<TF_Qtxs_Jc> w(parent);
    w->setMember(memberSn);
    return w.run();
}

void TF_Qtxs_Jc::FormActivate()
{
    try {
        if (const auto m = Sales::CounterMember::findByMember(m_memberSn)) {
            hy_bh->setText(m->card);
            hy_name->setText(m->name);
            hl_name->setText(m->level);
        }
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    tnote->clear();
    // Outside the try, so the items are still loaded when the member lookup fails. Zero means no
    // row to keep and selects the first.
    reload(0);
    cxGrid2View->setFocus();
}

void TF_Qtxs_Jc::FormClose()
{
    m_items->clear();
}

// Reads the items again and returns to the row with keepId. If that is zero or no longer listed,
// the first row becomes current, or -1 when the list is empty.
void TF_Qtxs_Jc::reload(qint64 keepId)
{
    GoodsGrids::open(this, m_items, [this] { Sales::CountCardUse::openItems(*m_items, m_memberSn); });
    if (!keepId || !cxGrid2View->locate(QStringLiteral("id"), keepId))
        cxGrid2View->setCurrentRow(cxGrid2View->rowCount() > 0 ? 0 : -1);
    // Called directly because a tick or count can change while the same row stays current, and the
    // count box must still follow.
    showCurrent();
}

// Brings the count box in line with the current row. Without a row it is empty and disabled; an
// unticked row shows its count but cannot be edited.
void TF_Qtxs_Jc::showCurrent()
{
    const bool ticked = cxGrid2View->currentRow() >= 0
                        && cxGrid2View->value(QStringLiteral("hc_sele")).toInt() != 0;
    // A count is typed only for a ticked item.
    tsycs->setEnabled(ticked);
    tsycs->setText(cxGrid2View->currentRow() >= 0 ? cxGrid2View->value(QStringLiteral("hc_sycs")).toString() : QString());
}

// Writes the typed count to the current row, on Enter or from confirmUse. It does nothing while
// the box is disabled, which covers unticked rows.
void TF_Qtxs_Jc::commitCount()
{
    if (cxGrid2View->currentRow() < 0 || !tsycs->isEnabled())
        return;
    const qint64 id = cxGrid2View->value(QStringLiteral("id")).toLongLong();
    // An empty box converts to 0, and three digits cap the value at 999; whether a count is
    // acceptable is decided by setCount.
    const Documents::PostingOutcome counted = Sales::CountCardUse::setCount(m_memberSn, id, tsycs->text().toLongLong());
    if (!counted.ok)
        Msg::info(this, counted.error);
    // Also runs after a refusal, replacing the refused text with the count read back from the row.
    reload(id);
}

bool TF_Qtxs_Jc::confirmUse()
{
    // With no items there is nothing to use, and the window stays open without a message.
    if (cxGrid2View->rowCount() == 0)
        return false;
    // A count typed but not yet entered counts too.
    if (tsycs->isEnabled() && tsycs->text() != cxGrid2View->value(QStringLiteral("hc_sycs")).toString())
        commitCount();
    // No item ids are passed, since ticks and counts were already written row by row. A count
    // typed as 3 over a stored 1 must therefore be committed before this call.
    const Documents::PostingOutcome res = Sales::CountCardUse::use(m_memberSn, tnote->text(), programPostingContext());
    if (!res.ok) {
        Msg::info(this, res.error);
        return false;
    }
    // Reached only after a successful use, whose number the receipt needs; a refusal returns
    // earlier and keeps the window open.
    CounterReceipt::printAfterCheckout(res.number, {}, this);
    accept();
    return true;
}
