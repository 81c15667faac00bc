#pragma once
#include "platform/ui/qilanform.h"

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
    explicit TF_Kccx_Cx(QWidget *parent = nullptr);

    void FormActivate() override;
    // The stock query's list the filter fills.
    void setStockList(QueryModel *list) { m_list = list; }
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
