/*
 * Records expenses and other income and lists them for a period. One dialog serves both directions
 * through a flag: it gathers its fields into an entry and passes that to the posting code, which
 * answers with an error text. The list window shows totals per type above and single entries
 * below. Its first search fills the totals, selects the top row and then runs the second search,
 * which reads the type from that row. A loading flag, held while lists are refilled, keeps row and
 * combo signals from starting searches halfway.
 */
#include "finance/ui/fyjsr.h"

#include "finance/otherentries.h"
#include "finance/ui/financeui.h"

#include "core/querymodel.h"
#include "core/datemenu.h"
#include "core/session.h"
#include "core/settings.h"
#include "documents/ui/goodsgrids.h"
#include "documents/ui/programcontext.h"
#include "masterdata/ui/fkfs.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/combofill.h"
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
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace OE = Finance::OtherEntries;

namespace {

const QString AllKinds = QStringLiteral("全部项目");

}

// Builds one set of fields for both directions; income changes only the captions here and is kept
// for the type list, the posting and the voucher title.
OtherEntryDialog::OtherEntryDialog(bool income, QWidget *parent)
    : QilanForm(parent), m_income(income)
{
    setWindowTitle(income ? QStringLiteral("增加收入") : QStringLiteral("增加费用"));
    setMinimumWidth(420);
    comFy = named(new QComboBox(this), "comFy");
    tfyje = FinanceUi::amountBox(this);
    comUser = named(new QComboBox(this), "comUser");
    comYhzh = named(new QComboBox(this), "comYhzh");
    tnote = named(new QLineEdit(this), "tnote");
    tnote->setMaxLength(50);
    TypingFilter::install(tnote);
    btnOK = namedButton(this, "增加(F5)", "btnOK");
    btnPrin = namedButton(this, "打印(F4)", "btnPrin");
    btnExit = namedButton(this, "退出(Esc)", "btnExit");
    auto *form = new QFormLayout;
    form->addRow(income ? QStringLiteral("收入类型：") : QStringLiteral("费用类型："), comFy);
    form->addRow(income ? QStringLiteral("收入金额：") : QStringLiteral("费用金额："), tfyje);
    form->addRow(QStringLiteral("经办人："), comUser);
    form->addRow(income ? QStringLiteral("收入账户：") : QStringLiteral("付款账户："), comYhzh);
    form->addRow(QStringLiteral("备注："), tnote);
    auto *buttons = buttonsAtRight({btnOK, btnPrin, btnExit});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &OtherEntryDialog::btnOKClick);
    connect(btnPrin, &QPushButton::clicked, this, &OtherEntryDialog::btnPrinClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Picked by the operator, even when it is already the current item (a
    // kind without types offers nothing else).
    connect(comFy, &QComboBox::activated, this, [this](int index) {
        // Row 0 is the add item, so picking it opens the type list instead of choosing a type.
        // Picks made while the box is being refilled are ignored.
        if (!m_filling && index == 0)
            openTypeList();
    });
    watchEdits(this);
}

// Reloads the types of this side and selects one. With the add item, A and B in the box, select
// "B" is found at 2 and chosen; an empty or unknown select gives -1 and falls back to 1, the first
// real type. With the add item alone the count is 1 and the index becomes -1. A failed load is
// reported, and the selection is still made from whatever the box holds.
void OtherEntryDialog::fillTypes(const QString &select)
{
    m_filling = true;
    QString error;
    if (!fillCombo(comFy, OE::typeChoices(m_income), &error))
        Msg::warn(this, error);
    const int chosen = select.isEmpty() ? -1 : comFy->findText(select);
    // The add item is no type: without a type of this kind the box stays empty.
    comFy->setCurrentIndex(chosen >= 0 ? chosen : comFy->count() > 1 ? 1 : -1);
    m_filling = false;
}

// Lets the operator work in the type list, then refills the box whether or not a type came back,
// so changes made there show up. Without a result the empty string makes fillTypes choose the
// first type, which also moves the box off the add item.
void OtherEntryDialog::openTypeList()
{
    fillTypes(TF_Fylx::open(this, m_income ? 1 : 0).value_or(QString()));
}

// Resets the dialog each time it is activated: lists are read again, so new accounts, employees
// and types appear, and the amount returns to zero.
void OtherEntryDialog::FormActivate()
{
    FinanceUi::fillAccounts(comYhzh);
    FinanceUi::fillEmployees(comUser);
    fillTypes();
    tnote->clear();
    tfyje->setValue(0);
    tfyje->setFocus();
    // Comes last, after the fills and resets above, so that these are not taken for the operator's
    // edits.
    markSaved();
}

// F4 prints and stops here; other keys go on to the base form.
void OtherEntryDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4) {
        btnPrinClick();
        return;
    }
    QilanForm::keyPressEvent(event);
}

// Collects the fields into an entry dated today, as the dialog has no date field. No value is
// checked here: OE::record decides, and its error text tells acceptUnlessRefused whether the entry
// was refused.
void OtherEntryDialog::btnOKClick()
{
    OE::Entry e;
    e.income = m_income;
    // Index 0 is the add item and -1 means nothing chosen; both become an empty type, so the
    // caption of the add item is never posted as a type.
    e.type = comFy->currentIndex() > 0 ? comFy->currentText() : QString();
    e.amount = amountOf(tfyje);
    e.handlerSn = comboKey(comUser);
    e.handlerName = comUser->currentText();
    e.accountName = comYhzh->currentText();
    e.note = tnote->text();
    e.operatorName = session().operatorName;
    e.day = Clock::today();
    acceptUnlessRefused(this, OE::record(e, programPostingContext()).error);
}

// Previews the voucher from the fields as they stand, without recording anything. The values are
// matched to VoucherText by position: title, operator, handler, item, account, note, amount.
// Reordering that struct would put texts in the wrong places.
void OtherEntryDialog::btnPrinClick()
{
    FinanceUi::previewVoucher(this, {currentSettings().company.shortName + (m_income ? QStringLiteral("收款单") : QStringLiteral("付款单")),
                                     session().operatorName, comUser->currentText(),
                                     comFy->currentIndex() > 0 ? comFy->currentText() : QString(),
                                     comYhzh->currentText(), tnote->text(), amountOf(tfyje)});
}

TF_Fyjsr::TF_Fyjsr(QWidget *parent)
    : QilanForm(parent), m_totals(new QueryModel(this)), m_entries(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("财务报表管理--费用及收入"));
    resize(960, 680);
    btn_Zjfy = namedButton(this, "增加费用", "btn_Zjfy");
    btn_Zjsr = namedButton(this, "增加收入", "btn_Zjsr");
    btn_Prin = namedButton(this, "打印", "btn_Prin");
    btn_Exit = namedButton(this, "退出", "btn_Exit");
    // The period menu calls back into the first search, which uses the combos and grids created
    // further down; the callback must not run before the constructor has finished.
    m_period = FinanceUi::period(this, [this] { btnSearch1Click(); });
    tdate11 = m_period.from;
    tdate12 = m_period.to;
    btnMenu1 = m_period.menu;
    comFy = named(new QComboBox(this), "comFy");
    // Row 0 stands for both sides. The texts of rows 1 and 2 are passed to the totals query as
    // they are, so they are more than captions.
    comFy->addItems({AllKinds, QStringLiteral("费用"), QStringLiteral("收入")});
    comUser = named(new QComboBox(this), "comUser");
    comUser->setMinimumContentsLength(6);
    btnSearch1 = namedButton(this, "查询(F2)", "btnSearch1");
    btnSearch2 = namedButton(this, "查询(F3)", "btnSearch2");
    // Needs btn_Zjfy, which a grid menu action refers to, and must precede the layout and
    // connections, which use the grids and the fymx label it creates.
    buildGrids();
    auto *printMenu = new QMenu(btn_Prin);
    printMenu->addAction(QStringLiteral("费用及收入统计表(&Y)"), this, [this] { printList(true); });
    printMenu->addAction(QStringLiteral("费用及收入明细表(&Z)"), this, [this] { printList(false); });
    btn_Prin->setMenu(printMenu);

    // The action row at the bottom right, as in every list window.
    auto *tools = buttonsAtRight({btn_Zjfy, btn_Zjsr, btn_Prin, btn_Exit});
    auto *filters = new QHBoxLayout;
    FinanceUi::addPeriod(filters, m_period);
    filters->addWidget(new QLabel(QStringLiteral("项目类型："), this));
    filters->addWidget(comFy);
    filters->addWidget(btnSearch1);
    filters->addStretch();
    auto *entries = new QHBoxLayout;
    entries->addWidget(fymx, 1);
    entries->addWidget(new QLabel(QStringLiteral("经办人："), this));
    entries->addWidget(comUser);
    entries->addWidget(btnSearch2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(cxGrid1View, 1);
    layout->addLayout(entries);
    layout->addWidget(cxGrid2View, 1);
    layout->addLayout(tools);

    connect(btn_Zjfy, &QPushButton::clicked, this, [this] { afterDialog(&TF_Fyjsr_Add::open); });
    connect(btn_Zjsr, &QPushButton::clicked, this, [this] { afterDialog(&TF_Fyjsr_Add1::open); });
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::close);
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Fyjsr::btnSearch1Click);
    connect(btnSearch2, &QPushButton::clicked, this, &TF_Fyjsr::btnSearch2Click);
    // Moving to another type reloads only the entries; the totals stay. While the totals are being
    // refilled the signal is ignored, because btnSearch1Click runs the second search itself.
    connect(cxGrid1View, &QilanGrid::currentRowChanged, this, [this] {
        if (!m_loading)
            btnSearch2Click();
    });
    // A handler narrows only the lower list, so the totals above still cover all employees. The
    // guard keeps the refill in FormActivate from querying early.
    connect(comUser, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            btnSearch2Click();
    });
}

// Sets up both grids and their models. The amount is the second column in each, and printList
// relies on that position for its sum. The columns without a caption are hidden; printEntry reads
// the hidden id.
void TF_Fyjsr::buildGrids()
{
    cxGrid1View = named(new QilanGrid(this), "cxGrid1View");
    cxGrid1View->setColumns({{"fy_lx", QStringLiteral("项目名称"), 160},
                             {"fyje", QStringLiteral("总金额"), 130, DisplayFormat::MoneyPattern},
                             {"fysc", QStringLiteral("项目类型"), 80},
                             {"fy_note", QStringLiteral("附加说明"), 250}});
    cxGrid1View->setFooter({{"fy_lx", GridFooter::Count, QStringLiteral("项目数：")}, {"fyje", GridFooter::Sum}});
    cxGrid1View->setSourceModel(m_totals);
    GoodsGrids::stretch(cxGrid1View, QStringLiteral("fy_note"));
    // Changing comFy has no search connected to it, so each of these three actions sets the side
    // and then starts the search itself.
    cxGrid1View->addMenuAction(QStringLiteral("只显示费用(&W)"), [this] { comFy->setCurrentIndex(1); btnSearch1Click(); });
    cxGrid1View->addMenuAction(QStringLiteral("只显示收入(&X)"), [this] { comFy->setCurrentIndex(2); btnSearch1Click(); });
    cxGrid1View->addMenuAction(QStringLiteral("显示所有(&Y)"), [this] { comFy->setCurrentIndex(0); btnSearch1Click(); });
    cxGrid1View->addMenuAction(QStringLiteral("增加费用(&Z)"), btn_Zjfy);
    fymx = named(new QLabel(QStringLiteral("费用及收入明细"), this), "fymx");
    cxGrid2View = named(new QilanGrid(this), "cxGrid2View");
    cxGrid2View->setColumns({{"fy_rq", QStringLiteral("日期"), 100},
                             {"fy_je", QStringLiteral("金额"), 130, DisplayFormat::MoneyPattern},
                             {"u_name", QStringLiteral("经办人"), 90},
                             {"a_name", QStringLiteral("操作员"), 90},
                             {"fy_note", QStringLiteral("备注"), 250},
                             {"id", {}, 0, {}, true},
                             {"fy_lx", {}, 0, {}, true},
                             {"u_sn", {}, 0, {}, true},
                             {"fy_sc", {}, 0, {}, true}});
    cxGrid2View->setFooter({{"fy_rq", GridFooter::Count, QStringLiteral("记录数：")}, {"fy_je", GridFooter::Sum}});
    cxGrid2View->setSourceModel(m_entries);
    GoodsGrids::stretch(cxGrid2View, QStringLiteral("fy_note"));
    cxGrid2View->addMenuAction(QStringLiteral("查看单据(&Z)"), [this] { printEntry(); });
}

void TF_Fyjsr::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        btnSearch1Click();
        return;
    }
    if (event->key() == Qt::Key_F3) {
        btnSearch2Click();
        return;
    }
    QilanForm::keyPressEvent(event);
}

// Resets period, side and handler under the flag, then releases it and runs one search, so the
// window opens with a single consistent load.
void TF_Fyjsr::FormActivate()
{
    m_loading = true;
    FinanceUi::thisMonth(m_period);
    comFy->setCurrentIndex(0);
    FinanceUi::fillEmployees(comUser, true);
    m_loading = false;
    btnSearch1Click();
}

// Closes both result sets; the search in FormActivate opens them again.
void TF_Fyjsr::FormClose()
{
    m_totals->close();
    m_entries->close();
}

// Reloads the totals for the period and the chosen side, where an empty side means both, and then
// the entries.
void TF_Fyjsr::btnSearch1Click()
{
    const QString side = comFy->currentIndex() > 0 ? comFy->currentText() : QString();
    m_loading = true;
    runReported(this, [&] { OE::openTotals(*m_totals, tdate11->date(), tdate12->date(), side); });
    // Starts at the top row because the old position may belong to another type after the reload.
    cxGrid1View->setCurrentRow(0);
    m_loading = false;
    // Called directly since the row signal was held back by the flag, and because an empty list
    // has no row to signal. It also runs after a failed read, so the caption and the entries
    // follow whatever the upper grid holds.
    btnSearch2Click();
}

// Reloads the entries of the type in the current totals row, with the same dates and the chosen
// handler. A type A gives the caption "[A]明细".
void TF_Fyjsr::btnSearch2Click()
{
    const QString type = cxGrid1View->rowCount() > 0 ? cxGrid1View->value(QStringLiteral("fy_lx")).toString() : QString();
    // No kind chosen (an empty list): the entries of every kind.
    fymx->setText(type.isEmpty() ? QStringLiteral("费用及收入明细") : QStringLiteral("[") + type + QStringLiteral("]明细"));
    // Row 0 is the entry for all employees, whose key is "-1"; it is turned into an empty handler
    // so that this key never reaches the query as an employee code.
    const QString handler = comUser->currentIndex() > 0 ? comboKey(comUser) : QString();
    runReported(this, [&] { OE::openEntries(*m_entries, type, tdate11->date(), tdate12->date(), handler); });
}

// Used by the buttons for both dialogs. The lists are read again even if the operator cancelled,
// since no result comes back from open.
void TF_Fyjsr::afterDialog(void (*open)(QWidget *))
{
    open(this);
    // Must be read before the search, which moves the grid to its top row. After it, the former
    // type is located again; if it is no longer listed, for example because comFy now excludes it,
    // the top row stays.
    const QString keep = cxGrid1View->rowCount() > 0 ? cxGrid1View->value(QStringLiteral("fy_lx")).toString() : QString();
    btnSearch1Click();
    if (!keep.isEmpty() && cxGrid1View->locate(QStringLiteral("fy_lx"), keep))
        btnSearch2Click();
}

// Previews the voucher of the current entry from the stored record rather than from the grid
// texts. It is looked up by id, and the account is left blank.
void TF_Fyjsr::printEntry()
{
    if (cxGrid2View->rowCount() == 0)
        return;
    const qint64 id = cxGrid2View->value(QStringLiteral("id")).toLongLong();
    OE::Voucher v;
    // The lambda fills v before found is tested, as the conditions run from left to right. A
    // failed read or an id without a record ends here with no preview.
    if (!runReported(this, [&] { v = OE::voucherOf(id); }) || !v.found)
        return;
    FinanceUi::previewVoucher(this, {currentSettings().company.shortName + (v.income ? QStringLiteral("收款单") : QStringLiteral("付款单")),
                                     v.operatorName, v.handlerName, v.type, QString(), v.note, v.amount});
}

// Prints either grid as it is shown, with the period as subtitle; the choice of grid also decides
// the title and the field that is totalled.
void TF_Fyjsr::printList(bool totals)
{
    QilanGrid *grid = totals ? cxGrid1View : cxGrid2View;
    PrintPreparation reading(this, *grid->model());
    std::optional<GridPrint> g = GridPrint::fromView(
        *grid->view(), reading, totals ? QStringLiteral("费用及收入统计表") : QStringLiteral("费用及收入明细表"),
        QStringLiteral("%1 至 %2").arg(tdate11->date().toString(DisplayFormat::DayFormat),
                                      tdate12->date().toString(DisplayFormat::DayFormat)));
    // Without a prepared print there is nothing to preview.
    if (!g)
        return;
    // Columns count from 0, so 1 is the amount in both grids: fyje in the totals, fy_je in the
    // entries.
    g->sumColumns = {1};
    const QString amount = totals ? QStringLiteral("fyje") : QStringLiteral("fy_je");
    ReportLayouts::preview(ListPrint::withNotes(*g, *grid, {{QStringLiteral("金额合计："), amount}}), std::move(*g), this);
}
