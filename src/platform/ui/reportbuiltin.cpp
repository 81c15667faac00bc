/*
 * Maps a template name to report HTML compiled into the program. Meta tags at the top carry the
 * page setup, and double-brace marks stand where values go; nothing is filled in here, the text is
 * returned as it stands.
 */
#include "platform/ui/report.h"

// Built-in copies of the templates shipped in report/, used when a file is
// missing. Each must stay equal to its file (a test compares them).
QString shippedReportTemplate(const QString &name)
{
    // Matches in any letter case, so "CGJH" works too. All that stands between the HTML delimiters
    // is raw string, so a note put inside becomes part of the template. The goods table has nine
    // columns: the total row spans 7 and adds 2 cells, and the remark row spans 9, so a new column
    // must change both rows as well.
    if (name.compare(QLatin1String("cgjh"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(R"HTML(<meta name="paper" content="A4">
<meta name="orientation" content="portrait">
<meta name="margins" content="12,10,12,10">
<html><body style="font-size: 10pt;">
<h2 align="center" style="font-size: 18pt;">采购进货单</h2>
<table width="100%" cellspacing="0" cellpadding="2">
<tr><td>单号：{{j_sn}}</td><td>仓库名称：{{ckName}}</td><td>经办人：{{uName}}</td><td>开单日期：{{jhDate}}</td></tr>
</table>
<table width="100%" border="1" cellspacing="0" cellpadding="3" style="border-collapse: collapse;">
<tr><td width="8%" rowspan="2" align="center">购货<br/>单位</td><td>{{comName}}</td></tr>
<tr><td>{{comAddress}}　　联系电话：{{comTele}}</td></tr>
</table>
<table width="100%" border="1" cellspacing="0" cellpadding="3" style="border-collapse: collapse;">
<thead><tr><th width="6%">序号</th><th>商品名称</th><th>商品编号</th><th>单位</th><th>规格型号</th><th>颜色</th><th>单价</th><th>数量</th><th>总金额</th></tr></thead>
{{#lines}}<tr><td align="center">{{line#}}</td><td>{{g_name}}</td><td>{{g_sn}}</td><td>{{dw_name}}</td><td>{{gg_name}}</td><td>{{color_name}}</td><td align="right">{{jh_dj:2}}</td><td align="right">{{jh_sl}}</td><td align="right">{{jh_zje:2}}</td></tr>
{{/lines}}<tr><td colspan="7" align="center">合计</td><td align="right">{{sum:jh_sl}}</td><td align="right">{{sum:jh_zje:2}}</td></tr>
<tr><td colspan="9">备注：{{Note}}</td></tr>
</table>
<table width="100%" border="1" cellspacing="0" cellpadding="3" style="border-collapse: collapse;">
<tr><td width="8%" rowspan="2" align="center">销货<br/>单位</td><td>供货商名称：{{ghsName}}</td><td>联系地址：{{ghsAddress}}</td></tr>
<tr><td>联系人：{{ghsLxr}}</td><td>联系电话：{{ghsTele}}</td></tr>
</table>
<table width="100%" cellspacing="0" cellpadding="2">
<tr><td>应付金额：{{yf}}</td><td>实付金额：{{sf}}</td></tr>
<tr><td>操作员：{{a_name}}</td><td>收货人：</td></tr>
</table>
<div class="page-footer"><p align="center" style="font-size: 9pt;">第 {{page}} 页  共 {{pages}} 页</p></div>
</body></html>
)HTML");
    // An unknown name gives a null string, which isEmpty() tells from a template.
    return {};
}
