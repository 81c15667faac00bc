/*
 * Shows one tip at a time in a small dialog and lets the operator page to its neighbours. Opening,
 * next and previous each fetch a tip and hand it to the same display routine, which keeps it in
 * m_tip so that its id is the starting point of the following step. The start-up switch is written
 * with each tip shown and again on leaving.
 */
#include "system/ui/mryt.h"
#include "ui/named.h"

#include "ui/messages.h"
#include "ui/reported.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QPushButton *myrtButton(QWidget *parent, const char *name, const QString &caption)
{
    return named(new QPushButton(caption, parent), name);
}
}

TF_Mryt::TF_Mryt(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("每日一贴"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    Image1->setAlignment(Qt::AlignTop);

    auto *group = new QGroupBox(QStringLiteral("操作提示"), this);
    lMsg = new QLabel(group);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    lMsg->setWordWrap(true);
    lMsg->setFixedWidth(290);
    lMsg->setMinimumHeight(110);
    lMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *gl = new QVBoxLayout(group);
    gl->addWidget(lMsg);

    chkDisp = new QCheckBox(QStringLiteral("启动时显示"), this);
    chkDisp->setObjectName(QStringLiteral("chkDisp"));
    btnPrev = myrtButton(this, "btnPrev", QStringLiteral("上一贴"));
    btnNext = myrtButton(this, "btnNext", QStringLiteral("下一贴"));
    btnExit = myrtButton(this, "btnExit", QStringLiteral("退出"));
    connect(btnPrev, &QPushButton::clicked, this, &TF_Mryt::btnPrevClick);
    connect(btnNext, &QPushButton::clicked, this, &TF_Mryt::btnNextClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_Mryt::btnExitClick);

    auto *top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addWidget(group);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkDisp);
    bottom->addStretch();
    bottom->addWidget(btnPrev);
    bottom->addWidget(btnNext);
    bottom->addWidget(btnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
}

void TF_Mryt::escape()
{
    // Escape takes the button's path, so the switch is stored then too.
    btnExitClick();
}

void TF_Mryt::FormActivate()
{
    // Drops the tip and text of an earlier opening, so nothing stale stays when no valid tip comes
    // back.
    m_tip = Tip();
    lMsg->clear();
    runReported(this, [&] {
        // Must be loaded before showTip, which writes the box's state back; the other way round an
        // outdated tick would be stored.
        chkDisp->setChecked(TipOfDay::showAtStart());
        showTip(TipOfDay::opening());
    });
}

void TF_Mryt::showTip(const Tip &tip)
{
    // With no tips at all there is nothing to show and nothing to mark.
    if (!tip.isValid())
        return;
    m_tip = tip;
    lMsg->setText(tip.text);
    TipOfDay::markShown(tip);
    TipOfDay::setShowAtStart(chkDisp->isChecked());
}

void TF_Mryt::btnNextClick()
{
    // An invalid result makes showTip return early, so the current tip stays on display.
    runReported(this, [&] { showTip(TipOfDay::next(m_tip.id)); });
}

void TF_Mryt::btnPrevClick()
{
    runReported(this, [&] { showTip(TipOfDay::previous(m_tip.id)); });
}

void TF_Mryt::storeSwitch()
{
    runReported(this, [&] { TipOfDay::setShowAtStart(chkDisp->isChecked()); });
}

void TF_Mryt::btnExitClick()
{
    // Needed besides the store in showTip, which would miss a tick changed after the last tip was
    // shown.
    storeSwitch();
    accept();
}
