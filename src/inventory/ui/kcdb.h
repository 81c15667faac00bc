#pragma once
#include "documents/ui/documentform.h"
#include "documents/ui/documentquerypanel.h"
#include "inventory/transferposting.h"
#include "inventory/transferqueries.h"
#include "inventory/ui/stockdocui.h"
#include "ui/qilanform.h"

#include <optional>

class QComboBox;
class QueryModel;
class QTabWidget;
class Report;

// The saved transfers of a period in the three views: documents (with the
// lines of the current one), goods summed (with the documents holding the
// current goods) and every line. Drafts never show: each list joins the
// lines with their header. Warehouses and employees are joined loosely, so a
// transfer whose employee was deleted is still listed.
class KcdbQueryPanel : public DocumentQueryPanel {
    Q_OBJECT
public:
    using Filter = Inventory::TransferQueries::Filter;
    explicit KcdbQueryPanel(QWidget *parent = nullptr);

    void setFilter(const Filter &f) { m_filter = f; }
    const Filter &filter() const { return m_filter; }
    // Range := the current month up to today, documents view, no filter.
    void enter();

    // The number behind the current row of the shown view, and that row's
    // date, handler and warehouse names ("" when its list is empty).
    struct Current {
        QString number, date, handler, fromName, toName;
    };
    Current current() const;

protected:
    void openView(View v, QueryModel &into) override;
    void openLines(QueryModel &into, const QString &number) override;
    void openGoodsMoves(QueryModel &into, const QString &goodsSn) override;

private:
    Filter m_filter;
};

// "库存调拨": one transfer between two warehouses in entry, and the query
// page of the saved ones. The lines stay draft transfer lines under the
// shown number until the save posts them.
class TF_Kcdb : public DocumentForm {
    Q_OBJECT
public:
    explicit TF_Kcdb(QWidget *parent = nullptr, bool queryPage = false);

    // The window on its entry page, or on its query page (the business
    // analysis opens it there).
    static void open(QWidget *parent, bool queryPage = false);
    void FormActivate() override;
    void printDocument(int copies) override;
    void previewDocument() override;

    // The transfer's document report: the lines of the number with the
    // header values as shown. Throws DbError.
    static Report transferReport(const QString &number, const QString &date, const QString &handler,
                                 const QString &fromName, const QString &toName);

    QComboBox *comCk2;
    QTabWidget *cxPage;
    KcdbQueryPanel *query;

protected:
    void openLines(QueryModel &into) const override;
    Report documentReport() const override;
    Money payableOfDraft() const override { return {}; }
    void documentStarted() override;
    QString refusal() const override;
    bool settle(const Money &payable, const Money &paid) override;
    PostingOutcome post() override;
    void openPicker() override;
    void openLineDialog(qint64 lineId) override;
    void showLineButtons(bool haveLines) override;
    void keyPressEvent(QKeyEvent *event) override;
    void importLines(int) override;

private:
    // The transfer in entry, as the checks and the posting take it.
    Inventory::Transfer transfer() const;
    void buildQueryPage();
    void pickHandler();
    bool sameWarehouses();
    void previewSaved();
    void advancedQuery();

    bool m_openQuery = false;
};

// "库存调拨高级查询": source, destination and handler for the query page.
class TF_Kcdb_Cx : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Kcdb_Cx(QWidget *parent = nullptr);
    // The filter chosen; nothing when the operator left.
    static std::optional<KcdbQueryPanel::Filter> open(QWidget *parent);
    void FormActivate() override;
    void confirm() override { accept(); }
    // The chosen filter ("" for the "所有…" items).
    KcdbQueryPanel::Filter filter() const;

    QComboBox *comCk, *comCk2, *comUser;
};
