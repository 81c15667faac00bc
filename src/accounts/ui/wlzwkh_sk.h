#pragma once
#include "core/money.h"
#include "platform/ui/qilanform.h"

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QilanGrid;

// "选择付款方式": spread the receipt over the customer's open sales, or put
// it on the sale the operator stood on.
class TF_Wlzwkh_Skfs : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Wlzwkh_Skfs(QWidget *parent = nullptr);
    // Captions the one-sale choice and selects it.
    void setSale(const QString &number);
    bool automatic() const;
    QRadioButton *rZd, *rDj;
};

// "差额处理" of an automatic receipt: write the rest off or leave it owing.
// The choice of the last use stays selected, unless the write-off is not
// allowed this time.
class TF_Wlzwkh_Sk_Chae2 : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Wlzwkh_Sk_Chae2(QWidget *parent = nullptr);
    void setDifference(const Money &rest, bool writeOffAllowed);
    void FormActivate() override;
    // "yh" or "qk" once confirmed; empty when cancelled.
    QString mode() const { return m_mode; }
    QRadioButton *rYh, *rQk;

private:
    QString m_mode;
};

// "差额处理" of a receipt for one sale: from the advance, written off, or owing.
class TF_WlzwKh_Sk_Chae : public QilanForm {
    Q_OBJECT
public:
    explicit TF_WlzwKh_Sk_Chae(QWidget *parent = nullptr);
    void setDifference(const Money &rest);
    void FormActivate() override;
    QString mode() const { return m_mode; }
    QRadioButton *rYfk, *rYh, *rQk;
    QDateEdit *tdate;

private:
    QString m_mode;
};

// "收款单(客户)": one receipt from one customer, spread over its open sales or
// put on one sale.
class TF_WlzwKh_SK : public QilanForm {
    Q_OBJECT
public:
    explicit TF_WlzwKh_SK(QWidget *parent = nullptr);
    // The customer, the sale (empty: automatic) and the warehouse of the row
    // the receipt starts from.
    void setRequest(const QString &customerSn, const QString &saleNo, const QString &warehouseName);
    void FormActivate() override;
    void FormClose() override;
    // Checks, the difference choice, the question and the save; true when saved.
    bool save();
    void print();

    QLabel *khname, *qkje, *ldjh, *LYhzh;
    QDoubleSpinBox *tfkje;
    QComboBox *comFkfs, *comYhzh, *comUser;
    QLineEdit *tnote;
    QDateEdit *tdate;
    QPushButton *btnOK, *btnCancel, *btnPrin;
    QilanGrid *cxGrid;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillLists();
    QString m_customerSn, m_saleNo, m_warehouseName;
    bool m_filling = false;
};
