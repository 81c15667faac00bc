/*
 * Extends the shared import wizard for members by a page in front, where one level and one card
 * type are chosen for the whole import. FormActivate() fills those lists and sets the defaults,
 * and applyOptions() copies the inputs into plain fields. stageRows() and importStaged() work from
 * these fields, so applyOptions() has to run before either of them. The staging and importing
 * itself is done by m_import on the wizard's session.
 */
#include "members/ui/hygl_import.h"
#include "members/memberquery.h"

#include "platform/clock.h"
#include "ui/combofill.h"
#include "ui/messages.h"
#include "ui/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

// The base class is constructed before the members, so session() can already be called when
// m_import is initialised with it.
TF_Hygl_Import::TF_Hygl_Import(QWidget *parent)
    : ImportWizard(Import::Target::Members,
                   Texts{QStringLiteral("导入会员信息"), QStringLiteral("会员信息模板.xlsx"), QStringLiteral("会员"),
                         QStringLiteral("会员编号"), QStringLiteral("请选择要导入的字段"), QStringLiteral("Q_Hyxx")},
                   parent),
      m_import(session())
{
    setObjectName(QStringLiteral("TF_Hygl_Import"));
    m_closeAfterImport = true;

    RzPanel3 = named(new QWidget(this), "RzPanel3");
    auto *choice = new QGroupBox(QStringLiteral("请选择会员等级及优惠方式"), RzPanel3);
    comHyfl = named(new QComboBox(choice), "comHyfl");
    comHyyh = named(new QComboBox(choice), "comHyyh");
    auto *cl = new QGridLayout(choice);
    cl->addWidget(new QLabel(QStringLiteral("会员等级："), choice), 0, 0);
    cl->addWidget(comHyfl, 0, 1);
    cl->addWidget(new QLabel(QStringLiteral("优惠方式："), choice), 1, 0);
    cl->addWidget(comHyyh, 1, 1);
    cl->addWidget(new QLabel(QStringLiteral("导入的会员都使用这里选择的会员等级和优惠方式。"), choice), 2, 0, 1, 2);
    cl->setColumnStretch(1, 1);
    cl->setRowStretch(3, 1);
    auto *btnNext3 = addButton(RzPanel3, "btnNext3", QStringLiteral("下一步"));
    layPage(RzPanel3, choice, {btnNext3}, "btnCancel");
    // Inserted at index 0 to stand before the shared pages; firstPage() returns the same widget.
    m_pages->insertWidget(0, RzPanel3);

    m_fieldTop->addWidget(templateLink(m_fieldPage));
    chkAutoBH = named(new QCheckBox(QStringLiteral("自动编号"), m_fieldPage), "chkAutoBH");
    auto *btnPrev4 = addButton(m_fieldPage, "btnPrev4", QStringLiteral("上一步"));
    m_fieldButtons->insertWidget(1, chkAutoBH);
    // The position is looked up after chkAutoBH went in, so the back button lands directly before
    // the next button however many items precede it.
    m_fieldButtons->insertWidget(m_fieldButtons->indexOf(btnNext2), btnPrev4);

    chkName = named(new QCheckBox(QStringLiteral("会员名称不允许重复"), m_dataPage), "chkName");
    m_dataOptions->addWidget(chkName);

    // The shared wizard's parts under this dialog's own names.
    m_dataPage->findChild<QPushButton *>(QStringLiteral("btnCancel4"))->setObjectName(QStringLiteral("btnExit4"));
    // findChild() gives null for a name the shared wizard does not use, and the call through it
    // would crash. A button renamed there must be renamed here too.
    m_fieldPage->findChild<QPushButton *>(QStringLiteral("btnCancel3"))->setObjectName(QStringLiteral("btnCancel4"));
    btnNext2->setObjectName(QStringLiteral("btnNext4"));
    btnPrev3->setObjectName(QStringLiteral("Button1"));
    m_fieldPage->setObjectName(QStringLiteral("RzPanel4"));
    m_dataPage->setObjectName(QStringLiteral("RzPanel5"));

    connect(btnNext3, &QPushButton::clicked, this, &TF_Hygl_Import::enterFieldPage);
    // Going back only switches the page, so the choices made so far stay as they are.
    connect(btnPrev4, &QPushButton::clicked, this, [this] { m_pages->setCurrentWidget(RzPanel3); });
}

void TF_Hygl_Import::FormActivate()
{
    QString error;
    // The second list is not filled when the first fails, so at most one message appears.
    if (!fillCombo(comHyfl, Members::MemberLists::levels(), &error)
        || !fillCombo(comHyyh, Members::MemberLists::cardTypes(), &error))
        Msg::info(this, error);
    comHyfl->setCurrentIndex(0);
    comHyyh->setCurrentIndex(0);
    chkAutoBH->setChecked(true);
    chkAll->setChecked(true);
    ImportWizard::FormActivate();
}

void TF_Hygl_Import::applyOptions()
{
    m_options.levelSn = comboKey(comHyfl);
    m_options.cardTypeSn = comboKey(comHyyh);
    m_options.autoNumber = chkAutoBH->isChecked();
    m_options.uniqueNames = chkName->isChecked();
    // The day is taken once and reused by importStaged(), so an import running past midnight keeps
    // a single date.
    m_today = Clock::today();
}

Documents::PostingOutcome TF_Hygl_Import::stageRows(bool tickAll, LongJob::Context *job)
{
    // A refusal ends the call before any row is staged.
    if (const QString refusal = m_import.checkStage(m_options.autoNumber); !refusal.isEmpty())
        return Documents::PostingOutcome::refused(refusal);
    return m_import.stage(m_options.autoNumber, tickAll, job);
}

// Touches no widget, only the copies made by applyOptions(), since Qt widgets may be used only
// from the GUI thread.
Import::Session::Outcome TF_Hygl_Import::importStaged(LongJob::Context *job)
{
    return m_import.importRows(m_options, m_today, job);
}
