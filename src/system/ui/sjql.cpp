/*
 * Clears business data from the database through a dialog of two pages that share one window, with
 * one panel visible at a time. The first page leads either to the guide, which replaces this
 * dialog, or to the second page with the clean-up options. There the path is fixed: permission
 * check, optional backup, choice of mode, confirmation, long job, result. Each step can end the
 * run before any data is deleted.
 */
#include "system/ui/sjql.h"

#include "system/cleanup.h"
#include "system/ui/backup.h"
#include "system/ui/guide.h"
#include "ui/datemenuui.h"
#include "ui/named.h"
#include "ui/notelabel.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/longjobdialog.h"
#include "ui/messages.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLabel *note(QWidget *parent, const QStringList &paragraphs)
{
    return noteLabel(parent, paragraphs.join(QLatin1Char('\n')));
}

} // namespace

TF_Sjql::TF_Sjql(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Sjql"));
    setWindowTitle(QStringLiteral("软件数据清理(系统初始化)"));

    // Both pages must be built first: the button groups, the layout and the connections below use
    // the widgets they create.
    buildChoicePage();
    buildOptionsPage();

    // The two pages keep their own choice.
    auto *choice1 = new QButtonGroup(this);
    choice1->addButton(rSele11);
    choice1->addButton(rSele12);
    auto *choice2 = new QButtonGroup(this);
    for (QRadioButton *r : {rSele21, rSele22, rSele23, rSele24})
        choice2->addButton(r);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RzPanel1);
    layout->addWidget(RzPanel2);

    connect(btnOk, &QPushButton::clicked, this, &TF_Sjql::btnOkClick);
    connect(btnOK2, &QPushButton::clicked, this, &TF_Sjql::btnOK2Click);
    // The date pickers belong to the fourth option only, so choosing one of the others locks them.
    for (QRadioButton *r : {rSele21, rSele22, rSele23})
        connect(r, &QRadioButton::clicked, this, [this] { setDateEnable(false); });
    connect(rSele24, &QRadioButton::clicked, this, [this] { setDateEnable(true); });
}

// Page 1: by hand or through the guide.
void TF_Sjql::buildChoicePage()
{
    RzPanel1 = named(new QFrame(this), "RzPanel1");
    auto *group1 = new QGroupBox(QStringLiteral("操作方式选择"), RzPanel1);
    rSele11 = named(new QRadioButton(QStringLiteral("我对软件很熟悉，直接进入数据清理界面，手动处理。"), group1), "rSele11");
    rSele12 = named(new QRadioButton(QStringLiteral("我对软件不是特别了解，打开使用向导按步骤进行。"), group1), "rSele12");
    auto *g1 = new QVBoxLayout(group1);
    g1->addWidget(rSele11);
    g1->addWidget(rSele12);
    btnOk = named(new QPushButton(QStringLiteral("确定(F5)"), RzPanel1), "btnOk");
    auto *exit1 = named(new QPushButton(QStringLiteral("退出(Esc)"), RzPanel1), "btnExit");
    auto *p1 = new QVBoxLayout(RzPanel1);
    p1->addWidget(group1);
    auto *note1 = new QHBoxLayout;
    note1->addWidget(new QLabel(QStringLiteral("说明："), RzPanel1), 0, Qt::AlignTop);
    note1->addWidget(note(RzPanel1, {QStringLiteral("该功能用于对软件现有数据库进行清理维护。用户可以"
                                                    "根据自己的实际情况，选择上面不同的操作方式。")}),
                     1);
    p1->addLayout(note1);
    p1->addLayout(buttonsAtRight({btnOk, exit1}));
    connect(exit1, &QPushButton::clicked, this, &QDialog::reject);
}

// Page 2: the clean-up options.
void TF_Sjql::buildOptionsPage()
{
    RzPanel2 = named(new QFrame(this), "RzPanel2");
    auto *group2 = new QGroupBox(QStringLiteral("操作方式选择"), RzPanel2);
    rSele21 = named(new QRadioButton(QStringLiteral("保留基本信息"), group2), "rSele21");
    rSele22 = named(new QRadioButton(QStringLiteral("保留基本信息，并将库存信息转为期初建账"), group2), "rSele22");
    rSele23 = named(new QRadioButton(QStringLiteral("删除所有数据(admin密码为空)"), group2), "rSele23");
    rSele24 = named(new QRadioButton(QStringLiteral("删除指定时间的营业信息"), group2), "rSele24");
    tdate1 = dayPicker(group2, "tdate1");
    tdate2 = dayPicker(group2, "tdate2");
    auto *g2 = new QVBoxLayout(group2);
    for (QRadioButton *r : {rSele21, rSele22, rSele23, rSele24})
        g2->addWidget(r);
    auto *dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("删除时间："), group2));
    dates->addWidget(tdate1);
    dates->addWidget(new QLabel(QStringLiteral("至"), group2));
    dates->addWidget(tdate2);
    dates->addStretch();
    g2->addLayout(dates);
    btnOK2 = named(new QPushButton(QStringLiteral("确定(F6)"), RzPanel2), "btnOK2");
    auto *exit2 = named(new QPushButton(QStringLiteral("退出(Esc)"), RzPanel2), "btnExit2");
    auto *p2 = new QVBoxLayout(RzPanel2);
    p2->addWidget(group2);
    auto *note2 = new QHBoxLayout;
    note2->addWidget(new QLabel(QStringLiteral("提示："), RzPanel2), 0, Qt::AlignTop);
    note2->addWidget(note(RzPanel2, {QStringLiteral("1：系统初始化将删除所有营业数据；"),
                                     QStringLiteral("2：其它数据用户可在上述三种操作中选择一种；"),
                                     QStringLiteral("3：数据删除后将不可恢复；"),
                                     QStringLiteral("4：如果选择“删除指定时间的营业信息”系统会只清除营业记录，不影响库存。")}),
                     1);
    p2->addLayout(note2);
    p2->addLayout(buttonsAtRight({btnOK2, exit2}));
    connect(exit2, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Sjql::FormActivate()
{
    // Every activation starts again on the first page with the guide preselected, whatever was
    // chosen before.
    RzPanel1->show();
    RzPanel2->hide();
    rSele12->setChecked(true);
    rSele21->setChecked(true);
    tdate1->setDate(Clock::today());
    tdate2->setDate(Clock::today());
    // Needed although the first option was just selected: setChecked does not emit clicked, so the
    // handlers that lock the pickers have not run.
    setDateEnable(false);
}

void TF_Sjql::setDateEnable(bool on)
{
    tdate1->setEnabled(on);
    tdate2->setEnabled(on);
}

void TF_Sjql::btnOkClick()
{
    // Going to the options page only swaps the panels; the dialog stays open and the other choices
    // keep their state.
    if (rSele11->isChecked()) {
        RzPanel1->hide();
        RzPanel2->show();
        return;
    }
    // Hidden first, so that the guide takes this window's place. The guide gets the parent rather
    // than this form, which is on its way out and is closed by the reject below.
    hide();
    TF_Guide::open(parentWidget());
    reject();
}

void TF_Sjql::btnOK2Click()
{
    // Comes before everything else, so that an operator who is refused is not led through a backup
    // and questions for nothing.
    const QString refused = Cleanup::adminError();
    if (!refused.isEmpty()) {
        Msg::info(this, refused);
        return;
    }
    // Answering no skips the backup and goes on; only a backup that was asked for and failed stops
    // the run.
    if (Msg::ask(this, QStringLiteral("系统初始化之前建议先备份数据库，现在是否备份数据库？"))) {
        // Nothing is deleted unless the copy asked for was written.
        const Backup::Result r = Backup::backupInWindow(this, Cleanup::prepareBackup(m_backupFolder));
        if (!r.ok) {
            Msg::warn(this, r.error);
            return;
        }
        Msg::info(this, QStringLiteral("备份成功！备份文件保存在") + QDir::toNativeSeparators(r.file));
    }

    // These defaults stand for the first option; the branches below replace what differs for the
    // others.
    Cleanup::Mode mode = Cleanup::Mode::KeepBasics;
    QString question = QStringLiteral("是否要删除所有营业数据？");
    if (rSele22->isChecked()) {
        mode = Cleanup::Mode::KeepBasicsOpeningStock;
        question = QStringLiteral("是否要删除所有营业数据，并把库存转为期初建账？");
    } else if (rSele23->isChecked()) {
        mode = Cleanup::Mode::DeleteAll;
    } else if (rSele24->isChecked()) {
        mode = Cleanup::Mode::Period;
        question = QStringLiteral("是否要删除指定时间的营业数据？");
    }
    // Answering no here closes the whole dialog, whereas a cancelled or failed job further down
    // leaves it open for another try.
    if (!Msg::ask(this, question)) {
        reject();
        return;
    }
    // Both dates are passed in every mode, though the operator can set them only for the period
    // option. The title of this window is reused for the progress dialog.
    const LongJob::Outcome outcome = TF_LongJobDialog::run(this, windowTitle(), Cleanup::runJob(mode, tdate1->date(), tdate2->date()));
    if (outcome.cancelled) {
        Msg::info(this, QStringLiteral("删除已取消，数据未作改动。"));
        return;
    }
    // An empty message after a run that was not cancelled means success; only then does the dialog
    // close with accept.
    const QString &error = outcome.message;
    if (!error.isEmpty()) {
        Msg::warn(this, error);
        return;
    }
    Msg::info(this, QStringLiteral("删除完成！"));
    accept();
}

void TF_Sjql::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F5:
        btnOk->click();
        return;
    case Qt::Key_F6:
        btnOK2->click();
        return;
    // The two keys above end here, but all others must reach the base class, or its own key
    // handling would be cut off.
    default:
        QilanForm::keyPressEvent(event);
    }
}
