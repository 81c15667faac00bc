/*
 * Declares the employee window and the log dialogs it opens. The window keeps one employee code,
 * m_employee, which btnGhs1OKClick sets and the document, total, note and log functions read. The
 * two log dialogs differ only in the flag they give YwyrzDialog; their data travels in an Entry,
 * which run() copies into the dialog before showing it.
 */
#pragma once
#include "documents/ui/openers.h"
#include "ui/qilanform.h"
#include "ui/windowentry.h"

class DirectionTotals;
class QDateEdit;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QueryModel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class ListPanel;
class QilanGrid;
class YwyrzDialog;

// "业务员管理": the documents an employee handled, their lines, his totals,
// a note about him and a dated log.
class TF_Ywygl : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Ywygl(QWidget *parent = nullptr);
    static void open(QWidget *parent);
    void FormActivate() override;
    void FormClose() override;

    void searchYwy();
    void setYwyDetail();
    void getSumLabel();
    void btnChaKanClick();
    void btnGhs1OKClick();
    void cxPageChange();
    void btnSaveClick();

    // These hand out widgets that belong to the window; a caller must not delete them or use them
    // after the window is gone.
    QilanGrid *documents() const { return m_docs; }
    QilanGrid *lines() const { return m_lines; }
    QilanGrid *logGrid() const { return m_log; }
    DirectionTotals *totals() const { return m_totals; }
    QilanGrid *picker() const { return m_users; }
    QFrame *pickerPanel() const { return m_panel; }
    QTabWidget *pages() const { return m_pages; }
    // The code of the employee on show.
    QString employee() const { return m_employee; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHBoxLayout *buildSearchBar();
    QGroupBox *buildSalesmanHeader();
    void buildSalesmanPicker();
    QWidget *buildDocumentsPage();
    QWidget *buildNotesPage();
    void reopenUsers();
    void showPicker();
    void runLog();
    void openStatistics(Openers::SalesmanStatistics::Side side, const QString &caption);
    void logDialog(bool modify);
    void deleteLog();

    QLineEdit *m_key;
    QLabel *m_name, *m_duty, *m_tele, *m_address;
    QLabel *m_cgje, *m_wfyf, *m_xsje, *m_khyf;
    QTabWidget *m_pages;
    ListPanel *m_logList;
    QilanGrid *m_docs, *m_lines, *m_log, *m_users;
    // One model for each grid: employees, documents, lines and log. FormClose closes their queries
    // without deleting them.
    QueryModel *m_userRows, *m_docRows, *m_lineRows, *m_logRows;
    QPlainTextEdit *m_note;
    QFrame *m_panel;
    DirectionTotals *m_totals;
    // Empty until an employee has been confirmed in the picker; btnSaveClick does nothing while it
    // is.
    QString m_employee;
};

// "业务员日志": one dated entry about the employee on show.
class YwyrzDialog : public QilanForm {
    Q_OBJECT
public:
    // What it is opened for: the employee, and the entry the view stands on.
    struct Entry {
        QString employeeSn;
        // Stays 0 when the log is empty. Only a change uses it, and the modify button checks for a
        // row first.
        qint64 logId = 0;
        QString logDate, logText;
    };
    YwyrzDialog(bool modify, QWidget *parent);
    // Serves the open() of both dialogs. The fields are set before w.run() because FormActivate
    // reads logDate and logText. Whether the entry was saved is not passed back.
    template <class T> static void run(QWidget *parent, const Entry &entry)
    {
        Windows::Opening<T> w(parent);
        w->employeeSn = entry.employeeSn;
        w->logId = entry.logId;
        w->logDate = entry.logDate;
        w->logText = entry.logText;
        w.run();
    }
    void FormActivate() override;
    bool saveValue();
    // The request of this opening.
    QString employeeSn;
    qint64 logId = 0;
    QString logDate, logText;

private:
    // True changes the entry named by logId, false writes a new one.
    bool m_modify;
    QDateEdit *m_date;
    QPlainTextEdit *m_text;
};

class TF_Ywyrz_Add : public YwyrzDialog {
    Q_OBJECT
public:
    explicit TF_Ywyrz_Add(QWidget *parent = nullptr) : YwyrzDialog(false, parent) {}
    static void open(QWidget *parent, const YwyrzDialog::Entry &entry) { run<TF_Ywyrz_Add>(parent, entry); }
};

class TF_Ywyrz_Modi : public YwyrzDialog {
    Q_OBJECT
public:
    explicit TF_Ywyrz_Modi(QWidget *parent = nullptr) : YwyrzDialog(true, parent) {}
    static void open(QWidget *parent, const YwyrzDialog::Entry &entry) { run<TF_Ywyrz_Modi>(parent, entry); }
};
