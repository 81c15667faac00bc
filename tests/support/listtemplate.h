#pragma once
// A list written as a template, as the goods list prints it: a table of the
// page's top lines ({{goodsclass}}, {{printtime}}), a numbered row of values
// ({{c0}} … {{c5}}, the last two figures aligned right, {{c5:2}} with two
// places) under the heading, a total row of spanned cells ({{count}},
// {{total}}), the page numbers in the footer.
#include "ui/listprint.h"
#include "ui/report.h"

#include <QString>
#include <QStringList>

inline QString listTemplateHtml()
{
    return QStringLiteral(
        "<meta name=\"paper\" content=\"A4\"><meta name=\"orientation\" content=\"landscape\">"
        "<html><body style=\"font-size: 9pt;\"><p align=\"center\"><b style=\"font-size: 16pt;\">商品基本信息</b></p>"
        "<table width=\"100%\"><tr><td>商品类别：{{goodsclass}}</td><td align=\"right\">打印时间：{{printtime}}</td></tr></table>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse: collapse;\">"
        "<thead><tr><th>序号</th><th>商品编号</th><th>商品名称</th><th>规格型号</th><th>单位</th><th>数量</th>"
        "<th>金额</th></tr></thead>{{#lines}}<tr><td>{{line#}}</td><td>{{c0}}</td><td>{{c1}}</td><td>{{c2}}</td>"
        "<td>{{c3}}</td><td align=\"right\">{{c4}}</td><td align=\"right\">{{c5:2}}</td></tr>{{/lines}}"
        "<tr><td colspan=\"2\">合计</td><td colspan=\"3\">商品数：{{count}}</td><td colspan=\"2\" align=\"right\">{{total}}</td></tr>"
        "</table><div class=\"page-footer\"><p align=\"center\">第 {{page}} 页  共  {{pages}}  页</p></div></body></html>");
}

// The rows of `g` (six columns, the last an amount as the grid shows it)
// printed through that template, the total row showing `total`.
inline Report listTemplateReport(const GridPrint &g, const QString &total)
{
    Report r;
    r.setTemplate(listTemplateHtml(), QStringLiteral("商品基本信息"));
    ReportDataset d;
    d.fields = {"c0", "c1", "c2", "c3", "c4", "c5"};
    for (const QStringList &row : g.rows)
        d.rows << QStringList{row.at(0), row.at(1), row.at(2), row.at(3), row.at(4),
                              QString(row.at(5)).remove(QChar(0xFFE5)).remove(QLatin1Char(','))};
    r.setDataset(d);
    r.setVariable("goodsclass", QStringLiteral("'所有类别'"));
    r.setVariable("printtime", QStringLiteral("2026-03-31 12:00:00"));
    r.setVariable("count", QString::number(g.rows.size()));
    r.setVariable("total", total);
    return r;
}
