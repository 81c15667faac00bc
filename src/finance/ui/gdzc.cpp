/*
 * Keeps the fixed asset account: increases, decreases and the opening value are entered in
 * dialogs, and the main window shows the totals and the movements of a period. Each dialog passes
 * its fields to the posting code and stays open when that refuses. After a dialog the window reads
 * both the total labels and the list again. The list depends on the two dates and on a kind filter
 * set from the grid menu, while the totals are read without either.
 */
#include "finance/ui/gdzc.h"

#include "finance/fixedassets.h"
#include "finance/ui/financeui.h"

#include "core/querymodel.h"
#include "core/datemenu.h"
#include "documents/ui/goodsgrids.h"
#include "documents/ui/programcontext.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/datemenuui.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/listprint.h"
#include "ui/messages.h"
#include "ui/moneybox.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/reported.h"
#include "ui/reportlayouts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace FA = Finance::FixedAssets;

// One layout for both directions. The flag selects the captions here and goes into the posted
// movement, so the operator enters a plain amount and no sign.
AssetMovementDialog::AssetMovementDialog(bool increase, QWidget *parent)
    : QilanForm(parent), m_increase(increase)
{
    setWindowTitle(increase ? QStringLiteral("资产增加") : QStringLiteral("减少资产"));
    setMinimumWidth(400);
    tfyje = FinanceUi::amountBox(this);
    comUser = named(new QComboBox(this), "comUser");
    tnote = named(new QLineEdit(this), "tnote");
    tnote->setMaxLength(100);
    TypingFilter::install(tnote);
    btnOK = namedButton(this, "增加(F5)", "btnOK");
    btnExit = namedButton(this, "退出(Esc)", "btnExit");
    auto *form = new QFormLayout;
    form->addRow(increase ? QStringLiteral("增加金额：") : QStringLiteral("减少金额："), tfyje);
    form->addRow(QStringLiteral("经办人："), comUser);
    form->addRow(QStringLiteral("附加说明："), tnote);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonsAtRight({btnOK, btnExit}));
    connect(btnOK, &QPushButton::clicked, this, &AssetMovementDialog::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    watchEdits(this);
}

// Clears what an earlier use left behind and reads the employees again. markSaved follows the
// resets so that they do not count as unsaved edits.
void AssetMovementDialog::FormActivate()
{
    tfyje->setValue(0);
    tnote->clear();
    FinanceUi::fillEmployees(comUser);
    tfyje->setFocus();
    markSaved();
}

// Posts the movement under today's date, with the handler given by name rather than by code. The
// braces fill the record by position: direction, amount, handler, note, day. Limits on the amount
// are left to FA::record.
void AssetMovementDialog::btnOKClick()
{
    const auto outcome = FA::record({m_increase, amountOf(tfyje), comUser->currentText(), tnote->text(),
                                     Clock::today()},
                                    programPostingContext());
    acceptUnlessRefused(this, outcome.error);
}

// Asks for the opening amount alone; there is no handler or note to record with it.
TF_Gdzc_Qc::TF_Gdzc_Qc(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("固定资产期初建账"));
    setMinimumWidth(360);
    tfyje = FinanceUi::amountBox(this);
    btnOK = namedButton(this, "增加(F5)", "btnOK");
    btnExit = namedButton(this, "退出(Esc)", "btnExit");
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("期初金额："), tfyje);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonsAtRight({btnOK, btnExit}));
    connect(btnOK, &QPushButton::clicked, this, &TF_Gdzc_Qc::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    watchEdits(this);
}

void TF_Gdzc_Qc::FormActivate()
{
    tfyje->setValue(0);
    tfyje->setFocus();
    markSaved();
}

// A refusal is shown and the dialog stays open with the amount still in it; success is confirmed
// before closing. The day stored with the opening value is today's.
void TF_Gdzc_Qc::btnOKClick()
{
    const auto outcome = FA::setOpening(amountOf(tfyje), Clock::today(), programPostingContext());
    if (!outcome.ok) {
        Msg::info(this, outcome.error);
        return;
    }
    Msg::info(this, QStringLiteral("保存成功！"));
    accept();
}

// Builds the window without loading anything; the first read happens in FormActivate. The period
// callback captures this and searches, so it relies on the grid and model being set up before it
// runs.
TF_Gdzc::TF_Gdzc(QWidget *parent)
    : QilanForm(parent), m_list(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("财务报表管理--固定资产"));
    resize(900, 620);
    btn_Zczj = namedButton(this, "资产增加", "btn_Zczj");
    btn_Zcjs = namedButton(this, "资产减少", "btn_Zcjs");
    btn_Zcjz = namedButton(this, "期初建账", "btn_Zcjz");
    btn_Prin = namedButton(this, "打印", "btn_Prin");
    btn_Exit = namedButton(this, "退出", "btn_Exit");
    gdzcze = named(new QLabel(QStringLiteral("固定资产总额："), this), "gdzcze");
    qcje = named(new QLabel(QStringLiteral("期初金额："), this), "qcje");
    fymx = named(new QLabel(QStringLiteral("固定资产明细"), this), "fymx");
    m_period = FinanceUi::period(this, [this] { btnSearch1Click(); });
    tdate11 = m_period.from;
    tdate12 = m_period.to;
    btnMenu1 = m_period.menu;
    btnSearch1 = namedButton(this, "查询(F2)", "btnSearch1");
    cxGrid1View = named(new QilanGrid(this), "cxGrid1View");
    // The order matters for printing: zc_je is column 2 counted from 0, and btn_PrinClick sums by
    // that number. The last two columns have no caption and are hidden.
    cxGrid1View->setColumns({{"zc_rq", QStringLiteral("发生日期"), 100},
                             {"zc_lx", QStringLiteral("类型"), 100},
                             {"zc_je", QStringLiteral("金额"), 130, DisplayFormat::MoneyPattern},
                             {"u_name", QStringLiteral("经办人"), 90},
                             {"zc_note", QStringLiteral("附加说明"), 300},
                             {"id", {}, 0, {}, true},
                             {"a_name", {}, 0, {}, true}});
    cxGrid1View->setFooter({{"zc_rq", GridFooter::Count, QStringLiteral("记录数：")}, {"zc_je", GridFooter::Sum}});
    cxGrid1View->setSourceModel(m_list);
    GoodsGrids::stretch(cxGrid1View, QStringLiteral("zc_note"));
    // The three filter actions get object names so that they can be found by name, like the named
    // widgets.
    cxGrid1View->addMenuAction(QStringLiteral("显示增加资产(&X)"), [this] { setKindFilter(FA::Increase); })
        ->setObjectName(QStringLiteral("btnRZj"));
    cxGrid1View->addMenuAction(QStringLiteral("显示减少资产(&Y)"), [this] { setKindFilter(FA::Decrease); })
        ->setObjectName(QStringLiteral("btnRJs"));
    cxGrid1View->addMenuAction(QStringLiteral("显示所有(&Z)"), [this] { setKindFilter(QString()); })
        ->setObjectName(QStringLiteral("btnRAll"));

    // The totals above the list; the action row at the bottom right, as in
    // every list window.
    auto *totals = new QHBoxLayout;
    totals->addWidget(gdzcze);
    totals->addSpacing(20);
    totals->addWidget(qcje);
    totals->addStretch();
    auto *tools = new QHBoxLayout;
    tools->addStretch();
    for (QPushButton *b : {btn_Zczj, btn_Zcjs, btn_Zcjz, btn_Prin, btn_Exit})
        tools->addWidget(b);
    auto *filters = new QHBoxLayout;
    filters->addWidget(fymx, 1);
    FinanceUi::addPeriod(filters, m_period);
    filters->addWidget(btnSearch1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(totals);
    layout->addLayout(filters);
    layout->addWidget(cxGrid1View, 1);
    layout->addLayout(tools);

    // Increase and decrease open at once; the opening value goes through btn_ZcjzClick instead,
    // which first asks whether it may be entered.
    connect(btn_Zczj, &QPushButton::clicked, this, [this] { afterDialog(&TF_Gdzc_Zj::open); });
    connect(btn_Zcjs, &QPushButton::clicked, this, [this] { afterDialog(&TF_Gdzc_Js::open); });
    connect(btn_Zcjz, &QPushButton::clicked, this, &TF_Gdzc::btn_ZcjzClick);
    connect(btn_Prin, &QPushButton::clicked, this, &TF_Gdzc::btn_PrinClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::close);
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Gdzc::btnSearch1Click);
}

void TF_Gdzc::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        btnSearch1Click();
        return;
    }
    QilanForm::keyPressEvent(event);
}

// Starts with the current month and all kinds. The kind must be cleared before the search, or a
// filter from the last use would still narrow the list.
void TF_Gdzc::FormActivate()
{
    FinanceUi::thisMonth(m_period);
    m_kind.clear();
    setQczcLabel();
    btnSearch1Click();
}

void TF_Gdzc::FormClose()
{
    m_list->close();
}

// Reads the total and the opening value together and writes both labels. If the read throws,
// neither setText is reached and the labels keep their former text.
void TF_Gdzc::setQczcLabel()
{
    runReported(this, [&] {
        const FA::Totals t = FA::totals();
        // In the ￥ form of the grid below.
        gdzcze->setText(QStringLiteral("固定资产总额：") + DisplayFormat::money(t.total.toDouble()));
        qcje->setText(QStringLiteral("期初金额：") + DisplayFormat::money(t.opening.toDouble()));
    });
}

// The kind stays set for later searches too, including those after a dialog or a new period, until
// another menu action or FormActivate changes it. An empty kind shows all movements.
void TF_Gdzc::setKindFilter(const QString &kind)
{
    m_kind = kind;
    btnSearch1Click();
}

// Refreshes the list only. The labels do not depend on the dates, so they are left alone.
void TF_Gdzc::btnSearch1Click()
{
    runReported(this, [&] { FA::openList(*m_list, tdate11->date(), tdate12->date(), m_kind); });
}

// Refreshes labels and list after any dialog, even a cancelled one, as open returns no result.
void TF_Gdzc::afterDialog(void (*open)(QWidget *))
{
    open(this);
    setQczcLabel();
    btnSearch1Click();
}

// Asks before opening, so that the operator does not type an amount that would be refused. A
// failed check stops here as well; a refusal text is shown and an empty text lets the dialog open.
void TF_Gdzc::btn_ZcjzClick()
{
    QString refusal;
    if (!runReported(this, [&] { refusal = FA::openingRefusal(); }))
        return;
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    afterDialog(&TF_Gdzc_Qc::open);
}

// Prints the movements as listed, with the period, both total labels and the print time in the
// subtitle. The labels are used as displayed, so they carry the values of their last refresh.
void TF_Gdzc::btn_PrinClick()
{
    PrintPreparation reading(this, *cxGrid1View->model());
    std::optional<GridPrint> g = GridPrint::fromView(
        *cxGrid1View->view(), reading, QStringLiteral("固定资产明细表"),
        QStringLiteral("统计日期：%1 至 %2    %3    %4    打印时间：%5")
            .arg(tdate11->date().toString(DisplayFormat::DayFormat), tdate12->date().toString(DisplayFormat::DayFormat),
                 gdzcze->text(), qcje->text(), Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    if (!g)
        return;
    // Column 2 counted from 0 is zc_je, after the date and the type.
    g->sumColumns = {2};
    ReportLayouts::preview(ListPrint::withNotes(*g, *cxGrid1View, {{QStringLiteral("金额合计："), QStringLiteral("zc_je")}}), std::move(*g), this);
}
