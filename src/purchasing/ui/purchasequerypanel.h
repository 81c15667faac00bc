#pragma once
#include "documents/ui/documentfilter.h"
#include "documents/ui/documentquerypanel.h"
#include "ui/qilanform.h"
#include "purchasing/purchasequery.h"

#include <QDate>
#include <optional>

class QueryModel;
class Report;

// The purchase receipts or returns in the three views of the document query,
// shared by the purchase document query and the return query tab of the
// return form.
class PurchaseQueryPanel : public DocumentQueryPanel {
    Q_OBJECT
public:
    PurchaseQueryPanel(PurchaseQuery::Kind kind, QWidget *parent = nullptr);

    void clearFilters();
    PurchaseQuery::Filter filter() const;
    // The supplier behind the current row of the chosen view.
    QString currentSupplierSn() const;
    // The filter dialog; true when it ran the query.
    bool searchDialog();

protected:
    void openView(View v, QueryModel &into) override;
    void openLines(QueryModel &into, const QString &number) override;
    void openGoodsMoves(QueryModel &into, const QString &goodsSn) override;

private:
    PurchaseQuery::Kind m_kind;
    QString m_warehouse, m_operator;
};

// "查找": range, warehouse, operator and supplier for the query views.
class TF_Cgth_Zdth_Search : public DocumentFilterDialog {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search(QWidget *parent = nullptr);
};

// The supplier picker of the filter dialog.
class TF_Cgth_Zdth_Search_GhsSele : public NamePicker {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search_GhsSele(QWidget *parent = nullptr);
    // Shown at `at`; the name of the supplier chosen, nothing when the
    // operator left.
    static std::optional<QString> open(QWidget *parent, const QPoint &at) { return pick<TF_Cgth_Zdth_Search_GhsSele>(parent, at); }
};

namespace PurchaseQueryUi {
// The supplier grid of the choosers: code, name, contact, telephone, address.
QList<GridColumn> supplierColumns();
void setupSupplierGrid(QilanGrid *grid);
// Opens the supplier modify dialog on the code; true when it was saved.
bool modifySupplier(QWidget *parent, const QString &supplierSn);
void setVariables(Report &report, const QMap<QString, QString> &values);
// The template `templateName` with the lines of the document `number` that
// `openLines` reads and the company's variables. Throws DbError.
// The one copy of a saved receipt or purchase return, as every window
// prints it: its template, lines and PurchaseQuery::documentVariables().
// Throws DbError.
Report savedReport(PurchaseQuery::Kind kind, const QString &number);
Report companyReport(const QString &templateName, void (*openLines)(QueryModel &, const QString &),
                     const QString &number);
}
