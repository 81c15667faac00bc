#pragma once
#include "documents/ui/documentform.h"
#include "documents/ui/documentquerypanel.h"
#include "inventory/lossoverflowqueries.h"
#include "inventory/ui/stockdocui.h"
#include "ui/qilanform.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QueryModel;
class QTabWidget;
class Report;

// The saved losses or overflows (comType) of a period in the three views.
// Warehouses and employees are joined loosely: a document whose employee
// was deleted is still listed.
class BsbyQueryPanel : public DocumentQueryPanel {
    Q_OBJECT
public:
    using Filter = Inventory::LossOverflowQueries::Filter;
    explicit BsbyQueryPanel(QWidget *parent = nullptr);

    Inventory::LossOverflowKind kind() const;
    void setFilter(const Filter &f) { m_filter = f; }
    // Range := the current month, losses, documents view, no filter.
    void enter();

    QComboBox *comType;

protected:
    void openView(View v, QueryModel &into) override;
    void openLines(QueryModel &into, const QString &number) override;
    void openGoodsMoves(QueryModel &into, const QString &goodsSn) override;

private:
    void setCaptions();
    Filter m_filter;
};

// "商品报损/报溢": one loss or overflow report in entry (comDjlx chooses),
// and the query page of the saved ones.
class TF_Bsby : public DocumentForm {
    Q_OBJECT
public:
    explicit TF_Bsby(QWidget *parent = nullptr, bool queryPage = false);

    // The window on its entry page, or on its query page (the business
    // analysis opens it there).
    static void open(QWidget *parent, bool queryPage = false);
    void FormActivate() override;
    Inventory::LossOverflowKind kind() const;

    // The document report of a saved or entered document. Throws DbError.
    static Report documentReport(Inventory::LossOverflowKind kind, const QString &number, const QString &date,
                                 const QString &warehouse, const QString &handler, const QString &note,
                                 const QString &operatorName);

    QComboBox *comDjlx;
    QLabel *LabelTitle, *LabelRq = nullptr;
    QTabWidget *cxPage;
    BsbyQueryPanel *query;

protected:
    void openLines(QueryModel &into) const override;
    Report documentReport() const override;
    void documentStarted() override;
    bool settle(const Money &payable, const Money &paid) override;
    PostingOutcome post() override;
    void afterPosting(const QString &number) override;
    void openPicker() override;
    void openLineDialog(qint64 lineId) override;
    void showLineButtons(bool haveLines) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Inventory::LossOverflow document() const;
    void switchKind(int index);
    void pickHandler();
    void previewSaved();
    void advancedQuery();

    bool m_openQuery = false;
    quint64 m_ticket = 0;
};

// "报损确认" / "报溢确认": the goods with their total stock before and after;
// "确定(F5)" goes on to the last question, "退出(Esc)" writes nothing.
class TF_Bsby_Confirm : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Bsby_Confirm(QWidget *parent = nullptr);
    // True when the operator confirmed.
    static bool open(QWidget *parent, Inventory::LossOverflowKind kind, const Inventory::Confirmation &c);
    void present(Inventory::LossOverflowKind kind, const Inventory::Confirmation &c);
    void confirm() override { accept(); }

    QilanGrid *grid(Inventory::LossOverflowKind kind) const;

private:
    QWidget *m_panels[2];
    QLabel *m_warehouse[2], *m_total[2];
    QilanGrid *m_grids[2];
    QueryModel *m_rows;
};

// "库存报损查询" / "库存报溢查询": warehouse, handler and the count-only box.
class TF_Bsby_Cx : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Bsby_Cx(QWidget *parent = nullptr);
    // The filter chosen for the kind's documents; nothing when the operator left.
    static std::optional<BsbyQueryPanel::Filter> open(QWidget *parent, Inventory::LossOverflowKind kind);
    void prepare(Inventory::LossOverflowKind kind);
    void confirm() override { accept(); }
    BsbyQueryPanel::Filter filter() const;

    QComboBox *comCk, *comUser;
    QCheckBox *chkPd;
    QLabel *ckname;
};
