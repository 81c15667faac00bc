/*
 * Edits one reminder, either new or taken from a list row, with the goods chosen in a picker that
 * opens while the name is typed. FormActivate loads the fields and opens the goods model,
 * filterGoods narrows the picker, takeGoods stores the chosen number, and saveValue checks and
 * writes the entry. The number in m_goodsSn is what gets saved; the name box only shows and
 * searches. A row to modify has to be set before the window runs.
 */
#include "masterdata/ui/sjtxgl.h"
#include "ui/windowentry.h"

#include "core/session.h"
#include "core/querymodel.h"
#include "masterdata/reminder.h"
#include "masterdata/ui/partnerui.h"
#include "masterdata/ui/reminderui.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/reported.h"

#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace PartnerUi;

// Both dialogs share this layout and differ by m_modify, which sets the title here, the starting
// values in FormActivate and the write call in saveValue.
ReminderEditDialog::ReminderEditDialog(bool modify, QWidget *parent)
    : QilanForm(parent), m_modify(modify), m_goods(new QueryModel(this))
{
    setWindowTitle(modify ? QStringLiteral("修改商品提醒") : QStringLiteral("添加商品提醒"));
    resize(620, 420);
    tname = edit(this, QStringLiteral("tname"), 64);

    RzPanel_Goods = new QFrame(this);
    RzPanel_Goods->setObjectName(QStringLiteral("RzPanel_Goods"));
    RzPanel_Goods->setFrameShape(QFrame::StyledPanel);
    goodsGrid = new QilanGrid(RzPanel_Goods);
    goodsGrid->setObjectName(QStringLiteral("cxGridGoods"));
    goodsGrid->setColumns({{"g_sn", QStringLiteral("商品编号"), 80},
                           {"g_name", QStringLiteral("商品名称"), 140},
                           {"dw_name", QStringLiteral("单位"), 50},
                           {"gg_name", QStringLiteral("规格型号"), 80},
                           {"color_name", QStringLiteral("颜色"), 60},
                           {"g_sccs", QStringLiteral("生产厂商"), 100},
                           {"g_jm", {}, 0, {}, true}});
    auto *btnGoodsOK = button(RzPanel_Goods, QStringLiteral("btnGoodsOK"), QStringLiteral("确定(F5)"));
    auto *btnGoodsExit = button(RzPanel_Goods, QStringLiteral("btnGoodsExit"), QStringLiteral("退出(Esc)"));
    auto *panel = new QVBoxLayout(RzPanel_Goods);
    panel->addWidget(goodsGrid, 1);
    panel->addLayout(buttonRow({btnGoodsOK, btnGoodsExit}));
    // The picker takes up room in the layout only while visible, so it starts hidden and
    // filterGoods shows it.
    RzPanel_Goods->hide();

    tnote = new QPlainTextEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    timing = new ReminderTiming(this);
    auto *group = new QGroupBox(QStringLiteral("提醒设置"), this);
    auto *settings = new QVBoxLayout(group);
    settings->addWidget(new QLabel(QStringLiteral("提醒内容："), group));
    settings->addWidget(tnote, 1);
    settings->addWidget(timing);

    btnOK = button(this, QStringLiteral("btnOK"), QStringLiteral("确定(F5)"));
    auto *btnCancel = button(this, QStringLiteral("btnCancel"), QStringLiteral("退出(Esc)"));
    auto *goodsRow = new QHBoxLayout;
    goodsRow->addWidget(new QLabel(QStringLiteral("提醒商品："), this));
    goodsRow->addWidget(tname, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(goodsRow);
    layout->addWidget(RzPanel_Goods, 1);
    layout->addWidget(group, 1);
    layout->addLayout(buttonRow({btnOK, btnCancel}));

    // textEdited reports typing but not setText, so filling in the name from a row or from the
    // picker does not open the picker again.
    connect(tname, &QLineEdit::textEdited, this, &ReminderEditDialog::filterGoods);
    connect(btnGoodsOK, &QPushButton::clicked, this, &ReminderEditDialog::takeGoods);
    connect(goodsGrid, &QilanGrid::rowDoubleClicked, this, &ReminderEditDialog::takeGoods);
    connect(btnGoodsExit, &QPushButton::clicked, RzPanel_Goods, &QWidget::hide);
    connect(btnOK, &QPushButton::clicked, this, &ReminderEditDialog::saveValue);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

void ReminderEditDialog::FormActivate()
{
    RzPanel_Goods->hide();
    // The targets are filled before load() or reset() sets the timing values.
    timing->fillTargets();
    if (m_modify) {
        m_goodsSn = m_row.goodsSn;
        tname->setText(m_row.goodsName);
        tnote->setPlainText(m_row.note);
        timing->load(m_row.kind, m_row.when, m_row.target);
    } else {
        m_goodsSn.clear();
        tname->clear();
        tnote->clear();
        timing->reset();
    }
    // The picker's filter is cleared after the model is attached, so a keyword from an earlier use
    // does not hide goods.
    runReported(this, [&] { Reminder::openGoods(*m_goods); });
    goodsGrid->setSourceModel(m_goods);
    goodsGrid->clearFilter();
    tname->setFocus();
}

void ReminderEditDialog::FormClose()
{
    m_goods->close();
}

// Matches the typed text against name, g_jm and number, so any of the three finds the goods.
void ReminderEditDialog::filterGoods(const QString &text)
{
    RzPanel_Goods->show();
    goodsGrid->setKeyword(text.trimmed(), {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
}

void ReminderEditDialog::takeGoods()
{
    // With a keyword that matches nothing there is no row to take; the picker stays open and the
    // goods chosen before remain.
    if (goodsGrid->rowCount() == 0)
        return;
    m_goodsSn = goodsGrid->value(QStringLiteral("g_sn")).toString();
    tname->setText(goodsGrid->value(QStringLiteral("g_name")).toString());
    RzPanel_Goods->hide();
}

// Reminder::check runs before anything is written, and its text is shown as the reason for a
// refusal. If the write fails as well, the dialog stays open with its input; only a successful
// write reaches accept().
bool ReminderEditDialog::saveValue()
{
    const Reminder::Entry entry{m_goodsSn, timing->target(), timing->kind(), timing->when(), tnote->toPlainText()};
    const QString refusal = Reminder::check(entry);
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return false;
    }
    if (!report(this, m_modify ? Reminder::modify(m_row.id, entry, session().operatorName) : Reminder::add(entry, session().operatorName)))
        return false;
    accept();
    return true;
}

void TF_Sjtxgl_Add::open(QWidget *parent)
{
    Windows::run<TF_Sjtxgl_Add>(parent);
}

// The row is set between creating the window and running it, because FormActivate copies its
// fields from m_row.
void TF_Sjtxgl_Modi::open(QWidget *parent, const Row &row)
{
    Windows::Opening<TF_Sjtxgl_Modi> w(parent);
    w->setRow(row);
    w.run();
}
