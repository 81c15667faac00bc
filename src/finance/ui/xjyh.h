#pragma once
#include "finance/ui/financeui.h"

// One money movement of the cash and bank window: out of an account, into
// one, or from one into another.
class CashMovementDialog : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    enum class Way { Out, In, Transfer };
    CashMovementDialog(Way way, QWidget *parent);

    void FormActivate() override;
    void btnOKClick();
    void btnPrinClick();

    QComboBox *comYhzh;
    QComboBox *comYhzh1 = nullptr;
    QDoubleSpinBox *tfyje;
    QComboBox *comUser;
    QLineEdit *tnote;
    QPushButton *btnOK;
    QPushButton *btnPrin = nullptr;
    QPushButton *btnExit;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Way m_way;
};

// "出款"
class TF_Xjyh_Ck : public CashMovementDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Ck(QWidget *parent = nullptr) : CashMovementDialog(Way::Out, parent) {}
    static void open(QWidget *parent) { Windows::run<TF_Xjyh_Ck>(parent); }
};
// "进款"
class TF_Xjyh_Jk : public CashMovementDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Jk(QWidget *parent = nullptr) : CashMovementDialog(Way::In, parent) {}
    static void open(QWidget *parent) { Windows::run<TF_Xjyh_Jk>(parent); }
};
// "转账"
class TF_Xjyh_Zz : public CashMovementDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Zz(QWidget *parent = nullptr) : CashMovementDialog(Way::Transfer, parent) {}
    static void open(QWidget *parent) { Windows::run<TF_Xjyh_Zz>(parent); }
};

// "财务报表管理--现金银行": the accounts with their balances and the journal
// of one account.
class TF_Xjyh : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Xjyh(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Xjyh>(parent); }

    void FormActivate() override;
    void FormClose() override;
    void btnSearch1Click();
    void btnPrin2Click();
    void btn_PrinClick();

    QPushButton *btn_Chuk, *btn_Rukuan, *btn_Yhzz, *btn_Qcjz, *btn_Prin, *btn_Exit;
    QilanGrid *cxGrid1View;
    QLabel *fymx;
    QDateEdit *tdate11, *tdate12;
    QToolButton *btnMenu1;
    QComboBox *comUser;
    QPushButton *btnSearch1, *btnPrin2;
    QilanGrid *cxGrid2View;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    FinanceUi::Period m_period;
    // Runs a dialog's entry, then shows the lists again.
    void afterDialog(void (*open)(QWidget *));
    void reloadAccounts();
    QueryModel *m_accounts;
    QueryModel *m_journal;
    bool m_activating = false;
};
