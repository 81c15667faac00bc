#pragma once
#include <QVariantList>
#include <QWidget>

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QilanGrid;
struct GridPrint;

// The three views over saved documents of a kind: "单据表" (documents, and
// the lines of the current one below them), "汇总表" (goods summed, and the
// movements of the current goods below) and "明细表" (every movement), with
// keyword, date range and date menu. A kind's query is a subclass that sets
// up the grids' columns and opens its lists through its service.
class DocumentQueryPanel : public QWidget {
    Q_OBJECT
public:
    enum View { Documents, Summary, Detail };
    struct Setup {
        QString keyCaption;      // "按供货商/单据号查询："
        QString dateCaption;     // "查询日期："
        QString linesCaption;    // above the lines of the current document
        QString movesCaption;    // above the movements of the current goods
        QString docLabelName;    // objectName of "单号  供货商" over the lines
        QString goodsLabelName;  // objectName of the goods name over the movements
        bool runOnEnter = true;  // Enter in the key box runs the query
        bool previewSummary = false; // a double click on the summary previews too
    };
    explicit DocumentQueryPanel(const Setup &setup, QWidget *parent = nullptr);

    View view() const;
    void setView(View v); // shows its panel and runs the query
    // Range := the date menu's last month up to today, view := documents.
    void resetRange();
    // Runs the query of the chosen view; errors are shown to the operator.
    virtual void runQuery() = 0;
    // A list report over a grid's rows with the given (field, caption)
    // columns, the named fields summed.
    static GridPrint listOf(const QilanGrid *g, const QString &title, const QString &period,
                            const QList<QPair<QString, QString>> &columns, const QStringList &sumFields);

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
    // The lines of the current document, the movements of the current goods.
    virtual void refreshLines() = 0;
    virtual void refreshGoodsMoves() = 0;
    // Runs work; a failed read (DbError) is shown and false returned.
    bool guarded(const std::function<void()> &work);
};
