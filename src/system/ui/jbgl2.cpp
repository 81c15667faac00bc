/*
 * Shows an operator the takings of the current shift, lets the shift be ended, and lists earlier
 * shifts. FormActivate fills the first tab once from Shift::currentFigures, and the printed record
 * reuses those field texts. The second tab is prepared when the user switches to it: cxPageChange
 * resets the filters and searches, and each search refills m_records, the one model behind both
 * the grid and the printed list. The figures of the first tab are not refreshed while the window
 * stays open, other than by another activation.
 */
#include "system/ui/jbgl2.h"

#include "ui/datemenuui.h"
#include "ui/named.h"

#include "core/querymodel.h"
#include "core/session.h"
#include "system/operators.h"
#include "system/shift.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/report.h"
#include "ui/reported.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Serves both as the caption of the first entry in comAdmin and as the mark btnSearch1Click
// compares with, so both must use this constant.
const QString AllOperators = QStringLiteral("所有操作员");

// A read-only field for a computed value. Its text is also what the printed record takes, so it
// must hold the final display form.
QLineEdit *figure(QWidget *parent, const char *name)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setReadOnly(true);
    return e;
}

// Rows appear in the order given. Adding a field to the form layout makes the group box its parent
// in place of the page.
QGroupBox *group(QWidget *parent, const QString &caption, const QList<QPair<QString, QLineEdit *>> &rows)
{
    auto *g = new QGroupBox(caption, parent);
    auto *form = new QFormLayout(g);
    for (const auto &r : rows)
        form->addRow(r.first, r.second);
    return g;
}

// The printed shift record: the figures of the window as shown.
const char *RecordLayout = R"(<html><head><meta name="paper" content="A5"><meta name="orientation" content="landscape"></head>
<body><h2 align="center">操作员交班记录</h2>
<p>当前操作员：{{aname}}　　当班时间：{{date1}} 至 {{date2}}</p>
<table width="100%" border="1" cellspacing="0" cellpadding="4">
<tr><th colspan="2">会员消费情况</th><th colspan="2">会员交费情况</th><th colspan="2">综合情况</th></tr>
<tr><td>现金消费</td><td align="right">{{xjxf}}</td><td>现金交费</td><td align="right">{{xjjf}}</td><td>现金合计</td><td align="right">{{xjhj}}</td></tr>
<tr><td>储值卡消费</td><td align="right">{{czkxf}}</td><td></td><td></td><td>储值卡合计</td><td align="right">{{czkhj}}</td></tr>
<tr><td>信用卡消费</td><td align="right">{{yhkxf}}</td><td>信用卡交费</td><td align="right">{{yhkjf}}</td><td>信用卡合计</td><td align="right">{{yhkhj}}</td></tr>
<tr><td>代金券消费</td><td align="right">{{djqxf}}</td><td>代金券交费</td><td align="right">{{djqjf}}</td><td>代金券合计</td><td align="right">{{djqhj}}</td></tr>
</table>
<p>营业金额：{{yyje}}　（营业金额=现金合计+信用卡合计+代金券合计）</p>
</body></html>)";

// The printed list of earlier shifts.
const char *ListLayout = R"(<html><head><meta name="paper" content="A4"><meta name="orientation" content="landscape"></head>
<body><h2 align="center">历次交班记录</h2>
<p>操作员：{{uName}}　　交班时间：{{date1}} 至 {{date2}}</p>
<table width="100%" border="1" cellspacing="0" cellpadding="3">
<tr><th>操作员</th><th>登录时间</th><th>退出时间</th><th>现金消费</th><th>储值卡消费</th><th>信用卡金额</th><th>代金券消费</th><th>续费金额</th></tr>
{{#lines}}<tr><td>{{a_name}}</td><td>{{jb_begintime}}</td><td>{{jb_endtime}}</td><td align="right">{{jb_xjje:2}}</td><td align="right">{{jb_czkje:2}}</td><td align="right">{{jb_yhkje:2}}</td><td align="right">{{jb_djqje:2}}</td><td align="right">{{jb_xfje:2}}</td></tr>{{/lines}}
<tr><td colspan="3">合计</td><td align="right">{{sum:jb_xjje:2}}</td><td align="right">{{sum:jb_czkje:2}}</td><td align="right">{{sum:jb_yhkje:2}}</td><td align="right">{{sum:jb_djqje:2}}</td><td align="right">{{sum:jb_xfje:2}}</td></tr>
</table>
<div class="page-footer">第{{page}}页 共{{pages}}页</div>
</body></html>)";
}

TF_Jbgl2::TF_Jbgl2(QWidget *parent)
    : QilanForm(parent)
    , m_records(new QueryModel(this))
{
    // m_records already exists at this point, which buildHistoryPage relies on when it binds the
    // grid.
    setWindowTitle(QStringLiteral("操作员交班记录"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Wide enough for every column of the shift history.
    resize(900, 560);
    cxPage = named(new QTabWidget(this), "cxPage");

    cxPage->addTab(buildCurrentShiftPage(), QStringLiteral("当前交班信息"));
    cxPage->addTab(buildHistoryPage(), QStringLiteral("历次交班记录"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxPage);

    // The buttons are created by the two build methods, so the connections can only be made after
    // both have run.
    connect(btnOK, &QPushButton::clicked, this, &TF_Jbgl2::btnOKClick);
    connect(btnPrin, &QPushButton::clicked, this, &TF_Jbgl2::btnPrinClick);
    // Leaves with a rejected result, whereas btnOKClick accepts after the shift has ended; the
    // caller can tell the two apart.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged.
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_Jbgl2::cxPageChange);
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Jbgl2::btnSearch1Click);
    connect(btnPrin2, &QPushButton::clicked, this, &TF_Jbgl2::btnPrin2Click);
    connect(btnExport, &QPushButton::clicked, this, &TF_Jbgl2::btnExportClick);
}

QWidget *TF_Jbgl2::buildCurrentShiftPage()
{
    auto *page1 = named(new QWidget(cxPage), "cxTabSheet1");
    aname = figure(page1, "aname");
    stime = figure(page1, "stime");
    etime = figure(page1, "etime");
    xjxf = figure(page1, "xjxf");
    czkxf = figure(page1, "czkxf");
    yhkxf = figure(page1, "yhkxf");
    djqxf = figure(page1, "djqxf");
    xjjf = figure(page1, "xjjf");
    yhkjf = figure(page1, "yhkjf");
    djqjf = figure(page1, "djqjf");
    xjhj = figure(page1, "xjhj");
    czkhj = figure(page1, "czkhj");
    yhkhj = figure(page1, "yhkhj");
    djqhj = figure(page1, "djqhj");
    yyje = figure(page1, "yyje");
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("当前操作员："), page1));
    head->addWidget(aname);
    head->addWidget(new QLabel(QStringLiteral("当班时间："), page1));
    head->addWidget(stime);
    head->addWidget(new QLabel(QStringLiteral("至"), page1));
    head->addWidget(etime);
    auto *groups = new QHBoxLayout;
    groups->addWidget(group(page1, QStringLiteral("会员消费情况"),
                            {{QStringLiteral("现金消费："), xjxf}, {QStringLiteral("储值卡消费："), czkxf},
                             {QStringLiteral("信用卡消费："), yhkxf}, {QStringLiteral("代金券消费："), djqxf}}));
    groups->addWidget(group(page1, QStringLiteral("会员交费情况"),
                            {{QStringLiteral("现金交费："), xjjf}, {QStringLiteral("信用卡交费："), yhkjf},
                             {QStringLiteral("代金券交费："), djqjf}}));
    groups->addWidget(group(page1, QStringLiteral("综合情况"),
                            {{QStringLiteral("现金合计："), xjhj}, {QStringLiteral("储值卡合计："), czkhj},
                             {QStringLiteral("信用卡合计："), yhkhj}, {QStringLiteral("代金券合计："), djqhj},
                             {QStringLiteral("营业金额："), yyje}}));
    btnPrin = named(new QPushButton(QStringLiteral("打印交班记录(F6)"), page1), "btnPrin");
    btnOK = named(new QPushButton(QStringLiteral("开始交班(F5)"), page1), "btnOK");
    btnExit = named(new QPushButton(QStringLiteral("取消(Esc)"), page1), "btnExit");
    auto *buttons1 = new QHBoxLayout;
    // Tells the operator how yyje is made up: with cash 100, card 50, voucher 20 and stored value
    // 30 it reads 170, as stored value is not in the sum.
    buttons1->addWidget(new QLabel(QStringLiteral("营业金额=现金合计+信用卡合计+代金券合计"), page1));
    buttons1->addStretch();
    buttons1->addWidget(btnPrin);
    buttons1->addWidget(btnOK);
    buttons1->addWidget(btnExit);
    auto *l1 = new QVBoxLayout(page1);
    l1->addLayout(head);
    l1->addLayout(groups);
    l1->addStretch();
    l1->addLayout(buttons1);
    return page1;
}

QWidget *TF_Jbgl2::buildHistoryPage()
{
    auto *page2 = named(new QWidget(cxPage), "cxTabSheet2");
    // The callback reads comAdmin, which is created further down, so it must not run before this
    // method is done.
    const PeriodPickers period = buildPeriodPickers(page2, "tdate1", "tdate2", "btnMenu", [this] { btnSearch1Click(); },
                                                    {"btnT1", "btnU1", "btnV1", "btnW1", "btnX1", "btnY1", "btnZ1", "btnAllTime"});
    tdate1 = period.from;
    tdate2 = period.to;
    btnMenu = period.menu;
    btnMenu->setArrowType(Qt::DownArrow);
    comAdmin = named(new QComboBox(page2), "comAdmin");
    comAdmin->setMinimumWidth(120);
    btnSearch1 = named(new QPushButton(QStringLiteral("查询"), page2), "btnSearch1");
    btnPrin2 = named(new QPushButton(QStringLiteral("打印"), page2), "btnPrin2");
    btnExport = named(new QPushButton(QStringLiteral("导出"), page2), "btnExport");
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("交班时间："), page2));
    bar->addWidget(tdate1);
    bar->addWidget(new QLabel(QStringLiteral("至"), page2));
    bar->addWidget(tdate2);
    bar->addWidget(btnMenu);
    bar->addWidget(new QLabel(QStringLiteral("操作员："), page2));
    bar->addWidget(comAdmin);
    bar->addWidget(btnSearch1);
    bar->addStretch();
    bar->addWidget(btnPrin2);
    bar->addWidget(btnExport);
    cxGrid1 = named(new QilanGrid(page2), "cxGrid1");
    // The first eight columns are the ones ListLayout prints, under the same field names. The last
    // four have neither caption nor width.
    cxGrid1->setColumns({{"a_name", QStringLiteral("操作员"), 80},
                         {"jb_begintime", QStringLiteral("登录时间"), 140},
                         {"jb_endtime", QStringLiteral("退出时间"), 140},
                         {"jb_xjje", QStringLiteral("现金消费"), 90, DisplayFormat::MoneyPattern},
                         {"jb_czkje", QStringLiteral("储值卡消费"), 90, DisplayFormat::MoneyPattern},
                         {"jb_yhkje", QStringLiteral("信用卡金额"), 90, DisplayFormat::MoneyPattern},
                         {"jb_djqje", QStringLiteral("代金券消费"), 90, DisplayFormat::MoneyPattern},
                         {"jb_xfje", QStringLiteral("续费金额"), 90, DisplayFormat::MoneyPattern},
                         {"id", {}, 0, {}, true},
                         {"jb_xjxf", {}, 0, {}, true},
                         {"jb_yhkxf", {}, 0, {}, true},
                         {"jb_djqxf", {}, 0, {}, true}});
    // The label under the first column and the count under the second read together as one phrase.
    // The sums cover the same five money columns as the total row of ListLayout.
    cxGrid1->setFooter({{"a_name", GridFooter::Text, QStringLiteral("记录数：")},
                        {"jb_begintime", GridFooter::Count},
                        {"jb_xjje", GridFooter::Sum},
                        {"jb_czkje", GridFooter::Sum},
                        {"jb_yhkje", GridFooter::Sum},
                        {"jb_djqje", GridFooter::Sum},
                        {"jb_xfje", GridFooter::Sum}});
    // Bound once; later searches refill the same model, so the grid needs no new binding.
    cxGrid1->setSourceModel(m_records);
    auto *l2 = new QVBoxLayout(page2);
    l2->addLayout(bar);
    l2->addWidget(cxGrid1, 1);
    return page2;
}

// Always starts on the current shift. The operator name of the session is used both for the
// heading and for the query, so the figures belong to the name shown.
void TF_Jbgl2::FormActivate()
{
    // While this is true, cxPageChange returns at once, whatever the tab index.
    m_activating = true;
    cxPage->setCurrentIndex(0);
    aname->setText(session().operatorName);
    runReported(this, [&] {
        // Begin, end and amounts come from one call, so they describe the same stretch of time.
        const ShiftFigures f = Shift::currentFigures(session().operatorName);
        stime->setText(f.begin);
        etime->setText(f.end);
        // Pairs each field with its amount so that all twelve go through the same formatting.
        // Amounts become double only for display; the sums are taken from the Money methods.
        const QList<QPair<QLineEdit *, Money>> shown{
            {xjxf, f.cash}, {czkxf, f.stored}, {yhkxf, f.card}, {djqxf, f.voucher},
            {xjjf, f.paidCash()}, {yhkjf, f.paidCard()}, {djqjf, f.paidVoucher()},
            {xjhj, f.cashTotal()}, {czkhj, f.storedTotal()}, {yhkhj, f.cardTotal()}, {djqhj, f.voucherTotal()},
            {yyje, f.turnover()}};
        // The money form of the history's columns: "￥13.00".
        for (const auto &s : shown)
            s.first->setText(DisplayFormat::money(s.second.toDouble()));
    });
    m_activating = false;
}

// Closes the query of the history list; the model object itself belongs to the window and can be
// opened again by a later search.
void TF_Jbgl2::FormClose()
{
    m_records->close();
}

void TF_Jbgl2::keyPressEvent(QKeyEvent *event)
{
    // Ctrl and Alt combinations fall through to the base class, while Shift+F6 counts as F6. On
    // the history tab the key is consumed without printing.
    if (event->key() == Qt::Key_F6 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (cxPage->currentIndex() == 0)
            btnPrin->click();
        return;
    }
    QilanForm::keyPressEvent(event);
}

// The window closes only if the shift was ended; after a failure the figures stay on screen and
// the user can try again.
void TF_Jbgl2::btnOKClick()
{
    const Documents::PostingOutcome ended = endShift();
    if (!ended) {
        Msg::warn(this, ended.error);
        return;
    }
    accept();
}

// The keys are the placeholder names in RecordLayout, so a rename has to be made in both. Reading
// the fields instead of querying again keeps the printout equal to the screen.
QHash<QString, QString> TF_Jbgl2::recordVariables() const
{
    return {{"date1", stime->text()}, {"date2", etime->text()}, {"aname", aname->text()},
            {"xjxf", xjxf->text()},   {"czkxf", czkxf->text()}, {"yhkxf", yhkxf->text()},
            {"djqxf", djqxf->text()}, {"xjjf", xjjf->text()},   {"yhkjf", yhkjf->text()},
            {"djqjf", djqjf->text()}, {"xjhj", xjhj->text()},   {"czkhj", czkhj->text()},
            {"yhkhj", yhkhj->text()}, {"djqhj", djqhj->text()}, {"yyje", yyje->text()}};
}

void TF_Jbgl2::btnPrinClick()
{
    Report report;
    report.setTemplate(QString::fromUtf8(RecordLayout), QStringLiteral("jbgl2_record"));
    const auto vars = recordVariables();
    // Order does not matter here: a QHash has none, and each variable is set by its own name.
    for (auto it = vars.begin(); it != vars.end(); ++it)
        report.setVariable(it.key(), it.value());
    printService().preview(report, this);
}

// Prepares the history tab each time it is entered: both dates go back to today and the operator
// back to the current one, so earlier filter choices are dropped. The search comes last because it
// reads all three.
void TF_Jbgl2::cxPageChange(int index)
{
    if (m_activating || index != 1)
        return;
    setPeriod(Clock::today(), Clock::today());
    comAdmin->clear();
    // Added before the names are loaded, so index 0 is always the entry for everyone, even if the
    // loading fails.
    comAdmin->addItem(AllOperators);
    runReported(this, [&] {
        for (const Operators::Named &o : Operators::names())
            comAdmin->addItem(o.name, o.sn);
    });
    // findText gives -1 for a name not in the list, for instance when no names were loaded; the
    // choice then falls to index 0, all operators.
    const int me = comAdmin->findText(session().operatorName);
    comAdmin->setCurrentIndex(me >= 0 ? me : 0);
    btnSearch1Click();
}

void TF_Jbgl2::setPeriod(const QDate &from, const QDate &to)
{
    tdate1->setDate(from);
    tdate2->setDate(to);
}

void TF_Jbgl2::btnSearch1Click()
{
    // The entry for everyone is passed on as a null string, since its caption is not an operator's
    // name. Any other entry is passed by its text, not by the sn stored with it.
    const QString who = comAdmin->currentText() != AllOperators ? comAdmin->currentText() : QString();
    // Both ends come from the pickers; right after the tab is entered they are equal, a period of
    // one day.
    runReported(this, [&] { Shift::openRecords(*m_records, tdate1->date(), tdate2->date(), who); });
}

// Prints the rows already held by m_records without a new query, so a search has to come first.
void TF_Jbgl2::btnPrin2Click()
{
    Report report;
    report.setTemplate(QString::fromUtf8(ListLayout), QStringLiteral("jbgl2_list"));
    // Takes the caption as shown, so a list for everyone is headed with the text of AllOperators.
    report.setVariable(QStringLiteral("uName"), comAdmin->currentText());
    report.setVariable(QStringLiteral("date1"), tdate1->date().toString(DisplayFormat::DayFormat));
    report.setVariable(QStringLiteral("date2"), tdate2->date().toString(DisplayFormat::DayFormat));
    // The dataset feeds the repeated lines block and the sums of ListLayout, whose names must
    // match the model's columns.
    report.setDataset(ReportDataset::fromModel(*m_records));
    printService().preview(report, this);
}

void TF_Jbgl2::btnExportClick()
{
    // With no rows the button does nothing, and no file dialog appears.
    if (cxGrid1->rowCount() > 0)
        cxGrid1->exportWithDialog();
}
