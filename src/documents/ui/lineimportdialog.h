#pragma once
#include "documents/lineimport.h"
#include "ui/gridmodel.h"
#include "ui/qilanform.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QilanGrid;
class QueryModel;

// The two steps of importing document lines from a workbook: step one reads
// a file of the kind's template into the operator's scratch rows, step two
// lists them with their status ("√" importable, "!" a problem but imported,
// "×" refused), and "导入(F5)" turns the rows that may go into lines of the
// document in entry. A kind's import is a subclass that reads and copies its
// rows through its service.
class LineImportDialog : public QilanForm {
    Q_OBJECT
public:
    struct Setup {
        QString objectName;
        QString title;
        QString help;                // the operating instructions of step one
        QList<GridColumn> columns;   // step two's columns after the status sign
    };
    LineImportDialog(const Setup &setup, QWidget *parent = nullptr);

    // The document the lines go under and the operator whose scratch rows
    // carry the workbook; FormActivate starts from them.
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
    const QString &number() const { return m_number; }
    const QString &operatorName() const { return m_operator; }
    // The kind's service: stage the file, copy the rows that may go.
    virtual Documents::LineImport::Examined stageFile(const QString &path) = 0;
    virtual QString copyRows() = 0;
    virtual QString templatePath() const = 0;

    void confirm() override { importRows(); }
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showStep(int step);
    void nextStep();

    QString m_number;
    QString m_operator;
    QueryModel *m_rows;
};
