#pragma once
#include "masterdata/contract.h"
#include "ui/qilanform.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

// A contract document of a supplier: "合同名称：" `tname`, "合同位置："
// `tpath` with the browse button `btnPath`, "经办人：" `comUser`,
// "加入时间：" `tdate`; "确定(F5)" `btnOK` saves and closes, "退出(Esc)"
// `btnCancel` closes. The opener names the supplier or contract before
// showing it.
class HtglForm : public QilanForm {
    Q_OBJECT
public:
    explicit HtglForm(const QString &title, QWidget *parent = nullptr);

    // Fills tpath from a file-open dialog.
    void browse();
    virtual bool saveValue() = 0;

    QLineEdit *tname, *tpath;
    QComboBox *comUser;
    QDateEdit *tdate;

protected:
    SupplierContracts::Contract entered() const;
};

// "增加合同" for a supplier.
class TF_Htgl_Add : public HtglForm {
    Q_OBJECT
public:
    explicit TF_Htgl_Add(QWidget *parent = nullptr);
    void setSupplier(const QString &supplierSn) { m_supplierSn = supplierSn; }
    void FormActivate() override;
    bool saveValue() override;

private:
    QString m_supplierSn;
};

// "修改合同" of one contract (its ht_sn). Leaving the path as loaded keeps
// the stored file.
class TF_Htgl_Modi : public HtglForm {
    Q_OBJECT
public:
    explicit TF_Htgl_Modi(QWidget *parent = nullptr);
    void setContract(const QString &htSn) { m_htSn = htSn; }
    void FormActivate() override;
    bool saveValue() override;

private:
    QString m_htSn;
};

// Shows "增加合同" for that supplier; true when a contract was saved.
bool addContract(QWidget *parent, const QString &supplierSn);
// Shows "修改合同" for that contract; true when it was saved.
bool modifyContract(QWidget *parent, const QString &htSn);
