/*
 * Describes the query panel for customer returns and supplies the filter its queries run with.
 * returnQuerySetup() states five grids and three titled lists as data, and the constructor hands
 * them to the base class together with five query callbacks. Field names tie the two together, so
 * a field renamed in a query has to be renamed in the columns, footers and lists here as well.
 * filter() reads the date and key boxes at each call, so a query follows what they hold at that
 * moment.
 */
#include "sales/ui/xsthquerypanel.h"

#include "core/textutil.h"
#include "platform/displayformat.h"

#include <QDateEdit>
#include <QLineEdit>

namespace Q = Sales::SalesQuery;

namespace {

// The pattern given to the price and amount columns of all five grids. Quantity columns such as
// th_sl, sl and g_kc pass no pattern, so a change here leaves them alone.
const QString &kReturnMoney = DisplayFormat::MoneyPattern;

// Builds the whole description as a plain value and touches no widget, which lets the constructor
// call it in its initializer list before the base class exists.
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
    // Names a field of the documents grid below, so the two must be kept the same.
    s.partyField = QStringLiteral("hy_name");
    // hy_sn closes the list with no caption and zero width: the row carries it without showing it.
    // The card number the operator sees is a separate field, hy_bh.
    s.grids.documents.columns = {{"gl_djh", QStringLiteral("单据号"), 110}, {"th_xsrq", QStringLiteral("开单日期"), 135},
                                 {"hy_bh", QStringLiteral("会员卡号"), 60}, {"hy_name", QStringLiteral("会员姓名"), 75},
                                 {"ck_name", QStringLiteral("仓库名称"), 65}, {"yfje", QStringLiteral("应付金额"), 80, kReturnMoney},
                                 {"sfje", QStringLiteral("实付金额"), 80, kReturnMoney}, {"wfje", QStringLiteral("欠款金额"), 80, kReturnMoney},
                                 {"yhje", QStringLiteral("优惠金额"), 70, kReturnMoney}, {"gtype", QStringLiteral("单据类型"), 65},
                                 {"u_name", QStringLiteral("经办人"), 60}, {"a_name", QStringLiteral("操作员"), 60},
                                 {"hy_sn", {}, 0, {}, true}};
    // Each footer entry, here and in the other grids, names a field that is also a column of the
    // same grid. The amounts due, paid and owed are summed; the discount yhje has a column but no
    // total.
    s.grids.documents.footer = {{"gl_djh", GridFooter::Count, QStringLiteral("单据合计：")},
                                {"yfje", GridFooter::Sum}, {"sfje", GridFooter::Sum}, {"wfje", GridFooter::Sum}};
    s.grids.lines.columns = {{"gl_djh", QStringLiteral("单据号"), 120}, {"g_sn", QStringLiteral("商品编号"), 90},
                             {"g_name", QStringLiteral("商品名称"), 150}, {"dw_name", QStringLiteral("单位"), 50},
                             {"th_dj", QStringLiteral("单价"), 80, kReturnMoney}, {"th_sl", QStringLiteral("数量"), 70},
                             {"th_zje", QStringLiteral("总金额"), 90, kReturnMoney}, {"gg_name", QStringLiteral("规格型号"), 90},
                             {"color_name", QStringLiteral("颜色"), 60}};
    s.grids.lines.footer = {{"g_sn", GridFooter::Count, QStringLiteral("品种合计：")},
                            {"th_sl", GridFooter::Sum}, {"th_zje", GridFooter::Sum}};
    // The stock quantity g_kc stands beside the returned quantity sl, but the footer below sums
    // only sl and zje.
    s.grids.summary.columns = {{"g_sn", QStringLiteral("商品编号"), 90}, {"g_name", QStringLiteral("商品名称"), 150},
                               {"dw_name", QStringLiteral("单位"), 50}, {"sl", QStringLiteral("数量"), 70},
                               {"zje", QStringLiteral("总金额"), 90, kReturnMoney}, {"g_kc", QStringLiteral("库存数量"), 70},
                               {"gg_name", QStringLiteral("规格型号"), 90}, {"color_name", QStringLiteral("颜色"), 60},
                               {"g_bz", QStringLiteral("备注"), 120}};
    s.grids.summary.footer = {{"g_sn", GridFooter::Count, QStringLiteral("品种合计：")},
                              {"sl", GridFooter::Sum}, {"zje", GridFooter::Sum}};
    // These rows share their field names with the detail grid further down, yet the captions
    // differ: ghs_name is headed as the member's name here and as the customer's name there.
    // Changing one caption does not change the other.
    s.grids.goodsMoves.columns = {{"ghs_name", QStringLiteral("会员姓名"), 90}, {"gl_kdrq", QStringLiteral("开单日期"), 130},
                                  {"gl_djh", QStringLiteral("单据号"), 120}, {"g_sn", QStringLiteral("商品编号"), 90},
                                  {"g_name", QStringLiteral("商品名称"), 140}, {"gl_dj", QStringLiteral("单价"), 80, kReturnMoney},
                                  {"sl", QStringLiteral("数量"), 70}, {"zje", QStringLiteral("总金额"), 90, kReturnMoney},
                                  {"dw_name", QStringLiteral("单位"), 50}, {"gg_name", QStringLiteral("规格型号"), 90},
                                  {"color_name", QStringLiteral("颜色"), 60}, {"ck_name", QStringLiteral("仓库名称"), 80},
                                  {"u_name", QStringLiteral("经办人"), 70}, {"ghs_sn", {}, 0, {}, true}};
    s.grids.goodsMoves.footer = {{"ghs_name", GridFooter::Count, QStringLiteral("记录数：")},
                                 {"sl", GridFooter::Sum}, {"zje", GridFooter::Sum}};
    s.grids.detail.columns = {{"gl_kdrq", QStringLiteral("销售日期"), 130}, {"gl_djh", QStringLiteral("单据号"), 120},
                              {"g_sn", QStringLiteral("商品编号"), 90}, {"g_name", QStringLiteral("商品名称"), 140},
                              {"dw_name", QStringLiteral("单位"), 50}, {"gl_dj", QStringLiteral("单价"), 80, kReturnMoney},
                              {"sl", QStringLiteral("数量"), 70}, {"zje", QStringLiteral("总金额"), 90, kReturnMoney},
                              {"gg_name", QStringLiteral("规格型号"), 90}, {"color_name", QStringLiteral("颜色"), 60},
                              {"ck_name", QStringLiteral("仓库"), 80}, {"u_name", QStringLiteral("经办人"), 70},
                              {"ghs_name", QStringLiteral("客户名称"), 90}, {"ghs_sn", {}, 0, {}, true}};
    s.grids.detail.footer = {{"gl_kdrq", GridFooter::Count, QStringLiteral("记录数：")},
                             {"sl", GridFooter::Sum}, {"zje", GridFooter::Sum}};
    // A list has three parts: its title, its captioned fields, and the fields to total, which must
    // be among those captioned. th_note appears here but in no grid column, so the documents query
    // has to deliver it for this list alone.
    s.lists.documents = {QStringLiteral("销售退货单据表"),
                         {{"th_xsrq", QStringLiteral("日期")}, {"gl_djh", QStringLiteral("单据号")},
                          {"hy_name", QStringLiteral("会员姓名")}, {"ck_name", QStringLiteral("仓库")},
                          {"yfje", QStringLiteral("应付金额")}, {"sfje", QStringLiteral("实付金额")},
                          {"u_name", QStringLiteral("经办人")}, {"a_name", QStringLiteral("操作员")},
                          {"th_note", QStringLiteral("备注")}},
                         {"yfje", "sfje"}};
    // Follows the summary grid's columns except for the remark g_bz, which the list leaves out.
    s.lists.summary = {QStringLiteral("商品销售退货汇总表"),
                       {{"g_sn", QStringLiteral("商品编号")}, {"g_name", QStringLiteral("商品名称")},
                        {"dw_name", QStringLiteral("单位")}, {"sl", QStringLiteral("数量")},
                        {"zje", QStringLiteral("总金额")}, {"g_kc", QStringLiteral("库存数量")},
                        {"gg_name", QStringLiteral("规格型号")}, {"color_name", QStringLiteral("颜色")}},
                       {"sl", "zje"}};
    // Narrower than the detail grid: goods number, unit, specification and colour are left out,
    // while the same two fields, sl and zje, are totalled.
    s.lists.detail = {QStringLiteral("商品销售退货明细表"),
                      {{"gl_kdrq", QStringLiteral("开单日期")}, {"gl_djh", QStringLiteral("单据号")},
                       {"g_name", QStringLiteral("商品名称")}, {"gl_dj", QStringLiteral("单价")},
                       {"sl", QStringLiteral("数量")}, {"zje", QStringLiteral("总金额")},
                       {"ck_name", QStringLiteral("仓库")}, {"u_name", QStringLiteral("经办人")},
                       {"ghs_name", QStringLiteral("客户名称")}},
                      {"sl", "zje"}};
    return s;
}

}

// Defined on the base class, so a change here also reaches other panels that derive from it and
// keep this version. Only the period and the key are set; the remaining conditions of the filter
// keep their defaults.
Sales::SalesQuery::Filter SalesDocsPanel::filter() const
{
    Sales::SalesQuery::Filter f;
    f.from = tdate1->date();
    f.to = tdate2->date();
    // Outer blanks are trimmed first, so a key box holding only spaces counts as an empty key.
    f.key = sanitizeSearchText(tchkKey->text().trimmed());
    return f;
}

// The callbacks are matched by position: documents, summary, detail, lines, goods movements. The
// last is a lambda because returnGoodsMoves is asked by goods number alone; it accepts the filter
// to fit the slot and does not pass it on.
XsthQueryPanel::XsthQueryPanel(QWidget *parent)
    : SalesDocsPanel(returnQuerySetup(),
                     {&Q::returnDocuments, &Q::returnSummary, &Q::returnDetail, &Q::returnLines,
                      [](QueryModel &into, const QString &goodsSn, const Filter &) { Q::openRead(into, &Q::returnGoodsMoves, goodsSn); }},
                     parent)
{
    // The key box belongs to the base class, whose constructor has finished by now, so it can be
    // adjusted here.
    tchkKey->setToolTip(QStringLiteral("回车键开始查询"));
    tchkKey->setPlaceholderText(QStringLiteral("单据号、会员姓名或简码"));
}
