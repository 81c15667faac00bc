#pragma once
#include "ui/report.h"

#include <QPointer>

#include <optional>

class GridModel;
class PrintPreparation;
class QTableView;
class QWidget;

// Layouts built into the program, for lists printed "as the grid shows them"
// and for the price-tag sheet.

// A grid as shown: captions and cell texts of its visible columns and rows.
struct GridPrint {
    QString title;
    QString period;             // e.g. "2024-01-01 至 2024-01-31"; empty = no line
    QStringList captions;
    QList<QStringList> rows;
    QList<int> sumColumns;      // positions in captions whose sums the footer shows
    // The footer (total) row under the rows; a statement prints none.
    bool totalRow = true;
    // The caption before the row count in the footer row.
    QString countCaption = QStringLiteral("记录数：");
    // Headings over neighbouring columns, left to right: caption and the
    // number of columns it spans. Empty: one heading row.
    QList<QPair<QString, int>> bands;
    // Where the rows were read: the grid's model, and the field each printed
    // column shows ("" where none, as a row's number). The footer's sums are
    // that model's sums of the fields, the figures the grid's own footer
    // shows, never sums of the texts printed.
    QPointer<const GridModel> figures;
    QStringList fields;

    // The visible columns of a view in screen order, all rows of its model,
    // read in the print's progress window (PrintPreparation::readRows);
    // nothing when the print is not to be made.
    static std::optional<GridPrint> fromView(const QTableView &view, PrintPreparation &reading, const QString &title,
                                             const QString &period = QString());

    // The sum of a printed column as the grid's footer shows it
    // (GridModel::sumText); empty, with a warning in the log, where the
    // column shows no field of `figures`.
    QString total(int column) const;
    // A first column "序号" numbering the rows from 1.
    void numberRows();
};

namespace ReportLayouts {
// Previews a list's report over `parent`, then lets go of the report and
// the rows read for it behind the window (PrintPreparation::letGo).
void preview(Report report, GridPrint &&list, QWidget *parent);

// Title, period line, column captions (repeated on every page), rows, a
// footer row with "记录数：" (the list's countCaption) and the sums unless
// the list has no totalRow, "第 n 页  共 m 页"; landscape when the columns
// do not fit across a portrait A4 page.
Report gridList(const GridPrint &grid);

// A4 sheet of price tags in two columns, one tag per goods row: "标价签", the
// company, "品名：" g_name, "货号：" g_sn, "规格：" gg_name, "单位：" dw_name,
// "等级：", "产地：", "单价：" g_sj; fields are looked up by those names, the
// company by "company".
Report priceTags(const ReportDataset &goods);
}
