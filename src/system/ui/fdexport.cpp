/*
 * Exports a branch's data for a range of days into a chosen folder. Activation loads the branch
 * record and enables the export only when there is one; OK then checks the path, runs the export
 * and closes the window on success. The export runs on the GUI thread, so the window answers no
 * input until it returns, and progress is painted from its callback.
 */
#include "system/ui/fdexport.h"

#include "system/branch.h"
#include "core/dberror.h"
#include "ui/datemenuui.h"
#include "ui/named.h"
#include "platform/apppaths.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/filedialogs.h"
#include "ui/messages.h"
#include "ui/reported.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
}

TF_FdExport::TF_FdExport(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("数据导出"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The height of 0 is not taken literally: the layout raises it to the least that its contents
    // need.
    resize(520, 0);
    tdate1 = dayPicker(this, "tdate1");
    tdate2 = dayPicker(this, "tdate2");
    Ldcrq = named(new QLabel(this), "Ldcrq");
    tpath = named(new QLineEdit(this), "tpath");
    btnBrowse = named(new QPushButton(QStringLiteral("浏览"), this), "btnBrowse");
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("导出时间："), this), 0, 0);
    auto *dates = new QHBoxLayout;
    dates->addWidget(tdate1);
    dates->addWidget(new QLabel(QStringLiteral("至"), this));
    dates->addWidget(tdate2);
    dates->addStretch();
    grid->addLayout(dates, 0, 1, 1, 2);
    grid->addWidget(Ldcrq, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("导出路径："), this), 2, 0);
    grid->addWidget(tpath, 2, 1);
    grid->addWidget(btnBrowse, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("导出进度："), this), 3, 0);
    grid->addWidget(ProgressBar1, 3, 1, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK2 = named(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOK2");
    auto *btnExit = named(new QPushButton(QStringLiteral("退出(Esc)"), this), "btnExit");
    buttons->addWidget(btnOK2);
    buttons->addWidget(btnExit);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(btnOK2, &QPushButton::clicked, this, &TF_FdExport::btnOK2Click);
    connect(btnBrowse, &QPushButton::clicked, this, &TF_FdExport::btnBrowseClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
}

void TF_FdExport::FormActivate()
{
    Branch::Info info;
    // When loading fails, `info` keeps its default values, and the code below goes by its exists
    // flag alone.
    runReported(this, [&] { info = Branch::load(); });
    btnOK2->setEnabled(info.exists);
    btnBrowse->setEnabled(info.exists);
    ProgressBar1->setValue(0);
    // Both buttons are already disabled at this point. The return leaves the dates and the path
    // unset, which does no harm as they cannot be used for an export.
    if (!info.exists) {
        setWindowTitle(QStringLiteral("数据导出"));
        Ldcrq->clear();
        Msg::info(this, QStringLiteral("分店信息不存在，不能导出！"));
        return;
    }
    Ldcrq->setText(QStringLiteral("最后一次导出时间为：") + info.lastExport);
    setWindowTitle(QStringLiteral("数据导出(分店编号:") + info.sn + QStringLiteral("分店名称:") + info.name
                   + QStringLiteral(")"));
    tdate1->setDate(Clock::today());
    tdate2->setDate(Clock::today());
    tpath->setText(QDir::toNativeSeparators(AppPaths::home()));
}

// Calls the handler directly, and a disabled button stops only real clicks, so the state has to be
// tested here. Without the test an export could start with no branch.
void TF_FdExport::confirm()
{
    if (btnOK2->isEnabled())
        btnOK2Click();
}

void TF_FdExport::btnBrowseClick()
{
    const QString dir = FileDialogs::getExistingDirectory(this, QStringLiteral("选择导出路径"), tpath->text());
    // An empty answer means the choice was cancelled, and the path already entered is kept.
    if (!dir.isEmpty())
        tpath->setText(QDir::toNativeSeparators(dir));
}

void TF_FdExport::btnOK2Click()
{
    if (tpath->text().trimmed().isEmpty()) {
        Msg::info(this, QStringLiteral("导出路径不能为空，请重新输入！"));
        tpath->setFocus();
        return;
    }
    ProgressBar1->setValue(0);
    // Override cursors are stacked, so this one needs exactly one restore, made before any message
    // box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The field shows native separators while the export gets Qt's forward slashes: on Windows
    // "D:\out" is passed as "D:/out".
    const Branch::ExportResult r = Branch::exportWorkbook(QDir::fromNativeSeparators(tpath->text().trimmed()),
                                                          tdate1->date(), tdate2->date(), [this](int done) {
                                                              // Taken over unscaled, so the export has to report
                                                              // on the bar's scale of 0 to 100.
                                                              ProgressBar1->setValue(done);
                                                              // Paints at once; an ordinary update would wait for
                                                              // the event loop, which does not run until the
                                                              // export returns.
                                                              ProgressBar1->repaint();
                                                          });
    QApplication::restoreOverrideCursor();
    if (!r.ok()) {
        // Empties the bar, so a failed export does not look partly done; the window stays open for
        // another try.
        ProgressBar1->setValue(0);
        Msg::warn(this, r.error);
        return;
    }
    Msg::info(this, QStringLiteral("备份完成！"));
    close();
}
