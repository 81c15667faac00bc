#pragma once
#include "masterdata/yhzhregister.h"
#include "ui/listform.h"

#include <optional>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QueryModel;

// "现金银行期初建账": cash and bank accounts. Callers re-read the accounts after it.
class TF_Yhzh : public ListForm {
    Q_OBJECT
public:
    explicit TF_Yhzh(QWidget *parent = nullptr);
    static void open(QWidget *parent);
    void reload(const QString &sn = QString());
    void FormActivate() override;
    void FormClose() override;

private:
    void add();
    void modify();
    void remove();
    void opening();
    QueryModel *m_rows;
};

// "增加银行账户" and "修改银行账户".
class AccountEditDialog : public QilanForm {
    Q_OBJECT
public:
    AccountEditDialog(bool modify, QWidget *parent);
    void setSn(const QString &sn) { m_sn = sn; }
    QString savedSn() const { return m_saved; }
    bool saveValue();
    void FormActivate() override;

private:
    bool m_modify;
    QString m_sn, m_saved;
    QLineEdit *m_type, *m_name, *m_note;
    QDoubleSpinBox *m_amount;
};

class TF_Yhzh_Add : public AccountEditDialog {
    Q_OBJECT
public:
    explicit TF_Yhzh_Add(QWidget *parent = nullptr) : AccountEditDialog(false, parent) {}
    // The code of the account added; nothing when none was.
    static std::optional<QString> open(QWidget *parent);
};

class TF_Yhzh_Modi : public AccountEditDialog {
    Q_OBJECT
public:
    explicit TF_Yhzh_Modi(QWidget *parent = nullptr) : AccountEditDialog(true, parent) {}
    // Opened on the account `sn`; true when it was saved.
    static bool open(QWidget *parent, const QString &sn);
};

// "期初金额": the amount replaces the account's balance.
class TF_Yhzh_Qcjz : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Yhzh_Qcjz(QWidget *parent = nullptr);
    // Opened on the account `sn`; true when the amount was saved.
    static bool open(QWidget *parent, const QString &sn);
    void setSn(const QString &sn) { m_sn = sn; }
    bool saveValue();
    void FormActivate() override;

private:
    QString m_sn;
    QLabel *m_account;
    QDoubleSpinBox *m_amount;
};
