/*
 * Provides the shared pieces that carry data in and out of a stock count window. A caller fills
 * the input panel with showLine() and takes the typed figure back with quantity(); the panel
 * itself saves nothing, so the caller connects its own action to ok. The combo helpers turn a
 * selection into a key in which an empty text means no restriction. For printing, gridPrint()
 * copies what a grid holds into text rows, while previewSheet() reads the lines of one sheet
 * itself and merges them into an HTML template.
 */
#include "inventory/ui/kcpdui.h"

#include "inventory/stockcount.h"
#include "inventory/ui/stockui.h"

#include "core/dberror.h"
#include "core/querymodel.h"
#include "ui/grid.h"
#include "ui/gridmodel.h"
#include "ui/reported.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/report.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace CountUi {

namespace {
// operatorKey() recognises this entry by its position 0, not by its text, so it has to stay the
// first item of the combo.
const QString AllOperators = QStringLiteral("所有操作员");

// The names in double braces are bound by spelling: the header names to the variables set in
// previewSheet(), those between {{#lines}} and {{/lines}} to fields of the sheet's rows. The total
// row spans five cells and adds two sums to match the seven headings, so a new column needs a
// heading, a cell and a new span.
const char *SheetLayout = R"(<meta name="paper" content="A4">
<meta name="orientation" content="portrait">
<meta name="margins" content="12,10,12,10">
<html><body style="font-size: 10pt;">
<h2 align="center" style="font-size: 18pt;">库存盘点单</h2>
<table width="100%" cellspacing="0" cellpadding="2">
<tr><td>日期：{{jhDate}}</td><td>盘点仓库：{{ckName}}</td><td>单号：{{djh}}</td></tr>
</table>
<table width="100%" border="1" cellspacing="0" cellpadding="3" style="border-collapse: collapse;">
<thead><tr><th>商品编号</th><th>商品名称</th><th>单位</th><th>规格型号</th><th>商品类别</th><th>库存数量</th><th>盘点数量</th></tr></thead>
{{#lines}}<tr><td>{{g_sn}}</td><td>{{g_name}}</td><td>{{dw_name}}</td><td>{{gg_name}}</td><td>{{gc_name}}</td><td align="right">{{kc_sl}}</td><td align="right">{{pd_sl}}</td></tr>
{{/lines}}<tr><td colspan="5" align="center">合计</td><td align="right">{{sum:kc_sl}}</td><td align="right">{{sum:pd_sl}}</td></tr>
</table>
<table width="100%" cellspacing="0" cellpadding="2">
<tr><td>备注：{{dNote}}</td><td>操作员：{{aName}}</td></tr>
</table>
<div class="page-footer"><p align="center" style="font-size: 9pt;">第 {{page}} 页  共 {{pages}} 页</p></div>
</body></html>
)";
}

CountPanel::CountPanel(QWidget *parent, const QStringList &captions, const char *okName, const char *exitName)
    : QGroupBox(parent)
{
    setObjectName(QStringLiteral("RzPanel_Input"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *grid = new QGridLayout(this);
    int row = 0;
    for (const QString &c : captions) {
        grid->addWidget(new QLabel(c + QStringLiteral("："), this), row, 0);
        auto *value = new QLabel(this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(value, row++, 1);
        m_values << value;
    }
    tpdsl = named(new QLineEdit(this), "tpdsl");
    // The pattern admits no sign or decimal point, so the largest entry is 9999999. An empty text
    // matches too, which lets Enter reach ok with nothing typed and leaves that case to
    // quantity().
    tpdsl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,7}")), tpdsl));
    grid->addWidget(new QLabel(QStringLiteral("盘点数量："), this), row, 0);
    grid->addWidget(tpdsl, row++, 1);
    ok = named(new QPushButton(QStringLiteral("确定"), this), okName);
    exit = named(new QPushButton(QStringLiteral("退出"), this), exitName);
    auto *buttons = buttonsAtRight({ok, exit});
    grid->addLayout(buttons, row, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    connect(tpdsl, &QLineEdit::returnPressed, ok, &QPushButton::click);
    connect(exit, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

// Values belong to the captions by position. value(i) yields an empty text past the end of the
// list, so with three captions and two values the third label is blanked instead of keeping the
// previous line's text.
void CountPanel::showLine(const QStringList &values, const QString &counted)
{
    for (int i = 0; i < m_values.size(); ++i)
        m_values[i]->setText(values.value(i));
    tpdsl->setText(counted);
    // Shown before the focus is set, because a hidden field cannot take it at once; with the old
    // figure selected, typing replaces it.
    show();
    tpdsl->setFocus();
    tpdsl->selectAll();
}

// On false *out is left untouched and the cursor is back in the field. A typed 0 is accepted,
// since nothing found on the shelf is a valid count.
bool CountPanel::quantity(Money *out)
{
    if (tpdsl->text().trimmed().isEmpty()) {
        Msg::info(window(), QStringLiteral("请输入盘点数量！"));
        tpdsl->setFocus();
        return false;
    }
    *out = Money::fromString(tpdsl->text().trimmed());
    return true;
}

void fillOperators(QComboBox *combo)
{
    combo->clear();
    // Added before the names are read, so the combo has its unrestricted choice whatever the query
    // brings.
    combo->addItem(AllOperators);
    runReported(combo->window(), [&] {
        combo->addItems(Inventory::StockCount::operatorNames());
    });
    combo->setCurrentIndex(0);
    combo->setMinimumContentsLength(6);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

QString operatorKey(const QComboBox *combo)
{
    // Covers index -1 of an empty combo as well as the first entry.
    return combo->currentIndex() <= 0 ? QString() : combo->currentText();
}

QString warehouseKey(const QComboBox *combo)
{
    return StockUi::warehouseKey(combo);
}

// Each column is a pair of field name and caption. The result refers to the grid's model through
// figures, so it should be printed while the grid still exists.
GridPrint gridPrint(const QilanGrid *grid, const QString &title, const QString &period,
                    const QList<QPair<QString, QString>> &columns, const QList<int> &sumColumns)
{
    GridPrint g;
    g.title = title;
    g.period = period;
    GridModel *m = grid->model();
    g.figures = m;
    for (const auto &c : columns) {
        g.captions << c.second;
        g.fields << c.first;
    }
    // Has to come before the rows are walked, so that the print covers the whole list and not just
    // the part read so far.
    m->completeSource();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (const auto &c : columns)
            cells << ReportDataset::valueText(m->value(r, c.first));
        g.rows << cells;
    }
    g.sumColumns = sumColumns;
    return g;
}

void previewSheet(QWidget *parent, const SheetHeader &sheet, bool corrected)
{
    Report report;
    report.setTemplate(QString::fromUtf8(SheetLayout), QStringLiteral("库存盘点单"));
    report.setVariables({{QStringLiteral("jhDate"), sheet.date},
                         {QStringLiteral("aName"), sheet.operatorName},
                         {QStringLiteral("ckName"), sheet.warehouse},
                         {QStringLiteral("dNote"), sheet.note},
                         {QStringLiteral("djh"), sheet.number}});
    // Kept apart from the result of runReported(): a cancelled print is no error, so the read can
    // succeed while stopped is true.
    bool stopped = false;
    // Lives outside the lambda so that the progress lasts until the preview has been called.
    std::unique_ptr<PrintPreparation> reading;
    QueryModel lines;
    const bool read = runReported(parent, [&] {
        // The lines are read on a worker while the print's progress window
        // turns its events, then taken in it, its 取消 heard throughout.
        reading = std::make_unique<PrintPreparation>(
            parent, Inventory::StockCount::sheetLineCount(sheet.number, int(PrintPreparation::LongRows)));
        Inventory::StockCount::readSheetPrint(lines, sheet.number, corrected);
        stopped = reading->waitFor([&lines] { return lines.isComplete(); });
        if (stopped)
            return;
        // A failure while the remaining rows are read arrives as text, not as an exception;
        // throwing it here lets runReported() handle it like a failure of the first query.
        if (!lines.restError().isEmpty()) {
            reading.reset(); // the message shows over the window, not behind the progress
            throw DbError(lines.restError());
        }
        // The callback stores its answer in stopped as well as returning it, so a cancel in the
        // middle of the rows also suppresses the preview below.
        report.setDataset(ReportDataset::fromModel(lines, {}, [&](qsizetype row) { return stopped = reading->stopped(row); }));
    });
    if (read && !stopped)
        printService().preview(report, parent);
    // Comes last because the report is moved away; a cancelled or failed print passes here too.
    PrintPreparation::letGo(std::move(report));
}

}
