/*
 * Declares the expense and income windows. OtherEntryDialog holds all the entry logic, and two
 * thin subclasses fix its direction, which gives each its own class for Windows::run and the form
 * registry. TF_Fyjsr shows the results: it keeps one model per grid and opens the dialogs through
 * a function pointer, so both take the same refresh path.
 */
#pragma once
#include "finance/ui/financeui.h"

// An expense or an other income: type, amount, handler, account and note.
class OtherEntryDialog : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    OtherEntryDialog(bool income, QWidget *parent);
    void FormActivate() override;
    void btnOKClick();
    void btnPrinClick();

    QComboBox *comFy;
    QDoubleSpinBox *tfyje;
    QComboBox *comUser;
    QComboBox *comYhzh;
    QLineEdit *tnote;
    QPushButton *btnOK, *btnPrin, *btnExit;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // An empty select, or one not found, falls back to the first real type.
    void fillTypes(const QString &select = QString());
    void openTypeList();
    // True for income, false for an expense; set once in the constructor.
    bool m_income;
    // Set while the type box is refilled, so that the add item is not taken as picked.
    bool m_filling = false;
};

// "增加费用"
class TF_Fyjsr_Add : public OtherEntryDialog {
    Q_OBJECT
public:
    // Passes false, the expense side.
    explicit TF_Fyjsr_Add(QWidget *parent = nullptr) : OtherEntryDialog(false, parent) {}
    static void open(QWidget *parent) { Windows::run<TF_Fyjsr_Add>(parent); }
};
// "增加收入"
class TF_Fyjsr_Add1 : public OtherEntryDialog {
    Q_OBJECT
public:
    explicit TF_Fyjsr_Add1(QWidget *parent = nullptr) : OtherEntryDialog(true, parent) {}
    static void open(QWidget *parent) { Windows::run<TF_Fyjsr_Add1>(parent); }
};

// "财务报表管理--费用及收入": totals per type and the entries of a type.
class TF_Fyjsr : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Fyjsr(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Fyjsr>(parent); }
    void FormActivate() override;
    void FormClose() override;
    void btnSearch1Click();
    void btnSearch2Click();
    void printEntry();

    QDateEdit *tdate11, *tdate12;
    QToolButton *btnMenu1;
    QComboBox *comFy, *comUser;
    QilanGrid *cxGrid1View, *cxGrid2View;
    QLabel *fymx;
    QPushButton *btn_Zjfy, *btn_Zjsr, *btn_Prin, *btn_Exit, *btnSearch1, *btnSearch2;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildGrids();
    // Points to the same widgets as tdate11, tdate12 and btnMenu1.
    FinanceUi::Period m_period;
    // Runs a dialog's entry, then shows the lists again.
    void afterDialog(void (*open)(QWidget *));
    void printList(bool totals);
    QueryModel *m_totals;
    QueryModel *m_entries;
    // True while filters or totals are being refilled; row and handler signals then start no
    // search.
    bool m_loading = false;
};
