#include "purchasing/ui/purchasequerypanel.h"

#include "ui/datemenuui.h"
#include "purchasing/ui/purchaseui.h"

#include "core/lookup.h"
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
const QString &kDay = DisplayFormat::DayFormat;

QDateEdit *dateEdit(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(kDay);
    d->setCalendarPopup(true);
    return d;
}

QList<GridColumn> movementColumns(Kind kind)
{
    const bool r = kind == Kind::Returns;
    return {{QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 140},
            {QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 90},
            {QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120},
            {QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
            {QStringLiteral("g_name"), QStringLiteral("商品名称"), 140},
            {QStringLiteral("gl_dj"), QStringLiteral("单价"), 80, kMoney},
            {r ? QStringLiteral("sl") : QStringLiteral("gl_sl"), QStringLiteral("数量"), 70},
            {r ? QStringLiteral("zje") : QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90, kMoney},
            {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90},
            {QStringLiteral("color_name"), QStringLiteral("颜色"), 60},
            {QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90},
            {QStringLiteral("u_name"), QStringLiteral("经办人"), 70},
            {QStringLiteral("ghs_sn"), {}, 0, {}, true}};
}

QList<GridFooter> sumsFooter(const QString &countField, const QString &countText, const QStringList &sums)
{
    QList<GridFooter> f{{countField, GridFooter::Count, countText}};
    for (const QString &s : sums)
        f.append({s, GridFooter::Sum});
    return f;
}

} // namespace

// ------------------------------------------------------------------ panel

namespace {

DocumentQueryPanel::Setup querySetup(Kind kind)
{
    const bool receipts = kind == Kind::Receipts;
    DocumentQueryPanel::Setup s;
    s.keyCaption = receipts ? QStringLiteral("按供货商/单据号查询：") : QStringLiteral("供货商/单据号：");
    s.dateCaption = receipts ? QStringLiteral("查询日期：") : QStringLiteral("开单日期：");
    s.linesCaption = receipts ? QString() : QStringLiteral("单据的详细信息：");
    s.movesCaption = receipts ? QString() : QStringLiteral("商品退货明细：");
    s.docLabelName = receipts ? QStringLiteral("ghsname") : QStringLiteral("gname");
    s.goodsLabelName = receipts ? QStringLiteral("gname") : QStringLiteral("gname2");
    // The receipt query runs on Enter; the return query tab does not.
    s.runOnEnter = receipts;
    s.previewSummary = !receipts;
    return s;
}

}

PurchaseQueryPanel::PurchaseQueryPanel(Kind kind, QWidget *parent)
    : DocumentQueryPanel(querySetup(kind), parent)
    , m_kind(kind)
    , m_docs(new QueryModel(this))
    , m_lines(new QueryModel(this))
    , m_summary(new QueryModel(this))
    , m_goodsMoves(new QueryModel(this))
    , m_detail(new QueryModel(this))
{
    setupGrids();
}

void PurchaseQueryPanel::setupReceiptGrids()
{
    docGrid->setColumns({{QStringLiteral("j_sn"), QStringLiteral("单据号"), 120},
                         {QStringLiteral("j_jhrq"), QStringLiteral("开单日期"), 90},
                         {QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 140},
                         {QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90},
                         {QStringLiteral("j_yfje"), QStringLiteral("应付金额"), 90, kMoney},
                         {QStringLiteral("j_sfje"), QStringLiteral("实付金额"), 90, kMoney},
                         {QStringLiteral("wfje"), QStringLiteral("欠款金额"), 90, kMoney},
                         {QStringLiteral("j_yhje"), QStringLiteral("优惠金额"), 90, kMoney},
                         {QStringLiteral("gtype"), QStringLiteral("单据类型"), 80},
                         {QStringLiteral("j_sn2"), QStringLiteral("原始单号"), 100},
                         {QStringLiteral("u_name"), QStringLiteral("经办人"), 70},
                         {QStringLiteral("a_name"), QStringLiteral("操作员"), 70},
                         {QStringLiteral("j_note"), QStringLiteral("备注"), 160},
                         {QStringLiteral("j_th"), {}, 0, {}, true},
                         {QStringLiteral("ghs_sn"), {}, 0, {}, true}});
    docGrid->setFooter({{QStringLiteral("j_sn"), GridFooter::Count, QStringLiteral("单据合计：")},
                        {QStringLiteral("j_yfje"), GridFooter::Sum},
                        {QStringLiteral("j_sfje"), GridFooter::Sum},
                        {QStringLiteral("wfje"), GridFooter::Sum},
                        {QStringLiteral("j_yhje"), GridFooter::Sum}});
    docGrid->setToolTip(QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。"));
    docGrid->setForeground([this](int sourceRow, const QString &field) {
        if (field == QLatin1String("gtype")
            && docGrid->model()->sourceValue(sourceRow, QStringLiteral("j_th")).toInt() == 1)
            return QColor(Qt::red);
        return QColor();
    });
    lineGrid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                          {QStringLiteral("g_name"), QStringLiteral("商品名称"), 140},
                          {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                          {QStringLiteral("jh_dj"), QStringLiteral("单价"), 80, kMoney},
                          {QStringLiteral("jh_sl"), QStringLiteral("数量"), 70},
                          {QStringLiteral("jh_zje"), QStringLiteral("总金额"), 90, kMoney},
                          {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90},
                          {QStringLiteral("color_name"), QStringLiteral("颜色"), 60},
                          {QStringLiteral("id"), {}, 0, {}, true}});
    lineGrid->setFooter(sumsFooter(QStringLiteral("g_sn"), QStringLiteral("品种合计："),
                                   {QStringLiteral("jh_sl"), QStringLiteral("jh_zje")}));
}

void PurchaseQueryPanel::setupReturnGrids()
{
    docGrid->setColumns({{QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120},
                         {QStringLiteral("th_thrq"), QStringLiteral("开单日期"), 90},
                         {QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 140},
                         {QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90},
                         {QStringLiteral("yfje"), QStringLiteral("应付金额"), 90, kMoney},
                         {QStringLiteral("sfje"), QStringLiteral("实付金额"), 90, kMoney},
                         {QStringLiteral("wfje"), QStringLiteral("欠款金额"), 90, kMoney},
                         {QStringLiteral("yhje"), QStringLiteral("优惠金额"), 90, kMoney},
                         {QStringLiteral("gtype"), QStringLiteral("单据类型"), 80},
                         {QStringLiteral("u_name"), QStringLiteral("经办人"), 70},
                         {QStringLiteral("a_name"), QStringLiteral("操作员"), 70},
                         {QStringLiteral("th_note"), QStringLiteral("备注"), 160},
                         {QStringLiteral("ghs_sn"), {}, 0, {}, true}});
    docGrid->setFooter(sumsFooter(QStringLiteral("gl_djh"), QStringLiteral("单据合计："),
                                  {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("wfje")}));
    lineGrid->setColumns({{QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120},
                          {QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                          {QStringLiteral("g_name"), QStringLiteral("商品名称"), 140},
                          {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                          {QStringLiteral("th_dj"), QStringLiteral("单价"), 80, kMoney},
                          {QStringLiteral("th_sl"), QStringLiteral("数量"), 70},
                          {QStringLiteral("th_zje"), QStringLiteral("总金额"), 90, kMoney},
                          {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90},
                          {QStringLiteral("color_name"), QStringLiteral("颜色"), 60}});
    lineGrid->setFooter(sumsFooter(QStringLiteral("g_sn"), QStringLiteral("品种合计："),
                                   {QStringLiteral("th_sl"), QStringLiteral("th_zje")}));
}

void PurchaseQueryPanel::setupGrids()
{
    const bool receipts = m_kind == Kind::Receipts;
    if (receipts)
        setupReceiptGrids();
    else
        setupReturnGrids();
    // Wide enough for the footers of a shop's whole list: hundreds of
    // thousands of goods, totals in the tens of millions.
    summaryGrid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 130},
                             {QStringLiteral("g_name"), QStringLiteral("商品名称"), 140},
                             {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                             {QStringLiteral("sl"), QStringLiteral("数量"), 80},
                             {QStringLiteral("zje"), QStringLiteral("总金额"), 130, kMoney},
                             {QStringLiteral("g_kc"), QStringLiteral("库存数量"), 70},
                             {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90},
                             {QStringLiteral("color_name"), QStringLiteral("颜色"), 60},
                             {QStringLiteral("g_bz"), QStringLiteral("备注"), 120}});
    summaryGrid->setFooter(
        sumsFooter(QStringLiteral("g_sn"), QStringLiteral("品种合计："), {QStringLiteral("sl"), QStringLiteral("zje")}));
    const bool r = !receipts;
    for (QilanGrid *g : {goodsMoveGrid, detailGrid}) {
        g->setColumns(movementColumns(m_kind));
        g->setFooter(sumsFooter(QStringLiteral("ghs_name"), QStringLiteral("记录数："),
                                {r ? QStringLiteral("sl") : QStringLiteral("gl_sl"),
                                 r ? QStringLiteral("zje") : QStringLiteral("gl_zje")}));
    }
}

void PurchaseQueryPanel::clearFilters()
{
    m_warehouse.clear();
    m_operator.clear();
}

PurchaseQuery::Filter PurchaseQueryPanel::filter() const
{
    return {tchkKey->text().trimmed(), tdate1->date(), tdate2->date(), m_warehouse, m_operator};
}

void PurchaseQueryPanel::runQuery()
{
    const PurchaseQuery::Filter f = filter();
    guarded([&] {
        switch (view()) {
        case Documents:
            PurchaseQuery::openDocuments(*m_docs, m_kind, f);
            docGrid->setSourceModel(m_docs);
            lineGrid->setSourceModel(m_lines);
            break;
        case Summary:
            PurchaseQuery::openSummary(*m_summary, m_kind, f);
            summaryGrid->setSourceModel(m_summary);
            goodsMoveGrid->setSourceModel(m_goodsMoves);
            break;
        case Detail:
            PurchaseQuery::openDetail(*m_detail, m_kind, f);
            detailGrid->setSourceModel(m_detail);
            break;
        }
    });
    if (view() == Documents)
        refreshLines();
    else if (view() == Summary)
        refreshGoodsMoves();
}

void PurchaseQueryPanel::refreshLines()
{
    const bool receipts = m_kind == Kind::Receipts;
    const QString number = docGrid->value(receipts ? QStringLiteral("j_sn") : QStringLiteral("gl_djh")).toString();
    guarded([&] { PurchaseQuery::openLines(*m_lines, m_kind, number); });
    docLabel->setText(number.isEmpty() ? QString()
                                       : number + QStringLiteral("  ") + docGrid->value(QStringLiteral("ghs_name")).toString());
}

void PurchaseQueryPanel::refreshGoodsMoves()
{
    goodsLabel->setText(summaryGrid->value(QStringLiteral("g_name")).toString());
    const QString goods = summaryGrid->value(QStringLiteral("g_sn")).toString();
    guarded([&] { PurchaseQuery::openMovementsOfGoods(*m_goodsMoves, m_kind, goods, filter()); });
}

void PurchaseQueryPanel::closeQueries()
{
    for (QueryModel *m : {m_docs, m_lines, m_summary, m_goodsMoves, m_detail})
        m->close();
}

QString PurchaseQueryPanel::currentNumber() const
{
    switch (view()) {
    case Documents:
        return docGrid->value(m_kind == Kind::Receipts ? QStringLiteral("j_sn") : QStringLiteral("gl_djh")).toString();
    case Summary: return goodsMoveGrid->value(QStringLiteral("gl_djh")).toString();
    case Detail: return detailGrid->value(QStringLiteral("gl_djh")).toString();
    }
    return {};
}

QString PurchaseQueryPanel::currentSupplierSn() const
{
    switch (view()) {
    case Documents: return docGrid->value(QStringLiteral("ghs_sn")).toString();
    case Summary: return goodsMoveGrid->value(QStringLiteral("ghs_sn")).toString();
    case Detail: return detailGrid->value(QStringLiteral("ghs_sn")).toString();
    }
    return {};
}

bool PurchaseQueryPanel::searchDialog()
{
    const auto chosen = TF_Cgth_Zdth_Search::open(window());
    if (!chosen)
        return false;
    tdate1->setDate(chosen->from);
    tdate2->setDate(chosen->to);
    tchkKey->setText(chosen->supplier);
    m_warehouse = chosen->warehouseKey;
    m_operator = chosen->operatorName;
    runQuery();
    return true;
}

void PurchaseQueryPanel::printList()
{
    const bool receipts = m_kind == Kind::Receipts;
    const QString d1 = tdate1->date().toString(kDay), d2 = tdate2->date().toString(kDay);
    const QString period = QStringLiteral("查询日期：%1 至 %2    打印日期：%3")
                               .arg(d1, d2, Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    const QString qty = receipts ? QStringLiteral("gl_sl") : QStringLiteral("sl");
    const QString amount = receipts ? QStringLiteral("gl_zje") : QStringLiteral("zje");
    GridPrint p;
    switch (view()) {
    case Documents: {
        const QString yf = receipts ? QStringLiteral("j_yfje") : QStringLiteral("yfje");
        const QString sf = receipts ? QStringLiteral("j_sfje") : QStringLiteral("sfje");
        p = listOf(docGrid, receipts ? QStringLiteral("采购进货单据表") : QStringLiteral("采购退货单据表"), period,
                   {{receipts ? QStringLiteral("j_jhrq") : QStringLiteral("th_thrq"), QStringLiteral("日期")},
                    {QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                    {receipts ? QStringLiteral("j_sn") : QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                    {QStringLiteral("gtype"), QStringLiteral("内容摘要")},
                    {yf, QStringLiteral("应付金额")},
                    {sf, QStringLiteral("实付金额")},
                    {QStringLiteral("u_name"), QStringLiteral("经办人")},
                    {QStringLiteral("a_name"), QStringLiteral("操作员")},
                    {receipts ? QStringLiteral("j_note") : QStringLiteral("th_note"), QStringLiteral("备注")}},
                   {yf, sf});
        break;
    }
    case Summary:
        p = listOf(summaryGrid, receipts ? QStringLiteral("商品采购进货汇总表") : QStringLiteral("商品采购退货汇总表"), period,
                   {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                    {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                    {QStringLiteral("dw_name"), QStringLiteral("单位")},
                    {QStringLiteral("sl"), QStringLiteral("数量")},
                    {QStringLiteral("zje"), QStringLiteral("总金额")},
                    {QStringLiteral("g_kc"), QStringLiteral("库存数量")},
                    {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                    {QStringLiteral("color_name"), QStringLiteral("颜色")}},
                   {QStringLiteral("sl"), QStringLiteral("zje")});
        break;
    case Detail: {
        QList<QPair<QString, QString>> cols{{QStringLiteral("gl_kdrq"), QStringLiteral("开单日期")},
                                            {QStringLiteral("gl_djh"), QStringLiteral("进货单号")},
                                            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                                            {QStringLiteral("gl_dj"), QStringLiteral("单价")},
                                            {qty, QStringLiteral("数量")},
                                            {amount, QStringLiteral("总金额")},
                                            {QStringLiteral("dw_name"), QStringLiteral("单位")},
                                            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                                            {QStringLiteral("color_name"), QStringLiteral("颜色")}};
        if (receipts)
            cols << qMakePair(QStringLiteral("ck_name"), QStringLiteral("仓库"))
                 << qMakePair(QStringLiteral("u_name"), QStringLiteral("经办人"))
                 << qMakePair(QStringLiteral("ghs_name"), QStringLiteral("供货商"));
        p = listOf(detailGrid, receipts ? QStringLiteral("商品采购进货明细表") : QStringLiteral("商品采购退货明细表"), period,
                   cols, {qty, amount});
        break;
    }
    }
    printService().preview(ReportLayouts::gridList(p), window());
}

void PurchaseQueryPanel::exportGrid(bool lower)
{
    QilanGrid *g = detailGrid;
    if (view() == Documents)
        g = lower ? lineGrid : docGrid;
    else if (view() == Summary)
        g = lower ? goodsMoveGrid : summaryGrid;
    g->exportWithDialog();
}

// ------------------------------------------------------------ filter dialog

TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("查找"));
    tdate1 = dateEdit(this, QStringLiteral("tdate1"));
    tdate2 = dateEdit(this, QStringLiteral("tdate2"));
    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    comCzy = new QComboBox(this);
    comCzy->setObjectName(QStringLiteral("comCzy"));
    tghs = PartnerUi::edit(this, QStringLiteral("tghs"), 32);
    auto *btnGhs = button(this, QStringLiteral("btnGhs"), QStringLiteral("..."));
    auto *form = new QGridLayout;
    auto *dates = new QHBoxLayout;
    dates->addWidget(tdate1);
    dates->addWidget(new QLabel(QStringLiteral("至")));
    dates->addWidget(tdate2);
    form->addWidget(new QLabel(QStringLiteral("查询日期：")), 0, 0);
    form->addLayout(dates, 0, 1, 1, 2);
    PartnerUi::addRow(form, 1, QStringLiteral("仓库名称："), comCk);
    PartnerUi::addRow(form, 2, QStringLiteral("操  作  员："), comCzy);
    PartnerUi::addRow(form, 3, QStringLiteral("供  货  商："), tghs);
    form->addWidget(btnGhs, 3, 2);
    PartnerUi::finishDialog(this, form, QStringLiteral("查询(F5)"), QStringLiteral("退出(Esc)"), [this] { accept(); });
    connect(btnGhs, &QPushButton::clicked, this, &TF_Cgth_Zdth_Search::pickSupplier);
}

std::optional<TF_Cgth_Zdth_Search::Choice> TF_Cgth_Zdth_Search::open(QWidget *parent)
{
    Windows::Opening<TF_Cgth_Zdth_Search> w(parent);
    if (!w.run())
        return std::nullopt;
    return Choice{w->tdate1->date(), w->tdate2->date(), w->tghs->text().trimmed(), w->warehouseKey(), w->operatorName()};
}

void TF_Cgth_Zdth_Search::FormActivate()
{
    const auto range = PurchaseQuery::defaultRange(Clock::today());
    tdate1->setDate(range.first);
    tdate2->setDate(range.second);
    ComboSource ck = Documents::Choices::warehouses();
    ck.extraItem = QStringLiteral("所有仓库");
    ComboSource op = Documents::Choices::operators();
    op.extraItem = QStringLiteral("所有操作员");
    QString error;
    if (!fillCombo(comCk, ck, &error) || !fillCombo(comCzy, op, &error))
        Msg::warn(this, error);
    comCk->setCurrentIndex(0);
    comCzy->setCurrentIndex(0);
    tghs->clear();
    tghs->setFocus();
}

QString TF_Cgth_Zdth_Search::warehouseKey() const
{
    const QString k = comboKey(comCk);
    return k == kExtraItemKey ? QString() : k;
}

QString TF_Cgth_Zdth_Search::operatorName() const
{
    return comboKey(comCzy) == kExtraItemKey ? QString() : comCzy->currentText();
}

void TF_Cgth_Zdth_Search::pickSupplier()
{
    if (const auto name = TF_Cgth_Zdth_Search_GhsSele::open(this, pos() + QPoint(-80, 45)))
        tghs->setText(*name);
}

// ---------------------------------------------------------- supplier picker

namespace PurchaseQueryUi {

void setupSupplierGrid(QilanGrid *g, bool withCode)
{
    QList<GridColumn> cols;
    if (withCode)
        cols.append({QStringLiteral("ghs_sn"), QStringLiteral("编号"), 70});
    cols.append({{QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 160},
                 {QStringLiteral("ghs_lxr"), QStringLiteral("联系人"), 70},
                 {QStringLiteral("ghs_tele"), QStringLiteral("联系电话"), 100},
                 {QStringLiteral("ghs_address"), QStringLiteral("联系地址"), 160}});
    // The code is always in the model; hidden where it is not shown.
    if (!withCode)
        cols.append({{QStringLiteral("gt_name"), QStringLiteral("供货商类型"), 80},
                     {QStringLiteral("ghs_sn"), {}, 0, {}, true}});
    g->setColumns(cols);
    g->setFooter({{QStringLiteral("ghs_name"), GridFooter::Count}});
}

void filterSuppliers(QilanGrid *g, const QString &key)
{
    g->setKeyword(key.trimmed(), {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn"),
                                  QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")});
}

bool modifySupplier(QWidget *parent, const QString &supplierSn)
{
    return TF_Ghsgl_Modi::open(parent, supplierSn).has_value();
}

void setVariables(Report &report, const QMap<QString, QString> &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        report.setVariable(it.key(), it.value());
}

}

TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("选择供货商"));
    resize(640, 400);
    tkey = PartnerUi::edit(this, QStringLiteral("tkey"), 32);
    tkey->setToolTip(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    m_grid = new QilanGrid(this);
    m_grid->setObjectName(QStringLiteral("cxGrid1"));
    m_suppliers = new QueryModel(this);
    PurchaseQueryUi::setupSupplierGrid(m_grid, true);
    auto *btnOK = button(this, QStringLiteral("btnOK"), QStringLiteral("确定(F5)"));
    auto *btnModi = button(this, QStringLiteral("btnModi"), QStringLiteral("修改(F9)"));
    auto *btnExit = button(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查找供货商(F2)：")));
    top->addWidget(tkey, 1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(m_grid, 1);
    v->addLayout(PartnerUi::buttonRow({btnModi, btnOK, btnExit}));
    connect(tkey, &QLineEdit::textChanged, this, [this](const QString &t) { PurchaseQueryUi::filterSuppliers(m_grid, t); });
    connect(btnOK, &QPushButton::clicked, this, &TF_Cgth_Zdth_Search_GhsSele::choose);
    connect(m_grid, &QilanGrid::rowDoubleClicked, this, &TF_Cgth_Zdth_Search_GhsSele::choose);
    connect(btnModi, &QPushButton::clicked, this, &TF_Cgth_Zdth_Search_GhsSele::modify);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
}

std::optional<QString> TF_Cgth_Zdth_Search_GhsSele::open(QWidget *parent, const QPoint &at)
{
    Windows::Opening<TF_Cgth_Zdth_Search_GhsSele> w(parent);
    w->move(at);
    if (!w.run())
        return std::nullopt;
    return w->chosenName();
}

void TF_Cgth_Zdth_Search_GhsSele::FormActivate()
{
    m_chosen.clear();
    try {
        Documents::Choices::openParties(*m_suppliers, Documents::PartyKind::Supplier);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    m_grid->setSourceModel(m_suppliers);
    PurchaseQueryUi::filterSuppliers(m_grid, tkey->text());
}

void TF_Cgth_Zdth_Search_GhsSele::FormClose() { m_suppliers->close(); }

void TF_Cgth_Zdth_Search_GhsSele::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F9)
        modify();
    else
        QilanForm::keyPressEvent(event);
}

void TF_Cgth_Zdth_Search_GhsSele::choose()
{
    if (m_grid->rowCount() == 0)
        return;
    m_chosen = m_grid->value(QStringLiteral("ghs_name")).toString();
    accept();
}

void TF_Cgth_Zdth_Search_GhsSele::modify()
{
    if (m_grid->rowCount() == 0)
        return;
    if (PurchaseQueryUi::modifySupplier(this, m_grid->value(QStringLiteral("ghs_sn")).toString()))
        m_suppliers->reopen();
}
