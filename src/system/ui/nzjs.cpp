/*
 * Closes a chosen year as a long job and lists the years already closed. The year box drives both
 * the range label and the year handed to the job, and activation sets it to the current year. One
 * query model feeds the grid: it is opened on activation, opened again after a job has run,
 * whatever the outcome, and closed with the form.
 */
#include "system/ui/nzjs.h"

#include "core/querymodel.h"
#include "ui/named.h"
#include "system/yearend.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/longjobdialog.h"
#include "ui/messages.h"
#include "ui/reported.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

TF_Nzjs::TF_Nzjs(QWidget *parent)
    : QilanForm(parent)
    , m_years(new QueryModel(this))
{
    setObjectName(QStringLiteral("TF_Nzjs"));
    setWindowTitle(QStringLiteral("年终结算"));
    resize(900, 520);

    auto *layout = new QVBoxLayout(this);
    for (const char *text : {"年终结算前一定要备份数据库。",
                             "年终结算将某年的所有营业数据合并成一条综合数据，并删除营业数据；结算后不能在查询该年的营业数据。",
                             "进行年终结算可以提高系统运行速度。", "提示：结算时需要较长时间，请耐心等待。"})
        layout->addWidget(new QLabel(QString::fromUtf8(text), this));

    tyear = named(new QSpinBox(this), "tyear");
    // The upper bound follows in FormActivate. Until then the range is 2000 to 2000, because Qt
    // lifts the default maximum of 99 to the new minimum.
    tyear->setMinimum(2000);
    ldate = named(new QLabel(this), "ldate");
    btnOK = named(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOK");
    btnExport = named(new QPushButton(QStringLiteral("导出(F3)"), this), "btnExport");
    auto *btnExit = named(new QPushButton(QStringLiteral("退出(Esc)"), this), "btnExit");
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("结算年份："), this));
    bar->addWidget(tyear);
    bar->addWidget(new QLabel(QStringLiteral("结算时间："), this));
    bar->addWidget(ldate);
    bar->addStretch();
    bar->addWidget(btnOK);
    bar->addWidget(btnExport);
    bar->addWidget(btnExit);
    layout->addLayout(bar);

    cxGrid1 = named(new QilanGrid(this), "cxGrid1");
    cxGrid1->setColumns({{"nj_year", QStringLiteral("结算年份"), 70},
                         {"nj_jsrq", QStringLiteral("结算日期"), 90},
                         {"nj_cgds", QStringLiteral("采购单数"), 70},
                         {"nj_cgthds", QStringLiteral("采购退货单数"), 90},
                         {"cgsl", QStringLiteral("总计采购数量"), 90},
                         {"cgje", QStringLiteral("总计采购金额"), 100, DisplayFormat::MoneyPattern},
                         {"nj_xsds", QStringLiteral("销售单数"), 70},
                         {"nj_xsthds", QStringLiteral("销售退货单数"), 90},
                         {"xssl", QStringLiteral("总计销售数量"), 90},
                         {"xsje", QStringLiteral("总计销售金额"), 100, DisplayFormat::MoneyPattern},
                         {"nj_dbds", QStringLiteral("调拨单数"), 70},
                         {"nj_dbsl", QStringLiteral("调拨数量"), 70},
                         {"nj_bsds", QStringLiteral("报损单数"), 70},
                         {"nj_byds", QStringLiteral("报溢单数"), 70},
                         {"nj_bssl", QStringLiteral("报损数量"), 70},
                         {"nj_bsje", QStringLiteral("报损金额"), 90, DisplayFormat::MoneyPattern},
                         {"nj_bysl", QStringLiteral("报溢数量"), 70},
                         {"nj_byje", QStringLiteral("报溢金额"), 90, DisplayFormat::MoneyPattern},
                         {"nj_cgsl", {}, 0, {}, true},
                         {"nj_cgje", {}, 0, {}, true},
                         {"nj_cgthsl", {}, 0, {}, true},
                         {"nj_cgthje", {}, 0, {}, true},
                         {"nj_xssl", {}, 0, {}, true},
                         {"nj_xsje", {}, 0, {}, true},
                         {"nj_xsthsl", {}, 0, {}, true},
                         {"nj_xsthje", {}, 0, {}, true}});
    cxGrid1->setSourceModel(m_years);
    // The stretch factor gives the spare height to the grid; the notes and the button bar keep
    // theirs.
    layout->addWidget(cxGrid1, 1);

    // Connected only after the label exists: setMinimum above already moves the value from 0 to
    // 2000 and signals it, which would run tyearChange with ldate not yet set.
    connect(tyear, &QSpinBox::valueChanged, this, &TF_Nzjs::tyearChange);
    connect(btnOK, &QPushButton::clicked, this, &TF_Nzjs::btnOKClick);
    connect(btnExport, &QPushButton::clicked, this, &TF_Nzjs::btnExportClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Nzjs::FormActivate()
{
    const int year = Clock::today().year();
    // The maximum has to be raised before the value is set, otherwise setValue would be cut back
    // to the old maximum, 2000 on the first activation.
    tyear->setMaximum(year);
    tyear->setValue(year);
    // setValue signals only when the value really changes, so the direct call makes sure the label
    // is filled in either case.
    tyearChange();
    runReported(this, [&] { YearEnd::openClosedYears(*m_years); });
}

void TF_Nzjs::FormClose()
{
    m_years->close();
}

void TF_Nzjs::tyearChange()
{
    // The label is for display only; the job gets the bare year. 2023 gives
    // "2023-01-01至2023-12-31".
    const QString y = QString::number(tyear->value());
    ldate->setText(y + QStringLiteral("-01-01至") + y + QStringLiteral("-12-31"));
}

void TF_Nzjs::btnOKClick()
{
    if (!Msg::ask(this, QStringLiteral("您确定要进行年终结算吗！")))
        return;
    const LongJob::Outcome outcome = TF_LongJobDialog::run(this, windowTitle(), YearEnd::closeYearJob(tyear->value()));
    // Runs before the outcome is looked at, so the grid is read afresh after a cancelled or failed
    // job as well, and is current behind the message that follows.
    runReported(this, [&] { YearEnd::openClosedYears(*m_years); });
    // Cancelling is a case of its own and is tested first; after it, an empty message means
    // success and any other text is the error to show.
    if (outcome.cancelled) {
        Msg::info(this, QStringLiteral("年终结算已取消，数据未作改动。"));
        return;
    }
    const QString &error = outcome.message;
    if (!error.isEmpty()) {
        Msg::info(this, error);
        return;
    }
    Msg::info(this, QStringLiteral("结算完成！"));
}

void TF_Nzjs::btnExportClick()
{
    cxGrid1->exportWithDialog();
}

void TF_Nzjs::keyPressEvent(QKeyEvent *event)
{
    // F3 goes through the button's click(), so it does the same as the mouse and has no effect
    // while the button is disabled. Other keys are left to the base form.
    if (event->key() == Qt::Key_F3) {
        btnExport->click();
        return;
    }
    QilanForm::keyPressEvent(event);
}
