/*
 * Declares the fixed asset windows. The increase and decrease dialogs share AssetMovementDialog
 * and differ only in the flag they pass; the opening value has its own smaller dialog. TF_Gdzc
 * owns the list model and the filter state, and is the window that opens the other three.
 */
#pragma once
#include "finance/ui/financeui.h"

// An increase or decrease of the fixed assets.
class AssetMovementDialog : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    AssetMovementDialog(bool increase, QWidget *parent);
    void FormActivate() override;
    void btnOKClick();

    QDoubleSpinBox *tfyje;
    QComboBox *comUser;
    QLineEdit *tnote;
    QPushButton *btnOK, *btnExit;

private:
    // True adds to the assets, false takes from them; fixed at construction.
    bool m_increase;
};

// "资产增加"
class TF_Gdzc_Zj : public AssetMovementDialog {
    Q_OBJECT
public:
    explicit TF_Gdzc_Zj(QWidget *parent = nullptr) : AssetMovementDialog(true, parent) {}
    static void open(QWidget *parent) { Windows::run<TF_Gdzc_Zj>(parent); }
};
// "减少资产"
class TF_Gdzc_Js : public AssetMovementDialog {
    Q_OBJECT
public:
    explicit TF_Gdzc_Js(QWidget *parent = nullptr) : AssetMovementDialog(false, parent) {}
    static void open(QWidget *parent) { Windows::run<TF_Gdzc_Js>(parent); }
};

// "固定资产期初建账"
class TF_Gdzc_Qc : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    explicit TF_Gdzc_Qc(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Gdzc_Qc>(parent); }
    void FormActivate() override;
    void btnOKClick();

    QDoubleSpinBox *tfyje;
    QPushButton *btnOK, *btnExit;
};

// "财务报表管理--固定资产": the running total, the opening value and the
// movements of a period.
class TF_Gdzc : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Gdzc(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Gdzc>(parent); }
    void FormActivate() override;
    void FormClose() override;
    void btnSearch1Click();
    void btn_ZcjzClick();
    void btn_PrinClick();
    // Keeps the kind and searches at once; an empty string removes the filter.
    void setKindFilter(const QString &kind);

    QPushButton *btn_Zczj, *btn_Zcjs, *btn_Zcjz, *btn_Prin, *btn_Exit;
    QLabel *gdzcze, *qcje, *fymx;
    QDateEdit *tdate11, *tdate12;
    QToolButton *btnMenu1;
    QPushButton *btnSearch1;
    QilanGrid *cxGrid1View;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    FinanceUi::Period m_period;
    // Reads the total and the opening value again; needed after anything that may have posted.
    void setQczcLabel();
    // Runs a dialog's entry, then shows the lists again.
    void afterDialog(void (*open)(QWidget *));
    QueryModel *m_list;
    // The kind the list is limited to, empty for all; it outlives a single search.
    QString m_kind;
};
