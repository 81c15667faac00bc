#pragma once
#include "masterdata/import.h"
#include "ui/qilanform.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;
class QilanGrid;
class QueryModel;

// The Excel import wizard: the field page (open a workbook, map its columns)
// and the data page (the staged rows, tick, import). The goods import puts
// its introduction and class pages in front; the partner imports open on
// the field page.
class ImportWizard : public QilanForm {
    Q_OBJECT
public:
    void FormActivate() override;
    void FormClose() override;

    Import::Session &session() { return m_session; }
    QStackedWidget *pages() const { return m_pages; }
    QWidget *fieldPage() const { return m_fieldPage; }
    QWidget *dataPage() const { return m_dataPage; }

    // "打开文件": pick a workbook and list its columns.
    void btnOpenClick();
    // Reads the workbook file into the mapping (what the open dialog leads to).
    bool openWorkbook(const QString &path);
    // "下一步" on the field page: stage the rows and show them.
    void setcxGrid4Value();
    // "导入".
    void btnImportClick();
    // "软件提供的Excel模板".
    void openTemplate();

protected:
    struct Texts {
        QString caption;       // window title
        QString templateFile;  // in 模板文件/
        QString dataWord;      // "商品" / "客户" / "供货商"
        QString keyCaption;    // caption of the staged key column
        QString fieldCaption;  // field page group before a workbook is read
        // Not read: the window that opens a wizard re-reads its own list
        // when the wizard closes.
        QString listQuery;
    };
    ImportWizard(Import::Target target, const Texts &texts, QWidget *parent);

    // The page the window opens on.
    virtual QWidget *firstPage() const { return m_fieldPage; }
    // Hands the window's options to the session before staging and import.
    virtual void applyOptions() {}
    // Staging and importing, on a long job's worker (`job`): they read no
    // widget (applyOptions has run first on the GUI thread). A wizard whose
    // rows the session does not know (members) does them itself on the
    // session's mapping.
    virtual Documents::PostingOutcome stageRows(bool tickAll, LongJob::Context *job) { return m_session.stage(tickAll, job); }
    virtual int stagedRows() const { return m_session.stagedCount(); }
    virtual Import::Session::Outcome importStaged(LongJob::Context *job) { return m_session.importRows(job); }
    // Runs `work` as a long job behind the progress window, reaching the open
    // set on the worker's own connection. Refused with the message of what
    // `work` answered, or of the job's failure or cancel.
    Documents::PostingOutcome runLong(const std::function<Documents::PostingOutcome(LongJob::Context &)> &work);

    // Empties the mapping and shows the field page.
    void enterFieldPage();
    QLabel *templateLink(QWidget *parent);
    QPushButton *addButton(QWidget *parent, const char *name, const QString &caption);
    QPushButton *cancelButton(QWidget *parent, const char *name);
    // Lays out a page: its group above a row of buttons (right-aligned, then
    // "取消"). Returns the row, whose start takes any left-hand parts.
    QHBoxLayout *layPage(QWidget *page, QWidget *group, const QList<QWidget *> &buttons, const char *cancelName);

    QStackedWidget *m_pages;
    QWidget *m_fieldPage;
    QWidget *m_dataPage;
    QGroupBox *m_fieldGroup;
    QVBoxLayout *m_fieldTop;      // above the mapping grid
    QHBoxLayout *m_fieldButtons;  // the field page's buttons
    QHBoxLayout *m_dataOptions;   // tick boxes of the data page
    QVBoxLayout *m_dataNotes;     // notes under the staged grid
    QTableWidget *cxGrid3;        // the mapping
    QilanGrid *cxGrid4;           // the staged rows
    QPushButton *btnOpen;
    QPushButton *btnNext2;
    QPushButton *btnPrev3;
    QPushButton *btnImport;
    QCheckBox *chkAll;
    // The member import closes once its summary is read; the others stay
    // open on their rows' results.
    bool m_closeAfterImport = false;

private:
    void buildFieldPage();
    void buildDataPage();
    void connectActions();
    void fillMapping();
    void updateImportButton();
    void reopenData();

    Import::Session m_session;
    Texts m_texts;
    QueryModel *m_staged; // the staged rows cxGrid4 shows
    QGroupBox *m_dataGroup;
};

// The customer and supplier imports: the field page carries the template
// link, the data page the note on repeated names.
class PartnerImportWizard : public ImportWizard {
    Q_OBJECT
protected:
    PartnerImportWizard(bool customers, QWidget *parent);
};
