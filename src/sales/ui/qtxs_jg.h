#pragma once
#include "ui/qilanform.h"

class QPushButton;
class QilanGrid;
class QueryModel;

// "会员取挂": the parked counter orders of every operator, oldest first, with
// the lines of the chosen one. "取单(F5)" makes its lines the operator's
// checkout lines; "删除(Del)" drops it.
class TF_Qtxs_Jg : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Qtxs_Jg(QWidget *parent = nullptr);
    // The list for the operator; true when an order was taken back.
    static bool pick(QWidget *parent, const QString &operatorName);

    void setOperator(const QString &operatorName) { m_operator = operatorName; }
    void FormActivate() override;

    bool takeBack();   // "取单(F5)"
    void removeOrder(); // "删除(Del)"

    QilanGrid *cxGrid1View, *cxGrid2View;
    QPushButton *btn_Qd, *btn_Dele, *btn_Export, *btn_Exit;

protected:
    void confirm() override { takeBack(); }
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reloadOrders();
    void showDetail();

    QString m_operator;
    QueryModel *m_orders, *m_lines;
};
