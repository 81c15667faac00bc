#pragma once
#include "ui/qilanform.h"

#include <QPoint>
#include <optional>

class QLineEdit;
class QPushButton;
class QilanGrid;
class QueryModel;

// "选择要导入到当前销售单的采购进货单据": the goods of one saved purchase
// receipt become lines of the sale in entry, at their preset retail prices.
class TF_Spxs_Cgd_Import : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxs_Cgd_Import(QWidget *parent = nullptr);

    // Copies a receipt into the sale `saleNo`, entered by the operator; the
    // window stands at `at` (screen position) when given.
    static void open(QWidget *parent, const QString &saleNo, const QString &operatorName,
                     const std::optional<QPoint> &at = std::nullopt);

    void FormActivate() override;
    void FormClose() override;
    // "确定(F5)": copies the chosen receipt and closes.
    void copyChosen();

    QLineEdit *tkey;
    QilanGrid *cxGridView;
    QPushButton *btnSearch, *btnOK, *btnCancel;

protected:
    void confirm() override { copyChosen(); }
    void keyPressEvent(QKeyEvent *event) override;

private:
    void search();

    QString m_saleNo;
    QString m_operator;
    QueryModel *m_receipts;
};
