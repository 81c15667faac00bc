/*
 * Shows the operation log of a period in a grid and lets it be printed, exported or emptied.
 * Opening the window sets the current month and searches at once; the button, Enter in the key
 * field, F2 and the period menu's callback lead to that same search. The search fills one query
 * model, which the grid displays, and printing and export work from the grid, so they give what is
 * on screen. Emptying the log checks the right before asking and handles a refusal from the
 * clearing itself as well.
 */
#include "system/ui/logview.h"
#include "ui/datemenuui.h"
#include "ui/inputfilter.h"
#include "system/ui/menutable.h"
#include "ui/named.h"

#include "core/querymodel.h"
#include "core/datemenu.h"
#include "system/logclear.h"
#include "core/rights.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/reported.h"
#include "ui/reportlayouts.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The name used in the refusal comes from the maintenance table's row for this button, so the
// wording is kept in one place. It is looked up once and kept; if the row's control were renamed,
// the name would stay empty.
const QString &clearItem()
{
    static const QString item = [] {
        for (const MenuTable::MaintenanceItem &i : MenuTable::maintenanceItems())
            if (i.control == QLatin1String("btn_Dele"))
                return i.refusal;
        return QString();
    }();
    return item;
}
}

TF_ViewLog::TF_ViewLog(QWidget *parent)
    : QilanForm(parent)
    , m_log(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("查看日志"));
    resize(760, 520);
    // The callback reads the two dates and the key field, which are assigned only afterwards, so
    // it must not run before the constructor is through.
    const PeriodPickers dates = buildPeriodPickers(this, "tdate11", "tdate12", "btnMenu", [this] { btnSearch1Click(); });
    tdate11 = dates.from;
    tdate12 = dates.to;
    btnMenu = dates.menu;
    btnSearch1 = named(new QPushButton(QStringLiteral("查询(F2)"), this), "btnSearch1");
    tname = named(new QLineEdit(this), "tname");
    TypingFilter::install(tname);
    btnPrint = named(new QPushButton(QStringLiteral("打印"), this), "btnPrint");
    btnExport = named(new QPushButton(QStringLiteral("导出"), this), "btnExport");
    btn_Dele = named(new QPushButton(QStringLiteral("清空"), this), "btn_Dele");
    btnExit = named(new QPushButton(QStringLiteral("退出"), this), "btnExit");
    btnMenu->setArrowType(Qt::DownArrow);

    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("日志记录的时间段："), this));
    period->addWidget(tdate11);
    period->addWidget(new QLabel(QStringLiteral("至"), this));
    period->addWidget(tdate12);
    period->addWidget(btnMenu);
    period->addWidget(btnSearch1);
    period->addStretch();
    auto *key = new QHBoxLayout;
    key->addWidget(new QLabel(QStringLiteral("输入日志记录的相关内容进行查询："), this));
    key->addWidget(tname, 1);

    cxGrid1 = named(new QilanGrid(this), "cxGrid1");
    cxGrid1->setColumns({{"log_time", QStringLiteral("日志日期"), 140},
                         {"a_name", QStringLiteral("操作员"), 90},
                         {"log_note", QStringLiteral("日志内容"), 420},
                         {"id", {}, 0, {}, true}});
    cxGrid1->setFooter({{"log_time", GridFooter::Count, QStringLiteral("记录数：")}});
    cxGrid1->setSourceModel(m_log);

    auto *buttons = buttonsAtRight({btnPrint, btnExport, btn_Dele, btnExit});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addLayout(key);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(buttons);

    // All the ways to search share one slot, so a change there covers the button and Enter alike.
    connect(btnSearch1, &QPushButton::clicked, this, &TF_ViewLog::btnSearch1Click);
    connect(tname, &QLineEdit::returnPressed, this, &TF_ViewLog::btnSearch1Click);
    connect(btnPrint, &QPushButton::clicked, this, &TF_ViewLog::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &TF_ViewLog::btnExportClick);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_ViewLog::btn_DeleClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_ViewLog::FormActivate()
{
    // Position 12 of "qtcz" is 清除日志 in MenuTable::groups(). The right is read again at each
    // activation.
    btn_Dele->setVisible(hasRight(QStringLiteral("qtcz"), 12));
    // The fields are reset before the search below, which reads them; a period or key left from
    // earlier is dropped.
    const auto p = DateMenu::range(DateMenu::Item::ThisMonth, Clock::today());
    tdate11->setDate(p.first);
    tdate12->setDate(p.second);
    tname->clear();
    btnSearch1Click();
}

void TF_ViewLog::FormClose()
{
    m_log->close();
}

void TF_ViewLog::btnSearch1Click()
{
    // The fields are read at the moment of the call, so each way into the search uses what they
    // show then.
    runReported(this, [&] { OperationLog::search(*m_log, tdate11->date(), tdate12->date(), tname->text()); });
}

void TF_ViewLog::dispMsg(const QString &item)
{
    Msg::info(this, MenuTable::refusalText(item));
}

void TF_ViewLog::btn_DeleClick()
{
    // Hiding the button is not enough: this method is public and can be called without it.
    if (!hasRight(QStringLiteral("qtcz"), 12)) {
        dispMsg(clearItem());
        return;
    }
    // The test is on the rows shown, not on the whole log, so a search without a match ends here
    // without a question.
    if (cxGrid1->rowCount() == 0)
        return;
    if (!Msg::ask(this, QStringLiteral("将清除所有日志，并不能恢复，确认清除吗？")))
        return;
    // The clearing takes neither period nor key: it is for the whole log, as the question says. It
    // reports a missing right itself, which gets the same refusal as the test above.
    const OperationLog::ClearResult r = OperationLog::clearAll();
    switch (r.outcome) {
    case OperationLog::Cleared::NoRight:
        dispMsg(clearItem());
        return;
    case OperationLog::Cleared::Failed:
        Msg::warn(this, QStringLiteral("清除日志失败：%1").arg(r.error));
        return;
    case OperationLog::Cleared::Done:
        break;
    }
    // Reached only after a successful clearing; the grid still holds the old rows until it is
    // filled again.
    btnSearch1Click();
}

void TF_ViewLog::btnPrintClick()
{
    if (cxGrid1->rowCount() == 0)
        return;
    const QString period = tdate11->date().toString(DisplayFormat::DayFormat) + QStringLiteral(" 至 ")
                           + tdate12->date().toString(DisplayFormat::DayFormat);
    // The preparation is tied to the grid's model and has to outlive the call that builds the list
    // from the view.
    PrintPreparation reading(this, *cxGrid1->model());
    std::optional<GridPrint> list = GridPrint::fromView(*cxGrid1->view(), reading, windowTitle(), period);
    // Without a list there is nothing to preview, and the method ends without a message.
    if (list)
        ReportLayouts::preview(ReportLayouts::gridList(*list), std::move(*list), this);
}

void TF_ViewLog::btnExportClick()
{
    if (cxGrid1->rowCount() > 0)
        cxGrid1->exportWithDialog();
}

void TF_ViewLog::keyPressEvent(QKeyEvent *event)
{
    // Only the bare key searches; F2 with Shift, Ctrl or Alt goes on to the base form like other
    // keys.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        btnSearch1Click();
        return;
    }
    QilanForm::keyPressEvent(event);
}
