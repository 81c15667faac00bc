#pragma once
#include "ui/grid.h"
#include "ui/listprint.h"
#include "ui/reportlayouts.h"

#include <QHBoxLayout>
#include <QVariantList>
#include <QWidget>

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QilanGrid;
class QueryModel;
struct GridPrint;

// The three views over saved documents of a kind: "单据表" (documents, and
// the lines of the current one below them), "汇总表" (goods summed, and the
// movements of the current goods below) and "明细表" (every movement), with
// keyword, date range and date menu. A kind's query is a subclass that
// says in its setup what the five grids show and what the three list reports
// print, and opens its lists through its service (`openView`, `openLines`,
// `openGoodsMoves`); the panel keeps the rows, follows the current document
// and goods, prints and exports.
class DocumentQueryPanel : public QWidget {
    Q_OBJECT
public:
    enum View { Documents, Summary, Detail };
    // What one grid shows.
    struct GridSetup {
        QList<GridColumn> columns;
        QList<GridFooter> footer;
    };
    struct Grids {
        GridSetup documents, lines, summary, goodsMoves, detail;
    };
    // A view's list report: its title, the (field, caption) columns, the
    // fields summed.
    struct ListSetup {
        QString title;
        QList<QPair<QString, QString>> columns;
        QStringList sums;
        // Under the table: each caption with the sum of its field.
        ListPrint::Notes notes = {};
        // Before the row count in the total row ("": "记录数：").
        QString countCaption = {};
    };
    struct Lists {
        ListSetup documents, summary, detail;
    };
    struct Setup {
        QString keyCaption;      // "按供货商/单据号查询："
        QString dateCaption;     // "查询日期："
        QString linesCaption;    // above the lines of the current document
        QString movesCaption;    // above the movements of the current goods
        QString docLabelName;    // objectName of "单号  供货商" over the lines
        QString goodsLabelName;  // objectName of the goods name over the movements
        bool runOnEnter = true;  // Enter in the key box runs the query
        bool previewSummary = false; // a double click on the summary previews too
        Grids grids;
        Lists lists;
        QString printedCaption = QStringLiteral("打印日期"); // before the print's time in the period line
        QString numberField = QStringLiteral("gl_djh"); // the number in the documents grid
        QString partyField;      // the party beside the number over the lines ("": the number alone)
    };
    explicit DocumentQueryPanel(const Setup &setup, QWidget *parent = nullptr);

    View view() const;
    void setView(View v); // shows its panel and runs the query
    // Range := the date menu's last month up to today, view := documents.
    void resetRange();
    // Runs the query of the chosen view; errors are shown to the operator.
    virtual void runQuery();
    // The grids' columns and footers, the list reports (a kind whose words
    // change with a choice sets them again).
    void setGrids(const Grids &grids);
    void setLists(const Lists &lists) { m_lists = lists; }
    // The list report of the chosen view, previewed.
    void printList();
    // Exports the upper (with lower: the lower) grid of the chosen view.
    void exportList(bool lower = false);
    // Lets go of the rows read.
    void closeQueries();
    // The document number behind the current row of the shown view ("" when
    // its list is empty); a field of that row, `documentsField` in the
    // documents view and `field` in the others.
    QString currentNumber() const;
    QString currentValue(const QString &documentsField, const QString &field) const;
    // The grid whose rows name documents in the shown view: the documents,
    // the documents of the current goods, or the detail.
    const QilanGrid *shownGrid() const;
    // A list report over a grid's rows with the given (field, caption)
    // columns under the grid's bands, the named fields summed, read in the
    // print's progress window
    // (PrintPreparation::readRows); nothing when the print is not to be made.
    static std::optional<GridPrint> listOf(PrintPreparation &reading, const QilanGrid *g, const QString &title,
                                           const QString &period, const QList<QPair<QString, QString>> &columns,
                                           const QStringList &sumFields);
    // Previews that list over `parent` (ReportLayouts::gridList) with the
    // notes under its table, the report's variables set to the given (name,
    // value) pairs, the row count under its caption ("": "记录数：").
    static void previewList(QWidget *parent, const QilanGrid *g, const QString &title, const QString &period,
                            const QList<QPair<QString, QString>> &columns, const QStringList &sumFields,
                            const QList<QPair<QString, QString>> &variables = {},
                            const ListPrint::Notes &notes = {}, const QString &countCaption = {});

    QLineEdit *tchkKey;
    QDateEdit *tdate1, *tdate2;
    QPushButton *btnMenu, *btnSearch2;
    QRadioButton *rbDjb, *rbHzb, *rbMxb;
    QWidget *RzPanel_Djb, *RzPanel_Hzb, *RzPanel_Mxb;
    QilanGrid *docGrid;       // cxGrid2
    QilanGrid *lineGrid;      // cxGrid3
    QilanGrid *summaryGrid;   // cxGrid4
    QilanGrid *goodsMoveGrid; // cxGrid1
    QilanGrid *detailGrid;    // cxGrid5
    QLabel *docLabel, *goodsLabel;

signals:
    // Double click on a document, a detail row (or a summary row, when set up).
    void previewRequested();

protected:
    // The kind's reads (each throws DbError): the rows of a view, the lines
    // of a document, the documents holding a goods.
    virtual void openView(View v, QueryModel &into) = 0;
    virtual void openLines(QueryModel &into, const QString &number) = 0;
    virtual void openGoodsMoves(QueryModel &into, const QString &goodsSn) = 0;
    // The lines of the current document, the movements of the current goods.
    void refreshLines();
    void refreshGoodsMoves();
    // Runs work; a failed read (DbError) is shown and false returned.
    bool guarded(const std::function<void()> &work);

private:
    QHBoxLayout *buildFilterRow(const Setup &setup);
    void buildPanels(const Setup &setup);
    QueryModel *model(const QilanGrid *g) const;
    Lists m_lists;
    QString m_printed, m_numberField, m_partyField;
};
