#pragma once
#include "ui/qilanform.h"

#include <optional>

class KccxSupplierPanel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QueryModel;

// "查找": the stock of the goods last bought from one supplier, with an
// optional comparison on the quantity, loaded into the stock query's list.
class TF_Kccx_Cx : public QilanForm {
    Q_OBJECT
public:
    // The filter fills `list`, the stock query's list.
    explicit TF_Kccx_Cx(QWidget *parent = nullptr, QueryModel *list = nullptr);

    // Fills the stock query's list; the row of the warehouse chosen in the
    // filter's list (which lists what the stock query's does), none when
    // the operator left.
    static std::optional<int> open(QWidget *parent, QueryModel &list);

    void FormActivate() override;
    // "确定(F5)": the filter into the stock list, then close.
    void btnOkClick();
    // The supplier picked from the panel; "" while none was picked.
    QString supplierSn() const { return m_supplierSn; }

    QComboBox *comCk, *comKc;
    QLineEdit *tGhs, *tkc;
    QPushButton *btnSearch, *btnOk, *btnExit;
    KccxSupplierPanel *RzPanel_Ghs;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSuppliers();
    // Only a supplier picked from the panel filters; typed text does not.
    QString m_supplierSn;
    QueryModel *m_list = nullptr;
};
