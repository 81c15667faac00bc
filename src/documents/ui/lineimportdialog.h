#pragma once
#include "documents/lineimport.h"
#include "ui/gridmodel.h"
#include "ui/qilanform.h"
#include "ui/windowentry.h"

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QilanGrid;
class QueryModel;

// The two steps of importing document lines from a workbook: step one reads
// a file of the kind's template into the operator's scratch rows, step two
// lists them with their status ("√" importable, "!" a problem but imported,
// "×" refused), and "导入(F5)" turns the rows that may go into lines of the
// document in entry. A kind's import is a subclass that hands its setup, with
// its service's functions, to this one.
class LineImportDialog : public QilanForm {
    Q_OBJECT
public:
    struct Setup {
        QString objectName;
        QString title;
        QString help;                // the operating instructions of step one
        QList<GridColumn> columns;   // step two's columns after the status sign
        // The kind's service: the workbook at a path staged as the
        // operator's rows; the rows that may go copied under the number
        // (done, or refused with the message); the template's path.
        std::function<Documents::LineImport::Examined(const QString &path, const QString &operatorName)> stage;
        std::function<Documents::PostingOutcome(const QString &number, const QString &operatorName)> copy;
        std::function<QString()> templatePath;
    };
    // The setup of goods lines from the template: the instructions name the
    // goods (`goods`: "要调拨的商品：商品编号、…") and the document they go
    // into ("调拨单"); step two shows the unit price when `prices`.
    static Setup goodsLines(const QString &objectName, const QString &title, const QString &goods,
                            const QString &document, bool prices);
    LineImportDialog(const Setup &setup, QWidget *parent = nullptr);

    // The whole opening of a kind's import into the document `number` in
    // entry, through the operator's rows.
    template <class Import> static void openInto(QWidget *parent, const QString &number, const QString &operatorName)
    {
        Windows::Opening<Import> w(parent);
        w->LineImportDialog::open(number, operatorName);
        w.run();
    }

    // The document the lines go under and the operator whose scratch rows
    // carry the workbook; FormActivate starts from them.
    using QilanForm::open; // QDialog's own open() stays beside this one
    void open(const QString &number, const QString &operatorName)
    {
        m_number = number;
        m_operator = operatorName;
    }

    void FormActivate() override;
    void FormClose() override;

    // Reads a workbook (the path from the file dialog).
    void openFile();
    // Reads the workbook at the path (the file dialog's choice).
    void readFile(const QString &path);
    void importRows();

    int totalRows = 0;
    int failedRows = 0;

    QGroupBox *grpStep1, *grpStep2;
    QLabel *lblTemplate;
    QPushButton *btnOpen, *btnNext, *btnCancel, *btnPrior, *btnImport, *btnCancel2;
    QilanGrid *cxGridView;

protected:
    void confirm() override { importRows(); }
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showStep(int step);
    void nextStep();

    Setup m_setup;
    QString m_number;
    QString m_operator;
    QueryModel *m_rows;
};

// The entry of a kind's import `Window`, written once:
//
//     class TF_Cgjh_Import : public LineImportEntry<TF_Cgjh_Import> { Q_OBJECT … };
//
// open(parent, number, operatorName) imports into the document `number` in
// entry through the operator's rows.
template <class Window> class LineImportEntry : public LineImportDialog {
public:
    using LineImportDialog::LineImportDialog;
    using LineImportDialog::open;
    static void open(QWidget *parent, const QString &number, const QString &operatorName)
    {
        openInto<Window>(parent, number, operatorName);
    }
};
