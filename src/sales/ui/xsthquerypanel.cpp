#include "sales/ui/xsthquerypanel.h"
#include "sales/ui/queryshow.h"

#include "core/textutil.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString &kReturnMoney = DisplayFormat::MoneyPattern;

DocumentQueryPanel::Setup returnQuerySetup()
{
    DocumentQueryPanel::Setup s;
    s.keyCaption = QStringLiteral("会员/单据号：");
    s.dateCaption = QStringLiteral("开单日期：");
    s.linesCaption = QStringLiteral("单据的详细信息：");
    s.movesCaption = QStringLiteral("商品退货明细：");
    s.docLabelName = QStringLiteral("gname");
    s.goodsLabelName = QStringLiteral("gname2");
    s.previewSummary = true;
    return s;
}

GridColumn returnCol(const char *field, const QString &caption, int width, const QString &format = {})
{
    return {QString::fromLatin1(field), caption, width, format};
}


}

XsthQueryPanel::XsthQueryPanel(QWidget *parent)
    : DocumentQueryPanel(returnQuerySetup(), parent)
    , m_docs(new QueryModel(this))
    , m_lines(new QueryModel(this))
    , m_summary(new QueryModel(this))
    , m_goodsMoves(new QueryModel(this))
    , m_detail(new QueryModel(this))
{
    tchkKey->setToolTip(QStringLiteral("回车键开始查询"));
    tchkKey->setPlaceholderText(QStringLiteral("单据号、会员姓名或简码"));
    docGrid->setColumns({returnCol("gl_djh", QStringLiteral("单据号"), 110), returnCol("th_xsrq", QStringLiteral("开单日期"), 135),
                         returnCol("hy_bh", QStringLiteral("会员卡号"), 60), returnCol("hy_name", QStringLiteral("会员姓名"), 75),
                         returnCol("ck_name", QStringLiteral("仓库名称"), 65), returnCol("yfje", QStringLiteral("应付金额"), 80, kReturnMoney),
                         returnCol("sfje", QStringLiteral("实付金额"), 80, kReturnMoney), returnCol("wfje", QStringLiteral("欠款金额"), 80, kReturnMoney),
                         returnCol("yhje", QStringLiteral("优惠金额"), 70, kReturnMoney), returnCol("gtype", QStringLiteral("单据类型"), 65),
                         returnCol("u_name", QStringLiteral("经办人"), 60), returnCol("a_name", QStringLiteral("操作员"), 60),
                         {QStringLiteral("hy_sn"), {}, 0, {}, true}});
    docGrid->setFooter({{QStringLiteral("gl_djh"), GridFooter::Count, QStringLiteral("单据合计：")},
                        {QStringLiteral("yfje"), GridFooter::Sum},
                        {QStringLiteral("sfje"), GridFooter::Sum},
                        {QStringLiteral("wfje"), GridFooter::Sum}});
    lineGrid->setColumns({returnCol("gl_djh", QStringLiteral("单据号"), 120), returnCol("g_sn", QStringLiteral("商品编号"), 90),
                          returnCol("g_name", QStringLiteral("商品名称"), 150), returnCol("dw_name", QStringLiteral("单位"), 50),
                          returnCol("th_dj", QStringLiteral("单价"), 80, kReturnMoney), returnCol("th_sl", QStringLiteral("数量"), 70),
                          returnCol("th_zje", QStringLiteral("总金额"), 90, kReturnMoney), returnCol("gg_name", QStringLiteral("规格型号"), 90),
                          returnCol("color_name", QStringLiteral("颜色"), 60)});
    lineGrid->setFooter({{QStringLiteral("g_sn"), GridFooter::Count, QStringLiteral("品种合计：")},
                         {QStringLiteral("th_sl"), GridFooter::Sum},
                         {QStringLiteral("th_zje"), GridFooter::Sum}});
    summaryGrid->setColumns({returnCol("g_sn", QStringLiteral("商品编号"), 90), returnCol("g_name", QStringLiteral("商品名称"), 150),
                             returnCol("dw_name", QStringLiteral("单位"), 50), returnCol("sl", QStringLiteral("数量"), 70),
                             returnCol("zje", QStringLiteral("总金额"), 90, kReturnMoney), returnCol("g_kc", QStringLiteral("库存数量"), 70),
                             returnCol("gg_name", QStringLiteral("规格型号"), 90), returnCol("color_name", QStringLiteral("颜色"), 60),
                             returnCol("g_bz", QStringLiteral("备注"), 120)});
    summaryGrid->setFooter({{QStringLiteral("g_sn"), GridFooter::Count, QStringLiteral("品种合计：")},
                            {QStringLiteral("sl"), GridFooter::Sum},
                            {QStringLiteral("zje"), GridFooter::Sum}});
    const QList<GridColumn> moves{returnCol("ghs_name", QStringLiteral("会员姓名"), 90), returnCol("gl_kdrq", QStringLiteral("开单日期"), 130),
                                  returnCol("gl_djh", QStringLiteral("单据号"), 120), returnCol("g_sn", QStringLiteral("商品编号"), 90),
                                  returnCol("g_name", QStringLiteral("商品名称"), 140), returnCol("gl_dj", QStringLiteral("单价"), 80, kReturnMoney),
                                  returnCol("sl", QStringLiteral("数量"), 70), returnCol("zje", QStringLiteral("总金额"), 90, kReturnMoney),
                                  returnCol("dw_name", QStringLiteral("单位"), 50), returnCol("gg_name", QStringLiteral("规格型号"), 90),
                                  returnCol("color_name", QStringLiteral("颜色"), 60), returnCol("ck_name", QStringLiteral("仓库名称"), 80),
                                  returnCol("u_name", QStringLiteral("经办人"), 70), {QStringLiteral("ghs_sn"), {}, 0, {}, true}};
    goodsMoveGrid->setColumns(moves);
    goodsMoveGrid->setFooter({{QStringLiteral("ghs_name"), GridFooter::Count, QStringLiteral("记录数：")},
                              {QStringLiteral("sl"), GridFooter::Sum},
                              {QStringLiteral("zje"), GridFooter::Sum}});
    detailGrid->setColumns({returnCol("gl_kdrq", QStringLiteral("销售日期"), 130), returnCol("gl_djh", QStringLiteral("单据号"), 120),
                            returnCol("g_sn", QStringLiteral("商品编号"), 90), returnCol("g_name", QStringLiteral("商品名称"), 140),
                            returnCol("dw_name", QStringLiteral("单位"), 50), returnCol("gl_dj", QStringLiteral("单价"), 80, kReturnMoney),
                            returnCol("sl", QStringLiteral("数量"), 70), returnCol("zje", QStringLiteral("总金额"), 90, kReturnMoney),
                            returnCol("gg_name", QStringLiteral("规格型号"), 90), returnCol("color_name", QStringLiteral("颜色"), 60),
                            returnCol("ck_name", QStringLiteral("仓库"), 80), returnCol("u_name", QStringLiteral("经办人"), 70),
                            returnCol("ghs_name", QStringLiteral("客户名称"), 90), {QStringLiteral("ghs_sn"), {}, 0, {}, true}});
    detailGrid->setFooter({{QStringLiteral("gl_kdrq"), GridFooter::Count, QStringLiteral("记录数：")},
                           {QStringLiteral("sl"), GridFooter::Sum},
                           {QStringLiteral("zje"), GridFooter::Sum}});
}

Sales::SalesQuery::Filter XsthQueryPanel::filter() const
{
    Sales::SalesQuery::Filter f;
    f.from = tdate1->date();
    f.to = tdate2->date();
    f.key = sanitizeSearchText(tchkKey->text().trimmed());
    return f;
}

void XsthQueryPanel::runQuery()
{
    runFiltered(filter());
}

void XsthQueryPanel::runFiltered(const Sales::SalesQuery::Filter &f)
{
    namespace Q = Sales::SalesQuery;
    guarded([&] {
        switch (view()) {
        case Documents: {
            showRead(docGrid, m_docs, &Q::returnDocuments, f);
            break;
        }
        case Summary: {
            showRead(summaryGrid, m_summary, &Q::returnSummary, f);
            break;
        }
        case Detail: {
            showRead(detailGrid, m_detail, &Q::returnDetail, f);
            break;
        }
        }
    });
    if (view() == Documents) {
        docGrid->setCurrentRow(0);
        refreshLines();
    } else if (view() == Summary) {
        summaryGrid->setCurrentRow(0);
        refreshGoodsMoves();
    }
}

void XsthQueryPanel::refreshLines()
{
    const bool any = docGrid->rowCount() > 0;
    const QString number = any ? docGrid->value(QStringLiteral("gl_djh")).toString() : QString();
    docLabel->setText(any ? number + QStringLiteral("  ") + docGrid->value(QStringLiteral("hy_name")).toString() : QString());
    guarded([&] { showRead(lineGrid, m_lines, &Sales::SalesQuery::returnLines, number); });
}

void XsthQueryPanel::refreshGoodsMoves()
{
    const bool any = summaryGrid->rowCount() > 0;
    goodsLabel->setText(any ? summaryGrid->value(QStringLiteral("g_name")).toString() : QString());
    const QString goods = any ? summaryGrid->value(QStringLiteral("g_sn")).toString() : QString();
    guarded([&] { showRead(goodsMoveGrid, m_goodsMoves, &Sales::SalesQuery::returnGoodsMoves, goods); });
}

const QilanGrid *XsthQueryPanel::shownGrid() const
{
    switch (view()) {
    case Documents: return docGrid;
    case Summary: return goodsMoveGrid;
    case Detail: return detailGrid;
    }
    return docGrid;
}

QString XsthQueryPanel::currentNumber() const
{
    const QilanGrid *g = shownGrid();
    return g->rowCount() > 0 ? g->value(QStringLiteral("gl_djh")).toString() : QString();
}

QString XsthQueryPanel::currentMemberSn() const
{
    const QilanGrid *g = shownGrid();
    if (g->rowCount() == 0)
        return {};
    return g->value(view() == Documents ? QStringLiteral("hy_sn") : QStringLiteral("ghs_sn")).toString();
}

void XsthQueryPanel::printList()
{
    const QString period = QStringLiteral("查询日期：%1 至 %2    打印日期：%3")
                               .arg(tdate1->date().toString(DisplayFormat::DayFormat),
                                    tdate2->date().toString(DisplayFormat::DayFormat),
                                    Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    GridPrint p;
    switch (view()) {
    case Documents:
        p = listOf(docGrid, QStringLiteral("销售退货单据表"), period,
                   {{QStringLiteral("th_xsrq"), QStringLiteral("日期")},
                    {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                    {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                    {QStringLiteral("ck_name"), QStringLiteral("仓库")},
                    {QStringLiteral("yfje"), QStringLiteral("应付金额")},
                    {QStringLiteral("sfje"), QStringLiteral("实付金额")},
                    {QStringLiteral("u_name"), QStringLiteral("经办人")},
                    {QStringLiteral("a_name"), QStringLiteral("操作员")},
                    {QStringLiteral("th_note"), QStringLiteral("备注")}},
                   {QStringLiteral("yfje"), QStringLiteral("sfje")});
        break;
    case Summary:
        p = listOf(summaryGrid, QStringLiteral("商品销售退货汇总表"), period,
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
    case Detail:
        p = listOf(detailGrid, QStringLiteral("商品销售退货明细表"), period,
                   {{QStringLiteral("gl_kdrq"), QStringLiteral("开单日期")},
                    {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                    {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                    {QStringLiteral("gl_dj"), QStringLiteral("单价")},
                    {QStringLiteral("sl"), QStringLiteral("数量")},
                    {QStringLiteral("zje"), QStringLiteral("总金额")},
                    {QStringLiteral("ck_name"), QStringLiteral("仓库")},
                    {QStringLiteral("u_name"), QStringLiteral("经办人")},
                    {QStringLiteral("ghs_name"), QStringLiteral("客户名称")}},
                   {QStringLiteral("sl"), QStringLiteral("zje")});
        break;
    }
    printService().preview(ReportLayouts::gridList(p), window());
}

void XsthQueryPanel::exportList(bool lower)
{
    QilanGrid *g = detailGrid;
    if (view() == Documents)
        g = lower ? lineGrid : docGrid;
    else if (view() == Summary)
        g = lower ? goodsMoveGrid : summaryGrid;
    g->exportWithDialog();
}
