#pragma once
#include "ui/qilanform.h"
#include "sales/salesquery.h"

#include <QPoint>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QilanGrid;
class QueryModel;

// "查找": period, customer name, warehouse and operator for the return
// history and the sales query; the caller runs its lists with filter().
class TF_Xsth_Search : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Xsth_Search(QWidget *parent = nullptr);
    // The conditions chosen with "查询(F5)" (their period in from and to);
    // nothing after "退出(Esc)".
    static std::optional<Sales::SalesQuery::Filter> open(QWidget *parent);
    void FormActivate() override;
    // The chosen conditions; "所有仓库" and "所有操作员" add none, nor a blank name.
    Sales::SalesQuery::Filter filter() const;

    QDateEdit *tdate1, *tdate2;
    QLineEdit *tkh;
    QComboBox *comCk, *comAdmin;

private:
    void pickCustomer();
};

// The customer picker of the search: customers not forbidden, filtered by a
// typed key; the chosen name goes into the search.
class TF_Xsth_Search_KhSele : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Xsth_Search_KhSele(QWidget *parent = nullptr);
    // The name of the customer chosen, the picker standing at `at`
    // (screen position); nothing when closed without a choice.
    static std::optional<QString> pick(QWidget *parent, const QPoint &at);
    void FormActivate() override;
    QString chosenName() const { return m_chosen; }

    QLineEdit *tkey;
    QilanGrid *grid;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reload();
    void choose();
    void modify(); // "修改(F9)": the customer's modify dialog, then the list again
    QueryModel *m_rows;
    QString m_chosen;
};
