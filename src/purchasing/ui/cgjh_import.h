#pragma once
#include "platform/ui/qilanform.h"
#include "purchasing/receiptimport.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QilanGrid;
class QueryModel;

// "采购单据导入": step one reads a workbook of the receipt template into the
// operator's scratch rows, step two lists them with their status, and
// "导入(F5)" turns the importable ones into lines of the receipt in entry.
class TF_Cgjh_Import : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Import(QWidget *parent = nullptr);

    // The receipt the lines go under and the operator whose scratch rows
    // carry the workbook; FormActivate starts from them.
    void open(const QString &receiptNo, const QString &operatorName)
    {
        m_receiptNo = receiptNo;
        m_operator = operatorName;
    }

    void FormActivate() override;
    void FormClose() override;

    // Reads a workbook (the path from the file dialog).
    void openFile();
    void importRows();

    int totalRows = 0;
    int failedRows = 0;

    QGroupBox *grpStep1, *grpStep2;
    QLabel *lblHelp, *lblTemplate;
    QPushButton *btnOpen, *btnNext, *btnCancel, *btnPrior, *btnImport, *btnCancel2;
    QilanGrid *cxGridView;

protected:
    // Another document's import on the same two steps: what reads the
    // workbook, where the importable rows go, its template, and the column of
    // the scratch rows that holds a row's status.
    virtual ReceiptImport::Examined stageFile(const QString &path);
    virtual QString copyRows();
    virtual QString templateFile() const;
    virtual QString statusColumn() const { return QStringLiteral("ts_dzl"); }
    const QString &documentNo() const { return m_receiptNo; }
    const QString &operatorName() const { return m_operator; }

    void confirm() override { importRows(); }
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showStep(int step);
    void nextStep();

    QString m_receiptNo;
    QString m_operator;
    QueryModel *m_rows;
};
