#pragma once
#include "documents/ui/documentquerypanel.h"
#include "ui/qilanform.h"
#include "purchasing/purchasequery.h"

#include <QDate>
#include <optional>

class QComboBox;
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
    void runQuery() override;
    void closeQueries();

    // The document number behind the current row of the chosen view ("" when
    // its grid is empty) and its supplier.
    QString currentNumber() const;
    QString currentSupplierSn() const;
    // The filter dialog; true when it ran the query.
    bool searchDialog();
    // The list report of the chosen view, previewed.
    void printList();
    // Exports the upper (or, with lower, the lower) grid of the chosen view.
    void exportGrid(bool lower);

protected:
    void refreshLines() override;
    void refreshGoodsMoves() override;

private:
    void setupGrids();
    void setupReceiptGrids();
    void setupReturnGrids();

    PurchaseQuery::Kind m_kind;
    QString m_warehouse, m_operator;
    QueryModel *m_docs, *m_lines, *m_summary, *m_goodsMoves, *m_detail;

};

// "查找": range, warehouse, operator and supplier for the query views.
class TF_Cgth_Zdth_Search : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search(QWidget *parent = nullptr);
    // What "查询(F5)" chose.
    struct Choice {
        QDate from, to;
        QString supplier;     // the trimmed supplier box
        QString warehouseKey; // "" for "所有仓库"
        QString operatorName; // "" for "所有操作员"
    };
    // Nothing when the operator left.
    static std::optional<Choice> open(QWidget *parent);
    void FormActivate() override;

    QDateEdit *tdate1, *tdate2;
    QComboBox *comCk, *comCzy;
    QLineEdit *tghs;
    QString warehouseKey() const; // "" for "所有仓库"
    QString operatorName() const; // "" for "所有操作员"

private:
    void pickSupplier();
};

// The supplier picker of the filter dialog.
class TF_Cgth_Zdth_Search_GhsSele : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search_GhsSele(QWidget *parent = nullptr);
    // Shown at `at`; the name of the supplier chosen, nothing when the
    // operator left.
    static std::optional<QString> open(QWidget *parent, const QPoint &at);
    void FormActivate() override;
    void FormClose() override;
    QString chosenName() const { return m_chosen; }
    QilanGrid *grid() const { return m_grid; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose();
    void modify();
    QLineEdit *tkey;
    QilanGrid *m_grid;
    QueryModel *m_suppliers;
    QString m_chosen;
};

namespace PurchaseQueryUi {
// The supplier grid of the choosers, filtered by a typed key.
void setupSupplierGrid(QilanGrid *grid, bool withCode);
void filterSuppliers(QilanGrid *grid, const QString &key);
// Opens the supplier modify dialog on the code; true when it was saved.
bool modifySupplier(QWidget *parent, const QString &supplierSn);
void setVariables(Report &report, const QMap<QString, QString> &values);
}
