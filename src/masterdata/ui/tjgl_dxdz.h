#pragma once
#include "masterdata/priceadjust.h"
#include "platform/ui/qilanform.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QilanGrid;
class QueryModel;

// "单项打折": the discount each customer class gets on the goods in
// gSelSupplierSn. Rates set here are stored only by "保存(F5)"; closing
// otherwise leaves the stored rates as they were.
class TF_Spxxgl_Dxdz : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Dxdz(QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;
    // "修改折扣(F3)" on the current class.
    void modifyDiscount();
    bool saveValue();
    const ItemDiscount::Pending &pending() const { return m_pending; }

    QLabel *lblName, *lblSj;
    QilanGrid *cxGrid1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillClasses();
    QString m_code;
    Money m_salePrice;
    ItemDiscount::Pending m_pending;
    QueryModel *m_classes;
};

// "单项打折" of one class: a rate, or a price that gives the rate. Hands the
// rate back in gPickerMode (empty when nothing is to be stored).
class TF_Spxxgl_Dxdz2 : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Dxdz2(QWidget *parent = nullptr);

    // Set by the opener before showing.
    void setClass(const QString &className, Money salePrice);
    void FormActivate() override;
    bool saveValue();

    QCheckBox *chkDxdz;
    QLabel *lblSj;
    QLineEdit *tzk, *tdj;

private:
    Money m_salePrice;
};
