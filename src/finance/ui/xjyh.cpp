/*
 * Moves money out of, into and between accounts, and shows each account with its journal. One
 * dialog covers the three ways: a transfer adds a second account box and drops the printing, and
 * the chosen way decides which posting call is made. The main window lists the accounts above and
 * the journal of the selected one below. Its search reloads only the journal, while the accounts
 * are read again on activation and after a dialog. A flag held during that reload keeps row
 * changes from starting searches.
 */
#include "finance/ui/xjyh.h"

#include "finance/cashbank.h"
#include "finance/ui/financeui.h"

#include "core/querymodel.h"
#include "core/datemenu.h"
#include "core/session.h"
#include "core/settings.h"
#include "documents/ui/goodsgrids.h"
#include "documents/ui/programcontext.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/combofill.h"
#include "ui/datemenuui.h"
#include "masterdata/ui/yhzh.h"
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

namespace CB = Finance::CashBank;

// Builds the fields for one way. comYhzh1 is created only for a transfer and btnPrin only for the
// other two, and later methods test these pointers rather than the way, so each must be null when
// its widget is absent.
CashMovementDialog::CashMovementDialog(Way way, QWidget *parent)
    : QilanForm(parent), m_way(way)
{
    const bool transfer = way == Way::Transfer;
    setWindowTitle(way == Way::Out ? QStringLiteral("出款") : way == Way::In ? QStringLiteral("进款") : QStringLiteral("转账"));
    setMinimumWidth(420);
    comYhzh = named(new QComboBox(this), "comYhzh");
    if (transfer)
        comYhzh1 = named(new QComboBox(this), "comYhzh1");
    tfyje = FinanceUi::amountBox(this);
    comUser = named(new QComboBox(this), "comUser");
    tnote = named(new QLineEdit(this), "tnote");
    tnote->setMaxLength(100);
    btnOK = namedButton(this, "增加(F5)", "btnOK");
    if (!transfer)
        btnPrin = namedButton(this, "打印(F4)", "btnPrin");
    btnExit = namedButton(this, "退出(Esc)", "btnExit");
    auto *form = new QFormLayout;
    form->addRow(way == Way::Out ? QStringLiteral("出款账户：") : way == Way::In ? QStringLiteral("进款账户：")
                                                                                : QStringLiteral("转出账户："),
                 comYhzh);
    if (transfer)
        form->addRow(QStringLiteral("转入账户："), comYhzh1);
    // A transfer shares the outflow caption, since the amount is what leaves the first account.
    form->addRow(way == Way::In ? QStringLiteral("进款金额：") : QStringLiteral("出款金额："), tfyje);
    form->addRow(QStringLiteral("经  办  人："), comUser);
    form->addRow(QStringLiteral("备        注："), tnote);
    // A transfer is money leaving its first account: it carries the outflow's hint.
    auto *hint = new QLabel(way == Way::In ? QStringLiteral("(进款：如还款，转款等款项收入的项目。)")
                                           : QStringLiteral("(出款：如借款，转款等款项支出的项目。)"),
                            this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    if (btnPrin)
        buttons->addWidget(btnPrin);
    buttons->addWidget(btnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &CashMovementDialog::btnOKClick);
    if (btnPrin)
        connect(btnPrin, &QPushButton::clicked, this, &CashMovementDialog::btnPrinClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    watchEdits(this);
}

// Reads accounts and employees again and clears the fields; markSaved comes last so that none of
// this counts as an edit.
void CashMovementDialog::FormActivate()
{
    FinanceUi::fillAccounts(comYhzh);
    // Only a transfer has this box. Both fills choose the first account, so with three accounts
    // both stand at 0 and the second box moves to 1. With a single account there is no other to
    // offer and both boxes keep it; whether such a transfer is accepted is up to CB::transfer.
    if (comYhzh1) {
        FinanceUi::fillAccounts(comYhzh1);
        // A transfer goes to another account: the second one is proposed.
        if (comYhzh1->count() > 1 && comYhzh1->currentIndex() == comYhzh->currentIndex())
            comYhzh1->setCurrentIndex(comYhzh->currentIndex() == 0 ? 1 : 0);
    }
    FinanceUi::fillEmployees(comUser);
    tnote->clear();
    tfyje->setValue(0);
    tfyje->setFocus();
    markSaved();
}

// In a transfer there is no print button, so F4 goes to the base form like any other key.
void CashMovementDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4 && btnPrin) {
        btnPrinClick();
        return;
    }
    QilanForm::keyPressEvent(event);
}

// Builds one movement for all three ways, dated today, with accounts and handler given by name.
// Nothing is checked here; the posting call answers with an error text, which acceptUnlessRefused
// receives.
void CashMovementDialog::btnOKClick()
{
    CB::Movement m;
    m.accountName = comYhzh->currentText();
    // Stays empty for money in or out, where there is just one account.
    m.toAccountName = comYhzh1 ? comYhzh1->currentText() : QString();
    m.amount = amountOf(tfyje);
    m.handlerName = comUser->currentText();
    m.note = tnote->text();
    m.operatorName = session().operatorName;
    m.day = Clock::today();
    const auto context = programPostingContext();
    // Whatever is neither out nor in is a transfer, so a new way added to the enum would be posted
    // as a transfer unless it gets its own branch.
    const auto outcome = m_way == Way::Out  ? CB::payOut(m, context)
                         : m_way == Way::In ? CB::payIn(m, context)
                                            : CB::transfer(m, context);
    acceptUnlessRefused(this, outcome.error);
}

// Previews from the fields without posting. The item line is the account with the direction added:
// an outflow from account A prints "A(出款)", an inflow "A(进款)". The button and F4 lead here only
// when btnPrin exists, so a transfer, which would get the receipt title, does not arrive by them.
void CashMovementDialog::btnPrinClick()
{
    const bool out = m_way == Way::Out;
    FinanceUi::previewVoucher(this, {currentSettings().company.shortName + (out ? QStringLiteral("付款单") : QStringLiteral("收款单")),
                                     session().operatorName, comUser->currentText(),
                                     comYhzh->currentText() + (out ? QStringLiteral("(出款)") : QStringLiteral("(进款)")),
                                     comYhzh->currentText(), tnote->text(), amountOf(tfyje)});
}

// Builds both grids, the filter row between them and the connections; data is loaded later by
// FormActivate.
TF_Xjyh::TF_Xjyh(QWidget *parent)
    : QilanForm(parent), m_accounts(new QueryModel(this)), m_journal(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("财务报表管理--现金银行"));
    resize(1000, 680);
    btn_Chuk = namedButton(this, "出款", "btn_Chuk");
    btn_Rukuan = namedButton(this, "进款", "btn_Rukuan");
    btn_Yhzz = namedButton(this, "银行转账", "btn_Yhzz");
    btn_Qcjz = namedButton(this, "期初建账", "btn_Qcjz");
    btn_Prin = namedButton(this, "打印", "btn_Prin");
    btn_Exit = namedButton(this, "退出", "btn_Exit");
    cxGrid1View = named(new QilanGrid(this), "cxGrid1View");
    // Printing addresses these columns by number: 0 is the name, whose caption is replaced on
    // paper, and 1 is the amount that is summed.
    cxGrid1View->setColumns({{"yh_name", QStringLiteral("项目名称"), 160},
                             {"yh_zje", QStringLiteral("累计金额"), 140, DisplayFormat::MoneyPattern},
                             {"yh_note", QStringLiteral("附加说明"), 300},
                             {"id", {}, 0, {}, true},
                             {"yh_sn", {}, 0, {}, true},
                             {"yh_type", {}, 0, {}, true}});
    cxGrid1View->setFooter({{"yh_name", GridFooter::Text, QStringLiteral("合计：")}, {"yh_zje", GridFooter::Sum}});
    cxGrid1View->setSourceModel(m_accounts);
    GoodsGrids::stretch(cxGrid1View, QStringLiteral("yh_note"));
    // Starts without text; btnSearch1Click writes the account name into it, and btnPrin2Click uses
    // it as the title.
    fymx = named(new QLabel(this), "fymx");
    m_period = FinanceUi::period(this, [this] { btnSearch1Click(); });
    tdate11 = m_period.from;
    tdate12 = m_period.to;
    btnMenu1 = m_period.menu;
    comUser = named(new QComboBox(this), "comUser");
    comUser->setMinimumContentsLength(6);
    btnSearch1 = namedButton(this, "查询(F2)", "btnSearch1");
    btnPrin2 = namedButton(this, "打印明细(F3)", "btnPrin2");
    cxGrid2View = named(new QilanGrid(this), "cxGrid2View");
    // xj_je is column 3 counted from 0, and btnPrin2Click sums by that number; a column inserted
    // before it would shift the sum.
    cxGrid2View->setColumns({{"xj_rq", QStringLiteral("日期"), 90},
                             {"gl_djh", QStringLiteral("单据号"), 130},
                             {"xj_dlx", QStringLiteral("单据类型"), 100},
                             {"xj_je", QStringLiteral("金额"), 110, DisplayFormat::MoneyPattern},
                             {"u_name", QStringLiteral("经办人"), 80},
                             {"ghs_name", QStringLiteral("供货商/客户"), 140},
                             {"xj_note", QStringLiteral("备注"), 200},
                             {"id", {}, 0, {}, true},
                             {"ghs_sn", {}, 0, {}, true},
                             {"ck_name", {}, 0, {}, true},
                             {"xj_kmmc", {}, 0, {}, true},
                             {"a_name", {}, 0, {}, true}});
    cxGrid2View->setFooter({{"xj_rq", GridFooter::Text, QStringLiteral("记录数：")},
                            {"gl_djh", GridFooter::Count},
                            {"xj_je", GridFooter::Sum}});
    cxGrid2View->setSourceModel(m_journal);
    GoodsGrids::stretch(cxGrid2View, QStringLiteral("xj_note"));

    // The action row at the bottom right, as in every list window.
    auto *tools = new QHBoxLayout;
    tools->addStretch();
    for (QPushButton *b : {btn_Chuk, btn_Rukuan, btn_Yhzz, btn_Qcjz, btn_Prin, btn_Exit})
        tools->addWidget(b);
    auto *filters = new QHBoxLayout;
    filters->addWidget(fymx, 1);
    FinanceUi::addPeriod(filters, m_period);
    filters->addWidget(new QLabel(QStringLiteral("业务员名称："), this));
    filters->addWidget(comUser);
    filters->addWidget(btnSearch1);
    filters->addWidget(btnPrin2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid1View, 2);
    layout->addLayout(filters);
    layout->addWidget(cxGrid2View, 3);
    layout->addLayout(tools);

    connect(btn_Chuk, &QPushButton::clicked, this, [this] { afterDialog(&TF_Xjyh_Ck::open); });
    connect(btn_Rukuan, &QPushButton::clicked, this, [this] { afterDialog(&TF_Xjyh_Jk::open); });
    connect(btn_Yhzz, &QPushButton::clicked, this, [this] { afterDialog(&TF_Xjyh_Zz::open); });
    // Opening balances are entered in the account window itself, and the refresh afterwards picks
    // up accounts added or renamed there.
    connect(btn_Qcjz, &QPushButton::clicked, this, [this] { afterDialog(&TF_Yhzh::open); });
    connect(btn_Prin, &QPushButton::clicked, this, &TF_Xjyh::btn_PrinClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::close);
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Xjyh::btnSearch1Click);
    connect(btnPrin2, &QPushButton::clicked, this, &TF_Xjyh::btnPrin2Click);
    // Selecting another account reloads the journal at once. The handler box has no such
    // connection, so a new handler takes effect with the next search.
    connect(cxGrid1View, &QilanGrid::currentRowChanged, this, [this] {
        if (!m_activating)
            btnSearch1Click();
    });
}

void TF_Xjyh::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        btnSearch1Click();
        return;
    }
    if (event->key() == Qt::Key_F3) {
        btnPrin2Click();
        return;
    }
    QilanForm::keyPressEvent(event);
}

// Sets the period and handler first, because the search at the end reads both. The flag is
// released before reloadAccounts, which raises and clears it on its own.
void TF_Xjyh::FormActivate()
{
    m_activating = true;
    FinanceUi::thisMonth(m_period);
    FinanceUi::fillEmployees(comUser, true);
    m_activating = false;
    reloadAccounts();
    btnSearch1Click();
}

// Closes both result sets; the next activation reads them again.
void TF_Xjyh::FormClose()
{
    m_accounts->close();
    m_journal->close();
}

// Reads the accounts again and returns to the account selected before, found by name. The journal
// is not touched, so callers follow with btnSearch1Click.
void TF_Xjyh::reloadAccounts()
{
    // Taken before the model is reopened, while the old row can still be read.
    const QString keep = cxGrid1View->rowCount() > 0 ? cxGrid1View->value(QStringLiteral("yh_name")).toString() : QString();
    m_activating = true;
    runReported(this, [this] { CB::openAccounts(*m_accounts); });
    // The top row is used when nothing was selected or the name is gone, for example after a
    // rename. Otherwise locate, run as part of the condition, has already moved to the row.
    if (keep.isEmpty() || !cxGrid1View->locate(QStringLiteral("yh_name"), keep))
        cxGrid1View->setCurrentRow(0);
    m_activating = false;
}

// The accounts must come first, since the journal search takes its account from the selected row.
// Both run even after a cancelled dialog, as open gives no result.
void TF_Xjyh::afterDialog(void (*open)(QWidget *))
{
    open(this);
    reloadAccounts();
    btnSearch1Click();
}

// Reloads the journal for the current account, period and handler. The account is identified by
// name; without accounts the name is empty and the caption reads "[]明细".
void TF_Xjyh::btnSearch1Click()
{
    const QString account = cxGrid1View->rowCount() > 0 ? cxGrid1View->value(QStringLiteral("yh_name")).toString() : QString();
    fymx->setText(QStringLiteral("[") + account + QStringLiteral("]明细"));
    // Row 0 stands for all employees and becomes an empty handler. Unlike the expense list, this
    // query takes the employee's name, not the code.
    const QString handler = comUser->currentIndex() > 0 ? comUser->currentText() : QString();
    runReported(this, [&] { CB::openJournal(*m_journal, account, tdate11->date(), tdate12->date(), handler); });
}

// Prints the account list with the time of printing and no period, since the amounts are not
// limited by the dates chosen below. An empty list prints nothing.
void TF_Xjyh::btn_PrinClick()
{
    if (cxGrid1View->rowCount() == 0)
        return;
    PrintPreparation reading(this, *cxGrid1View->model());
    std::optional<GridPrint> g = GridPrint::fromView(
        *cxGrid1View->view(), reading, QStringLiteral("现金及银行存款"),
        QStringLiteral("打印日期：") + Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (!g)
        return;
    // Replaces the first caption for the print; the grid on screen keeps its own.
    g->captions[0] = QStringLiteral("科目名称");
    g->sumColumns = {1};
    ReportLayouts::preview(ListPrint::withNotes(*g, *cxGrid1View, {{QStringLiteral("金额合计："), QStringLiteral("yh_zje")}}), std::move(*g), this);
}

// Prints the journal under the caption of the last search, such as "[A]明细". The dates and the
// handler come from the boxes as they stand now, so a filter changed without a new search appears
// in the subtitle while the rows are still the old ones.
void TF_Xjyh::btnPrin2Click()
{
    PrintPreparation reading(this, *cxGrid2View->model());
    std::optional<GridPrint> g = GridPrint::fromView(
        *cxGrid2View->view(), reading, fymx->text(),
        QStringLiteral("统计日期：%1 至 %2    经办人：%3    打印日期：%4")
            .arg(tdate11->date().toString(DisplayFormat::DayFormat), tdate12->date().toString(DisplayFormat::DayFormat),
                 comUser->currentText(), Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    if (!g)
        return;
    // Column 3 counted from 0 is xj_je, after date, voucher number and voucher type.
    g->sumColumns = {3};
    ReportLayouts::preview(ListPrint::withNotes(*g, *cxGrid2View, {{QStringLiteral("金额合计："), QStringLiteral("xj_je")}}), std::move(*g), this);
}
