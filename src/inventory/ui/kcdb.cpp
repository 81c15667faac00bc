/*
 * Implements the stock transfer window: a page to enter a transfer between two warehouses, a query
 * page over saved transfers, and the advanced query dialog. The entry page is largely
 * DocumentForm, configured by transferSetup() and completed by overrides for lines, checks,
 * posting and printing; comCk is the source warehouse there and comCk2 the destination. The query
 * page is a panel configured by kcdbPanelSetup(), whose views read the panel's period and
 * m_filter. The advanced query replaces that filter, while entering the page or pressing a view
 * button clears it.
 */
#include "inventory/ui/kcdb.h"

#include "core/querymodel.h"
#include "documents/choices.h"
#include "core/session.h"
#include "core/settings.h"
#include "ui/combofill.h"
#include "documents/ui/linecolumns.h"
#include "documents/ui/programcontext.h"
#include "documents/ui/goodsgrids.h"
#include "inventory/transferposting.h"
#include "inventory/ui/kcdb_add.h"
#include "inventory/ui/kcdb_import.h"
#include "inventory/ui/stockdocui.h"
#include "masterdata/ui/user.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/report.h"
#include "ui/reportlayouts.h"
#include "ui/windowentry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>


namespace TQ = Inventory::TransferQueries;

namespace {


// Starts from the setup shared by the stock documents and overrides what differs for a transfer,
// such as captions, line columns and messages.
DocumentForm::Setup transferSetup()
{
    DocumentForm::Setup s = StockDocUi::formSetup(Documents::Kind::Transfer, QStringLiteral("TF_Kcdb"), QStringLiteral("库存调拨"));
    s.warehouseCaption = QStringLiteral("调出仓库：");
    s.dateCaption = QStringLiteral("调拨日期：");
    // Joins the visible goods columns, the quantity and the hidden fields. The hidden ones still
    // matter: openLineDialog reads g_sn from the current line.
    s.lineColumns = LineColumns::goods({220, 60, 140, 80})
                    + QList<GridColumn>{{"db_sl", QStringLiteral("数量"), 90}}
                    + LineColumns::hidden({QStringLiteral("id"), QStringLiteral("gl_djh"), QStringLiteral("g_sn"),
                                           QStringLiteral("a_name"), QStringLiteral("g_jm"), QStringLiteral("g_sj"),
                                           QStringLiteral("zje")});
    s.lineFooter = LineColumns::footer(QStringLiteral("db_sl"));
    s.noLinesMessage = QStringLiteral("没有调拨商品，不能保存！");
    s.confirmMessage = QStringLiteral("单据保存后不能再修改，是否确认保存！");
    s.warehouseRefusal = QStringLiteral("请选择调出仓库！");
    s.inOutCaption = QStringLiteral("导入");
    s.imports = {QStringLiteral("从Excel导入库存调拨单(&E)")};
    s.inOutShown = true;
    return s;
}

}

// ================================================================ window

TF_Kcdb::TF_Kcdb(QWidget *parent, bool queryPage)
    : DocumentForm(transferSetup(), parent)
    , m_openQuery(queryPage)
{
    // The base form already has comCk, used as the source; the destination is the header field a
    // transfer adds.
    comCk2 = new QComboBox(this);
    comCk2->setObjectName(QStringLiteral("comCk2"));
    addHeaderField(QStringLiteral("调入仓库："), comCk2);
    tnote->setMaxLength(32);
    btnDjbz->hide();
    connect(btnUser, &QPushButton::clicked, this, &TF_Kcdb::pickHandler);

    // Has to exist before buildQueryPage(), which hooks up its grids and signals.
    query = new KcdbQueryPanel;
    buildQueryPage();
}

void TF_Kcdb::buildQueryPage()
{
    auto *btnChaKan = GoodsGrids::button(this, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"));
    auto *btnDele = GoodsGrids::button(this, QStringLiteral("btn_Dele"), QStringLiteral("高级查询"));
    auto *btnExport = GoodsGrids::button(this, QStringLiteral("btn_Export"), QStringLiteral("导出"));
    auto *btnExit = GoodsGrids::button(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"));
    cxPage = StockDocUi::addQueryPage(this, QStringLiteral("库存调拨单"), QStringLiteral("库存调拨查询"), query,
                                      {btnChaKan, btnDele, btnExport, btnExit}, [this] { query->enter(); });
    // The document, summary and detail grids get the same print entry, leading to the panel's
    // printList().
    for (QilanGrid *g : {query->docGrid, query->summaryGrid, query->detailGrid})
        g->addMenuAction(QStringLiteral("打印(&Z)"), [this] { query->printList(); });
    connect(btnChaKan, &QPushButton::clicked, this, &TF_Kcdb::previewSaved);
    connect(btnDele, &QPushButton::clicked, this, &TF_Kcdb::advancedQuery);
    // With the panel as context object, Qt drops the connection when the panel is destroyed, so
    // the lambda cannot run on a dead pointer.
    connect(btnExport, &QPushButton::clicked, query, [this] { query->exportList(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(query, &DocumentQueryPanel::previewRequested, this, &TF_Kcdb::previewSaved);
    // The goods summary previews the document of the goods' current row too.
    connect(query->summaryGrid, &QilanGrid::rowDoubleClicked, this, &TF_Kcdb::previewSaved);
}

void TF_Kcdb::open(QWidget *parent, bool queryPage)
{
    Windows::Opening<TF_Kcdb> w(parent, queryPage);
    w.run();
}

void TF_Kcdb::FormActivate()
{
    DocumentForm::FormActivate();
    // Clears conditions left from an earlier advanced query before either page is shown.
    query->setFilter({});
    // The request for the query page is used once: it is read, then reset, so a later activation
    // passes false to showPage.
    const bool toQuery = m_openQuery;
    m_openQuery = false;
    StockDocUi::showPage(cxPage, toQuery, [this] { query->enter(); });
}

// Refills the destination box and presets it. With warehouses A and B the second one, B, is
// chosen; with a single one the index is -1, the box stays empty, and refusal() asks for a
// destination.
void TF_Kcdb::documentStarted()
{
    QString error;
    if (!fillCombo(comCk2, Documents::Choices::warehouses(), &error))
        Msg::warn(this, error);
    // With a single warehouse there is nothing to preselect as destination.
    comCk2->setCurrentIndex(comCk2->count() > 1 ? 1 : -1);
}

// Uses the same query as transferReport(), so the lines on the page and on the printed document
// come from one source.
void TF_Kcdb::openLines(QueryModel &into) const
{
    TQ::openPrintLines(into, number());
}

// The base runs first, so the state of the source box set here is the last word. Once no lines are
// left, the source can be chosen again.
void TF_Kcdb::showLineButtons(bool haveLines)
{
    DocumentForm::showLineButtons(haveLines);
    // The source is fixed while lines stand: they were picked from its stock.
    comCk->setEnabled(!haveLines);
}

void TF_Kcdb::pickHandler()
{
    TF_User2::pickInto(this, QStringLiteral("kcdb"), comUser, [this] { fillHandlers(true); });
}

// ------------------------------------------------------------ goods

void TF_Kcdb::openPicker()
{
    // The picker receives the source warehouse, as the goods are picked from its stock, along with
    // the document number and the operator.
    TF_Kcdb_Add::open(this, {number(), comboKey(comCk), QString(), session().operatorName});
}

// Goods and quantity come from the grid's current row, so lineId must belong to that row. The
// callback keeps its own copy of lineId and answers with an error text, where empty means the
// change was taken. It checks the quantity before touching the draft. The first value handed back
// by the dialog is ignored and changeLine gets a default Money in that place, so just the quantity
// is passed on.
void TF_Kcdb::openLineDialog(qint64 lineId)
{
    const QString goods = lineGrid->value(QStringLiteral("g_sn")).toString();
    TF_Kcdb_Modi::open(this, TransferLines::request(goods, comboKey(comCk), Money::fromVariant(lineGrid->value(QStringLiteral("db_sl")))),
                       [this, lineId](const Money &, const Money &quantity) {
                           if (const QString refused = TransferLines::quantityRefusal(quantity); !refused.isEmpty())
                               return refused;
                           return draft().changeLine(lineId, Money(), quantity).error;
                       });
}

// ------------------------------------------------------------ save

Inventory::Transfer TF_Kcdb::transfer() const
{
    // Collects the header from the widgets and the lines from the draft at the moment of the call.
    // refusal() and post() both use it, so the check and the posting work on the same set of
    // fields.
    Inventory::Transfer t;
    t.number = number();
    t.fromWarehouseSn = comboKey(comCk);
    t.toWarehouseSn = comboKey(comCk2);
    t.handlerSn = comboKey(comUser);
    t.date = dateCg->date();
    t.note = tnote->text();
    t.lines = draft().lines();
    t.operatorName = session().operatorName;
    return t;
}

QString TF_Kcdb::refusal() const
{
    // A missing destination is reported first, whether the box shows no text or its entry has no
    // key; the remaining rules are left to Inventory::transferRefusal.
    if (comCk2->currentText().isEmpty() || comboKey(comCk2).isEmpty())
        return QStringLiteral("请选择调入仓库！");
    return Inventory::transferRefusal(transfer());
}

// Goods held before the books agree may be moved: a transfer that takes the
// source below zero is asked about, never refused.
bool TF_Kcdb::settle(const Money &, const Money &)
{
    // The shortfall check is given just the source and the lines; the two amounts passed in play
    // no part. An empty question means nothing falls short. Otherwise the operator's answer is the
    // result: moving 8 pieces where 5 are on the books is such a case, leaving the source at -3.
    Inventory::Transfer t;
    t.fromWarehouseSn = comboKey(comCk);
    t.lines = draft().lines();
    const QString question = Inventory::transferShortfall(t, programPostingContext());
    return question.isEmpty() || Msg::ask(this, question);
}

PostingOutcome TF_Kcdb::post()
{
    return Inventory::postTransfer(transfer(), programPostingContext());
}

// ------------------------------------------------------------ printing

Report TF_Kcdb::transferReport(const QString &number, const QString &date, const QString &handler,
                               const QString &fromName, const QString &toName)
{
    // Serves the document being entered and saved ones alike: the caller passes the header as
    // text, and the lines are read by document number. That read can throw DbError.
    Report report(QStringLiteral("kcdbd"));
    QueryModel lines;
    TQ::openPrintLines(lines, number);
    report.setDataset(ReportDataset::fromModel(lines));
    report.setVariable(QStringLiteral("gl_djh"), number);
    report.setVariable(QStringLiteral("jhDate"), date);
    report.setVariable(QStringLiteral("uName"), handler.trimmed());
    report.setVariable(QStringLiteral("ckOut"), fromName.trimmed());
    report.setVariable(QStringLiteral("ckIn"), toName.trimmed());
    report.setVariable(QStringLiteral("comName"), currentSettings().company.name);
    return report;
}

bool TF_Kcdb::sameWarehouses()
{
    // Compares keys, not captions. Two empty boxes do not count as equal, so a form without
    // warehouses brings no message here. The operator has already been told when this returns
    // true, so callers just stop.
    if (!comboKey(comCk).isEmpty() && comboKey(comCk) == comboKey(comCk2)) {
        Msg::info(this, QStringLiteral("调出仓库与调入仓库不能相同！"));
        return true;
    }
    return false;
}

Report TF_Kcdb::documentReport() const
{
    // Takes names and date from the entry page as displayed, unlike previewSaved(), which takes
    // them from the query row.
    return transferReport(number(), dateCg->date().toString(DisplayFormat::DayFormat), comUser->currentText(),
                          comCk->currentText(), comCk2->currentText());
}

// Printing and preview both stop when source and destination are the same, since such a sheet
// would show no movement.
void TF_Kcdb::printDocument(int copies)
{
    if (!sameWarehouses())
        DocumentForm::printDocument(copies);
}

void TF_Kcdb::previewDocument()
{
    if (!sameWarehouses())
        DocumentForm::previewDocument();
}

void TF_Kcdb::previewSaved()
{
    const KcdbQueryPanel::Current c = query->current();
    // current() returns empty fields when the grid has no rows, so this test also covers an empty
    // list.
    if (c.number.isEmpty())
        return;
    try {
        // The lines are read while the report is built; a DbError is caught here because an
        // exception must not leave a Qt slot.
        printService().preview(transferReport(c.number, c.date, c.handler, c.fromName, c.toName), this);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Kcdb::advancedQuery()
{
    const auto filter = TF_Kcdb_Cx::open(this);
    // No value means the dialog was cancelled, and the previous conditions and rows stay as they
    // are.
    if (!filter)
        return;
    // The conditions must be in place before the query runs, because the panel reads m_filter
    // while opening a view.
    query->setFilter(*filter);
    query->runQuery();
}

// The index is ignored, as transferSetup() offers a single import. The dialog works on this
// document number, and the lines are read again afterwards whatever its result.
void TF_Kcdb::importLines(int)
{
    TF_Kcdb_Import::open(this, number(), session().operatorName);
    reloadLines();
}

void TF_Kcdb::keyPressEvent(QKeyEvent *event)
{
    // F2 on the query page runs the query ("查询(F2)").
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier && cxPage->currentIndex() == 1) {
        // Going through the button keeps the key and the mouse on one path, and a disabled button
        // ignores click(). Page index 1 is the query page; elsewhere F2 goes on to the base form.
        query->btnSearch2->click();
        return;
    }
    DocumentForm::keyPressEvent(event);
}

// ================================================================ query page

namespace {

// Describes the panel in two parts: grids holds the columns and footers shown on screen, lists the
// titles and columns of the list output. They are kept separately, so a new column usually has to
// be added to both.
DocumentQueryPanel::Setup kcdbPanelSetup()
{
    DocumentQueryPanel::Setup s;
    s.dateCaption = QStringLiteral("查询日期：");
    s.docLabelName = QStringLiteral("ghsname");
    s.goodsLabelName = QStringLiteral("gname");
    s.runOnEnter = false;
    // The double click on the summary grid is connected directly in TF_Kcdb::buildQueryPage().
    s.previewSummary = false;
    const QList<GridColumn> goods = StockDocUi::goodsColumns();
    s.grids.documents = {{{"gl_djh", QStringLiteral("单据号"), 130}, {"dcck", QStringLiteral("调出仓库"), 100},
                          {"drck", QStringLiteral("调入仓库"), 100}, {"db_dbrq", QStringLiteral("调拨日期"), 90},
                          {"u_name", QStringLiteral("经办人"), 80}, {"a_name", QStringLiteral("操作员"), 80},
                          {"db_note", QStringLiteral("备注"), 160}},
                         {{"gl_djh", GridFooter::Count, QStringLiteral("单据合计：")}}};
    s.grids.lines = {QList<GridColumn>{{"g_sn", QStringLiteral("商品编号"), 90}, {"g_name", QStringLiteral("商品名称"), 160},
                                       {"db_sl", QStringLiteral("数量"), 70}}
                         + goods,
                     {{"g_sn", GridFooter::Count, QStringLiteral("商品合计：")}, {"db_sl", GridFooter::Sum}}};
    // The quantity is called sl in the summary, not db_sl as in the other views. Column, footer
    // and the summary list below have to use that name.
    s.grids.summary = {QList<GridColumn>{{"g_sn", QStringLiteral("商品编号"), 90}, {"g_name", QStringLiteral("商品名称"), 160},
                                         {"sl", QStringLiteral("调拨数量"), 80}}
                           + goods + QList<GridColumn>{{"g_bz", QStringLiteral("备注"), 120}},
                       {{"g_sn", GridFooter::Count, QStringLiteral("合计：")}, {"sl", GridFooter::Sum}}};
    // Column groups for the two movement views. Both use people; place fits only the moves of one
    // goods, because the detail view puts the date first and the goods ahead of the warehouses.
    const QList<GridColumn> place{{"dcck", QStringLiteral("调出仓库"), 90}, {"drck", QStringLiteral("调入仓库"), 90},
                                  {"db_dbrq", QStringLiteral("调拨日期"), 90}};
    const QList<GridColumn> people{{"u_name", QStringLiteral("经办人"), 70}, {"a_name", QStringLiteral("操作员"), 70},
                                   {"db_note", QStringLiteral("备注"), 140}};
    s.grids.goodsMoves = {QList<GridColumn>{{"gl_djh", QStringLiteral("调拨单号"), 130}, {"g_sn", QStringLiteral("商品编号"), 90},
                                            {"db_sl", QStringLiteral("调拨数量"), 80}}
                              + place + people,
                          {{"gl_djh", GridFooter::Count, QStringLiteral("单据合计：")}, {"db_sl", GridFooter::Sum}}};
    s.grids.detail = {QList<GridColumn>{{"db_dbrq", QStringLiteral("调拨日期"), 90}, {"gl_djh", QStringLiteral("调拨单号"), 130},
                                        {"g_sn", QStringLiteral("商品编号"), 90}, {"g_name", QStringLiteral("商品名称"), 150},
                                        {"dcck", QStringLiteral("调出仓库"), 90}, {"drck", QStringLiteral("调入仓库"), 90},
                                        {"db_sl", QStringLiteral("调拨数量"), 80}}
                          + people,
                      {{"db_dbrq", GridFooter::Count, QStringLiteral("合计：")}, {"db_sl", GridFooter::Sum}}};
    s.lists.documents = {QStringLiteral("库存调拨货品单据表"),
                         {{"gl_djh", QStringLiteral("单据号")}, {"db_dbrq", QStringLiteral("日期")},
                          {"dcck", QStringLiteral("调出仓库")}, {"drck", QStringLiteral("调入仓库")},
                          {"u_name", QStringLiteral("经办人")}, {"a_name", QStringLiteral("操作员")},
                          {"db_note", QStringLiteral("备注")}},
                         {}};
    s.lists.summary = {QStringLiteral("库存调拨货品汇总表"),
                       {{"g_sn", QStringLiteral("商品编号")}, {"g_name", QStringLiteral("商品名称")},
                        {"dw_name", QStringLiteral("单位")}, {"sl", QStringLiteral("调拨数量")},
                        {"gg_name", QStringLiteral("规格型号")}, {"color_name", QStringLiteral("颜色")},
                        {"g_bz", QStringLiteral("备注")}},
                       {"sl"}};
    s.lists.detail = {QStringLiteral("库存调拨货品明细表"),
                      {{"gl_djh", QStringLiteral("调拨单号")}, {"db_dbrq", QStringLiteral("调拨日期")},
                       {"g_name", QStringLiteral("货品名称")}, {"db_sl", QStringLiteral("调拨数量")},
                       {"dcck", QStringLiteral("调出仓库")}, {"drck", QStringLiteral("调入仓库")},
                       {"u_name", QStringLiteral("经办人")}, {"db_note", QStringLiteral("备注")}},
                      {"db_sl"}};
    return s;
}

}

// The filter is cleared on pressed, which Qt emits before the radio button becomes checked, so a
// view switched to by hand opens without the old conditions. Checking a button from code does not
// emit pressed and leaves the filter alone.
KcdbQueryPanel::KcdbQueryPanel(QWidget *parent)
    : DocumentQueryPanel(kcdbPanelSetup(), parent)
{
    // No keyword here: the advanced query narrows the lists.
    StockDocUi::nameQueryPanel(this);
    // A click on any view drops the advanced query's conditions.
    for (QRadioButton *r : {rbDjb, rbHzb, rbMxb})
        connect(r, &QRadioButton::pressed, this, [this] { m_filter = {}; });
}

// Filter and period are reset before setView(), since openView() reads both.
void KcdbQueryPanel::enter()
{
    m_filter = {};
    StockDocUi::thisMonth(this);
    setView(Documents);
}

// Each view gets the same period and filter. A view that is neither Documents nor Summary is
// opened as the detail list.
void KcdbQueryPanel::openView(View v, QueryModel &into)
{
    if (v == Documents)
        TQ::openDocuments(into, tdate1->date(), tdate2->date(), m_filter);
    else if (v == Summary)
        TQ::openSummary(into, tdate1->date(), tdate2->date(), m_filter);
    else
        TQ::openDetail(into, tdate1->date(), tdate2->date(), m_filter);
}

void KcdbQueryPanel::openLines(QueryModel &into, const QString &number)
{
    TQ::openLines(into, number);
}

// Passes the period and filter of the summary too, so the moves listed for a goods are limited in
// the same way as its total.
void KcdbQueryPanel::openGoodsMoves(QueryModel &into, const QString &goodsSn)
{
    TQ::openGoodsLines(into, goodsSn, tdate1->date(), tdate2->date(), m_filter);
}

KcdbQueryPanel::Current KcdbQueryPanel::current() const
{
    const QilanGrid *g = shownGrid();
    // Returns a record of empty fields for an empty grid; callers recognise it by the empty
    // number.
    if (g->rowCount() == 0)
        return {};
    auto text = [g](const char *field) { return g->value(QString::fromLatin1(field)).toString(); };
    // Filled by position: number, date, handler, source name, destination name. A change to the
    // order of the members has to be repeated here.
    return {text("gl_djh"), text("db_dbrq"), text("u_name"), text("dcck"), text("drck")};
}

// ================================================================ advanced query

TF_Kcdb_Cx::TF_Kcdb_Cx(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Kcdb_Cx"));
    setWindowTitle(QStringLiteral("库存调拨高级查询"));
    comCk = StockDocUi::filterBox(this, QStringLiteral("comCk"));
    comCk2 = StockDocUi::filterBox(this, QStringLiteral("comCk2"));
    comUser = StockDocUi::filterBox(this, QStringLiteral("comUser"));
    // Each row pairs a caption with its box. The boxes get their entries later, in FormActivate().
    StockDocUi::filterDialog(this, {{new QLabel(QStringLiteral("调出仓库："), this), comCk},
                                    {new QLabel(QStringLiteral("调入仓库："), this), comCk2},
                                    {new QLabel(QStringLiteral("经 办 人："), this), comUser}});
}

std::optional<KcdbQueryPanel::Filter> TF_Kcdb_Cx::open(QWidget *parent)
{
    Windows::Opening<TF_Kcdb_Cx> w(parent);
    if (!w.run())
        return std::nullopt;
    // The choice is read while w still holds the window; once this function returns, only the
    // copied filter remains.
    return w->filter();
}

void TF_Kcdb_Cx::FormActivate()
{
    // The two warehouse boxes are passed as a group and the handler box separately, as they offer
    // different kinds of entries.
    StockDocUi::fillFilter(this, {comCk, comCk2}, comUser);
}

KcdbQueryPanel::Filter TF_Kcdb_Cx::filter() const
{
    // Filled by position with keys, not displayed names: source, destination, handler. Swapping
    // the first two would reverse the direction of the search without any error.
    return {StockDocUi::chosenKey(comCk), StockDocUi::chosenKey(comCk2), StockDocUi::chosenKey(comUser)};
}
