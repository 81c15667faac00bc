/*
 * Configures the general document query panel for purchase receipts and purchase returns, and
 * supplies the filter dialog, supplier picker and report builders that go with it. Kind decides
 * field names, captions and printed lists in querySetup(), then is kept in m_kind to route each
 * query to PurchaseQuery. The search terms live partly in the panel's boxes and partly in
 * m_warehouse and m_operator; filter() joins them for the view and movement queries. Field names
 * in grids, footers and printed lists must agree with what those queries return.
 */
#include "purchasing/ui/purchasequerypanel.h"

#include "ui/datemenuui.h"
#include "purchasing/ui/purchaseui.h"

#include "core/lookup.h"
#include "purchasing/purchaselookups.h"
#include "core/params.h"
#include "core/querymodel.h"
#include "documents/choices.h"
#include "ui/combofill.h"
#include "masterdata/ui/ghsgl.h"
#include "masterdata/ui/partnerui.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"
#include "ui/windowentry.h"

#include <QButtonGroup>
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
#include <QSplitter>
#include <QVBoxLayout>

using PurchaseQuery::Kind;
using PartnerUi::button;

namespace {

const QString &kMoney = PurchaseUi::MoneyPattern;

// Columns for the movements of one goods item, reused for the detail view. Receipts carry quantity
// and amount as gl_sl and gl_zje, returns as sl and zje; querySetup() and queryLists() make the
// same choice, so a renamed field has to change in all three.
QList<GridColumn> movementColumns(Kind kind)
{
    const bool r = kind == Kind::Returns;
    return {{"ghs_name", QStringLiteral("供货商名称"), 140},
            {"gl_kdrq", QStringLiteral("开单日期"), 90},
            {"gl_djh", QStringLiteral("单据号"), 120},
            {"g_sn", QStringLiteral("商品编号"), 90},
            {"g_name", QStringLiteral("商品名称"), 140},
            {"gl_dj", QStringLiteral("单价"), 80, kMoney},
            {r ? QStringLiteral("sl") : QStringLiteral("gl_sl"), QStringLiteral("数量"), 70},
            {r ? QStringLiteral("zje") : QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90, kMoney},
            {"dw_name", QStringLiteral("单位"), 50},
            {"gg_name", QStringLiteral("规格型号"), 90},
            {"color_name", QStringLiteral("颜色"), 60},
            {"ck_name", QStringLiteral("仓库名称"), 90},
            {"u_name", QStringLiteral("经办人"), 70},
            {"ghs_sn", {}, 0, {}, true}};
}

// Puts a count under the first field and a sum under each listed one. For "g_sn" with {"sl",
// "zje"} the result has three entries: the count with its text, then two sums.
QList<GridFooter> sumsFooter(const QString &countField, const QString &countText, const QStringList &sums)
{
    QList<GridFooter> f{{countField, GridFooter::Count, countText}};
    for (const QString &s : sums)
        f.append({s, GridFooter::Sum});
    return f;
}

// The receipt's documents and lines.
void receiptGrids(DocumentQueryPanel::Grids &g)
{
    // Everything but the remark in view at the size the window opens.
    g.documents.columns = {{"j_sn", QStringLiteral("单据号"), 115}, {"j_jhrq", QStringLiteral("开单日期"), 80},
                           {"ghs_name", QStringLiteral("供货商名称"), 110}, {"ck_name", QStringLiteral("仓库名称"), 70},
                           {"j_yfje", QStringLiteral("应付金额"), 85, kMoney}, {"j_sfje", QStringLiteral("实付金额"), 85, kMoney},
                           {"wfje", QStringLiteral("欠款金额"), 85, kMoney}, {"j_yhje", QStringLiteral("优惠金额"), 75, kMoney},
                           {"gtype", QStringLiteral("单据类型"), 70}, {"j_sn2", QStringLiteral("原始单号"), 80},
                           {"u_name", QStringLiteral("经办人"), 60}, {"a_name", QStringLiteral("操作员"), 60},
                           {"j_note", QStringLiteral("备注"), 160}, {"j_th", {}, 0, {}, true}, {"ghs_sn", {}, 0, {}, true}};
    // The j_th and ghs_sn columns above have no caption and no width because code reads them, not
    // the user: j_th decides the red document type, ghs_sn answers currentSupplierSn(). Removing
    // them as unused would break both.
    g.documents.footer = sumsFooter(QStringLiteral("j_sn"), QStringLiteral("单据合计："),
                                    {QStringLiteral("j_yfje"), QStringLiteral("j_sfje"), QStringLiteral("wfje"), QStringLiteral("j_yhje")});
    g.lines.columns = {{"g_sn", QStringLiteral("商品编号"), 90}, {"g_name", QStringLiteral("商品名称"), 140},
                       {"dw_name", QStringLiteral("单位"), 50}, {"jh_dj", QStringLiteral("单价"), 80, kMoney},
                       {"jh_sl", QStringLiteral("数量"), 70}, {"jh_zje", QStringLiteral("总金额"), 90, kMoney},
                       {"gg_name", QStringLiteral("规格型号"), 90}, {"color_name", QStringLiteral("颜色"), 60},
                       {"id", {}, 0, {}, true}};
    g.lines.footer = sumsFooter(QStringLiteral("g_sn"), QStringLiteral("品种合计："), {QStringLiteral("jh_sl"), QStringLiteral("jh_zje")});
}

// The return's documents and lines.
void returnGrids(DocumentQueryPanel::Grids &g)
{
    // Returns have no j_th column, as the red marking is set up for receipts only. ghs_sn is still
    // carried without a caption for currentSupplierSn().
    g.documents.columns = {{"gl_djh", QStringLiteral("单据号"), 120}, {"th_thrq", QStringLiteral("开单日期"), 90},
                           {"ghs_name", QStringLiteral("供货商名称"), 140}, {"ck_name", QStringLiteral("仓库名称"), 90},
                           {"yfje", QStringLiteral("应付金额"), 90, kMoney}, {"sfje", QStringLiteral("实付金额"), 90, kMoney},
                           {"wfje", QStringLiteral("欠款金额"), 90, kMoney}, {"yhje", QStringLiteral("优惠金额"), 90, kMoney},
                           {"gtype", QStringLiteral("单据类型"), 80}, {"u_name", QStringLiteral("经办人"), 70},
                           {"a_name", QStringLiteral("操作员"), 70}, {"th_note", QStringLiteral("备注"), 160},
                           {"ghs_sn", {}, 0, {}, true}};
    g.documents.footer = sumsFooter(QStringLiteral("gl_djh"), QStringLiteral("单据合计："),
                                    {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("wfje")});
    // Unlike receipt lines, each return line also shows its document number.
    g.lines.columns = {{"gl_djh", QStringLiteral("单据号"), 120}, {"g_sn", QStringLiteral("商品编号"), 90},
                       {"g_name", QStringLiteral("商品名称"), 140}, {"dw_name", QStringLiteral("单位"), 50},
                       {"th_dj", QStringLiteral("单价"), 80, kMoney}, {"th_sl", QStringLiteral("数量"), 70},
                       {"th_zje", QStringLiteral("总金额"), 90, kMoney}, {"gg_name", QStringLiteral("规格型号"), 90},
                       {"color_name", QStringLiteral("颜色"), 60}};
    g.lines.footer = sumsFooter(QStringLiteral("g_sn"), QStringLiteral("品种合计："), {QStringLiteral("th_sl"), QStringLiteral("th_zje")});
}

// Describes the three printed lists: title, columns in print order, then the fields to total. The
// document list adds a captioned total for each of its two amounts.
DocumentQueryPanel::Lists queryLists(Kind kind)
{
    const bool receipts = kind == Kind::Receipts;
    // These four names are used both as columns and as totals below, so choosing them once keeps a
    // column and its total on the same field.
    const QString qty = receipts ? QStringLiteral("gl_sl") : QStringLiteral("sl");
    const QString amount = receipts ? QStringLiteral("gl_zje") : QStringLiteral("zje");
    const QString yf = receipts ? QStringLiteral("j_yfje") : QStringLiteral("yfje");
    const QString sf = receipts ? QStringLiteral("j_sfje") : QStringLiteral("sfje");
    DocumentQueryPanel::Lists l;
    l.documents = {receipts ? QStringLiteral("采购进货单据表") : QStringLiteral("采购退货单据表"),
                   {{receipts ? QStringLiteral("j_jhrq") : QStringLiteral("th_thrq"), QStringLiteral("日期")},
                    {"ghs_name", QStringLiteral("供货商名称")},
                    {receipts ? QStringLiteral("j_sn") : QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                    {"gtype", QStringLiteral("内容摘要")},
                    {yf, QStringLiteral("应付金额")},
                    {sf, QStringLiteral("实付金额")},
                    {"u_name", QStringLiteral("经办人")},
                    {"a_name", QStringLiteral("操作员")},
                    {receipts ? QStringLiteral("j_note") : QStringLiteral("th_note"), QStringLiteral("备注")}},
                   {yf, sf},
                   {{QStringLiteral("应付金额合计："), yf}, {QStringLiteral("实付金额合计："), sf}}};
    // Only the title depends on the kind here: the summary uses sl and zje for receipts and
    // returns alike.
    l.summary = {receipts ? QStringLiteral("商品采购进货汇总表") : QStringLiteral("商品采购退货汇总表"),
                 {{"g_sn", QStringLiteral("商品编号")}, {"g_name", QStringLiteral("商品名称")},
                  {"dw_name", QStringLiteral("单位")}, {"sl", QStringLiteral("数量")},
                  {"zje", QStringLiteral("总金额")}, {"g_kc", QStringLiteral("库存数量")},
                  {"gg_name", QStringLiteral("规格型号")}, {"color_name", QStringLiteral("颜色")}},
                 {"sl", "zje"}};
    l.detail = {receipts ? QStringLiteral("商品采购进货明细表") : QStringLiteral("商品采购退货明细表"),
                {{"gl_kdrq", QStringLiteral("开单日期")}, {"gl_djh", QStringLiteral("进货单号")},
                 {"g_name", QStringLiteral("商品名称")}, {"gl_dj", QStringLiteral("单价")},
                 {qty, QStringLiteral("数量")}, {amount, QStringLiteral("总金额")},
                 {"dw_name", QStringLiteral("单位")}, {"gg_name", QStringLiteral("规格型号")},
                 {"color_name", QStringLiteral("颜色")}},
                {qty, amount}};
    // Receipts print twelve columns, the nine shared ones and these three at the end; returns stop
    // at nine.
    if (receipts)
        l.detail.columns << qMakePair(QStringLiteral("ck_name"), QStringLiteral("仓库"))
                         << qMakePair(QStringLiteral("u_name"), QStringLiteral("经办人"))
                         << qMakePair(QStringLiteral("ghs_name"), QStringLiteral("供货商"));
    return l;
}

// Gathers all that the base panel needs to know about the kind. It has to be complete before the
// base constructor runs, which is why it is a free function and uses no panel member.
DocumentQueryPanel::Setup querySetup(Kind kind)
{
    const bool receipts = kind == Kind::Receipts;
    DocumentQueryPanel::Setup s;
    s.keyCaption = receipts ? QStringLiteral("按供货商/单据号查询：") : QStringLiteral("供货商/单据号：");
    s.dateCaption = receipts ? QStringLiteral("查询日期：") : QStringLiteral("开单日期：");
    s.linesCaption = receipts ? QString() : QStringLiteral("单据的详细信息：");
    s.movesCaption = receipts ? QString() : QStringLiteral("商品退货明细：");
    // The object name "gname" belongs to the goods label for receipts but to the document label
    // for returns. Code that looks a label up by this name must know the kind.
    s.docLabelName = receipts ? QStringLiteral("ghsname") : QStringLiteral("gname");
    s.goodsLabelName = receipts ? QStringLiteral("gname") : QStringLiteral("gname2");
    // The receipt query runs on Enter; the return query tab does not.
    s.runOnEnter = receipts;
    // Set for returns only, the opposite of runOnEnter.
    s.previewSummary = !receipts;
    s.numberField = receipts ? QStringLiteral("j_sn") : QStringLiteral("gl_djh");
    s.partyField = QStringLiteral("ghs_name");
    // Fills the documents and lines grids; the summary, movement and detail grids are set below
    // for both kinds.
    if (receipts)
        receiptGrids(s.grids);
    else
        returnGrids(s.grids);
    // Wide enough for the footers of a shop's whole list: hundreds of
    // thousands of goods, totals in the tens of millions.
    s.grids.summary.columns = {{"g_sn", QStringLiteral("商品编号"), 130}, {"g_name", QStringLiteral("商品名称"), 140},
                               {"dw_name", QStringLiteral("单位"), 50}, {"sl", QStringLiteral("数量"), 80},
                               {"zje", QStringLiteral("总金额"), 130, kMoney}, {"g_kc", QStringLiteral("库存数量"), 70},
                               {"gg_name", QStringLiteral("规格型号"), 90}, {"color_name", QStringLiteral("颜色"), 60},
                               {"g_bz", QStringLiteral("备注"), 120}};
    s.grids.summary.footer = sumsFooter(QStringLiteral("g_sn"), QStringLiteral("品种合计："), {QStringLiteral("sl"), QStringLiteral("zje")});
    s.grids.goodsMoves.columns = movementColumns(kind);
    // Counts on ghs_name, the first movement column, and sums the same quantity and amount fields
    // that movementColumns() picked for this kind.
    s.grids.goodsMoves.footer = sumsFooter(QStringLiteral("ghs_name"), QStringLiteral("记录数："),
                                           {receipts ? QStringLiteral("gl_sl") : QStringLiteral("sl"),
                                            receipts ? QStringLiteral("gl_zje") : QStringLiteral("zje")});
    // A copy, so it must come after both columns and footer of goodsMoves are set. Later changes
    // to one grid do not reach the other.
    s.grids.detail = s.grids.goodsMoves;
    s.lists = queryLists(kind);
    return s;
}

} // namespace

// ------------------------------------------------------------------ panel

PurchaseQueryPanel::PurchaseQueryPanel(Kind kind, QWidget *parent)
    : DocumentQueryPanel(querySetup(kind), parent)
    , m_kind(kind)
{
    // The base class has already built the grids from the setup, so docGrid can be used here.
    // Returns need nothing more.
    if (kind != Kind::Receipts)
        return;
    docGrid->setToolTip(QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。"));
    // Colours only the gtype cell, and only where j_th is 1; an empty j_th reads as 0 and stays
    // uncoloured. The row number is the model's own, hence sourceValue().
    docGrid->setForeground([this](int sourceRow, const QString &field) {
        if (field == QLatin1String("gtype")
            && docGrid->model()->sourceValue(sourceRow, QStringLiteral("j_th")).toInt() == 1)
            return QColor(Qt::red);
        // An invalid QColor, meaning no special colour for this cell.
        return QColor();
    });
}

// Resets only the two conditions that have no box in the panel. Keyword and dates stay as the user
// sees them.
void PurchaseQueryPanel::clearFilters()
{
    m_warehouse.clear();
    m_operator.clear();
}

// Built by position: keyword, first date, last date, warehouse, operator. The dates share a type,
// as may the texts, so a swapped pair could compile unnoticed. Spaces around the keyword are
// dropped.
PurchaseQuery::Filter PurchaseQueryPanel::filter() const
{
    return {tchkKey->text().trimmed(), tdate1->date(), tdate2->date(), m_warehouse, m_operator};
}

void PurchaseQueryPanel::openView(View v, QueryModel &into)
{
    // Read afresh at each opening, so the view follows the boxes as they are now.
    const PurchaseQuery::Filter f = filter();
    if (v == Documents)
        PurchaseQuery::openDocuments(into, m_kind, f);
    else if (v == Summary)
        PurchaseQuery::openSummary(into, m_kind, f);
    else
        PurchaseQuery::openDetail(into, m_kind, f);
}

void PurchaseQueryPanel::openLines(QueryModel &into, const QString &number)
{
    PurchaseQuery::openLines(into, m_kind, number);
}

void PurchaseQueryPanel::openGoodsMoves(QueryModel &into, const QString &goodsSn)
{
    // Takes the panel's current filter too, so the movements are asked for under the same
    // conditions as the views. openLines() above needs only the document number.
    PurchaseQuery::openMovementsOfGoods(into, m_kind, goodsSn, filter());
}

QString PurchaseQueryPanel::currentSupplierSn() const
{
    // The field is named twice because the supplier key has the same name in the document and the
    // movement columns.
    return currentValue(QStringLiteral("ghs_sn"), QStringLiteral("ghs_sn"));
}

bool PurchaseQueryPanel::searchDialog()
{
    // Cancelling returns before anything is changed, so the earlier conditions remain in force.
    const auto chosen = DocumentFilterDialog::choose<TF_Cgth_Zdth_Search>(window());
    if (!chosen)
        return false;
    // All five conditions must be in place before runQuery(), because the query takes them from
    // filter(). Warehouse and operator go to members, as the panel has no box for them.
    tdate1->setDate(chosen->from);
    tdate2->setDate(chosen->to);
    tchkKey->setText(chosen->party);
    m_warehouse = chosen->warehouseKey;
    m_operator = chosen->operatorName;
    runQuery();
    return true;
}

// ------------------------------------------------------------ filter dialog

namespace {

// Names and captions for the general filter dialog, plus two functions it is handed: one for the
// default date range and one that opens the supplier picker.
DocumentFilterDialog::Setup searchSetup()
{
    DocumentFilterDialog::Setup s;
    s.dateCaption = QStringLiteral("查询日期：");
    s.partyName = QStringLiteral("tghs");
    s.partyCaption = QStringLiteral("供  货  商：");
    s.operatorName = QStringLiteral("comCzy");
    s.range = &PurchaseQuery::defaultRange;
    s.pickParty = &NamePicker::pick<TF_Cgth_Zdth_Search_GhsSele>;
    return s;
}

}

// Adds no behaviour of its own; the separate type lets searchDialog() open it through choose<>()
// and registerForms() list it.
TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(QWidget *parent)
    : DocumentFilterDialog(searchSetup(), parent)
{
}

// ---------------------------------------------------------- supplier picker

namespace PurchaseQueryUi {

// Shared by setupSupplierGrid() and the picker, so a column added here appears in both.
QList<GridColumn> supplierColumns()
{
    return {{"ghs_sn", QStringLiteral("编号"), 70}, {"ghs_name", QStringLiteral("供货商名称"), 160},
            {"ghs_lxr", QStringLiteral("联系人"), 70}, {"ghs_tele", QStringLiteral("联系电话"), 100},
            {"ghs_address", QStringLiteral("联系地址"), 160}};
}

void setupSupplierGrid(QilanGrid *g)
{
    // Columns come first, as the footer refers to ghs_name, which is one of them.
    g->setColumns(supplierColumns());
    g->setFooter({{QStringLiteral("ghs_name"), GridFooter::Count}});
}

bool modifySupplier(QWidget *parent, const QString &supplierSn)
{
    // Reduces the dialog's optional result to yes or no: true when it returned a value, whatever
    // that value is.
    return TF_Ghsgl_Modi::open(parent, supplierSn).has_value();
}

void setVariables(Report &report, const QMap<QString, QString> &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        report.setVariable(it.key(), it.value());
}

// Builds the print report of a stored document. The kind selects the template, the query for the
// lines and the document variables; the number must belong to a document of that kind, since
// nothing here checks it.
Report savedReport(PurchaseQuery::Kind kind, const QString &number)
{
    const bool receipt = kind == PurchaseQuery::Kind::Receipts;
    Report report(receipt ? QStringLiteral("cgjh") : QStringLiteral("cgth"));
    QueryModel lines;
    if (receipt)
        PurchaseLookups::openReceiptPrintLines(lines, number);
    else
        PurchaseLookups::openReturnPrintLines(lines, number);
    // The model has to be filled before it becomes the dataset, so this stays below both queries.
    report.setDataset(ReportDataset::fromModel(lines));
    setVariables(report, PurchaseQuery::documentVariables(kind, number));
    return report;
}

// Like savedReport(), but the caller chooses the template and the line query, and the variables
// are the company's rather than the document's. The query is a plain function pointer, so a lambda
// passed here can't capture anything.
Report companyReport(const QString &templateName, void (*openLines)(QueryModel &, const QString &),
                     const QString &number)
{
    Report report(templateName);
    QueryModel lines;
    openLines(lines, number);
    report.setDataset(ReportDataset::fromModel(lines));
    setVariables(report, companyReportVariables());
    return report;
}

}

namespace {

NamePicker::Setup supplierPicker()
{
    NamePicker::Setup s;
    s.title = QStringLiteral("选择供货商");
    s.keyCaption = QStringLiteral("查找供货商(F2)：");
    s.keyTip = QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询");
    s.columns = PurchaseQueryUi::supplierColumns();
    s.footer = {{"ghs_name", GridFooter::Count}};
    // The fields a typed key is matched against. ghs_jm is not among the columns shown, so the
    // party query has to return it even though no column displays it.
    s.keyFields = {"ghs_name", "ghs_jm", "ghs_sn", "ghs_tele", "ghs_address"};
    s.nameField = QStringLiteral("ghs_name");
    s.codeField = QStringLiteral("ghs_sn");
    s.okName = QStringLiteral("btnOK");
    s.modifyName = QStringLiteral("btnModi");
    s.exitName = QStringLiteral("btnExit");
    // Captures nothing and only fills the model it is given, so the same setup can read the
    // suppliers again at any time.
    s.read = [](QueryModel &into) { Documents::Choices::openParties(into, Documents::PartyKind::Supplier); };
    s.modify = &PurchaseQueryUi::modifySupplier;
    return s;
}

}

// The setup is built anew for each picker and passed to the base class, which does the work; the
// type itself is what the filter dialog's pickParty names.
TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(QWidget *parent)
    : NamePicker(supplierPicker(), parent)
{
}
