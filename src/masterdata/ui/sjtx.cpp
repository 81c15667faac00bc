/*
 * Shows two lists on tabs, the reminders within a date range and the goods reported by the stock
 * alarm, with a count of each in the footer. Each list has its own query model, and a search hands
 * its ListPanel a function that fills the model and returns it. FormActivate resets the inputs,
 * runs both searches and picks the tab to show; a later change of tab resets and searches the tab
 * arrived at. Adding, changing or deleting a reminder ends in a new reminder search, so the grid
 * is read again. Printing first gathers the rows from the list and opens the preview only if that
 * gives a result.
 */
#include "masterdata/ui/sjtx.h"
#include "ui/windowentry.h"

#include "ui/datemenuui.h"

#include "core/querymodel.h"
#include "documents/choices.h"
#include "ui/combofill.h"
#include "ui/inputfilter.h"
#include "masterdata/reminder.h"
#include "masterdata/ui/partnerui.h"
#include "masterdata/ui/reminderui.h"
#include "masterdata/ui/sjtxgl.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/listform.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace PartnerUi;

namespace {

// The leading columns of both grids. Each page appends its own to the returned copy, so a change
// here shows in the reminder list and the stock list alike.
QList<GridColumn> goodsColumns()
{
    return {{"g_sn", QStringLiteral("商品编号"), 80},
            {"g_name", QStringLiteral("商品名称"), 140},
            {"dw_name", QStringLiteral("单位"), 50},
            {"gg_name", QStringLiteral("规格型号"), 80},
            {"color_name", QStringLiteral("颜色"), 60}};
}

QString countText(int rows) { return QString::number(rows) + QStringLiteral(" 条"); }

// The clock is read when this is called, so the printed time is that of starting the print, not of
// the last search.
QString printedAt() { return QStringLiteral("打印日期：") + Clock::now().toString(DisplayFormat::DayFormat + QStringLiteral(" hh:mm:ss")); }

}

// The pages come first because the signals connected at the end need the combo box and grid they
// create. Both models are children of the form and are deleted with it.
TF_Sjtx::TF_Sjtx(QWidget *parent)
    : QilanForm(parent), m_reminders(new QueryModel(this)), m_stock(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("今日事件提醒"));
    resize(900, 560);
    pageControl = new QTabWidget(this);
    pageControl->setObjectName(QStringLiteral("pageControl"));

    buildRemindPage();
    buildStockPage();

    // The pages are the lists themselves: give them the margin a page has.
    for (ListPanel *page : {remindList, stockList})
        page->layout()->setContentsMargins(6, 6, 6, 6);
    pageControl->addTab(pageRemind, QStringLiteral("商品事件提醒"));
    pageControl->addTab(pageStock, QStringLiteral("商品库存量报警"));

    // --- footer
    lblTx = new QLabel(countText(0), this);
    lblTx->setObjectName(QStringLiteral("lblTx"));
    lblKc = new QLabel(countText(0), this);
    lblKc->setObjectName(QStringLiteral("lblKc"));
    chkTc = new QCheckBox(QStringLiteral("程序启动时不再弹出本窗口"), this);
    chkTc->setObjectName(QStringLiteral("chkTc"));
    auto *footer = new QHBoxLayout;
    footer->addWidget(new QLabel(QStringLiteral("商品提醒："), this));
    footer->addWidget(lblTx);
    footer->addSpacing(20);
    footer->addWidget(new QLabel(QStringLiteral("库存提醒："), this));
    footer->addWidget(lblKc);
    footer->addStretch();
    footer->addWidget(chkTc);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pageControl, 1);
    layout->addLayout(footer);

    // Connected last on purpose: adding the first tab already emits currentChanged, which would
    // run resetPage while the form is half built.
    connect(comCk, &QComboBox::currentIndexChanged, this, &TF_Sjtx::btnSearch3Click);
    connect(cxGrid1, &QilanGrid::rowDoubleClicked, this, &TF_Sjtx::modifyReminder);
    connect(pageControl, &QTabWidget::currentChanged, this, &TF_Sjtx::resetPage);
}

// Builds the reminder tab from a ListPanel, which supplies the grid, the keyword row and the
// buttons with their menu entries.
void TF_Sjtx::buildRemindPage()
{
    remindList = new ListPanel(pageControl, QStringLiteral("cxGrid1"));
    // The page and the list panel are one object under two pointers; resetPage, the tab calls and
    // keyPressEvent compare or select by the page pointer.
    pageRemind = remindList;
    pageRemind->setObjectName(QStringLiteral("pageRemind"));
    tname2 = remindList->addKeywordRow(QStringLiteral("输入商品或事件信息进行查询："), [this] { btnSearch2Click(); },
                                       QStringLiteral("查询(F2)"), QStringLiteral("tname2"), QStringLiteral("btnSearch2"));
    TypingFilter::install(tname2);
    // The pickers get the same search as the button, so a chosen period and a typed keyword always
    // go into one filter.
    const PeriodPickers period = buildPeriodPickers(pageRemind, "tdate21", "tdate22", "btnMenu", [this] { btnSearch2Click(); });
    tdate21 = period.from;
    tdate22 = period.to;
    btnMenu = period.menu;
    btnMenu->setArrowType(Qt::DownArrow);
    QHBoxLayout *top2 = remindList->keywordRow();
    // The keyword widgets are already in this row. Inserting at 0 to 4 puts the date range in
    // front of them, in reading order: label, from, 至, to, menu button.
    top2->insertWidget(0, new QLabel(QStringLiteral("提醒时间："), pageRemind));
    top2->insertWidget(1, tdate21);
    top2->insertWidget(2, new QLabel(QStringLiteral("至"), pageRemind));
    top2->insertWidget(3, tdate22);
    top2->insertWidget(4, btnMenu);
    cxGrid1 = remindList->grid();
    QList<GridColumn> remindColumns = goodsColumns();
    // The last three columns have no caption or width but must stay: modifyReminder and
    // deleteReminder fetch id, tx_fs and tx_dx from the grid by these names.
    remindColumns << GridColumn{"tx_sj", QStringLiteral("提醒时间"), 100} << GridColumn{"txdx", QStringLiteral("提醒对象"), 80}
                  << GridColumn{"tx_note", QStringLiteral("提醒内容"), 220} << GridColumn{"id", {}, 0, {}, true}
                  << GridColumn{"tx_fs", {}, 0, {}, true} << GridColumn{"tx_dx", {}, 0, {}, true};
    cxGrid1->setColumns(remindColumns);
    cxGrid1->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("记录数：")}, {"g_name", GridFooter::Count}});
    remindList->addButton(QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { addReminder(); }, QStringLiteral("增加(&W)"));
    remindList->addButton(QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { modifyReminder(); }, QStringLiteral("修改(&X)"));
    remindList->addButton(QStringLiteral("btnDel"), QStringLiteral("删除"), [this] { deleteReminder(); }, QStringLiteral("删除(&Y)"));
    remindList->addMenuSeparator();
    remindList->addButton(QStringLiteral("btnExport2"), QStringLiteral("导出"), [this] { remindList->exportList(); },
                          QStringLiteral("导出到Excel(&E)"));
    remindList->addButton(QStringLiteral("btnPrint2"), QStringLiteral("打印"), [this] { printReminders(); }, QStringLiteral("打印(&Z)"));
    remindList->addButton(QStringLiteral("btnExit2"), QStringLiteral("退出"), [this] { close(); });
}

// Builds the stock tab in the same way as the reminder tab. The warehouse box stays empty here;
// fillWarehouses loads it on activation and again on each switch to this tab.
void TF_Sjtx::buildStockPage()
{
    stockList = new ListPanel(pageControl, QStringLiteral("cxGrid2"));
    pageStock = stockList;
    pageStock->setObjectName(QStringLiteral("pageStock"));
    tkey = stockList->addKeywordRow(QStringLiteral("输入商品相关信息进行查询："), [this] { btnSearch3Click(); },
                                    QStringLiteral("查询(F2)"), QStringLiteral("tkey"), QStringLiteral("btnSearch3"));
    TypingFilter::install(tkey);
    comCk = new QComboBox(pageStock);
    comCk->setObjectName(QStringLiteral("comCk"));
    stockList->keywordRow()->insertWidget(0, new QLabel(QStringLiteral("当前仓库："), pageStock));
    stockList->keywordRow()->insertWidget(1, comCk);
    cxGrid2 = stockList->grid();
    QList<GridColumn> stockColumns = goodsColumns();
    stockColumns << GridColumn{"kc", QStringLiteral("当前库存"), 80, QStringLiteral("0.##")}
                 << GridColumn{"g_zdkc", QStringLiteral("最低库存"), 80};
    cxGrid2->setColumns(stockColumns);
    // The count stands under the name column and the sum under kc, so the footer gives both the
    // number of goods and their total stock.
    cxGrid2->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("商品合计：")},
                        {"g_name", GridFooter::Count},
                        {"kc", GridFooter::Sum}});
    stockList->addButton(QStringLiteral("btnExport3"), QStringLiteral("导出"), [this] { stockList->exportList(); },
                         QStringLiteral("导出到Excel(&E)"));
    stockList->addButton(QStringLiteral("btnPrint3"), QStringLiteral("打印"), [this] { printStock(); }, QStringLiteral("打印(&Z)"));
    stockList->addButton(QStringLiteral("btnExit3"), QStringLiteral("退出"), [this] { close(); });
}

// Brings the form to its starting state. Inputs are reset before the searches because those read
// the widgets, and the counts are taken after the searches because they come from the grids.
void TF_Sjtx::FormActivate()
{
    chkTc->setChecked(Reminder::startupSuppressed());
    {
        // Without the blocker a change of tab would run resetPage and search once more, although
        // both searches follow below. Its scope ends here so that only this one call is silenced.
        const QSignalBlocker block(pageControl);
        pageControl->setCurrentWidget(pageRemind);
    }
    tname2->clear();
    // Must precede the stock search, which takes its warehouse from this box.
    fillWarehouses();
    tkey->clear();
    tdate21->setDate(Clock::today());
    tdate22->setDate(Clock::today());
    btnSearch2Click();
    btnSearch3Click();

    // The counts are written here and not by the searches, so they describe the lists as they
    // stood on opening.
    lblTx->setText(countText(0));
    lblKc->setText(countText(0));
    // Choosing the tab must again not trigger resetPage, which would repeat a search just made.
    const QSignalBlocker block(pageControl);
    // Stock is tested first and reminders second, so reminders win when both lists have rows. With
    // 5 alarms and 0 reminders the stock tab opens; with 5 alarms and 3 reminders the reminder tab
    // opens, and the footer shows 5 条 and 3 条. With both empty the reminder tab selected above
    // stays.
    if (cxGrid2->rowCount() > 0) {
        lblKc->setText(countText(cxGrid2->rowCount()));
        pageControl->setCurrentWidget(pageStock);
    }
    if (cxGrid1->rowCount() > 0) {
        lblTx->setText(countText(cxGrid1->rowCount()));
        pageControl->setCurrentWidget(pageRemind);
    }
}

// The check box is stored on closing and not when it is clicked; FormActivate reads the setting
// back. The searches open the two models again.
void TF_Sjtx::FormClose()
{
    report(this, Reminder::setStartupSuppressed(chkTc->isChecked()));
    m_reminders->close();
    m_stock->close();
}

// Refilling moves the current index, which would start a stock search through comCk's signal. The
// blocker prevents that, and both callers run the search themselves afterwards.
void TF_Sjtx::fillWarehouses()
{
    const QSignalBlocker block(comCk);
    fillKeyedList(comCk, Documents::Choices::warehouses(), QStringLiteral("所有仓库"));
}

// Slot for a change of tab. Any index other than the reminder page's takes the stock branch, so a
// third tab would need its own case here.
void TF_Sjtx::resetPage(int page)
{
    if (page == pageControl->indexOf(pageRemind)) {
        // Both ends of the range go back to today before searching, so a period chosen earlier
        // does not survive a switch of tab.
        tdate21->setDate(Clock::today());
        tdate22->setDate(Clock::today());
        tname2->clear();
        btnSearch2Click();
    } else {
        fillWarehouses();
        tkey->clear();
        btnSearch3Click();
    }
}

// Collects keyword, range and today's date into one value. The function passed on holds its own
// copy, so it works with the inputs as they were when the search began.
void TF_Sjtx::btnSearch2Click()
{
    const Reminder::DueFilter filter{tname2->text(), tdate21->date(), tdate22->date(), Clock::today()};
    remindList->show([this, filter] {
        Reminder::openDue(*m_reminders, filter);
        return m_reminders;
    });
}

// The entry 所有仓库 carries kExtraItemKey, which is turned into an empty string here; any other key
// is passed on unchanged. Keyword and warehouse are captured by value, as in the reminder search.
void TF_Sjtx::btnSearch3Click()
{
    const QString key = comboKey(comCk);
    stockList->show([this, warehouse = key == kExtraItemKey ? QString() : key, typed = tkey->text()] {
        Reminder::openStockAlarm(*m_stock, warehouse, typed);
        return m_stock;
    });
}

// The dialog returns no result, so the list is searched again even if it was closed without
// saving.
void TF_Sjtx::addReminder()
{
    TF_Sjtxgl_Add::open(this);
    btnSearch2Click();
}

// Copies the current row into a plain Row before the dialog opens, so the dialog does not depend
// on the grid. An empty list ends it at once, since there is no row to read.
void TF_Sjtx::modifyReminder()
{
    if (cxGrid1->rowCount() == 0)
        return;
    ReminderEditDialog::Row row;
    row.id = cxGrid1->value(QStringLiteral("id")).toLongLong();
    row.goodsSn = cxGrid1->value(QStringLiteral("g_sn")).toString();
    row.goodsName = cxGrid1->value(QStringLiteral("g_name")).toString();
    row.note = cxGrid1->value(QStringLiteral("tx_note")).toString();
    row.when = cxGrid1->value(QStringLiteral("tx_sj")).toString();
    // Taken from the hidden tx_dx, not from txdx, the column the operator sees.
    row.target = cxGrid1->value(QStringLiteral("tx_dx")).toString();
    row.kind = cxGrid1->value(QStringLiteral("tx_fs")).toInt();
    TF_Sjtxgl_Modi::open(this, row);
    btnSearch2Click();
}

void TF_Sjtx::deleteReminder()
{
    // The row count is tested first, so an empty list never raises the question.
    if (cxGrid1->rowCount() == 0 || !Msg::ask(this, QStringLiteral("您确定要删除该提醒信息吗！")))
        return;
    // The outcome goes to report() and the list is read again whether or not the removal
    // succeeded.
    report(this, Reminder::remove(cxGrid1->value(QStringLiteral("id")).toLongLong()));
    btnSearch2Click();
}

// The dates are turned into text once and used for both the subtitle and the report variables, so
// the two agree.
void TF_Sjtx::printReminders()
{
    const QString date1 = tdate21->date().toString(DisplayFormat::DayFormat);
    const QString date2 = tdate22->date().toString(DisplayFormat::DayFormat);
    PrintPreparation reading(this, *remindList->grid()->model());
    // There are nine headings for eight fields: the leading 序号 has no field of its own, and the
    // final true goes with it. printStock passes false with seven of each. Headings and fields
    // pair by position, so change both lists together.
    std::optional<GridPrint> print = remindList->asPrint(
        reading, QStringLiteral("商品事件提醒记录"),
        QStringLiteral("提醒日期：") + date1 + QStringLiteral(" 至 ") + date2 + QStringLiteral("    ") + printedAt(),
        {QStringLiteral("序号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
         QStringLiteral("规格型号"), QStringLiteral("颜色"), QStringLiteral("提醒时间"), QStringLiteral("提醒对象"),
         QStringLiteral("提醒内容")},
        {"g_sn", "g_name", "dw_name", "gg_name", "color_name", "tx_sj", "txdx", "tx_note"}, true);
    if (!print)
        return;
    // This local hides the report() function for the rest of the method. The layout is built from
    // *print before the last line moves it away, so nothing may use either object after preview.
    Report report = ReportLayouts::gridList(*print);
    report.setVariable(QStringLiteral("date1"), date1);
    report.setVariable(QStringLiteral("date2"), date2);
    ReportLayouts::preview(std::move(report), std::move(*print), this);
}

// Works like printReminders, but without a 序号 heading and with the shown warehouse name as
// subtitle and variable.
void TF_Sjtx::printStock()
{
    const QString ckName = comCk->currentText();
    PrintPreparation reading(this, *stockList->grid()->model());
    // 库存下限 pairs with g_zdkc and 当前库存 with kc, the reverse of their order in the grid; swapping
    // only one of the lists would put figures under the wrong heading.
    std::optional<GridPrint> print = stockList->asPrint(
        reading, QStringLiteral("库存报警商品"),
        QStringLiteral("当前仓库：") + ckName + QStringLiteral("    ") + printedAt(),
        {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("规格型号"),
         QStringLiteral("颜色"), QStringLiteral("库存下限"), QStringLiteral("当前库存")},
        {"g_sn", "g_name", "dw_name", "gg_name", "color_name", "g_zdkc", "kc"}, false);
    if (!print)
        return;
    Report report = ReportLayouts::gridList(*print);
    report.setVariable(QStringLiteral("ckName"), ckName);
    ReportLayouts::preview(std::move(report), std::move(*print), this);
}

// A plain F2 searches the visible tab only. F2 with a modifier and all other keys go to the base
// class.
void TF_Sjtx::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        (pageControl->currentWidget() == pageRemind ? remindList : stockList)->search();
        return;
    }
    QilanForm::keyPressEvent(event);
}

void TF_Sjtx::open(QWidget *parent)
{
    Windows::run<TF_Sjtx>(parent);
}
