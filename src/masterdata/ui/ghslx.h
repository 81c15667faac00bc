#pragma once
#include "masterdata/contact.h"
#include "ui/qilanform.h"

class QComboBox;
class QDate;
class QDateEdit;
class QPlainTextEdit;

// Refills an employee list: employees with a name in id order, keyed by
// u_sn, the first one selected. A failure to read them is shown.
void fillEmployeeList(QComboBox *combo);
// A stored yyyy-mm-dd date; rows typed elsewhere may lack the leading zeros.
QDate storedDate(const QString &text);

// "供货商联系记录": one entry of a supplier's contact log. The two dialogs
// share the inputs "联系人：" `comUser`, "联系时间：" `tdate` and the memo
// `tnote`; "确定(F5)" `btnOK` saves and closes, "退出(Esc)" `btnCancel` closes.
class GhslxForm : public QilanForm {
    Q_OBJECT
public:
    explicit GhslxForm(QWidget *parent = nullptr);

    // Saves; true when the dialog closed.
    virtual bool saveValue() = 0;

    QComboBox *comUser;
    QDateEdit *tdate;
    QPlainTextEdit *tnote;

protected:
    SupplierContacts::Contact entered() const;
};

// New entry for a supplier, named by the opener before showing it.
class TF_Ghslx_Add : public GhslxForm {
    Q_OBJECT
public:
    explicit TF_Ghslx_Add(QWidget *parent = nullptr);
    // Opened for the supplier `supplierSn`; true when an entry was saved.
    static bool open(QWidget *parent, const QString &supplierSn);
    void setSupplier(const QString &supplierSn) { m_supplierSn = supplierSn; }
    void FormActivate() override;
    bool saveValue() override;

private:
    QString m_supplierSn;
};

// Changes the entry the supplier workbench stands on: the workbench hands
// the entry's id over with setContactId() before showing the dialog.
class TF_Ghslx_Modi : public GhslxForm {
    Q_OBJECT
public:
    explicit TF_Ghslx_Modi(QWidget *parent = nullptr);
    // Opened on the entry `id`; true when it was saved.
    static bool open(QWidget *parent, qint64 id);
    void setContactId(qint64 id) { m_id = id; }
    void FormActivate() override;
    bool saveValue() override;

private:
    qint64 m_id = 0;
};
